/*
 * Drives timed game code from one call per frame. A tick walks the per-frame updates in priority
 * order, then the timers target by target, then the script entries, and last the functions posted
 * from other threads. Hash maps lead from a target to its update entry and its timers, while
 * linked lists give the running order. Callbacks may schedule and unschedule freely during a tick:
 * the lock flag and the current-target fields make removals leave a mark or an empty slot, and the
 * tick frees these once its walk has moved on. Targets are plain addresses that are not retained,
 * so they have to be unscheduled before they die.
 */
#include "engine/foundation/Scheduler.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>
#include <utility>

namespace mosaic {

// ---------------------------------------------------------------- Timer

Timer::~Timer() = default;

// Without a positive delay the first firing comes after one full interval. The repeat count
// excludes the first firing, so a repeat of 2 gives three in all and a repeat of 0 gives one.
void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay) {
    _elapsed = -1.0f;
    _interval = seconds;
    _delay = delay;
    _useDelay = delay > 0.0f;
    _repeat = repeat;
    _runForever = repeat == kRepeatForever;
    _timesExecuted = 0;
}

// With an interval of 1 and no delay, a tick of 2.5 seconds fires twice with 1 each and carries
// 0.5 over to the next tick. The time of the tick that starts the timer is not counted.
void Timer::update(float dt) {
    if (_elapsed == -1.0f) {
        // A timer only starts counting in the tick that first reaches it.
        _elapsed = 0.0f;
        _timesExecuted = 0;
        return;
    }
    if (_aborted) return;

    _elapsed += dt;

    if (_useDelay) {
        if (_elapsed < _delay) return;
        // The first firing of a delayed timer reports the delay and not the interval. Time beyond
        // the delay counts towards the first interval: with a delay of 2, an interval of 0.5 and
        // 2.6 seconds elapsed, this fires with 2, and the loop below fires once with 0.5 and
        // leaves about 0.1.
        trigger(_delay);
        _elapsed -= _delay;
        _timesExecuted += 1;
        _useDelay = false;
        // The callback may have unscheduled this timer and scheduled a new one under the same key
        // or selector. Going on to cancel would then remove the new timer, so the flag is tested
        // before the repeat count.
        if (_aborted) return;
        if (isExhausted()) {
            setAborted();
            cancel();
            return;
        }
    }

    // An interval of 0 fires once per tick with the time accumulated so far.
    const float interval = _interval > 0.0f ? _interval : _elapsed;
    // The interval was copied before the loop, so a callback that calls setInterval changes the
    // spacing from the next tick on, not the firings still due in this one.
    while (_elapsed >= interval) {
        trigger(interval);
        const float before = _elapsed;
        _elapsed -= interval;
        _timesExecuted += 1;
        if (_aborted) return;
        if (isExhausted()) {
            // The flag goes up before the scheduler is asked to drop the timer, so a timer that
            // something else still holds does not fire again.
            setAborted();
            cancel();
            return;
        }
        // This is where a timer with an interval of 0 leaves after its single firing, because the
        // whole elapsed time was its interval.
        if (_elapsed <= 0.0f) return;
        // A huge backlog against a tiny interval can stop shrinking in float;
        // give up catching up for this tick rather than spin forever.
        if (!(_elapsed < before)) return;
    }
}

