#pragma once

// Conversions of bound objects and of the engine containers that hold them.
// Object arguments are checked against the class the caller asks for: a
// native of another class is a failed conversion, never a cast.

#include <string>
#include <type_traits>

#include <jsapi.h>
#include <js/Array.h>
#include <js/CharacterEncoding.h>
#include <js/PropertyAndElement.h>

#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {

// Outcome of an object argument.
enum class JsbObjectArg {
    Ok,         // *out holds the native (null for a script null)
    Failed,     // not an object and not null, or a native of another class
    NoNative,   // an object without a native: the binding reports it at once
};

// A script value as a native of class T (T itself, not a pointer type).
template <class T>
JsbObjectArg jsval_to_native(JSContext* cx, JS::HandleValue v, T** out) {
    if (v.isNull()) {
        *out = nullptr;
        return JsbObjectArg::Ok;
    }
    if (!v.isObject()) return JsbObjectArg::Failed;
    js_proxy* p = jsb_get_js_proxy(&v.toObject());
    if (!p || !p->native) return JsbObjectArg::NoNative;
    T* native = jsb_proxy_native_as<T>(p);
    if (!native) return JsbObjectArg::Failed;
    *out = native;
    return JsbObjectArg::Ok;
}

// The script value of a native: its script object, or null (also for a
// null native and for a class that has no script class).
template <class T>
JS::Value native_to_jsval(JSContext* cx, T* native) {
    if (!native) return JS::NullValue();
    return JS::ObjectOrNullValue(js_get_or_create_jsobject<T>(cx, native));
}

// An array of bound objects -> appended to *ret (retained by the vector).
// False for a value that is not an array and for an element that is not an
// object bound to a native of the element class (null and holes included):
// a list the caller gave is never shortened without a word. *ret is left as
// it was when the conversion fails.
template <class T>
bool jsval_to_ccvector(JSContext* cx, JS::HandleValue v, Vector<T>* ret) {
    static_assert(std::is_pointer<T>::value, "the element type is a pointer");
    using Element = std::remove_pointer_t<T>;
    if (!v.isObject()) return false;
    JS::RootedObject array(cx, &v.toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) {
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        return false;
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    const std::size_t start = ret->size();
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        Element* native = nullptr;
        if (JS_GetElement(cx, array, i, &element) && element.isObject())
            native = jsb_proxy_native_as<Element>(jsb_get_js_proxy(&element.toObject()));
        if (!native) {
            if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
            while (ret->size() > start) ret->popBack();
            return false;
        }
        ret->pushBack(native);
    }
    return true;
}

// A new array of the elements' script objects (undefined where none could
// be made); the null value when the array cannot be made. The first failing
// store ends the filling.
template <class T>
JS::Value ccvector_to_jsval(JSContext* cx, const Vector<T>& v) {
    static_assert(std::is_pointer<T>::value, "the element type is a pointer");
    using Element = std::remove_pointer_t<T>;
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    uint32_t i = 0;
    for (T native : v) {
        JSObject* obj = native ? js_get_or_create_jsobject<Element>(cx, native) : nullptr;
        element = obj ? JS::ObjectValue(*obj) : JS::UndefinedValue();
        if (!JS_SetElement(cx, array, i++, element)) break;
    }
    return JS::ObjectValue(*array);
}

// A new plain object with one property per entry (entries with the empty
// key are skipped); the null value when the object cannot be made.
template <class T>
JS::Value ccmap_string_key_to_jsval(JSContext* cx, const Map<std::string, T>& v) {
    static_assert(std::is_pointer<T>::value, "the value type is a pointer");
    using Element = std::remove_pointer_t<T>;
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue element(cx);
    JS::RootedString key(cx);
    JS::RootedId id(cx);
    for (const auto& entry : v) {
        if (entry.first.empty()) continue;
        JSObject* eobj = entry.second ? js_get_or_create_jsobject<Element>(cx, entry.second) : nullptr;
        element = eobj ? JS::ObjectValue(*eobj) : JS::UndefinedValue();
        // Keys are UTF-8 text.
        key = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(entry.first.data(), entry.first.size()));
        if (!key || !JS_StringToId(cx, key, &id) || !JS_SetPropertyById(cx, obj, id, element)) break;
    }
    return JS::ObjectValue(*obj);
}

}  // namespace mosaic
