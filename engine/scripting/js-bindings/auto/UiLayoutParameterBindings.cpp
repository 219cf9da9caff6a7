#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/LayoutParameter.h"

namespace mosaic {

void js_mosaic_ui_LayoutParameter_register(BindingContext& ctx) {
    using P = ui::LayoutParameter;
    ctx.cls<P>("ccui", "LayoutParameter")
        .constructor()
        .method("clone", &P::clone)
        .method("getLayoutType", &P::getLayoutType)
        .method("createCloneInstance", &P::createCloneInstance)
        .method("copyProperties", [](P& p, P* model) {
            // A null model has nothing to copy from.
            if (model) p.copyProperties(model);
        })
        .staticMethod("create", &P::create);
}

void js_mosaic_ui_LinearLayoutParameter_register(BindingContext& ctx) {
    using P = ui::LinearLayoutParameter;
    ctx.cls<P>("ccui", "LinearLayoutParameter")
        .parent<ui::LayoutParameter>()
        .constructor()
        .method("setGravity", &P::setGravity)
        .method("getGravity", &P::getGravity)
        .staticMethod("create", &P::create);
}

void js_mosaic_ui_RelativeLayoutParameter_register(BindingContext& ctx) {
    using P = ui::RelativeLayoutParameter;
    ctx.cls<P>("ccui", "RelativeLayoutParameter")
        .parent<ui::LayoutParameter>()
        .constructor()
        .method("setAlign", &P::setAlign)
        .method("setRelativeToWidgetName", &P::setRelativeToWidgetName)
        .method("getRelativeName", &P::getRelativeName)
        .method("getRelativeToWidgetName", &P::getRelativeToWidgetName)
        .method("setRelativeName", &P::setRelativeName)
        .method("getAlign", &P::getAlign)
        .staticMethod("create", &P::create);
}

}  // namespace mosaic
