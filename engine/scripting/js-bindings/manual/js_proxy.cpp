#include "engine/scripting/js-bindings/manual/js_proxy.h"

#include "engine/foundation/AutoreleasePool.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <js/GCHashTable.h>

#include "engine/foundation/Log.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {

bool scriptingCoreNodeHooksWalks(JSContext* cx, JS::HandleObject obj);

void jsbTypeMapTrace(JSTracer* trc);
void jsbTypeMapSweep(JSTracer* trc);
void jsbTypeMapDropObjects();

namespace {

// Script objects of other classes (a script-side subclass's `this` bound by a
// "ctor" call) have no slot for the record: they are found through this map,
// keyed by the object's stable cell id so that moving GCs need no rekeying.
using JsbProxyForeignMap = JS::GCHashMap<JS::Heap<JSObject*>, js_proxy*,
                                         js::MovableCellHasher<JS::Heap<JSObject*>>, js::SystemAllocPolicy>;

struct JsbProxyHookEntry {
    JS::Heap<JSObject*> hook;
    JS::Heap<JSObject*> owner;
};

struct JsbProxyState {
    std::unordered_map<void*, js_proxy*> natives;
    std::unordered_set<js_proxy*> records;
    JsbProxyForeignMap* foreign = nullptr;
    std::vector<JsbProxyHookEntry*> hooks;
    std::unordered_set<std::string> rootNames;
    JSContext* tracedCx = nullptr;
    size_t pendingRemovals = 0;
};

// Never destroyed: Ref destructors may ask for it during process exit.
JsbProxyState& jsbProxyState() {
    static JsbProxyState* state = new JsbProxyState();
    return *state;
}

bool jsbProxyHeapBusy() { return JS::RuntimeHeapIsBusy(); }

const char* jsbProxyInternName(const char* name) {
    if (!name) return "js_proxy";
    return jsbProxyState().rootNames.insert(name).first->c_str();
}

void jsbProxyTraceRoots(JSTracer* trc, void*) {
    JsbProxyState& s = jsbProxyState();
    for (js_proxy* p : s.records)
        if (p->rooted || p->objectRooted) JS::TraceEdge(trc, &p->scriptObject, p->rootName);
    for (JsbProxyHookEntry* e : s.hooks) JS::TraceEdge(trc, &e->owner, "jsb_finalize_hook owner");
    jsbTypeMapTrace(trc);
}

// Weak side: every record's object is updated after a moving GC; records
// whose object is about to be finalized go (no object is touched here).
void jsbProxySweep(JSTracer* trc, void*) {
    JsbProxyState& s = jsbProxyState();
    std::vector<js_proxy*> dead;
    for (js_proxy* p : s.records)
        if (!p->scriptObject.unbarrieredGet() || !JS_UpdateWeakPointerAfterGC(trc, &p->scriptObject))
            dead.push_back(p);
    if (s.foreign) {
        for (JsbProxyForeignMap::Enum e(*s.foreign); !e.empty(); e.popFront())
            if (!JS_UpdateWeakPointerAfterGC(trc, &e.front().mutableKey())) e.removeFront();
    }
    for (js_proxy* p : dead) {
        if (!p->native && s.pendingRemovals > 0) --s.pendingRemovals;
        auto it = s.natives.find(p->native);
        if (it != s.natives.end() && it->second == p) s.natives.erase(it);
        s.records.erase(p);
        delete p;
    }
    for (size_t i = 0; i < s.hooks.size();) {
        JsbProxyHookEntry* e = s.hooks[i];
        if (!e->hook.unbarrieredGet() || !JS_UpdateWeakPointerAfterGC(trc, &e->hook)) {
            // The hook is dying: its owner goes with the entry.
            s.hooks[i] = s.hooks.back();
            s.hooks.pop_back();
            delete e;
            continue;
        }
        if (e->owner.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &e->owner);
        ++i;
    }
    jsbTypeMapSweep(trc);
}

void jsbProxyEnsureTracing() {
    JsbProxyState& s = jsbProxyState();
    JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
    if (!cx || s.tracedCx == cx) return;
    if (s.tracedCx) {
        // A context we traced before is gone without cleanup: its records are
        // meaningless now.
        s.tracedCx = nullptr;
    }
    JS_AddExtraGCRootsTracer(cx, jsbProxyTraceRoots, nullptr);
    JS_AddWeakPointerZonesCallback(cx, jsbProxySweep, nullptr);
    s.tracedCx = cx;
    if (!s.foreign) s.foreign = new JsbProxyForeignMap();
}

// The record an object's own slot holds, if the object is of a binding class.
js_proxy* jsbProxyFromSlot(JSObject* obj) {
    return JS::GetMaybePtrFromReservedSlot<js_proxy>(obj, kJsbProxySlot);
}

// Takes the record off the script side (slot or map). Only while the heap
// is idle: the object may be touched.
void jsbProxyDetachScriptSide(js_proxy* p) {
    JsbProxyState& s = jsbProxyState();
    JSObject* obj = p->scriptObject;
    if (!obj) return;
    if (jsb_is_binding_class(JS::GetClass(obj))) {
        if (jsbProxyFromSlot(obj) == p) JS::SetReservedSlot(obj, kJsbProxySlot, JS::UndefinedValue());
    } else if (s.foreign) {
        auto ptr = s.foreign->lookup(obj);
        if (ptr && ptr->value() == p) s.foreign->remove(ptr);
    }
}

void jsbProxyFlushPending() {
    JsbProxyState& s = jsbProxyState();
    if (s.pendingRemovals == 0 || jsbProxyHeapBusy()) return;
    std::vector<js_proxy*> pending;
    for (js_proxy* p : s.records)
        if (!p->native) pending.push_back(p);
    s.pendingRemovals = 0;
    for (js_proxy* p : pending) {
        jsbProxyDetachScriptSide(p);
        s.records.erase(p);
        delete p;
    }
}

void jsbProxyRemove(js_proxy* p) {
    JsbProxyState& s = jsbProxyState();
    if (!p || !s.records.count(p)) return;
    // The native-side entry is erased only when it is this record's.
    auto it = s.natives.find(p->native);
    if (it != s.natives.end() && it->second == p) s.natives.erase(it);
    if (jsbProxyHeapBusy()) {
        // A native destroyed from inside a GC (a finalizer released it): the
        // object must not be touched now. The record stays, without native
        // and unrooted, until the heap is idle; lookups meanwhile find no
        // native.
        p->native = nullptr;
        p->scriptCharge.reset();
        p->rooted = p->objectRooted = false;
        p->rootName = nullptr;
        p->checkedType = nullptr;
        p->checkedNative = nullptr;
        ++s.pendingRemovals;
        return;
    }
    jsbProxyDetachScriptSide(p);
    s.records.erase(p);
    delete p;
}

JSObject* jsbProxyNewObject(JSContext* cx, js_type_class* typeClass) {
    if (!cx || !typeClass || !typeClass->jsclass) return nullptr;
    JS::RootedObject proto(cx, typeClass->proto);
    JSObject* obj = JS_NewObjectWithGivenProto(cx, typeClass->jsclass, proto);
    if (!obj && JS_IsExceptionPending(cx)) {
        // Out of memory: the caller answers null, the script sees no object.
        JS_ClearPendingException(cx);
    }
    return obj;
}

JSObject* jsbProxyCreate(JSContext* cx, void* native, bool isRef, const std::type_info* type,
                         js_type_class* typeClass, const char* rootName, bool autorelease) {
    if (!native) return nullptr;
    // Before the record: the name's table may run out of memory, and a
    // record left behind would name a native its caller then frees.
    const char* interned = jsbProxyInternName(rootName);
    JS::RootedObject obj(cx, jsbProxyNewObject(cx, typeClass));
    if (!obj) return nullptr;
    js_proxy* p = jsb_new_proxy_typed(native, isRef, type, obj);
    if (!p) return nullptr;
    // A native that is no Ref is held by its root until its owner lets go
    // (a bundle's destroy, the host's cleanup), not by its object: a script's
    // making is charged for it here, where a refusal still leaves nothing
    // bound, and the caller frees what it made.
    if (!isRef && RefusableMaking::active()) {
        bool charged = false;
        try {
            charged = p->scriptCharge.charge(ContentCosts::kScriptObjectBytes, gameObjectsFile(),
                                             "a script object");
        } catch (...) {
            jsbProxyRemove(p);
            throw;
        }
        if (!charged) {
            jsbProxyRemove(p);
            return nullptr;
        }
    }
    p->rootName = interned;
    p->rooted = true;
    // Last, as the toolkit's: a failure after it would give the reference
    // back twice.
    if (autorelease && isRef) static_cast<Ref*>(native)->autorelease();
    return obj;
}

// Calls jsb.<name>(args...) when the start-up scripts defined it.
void jsbProxyCallJsb(const char* name, JS::HandleValueArray args) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    JS::RootedObject jsb(cx);
    if (!get_or_create_js_obj(cx, global, "jsb", &jsb) || !jsb) return;
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, jsb, name, &fn) || fn.isUndefined()) {
        if (JS_IsExceptionPending(cx)) core->reportPendingException(cx);
        return;
    }
    JS::RootedValue self(cx, JS::ObjectValue(*jsb));
    core->callScriptFunction(cx, self, fn, args);
}

