#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/Layout.h"

namespace mosaic {

void js_mosaic_ui_Layout_register(BindingContext& ctx) {
    using L = ui::Layout;
    using Res = ui::Widget::TextureResType;
    ctx.cls<L>("ccui", "Layout")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("setBackGroundColorVector", &L::setBackGroundColorVector)
        .method("setClippingType", &L::setClippingType)
        .method("setBackGroundColorType", &L::setBackGroundColorType)
        .method("setLoopFocus", &L::setLoopFocus)
        .method("setBackGroundImageColor", &L::setBackGroundImageColor)
        .method("getBackGroundColorVector", &L::getBackGroundColorVector)
        .method("getClippingType", &L::getClippingType)
        .method("getRenderFile", &L::getRenderFile)
        .method("isLoopFocus", &L::isLoopFocus)
        .method("removeBackGroundImage", &L::removeBackGroundImage)
        .method("getBackGroundColorOpacity", &L::getBackGroundColorOpacity)
        .method("isClippingEnabled", &L::isClippingEnabled)
        .method("setBackGroundImageOpacity", &L::setBackGroundImageOpacity)
        .method("setBackGroundImage", defaults(
            [](L& l, const std::string& fileName, Res type) { l.setBackGroundImage(fileName, type); }, Res::LOCAL))
        .method("setBackGroundColor", overloads(
            [](L& l, const Color3B& color) { l.setBackGroundColor(color); },
            [](L& l, const Color3B& start, const Color3B& end) { l.setBackGroundColor(start, end); }))
        .method("requestDoLayout", &L::requestDoLayout)
        .method("getBackGroundImageCapInsets", &L::getBackGroundImageCapInsets)
        .method("getBackGroundColor", &L::getBackGroundColor)
        .method("setClippingEnabled", &L::setClippingEnabled)
        .method("getBackGroundImageColor", &L::getBackGroundImageColor)
        .method("isBackGroundImageScale9Enabled", &L::isBackGroundImageScale9Enabled)
        .method("getBackGroundColorType", &L::getBackGroundColorType)
        .method("getBackGroundEndColor", &L::getBackGroundEndColor)
        .method("setBackGroundColorOpacity", &L::setBackGroundColorOpacity)
        .method("getBackGroundImageOpacity", &L::getBackGroundImageOpacity)
        .method("isPassFocusToChild", &L::isPassFocusToChild)
        .method("setBackGroundImageCapInsets", &L::setBackGroundImageCapInsets)
        .method("getBackGroundImageTextureSize", &L::getBackGroundImageTextureSize)
        .method("forceDoLayout", &L::forceDoLayout)
        .method("getLayoutType", &L::getLayoutType)
        .method("setPassFocusToChild", &L::setPassFocusToChild)
        .method("getBackGroundStartColor", &L::getBackGroundStartColor)
        .method("setBackGroundImageScale9Enabled", &L::setBackGroundImageScale9Enabled)
        .method("setLayoutType", &L::setLayoutType)
        .staticMethod("create", &L::create);
}

}  // namespace mosaic
