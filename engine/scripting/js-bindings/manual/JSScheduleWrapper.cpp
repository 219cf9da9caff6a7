/*
 * Keeps the registry that leads from script callbacks and script target objects to their native
 * wrappers, and forwards scheduler ticks into script. A wrapper can be entered by callback and by
 * target; each array holds its own reference, and callbacks that are not objects share one
 * separate array. Removals gather the wrappers they take out and release them last, because a
 * release can run script that comes back here. Apart from cleanupForHostReset, removals leave the
 * scheduler alone. scheduleFunc calls the stored callback, while update calls a method on the
 * stored this value.
 */
#include "engine/scripting/js-bindings/manual/JSScheduleWrapper.h"

#include <unistd.h>

#include <vector>

#include <js/GCHashTable.h>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ccCArray.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {

// The tables' arrays keep no order: a wrapper is taken out of one by moving
// the array's last into its place, and each wrapper keeps its place in its
// callback's array and in its target's, so that taking one of a node's n
// schedules out costs a step, not a search of n.
enum class ScheduleSide { Function, Target };

// Picks the field that holds a wrapper's place for one side. There is one field per side, so a
// wrapper may stand in at most one array per side: a second append would overwrite the first
// place.
struct ScheduleWrapperPlaces {
    static ssize_t& slot(JSScheduleWrapper* w, ScheduleSide side) {
        return side == ScheduleSide::Function ? w->_functionSlot : w->_targetSlot;
    }
};