bool jsbProxyRootObject(JSContext* cx, JS::MutableHandleObject out) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JS::RootedObject global(cx, core->getGlobalObject());
    JS::RootedObject jsb(cx);
    if (!get_or_create_js_obj(cx, global, "jsb", &jsb) || !jsb) return false;
    return get_or_create_js_obj(cx, jsb, "_root", out) && out;
}

// jsb.registerNativeRef / jsb.unregisterNativeRef(owner, target) for two
// natives with script objects (the owner's may be gone: null then).
void jsbProxyTellOwnerRef(JSContext* cx, const char* function, Ref* owner, Ref* target) {
    js_proxy* po = jsb_get_native_proxy(owner);
    js_proxy* pt = jsb_get_native_proxy(target);
    if (!po || !pt || !pt->scriptObject) return;
    JS::RootedValueArray<2> args(cx);
    args[0].setObjectOrNull(po->scriptObject);
    args[1].setObject(*pt->scriptObject);
    jsbProxyCallJsb(function, args);
}

// The same with the script root as the owner.
void jsbProxyTellRootRef(JSContext* cx, const char* function, Ref* target) {
    js_proxy* pt = jsb_get_native_proxy(target);
    if (!pt || !pt->scriptObject) return;
    JS::RootedObject root(cx);
    if (!jsbProxyRootObject(cx, &root)) return;
    JS::RootedValueArray<2> args(cx);
    args[0].setObject(*root);
    args[1].setObject(*pt->scriptObject);
    jsbProxyCallJsb(function, args);
}

}  // namespace

