#pragma once

#include <string>

#include "engine/foundation/Types.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class Sprite;
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

namespace ui {

// Draws one image at any size while its corners keep theirs: the cap insets
// cut the image into a 3 x 3 grid whose edge cells stretch along their edge
// and whose centre stretches both ways. With slicing off the image is drawn
// unscaled, at its natural size.
class Scale9Sprite : public Node, public BlendProtocol {
public:
    enum class State : int { NORMAL = 0, GRAY = 1 };
    enum class RenderingType : int { SIMPLE = 0, SLICE = 1 };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const std::string& file, const Rect& rect);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    ~Scale9Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                      const Rect& capInsets);
    virtual bool initWithBatchNodeTexture(SpriteBatchNode* batchNode, const Rect& rect, bool rotated,
                                          const Rect& capInsets);
    virtual bool initWithBatchNodeTexture(SpriteBatchNode* batchNode, const Rect& rect, const Rect& capInsets);

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& textureRect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);

    // A new sprite over the same image with other insets; it gets its own
    // inner sprite, so the two never share a mesh.
    Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const;

    Sprite* getSprite() const { return _scale9Image; }
    // Shows `rect` of the inner sprite's texture (in points), at whatever
    // size the sprite is drawn; kept through later rebuilds of the mesh.
    void setInnerTextureRect(const Rect& rect);
    const Size& getOriginalSize() const { return _originalSize; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return _preferredSize; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsetsInternal; }
    void setInsetLeft(float value);
    float getInsetLeft() const { return _insetLeft; }
    void setInsetTop(float value);
    float getInsetTop() const { return _insetTop; }
    void setInsetRight(float value);
    float getInsetRight() const { return _insetRight; }
    void setInsetBottom(float value);
    float getInsetBottom() const { return _insetBottom; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setState(State state);
    State getState() const { return _brightState; }
    void setRenderingType(RenderingType type);
    RenderingType getRenderingType() const { return _renderingType; }
    void resetRender();

    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return _flippedY; }

    void setScaleX(float scaleX) override;
    float getScaleX() const override;
    void setScaleY(float scaleY) override;
    float getScaleY() const override;
    void setScale(float scale) override;
    float getScale() const override;
    void setScale(float scaleX, float scaleY) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;
    void setContentSize(const Size& size) override;
    void setGlobalZOrder(float globalZOrder) override;
    void setGLProgram(GLProgram* glprogram) override;
    void setGLProgramState(GLProgramState* glProgramState) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

    // The mesh of the last rebuild, for inspection: vertex and index counts
    // are 0 while there is none.
    const V3F_C4B_T2F* getSliceVertices() const { return _sliceVertices; }
    const unsigned short* getSliceIndices() const { return _sliceIndices; }
    int getSliceVertexCount() const { return _sliceVertexCount; }
    int getSliceIndexCount() const { return _sliceIndexCount; }
    // Rebuilds the mesh now when it is marked dirty (a visit does this too).
    void rebuildSlicesIfDirty();

    // Public here: scripts call them on the sprite itself.
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

protected:
    Scale9Sprite();

    void updateBlendFuncFromTexture(Texture2D* texture);
    void applyInsetsToCapInsets();
    void clearInsets();
    void placeUnslicedSprite();
    void freeSliceArrays();
    void resetInnerPolygonToQuad();
    void createSlicedSprites();

    Rect _spriteRect;
    bool _spriteFrameRotated = false;
    Rect _capInsetsInternal;
    Sprite* _scale9Image = nullptr;
    bool _scale9Enabled = true;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Size _originalSize;
    Vec2 _offset;
    Size _preferredSize;
    float _insetLeft = 0.0f;
    float _insetTop = 0.0f;
    float _insetRight = 0.0f;
    float _insetBottom = 0.0f;
    bool _flippedX = false;
    bool _flippedY = false;
    bool _isPatch9 = false;
    State _brightState = State::NORMAL;
    Vec2 _nonSliceSpriteAnchor = Vec2(0.5f, 0.5f);
    V3F_C4B_T2F* _sliceVertices = nullptr;
    unsigned short* _sliceIndices = nullptr;
    int _sliceVertexCount = 0;
    int _sliceIndexCount = 0;
    bool _sliceSpriteDirty = false;
    RenderingType _renderingType = RenderingType::SLICE;
    bool _insideBounds = true;
    // The renderer's view generation _insideBounds was worked out in.
    uint32_t _cullViewGeneration = 0;
    TrianglesCommand _trianglesCommand;
};

}  // namespace ui
}  // namespace mosaic
