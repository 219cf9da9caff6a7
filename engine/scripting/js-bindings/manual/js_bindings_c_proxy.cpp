#include "engine/scripting/js-bindings/manual/js_bindings_c_proxy.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <js/GCAPI.h>
#include <js/Object.h>

#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {
namespace {

// Heap<> needs a stable address (the GC's store buffer remembers it), which
// node-based maps give.
std::unordered_map<void*, JS::Heap<JSObject*>>& cProxyHandleTable() {
    static auto* table = new std::unordered_map<void*, JS::Heap<JSObject*>>();
    return *table;
}

// Every live record: a slot value is trusted as a record only if it is here.
std::unordered_set<jsb_c_proxy_s*>& cProxyRecords() {
    static auto* records = new std::unordered_set<jsb_c_proxy_s*>();
    return *records;
}

JSContext* cProxyAttachedContext = nullptr;

void cProxySweep(JSTracer* trc, void*) {
    auto& table = cProxyHandleTable();
    for (auto it = table.begin(); it != table.end();)
        it = JS_UpdateWeakPointerAfterGC(trc, &it->second) ? std::next(it) : table.erase(it);
    for (jsb_c_proxy_s* record : cProxyRecords())
        if (record->scriptObject) JS_UpdateWeakPointerAfterGC(trc, &record->scriptObject);
}

// Drops every link to the runtime that is going away. Records stay: the
// finalizers of their objects still free them while the context dies.
void cProxyDetach() {
    if (!cProxyAttachedContext) return;
    JS_RemoveWeakPointerZonesCallback(cProxyAttachedContext, cProxySweep);
    cProxyHandleTable().clear();
    for (jsb_c_proxy_s* record : cProxyRecords()) record->scriptObject = nullptr;
    cProxyAttachedContext = nullptr;
}

// The weak-pointer sweep is registered on the host's context the first time a
// link is made after each start.
void cProxyAttach() {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx || cx == cProxyAttachedContext) return;
    if (cProxyAttachedContext) cProxyDetach();
    if (!JS_AddWeakPointerZonesCallback(cx, cProxySweep, nullptr)) return;
    cProxyAttachedContext = cx;
    core->addCleanupHook([] { cProxyDetach(); });
}

bool cProxyClassHasSlot(JSObject* obj) {
    const JSClass* clasp = JS::GetClass(obj);
    if (!clasp || !clasp->isNativeObject() || clasp->isProxyObject()) return false;
    return JSCLASS_RESERVED_SLOTS(clasp) > kJsbCProxySlot;
}

}  // namespace

void jsb_set_jsobject_for_proxy(JSObject* jsobj, void* handle) {
    if (!jsobj) return;
    cProxyAttach();
    // Without the sweep the entry could dangle after a moving GC.
    if (!cProxyAttachedContext) return;
    cProxyHandleTable()[handle] = jsobj;
}

JSObject* jsb_get_jsobject_for_proxy(void* handle) {
    auto& table = cProxyHandleTable();
    auto it = table.find(handle);
    return it == table.end() ? nullptr : it->second.get();
}

void jsb_del_jsobject_for_proxy(void* handle) { cProxyHandleTable().erase(handle); }

size_t jsb_get_jsobject_for_proxy_count() { return cProxyHandleTable().size(); }

bool jsb_set_c_proxy_for_jsobject(JSObject* jsobj, void* handle, unsigned long long flags) {
    if (!jsobj || !cProxyClassHasSlot(jsobj)) return false;
    cProxyAttach();
    if (!cProxyAttachedContext) return false;
    // Freed with the function if the list of records has no room for it.
    std::unique_ptr<jsb_c_proxy_s> record(new jsb_c_proxy_s());
    record->flags = flags;
    record->handle = handle;
    record->scriptObject = jsobj;
    // An earlier record of this object would be unreachable from now on.
    jsb_del_c_proxy_for_jsobject(jsobj);
    cProxyRecords().insert(record.get());
    JS::SetReservedSlot(jsobj, kJsbCProxySlot, JS::PrivateValue(record.release()));
    return true;
}

jsb_c_proxy_s* jsb_get_c_proxy_for_jsobject(JSObject* jsobj) {
    if (!jsobj || !cProxyClassHasSlot(jsobj)) return nullptr;
    const JS::Value& slot = JS::GetReservedSlot(jsobj, kJsbCProxySlot);
    // A private pointer is stored as a double-tagged value; anything else in
    // the slot belongs to another kind of binding.
    if (!slot.isDouble()) return nullptr;
    auto* record = static_cast<jsb_c_proxy_s*>(slot.toPrivate());
    return cProxyRecords().count(record) ? record : nullptr;
}

void jsb_del_c_proxy_for_jsobject(JSObject* jsobj) {
    jsb_c_proxy_s* record = jsb_get_c_proxy_for_jsobject(jsobj);
    if (!record) return;
    JS::SetReservedSlot(jsobj, kJsbCProxySlot, JS::UndefinedValue());
    cProxyRecords().erase(record);
    delete record;
}

}  // namespace mosaic
