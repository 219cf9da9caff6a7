#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/HBox.h"
#include "engine/ui/RelativeBox.h"
#include "engine/ui/VBox.h"

namespace mosaic {

namespace {

// The three boxes differ only in the layout type they fix.
template <class B>
void uiBoxRegister(BindingContext& ctx, const char* name) {
    ctx.cls<B>("ccui", name)
        .template parent<ui::Layout>()
        .constructor()
        .extendable()
        .method("initWithSize", &B::initWithSize)
        .staticMethod("create", overloads([] { return B::create(); },
                                          [](const Size& size) { return B::create(size); }));
}

}  // namespace

void js_mosaic_ui_HBox_register(BindingContext& ctx) { uiBoxRegister<ui::HBox>(ctx, "HBox"); }

void js_mosaic_ui_VBox_register(BindingContext& ctx) { uiBoxRegister<ui::VBox>(ctx, "VBox"); }

void js_mosaic_ui_RelativeBox_register(BindingContext& ctx) { uiBoxRegister<ui::RelativeBox>(ctx, "RelativeBox"); }

}  // namespace mosaic
