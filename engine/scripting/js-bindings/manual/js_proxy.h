#pragma once

// Native <-> script object proxies: the one place that ties an engine object
// to its script object. Every binding finds its native `this` here, and every
// native handed to a script is looked up here before a new script object is
// made.
//
// The garbage collector moves objects (nursery promotion and compacting
// GCs), so nothing here keeps a raw JSObject* across a call:
//  - objects of the binding classes carry their record in reserved slot 0;
//  - other script objects bound by a "ctor" call (script-side subclasses) are
//    found through a GC-aware map keyed by the object's stable cell id;
//  - each record's script object is a traced JS::Heap. A "named root" is a
//    flag on the record: rooted records are traced as roots (the name stays
//    for diagnostics), unrooted ones only weakly.
//
// Main thread only; nothing here is locked.

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <jsapi.h>
#include <js/Class.h>
#include <js/Object.h>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

struct js_type_class;

// One record ties one native to one script object.
struct js_proxy {
    // What a bound method's lookup reads comes first, in one cache line: a
    // script that calls into thousands of objects a frame misses the cache
    // once per object, not twice.
    // The native object. For a Ref it is always the address of its Ref base,
    // whatever pointer type the caller held.
    void* native = nullptr;
    // One-entry cache of the last class check (type asked for -> adjusted
    // pointer, or null when the native is not of that class).
    const std::type_info* checkedType = nullptr;
    void* checkedNative = nullptr;
    // True when native is a Ref (class checks go through dynamic_cast).
    bool isRef = false;
    bool rooted = false;
    bool objectRooted = false;
    // retain() calls from scripts on this object not yet balanced by a
    // release() from a script: a script may only undo its own retains.
    unsigned scriptRetains = 0;
    // The class a non-Ref native was bound as (class checks compare it);
    // null when the binder did not say.
    const std::type_info* nativeType = nullptr;
    // The script object, traced (never a raw pointer across a GC).
    JS::Heap<JSObject*> scriptObject;
    // The proxy's named root, and the one rootObject adds on top of it;
    // rooted and objectRooted above say whether each is held.
    const char* rootName = nullptr;
    // What a script's making was charged for the object beside its kind's
    // own charges: held as long as the record ties the two.
    ContentCharge scriptCharge;
};
using js_proxy_t = js_proxy;

// Reserved slots of every binding class: the record, and one spare.
constexpr unsigned kJsbProxySlot = 0;
// Objects of Ref classes: true once the frame's autorelease pool freed the
// native (the slot holds a non-Ref native for the other classes).
constexpr unsigned kJsbFreedByPoolSlot = 1;
constexpr unsigned kJsbBindingReservedSlots = 2;

// The extension that marks a JSClass as a binding class (the record then
// sits in kJsbProxySlot); jsb_new_binding_class makes such classes.
extern const js::ClassExtension jsbProxyClassExtension;
inline const js::ClassExtension* jsb_binding_class_extension() { return &jsbProxyClassExtension; }
inline bool jsb_is_binding_class(const JSClass* clasp) { return clasp && clasp->ext == &jsbProxyClassExtension; }
// A binding class named `name` with `ops` (null for none), its flags agreeing
// with whether the ops finalize; allocated with calloc and its name with
// strdup, for jsb_keep_class_until_cleanup or the class registry to free.
// Null when out of memory.
JSClass* jsb_new_binding_class(const char* name, const JSClassOps* ops);
// The class ops of binding classes whose natives are Refs: a finalizer that
// does nothing, so that their objects are made in the tenured heap rather
// than the nursery. Such
// an object lives as long as its native (its record roots it), so it would
// be tenured anyway; made there, objects a script makes one after the other
// (a scene's sprites) lie side by side in that order, where a minor GC
// scatters them (it moves objects in the order of its store buffer, a hash
// table), and a script that walks them each frame reads them in order.
const JSClassOps* jsb_ref_binding_class_ops();

// --- Lookup and removal ------------------------------------------------------

// Native-side lookup (the native's one record), or null.
js_proxy* jsb_get_native_proxy(void* nativeObj);
// Script-side lookup, or null. The first step of every bound method: for
// objects of the binding classes one slot read, inline.
js_proxy* jsbProxyForeignLookup(JSObject* jsObj);
inline js_proxy* jsb_get_js_proxy(JSObject* jsObj) {
    if (!jsObj) return nullptr;
    if (JS::GetClass(jsObj)->ext == &jsbProxyClassExtension)
        return JS::GetMaybePtrFromReservedSlot<js_proxy>(jsObj, kJsbProxySlot);
    return jsbProxyForeignLookup(jsObj);
}
inline js_proxy* jsb_get_js_proxy(JS::HandleObject jsObj) { return jsb_get_js_proxy(jsObj.get()); }
inline js_proxy* jsb_get_js_proxy(const JS::Rooted<JSObject*>& jsObj) { return jsb_get_js_proxy(jsObj.get()); }

// Ties native and script object with a new record, unrooted. A native has at
// most one record: an earlier record of the native and an earlier record of
// the script object are both unrooted and removed first. Null (and nothing
// changed) when either argument is null. This untyped form is for non-Ref
// natives whose class the caller does not know; the typed form below
// records the class for later checks.
js_proxy* jsb_new_proxy(void* nativeObj, JS::HandleObject jsObj);
js_proxy* jsb_new_proxy_typed(void* nativeObj, bool isRef, const std::type_info* type, JS::HandleObject jsObj);
inline js_proxy* jsb_new_proxy(Ref* nativeObj, JS::HandleObject jsObj) {
    return jsb_new_proxy_typed(nativeObj, true, nullptr, jsObj);
}
template <class T, std::enable_if_t<std::is_base_of<Ref, T>::value && !std::is_same<T, Ref>::value, int> = 0>
js_proxy* jsb_new_proxy(T* nativeObj, JS::HandleObject jsObj) {
    return jsb_new_proxy_typed(static_cast<Ref*>(nativeObj), true, nullptr, jsObj);
}
template <class T, std::enable_if_t<!std::is_base_of<Ref, T>::value && !std::is_void<T>::value, int> = 0>
js_proxy* jsb_new_proxy(T* nativeObj, JS::HandleObject jsObj) {
    return jsb_new_proxy_typed(nativeObj, false, &typeid(T), jsObj);
}