const js::ClassExtension jsbProxyClassExtension = {nullptr};

void jsbProxyEnsureTracingForRegistry() { jsbProxyEnsureTracing(); }

const JSClassOps* jsb_ref_binding_class_ops() {
    static const JSClassOps ops = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, [](JS::GCContext*, JSObject*) {}, nullptr, nullptr, nullptr};
    return &ops;
}

JSClass* jsb_new_binding_class(const char* name, const JSClassOps* ops) {
    auto* clasp = static_cast<JSClass*>(std::calloc(1, sizeof(JSClass)));
    if (!clasp) return nullptr;
    clasp->name = strdup(name);
    clasp->flags = JSCLASS_HAS_RESERVED_SLOTS(kJsbBindingReservedSlots);
    if (ops && ops->finalize) clasp->flags |= JSCLASS_FOREGROUND_FINALIZE;
    clasp->cOps = ops;
    clasp->ext = jsb_binding_class_extension();
    return clasp;
}


js_proxy* jsb_get_native_proxy(void* nativeObj) {
    if (!nativeObj) return nullptr;
    JsbProxyState& s = jsbProxyState();
    auto it = s.natives.find(nativeObj);
    return it == s.natives.end() ? nullptr : it->second;
}

js_proxy* jsbProxyForeignLookup(JSObject* jsObj) {
    JsbProxyState& s = jsbProxyState();
    if (!s.foreign || s.foreign->empty()) return nullptr;
    auto ptr = s.foreign->lookup(jsObj);
    return ptr ? ptr->value() : nullptr;
}

js_proxy* jsb_new_proxy(void* nativeObj, JS::HandleObject jsObj) {
    return jsb_new_proxy_typed(nativeObj, false, nullptr, jsObj);
}