namespace {

// Keyed by the script object's stable cell id: a moving GC needs no rekeying,
// and the traced key always holds the object's current address.
using ScheduleWrapperTable = JS::GCHashMap<JS::Heap<JSObject*>, __Array*,
                                           js::MovableCellHasher<JS::Heap<JSObject*>>, js::SystemAllocPolicy>;

// Plain pointers throughout: whoever removes an entry must also release its array. The live count
// covers constructed wrappers, whether registered or not.
struct ScheduleWrapperTables {
    ScheduleWrapperTable* functions = nullptr;  // scheduleFunctionTable
    __Array* nullFunction = nullptr;            // the key of undefined / null callbacks
    ScheduleWrapperTable* targets = nullptr;    // scheduleTargetTable
    size_t live = 0;
};

// Never destroyed, so a wrapper that dies during process exit can still lower the live count.
ScheduleWrapperTables& scheduleWrapperTables() {
    static auto* tables = new ScheduleWrapperTables();
    return *tables;
}

__Array* scheduleWrapperNewArray() {
    auto* array = new (std::nothrow) __Array();
    if (!array || !array->init()) {
        mosaic::log("JSScheduleWrapper: out of memory for a schedule table");
        // _exit ends the process at once, without exit handlers or static destructors, so no
        // teardown code meets a half-made table.
        _exit(-1);
    }
    return array;
}

ScheduleWrapperTable* scheduleWrapperEnsure(ScheduleWrapperTable*& table) {
    if (!table) table = new (std::nothrow) ScheduleWrapperTable();
    if (!table) {
        mosaic::log("JSScheduleWrapper: out of memory for a schedule table");
        _exit(-1);
    }
    return table;
}

void scheduleWrapperAppend(__Array* array, JSScheduleWrapper* wrapper, ScheduleSide side) {
    // The count before the append is the new index: with three members already present, the
    // wrapper gets slot 3. Storing it after addObject would be off by one.
    ScheduleWrapperPlaces::slot(wrapper, side) = array->count();
    array->addObject(wrapper);
}

void scheduleWrapperAdd(ScheduleWrapperTable*& table, JSObject* key, JSScheduleWrapper* wrapper,
                        ScheduleSide side) {
    ScheduleWrapperTable* t = scheduleWrapperEnsure(table);
    auto p = t->lookupForAdd(key);
    if (!p) {
        __Array* array = scheduleWrapperNewArray();
        // The pointer from lookupForAdd is good only while the table stays unchanged; making the
        // array in between does not touch it. The wrapper is appended once the entry exists, so it
        // never gets a slot in an unreachable array.
        if (!t->add(p, key, array)) {
            mosaic::log("JSScheduleWrapper: out of memory for a schedule table");
            _exit(-1);
        }
        scheduleWrapperAppend(array, wrapper, side);
        return;
    }
    scheduleWrapperAppend(p->value(), wrapper, side);
}

__Array* scheduleWrapperFind(ScheduleWrapperTable* table, JSObject* key) {
    if (!table || !key) return nullptr;
    auto p = table->lookup(key);
    return p ? p->value() : nullptr;
}

// Any value that is not an object, a number as much as undefined, gives a null key and so leads to
// the shared nullFunction array.
JSObject* scheduleWrapperFunctionKey(JS::HandleValue sched) {
    return sched.isObject() ? &sched.toObject() : nullptr;
}

// Takes the wrapper out of the array without releasing it: the caller
// releases after the tables are consistent again (a wrapper's destructor
// may call a script, which may use the tables).
bool scheduleWrapperTake(__Array* array, JSScheduleWrapper* wrapper, ScheduleSide side,
                         std::vector<JSScheduleWrapper*>& released) {
    if (!array) return false;
    ccArray* data = array->getCArray();
    ssize_t& slot = ScheduleWrapperPlaces::slot(wrapper, side);
    // A slot of -1 means already taken out. A wrapper that belongs to another entry may carry an
    // index that is in range here, so the member itself is compared as well.
    if (slot < 0 || slot >= data->num || data->arr[slot] != wrapper) return false;
    auto* last = static_cast<JSScheduleWrapper*>(data->arr[data->num - 1]);
    // With members A, B, C, D, taking B (slot 1) puts D at index 1, sets D's slot to 1 and leaves
    // three members.
    data->arr[slot] = last;
    ScheduleWrapperPlaces::slot(last, side) = slot;
    data->arr[--data->num] = nullptr;
    // Must come after the moved member's slot is written: when the wrapper is itself the last one,
    // both are the same field and -1 has to win.
    slot = -1;
    released.push_back(wrapper);
    return true;
}

// A wrapper taken from both tables is listed twice, once for each array's reference, so each
// listing is released exactly once.
void scheduleWrapperReleaseAll(std::vector<JSScheduleWrapper*>& released) {
    for (JSScheduleWrapper* w : released) w->release();
    released.clear();
}

// A copy, because taking a wrapper out moves the last member into its place, and a walk of the
// array itself would skip that one. The pointers are not retained.
std::vector<JSScheduleWrapper*> scheduleWrapperMembers(__Array* array) {
    std::vector<JSScheduleWrapper*> out;
    if (!array) return out;
    for (ssize_t i = 0; i < array->count(); ++i)
        out.push_back(static_cast<JSScheduleWrapper*>(array->getObjectAtIndex(i)));
    return out;
}

// Removes from every entry of the table the wrappers `drop` selects;
// entries left empty go. Removed wrappers are appended to `released`.
template <class Pred>
void scheduleWrapperFilter(ScheduleWrapperTable* table, ScheduleSide side, Pred drop,
                           std::vector<JSScheduleWrapper*>& released) {
    if (!table) return;
    std::vector<__Array*> emptied;
    for (ScheduleWrapperTable::Enum e(*table); !e.empty(); e.popFront()) {
        __Array* array = e.front().value();
        for (JSScheduleWrapper* w : scheduleWrapperMembers(array))
            if (drop(w)) scheduleWrapperTake(array, w, side, released);
        if (array->count() == 0) {
            emptied.push_back(array);
            // Removing through the enumerator keeps the walk valid; the emptied arrays are
            // released once it is over.
            e.removeFront();
        }
    }
    for (__Array* a : emptied) a->release();
}

// Does scheduleWrapperFilter's work for the array that stands outside the table. It has no target
// side, since a null target object is never registered.
template <class Pred>
void scheduleWrapperFilterNull(Pred drop, std::vector<JSScheduleWrapper*>& released) {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    if (!t.nullFunction) return;
    for (JSScheduleWrapper* w : scheduleWrapperMembers(t.nullFunction))
        if (drop(w)) scheduleWrapperTake(t.nullFunction, w, ScheduleSide::Function, released);
    if (t.nullFunction->count() == 0) {
        t.nullFunction->release();
        t.nullFunction = nullptr;
    }
}

// Takes the wrapper out of its callback's entry, which goes once empty.
void scheduleWrapperTakeFromFunctions(JSScheduleWrapper* w,
                                      std::vector<JSScheduleWrapper*>& released) {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    // The entry is found through the wrapper's present callback, so that callback must still be
    // the one it was registered under; otherwise the lookup leads to another entry and nothing is
    // taken.
    const JS::Value func = w->getJSCallbackFunc();
    if (!func.isObject()) {
        if (scheduleWrapperTake(t.nullFunction, w, ScheduleSide::Function, released) &&
            t.nullFunction->count() == 0) {
            t.nullFunction->release();
            t.nullFunction = nullptr;
        }
        return;
    }
    if (!t.functions) return;
    if (auto p = t.functions->lookup(&func.toObject())) {
        __Array* array = p->value();
        if (scheduleWrapperTake(array, w, ScheduleSide::Function, released) &&
            array->count() == 0) {
            // The entry goes before its array is released, so the table never holds a dangling
            // pointer.
            t.functions->remove(p);
            array->release();
        }
    }
}

// Keeps a wrapper alive across a script call that may unschedule it.
struct ScheduleWrapperHold {
    explicit ScheduleWrapperHold(Ref* r) : ref(r) { ref->retain(); }
    ~ScheduleWrapperHold() { ref->release(); }
    // A copy would release in its destructor without a retain of its own.
    ScheduleWrapperHold(const ScheduleWrapperHold&) = delete;
    ScheduleWrapperHold& operator=(const ScheduleWrapperHold&) = delete;
    Ref* ref;
};

}  // namespace

