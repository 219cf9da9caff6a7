#pragma once

// The links of the C-style bindings (plain C objects such as physics bodies,
// which have no Ref and no engine proxy):
//  - a table from a native handle to the one script object that stands for it;
//  - a record in the script object's reserved slot kJsbCProxySlot, from which
//    every method finds its handle and whether the object owns it.
//
// The GC moves objects, so both links hold their script objects as weak,
// GC-updated pointers: a moved object is found at its new address, a dead one
// drops out of the table. The host's clean-up empties the table. Main thread
// only.

#include <cstddef>
#include <cstdint>

#include <jsapi.h>

namespace mosaic {

// The reserved slot that holds the record; a C-style class reserves at least
// this one slot (kJsbCProxyClassFlags) and finalizes in the foreground.
constexpr uint32_t kJsbCProxySlot = 0;
constexpr uint32_t kJsbCProxyClassFlags = JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE;

// Flag values of jsb_c_proxy_s::flags.
constexpr unsigned long long kJsbCProxyOwnsHandle = 0;
// The native belongs to someone else: the finalizer must not free it.
constexpr unsigned long long kJsbCProxyDoNotFree = 1;

struct jsb_c_proxy_s {
    unsigned long long flags = kJsbCProxyOwnsHandle;
    void* handle = nullptr;
    // The script object holding this record; null once that object is dying.
    JS::Heap<JSObject*> scriptObject;
};
using jsb_c_proxy_t = jsb_c_proxy_s;

// Adds handle -> object (an addition for a handle already present replaces it).
void jsb_set_jsobject_for_proxy(JSObject* jsobj, void* handle);
// Null when there is no entry.
JSObject* jsb_get_jsobject_for_proxy(void* handle);
// Removes the entry if there is one.
void jsb_del_jsobject_for_proxy(void* handle);
// Entries in the handle table (diagnostics and tests).
size_t jsb_get_jsobject_for_proxy_count();

// Stores a new record in the object's slot. False (nothing stored) when the
// object's class has no room for it.
bool jsb_set_c_proxy_for_jsobject(JSObject* jsobj, void* handle, unsigned long long flags);
// The object's record, or null when it has none (any object may be passed:
// only records made here are answered). Safe in a finalizer.
jsb_c_proxy_s* jsb_get_c_proxy_for_jsobject(JSObject* jsobj);
// Clears the slot and frees the record. Safe in a finalizer.
void jsb_del_c_proxy_for_jsobject(JSObject* jsobj);

}  // namespace mosaic