js_proxy* jsb_new_proxy_typed(void* nativeObj, bool isRef, const std::type_info* type, JS::HandleObject jsObj) {
    if (!nativeObj || !jsObj) return nullptr;
    JsbProxyState& s = jsbProxyState();
    jsbProxyEnsureTracing();
    jsbProxyFlushPending();
    // One record per script object and one per native: earlier ones go, with
    // their roots, before the new one is made.
    if (js_proxy* old = jsb_get_js_proxy(jsObj.get())) jsbProxyRemove(old);
    if (js_proxy* old = jsb_get_native_proxy(nativeObj)) jsbProxyRemove(old);

    auto made = std::make_unique<js_proxy>();
    js_proxy* p = made.get();
    p->native = nativeObj;
    p->isRef = isRef;
    p->nativeType = type;
    p->scriptObject = jsObj.get();
    // The tables first: either may run out of memory, and then nothing
    // refers to the record yet and it goes with `made`.
    s.records.insert(p);
    try {
        s.natives[nativeObj] = p;
    } catch (...) {
        s.records.erase(p);
        throw;
    }
    if (jsb_is_binding_class(JS::GetClass(jsObj))) {
        JS::SetReservedSlot(jsObj, kJsbProxySlot, JS::PrivateValue(p));
    } else if (!s.foreign || !s.foreign->put(JS::Heap<JSObject*>(jsObj.get()), p)) {
        s.natives.erase(nativeObj);
        s.records.erase(p);
        return nullptr;
    }
    made.release();
    // Known before the node is linked: the tree bounds a line of nodes
    // whose walks run through the script.
    if (isRef) {
        if (Node* node = dynamic_cast<Node*>(static_cast<Ref*>(nativeObj))) {
            if (JSContext* cx = ScriptingCore::getInstance()->getGlobalContext())
                node->setWalksThroughScript(scriptingCoreNodeHooksWalks(cx, jsObj));
        }
    }
    return p;
}

void jsb_remove_proxy(js_proxy* proxy) { jsbProxyRemove(proxy); }

void jsb_remove_proxy(js_proxy* nativeProxy, js_proxy* jsProxy) {
    jsbProxyRemove(nativeProxy ? nativeProxy : jsProxy);
}

void jsb_unroot_and_remove_proxy(JSContext* cx, void* nativeObj) {
    if (js_proxy* p = jsb_get_native_proxy(nativeObj)) jsbProxyRemove(p);
}

void* jsbProxyCheckClass(js_proxy* proxy, const std::type_info& want, void* (*cast)(Ref*)) {
    void* result = cast(static_cast<Ref*>(proxy->native));
    proxy->checkedType = &want;
    proxy->checkedNative = result;
    return result;
}

JSObject* jsb_ref_create_jsobject(JSContext* cx, Ref* ref, js_type_class* typeClass, const char* rootName) {
    return jsbProxyCreate(cx, ref, true, nullptr, typeClass, rootName, true);
}

JSObject* jsb_ref_autoreleased_create_jsobject(JSContext* cx, Ref* ref, js_type_class* typeClass,
                                               const char* rootName) {
    return jsbProxyCreate(cx, ref, true, nullptr, typeClass, rootName, false);
}

JSObject* jsb_non_ref_create_jsobject(JSContext* cx, void* native, js_type_class* typeClass, const char* rootName) {
    return jsbProxyCreate(cx, native, false, nullptr, typeClass, rootName, false);
}

JSObject* jsb_non_ref_create_jsobject_typed(JSContext* cx, void* native, const std::type_info* type,
                                            js_type_class* typeClass, const char* rootName) {
    return jsbProxyCreate(cx, native, false, type, typeClass, rootName, false);
}

JSObject* jsb_ref_get_or_create_jsobject(JSContext* cx, Ref* ref, js_type_class* typeClass, const char* rootName) {
    if (js_proxy* p = jsb_get_native_proxy(ref)) return p->scriptObject;
    return jsbProxyCreate(cx, ref, true, nullptr, typeClass, rootName, false);
}

JSObject* jsb_ref_autoreleased_get_or_create_jsobject(JSContext* cx, Ref* ref, js_type_class* typeClass,
                                                      const char* rootName) {
    return jsb_ref_get_or_create_jsobject(cx, ref, typeClass, rootName);
}

