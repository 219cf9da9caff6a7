#include "engine/scripting/js-bindings/auto/SpriteFrameBindings.h"

#include <string>

#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_SpriteFrame_register(BindingContext& ctx) {
    ctx.cls<SpriteFrame>("cc", "SpriteFrame")
        .constructor()
        .extendable()
        .method("setAnchorPoint", &SpriteFrame::setAnchorPoint)
        .method("setTexture", &SpriteFrame::setTexture)
        .method("getTexture", &SpriteFrame::getTexture)
        .method("setOffsetInPixels", &SpriteFrame::setOffsetInPixels)
        .method("getOriginalSizeInPixels", &SpriteFrame::getOriginalSizeInPixels)
        .method("setOriginalSize", &SpriteFrame::setOriginalSize)
        .method("setRectInPixels", &SpriteFrame::setRectInPixels)
        .method("getRect", &SpriteFrame::getRect)
        .method("setOffset", &SpriteFrame::setOffset)
        .method("initWithTextureFilename", overloads(
            [](SpriteFrame& f, const std::string& file, const Rect& rect) {
                return f.initWithTextureFilename(file, rect);
            },
            [](SpriteFrame& f, const std::string& file, const Rect& rect, bool rotated, const Vec2& offset,
               const Size& original) { return f.initWithTextureFilename(file, rect, rotated, offset, original); }))
        .method("setRect", &SpriteFrame::setRect)
        .method("initWithTexture", overloads(
            [](SpriteFrame& f, Texture2D* texture, const Rect& rect) { return f.initWithTexture(texture, rect); },
            [](SpriteFrame& f, Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
               const Size& original) { return f.initWithTexture(texture, rect, rotated, offset, original); }))
        .method("getOriginalSize", &SpriteFrame::getOriginalSize)
        .method("clone", &SpriteFrame::clone)
        .method("getRectInPixels", &SpriteFrame::getRectInPixels)
        .method("isRotated", &SpriteFrame::isRotated)
        .method("setRotated", &SpriteFrame::setRotated)
        .method("getOffset", &SpriteFrame::getOffset)
        .method("setOriginalSizeInPixels", &SpriteFrame::setOriginalSizeInPixels)
        .method("getAnchorPoint", &SpriteFrame::getAnchorPoint)
        .method("hasAnchorPoint", &SpriteFrame::hasAnchorPoint)
        .method("getOffsetInPixels", &SpriteFrame::getOffsetInPixels)
        .staticMethod("create", overloads(
            [](const std::string& file, const Rect& rect) { return SpriteFrame::create(file, rect); },
            [](const std::string& file, const Rect& rect, bool rotated, const Vec2& offset, const Size& original) {
                return SpriteFrame::create(file, rect, rotated, offset, original);
            }))
        .staticMethod("createWithTexture", overloads(
            [](Texture2D* texture, const Rect& rect) { return SpriteFrame::createWithTexture(texture, rect); },
            [](Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& original) {
                return SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
            }));
}

}  // namespace mosaic
