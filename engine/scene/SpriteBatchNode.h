#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/Types.h"
#include "engine/renderer/BatchCommand.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class Sprite;
class Texture2D;
class TextureAtlas;

// Draws many sprites of one texture with a single command. It keeps one quad
// per sprite descendant in a texture atlas and the list of those sprites in
// atlas order: entry i of the descendants has atlas index i.
class SpriteBatchNode : public Node, public TextureProtocol {
public:
    static constexpr int DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* create(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);

    ~SpriteBatchNode() override;

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    bool init() override;
    bool initWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);
    bool initWithFile(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    const std::vector<Sprite*>& getDescendants() const { return _descendants; }

    // Grows the atlas by about a third: (capacity + 1) * 4 / 3 quads.
    void increaseAtlasCapacity();
    void removeChildAtIndex(ssize_t index, bool doCleanup);

    // Puts the sprite (and its descendants) at the end of the atlas.
    void appendChild(Sprite* sprite);
    // Takes the sprite's quad (and its descendants') out of the atlas; the
    // sprite draws itself again.
    void removeSpriteFromAtlas(Sprite* sprite);

    // Takes a sprite, or this batch node for the whole tree.
    ssize_t rebuildIndexInOrder(Node* parent, ssize_t index);
    ssize_t highestAtlasIndexInChild(Sprite* sprite);
    ssize_t lowestAtlasIndexInChild(Sprite* sprite);
    ssize_t atlasIndexForChild(Sprite* sprite, int z);
    void reorderBatch(bool reorder);

    // For callers that place sprites themselves (tile layers): the quad goes
    // in at `index`; the sprite is neither a child nor a descendant.
    void insertQuadFromSprite(Sprite* sprite, ssize_t index);
    // Adds the child without a quad, at descendants position for atlas index z.
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* child, int z, int tag);

    std::string getDescription() const override;

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void sortAllChildren() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    SpriteBatchNode();

    void refreshBlendFunc();
    void updateAtlasIndexOf(Sprite* sprite, ssize_t* curIndex);
    void swapQuads(ssize_t oldIndex, ssize_t newIndex);
    Sprite* batchableSprite(Node* child) const;

    TextureAtlas* _textureAtlas = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    BatchCommand _batchCommand;
    std::vector<Sprite*> _descendants;  // not retained: the children hold them
};

}  // namespace mosaic