// Neither the scheduler nor the target is retained; both pointers must stay valid for as long as
// the timer is scheduled.
bool TimerTargetSelector::initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target,
                                           float seconds, unsigned int repeat, float delay) {
    _scheduler = scheduler;
    _target = target;
    _selector = selector;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetSelector::trigger(float dt) {
    if (_target && _selector) (_target->*_selector)(dt);
}

// Goes back through the scheduler's lookup by selector and target, so the map entry and the slot
// are removed together.
void TimerTargetSelector::cancel() {
    if (_scheduler) _scheduler->unschedule(_selector, _target);
}

// The target serves only as an identity next to the key. The callback is not given it, so it has
// to capture whatever it needs.
bool TimerTargetCallback::initWithCallback(Scheduler* scheduler, const ccSchedulerFunc& callback,
                                           void* target, const std::string& key, float seconds,
                                           unsigned int repeat, float delay) {
    _scheduler = scheduler;
    _target = target;
    _callback = callback;
    _key = key;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetCallback::trigger(float dt) {
    if (_callback) _callback(dt);
}

void TimerTargetCallback::cancel() {
    if (_scheduler) _scheduler->unschedule(_key, _target);
}

// ---------------------------------------------------------------- script entries

namespace {
// Incremented before use, so the first id is 1 and 0 stays free to mean that no entry was added.
int schedulerNextScriptEntryId = 0;
}

// A null timer is accepted; the tick passes over an entry without one.
SchedulerScriptHandlerEntry::SchedulerScriptHandlerEntry(Timer* timer, bool paused)
    : _entryId(++schedulerNextScriptEntryId), _timer(timer), _paused(paused) {
    if (_timer) _timer->retain();
}

SchedulerScriptHandlerEntry::~SchedulerScriptHandlerEntry() {
    if (_timer) _timer->release();
}

// The caller does not own the result: it must be retained, or added to a scheduler, before the
// autorelease pool drops it. Null when memory runs out.
SchedulerScriptHandlerEntry* SchedulerScriptHandlerEntry::create(Timer* timer, bool paused) {
    auto* entry = new (std::nothrow) SchedulerScriptHandlerEntry(timer, paused);
    if (entry) entry->autorelease();
    return entry;
}

// ---------------------------------------------------------------- Scheduler internals

struct Scheduler::UpdateEntry {
    UpdateEntry* prev = nullptr;
    UpdateEntry* next = nullptr;
    ccSchedulerFunc callback;
    // Also the key of this entry's record in _hashForUpdates, so a target has at most one
    // per-frame update.
    void* target = nullptr;
    int priority = 0;
    bool paused = false;
    // Set when the update is unscheduled during a tick. The entry is not called any more, and the
    // sweep near the end of that tick frees it unless it is scheduled again first.
    bool markedForDeletion = false;
};

// A selector as a hash key: its bytes are hashed, equality is the member
// pointer's own. (Not in an anonymous namespace: a member of the class's own
// record uses it.)
struct SchedulerSelectorHash {
    std::size_t operator()(SEL_SCHEDULE selector) const {
        unsigned char bytes[sizeof(SEL_SCHEDULE)];
        // The standard library has no hash for member pointers, so the bytes are copied out and
        // hashed as a string.
        std::memcpy(bytes, &selector, sizeof(bytes));
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(bytes), sizeof(bytes)));
    }
};

// All the timers of one target, with the state a tick needs while it walks them. It is made with
// the target's first timer and freed after its last one goes.
struct Scheduler::TimerElement {
    // Retained, in the order they run; a removed timer leaves a null slot
    // until the element is compacted (never while its timers are walked).
    std::vector<Timer*> timers;
    // The number of slots in timers that are not null. It must change with every add and removal,
    // since both freeing and compaction are decided by it.
    std::size_t live = 0;
    // Both maps only point at timers; the one reference the element owns is the one in the vector.
    // An entry therefore has to leave its map before its timer is released.
    std::unordered_map<std::string, TimerTargetCallback*> byKey;
    std::unordered_map<SEL_SCHEDULE, TimerTargetSelector*, SchedulerSelectorHash> bySelector;
    void* target = nullptr;
    int timerIndex = 0;
    Timer* currentTimer = nullptr;
    // True once a removal has taken an extra reference on currentTimer, which the tick gives back
    // when the timer's step returns. It keeps a second removal from retaining twice.
    bool currentTimerSalvaged = false;
    bool paused = false;
    // Creation order of the elements.
    TimerElement* prev = nullptr;
    TimerElement* next = nullptr;

