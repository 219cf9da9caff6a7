#include <string>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {

void js_mosaic_ui_Scale9Sprite_register(BindingContext& ctx) {
    using S = ui::Scale9Sprite;
    ctx.cls<S>("ccui", "Scale9Sprite")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("disableCascadeColor", &S::disableCascadeColor)
        .method("updateWithSprite", overloads(
            [](S& s, Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
                return s.updateWithSprite(sprite, rect, rotated, capInsets);
            },
            [](S& s, Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
               const Rect& capInsets) {
                return s.updateWithSprite(sprite, rect, rotated, offset, originalSize, capInsets);
            }))
        .method("isFlippedX", &S::isFlippedX)
        .method("setScale9Enabled", &S::setScale9Enabled)
        .method("setFlippedY", &S::setFlippedY)
        .method("setFlippedX", &S::setFlippedX)
        .method("resizableSpriteWithCapInsets", &S::resizableSpriteWithCapInsets)
        .method("disableCascadeOpacity", &S::disableCascadeOpacity)
        .method("getState", &S::getState)
        .method("setState", &S::setState)
        .method("setInsetBottom", &S::setInsetBottom)
        .method("initWithSpriteFrameName", overloads(
            [](S& s, const std::string& name) { return s.initWithSpriteFrameName(name); },
            [](S& s, const std::string& name, const Rect& capInsets) {
                return s.initWithSpriteFrameName(name, capInsets);
            }))
        .method("getSprite", &S::getSprite)
        .method("setInsetTop", &S::setInsetTop)
        .method("setRenderingType", &S::setRenderingType)
        .method("init", overloads(
            [](S& s, Sprite* sprite, const Rect& rect, const Rect& capInsets) {
                return s.init(sprite, rect, capInsets);
            },
            [](S& s, Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
                return s.init(sprite, rect, rotated, capInsets);
            },
            [](S& s, Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
               const Rect& capInsets) { return s.init(sprite, rect, rotated, offset, originalSize, capInsets); }))
        .method("setPreferredSize", &S::setPreferredSize)
        .method("setSpriteFrame", defaults(
            [](S& s, SpriteFrame* frame, const Rect& capInsets) { s.setSpriteFrame(frame, capInsets); }, Rect::ZERO))
        .method("getBlendFunc", &S::getBlendFunc)
        .method("getInsetBottom", &S::getInsetBottom)
        .method("getCapInsets", &S::getCapInsets)
        .method("isScale9Enabled", &S::isScale9Enabled)
        .method("resetRender", &S::resetRender)
        .method("getRenderingType", &S::getRenderingType)
        .method("getInsetRight", &S::getInsetRight)
        .method("getOriginalSize", &S::getOriginalSize)
        .method("initWithFile", overloads(
            [](S& s, const std::string& file) { return s.initWithFile(file); },
            [](S& s, const std::string& file, const Rect& rect) { return s.initWithFile(file, rect); },
            [](S& s, const Rect& capInsets, const std::string& file) { return s.initWithFile(capInsets, file); },
            [](S& s, const std::string& file, const Rect& rect, const Rect& capInsets) {
                return s.initWithFile(file, rect, capInsets);
            }))
        .method("setBlendFunc", &S::setBlendFunc)
        .method("getInsetTop", &S::getInsetTop)
        .method("setInsetLeft", &S::setInsetLeft)
        .method("initWithSpriteFrame", overloads(
            [](S& s, SpriteFrame* frame) { return s.initWithSpriteFrame(frame); },
            [](S& s, SpriteFrame* frame, const Rect& capInsets) { return s.initWithSpriteFrame(frame, capInsets); }))
        .method("getPreferredSize", &S::getPreferredSize)
        .method("setCapInsets", &S::setCapInsets)
        .method("isFlippedY", &S::isFlippedY)
        .method("getInsetLeft", &S::getInsetLeft)
        .method("setInsetRight", &S::setInsetRight)
        .staticMethod("create", overloads(
            [] { return S::create(); },
            [](const std::string& file) { return S::create(file); },
            [](const Rect& capInsets, const std::string& file) { return S::create(capInsets, file); },
            [](const std::string& file, const Rect& rect) { return S::create(file, rect); },
            [](const std::string& file, const Rect& rect, const Rect& capInsets) {
                return S::create(file, rect, capInsets);
            }))
        .staticMethod("createWithSpriteFrameName", overloads(
            [](const std::string& name) { return S::createWithSpriteFrameName(name); },
            [](const std::string& name, const Rect& capInsets) { return S::createWithSpriteFrameName(name, capInsets); }))
        .staticMethod("createWithSpriteFrame", overloads(
            [](SpriteFrame* frame) { return S::createWithSpriteFrame(frame); },
            [](SpriteFrame* frame, const Rect& capInsets) { return S::createWithSpriteFrame(frame, capInsets); }));
}

}  // namespace mosaic
