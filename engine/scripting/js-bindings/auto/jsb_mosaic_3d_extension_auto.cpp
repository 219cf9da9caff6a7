#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_extension_auto.h"

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

namespace {

const BindingModule kJsb3DExtensionModule = {"js_mosaic_3d_extension_",
                                             "engine/scripting/js-bindings/auto/jsb_mosaic_3d_extension_auto",
                                             "mosaic::", false};

}  // namespace

void js_mosaic_3d_extension_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "jsb", &ns);
    BindingContext ctx(cx, global, kJsb3DExtensionModule);
    js_mosaic_3d_extension_ParticleSystem3D_register(ctx);
    js_mosaic_3d_extension_PUParticleSystem3D_register(ctx);
}

}  // namespace mosaic
