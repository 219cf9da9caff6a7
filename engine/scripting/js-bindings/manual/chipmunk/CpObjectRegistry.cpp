/*
 * Tracks which native Chipmunk addresses are live objects, and of what kind, and holds the script
 * values tied to them. Entries link shapes and joints to their bodies by address and serial, so a
 * body whose script owner is gone can be released when its last dependent is unlinked. Body, shape
 * and pair costs are charged to the process content account and given back on removal. Script
 * values sit in a second table traced by GC callbacks attached to the current context; when the
 * host ends, those values are dropped first, then contacts of registered spaces, while registry
 * entries stay.
 */
#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <js/TracingAPI.h>

// The space's own tables, for dropping its contacts (Chipmunk's private
// header has no C++ linkage of its own).
extern "C" {
#include <chipmunk/chipmunk_private.h>
}

#include "engine/foundation/ContentBudget.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"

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

// Holds plain pointers without owning them: each value enters in its constructor and leaves in its
// destructor.
std::set<CpTracedValue*>& tracedValues() {
    static std::set<CpTracedValue*> values;
    return values;
}

// Null while no GC callbacks are attached.
JSContext* rootsContext = nullptr;

// Starts at 1, so the serial 0 of an empty link matches no entry. If a body filed with serial 5 is
// freed and its address is filed again with serial 9, a link holding 5 resolves to nothing.
uint64_t nextSerial = 1;

// The bodies a shape or joint names; a joint made by a script always has
// two, a shape one (null before a body is set).
void bodiesNamedBy(void* native, CpKind kind, cpBody* (&out)[2]) {
    out[0] = out[1] = nullptr;
    if (kind == CpKind::Shape) {
        out[0] = cpShapeGetBody(static_cast<cpShape*>(native));
    } else if (kind == CpKind::Constraint) {
        out[0] = cpConstraintGetBodyA(static_cast<cpConstraint*>(native));
        out[1] = cpConstraintGetBodyB(static_cast<cpConstraint*>(native));
    }
}

CpEntry* linkedBody(const CpBodyLink& link) {
    if (!link.body) return nullptr;
    auto it = registry().find(link.body);
    if (it == registry().end() || it->second.kind != CpKind::Body || it->second.serial != link.serial) return nullptr;
    return &it->second;
}

void linkBodies(CpEntry& entry, void* native) {
    cpBody* bodies[2];
    bodiesNamedBy(native, entry.kind, bodies);
    for (int i = 0; i < 2; ++i) {
        entry.links[i] = CpBodyLink{};
        auto it = bodies[i] ? registry().find(bodies[i]) : registry().end();
        // An unregistered body gets no link and no count, so unlinking later has nothing to take
        // back.
        if (it == registry().end() || it->second.kind != CpKind::Body) continue;
        // A joint naming the same body twice counts twice; unlinkBodies takes both off (2, 1, 0)
        // and releases the body only at the second.
        ++it->second.dependents;
        entry.links[i] = CpBodyLink{bodies[i], it->second.serial};
    }
}

// Drops the entry's links; the orphaned bodies left with no dependent are
// released once the links are gone (releasing may erase entries).
void unlinkBodies(CpBodyLink (&links)[2]) {
    cpBody* released[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        CpEntry* body = linkedBody(links[i]);
        if (body && body->dependents > 0 && --body->dependents == 0 && body->orphaned)
            released[i] = static_cast<cpBody*>(links[i].body);
        links[i] = CpBodyLink{};
    }
    // Releasing waits until both links are resolved, because it may erase the entry a CpEntry
    // pointer refers to.
    for (cpBody* body : released)
        if (body) cpReleaseOrphanedBody(body);
}

void rootsTrace(JSTracer* trc, void*) {
    for (auto& entry : roots()) JS::TraceEdge(trc, &entry.second, "cp root");
    for (CpTracedValue* value : tracedValues())
        if (!value->weak()) value->trace(trc);
}

// Weak values are not traced as roots; here each is updated if its object moved, or becomes null
// if the object died.
void rootsSweepWeak(JSTracer* trc, void*) {
    for (CpTracedValue* value : tracedValues())
        if (value->weak() && value->get()) JS_UpdateWeakPointerAfterGC(trc, &value->heap());
}