    bool empty() const { return live == 0; }
    // Null slots are dropped once they outnumber the timers: each removal
    // then costs O(1) amortised, however many timers the target has.
    bool wantsCompaction() const { return timers.size() >= 16 && timers.size() - live > live; }
};

namespace {

// A null `before` appends at the tail. Serves both the update lists and the timer elements, which
// share the same head, tail, prev and next names.
template <class Entry, class List>
void schedulerLinkBefore(List& list, Entry* entry, Entry* before) {
    if (!before) {
        entry->prev = list.tail;
        entry->next = nullptr;
        if (list.tail) list.tail->next = entry;
        else list.head = entry;
        list.tail = entry;
        return;
    }
    entry->next = before;
    entry->prev = before->prev;
    if (before->prev) before->prev->next = entry;
    else list.head = entry;
    before->prev = entry;
}

template <class Entry, class List>
void schedulerUnlink(List& list, Entry* entry) {
    if (entry->prev) entry->prev->next = entry->next;
    else list.head = entry->next;
    if (entry->next) entry->next->prev = entry->prev;
    else list.tail = entry->prev;
    // The entry's own links are cleared, so a walk has to read the successor before it unlinks.
    entry->prev = entry->next = nullptr;
}

}  // namespace

Scheduler::Scheduler() {
    _scriptHandlerEntries.reserve(20);
    _functionsToPerform.reserve(30);
}

Scheduler::~Scheduler() {
    // The lowest possible priority matches every entry, so this frees all the update entries,
    // timers and elements.
    unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
}

namespace {

// Links the entry after the last one of its priority (before the first of
// a greater one), so equal priorities keep their order, and keeps the
// list's runs of each priority.
template <class Entry, class List>
void schedulerLinkByPriority(List& list, Entry* entry) {
    // With priorities 1, 1, 3 in the list, another 1 goes right after the second 1 and becomes the
    // end of that run. If the run ends the list, its next is null and the entry is appended.
    auto run = list.runs.find(entry->priority);
    if (run != list.runs.end()) {
        schedulerLinkBefore(list, entry, run->second.second->next);
        run->second.second = entry;
        return;
    }
    // No run of this priority exists yet. A 2 put into 1, 1, 3 finds the run of 3 and goes before
    // its first entry; a 5 finds none and goes to the tail.
    auto greater = list.runs.upper_bound(entry->priority);
    schedulerLinkBefore(
        list, entry,
        greater == list.runs.end() ? static_cast<Entry*>(nullptr) : greater->second.first);
    list.runs.emplace(entry->priority, std::make_pair(entry, entry));
}

template <class Entry, class List>
void schedulerUnlinkByPriority(List& list, Entry* entry) {
    // The run is corrected before the entry is unlinked, because the new end is read from the
    // entry's links. A run is contiguous, so the neighbour on the inner side has the same
    // priority.
    auto run = list.runs.find(entry->priority);
    if (run != list.runs.end()) {
        auto& ends = run->second;
        if (ends.first == entry && ends.second == entry) {
            list.runs.erase(run);
        } else if (ends.first == entry) {
            ends.first = entry->next;
        } else if (ends.second == entry) {
            ends.second = entry->prev;
        }
    }
    schedulerUnlink(list, entry);
}

}  // namespace

void Scheduler::appendIn(UpdateList& list, const ccSchedulerFunc& callback, void* target, bool paused) {
    priorityIn(list, callback, target, 0, paused);
}

// Makes a new entry without looking for an old one. The caller must have made sure that the target
// has no update, or the earlier entry would lose its record.
void Scheduler::priorityIn(UpdateList& list, const ccSchedulerFunc& callback, void* target, int priority,
                           bool paused) {
    auto* entry = new UpdateEntry;
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    ++_slotSteps;
    schedulerLinkByPriority(list, entry);
    addUpdateRecord(list, entry);
}

