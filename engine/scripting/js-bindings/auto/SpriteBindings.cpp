#include "engine/scripting/js-bindings/auto/SpriteBindings.h"

#include <string>

#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_Sprite_register(BindingContext& ctx) {
    ctx.cls<Sprite>("cc", "Sprite")
        .parent<Node>()
        // The constructor is protected: hold the creation result once more
        // so the binding's own autorelease balances (see cc.Node).
        .constructor([]() {
            Sprite* made = Sprite::create();
            if (made) made->retain();
            return made;
        })
        .extendable()
        .method("setSpriteFrame", overloads(
            [](Sprite& s, SpriteFrame* frame) { s.setSpriteFrame(frame); },
            [](Sprite& s, const std::string& name) { s.setSpriteFrame(name); }))
        .method("setTexture", overloads(
            [](Sprite& s, Texture2D* texture) { s.setTexture(texture); },
            [](Sprite& s, const std::string& file) { s.setTexture(file); }))
        .method("getTexture", &Sprite::getTexture)
        .method("setFlippedY", &Sprite::setFlippedY)
        .method("setFlippedX", &Sprite::setFlippedX)
        .method("setRotationSkewX", &Sprite::setRotationSkewX)
        .method("setRotationSkewY", &Sprite::setRotationSkewY)
        .method("getResourceType", &Sprite::getResourceType)
        .method("initWithTexture", overloads(
            [](Sprite& s, Texture2D* texture) { return s.initWithTexture(texture); },
            [](Sprite& s, Texture2D* texture, const Rect& rect, bool rotated) {
                return s.initWithTexture(texture, rect, rotated);
            },
            [](Sprite& s, Texture2D* texture, const Rect& rect) { return s.initWithTexture(texture, rect); }))
        .method("getBatchNode", &Sprite::getBatchNode)
        .method("getOffsetPosition", &Sprite::getOffsetPosition)
        .method("removeAllChildrenWithCleanup", &Sprite::removeAllChildrenWithCleanup)
        .method("setTextureRect", overloads(
            [](Sprite& s, const Rect& rect) { s.setTextureRect(rect); },
            [](Sprite& s, const Rect& rect, bool rotated, const Size& untrimmed) {
                s.setTextureRect(rect, rotated, untrimmed);
            }))
        .method("initWithSpriteFrameName", &Sprite::initWithSpriteFrameName)
        .method("isFrameDisplayed", &Sprite::isFrameDisplayed)
        .method("getAtlasIndex", &Sprite::getAtlasIndex)
        .method("setBatchNode", &Sprite::setBatchNode)
        .method("getBlendFunc", &Sprite::getBlendFunc)
        .method("setDisplayFrameWithAnimationName", &Sprite::setDisplayFrameWithAnimationName)
        // No script object can be a texture atlas: only null (no atlas)
        // passes, never the native of some other class.
        .method("setTextureAtlas", [](Sprite& s, JsbNullOnly) { s.setTextureAtlas(nullptr); })
        .method("getSpriteFrame", &Sprite::getSpriteFrame)
        .method("getResourceName", &Sprite::getResourceName)
        .method("isDirty", &Sprite::isDirty)
        .method("setAtlasIndex", &Sprite::setAtlasIndex)
        .method("setDirty", &Sprite::setDirty)
        .method("isTextureRectRotated", &Sprite::isTextureRectRotated)
        .method("getTextureRect", &Sprite::getTextureRect)
        .method("initWithFile", overloads(
            [](Sprite& s, const std::string& file) { return s.initWithFile(file); },
            [](Sprite& s, const std::string& file, const Rect& rect) { return s.initWithFile(file, rect); }))
        .method("setBlendFunc", &Sprite::setBlendFunc)
        // TextureAtlas has no script class: always null.
        .method("getTextureAtlas", [](Sprite&) -> Ref* { return nullptr; })
        .method("initWithSpriteFrame", &Sprite::initWithSpriteFrame)
        .method("isFlippedX", &Sprite::isFlippedX)
        .method("isFlippedY", &Sprite::isFlippedY)
        .method("setVertexRect", &Sprite::setVertexRect);
}

}  // namespace mosaic
