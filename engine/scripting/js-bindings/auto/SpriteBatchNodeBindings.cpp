#include "engine/scripting/js-bindings/auto/SpriteBatchNodeBindings.h"

#include <string>

#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// The atlas capacity a batch gets when a script leaves it out.
constexpr ssize_t kSpriteBatchNodeBindingsCapacity = 29;

}  // namespace

void js_mosaic_SpriteBatchNode_register(BindingContext& ctx) {
    const ssize_t capacity = kSpriteBatchNodeBindingsCapacity;
    ctx.cls<SpriteBatchNode>("cc", "SpriteBatchNode")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("appendChild", &SpriteBatchNode::appendChild)
        .method("addSpriteWithoutQuad", &SpriteBatchNode::addSpriteWithoutQuad)
        .method("reorderBatch", &SpriteBatchNode::reorderBatch)
        .method("initWithTexture", defaults(&SpriteBatchNode::initWithTexture, capacity))
        .method("getBlendFunc", [](SpriteBatchNode& b) { return b.getBlendFunc(); })
        .method("lowestAtlasIndexInChild", &SpriteBatchNode::lowestAtlasIndexInChild)
        .method("atlasIndexForChild", &SpriteBatchNode::atlasIndexForChild)
        // TextureAtlas has no script class: only null reaches the engine.
        .method("setTextureAtlas", [](SpriteBatchNode& b, JsbNullOnly) { b.setTextureAtlas(nullptr); })
        .method("initWithFile", defaults(&SpriteBatchNode::initWithFile, capacity))
        .method("getTexture", [](SpriteBatchNode& b) { return b.getTexture(); })
        .method("increaseAtlasCapacity", &SpriteBatchNode::increaseAtlasCapacity)
        .method("getTextureAtlas", [](SpriteBatchNode&) -> Ref* { return nullptr; })
        .method("insertQuadFromSprite", &SpriteBatchNode::insertQuadFromSprite)
        .method("setTexture", [](SpriteBatchNode& b, Texture2D* t) { b.setTexture(t); })
        .method("rebuildIndexInOrder",
                [](SpriteBatchNode& b, Sprite* parent, ssize_t index) { return b.rebuildIndexInOrder(parent, index); })
        .method("highestAtlasIndexInChild", &SpriteBatchNode::highestAtlasIndexInChild)
        .method("removeChildAtIndex", &SpriteBatchNode::removeChildAtIndex)
        .method("removeSpriteFromAtlas", &SpriteBatchNode::removeSpriteFromAtlas)
        .method("setBlendFunc", [](SpriteBatchNode& b, const BlendFunc& f) { b.setBlendFunc(f); })
        .staticMethod("create", defaults(&SpriteBatchNode::create, capacity))
        .staticMethod("createWithTexture", defaults(&SpriteBatchNode::createWithTexture, capacity));
}

}  // namespace mosaic