JSScheduleWrapper::JSScheduleWrapper() { ++scheduleWrapperTables().live; }

JSScheduleWrapper::JSScheduleWrapper(JS::HandleValue owner) : JSCallbackWrapper(owner) {
    ++scheduleWrapperTables().live;
}

// Runs before the base destructor, which may call into script to drop the callback's records.
JSScheduleWrapper::~JSScheduleWrapper() {
    --scheduleWrapperTables().live;
    if (_scheduler) _scheduler->release();
}

size_t JSScheduleWrapper::getLiveScheduleWrapperCount() { return scheduleWrapperTables().live; }

// The wrapper owns one reference to its scheduler; passing null gives it up.
void JSScheduleWrapper::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    if (scheduler) scheduler->retain();
    if (_scheduler) _scheduler->release();
    _scheduler = scheduler;
}

void JSScheduleWrapper::setPureJSTarget(JS::HandleObject obj) { _pPureJSTarget = obj.get(); }

// --- tables ---------------------------------------------------------------------

void JSScheduleWrapper::setTargetForSchedule(JS::HandleValue sched, JSScheduleWrapper* target) {
    if (!target) return;
    ScheduleWrapperTables& t = scheduleWrapperTables();
    JSObject* key = scheduleWrapperFunctionKey(sched);
    if (!key) {
        if (!t.nullFunction) t.nullFunction = scheduleWrapperNewArray();
        scheduleWrapperAppend(t.nullFunction, target, ScheduleSide::Function);
        return;
    }
    scheduleWrapperAdd(t.functions, key, target, ScheduleSide::Function);
}

// The array is borrowed, and null when nothing is registered. It is released when its last member
// is taken out, so do not keep it across a removal.
__Array* JSScheduleWrapper::getTargetForSchedule(JS::HandleValue sched) {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    JSObject* key = scheduleWrapperFunctionKey(sched);
    if (!key) return t.nullFunction;
    return scheduleWrapperFind(t.functions, key);
}

void JSScheduleWrapper::setTargetForJSObject(JS::HandleObject jsTargetObj, JSScheduleWrapper* target) {
    if (!target || !jsTargetObj) return;
    scheduleWrapperAdd(scheduleWrapperTables().targets, jsTargetObj.get(), target,
                       ScheduleSide::Target);
}

// A schedule registered for both this target and this callback stands in both arrays, so the
// shorter one holds every candidate; the caller must still check the other half of the pair. With
// 3 schedules on the target and 200 sharing the callback, the target's 3 are returned.
std::vector<JSScheduleWrapper*> JSScheduleWrapper::shorterList(JS::HandleObject target,
                                                               JS::HandleValue callback) {
    __Array* byTarget = getTargetForJSObject(target);
    __Array* byFunction = getTargetForSchedule(callback);
    if (!byTarget || !byFunction) return {};
    return scheduleWrapperMembers(byTarget->count() <= byFunction->count() ? byTarget : byFunction);
}

