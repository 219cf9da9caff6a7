#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {

namespace {

using UiEditBoxRes = ui::Widget::TextureResType;

}  // namespace

// setDelegate is hand-written (js_mosaic_ui_register_manual): the delegate
// forwards to a script object.
void js_mosaic_ui_EditBox_register(BindingContext& ctx) {
    using E = ui::EditBox;
    using S9 = ui::Scale9Sprite;
    ctx.cls<E>("ccui", "EditBox")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("getString", "getText", &E::getText)
        .method("setFontSize", &E::setFontSize)
        .method("setPlaceholderFontName", &E::setPlaceholderFontName)
        .method("getPlaceHolder", &E::getPlaceHolder)
        .method("setFontName", &E::setFontName)
        .method("setString", "setText", &E::setText)
        .method("setPlaceholderFontSize", &E::setPlaceholderFontSize)
        .method("setInputMode", &E::setInputMode)
        // The four-component form first: it takes any object whose
        // components convert, alpha missing included.
        .method("setPlaceholderFontColor", overloads(
            [](E& e, const Color4B& c) { e.setPlaceholderFontColor(c); },
            [](E& e, const Color3B& c) { e.setPlaceholderFontColor(c); }))
        .method("setFontColor", overloads(
            [](E& e, const Color4B& c) { e.setFontColor(c); },
            [](E& e, const Color3B& c) { e.setFontColor(c); }))
        .method("setPlaceholderFont", &E::setPlaceholderFont)
        // The sprite before the image name here; create tries them the
        // other way round.
        .method("initWithSizeAndBackgroundSprite", overloads(
            [](E& e, const Size& size, S9* sprite) { return e.initWithSizeAndBackgroundSprite(size, sprite); },
            [](E& e, const Size& size, const std::string& image) {
                return e.initWithSizeAndBackgroundSprite(size, image, UiEditBoxRes::LOCAL);
            },
            [](E& e, const Size& size, const std::string& image, UiEditBoxRes type) {
                return e.initWithSizeAndBackgroundSprite(size, image, type);
            }))
        .method("setPlaceHolder", &E::setPlaceHolder)
        .method("setReturnType", &E::setReturnType)
        .method("setInputFlag", &E::setInputFlag)
        .method("getMaxLength", &E::getMaxLength)
        .method("setMaxLength", &E::setMaxLength)
        .method("setFont", &E::setFont)
        // A null or unloadable background makes no box: the script gets null.
        .staticMethod("create", overloads(
            [](const Size& size, const std::string& image) { return E::create(size, image, UiEditBoxRes::LOCAL); },
            [](const Size& size, const std::string& image, UiEditBoxRes type) { return E::create(size, image, type); },
            [](const Size& size, S9* normal) { return E::create(size, normal); },
            [](const Size& size, S9* normal, S9* pressed) { return E::create(size, normal, pressed); },
            [](const Size& size, S9* normal, S9* pressed, S9* disabled) {
                return E::create(size, normal, pressed, disabled);
            }));
}

}  // namespace mosaic
