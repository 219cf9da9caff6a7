#pragma once

#include <climits>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class Scheduler;

// A timer or per-frame callback: receives the seconds it stands for.
using ccSchedulerFunc = std::function<void(float)>;
// A member function of a Ref-derived target, called with the seconds elapsed.
using SEL_SCHEDULE = void (Ref::*)(float);

// Converts `&MyNode::tick` into a selector the scheduler accepts.
template <class T>
inline SEL_SCHEDULE scheduleSelector(void (T::*selector)(float)) {
    return static_cast<SEL_SCHEDULE>(selector);
}

// The repeat count that makes a timer run until it is unscheduled.
constexpr unsigned int kRepeatForever = 0xFFFFFFFEu;

// One scheduled timer: an interval, a repeat count (runs after the first)
// and an initial delay. Subclasses say what firing means.
class Timer : public Ref {
public:
    MOSAIC_CHARGED_ALLOCATION(ContentCosts::kTimerBytes, "a timer")
    ~Timer() override;

    // Fires the timer with the seconds it stands for (the interval or the delay).
    virtual void trigger(float dt) = 0;
    // Removes the timer from its scheduler.
    virtual void cancel() = 0;

    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);
    // Advances by dt and fires as often as the accumulated time allows.
    void update(float dt);

    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }
    unsigned int getRepeat() const { return _repeat; }
    float getDelay() const { return _delay; }
    bool isRunForever() const { return _runForever; }

    // Set once the timer has been taken out of its scheduler; an unscheduled
    // timer that is still finishing its step fires no more.
    void setAborted() { _aborted = true; }
    bool isAborted() const { return _aborted; }

protected:
    friend class Scheduler;
    Timer() = default;

    bool isExhausted() const { return !_runForever && _timesExecuted > _repeat; }

    Scheduler* _scheduler = nullptr;  // not retained
    std::size_t _slot = 0;            // its place in the target's timers
    float _elapsed = -1.0f;           // -1: not started
    bool _runForever = false;
    bool _useDelay = false;
    unsigned int _timesExecuted = 0;
    unsigned int _repeat = 0;
    float _delay = 0.0f;
    float _interval = 0.0f;
    bool _aborted = false;
};

// A timer that calls a member function of its (unretained) target.
class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector() = default;

    bool initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                          unsigned int repeat, float delay);

    SEL_SCHEDULE getSelector() const { return _selector; }
    Ref* getTarget() const { return _target; }

    void trigger(float dt) override;
    void cancel() override;

private:
    Ref* _target = nullptr;
    SEL_SCHEDULE _selector = nullptr;
};

// A timer that calls a function object, identified by its key.
class TimerTargetCallback : public Timer {
public:
    TimerTargetCallback() = default;

    bool initWithCallback(Scheduler* scheduler, const ccSchedulerFunc& callback, void* target,
                          const std::string& key, float seconds, unsigned int repeat, float delay);

    const ccSchedulerFunc& getCallback() const { return _callback; }
    const std::string& getKey() const { return _key; }
    void* getTarget() const { return _target; }

    void trigger(float dt) override;
    void cancel() override;

private:
    void* _target = nullptr;
    ccSchedulerFunc _callback;
    std::string _key;
};

// A timer owned by the script side, run after the native timers.
class SchedulerScriptHandlerEntry : public Ref {
public:
    // Autoreleased; retains the timer. Entry ids are unique in the process.
    static SchedulerScriptHandlerEntry* create(Timer* timer, bool paused);
    ~SchedulerScriptHandlerEntry() override;

    int getEntryId() const { return _entryId; }
    Timer* getTimer() const { return _timer; }
    bool isPaused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }
    bool isMarkedForDeletion() const { return _markedForDeletion; }
    void markedForDeletion() { _markedForDeletion = true; }

private:
    SchedulerScriptHandlerEntry(Timer* timer, bool paused);

    int _entryId = 0;
    Timer* _timer = nullptr;
    bool _paused = false;
    bool _markedForDeletion = false;
};

// Calls game code at the right times: per-frame updates ordered by priority,
// timers per target, and functions other threads post for the engine thread.
// Everything but performFunctionInMainThread belongs to the engine thread.
class Scheduler : public Ref {
public:
    // The action manager's priority: runs before every other update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    // One tick: updates, timers, script entries, then posted functions.
    void update(float dt);

    // Timers. Scheduling a key or selector the target already has changes
    // only that timer's interval.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Per-frame update of a target; lower priorities run first.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    // All timers and the per-frame update of the target.
    void unscheduleAllForTarget(void* target);
    // Everything, the action manager's update included.
    void unscheduleAll();
    // All timers of every target (and those targets' updates), the updates
    // with a priority of at least minPriority, and the script entries.
    void unscheduleAllWithMinPriority(int minPriority);
    void unscheduleScriptEntry(unsigned int scheduleScriptEntryID);

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Adds a script-side timer entry (retained); answers its id.
    int addScriptHandlerEntry(SchedulerScriptHandlerEntry* entry);

    // Timer slots the registration paths have stepped over (lookups, the
    // compaction of removed slots, inserts by priority), since creation: a
    // target's n timers made and removed one by one cost O(n) of them.
    std::size_t slotSteps() const { return _slotSteps; }
    // The slots a target's timers take, removed ones not yet compacted among
    // them: what a tick walks for the target.
    std::size_t timerSlots(const void* target) const;

    // Any thread: runs the function on the engine thread at the end of the
    // next tick, after every update and timer, in posting order.
    void performFunctionInMainThread(std::function<void()> function);

private:
    struct UpdateEntry;
    struct UpdateList {
        UpdateEntry* head = nullptr;
        UpdateEntry* tail = nullptr;
        // The first and last entry of each priority in the list, so an insert
        // finds its place without walking the entries before it.
        std::map<int, std::pair<UpdateEntry*, UpdateEntry*>> runs;
    };
    struct UpdateRecord {
        UpdateList* list = nullptr;
        UpdateEntry* entry = nullptr;
    };
    struct TimerElement;
    struct TimerList {
        TimerElement* head = nullptr;
        TimerElement* tail = nullptr;
    };

    void appendIn(UpdateList& list, const ccSchedulerFunc& callback, void* target, bool paused);
    void priorityIn(UpdateList& list, const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    void addUpdateRecord(UpdateList& list, UpdateEntry* entry);
    void removeUpdateEntry(void* target);
    void removeTimerElement(TimerElement* element);
    TimerElement* findTimerElement(const void* target) const;
    TimerElement* timerElementFor(void* target, bool paused);
    void removeTimerAt(TimerElement* element, std::size_t index);
    void addTimer(TimerElement* element, Timer* timer);
    void compactTimers(TimerElement* element);

    float _timeScale = 1.0f;

    UpdateList _updatesNegList;
    UpdateList _updates0List;
    UpdateList _updatesPosList;
    std::unordered_map<const void*, UpdateRecord> _hashForUpdates;

    // Timer elements by target; also threaded in creation order, which is
    // the order the timers run in.
    std::unordered_map<const void*, TimerElement*> _hashForTimers;
    TimerList _timers;

    TimerElement* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    bool _updateHashLocked = false;

    Vector<SchedulerScriptHandlerEntry*> _scriptHandlerEntries;
    std::size_t _slotSteps = 0;

    std::vector<std::function<void()>> _functionsToPerform;
    std::mutex _performMutex;
};

}  // namespace mosaic
