/*
 * Puts the builder's two classes under the script namespace cc: the entry point makes sure that
 * object exists, then binds the context, the global and this module's naming record into one
 * BindingContext shared by both class registrations.
 */
#include "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto.h"

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

namespace {

const BindingModule kJsbBuilderModule = {"js_mosaic_builder_", "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto",
                                         "builder::", false};

}  // namespace

void js_mosaic_builder_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "cc", &ns);
    BindingContext ctx(cx, global, kJsbBuilderModule);
    js_mosaic_builder_CCBAnimationManager_register(ctx);
    js_mosaic_builder_CCBReader_register(ctx);
}

}  // namespace mosaic