// Removes a record from both sides and frees it (its root goes with it).
void jsb_remove_proxy(js_proxy* proxy);
// For finalizers that hold both lookups: removes the first non-null one.
void jsb_remove_proxy(js_proxy* nativeProxy, js_proxy* jsProxy);
// Unroots and removes the native's record, if any (temporary event objects).
void jsb_unroot_and_remove_proxy(JSContext* cx, void* nativeObj);

// The record's native as T*, or null when there is no native or it is not
// of class T (a Ref native through dynamic_cast, any other native by the
// class it was bound as). Never a blind cast.
template <class T>
T* jsb_proxy_native_as(js_proxy* proxy);

// --- Creation ----------------------------------------------------------------
// All make the script object with the type class's JSClass and prototype,
// bind it with a new record and root it under rootName. Null when the object
// cannot be made or typeClass is null (nothing is bound then).

JSObject* jsb_ref_create_jsobject(JSContext* cx, Ref* ref, js_type_class* typeClass, const char* rootName);
JSObject* jsb_ref_autoreleased_create_jsobject(JSContext* cx, Ref* ref, js_type_class* typeClass,
                                               const char* rootName);
JSObject* jsb_non_ref_create_jsobject(JSContext* cx, void* native, js_type_class* typeClass, const char* rootName);
JSObject* jsb_non_ref_create_jsobject_typed(JSContext* cx, void* native, const std::type_info* type,
                                            js_type_class* typeClass, const char* rootName);
// The native's existing script object (whatever class it was made with),
// else a new one as above.
JSObject* jsb_ref_get_or_create_jsobject(JSContext* cx, Ref* ref, js_type_class* typeClass, const char* rootName);
JSObject* jsb_ref_autoreleased_get_or_create_jsobject(JSContext* cx, Ref* ref, js_type_class* typeClass,
                                                      const char* rootName);
JSObject* jsb_non_ref_get_or_create_jsobject(JSContext* cx, void* native, js_type_class* typeClass,
                                             const char* rootName);
JSObject* jsb_non_ref_get_or_create_jsobject_typed(JSContext* cx, void* native, const std::type_info* type,
                                                   js_type_class* typeClass, const char* rootName);

// For a script object a constructor already bound with jsb_new_proxy:
// autoreleases the native and roots the record whose scriptObject field is
// given.
void jsb_ref_init(JSContext* cx, JS::Heap<JSObject*>* obj, Ref* ref, const char* rootName);
// Ties the existing script object to another native (the old native is
// neither retained nor released); the new record is rooted.
js_proxy* jsb_ref_rebind(JSContext* cx, JS::HandleObject jsobj, js_proxy* proxy, Ref* oldRef, Ref* newRef,
                         const char* rootName);

// Adds the record's named root (the name is copied).
void jsb_root_proxy(js_proxy* proxy, const char* rootName);

// --- Finalize hooks (jsb.FinalizeHook) -----------------------------------------

// Records hook -> owner; an existing entry for the hook stays unchanged.
void jsb_register_finalize_hook(JSObject* hook, JSObject* owner);
// The owner recorded for the hook (erasing the entry), or null.
JSObject* jsb_get_and_remove_hook_owner(JSObject* hook);

// --- Diagnostics and host life -------------------------------------------------

// True when the object has a record with a native.
bool jsb_is_object_valid(JSObject* obj);
// After "Invalid Native Object", for an object whose native the frame's
// autorelease pool freed: which class it was and why (empty for any other
// value).
std::string jsb_freed_native_note(JSContext* cx, const JS::Value& object);
// Counts of live records, for tests and leak checks.
size_t jsb_proxy_count();
size_t jsb_rooted_proxy_count();

// Host cleanup, in two steps: while the context is alive every record is
// unrooted and freed and the tracers are removed; after the context is gone
// the class descriptions are freed. ScriptingCore::cleanup calls both.
void jsb_proxies_before_context_destroy(JSContext* cx);
void jsb_proxies_after_context_destroy();

// --- inline ----------------------------------------------------------------------

void* jsbProxyCheckClass(js_proxy* proxy, const std::type_info& want, void* (*cast)(Ref*));

template <class T>
T* jsb_proxy_native_as(js_proxy* proxy) {
    if (!proxy || !proxy->native) return nullptr;
    if constexpr (std::is_base_of<Ref, T>::value) {
        if (!proxy->isRef) return nullptr;
        if (proxy->checkedType == &typeid(T)) return static_cast<T*>(proxy->checkedNative);
        return static_cast<T*>(jsbProxyCheckClass(proxy, typeid(T), [](Ref* r) -> void* {
            return dynamic_cast<T*>(r);
        }));
    } else {
        // An interface that engine Refs implement as a further base (not at
        // the start of the object): reached through the dynamic type, null
        // when the native does not implement it.
        if constexpr (std::is_polymorphic<T>::value) {
            if (proxy->isRef) return dynamic_cast<T*>(static_cast<Ref*>(proxy->native));
        }
        if (proxy->isRef || !proxy->nativeType || *proxy->nativeType != typeid(T)) return nullptr;
        return static_cast<T*>(proxy->native);
    }
}

}  // namespace mosaic
