#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace mosaic {

namespace {

using UiImageRes = ui::Widget::TextureResType;

}  // namespace

void js_mosaic_ui_ImageView_register(BindingContext& ctx) {
    using I = ui::ImageView;
    ctx.cls<I>("ccui", "ImageView")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("loadTexture", defaults(
            [](I& i, const std::string& name, UiImageRes type) { i.loadTexture(name, type); }, UiImageRes::LOCAL))
        .method("_init", "init", defaults(
            [](I& i, const std::string& name, UiImageRes type) { return i.init(name, type); }, UiImageRes::LOCAL))
        .method("setScale9Enabled", &I::setScale9Enabled)
        .method("setTextureRect", &I::setTextureRect)
        .method("setCapInsets", &I::setCapInsets)
        .method("getRenderFile", &I::getRenderFile)
        .method("getCapInsets", &I::getCapInsets)
        .method("isScale9Enabled", &I::isScale9Enabled)
        .staticMethod("create", overloads(
            [] { return I::create(); },
            [](const std::string& name, UiImageRes type) { return I::create(name, type); },
            [](const std::string& name) { return I::create(name, UiImageRes::LOCAL); }));
}

void js_mosaic_ui_Text_register(BindingContext& ctx) {
    using T = ui::Text;
    ctx.cls<T>("ccui", "Text")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("enableShadow", defaults(
            [](T& t, const Color4B& color, const Size& offset, int blur) { t.enableShadow(color, offset, blur); },
            Color4B(0, 0, 0, 255), Size(2, -2), 0))
        .method("getFontSize", &T::getFontSize)
        .method("getString", &T::getString)
        .method("disableEffect", overloads(
            [](T& t) { t.disableEffect(); },
            [](T& t, LabelEffect effect) { t.disableEffect(effect); }))
        .method("getLabelEffectType", &T::getLabelEffectType)
        .method("getTextColor", &T::getTextColor)
        .method("setTextVerticalAlignment", &T::setTextVerticalAlignment)
        .method("setFontName", &T::setFontName)
        .method("setTouchScaleChangeEnabled", &T::setTouchScaleChangeEnabled)
        .method("getShadowOffset", &T::getShadowOffset)
        .method("setString", &T::setString)
        .method("getOutlineSize", &T::getOutlineSize)
        .method("init", [](T& t, const std::string& text, const std::string& font, float size) {
            return t.init(text, font, size);
        })
        .method("getShadowBlurRadius", &T::getShadowBlurRadius)
        .method("isTouchScaleChangeEnabled", &T::isTouchScaleChangeEnabled)
        .method("getFontName", &T::getFontName)
        .method("setTextAreaSize", &T::setTextAreaSize)
        .method("getStringLength", &T::getStringLength)
        .method("getAutoRenderSize", &T::getAutoRenderSize)
        .method("enableOutline", defaults(
            [](T& t, const Color4B& color, int size) { t.enableOutline(color, size); }, 1))
        .method("getEffectColor", &T::getEffectColor)
        .method("getType", &T::getType)
        .method("getTextHorizontalAlignment", &T::getTextHorizontalAlignment)
        .method("isShadowEnabled", &T::isShadowEnabled)
        .method("setFontSize", &T::setFontSize)
        .method("getShadowColor", &T::getShadowColor)
        .method("setTextColor", &T::setTextColor)
        .method("enableGlow", &T::enableGlow)
        .method("getTextVerticalAlignment", &T::getTextVerticalAlignment)
        .method("getTextAreaSize", &T::getTextAreaSize)
        .method("setTextHorizontalAlignment", &T::setTextHorizontalAlignment)
        .staticMethod("create", overloads(
            [] { return T::create(); },
            [](const std::string& text, const std::string& font, float size) { return T::create(text, font, size); }));
}

void js_mosaic_ui_TextAtlas_register(BindingContext& ctx) {
    using A = ui::TextAtlas;
    ctx.cls<A>("ccui", "TextAtlas")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("getStringLength", &A::getStringLength)
        .method("getString", &A::getString)
        .method("setString", &A::setString)
        .method("getRenderFile", &A::getRenderFile)
        .method("setProperty", &A::setProperty)
        .method("adaptRenderers", &A::adaptRenderers)
        .staticMethod("create", overloads(
            [] { return A::create(); },
            [](const std::string& value, const std::string& charMap, int w, int h, const std::string& start) {
                return A::create(value, charMap, w, h, start);
            }));
}

void js_mosaic_ui_LoadingBar_register(BindingContext& ctx) {
    using L = ui::LoadingBar;
    ctx.cls<L>("ccui", "LoadingBar")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("setPercent", &L::setPercent)
        .method("loadTexture", defaults(
            [](L& l, const std::string& name, UiImageRes type) { l.loadTexture(name, type); }, UiImageRes::LOCAL))
        .method("setDirection", &L::setDirection)
        .method("getRenderFile", &L::getRenderFile)
        .method("setScale9Enabled", &L::setScale9Enabled)
        .method("setCapInsets", &L::setCapInsets)
        .method("getDirection", &L::getDirection)
        .method("getCapInsets", &L::getCapInsets)
        .method("isScale9Enabled", &L::isScale9Enabled)
        .method("getPercent", &L::getPercent)
        // With two arguments the percentage form comes first, so the second
        // argument is always the percentage; a resource type needs three.
        .staticMethod("create", overloads(
            [] { return L::create(); },
            [](const std::string& name) { return L::create(name, 0.0f); },
            [](const std::string& name, float percent) { return L::create(name, percent); },
            [](const std::string& name, UiImageRes type) { return L::create(name, type, 0.0f); },
            [](const std::string& name, UiImageRes type, float percent) { return L::create(name, type, percent); }));
}

}  // namespace mosaic
