#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include <js/TracingAPI.h>

#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {
namespace cpjs {
namespace {

std::unordered_map<const void*, CpEntry>& registry() {
    static std::unordered_map<const void*, CpEntry> table;
    return table;
}

// std::map keeps node addresses stable, so a Heap inside stays put.
std::map<std::pair<void*, CpRootTag>, JS::Heap<JSObject*>>& roots() {
    static std::map<std::pair<void*, CpRootTag>, JS::Heap<JSObject*>> table;
    return table;
}

std::set<CpTracedValue*>& tracedValues() {
    static std::set<CpTracedValue*> values;
    return values;
}

JSContext* rootsContext = nullptr;

void rootsTrace(JSTracer* trc, void*) {
    for (auto& entry : roots()) JS::TraceEdge(trc, &entry.second, "cp root");
    for (CpTracedValue* value : tracedValues())
        if (!value->weak()) value->trace(trc);
}

void rootsSweepWeak(JSTracer* trc, void*) {
    for (CpTracedValue* value : tracedValues())
        if (value->weak() && value->get()) JS_UpdateWeakPointerAfterGC(trc, &value->heap());
}

void rootsDetach() {
    if (!rootsContext) return;
    JS_RemoveExtraGCRootsTracer(rootsContext, rootsTrace, nullptr);
    JS_RemoveWeakPointerZonesCallback(rootsContext, rootsSweepWeak);
    roots().clear();
    for (CpTracedValue* value : tracedValues()) value->set(nullptr);
    rootsContext = nullptr;
}

void rootsEnsure() {
    if (JSContext* cx = ScriptingCore::getInstance()->getGlobalContext()) cpRootsAttach(cx);
}

}  // namespace

void cpRegistryAdd(void* native, CpKind kind, bool embedded) {
    if (!native) return;
    CpEntry entry{kind};
    entry.embedded = embedded;
    registry()[native] = entry;
}

void cpRegistryAddSpace(cpSpace* space) {
    cpRegistryAdd(space, CpKind::Space);
    cpRegistryAdd(cpSpaceGetStaticBody(space), CpKind::Body, true);
}

void cpRegistryRemove(void* native) {
    registry().erase(native);
    cpRootClearAll(native);
}

CpEntry* cpRegistryFind(void* native) {
    auto it = registry().find(native);
    return it == registry().end() ? nullptr : &it->second;
}

bool cpRegistryLive(const void* native, CpKind kind) {
    auto it = registry().find(native);
    return it != registry().end() && it->second.kind == kind && !it->second.destroyed;
}

size_t cpRegistrySize() { return registry().size(); }

void cpRootSet(void* native, CpRootTag tag, JSObject* value) {
    if (!value) {
        cpRootClear(native, tag);
        return;
    }
    rootsEnsure();
    if (!rootsContext) return;
    roots()[{native, tag}] = value;
}

JSObject* cpRootGet(void* native, CpRootTag tag) {
    auto it = roots().find({native, tag});
    return it == roots().end() ? nullptr : it->second.get();
}

void cpRootClear(void* native, CpRootTag tag) { roots().erase({native, tag}); }

void cpRootClearAll(void* native) {
    auto& table = roots();
    for (auto it = table.lower_bound({native, CpRootTag::UserData}); it != table.end() && it->first.first == native;)
        it = table.erase(it);
}

CpTracedValue::CpTracedValue(bool weak) : _weak(weak) {
    rootsEnsure();
    tracedValues().insert(this);
}

CpTracedValue::~CpTracedValue() { tracedValues().erase(this); }

void CpTracedValue::trace(JSTracer* trc) { JS::TraceEdge(trc, &_obj, "cp traced value"); }

void cpRootsAttach(JSContext* cx) {
    if (cx == rootsContext) return;
    if (rootsContext) rootsDetach();
    if (!JS_AddExtraGCRootsTracer(cx, rootsTrace, nullptr)) return;
    if (!JS_AddWeakPointerZonesCallback(cx, rootsSweepWeak, nullptr)) {
        JS_RemoveExtraGCRootsTracer(cx, rootsTrace, nullptr);
        return;
    }
    rootsContext = cx;
    ScriptingCore::getInstance()->addCleanupHook([] { rootsDetach(); });
}

}  // namespace cpjs
}  // namespace mosaic