__Array* JSScheduleWrapper::getTargetForJSObject(JS::HandleObject jsTargetObj) {
    return scheduleWrapperFind(scheduleWrapperTables().targets, jsTargetObj.get());
}

// Returns a copy, so the caller can remove schedules while walking it; the pointers are not
// retained, so a removal may leave some of them dangling.
std::vector<JSScheduleWrapper*> JSScheduleWrapper::getWrappersForJSObject(JS::HandleObject jsTargetObj) {
    std::vector<JSScheduleWrapper*> out;
    if (__Array* array = getTargetForJSObject(jsTargetObj)) {
        for (ssize_t i = 0; i < array->count(); ++i)
            out.push_back(static_cast<JSScheduleWrapper*>(array->getObjectAtIndex(i)));
    }
    return out;
}

void JSScheduleWrapper::removeTargetForJSObject(JS::HandleObject jsTargetObj, JSScheduleWrapper* target) {
    if (!target) return;
    ScheduleWrapperTables& t = scheduleWrapperTables();
    std::vector<JSScheduleWrapper*> released;
    if (t.targets && jsTargetObj) {
        if (auto p = t.targets->lookup(jsTargetObj.get())) {
            __Array* array = p->value();
            scheduleWrapperTake(array, target, ScheduleSide::Target, released);
            if (array->count() == 0) {
                t.targets->remove(p);
                array->release();
            }
        }
    }
    // Runs even when the object has no entry, as a wrapper may be registered by callback alone.
    scheduleWrapperTakeFromFunctions(target, released);
    scheduleWrapperReleaseAll(released);
}

void JSScheduleWrapper::removeAllTargetsForJSObject(JS::HandleObject jsTargetObj) {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    if (!t.targets || !jsTargetObj) return;
    auto p = t.targets->lookup(jsTargetObj.get());
    if (!p) return;
    __Array* taken = p->value();
    // With the entry gone first, script run by a later release finds no schedules for this object.
    // The detached array still holds its references, which keep the wrappers alive through the
    // loop below.
    t.targets->remove(p);

    // Each of its wrappers out of its own callback's entry: a walk of every
    // callback's entry made each scheduled node's removal cost them all.
    std::vector<JSScheduleWrapper*> released;
    for (JSScheduleWrapper* w : scheduleWrapperMembers(taken)) {
        scheduleWrapperTakeFromFunctions(w, released);
        // The array has left the table, so the old index must not pass for a place in a new entry.
        ScheduleWrapperPlaces::slot(w, ScheduleSide::Target) = -1;
    }
    // The taken array's own references go last, with it.
    scheduleWrapperReleaseAll(released);
    taken->removeAllObjects();
    taken->release();
}

void JSScheduleWrapper::removeAllTargetsForMinPriority(int minPriority) {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    std::vector<JSScheduleWrapper*> released;
    // Only update schedules below the limit stay. With minPriority 0, an update at -5 is kept, an
    // update at 0 is dropped, and a schedule that is not an update is dropped whatever its
    // priority.
    auto drop = [minPriority](JSScheduleWrapper* w) {
        return !(w->isUpdateSchedule() && w->getPriority() < minPriority);
    };
    scheduleWrapperFilter(t.functions, ScheduleSide::Function, drop, released);
    scheduleWrapperFilterNull(drop, released);
    scheduleWrapperFilter(t.targets, ScheduleSide::Target, drop, released);
    // Released only after the last filter, whose predicate still reads wrappers that the first one
    // has taken out.
    scheduleWrapperReleaseAll(released);
}

void JSScheduleWrapper::removeAllTargets() {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    std::vector<JSScheduleWrapper*> released;
    auto all = [](JSScheduleWrapper*) { return true; };
    scheduleWrapperFilter(t.functions, ScheduleSide::Function, all, released);
    scheduleWrapperFilterNull(all, released);
    scheduleWrapperFilter(t.targets, ScheduleSide::Target, all, released);
    scheduleWrapperReleaseAll(released);
}

// Counts distinct callbacks, not wrappers: two function callbacks with five wrappers between them
// plus any number of null ones give 3.
size_t JSScheduleWrapper::getScheduleTableSize() {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    return (t.functions ? t.functions->count() : 0) + (t.nullFunction ? 1 : 0);
}