void rootsDetach() {
    if (!rootsContext) return;
    JS_RemoveExtraGCRootsTracer(rootsContext, rootsTrace, nullptr);
    JS_RemoveWeakPointerZonesCallback(rootsContext, rootsSweepWeak);
    roots().clear();
    // The values stay listed and merely become null, since their owners still destroy them later.
    for (CpTracedValue* value : tracedValues()) value->set(nullptr);
    rootsContext = nullptr;
}

void rootsEnsure() {
    if (JSContext* cx = ScriptingCore::getInstance()->getGlobalContext()) cpRootsAttach(cx);
}

}  // namespace

const char* const kCpRefusedForContent =
    "Refused: past the limit of all content (see the line above)";

// Null counts as success and is not filed, so a lookup of null finds nothing. Joints, spaces and
// embedded bodies are filed uncharged and cannot be refused.
bool cpRegistryAdd(void* native, CpKind kind, bool embedded) {
    if (!native) return true;
    // A new object at a registered address replaces the old entry.
    if (registry().count(native)) cpRegistryRemove(native);
    size_t charged = 0;
    if (!embedded && (kind == CpKind::Body || kind == CpKind::Shape)) {
        const bool body = kind == CpKind::Body;
        charged = body ? ContentCosts::kPhysicsBodyBytes : ContentCosts::kPhysicsShapeBytes;
        if (!ContentAccount::process().charge(charged, "physics space",
                                              body ? "a physics body" : "a physics shape"))
            return false;
    }
    CpEntry entry;
    entry.kind = kind;
    entry.embedded = embedded;
    entry.serial = nextSerial++;
    entry.charged = charged;
    CpEntry* stored = nullptr;
    try {
        stored = &(registry()[native] = entry);
    } catch (...) {
        // The entry was not filed, so nothing would give its charge back.
        ContentAccount::process().release(charged);
        throw;
    }
    linkBodies(*stored, native);
    return true;
}

// The new charge is taken before the old one is given back, so a refusal leaves the earlier charge
// in place. Going from 300 to 500 bytes briefly holds 800. An unregistered shape passes uncharged.
bool cpChargeShapePairs(cpSpace* space, cpShape* shape) {
    CpEntry* entry = cpRegistryFind(shape);
    if (!entry) return true;
    size_t bytes = 0;
    if (!physicsChargeOverlaps(space, shape, "physics space", &bytes)) return false;
    ContentAccount::process().release(entry->pairsCharged);
    entry->pairsCharged = bytes;
    return true;
}

void cpReleaseShapePairs(cpShape* shape) {
    CpEntry* entry = cpRegistryFind(shape);
    if (!entry) return;
    ContentAccount::process().release(entry->pairsCharged);
    // Zeroed so that cpRegistryRemove does not give the same bytes back again.
    entry->pairsCharged = 0;
}

void cpDropSpaceContacts(cpSpace* space) {
    // A sleeping body's contacts are kept in blocks of their own, given back
    // when it wakes: every body wakes first, or the blocks would leak.
    std::vector<cpBody*> bodies;
    // Waking moves bodies between the space's lists, so they are gathered first and woken after
    // the walk.
    cpSpaceEachBody(
        space, [](cpBody* b, void* out) { static_cast<std::vector<cpBody*>*>(out)->push_back(b); },
        &bodies);
    for (cpBody* b : bodies) cpBodyActivate(b);
    // Returning false takes the arbiter out of the cache; pushing it to the pool keeps its memory
    // with the space for reuse.
    cpHashSetFilter(
        space->cachedArbiters,
        [](void* arbiter, void* data) -> cpBool {
            cpArrayPush(static_cast<cpSpace*>(data)->pooledArbiters, arbiter);
            return cpFalse;
        },
        space);
    space->arbiters->num = 0;
    // The list heads would otherwise still point at pooled arbiters.
    cpSpaceEachBody(
        space, [](cpBody* b, void*) { b->arbiterList = nullptr; }, nullptr);
}

void cpRegistryAddSpace(cpSpace* space) {
    // The host's end drops the space's contacts before its objects go.
    rootsEnsure();
    cpRegistryAdd(space, CpKind::Space);
    cpRegistryAdd(cpSpaceGetStaticBody(space), CpKind::Body, true);
}