void Scheduler::addUpdateRecord(UpdateList& list, UpdateEntry* entry) {
    UpdateRecord record;
    record.list = &list;
    record.entry = entry;
    _hashForUpdates[entry->target] = record;
}

void Scheduler::removeUpdateEntry(void* target) {
    auto it = _hashForUpdates.find(target);
    if (it == _hashForUpdates.end()) return;
    // Copied out because erasing the map entry destroys the record it holds.
    UpdateRecord record = it->second;
    _hashForUpdates.erase(it);
    schedulerUnlinkByPriority(*record.list, record.entry);
    delete record.entry;
}

Scheduler::TimerElement* Scheduler::findTimerElement(const void* target) const {
    auto it = _hashForTimers.find(target);
    return it == _hashForTimers.end() ? nullptr : it->second;
}

std::size_t Scheduler::timerSlots(const void* target) const {
    const TimerElement* element = findTimerElement(target);
    return element ? element->timers.size() : 0;
}

// The paused flag counts only when the element is new; a timer added to a known target takes on
// the state that target already has. New elements go to the tail, so a target first scheduled by a
// timer callback is still reached in the same tick.
Scheduler::TimerElement* Scheduler::timerElementFor(void* target, bool paused) {
    if (TimerElement* element = findTimerElement(target)) return element;
    auto* element = new TimerElement;
    element->target = target;
    element->paused = paused;
    schedulerLinkBefore(_timers, element, static_cast<TimerElement*>(nullptr));
    _hashForTimers[target] = element;
    return element;
}

// Frees the element, so it must not be the one the tick is standing on; callers check
// _currentTarget or have already stepped past it.
void Scheduler::removeTimerElement(TimerElement* element) {
    for (Timer* timer : element->timers) {
        if (!timer) continue;
        timer->setAborted();
        timer->release();
    }
    _hashForTimers.erase(element->target);
    schedulerUnlink(_timers, element);
    delete element;
}

// The slot number lets a removal go straight to the timer instead of searching the vector.
void Scheduler::addTimer(TimerElement* element, Timer* timer) {
    // The element takes the reference the timer was made with.
    timer->_slot = element->timers.size();
    element->timers.push_back(timer);
    element->live += 1;
}

// Closes the gaps in place and keeps the running order: A, null, B becomes A, B, and B's slot
// changes from 2 to 1. The write position never passes the read position. With 16 slots this is
// due at 7 live timers (9 gaps) but not at 8. Slot numbers move, so it must not run while a tick
// walks this element.
void Scheduler::compactTimers(TimerElement* element) {
    std::size_t kept = 0;
    for (Timer* timer : element->timers) {
        ++_slotSteps;
        if (!timer) continue;
        timer->_slot = kept;
        element->timers[kept++] = timer;
    }
    element->timers.resize(kept);
}

// The caller has already erased the map entry. The slot is set to null rather than closed up, so
// the other timers keep their slot numbers and a running walk keeps its place.
void Scheduler::removeTimerAt(TimerElement* element, std::size_t index) {
    Timer* timer = element->timers[index];
    if (timer == element->currentTimer && !element->currentTimerSalvaged) {
        // It is in the middle of its step: keep it alive until the step ends.
        timer->retain();
        element->currentTimerSalvaged = true;
    }
    timer->setAborted();
    element->timers[index] = nullptr;
    element->live -= 1;
    timer->release();

    if (element->empty()) {
        // The tick still needs this element to find the next one, so it is only flagged and the
        // tick frees it later.
        if (_currentTarget == element) _currentTargetSalvaged = true;
        else removeTimerElement(element);
    } else if (_currentTarget != element && element->wantsCompaction()) {
        compactTimers(element);
    }
}