size_t JSScheduleWrapper::getTargetTableSize() {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    return t.targets ? t.targets->count() : 0;
}

// Tracing the keys keeps a registered callback or target object alive until its entry is removed,
// and lets the GC write back the new address of one it has moved.
void JSScheduleWrapper::traceTables(JSTracer* trc) {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    for (ScheduleWrapperTable* table : {t.functions, t.targets}) {
        if (!table) continue;
        for (ScheduleWrapperTable::Enum e(*table); !e.empty(); e.popFront())
            JS::TraceEdge(trc, &e.front().mutableKey(), "JSScheduleWrapper key");
    }
    // Every live wrapper's target object moves with the rest.
    for (ScheduleWrapperTable* table : {t.functions, t.targets}) {
        if (!table) continue;
        for (ScheduleWrapperTable::Enum e(*table); !e.empty(); e.popFront())
            for (JSScheduleWrapper* w : scheduleWrapperMembers(e.front().value()))
                JS::TraceEdge(trc, &w->_pPureJSTarget, "JSScheduleWrapper pure target");
    }
    if (t.nullFunction)
        for (JSScheduleWrapper* w : scheduleWrapperMembers(t.nullFunction))
            JS::TraceEdge(trc, &w->_pPureJSTarget, "JSScheduleWrapper pure target");
}

void JSScheduleWrapper::cleanupForHostReset() {
    ScheduleWrapperTables& t = scheduleWrapperTables();
    // Every wrapper still registered: off its scheduler first (the scheduler
    // keeps raw pointers), then out of the tables without any script call.
    std::vector<JSScheduleWrapper*> all;
    // Selects nothing, so the filters merely walk the tables. A wrapper in both is collected
    // twice; the second visit finds its fields already cleared.
    auto collect = [&all](JSScheduleWrapper* w) {
        all.push_back(w);
        return false;
    };
    scheduleWrapperFilter(t.functions, ScheduleSide::Function, collect, all);
    scheduleWrapperFilterNull(collect, all);
    scheduleWrapperFilter(t.targets, ScheduleSide::Target, collect, all);
    Director* director = Director::peekInstance();
    Scheduler* directorScheduler = director ? director->getScheduler() : nullptr;
    for (JSScheduleWrapper* w : all) {
        if (w->_scheduler) w->_scheduler->unscheduleAllForTarget(w);
        if (directorScheduler) directorScheduler->unscheduleAllForTarget(w);
        w->detachFromRuntime();
        w->_pPureJSTarget = nullptr;
    }
    // Detaching has cleared the callbacks, so entries can no longer be found through them; this
    // walks every entry instead. With the owners undefined as well, the wrappers' destructors have
    // no records to remove through script.
    removeAllTargets();
    // The arrays have to be released before this: deleting a table frees its pointers to them, not
    // the arrays or the references they hold.
    delete t.functions;
    t.functions = nullptr;
    delete t.targets;
    t.targets = nullptr;
}

// --- scheduler entries ---------------------------------------------------------------

void JSScheduleWrapper::scheduleFunc(float dt) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue callback(cx, getJSCallbackFunc());
    if (callback.isNullOrUndefined()) return;
    // Kept alive for the call: the callback may unschedule (and release) us.
    ScheduleWrapperHold hold(this);
    JS::RootedValue thisValue(cx, getJSCallbackThis());
    // An unset this value is undefined, and anything else that is not an object is likewise passed
    // as null.
    if (!thisValue.isObject()) thisValue.setNull();
    JS::RootedValue arg(cx, JS::DoubleValue(JS::CanonicalizeNaN(double(dt))));
    core->callScriptFunction(cx, thisValue, callback, JS::HandleValueArray(arg));
}

// Calls the method named "update" on the stored this value; the callback field is not read, so an
// update schedule works without one.
void JSScheduleWrapper::update(float dt) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    JSAutoRealm realm(cx, global);
    // Declared after the realm and so destroyed before it: the closing release may delete the
    // wrapper and call script, which needs the realm still entered.
    ScheduleWrapperHold hold(this);
    JS::RootedValue thisValue(cx, getJSCallbackThis());
    JS::RootedValue arg(cx, JS::DoubleValue(JS::CanonicalizeNaN(double(dt))));
    core->executeFunctionWithOwner(thisValue, "update", JS::HandleValueArray(arg));
}

}  // namespace mosaic
