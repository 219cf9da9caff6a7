#pragma once

#include <jsapi.h>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"

namespace mosaic {
namespace specifics {

// The source file named by the logged errors of the hand-written node,
// sprite, camera and scene methods.
constexpr const char* kFile = "engine/scripting/js-bindings/manual/mosaic_specifics";

// The logged error: the location line, the text, raised unless an exception
// is pending.
inline bool fail(JSContext* cx, int line, const char* function, const char* text) {
    return jsb_binding_report(cx, kFile, line, function, text);
}

inline bool failSuffix(JSContext* cx, int line, const char* function, const char* suffix) {
    return jsb_binding_report_suffix(cx, kFile, line, function, suffix);
}

// The receiver's native as T, or null.
template <class T>
T* self(const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
}

// An argument that must be a bound engine object: null gives a null pointer
// where the method accepts it; an object with a proxy of the right class
// gives its native; an object without a proxy fails with the plain "Invalid
// Native Object"; anything else with the method's "Error processing
// arguments". Both failures are logged.
template <class T>
bool boundArgument(JSContext* cx, JS::HandleValue value, bool nullAccepted, const char* function, T** out) {
    *out = nullptr;
    if (value.isNull() && nullAccepted) return true;
    if (value.isObject()) {
        js_proxy* proxy = jsb_get_js_proxy(&value.toObject());
        if (!proxy) return fail(cx, __LINE__, function, "Invalid Native Object");
        *out = jsb_proxy_native_as<T>(proxy);
        if (*out) return true;
    }
    return failSuffix(cx, __LINE__, function, " : Error processing arguments");
}

}  // namespace specifics
}  // namespace mosaic