JSObject* jsb_non_ref_get_or_create_jsobject(JSContext* cx, void* native, js_type_class* typeClass,
                                             const char* rootName) {
    if (js_proxy* p = jsb_get_native_proxy(native)) return p->scriptObject;
    return jsbProxyCreate(cx, native, false, nullptr, typeClass, rootName, false);
}

JSObject* jsb_non_ref_get_or_create_jsobject_typed(JSContext* cx, void* native, const std::type_info* type,
                                                   js_type_class* typeClass, const char* rootName) {
    if (js_proxy* p = jsb_get_native_proxy(native)) return p->scriptObject;
    return jsbProxyCreate(cx, native, false, type, typeClass, rootName, false);
}

void jsb_ref_init(JSContext* cx, JS::Heap<JSObject*>* obj, Ref* ref, const char* rootName) {
    if (!ref) return;
    ref->autorelease();
    js_proxy* p = jsb_get_native_proxy(ref);
    if (!p || (obj && &p->scriptObject != obj)) return;
    p->rootName = jsbProxyInternName(rootName);
    p->rooted = true;
}

js_proxy* jsb_ref_rebind(JSContext* cx, JS::HandleObject jsobj, js_proxy* proxy, Ref* oldRef, Ref* newRef,
                         const char* rootName) {
    jsbProxyRemove(proxy);
    js_proxy* p = jsb_new_proxy(newRef, jsobj);
    if (!p) return nullptr;
    p->rootName = jsbProxyInternName(rootName);
    p->rooted = true;
    return p;
}

void jsb_root_proxy(js_proxy* proxy, const char* rootName) {
    if (!proxy || !proxy->native) return;
    proxy->rootName = jsbProxyInternName(rootName);
    proxy->rooted = true;
}

void jsb_register_finalize_hook(JSObject* hook, JSObject* owner) {
    if (!hook) return;
    jsbProxyEnsureTracing();
    JsbProxyState& s = jsbProxyState();
    for (JsbProxyHookEntry* e : s.hooks)
        if (e->hook == hook) return;
    auto* e = new JsbProxyHookEntry();
    e->hook = hook;
    e->owner = owner;
    s.hooks.push_back(e);
}

JSObject* jsb_get_and_remove_hook_owner(JSObject* hook) {
    JsbProxyState& s = jsbProxyState();
    for (size_t i = 0; i < s.hooks.size(); ++i) {
        JsbProxyHookEntry* e = s.hooks[i];
        if (e->hook.unbarrieredGet() != hook) continue;
        JSObject* owner = e->owner.unbarrieredGet();
        s.hooks[i] = s.hooks.back();
        s.hooks.pop_back();
        delete e;
        return owner;
    }
    return nullptr;
}

bool jsb_is_object_valid(JSObject* obj) {
    js_proxy* p = jsb_get_js_proxy(obj);
    return p && p->native;
}

size_t jsb_proxy_count() { return jsbProxyState().natives.size(); }

size_t jsb_rooted_proxy_count() {
    size_t n = 0;
    for (js_proxy* p : jsbProxyState().records)
        if (p->native && (p->rooted || p->objectRooted)) ++n;
    return n;
}

void jsb_proxies_before_context_destroy(JSContext* cx) {
    JsbProxyState& s = jsbProxyState();
    // Native side first (without freeing), then every record is unrooted and
    // freed and the script side emptied.
    s.natives.clear();
    std::vector<js_proxy*> all(s.records.begin(), s.records.end());
    // The retains scripts made and never gave back: no script is left to
    // release them, so the host gives them back as it goes.
    std::vector<std::pair<Ref*, unsigned>> heldByScripts;
    for (js_proxy* p : all)
        if (p->isRef && p->native && p->scriptRetains)
            heldByScripts.emplace_back(static_cast<Ref*>(p->native), p->scriptRetains);
    for (js_proxy* p : all) {
        p->native = nullptr;
        jsbProxyDetachScriptSide(p);
        delete p;
    }
    s.records.clear();
    s.pendingRemovals = 0;
    delete s.foreign;
    s.foreign = nullptr;
    for (JsbProxyHookEntry* e : s.hooks) delete e;
    s.hooks.clear();
    jsbTypeMapDropObjects();
    if (s.tracedCx && s.tracedCx == cx) {
        JS_RemoveExtraGCRootsTracer(cx, jsbProxyTraceRoots, nullptr);
        JS_RemoveWeakPointerZonesCallback(cx, jsbProxySweep);
    }
    s.tracedCx = nullptr;
    // After the records: a native freed here finds none to remove. Each
    // count still holds its own retains, so none is freed before its turn.
    for (const auto& [ref, retains] : heldByScripts)
        for (unsigned i = 0; i < retains; ++i) ref->release();
}

