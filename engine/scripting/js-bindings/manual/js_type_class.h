#pragma once

// The class registry: each bound native class -> its script class,
// prototype and parent prototype, keyed by the class's run-time type name
// (the platform's mangled name, "N6mosaic4NodeE"). A native handed to a
// script gets the class of its most derived bound class.

#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include <jsapi.h>

#include "engine/foundation/Ref.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"

namespace mosaic {

struct js_type_class {
    // The script class the register function allocated; the registry owns
    // it and frees it at host cleanup.
    JSClass* jsclass = nullptr;
    // Traced by the registry (prototypes move in a compacting GC too).
    JS::Heap<JSObject*> proto;
    JS::Heap<JSObject*> parentProto;
};
using js_type_class_t = js_type_class;

// The registry itself. Filled by the register functions, emptied by host
// cleanup; read by every conversion of a native to a script object.
std::unordered_map<std::string, js_type_class*>& jsb_type_map();

// The record under a class key, or null.
js_type_class* jsb_find_type_class(const char* typeName);

// Adds a record for the key; null (nothing changed) when the key has one.
// jsClass and its name must come from malloc/calloc and strdup: host cleanup
// frees them.
// The registry takes ownership of jsclass only when it returns a record;
// otherwise the caller keeps it (it must outlive the context: see
// jsb_keep_class_until_cleanup).
js_type_class* jsb_register_class_named(JSContext* cx, const char* typeName, JSClass* jsClass,
                                        JS::HandleObject proto, JS::HandleObject parentProto);
// Keeps a class description alive until the context is gone (objects of a
// class whose registration was refused still use it).
void jsb_keep_class_until_cleanup(JSClass* jsClass);

// The run-time type name of a class, as the registry keys it.
template <class T>
const char* jsb_type_name() {
    return typeid(T).name();
}

template <class T>
js_type_class* jsb_register_class(JSContext* cx, JSClass* jsClass, JS::HandleObject proto,
                                  JS::HandleObject parentProto) {
    return jsb_register_class_named(cx, jsb_type_name<T>(), jsClass, proto, parentProto);
}

// What the templates below do for a Ref of any class, compiled once: the
// Ref's dynamic type is the native's, and `typeName` is the static class's
// key (jsb_type_name<T>()).
js_type_class* jsb_ref_type_from_native(Ref* ref, const char* typeName);
JSObject* jsb_ref_get_or_create_jsobject_as(JSContext* cx, Ref* ref, const char* typeName);

// The record of the object's most derived class, else of T, else null.
template <class T>
js_type_class* js_get_type_from_native(T* native) {
    js_type_class* found = nullptr;
    if constexpr (std::is_base_of<Ref, T>::value) {
        return jsb_ref_type_from_native(static_cast<Ref*>(native), jsb_type_name<T>());
    } else if constexpr (std::is_polymorphic<T>::value) {
        if (native) found = jsb_find_type_class(typeid(*native).name());
    }
    return found ? found : jsb_find_type_class(jsb_type_name<T>());
}

// The record registered for T itself (no dynamic lookup), or null.
template <class T>
js_type_class* js_get_type_class() {
    return jsb_find_type_class(jsb_type_name<T>());
}

// The native's script object: the existing one, else a new one of the
// class of its dynamic type (or T's), rooted under the dynamic class key.
// Null when neither class is registered and the native has no object yet.
template <class T>
JSObject* js_get_or_create_jsobject(JSContext* cx, T* native) {
    if (!native) return nullptr;
    if constexpr (std::is_base_of<Ref, T>::value) {
        return jsb_ref_get_or_create_jsobject_as(cx, static_cast<Ref*>(native), jsb_type_name<T>());
    } else {
        if (js_proxy* p = jsb_get_native_proxy(static_cast<void*>(native))) return p->scriptObject;
        js_type_class* typeClass = js_get_type_from_native<T>(native);
        return jsb_non_ref_get_or_create_jsobject_typed(cx, native, &typeid(T), typeClass, jsb_type_name<T>());
    }
}

}  // namespace mosaic