// ---------------------------------------------------------------- registration

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || key.empty()) return;
    TimerElement* element = timerElementFor(target, paused);
    ++_slotSteps;
    auto existing = element->byKey.find(key);
    if (existing != element->byKey.end()) {
        // The time already accumulated is kept. A timer at 0.4 of an interval of 1 that is changed
        // to 0.3 fires on the next tick it runs in.
        existing->second->setInterval(interval);
        return;
    }
    auto* timer = new TimerTargetCallback;
    timer->initWithCallback(this, callback, target, key, interval, repeat, delay);
    element->byKey.emplace(key, timer);
    addTimer(element, timer);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!target || !selector) return;
    // Selector timers and keyed timers of the same target share one element, and with it the
    // running order and the paused flag.
    TimerElement* element = timerElementFor(target, paused);
    ++_slotSteps;
    auto existing = element->bySelector.find(selector);
    if (existing != element->bySelector.end()) {
        existing->second->setInterval(interval);
        return;
    }
    auto* timer = new TimerTargetSelector;
    timer->initWithSelector(this, selector, target, interval, repeat, delay);
    element->bySelector.emplace(selector, timer);
    addTimer(element, timer);
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    auto it = _hashForUpdates.find(target);
    if (it != _hashForUpdates.end()) {
        UpdateEntry* entry = it->second.entry;
        // While the lists are being walked they are not relinked, so a change
        // of priority then is ignored; only the paused flag is taken.
        if (entry->priority == priority || _updateHashLocked) {
            // Also brings back an update that was unscheduled earlier in the same tick. The entry
            // keeps the callback it was made with.
            entry->markedForDeletion = false;
            entry->paused = paused;
            return;
        }
        // The priority differs and no walk is in progress, so the entry is removed at once and
        // made anew, last among those of its new priority.
        unscheduleUpdate(target);
    }
    // The tick walks the negative, zero and positive lists in that order, which gives one
    // ascending order over all three.
    if (priority == 0) appendIn(_updates0List, callback, target, paused);
    else if (priority < 0) priorityIn(_updatesNegList, callback, target, priority, paused);
    else priorityIn(_updatesPosList, callback, target, priority, paused);
}

int Scheduler::addScriptHandlerEntry(SchedulerScriptHandlerEntry* entry) {
    if (!entry) return 0;
    _scriptHandlerEntries.pushBack(entry);
    return entry->getEntryId();
}

// ---------------------------------------------------------------- removal

