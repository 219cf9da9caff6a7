/*
 * Rewrites the marker properties on the prototype of an already built binding class; a null type
 * is ignored.
 */
#include "shell/Classes/GameBindingMarkers.h"

#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {

namespace {

bool gameBindingNativeObjGetter(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(true);
    return true;
}

}  // namespace

void gameBindingMarkPrototype(JSContext* cx, js_type_class* type) {
    if (!type) return;
    JS::RootedObject proto(cx, type->proto);
    JS_DeleteProperty(cx, proto, "_className");
    JS_DeleteProperty(cx, proto, "__is_ref");
    // Any earlier property of this name goes first, and the permanent accessor defined next can't
    // be deleted by scripts.
    JS_DeleteProperty(cx, proto, "__nativeObj");
    JS_DefineProperty(cx, proto, "__nativeObj", gameBindingNativeObjGetter, nullptr,
                      JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

}  // namespace mosaic
