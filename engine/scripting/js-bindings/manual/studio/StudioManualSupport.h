#pragma once

#include <jsapi.h>

#include "engine/scripting/js-bindings/manual/js_proxy.h"

namespace mosaic {

// Shared by the hand-written "ccs" natives and accessors.
extern const char* const kStudioManualSource;

// The native behind `this`, class-checked: an object of another class is
// no native of this one.
template <class T>
T* studioManualThis(const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
}

// A catchable TypeError with the given text.
bool studioManualTypeError(JSContext* cx, const char* text);

}  // namespace mosaic