void Scheduler::unschedule(const std::string& key, void* target) {
    if (!target || key.empty()) return;
    TimerElement* element = findTimerElement(target);
    if (!element) return;
    ++_slotSteps;
    auto it = element->byKey.find(key);
    if (it == element->byKey.end()) return;
    // The slot is read before the erase invalidates the iterator. When a timer cancels itself,
    // `key` is that timer's own string, so it must not be read after removeTimerAt, which can free
    // the timer.
    const std::size_t slot = it->second->_slot;
    element->byKey.erase(it);
    removeTimerAt(element, slot);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (!target || !selector) return;
    TimerElement* element = findTimerElement(target);
    if (!element) return;
    ++_slotSteps;
    auto it = element->bySelector.find(selector);
    if (it == element->bySelector.end()) return;
    const std::size_t slot = it->second->_slot;
    element->bySelector.erase(it);
    removeTimerAt(element, slot);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (!target) return;
    auto it = _hashForUpdates.find(target);
    if (it == _hashForUpdates.end()) return;
    // Unlinking during a tick could free the successor that the walk has already read, so the
    // entry is only marked.
    if (_updateHashLocked) it->second.entry->markedForDeletion = true;
    else removeUpdateEntry(target);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target) return;
    if (TimerElement* element = findTimerElement(target)) {
        Timer* current = element->currentTimer;
        // Makes sure that the timer whose callback is running survives this call. The slot test
        // confirms that the element still holds it.
        if (current && !element->currentTimerSalvaged && current->_slot < element->timers.size() &&
            element->timers[current->_slot] == current) {
            current->retain();
            element->currentTimerSalvaged = true;
        }
        // Does not go through removeTimerAt, which would free the element along with its last
        // timer while this loop still walks it.
        for (Timer* timer : element->timers) {
            if (!timer) continue;
            timer->setAborted();
            timer->release();
        }
        element->timers.clear();
        element->byKey.clear();
        element->bySelector.clear();
        element->live = 0;
        if (_currentTarget == element) _currentTargetSalvaged = true;
        else removeTimerElement(element);
    }
    // Reached for targets without timers too, since updates are recorded separately.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    for (TimerElement* element = _timers.head; element;) {
        TimerElement* next = element->next;
        // Also removes that target's per-frame update, whatever its priority.
        unscheduleAllForTarget(element->target);
        element = next;
    }

    auto unscheduleFrom = [this](UpdateList& list, int minimum) {
        for (UpdateEntry* entry = list.head; entry;) {
            UpdateEntry* next = entry->next;
            if (entry->priority >= minimum) unscheduleUpdate(entry->target);
            entry = next;
        }
    };
    // A minimum of 1 leaves the negative and zero lists alone. A minimum of -5 takes the negative
    // updates from -5 up and everything in the other two lists. With PRIORITY_NON_SYSTEM_MIN only
    // updates at PRIORITY_SYSTEM stay, and only those whose target had no timers.
    if (minPriority < 0) unscheduleFrom(_updatesNegList, minPriority);
    if (minPriority <= 0) unscheduleFrom(_updates0List, minPriority);
    unscheduleFrom(_updatesPosList, minPriority);

    _scriptHandlerEntries.clear();
}

void Scheduler::unscheduleScriptEntry(unsigned int scheduleScriptEntryID) {
    // The entry is only marked here, and the script loop of a later tick erases it. An unknown id
    // does nothing.
    for (auto it = _scriptHandlerEntries.rbegin(); it != _scriptHandlerEntries.rend(); ++it) {
        if (static_cast<unsigned int>((*it)->getEntryId()) == scheduleScriptEntryID) {
            (*it)->markedForDeletion();
            return;
        }
    }
}

// ---------------------------------------------------------------- queries and control

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    if (!target || key.empty()) return false;
    const TimerElement* element = findTimerElement(target);
    // Unscheduling erases the map entry at once, so this is already false while the timer's last
    // step is still running.
    return element && element->byKey.count(key) != 0;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    if (!target || !selector) return false;
    const TimerElement* element = findTimerElement(target);
    return element && element->bySelector.count(selector) != 0;
}

// The tick reads the timers' flag once per target, before walking that target's timers, but the
// flag of an update just before its call.
void Scheduler::pauseTarget(void* target) {
    if (!target) return;
    if (TimerElement* element = findTimerElement(target)) element->paused = true;
    auto it = _hashForUpdates.find(target);
    if (it != _hashForUpdates.end()) it->second.entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (!target) return;
    if (TimerElement* element = findTimerElement(target)) element->paused = false;
    auto it = _hashForUpdates.find(target);
    if (it != _hashForUpdates.end()) it->second.entry->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    if (!target) return false;
    // When the target has timers, their flag alone decides. The update's flag is consulted only
    // without them, and an unknown target counts as not paused.
    if (const TimerElement* element = findTimerElement(target)) return element->paused;
    auto it = _hashForUpdates.find(target);
    return it != _hashForUpdates.end() && it->second.entry->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    // An empty function would throw when called; there is nothing to run.
    if (!function) return;
    // The list of posted functions is the one piece of state that other threads touch, so the
    // mutex guards nothing else.
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(std::move(function));
}

// ---------------------------------------------------------------- the tick