void cpRegistryRemove(void* native) {
    auto it = registry().find(native);
    if (it != registry().end()) {
        // Links are copied out because the erase destroys them, and unlinking comes last because
        // releasing an orphan may change the table.
        CpBodyLink links[2] = {it->second.links[0], it->second.links[1]};
        ContentAccount::process().release(it->second.charged + it->second.pairsCharged);
        registry().erase(it);
        unlinkBodies(links);
    }
    cpRootClearAll(native);
}

void cpRegistryRelinkBodies(void* native) {
    auto it = registry().find(native);
    if (it == registry().end()) return;
    CpBodyLink old[2] = {it->second.links[0], it->second.links[1]};
    // New links are counted before old ones are dropped. If the body is unchanged its count goes
    // 1, 2, 1, and an orphan is not released in between.
    linkBodies(it->second, native);
    unlinkBodies(old);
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

// Clearing the reason matters because cpWhy keeps the first one set; a leftover would be reported
// for a later call.
std::string cpRefusalText() {
    std::string text = "Error processing arguments";
    if (const char* why = cpRefusal()) text = text + ": " + why;
    cpRefusal() = nullptr;
    return text;
}

size_t cpRegistryMembersOfGoneSpaces() {
    size_t gone = 0;
    for (auto& entry : registry()) {
        if (entry.second.destroyed || entry.second.embedded) continue;
        void* native = const_cast<void*>(entry.first);
        cpSpace* space = nullptr;
        if (entry.second.kind == CpKind::Body)
            space = static_cast<cpBody*>(native)->space;
        else if (entry.second.kind == CpKind::Shape)
            space = static_cast<cpShape*>(native)->space;
        else if (entry.second.kind == CpKind::Constraint)
            space = cpConstraintGetSpace(static_cast<cpConstraint*>(native));
        // The space pointer is only looked up by address, not read, as its memory may already be
        // freed.
        if (space && !cpRegistryFind(space)) ++gone;
    }
    return gone;
}

void cpRootSet(void* native, CpRootTag tag, JSObject* value) {
    if (!value) {
        cpRootClear(native, tag);
        return;
    }
    rootsEnsure();
    // With no tracer attached, a stored pointer would be neither kept alive nor updated, so the
    // value is not kept.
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
    // Keys sort by native, then tag, and UserData is the lowest tag, so a native's slots are
    // adjacent from here.
    for (auto it = table.lower_bound({native, CpRootTag::UserData}); it != table.end() && it->first.first == native;)
        it = table.erase(it);
}

CpTracedValue::CpTracedValue(bool weak) : _weak(weak) {
    rootsEnsure();
    tracedValues().insert(this);
}

CpTracedValue::~CpTracedValue() { tracedValues().erase(this); }

void CpTracedValue::trace(JSTracer* trc) { JS::TraceEdge(trc, &_obj, "cp traced value"); }

// Does nothing for the context already attached. If either callback cannot be added, rootsContext
// stays null and the next rootsEnsure tries again.
void cpRootsAttach(JSContext* cx) {
    if (cx == rootsContext) return;
    if (rootsContext) rootsDetach();
    if (!JS_AddExtraGCRootsTracer(cx, rootsTrace, nullptr)) return;
    if (!JS_AddWeakPointerZonesCallback(cx, rootsSweepWeak, nullptr)) {
        JS_RemoveExtraGCRootsTracer(cx, rootsTrace, nullptr);
        return;
    }
    rootsContext = cx;
    ScriptingCore::getInstance()->addCleanupHook([] {
        // The host ends: every space's contacts end with it, without events
        // (no script runs from here on: the traced values go first, so a
        // pending post-step callback finds no function), before the
        // collections that free its shapes one by one.
        rootsDetach();
        cpFreeAbandonedSpaces();
        for (auto& entry : registry()) {
            auto* space = static_cast<cpSpace*>(const_cast<void*>(entry.first));
            // The kind is tested before the pointer is used as a space; a locked space is left
            // alone.
            if (entry.second.kind == CpKind::Space && !entry.second.destroyed &&
                !cpSpaceIsLocked(space))
                cpDropSpaceContacts(space);
        }
    });
}

}  // namespace cpjs
}  // namespace mosaic
