#pragma once

#include <vector>

// The engine Scheduler target of one script schedule, and the two tables
// that find the live wrappers by script function and by script target.
//
// A schedule binding does, in this order:
//   auto* w = new (std::nothrow) JSScheduleWrapper(ownerValue);  // node's object, or default jsb._root
//   w->autorelease();
//   w->setJSCallbackThis(thisValue); w->setJSCallbackFunc(fnValue);
//   w->setTarget(node) / w->setPureJSTarget(obj); w->setUpdateSchedule(..); w->setPriority(..);
//   JSScheduleWrapper::setTargetForSchedule(fnValue, w);    // the tables now own it
//   JSScheduleWrapper::setTargetForJSObject(targetObj, w);
//   scheduler->schedule(schedule_selector(JSScheduleWrapper::scheduleFunc), w, interval, repeat, delay, paused);
//   // or scheduler->scheduleUpdate(w, priority, paused);
// and to remove: unschedule from the Scheduler FIRST, then take it out of
// the tables (removeTargetForJSObject / removeAllTargetsForJSObject / ...):
// the Scheduler keeps raw pointers and does not retain its targets.
//
// Keys are script objects; the tables trace them (the GC moves objects) and
// hash them by their stable cell id, so no key is a raw address. A null or
// undefined callback has its own key. Host cleanup unschedules every
// wrapper (from the scheduler it was scheduled on, see setScheduler) and
// empties both tables without calling into the dying runtime.
//
// Main thread only.

#include <cstddef>

#include <jsapi.h>

#include "engine/foundation/LegacyArray.h"
#include "engine/scripting/js-bindings/manual/JSCallbackWrapper.h"

namespace mosaic {

class Scheduler;

class JSScheduleWrapper : public JSCallbackWrapper {
public:
    JSScheduleWrapper();
    explicit JSScheduleWrapper(JS::HandleValue owner);
    ~JSScheduleWrapper() override;

    // --- tables (arrays retain their wrappers) ---
    static void setTargetForSchedule(JS::HandleValue sched, JSScheduleWrapper* target);
    static __Array* getTargetForSchedule(JS::HandleValue sched);
    static void setTargetForJSObject(JS::HandleObject jsTargetObj, JSScheduleWrapper* target);
    static __Array* getTargetForJSObject(JS::HandleObject jsTargetObj);
    // The wrappers of a target object, copied out: callers may change the
    // tables while they walk the list.
    static std::vector<JSScheduleWrapper*> getWrappersForJSObject(JS::HandleObject jsTargetObj);
    // The wrapper of the target object whose callback is `callback` and that
    // `also` accepts, or null. The shorter of the target's and the
    // callback's lists is walked: a node's n schedules, or one function
    // scheduled on n nodes, cost one step each.
    template <class Also>
    static JSScheduleWrapper* findWrapper(JS::HandleObject target, JS::HandleValue callback,
                                          Also also) {
        for (JSScheduleWrapper* w : shorterList(target, callback)) {
            if (w->getJSCallbackFunc() == callback.get() &&
                w->getJSCallbackThis() == JS::ObjectValue(*target) && also(w))
                return w;
        }
        return nullptr;
    }
    // Takes the wrapper out of both tables in a step or two: each wrapper
    // knows its place in its target's and its callback's list.
    static void removeTargetForJSObject(JS::HandleObject jsTargetObj, JSScheduleWrapper* target);
    static void removeAllTargetsForJSObject(JS::HandleObject jsTargetObj);
    // Keeps only update schedules whose priority is below minPriority.
    static void removeAllTargetsForMinPriority(int minPriority);
    static void removeAllTargets();
    // Entry counts (tests, diagnostics).
    static size_t getScheduleTableSize();
    static size_t getTargetTableSize();

    // Host cleanup: unschedules every wrapper still in the tables from its
    // scheduler, empties both tables; no script call.
    static void cleanupForHostReset();
    // Traces the tables' keys (the host's root tracer).
    static void traceTables(JSTracer* trc);

    // --- scheduler entries ---
    // Timer: calls the callback with (dt) and this = thisObject.
    void scheduleFunc(float dt);
    // Per-frame: calls thisObject.update(dt), looked up at call time.
    void update(float dt);

    void setTarget(Ref* target) { _pTarget = target; }
    Ref* getTarget() const { return _pTarget; }
    void setPureJSTarget(JS::HandleObject obj);
    JSObject* getPureJSTarget() const { return _pPureJSTarget.get(); }
    void setPriority(int priority) { _priority = priority; }
    int getPriority() const { return _priority; }
    void setUpdateSchedule(bool isUpdate) { _isUpdateSchedule = isUpdate; }
    bool isUpdateSchedule() const { return _isUpdateSchedule; }
    // The scheduler the wrapper was registered with (retained, so host
    // cleanup can always unschedule it there). Unset means the director's.
    void setScheduler(Scheduler* scheduler);
    Scheduler* getScheduler() const { return _scheduler; }

    static size_t getLiveScheduleWrapperCount();

private:
    static std::vector<JSScheduleWrapper*> shorterList(JS::HandleObject target,
                                                       JS::HandleValue callback);

    // Its places in the arrays of the two tables (see JSScheduleWrapper.cpp).
    friend struct ScheduleWrapperPlaces;
    ssize_t _functionSlot = -1;
    ssize_t _targetSlot = -1;

    Ref* _pTarget = nullptr;
    JS::Heap<JSObject*> _pPureJSTarget;
    int _priority = 0;
    bool _isUpdateSchedule = false;
    Scheduler* _scheduler = nullptr;
};

}  // namespace mosaic