// --- ScriptingCore as the engine's script engine ------------------------------

void ScriptingCore::removeAllRoots(JSContext* cx) { jsb_proxies_before_context_destroy(cx ? cx : _cx); }

void ScriptingCore::removeScriptObjectByObject(Ref* object) {
    // Engine objects recorded for host cleanup drop out when destroyed.
    jsb_script_holders_forget(object);
    js_proxy* p = jsb_get_native_proxy(object);
    if (!p) return;
    // A native only the frame's pool held: its script object remembers, so
    // that a later call on it can say why it has none (jsb_freed_native_note).
    JSObject* obj = p->scriptObject;
    if (p->isRef && AutoreleasePool::isClearing() && !jsbProxyHeapBusy() && obj &&
        jsb_is_binding_class(JS::GetClass(obj)))
        JS::SetReservedSlot(obj, kJsbFreedByPoolSlot, JS::TrueValue());
    jsbProxyRemove(p);
}

void ScriptingCore::rootObject(Ref* object) {
    js_proxy* p = jsb_get_native_proxy(object);
    if (!p || !p->native) return;
    // A root of its own, on top of the proxy's: unrootObject must not take
    // away the root that keeps the object alive while its native lives.
    p->objectRooted = true;
    if (!p->rootName) p->rootName = jsbProxyInternName(typeid(*object).name());
    object->_rooted = true;
}

void ScriptingCore::unrootObject(Ref* object) {
    js_proxy* p = jsb_get_native_proxy(object);
    if (!p) return;
    p->objectRooted = false;
    object->_rooted = false;
}

void ScriptingCore::retainScriptObject(Ref* owner, Ref* target) {
    if (_cx) jsbProxyTellOwnerRef(_cx, "registerNativeRef", owner, target);
}

void ScriptingCore::rootScriptObject(Ref* target) {
    if (_cx) jsbProxyTellRootRef(_cx, "registerNativeRef", target);
}

void ScriptingCore::releaseScriptObject(Ref* owner, Ref* target) {
    if (_cx) jsbProxyTellOwnerRef(_cx, "unregisterNativeRef", owner, target);
}

void ScriptingCore::unrootScriptObject(Ref* target) {
    if (_cx) jsbProxyTellRootRef(_cx, "unregisterNativeRef", target);
}

void ScriptingCore::releaseAllChildrenRecursive(Node* node) {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        releaseScriptObject(node, child);
        releaseAllChildrenRecursive(child);
    }
}

bool ScriptingCore::parseConfig(ConfigType type, const std::string& str) {
    if (!_cx) return false;
    JS::RootedObject global(_cx, getGlobalObject());
    bool has = false;
    if (!JS_HasProperty(_cx, global, "__onParseConfig", &has) || !has) {
        reportPendingException(_cx);
        return false;
    }
    JS::RootedValue fn(_cx);
    if (!JS_GetProperty(_cx, global, "__onParseConfig", &fn) || fn.isUndefined()) {
        reportPendingException(_cx);
        return false;
    }
    JS::RootedValueArray<2> args(_cx);
    args[0].setInt32(int32_t(type));
    args[1].set(std_string_to_jsval(_cx, str));
    JS::RootedValue self(_cx, JS::ObjectValue(*global));
    return callScriptFunction(_cx, self, fn, args);
}

void ScriptingCore::releaseAllNativeRefs(Ref* owner) {
    js_proxy* po = jsb_get_native_proxy(owner);
    if (!_cx || !po) return;
    JS::RootedValueArray<1> args(_cx);
    args[0].setObjectOrNull(po->scriptObject);
    jsbProxyCallJsb("unregisterAllNativeRefs", args);
}

}  // namespace mosaic
