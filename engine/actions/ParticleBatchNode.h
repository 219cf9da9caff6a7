#pragma once

#include <string>

#include "engine/foundation/Types.h"
#include "engine/renderer/BatchCommand.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class ParticleSystem;
class Texture2D;
class TextureAtlas;

// Draws several quad particle systems that share one texture and blending
// with a single batch command. Each child owns a contiguous run of quads in
// the atlas, as long as its total particle count, kept packed in child
// order; the children are never visited, only the atlas is drawn.
class ParticleBatchNode : public Node, public TextureProtocol {
public:
    static constexpr int kDefaultCapacity = 500;

    static ParticleBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);
    static ParticleBatchNode* create(const std::string& imageFile, int capacity = kDefaultCapacity);

    ~ParticleBatchNode() override;

    bool initWithTexture(Texture2D* texture, int capacity);
    bool initWithFile(const std::string& fileImage, int capacity);

    void insertChild(ParticleSystem* system, int index);
    void removeChildAtIndex(int index, bool doCleanup);
    // Collapses the quad so it covers no pixels.
    void disableParticle(int particleIndex);

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Retains the new atlas and releases the old one. Without an atlas the
    // node draws nothing and takes no children.
    void setTextureAtlas(TextureAtlas* atlas);

    // TextureProtocol
    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool doCleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    ParticleBatchNode() = default;

    // Inserts the child into the list by Z; answers its position.
    int addChildHelper(ParticleSystem* child, int z, int tag, const std::string& name, bool setTag);
    void addChildByTagOrName(ParticleSystem* child, int zOrder, int tag, const std::string& name, bool setTag);
    void getCurrentIndex(int* oldIndex, int* newIndex, Node* child, int z);
    void updateAllAtlasIndexes();
    bool increaseAtlasCapacityTo(int quantity);
    int searchNewPositionInChildrenForZ(int z);

    TextureAtlas* _textureAtlas = nullptr;  // owned
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    BatchCommand _batchCommand;
};

}  // namespace mosaic
