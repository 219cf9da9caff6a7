/*
 * Keeps one process-wide table from a run-time type name to a record of script class, prototype
 * and parent prototype. Registration fills it, and conversions of natives look up the dynamic type
 * first, then the static one. The garbage collector reaches the stored prototypes through the
 * trace and sweep hooks. Teardown has two stages: prototypes are dropped while records stay, then
 * records and class descriptions are freed once the context is gone.
 */
#include "engine/scripting/js-bindings/manual/js_type_class.h"

#include <cstdlib>
#include <vector>

#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {

namespace {

struct JsbTypeClassState {
    std::unordered_map<std::string, js_type_class*> map;
    // Class descriptions whose registration was refused (a second
    // registration of a key): objects of them exist until the context goes.
    std::vector<JSClass*> kept;
    JsbTypeClassState() { map.max_load_factor(1.0f); }
};

JsbTypeClassState& jsbTypeClassState() {
    // Allocated once and never deleted, so no destructor touches the records at process exit.
    static JsbTypeClassState* state = new JsbTypeClassState();
    return *state;
}

void jsbTypeClassFreeClass(JSClass* clasp) {
    if (!clasp) return;
    // The name goes first because its pointer lives inside the class description.
    std::free(const_cast<char*>(clasp->name));
    std::free(clasp);
}

}  // namespace

std::unordered_map<std::string, js_type_class*>& jsb_type_map() { return jsbTypeClassState().map; }

js_type_class* jsb_find_type_class(const char* typeName) {
    if (!typeName) return nullptr;
    auto& map = jsbTypeClassState().map;
    if (map.empty()) return nullptr;
    auto it = map.find(typeName);
    return it == map.end() ? nullptr : it->second;
}

js_type_class* jsb_ref_type_from_native(Ref* ref, const char* typeName) {
    // typeid on the dereferenced pointer gives the dynamic type, so an unregistered subclass of a
    // bound T misses here and gets T's record below.
    js_type_class* found = ref ? jsb_find_type_class(typeid(*ref).name()) : nullptr;
    return found ? found : jsb_find_type_class(typeName);
}

JSObject* jsb_ref_get_or_create_jsobject_as(JSContext* cx, Ref* ref, const char* typeName) {
    if (!ref) return nullptr;
    if (js_proxy* p = jsb_get_native_proxy(ref)) return p->scriptObject;
    return jsb_ref_get_or_create_jsobject(cx, ref, jsb_ref_type_from_native(ref, typeName),
                                          typeid(*ref).name());
}

void jsbProxyEnsureTracingForRegistry();

js_type_class* jsb_register_class_named(JSContext* cx, const char* typeName, JSClass* jsClass,
                                        JS::HandleObject proto, JS::HandleObject parentProto) {
    if (!typeName) return nullptr;
    auto& map = jsbTypeClassState().map;
    // A refused duplicate leaves jsClass with the caller, and the first record stays in force.
    if (map.count(typeName)) return nullptr;
    // Runs before the record stores any prototype.
    jsbProxyEnsureTracingForRegistry();
    auto* record = new js_type_class();
    record->jsclass = jsClass;
    record->proto = proto.get();
    record->parentProto = parentProto.get();
    map.emplace(typeName, record);
    return record;
}

void jsb_keep_class_until_cleanup(JSClass* jsClass) {
    if (jsClass) jsbTypeClassState().kept.push_back(jsClass);
}

// Host-internal: the proxy tables' tracers call these.
void jsbTypeMapTrace(JSTracer* trc) {
    for (auto& entry : jsbTypeClassState().map) {
        JS::TraceEdge(trc, &entry.second->proto, "js_type_class proto");
        JS::TraceEdge(trc, &entry.second->parentProto, "js_type_class parent proto");
    }
}

void jsbTypeMapSweep(JSTracer* trc) {
    for (auto& entry : jsbTypeClassState().map) {
        // The unbarriered read tests for null without marking the object; the update then follows
        // a moved prototype or clears a dead one.
        if (entry.second->proto.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &entry.second->proto);
        if (entry.second->parentProto.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &entry.second->parentProto);
    }
}

void jsbTypeMapDropObjects() {
    for (auto& entry : jsbTypeClassState().map) {
        // Only the prototypes go; jsclass stays in the record so the final cleanup can still free
        // it.
        entry.second->proto = nullptr;
        entry.second->parentProto = nullptr;
    }
}

void jsbBindingAfterContextDestroy();

void jsb_proxies_after_context_destroy() {
    JsbTypeClassState& s = jsbTypeClassState();
    jsbBindingAfterContextDestroy();
    for (auto& entry : s.map) {
        jsbTypeClassFreeClass(entry.second->jsclass);
        // The context is gone: the traced fields must not run their barriers.
        *entry.second->proto.unsafeGet() = nullptr;
        *entry.second->parentProto.unsafeGet() = nullptr;
        // The Heap destructors run here and find null, so they have no GC cell to look at.
        delete entry.second;
    }
    // With the keys gone, the same classes can register again for a new context.
    s.map.clear();
    for (JSClass* clasp : s.kept) jsbTypeClassFreeClass(clasp);
    s.kept.clear();
}

}  // namespace mosaic
