#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/scene/AutoPolygon.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

// A node that shows an image: a textured rectangle (its quad) or a textured
// triangle mesh cut from one texture. It draws itself with one triangles
// command, or, while it is a descendant of a SpriteBatchNode, keeps its quad
// (in the batch node's space) in the batch node's atlas.
class Sprite : public Node, public TextureProtocol {
public:
    // Key of the shared 2x2 white texture used when a sprite has none.
    static const char* const WHITE_TEXTURE_KEY;
    static constexpr int INDEX_NOT_INITIALIZED = -1;

    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* create(const PolygonInfo& info);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    // A frame of the sprite-frame cache; null when the cache has no such name.
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    ~Sprite() override;

    // --- batch mode ---
    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(SpriteBatchNode* batchNode);

    // --- texture and geometry ---
    virtual void setTexture(const std::string& filename);
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return _texture; }
    // A sprite another node draws with geometry of its own (a progress
    // timer's) never draws its own quad: while one or more hold it so, it is
    // charged as an empty sprite, and as it draws again once given back.
    void setDrawnByAnother(bool byAnother);

    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect) { _rect = rect; }

    // --- frames ---
    // Unknown names and null frames are ignored.
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setSpriteFrame(SpriteFrame* newFrame);
    virtual void setDisplayFrame(SpriteFrame* newFrame) { setSpriteFrame(newFrame); }
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // The frame last set, or a new autoreleased one describing what is shown.
    virtual SpriteFrame* getSpriteFrame() const;
    virtual SpriteFrame* getDisplayFrame() const { return getSpriteFrame(); }
    virtual SpriteFrame* displayFrame() const { return getSpriteFrame(); }
    // Shows frame `frameIndex` of the animation cached under the name.
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex);

    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // --- initialisers ---
    virtual bool initWithTexture(Texture2D* texture);
    // A polygon beyond the renderer's shared buffers (Renderer::VBO_SIZE
    // vertices, INDEX_VBO_SIZE indices) is refused with a message: false
    // here, the current mesh kept by setPolygonInfo and setSpriteFrame.
    virtual bool initWithPolygon(const PolygonInfo& info);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    // Writes the texture coordinates of the rect (pixels after scaling) into the quad.
    virtual void applyTextureCoords(const Rect& rect);
    virtual void refreshBlendFunc();
    virtual void markReorderDirtyUpward();
    virtual void markSubtreeDirty(bool value);

    // --- accessors ---
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }
    ssize_t getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(ssize_t atlasIndex) { _atlasIndex = atlasIndex; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedX(bool flippedX);
    bool isFlippedY() const { return _flippedY; }
    void setFlippedY(bool flippedY);
    int getResourceType() const { return _fileType; }
    const std::string& getResourceName() const { return _fileName; }
    const PolygonInfo& getPolygonInfo() const { return _polyInfo; }
    void setPolygonInfo(const PolygonInfo& info);
    bool isHiddenInBatch() const { return _shouldBeHidden; }
    const Mat4& getBatchTransform() const { return _transformToBatch; }

    // --- Node overrides ---
    std::string getDescription() const override;

    using Node::setPosition;
    using Node::setScale;
    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    void setRotation(float rotation) override;
    void setRotationSkewX(float rotationX) override;
    void setRotationSkewY(float rotationY) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setPositionZ(float positionZ) override;
    void setAnchorPoint(const Vec2& anchor) override;
    void setVisible(bool visible) override;
    void ignoreAnchorPointForPosition(bool value) override;

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void sortAllChildren() override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void updateTransform() override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    bool init() override;

    // Marks this node's children for re-sorting (batch bookkeeping).
    bool isReorderChildDirty() const { return _reorderChildDirty; }

protected:
    Sprite();

    // What this sprite holds as it is drawn, charged to all loaded content
    // when it is made (past the account's limit a script's making of it is
    // refused, RefusableMaking) and given back when it goes. A kind that
    // charges its sprites as its own parts answers 0.
    virtual size_t contentBytes() const { return ContentCosts::kSpriteBytes; }

    void updateColor() override;
    void setTextureCoords(const Rect& rect) { applyTextureCoords(rect); }
    // Dirty propagation of the transform setters while batched.
    void setDirtyRecursively(bool value);
    void markTransformSetterDirty();
    void flipX();
    void flipY();

    // What a frame's draw of a moved sprite reads, together (as in Node).
    Texture2D* _texture = nullptr;            // retained
    SpriteBatchNode* _batchNode = nullptr;  // not retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // The renderer's view generation _insideBounds was worked out in.
    uint32_t _cullViewGeneration = 0;
    bool _insideBounds = true;
    bool _dirty = false;
    bool _recursiveDirty = false;
    bool _shouldBeHidden = false;
    V3F_C4B_T2F_Quad _quad;
    PolygonInfo _polyInfo;

    TextureAtlas* _textureAtlas = nullptr;  // not retained: the batch node's
    ssize_t _atlasIndex = INDEX_NOT_INITIALIZED;
    Mat4 _transformToBatch;

    SpriteFrame* _spriteFrame = nullptr;      // retained
    TrianglesCommand _trianglesCommand;

    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    Vec2 _unflippedOffsetPositionFromCenter;

    bool _opacityModifyRGB = false;
    bool _flippedX = false;
    bool _flippedY = false;

    std::string _fileName;
    int _fileType = 0;
    ContentCharge _contentCharge;

private:
    // Charges what it holds for a rect: as drawn (contentBytes()) once the
    // rect has an area, as an empty sprite (its object and quad, no copies
    // of it drawn) before; never less than it was charged.
    bool chargeForRect(const Rect& rect);

    int _drawnByOthers = 0;
};

// A sprite whose cost is in the kind that holds it: one another kind places
// its quads with and never draws on its own (a label's letters, a map
// layer's tiles), or a part a widget's own charge holds (a check button's
// boxes).
class PlacingSprite final : public Sprite {
public:
    static Sprite* create(Texture2D* texture = nullptr, const Rect& rect = Rect());

protected:
    size_t contentBytes() const override { return 0; }
};

}  // namespace mosaic
