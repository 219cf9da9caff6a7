/*
 * Exposes ui::Slider to scripts as ccui.Slider, mostly by handing native member functions straight
 * to the binding builder. Calls whose trailing arguments a script may leave out go through small
 * lambdas instead, because C++ default arguments are not part of a member function's pointer type
 * and have to be given again here. The single-texture loaders share one template for this, while
 * loadSlidBallTextures and create spell out their own forms.
 */
#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/Slider.h"

namespace mosaic {

namespace {

using UiSliderRes = ui::Widget::TextureResType;

// The member function is a template argument, so each loader gets its own captureless lambda with
// the target fixed at compile time. A loader whose signature differs from (const std::string&,
// UiSliderRes) does not compile here.
template <void (ui::Slider::*Load)(const std::string&, UiSliderRes)>
auto uiSliderLoader() {
    // The one default fills the last parameter: load("bar.png") runs as load("bar.png", LOCAL),
    // while the name stays required.
    return defaults([](ui::Slider& s, const std::string& name, UiSliderRes type) { (s.*Load)(name, type); },
                    UiSliderRes::LOCAL);
}

}  // namespace

void js_mosaic_ui_Slider_register(BindingContext& ctx) {
    using S = ui::Slider;
    // In loadSlidBallTextures the three defaults cover pressed, disabled and type, counted from
    // the end, so normal is the one argument a script must give.
    ctx.cls<S>("ccui", "Slider")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("setPercent", &S::setPercent)
        .method("getMaxPercent", &S::getMaxPercent)
        .method("loadSlidBallTextureNormal", uiSliderLoader<&S::loadSlidBallTextureNormal>())
        .method("loadProgressBarTexture", uiSliderLoader<&S::loadProgressBarTexture>())
        .method("getBallNormalFile", &S::getBallNormalFile)
        .method("setScale9Enabled", &S::setScale9Enabled)
        .method("getBallPressedFile", &S::getBallPressedFile)
        .method("getZoomScale", &S::getZoomScale)
        .method("setCapInsetProgressBarRenderer", &S::setCapInsetProgressBarRenderer)
        .method("loadSlidBallTextures", defaults(
            [](S& s, const std::string& normal, const std::string& pressed, const std::string& disabled,
               UiSliderRes type) { s.loadSlidBallTextures(normal, pressed, disabled, type); },
            std::string(), std::string(), UiSliderRes::LOCAL))
        .method("addEventListener", &S::addEventListener)
        .method("setMaxPercent", &S::setMaxPercent)
        .method("loadBarTexture", uiSliderLoader<&S::loadBarTexture>())
        .method("getProgressBarFile", &S::getProgressBarFile)
        .method("getCapInsetsBarRenderer", &S::getCapInsetsBarRenderer)
        .method("getCapInsetsProgressBarRenderer", &S::getCapInsetsProgressBarRenderer)
        .method("loadSlidBallTexturePressed", uiSliderLoader<&S::loadSlidBallTexturePressed>())
        .method("getBackFile", &S::getBackFile)
        .method("isScale9Enabled", &S::isScale9Enabled)
        .method("getBallDisabledFile", &S::getBallDisabledFile)
        .method("setCapInsetsBarRenderer", &S::setCapInsetsBarRenderer)
        .method("getPercent", &S::getPercent)
        .method("setCapInsets", &S::setCapInsets)
        .method("loadSlidBallTextureDisabled", uiSliderLoader<&S::loadSlidBallTextureDisabled>())
        .method("setZoomScale", &S::setZoomScale)
        .staticMethod("create", overloads(
            [] { return S::create(); },
            [](const std::string& bar, const std::string& ball) { return S::create(bar, ball, UiSliderRes::LOCAL); },
            [](const std::string& bar, const std::string& ball, UiSliderRes type) {
                // Forms exist for zero, two and three arguments; a bar without a ball matches none
                // of them.
                return S::create(bar, ball, type);
            }));
}

}  // namespace mosaic
