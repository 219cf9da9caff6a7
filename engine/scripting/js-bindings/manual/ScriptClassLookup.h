#pragma once

// The constructor and prototype a script class has in this runtime, found by
// name where its registration put it. Hand-written bindings add to these
// after the generated registration ran; a type record may be an earlier
// runtime's, so they look the class up afresh each run.

#include <jsapi.h>

namespace mosaic {

// ns.<name> and its prototype.
inline bool jsbScriptClass(JSContext* cx, JS::HandleObject ns, const char* name, JS::MutableHandleObject ctor,
                           JS::MutableHandleObject proto) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, ns, name, &v) || !v.isObject()) return false;
    ctor.set(&v.toObject());
    if (!JS_GetProperty(cx, ctor, "prototype", &v) || !v.isObject()) return false;
    proto.set(&v.toObject());
    return true;
}

// global.<nsName>.<name>.prototype.
inline bool jsbScriptClassPrototype(JSContext* cx, JS::HandleObject global, const char* nsName, const char* name,
                                    JS::MutableHandleObject proto) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, nsName, &v) || !v.isObject()) return false;
    JS::RootedObject ns(cx, &v.toObject());
    JS::RootedObject ctor(cx);
    return jsbScriptClass(cx, ns, name, &ctor, proto);
}

}  // namespace mosaic
