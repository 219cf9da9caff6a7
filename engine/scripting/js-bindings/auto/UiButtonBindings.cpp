#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/AbstractCheckButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {

namespace {

using UiButtonRes = ui::Widget::TextureResType;

// The image loaders all take a name and an optional resource type.
template <class T>
auto uiButtonLoader(void (T::*load)(const std::string&, UiButtonRes)) {
    return defaults([load](T& self, const std::string& name, UiButtonRes type) { (self.*load)(name, type); },
                    UiButtonRes::LOCAL);
}

}  // namespace

void js_mosaic_ui_Button_register(BindingContext& ctx) {
    using B = ui::Button;
    ctx.cls<B>("ccui", "Button")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("getNormalTextureSize", &B::getNormalTextureSize)
        .method("getTitleText", &B::getTitleText)
        .method("setTitleFontSize", &B::setTitleFontSize)
        .method("resetPressedRender", &B::resetPressedRender)
        .method("setScale9Enabled", &B::setScale9Enabled)
        .method("resetDisabledRender", &B::resetDisabledRender)
        .method("getTitleRenderer", &B::getTitleRenderer)
        .method("getRendererClicked", &B::getRendererClicked)
        .method("getDisabledFile", &B::getDisabledFile)
        .method("getZoomScale", &B::getZoomScale)
        .method("getCapInsetsDisabledRenderer", &B::getCapInsetsDisabledRenderer)
        .method("setTitleColor", &B::setTitleColor)
        .method("getNormalFile", &B::getNormalFile)
        .method("resetNormalRender", &B::resetNormalRender)
        .method("getRendererDisabled", &B::getRendererDisabled)
        .method("setCapInsetsDisabledRenderer", &B::setCapInsetsDisabledRenderer)
        .method("setCapInsets", &B::setCapInsets)
        .method("loadTextureDisabled", uiButtonLoader(&B::loadTextureDisabled))
        .method("init", defaults(
            [](B& b, const std::string& normal, const std::string& pressed, const std::string& disabled,
               UiButtonRes type) { return b.init(normal, pressed, disabled, type); },
            std::string(), std::string(), UiButtonRes::LOCAL))
        .method("setTitleText", &B::setTitleText)
        .method("setCapInsetsNormalRenderer", &B::setCapInsetsNormalRenderer)
        .method("loadTexturePressed", uiButtonLoader(&B::loadTexturePressed))
        .method("setTitleFontName", &B::setTitleFontName)
        .method("getCapInsetsNormalRenderer", &B::getCapInsetsNormalRenderer)
        .method("setTitleAlignment", overloads(
            [](B& b, TextHAlignment h) { b.setTitleAlignment(h); },
            [](B& b, TextHAlignment h, TextVAlignment v) { b.setTitleAlignment(h, v); }))
        .method("getCapInsetsPressedRenderer", &B::getCapInsetsPressedRenderer)
        .method("loadTextures", defaults(
            [](B& b, const std::string& normal, const std::string& pressed, const std::string& disabled,
               UiButtonRes type) { b.loadTextures(normal, pressed, disabled, type); },
            std::string(), UiButtonRes::LOCAL))
        .method("isScale9Enabled", &B::isScale9Enabled)
        .method("loadTextureNormal", uiButtonLoader(&B::loadTextureNormal))
        .method("setCapInsetsPressedRenderer", &B::setCapInsetsPressedRenderer)
        .method("getPressedFile", &B::getPressedFile)
        .method("getTitleFontSize", &B::getTitleFontSize)
        .method("getRendererNormal", &B::getRendererNormal)
        .method("getTitleFontName", &B::getTitleFontName)
        .method("getTitleColor", &B::getTitleColor)
        .method("setPressedActionEnabled", &B::setPressedActionEnabled)
        .method("setZoomScale", &B::setZoomScale)
        .staticMethod("create", overloads(
            [] { return B::create(); },
            [](const std::string& normal) { return B::create(normal, "", "", UiButtonRes::LOCAL); },
            [](const std::string& normal, const std::string& pressed) {
                return B::create(normal, pressed, "", UiButtonRes::LOCAL);
            },
            [](const std::string& normal, const std::string& pressed, const std::string& disabled) {
                return B::create(normal, pressed, disabled, UiButtonRes::LOCAL);
            },
            [](const std::string& normal, const std::string& pressed, const std::string& disabled,
               UiButtonRes type) { return B::create(normal, pressed, disabled, type); }));
}

void js_mosaic_ui_AbstractCheckButton_register(BindingContext& ctx) {
    using A = ui::AbstractCheckButton;
    ctx.cls<A>("ccui", "AbstractCheckButton")
        .parent<ui::Widget>()
        .noConstructor()
        .method("getCrossDisabledFile", &A::getCrossDisabledFile)
        .method("getBackDisabledFile", &A::getBackDisabledFile)
        .method("loadTextureBackGroundSelected", uiButtonLoader(&A::loadTextureBackGroundSelected))
        .method("loadTextureBackGroundDisabled", uiButtonLoader(&A::loadTextureBackGroundDisabled))
        .method("getCrossNormalFile", &A::getCrossNormalFile)
        .method("setSelected", &A::setSelected)
        .method("getBackPressedFile", &A::getBackPressedFile)
        .method("getRendererFrontCrossDisabled", &A::getRendererFrontCrossDisabled)
        .method("getRendererBackground", &A::getRendererBackground)
        .method("loadTextureFrontCross", uiButtonLoader(&A::loadTextureFrontCross))
        .method("getRendererBackgroundDisabled", &A::getRendererBackgroundDisabled)
        .method("isSelected", &A::isSelected)
        .method("init", defaults(
            [](A& a, const std::string& bg, const std::string& bgSelected, const std::string& cross,
               const std::string& bgDisabled, const std::string& crossDisabled, UiButtonRes type) {
                return a.init(bg, bgSelected, cross, bgDisabled, crossDisabled, type);
            },
            UiButtonRes::LOCAL))
        .method("getBackNormalFile", &A::getBackNormalFile)
        .method("loadTextures", defaults(
            [](A& a, const std::string& bg, const std::string& bgSelected, const std::string& cross,
               const std::string& bgDisabled, const std::string& crossDisabled, UiButtonRes type) {
                a.loadTextures(bg, bgSelected, cross, bgDisabled, crossDisabled, type);
            },
            UiButtonRes::LOCAL))
        .method("getZoomScale", &A::getZoomScale)
        .method("getRendererFrontCross", &A::getRendererFrontCross)
        .method("getRendererBackgroundSelected", &A::getRendererBackgroundSelected)
        .method("loadTextureBackGround", uiButtonLoader(&A::loadTextureBackGround))
        .method("setZoomScale", &A::setZoomScale)
        .method("loadTextureFrontCrossDisabled", uiButtonLoader(&A::loadTextureFrontCrossDisabled));
}

}  // namespace mosaic
