/*
 * Creates or reuses the "sp" object on the global and registers the two skeletal node classes
 * through one shared BindingContext.
 */
#include "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto.h"

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

namespace {

const BindingModule kJsbSkeletalModule = {"js_mosaic_skeletal_",
                                          "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto", "skeletal::",
                                          false};

}  // namespace

void js_mosaic_skeletal_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "sp", &ns);
    BindingContext ctx(cx, global, kJsbSkeletalModule);
    // sp.Skeleton has to be registered first, because sp.SkeletonAnimation is its subclass.
    js_mosaic_skeletal_SkeletonRenderer_register(ctx);
    js_mosaic_skeletal_SkeletonAnimation_register(ctx);
}

}  // namespace mosaic