void Scheduler::update(float dt) {
    // A tick started from inside an update or timer callback of this same
    // scheduler would free entries the outer walk still stands on.
    if (_updateHashLocked) return;
    _updateHashLocked = true;
    // Updates, timers and script entries all get the scaled time: at a scale of 0.5 a tick of 0.1
    // seconds counts as 0.05.
    if (_timeScale != 1.0f) dt *= _timeScale;

    // Per-frame updates. Removals are only marked while the lists are walked,
    // so the successor read before each call stays valid.
    for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        for (UpdateEntry* entry = list->head; entry;) {
            // Read before the call, so an update that the callback links directly behind this
            // entry first runs in the next tick.
            UpdateEntry* next = entry->next;
            // Both flags are read just before the call, so an update that an earlier callback
            // paused or unscheduled is skipped in this same tick.
            if (!entry->paused && !entry->markedForDeletion) entry->callback(dt);
            entry = next;
        }
    }

    // Timers, target by target in creation order.
    for (TimerElement* element = _timers.head; element;) {
        // From here on, removals that hit this element leave it allocated and do not compact it.
        _currentTarget = element;
        _currentTargetSalvaged = false;
        if (!element->paused) {
            // The count is read each time: timers added meanwhile are reached.
            for (element->timerIndex = 0; element->timerIndex < static_cast<int>(element->timers.size());
                 ++element->timerIndex) {
                Timer* timer = element->timers[static_cast<std::size_t>(element->timerIndex)];
                if (!timer) continue;
                element->currentTimer = timer;
                element->currentTimerSalvaged = false;
                element->currentTimer->update(dt);
                // Gives back the reference that a removal took during the step; the timer may be
                // destroyed here.
                if (element->currentTimerSalvaged) element->currentTimer->release();
                element->currentTimer = nullptr;
            }
        }
        // The step to the next element comes first, since the lines below may free the current
        // one.
        element = element->next;
        // Tested again for emptiness because a callback may have removed the last timer and then
        // scheduled another, in which case the element stays.
        if (_currentTargetSalvaged && _currentTarget->empty())
            removeTimerElement(_currentTarget);
        else if (_currentTarget->wantsCompaction())
            compactTimers(_currentTarget);
    }

    // No callback is being walked now, so the marked entries can be unlinked and freed. An entry
    // scheduled again in the meantime has lost its mark and stays.
    for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        for (UpdateEntry* entry = list->head; entry;) {
            UpdateEntry* next = entry->next;
            if (entry->markedForDeletion) removeUpdateEntry(entry->target);
            entry = next;
        }
    }

    // Cleared before the script entries and posted functions run, so what they unschedule is
    // removed directly and not just marked.
    _updateHashLocked = false;
    _currentTarget = nullptr;

    // Script entries, last to first. The list may shrink under a callback.
    for (long i = static_cast<long>(_scriptHandlerEntries.size()) - 1; i >= 0; --i) {
        // If a callback at index 4 cuts the list to two entries, indexes 3 and 2 are passed over
        // and the walk goes on at 1.
        if (i >= static_cast<long>(_scriptHandlerEntries.size())) continue;
        SchedulerScriptHandlerEntry* entry = _scriptHandlerEntries.at(static_cast<std::size_t>(i));
        if (entry->isMarkedForDeletion()) {
            // Erasing shifts only the entries behind this one, which the backward walk has already
            // visited.
            _scriptHandlerEntries.erase(static_cast<std::size_t>(i));
        } else if (!entry->isPaused() && entry->getTimer()) {
            // The callback may clear the list and drop its reference; this one keeps the entry,
            // and through it the timer, alive until the step returns.
            entry->retain();
            entry->getTimer()->update(dt);
            entry->release();
        }
    }

    // Posted functions run with the mutex released, so they may post again;
    // what they post waits for the next tick.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        // The swap keeps the time under the lock short and leaves an empty list without its
        // reserved room, which the next line restores.
        functions.swap(_functionsToPerform);
        _functionsToPerform.reserve(30);
    }
    for (auto& function : functions) function();
}

}  // namespace mosaic
