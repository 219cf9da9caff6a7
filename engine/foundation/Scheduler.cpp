#include "engine/foundation/Scheduler.h"

#include <initializer_list>
#include <new>
#include <utility>

namespace mosaic {

// ---------------------------------------------------------------- Timer

Timer::~Timer() = default;

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay) {
    _elapsed = -1.0f;
    _interval = seconds;
    _delay = delay;
    _useDelay = delay > 0.0f;
    _repeat = repeat;
    _runForever = repeat == kRepeatForever;
    _timesExecuted = 0;
}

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
        trigger(_delay);
        _elapsed -= _delay;
        _timesExecuted += 1;
        _useDelay = false;
        if (_aborted) return;
        if (isExhausted()) {
            setAborted();
            cancel();
            return;
        }
    }

    // An interval of 0 fires once per tick with the time accumulated so far.
    const float interval = _interval > 0.0f ? _interval : _elapsed;
    while (_elapsed >= interval) {
        trigger(interval);
        const float before = _elapsed;
        _elapsed -= interval;
        _timesExecuted += 1;
        if (_aborted) return;
        if (isExhausted()) {
            setAborted();
            cancel();
            return;
        }
        if (_elapsed <= 0.0f) return;
        // A huge backlog against a tiny interval can stop shrinking in float;
        // give up catching up for this tick rather than spin forever.
        if (!(_elapsed < before)) return;
    }
}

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

void TimerTargetSelector::cancel() {
    if (_scheduler) _scheduler->unschedule(_selector, _target);
}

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
int schedulerNextScriptEntryId = 0;
}

SchedulerScriptHandlerEntry::SchedulerScriptHandlerEntry(Timer* timer, bool paused)
    : _entryId(++schedulerNextScriptEntryId), _timer(timer), _paused(paused) {
    if (_timer) _timer->retain();
}

SchedulerScriptHandlerEntry::~SchedulerScriptHandlerEntry() {
    if (_timer) _timer->release();
}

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
    void* target = nullptr;
    int priority = 0;
    bool paused = false;
    bool markedForDeletion = false;
};

struct Scheduler::TimerElement {
    Vector<Timer*> timers;
    void* target = nullptr;
    int timerIndex = 0;
    Timer* currentTimer = nullptr;
    bool currentTimerSalvaged = false;
    bool paused = false;
    // Creation order of the elements.
    TimerElement* prev = nullptr;
    TimerElement* next = nullptr;
};

namespace {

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
    entry->prev = entry->next = nullptr;
}

}  // namespace

Scheduler::Scheduler() {
    _scriptHandlerEntries.reserve(20);
    _functionsToPerform.reserve(30);
}

Scheduler::~Scheduler() {
    unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
}

void Scheduler::appendIn(UpdateList& list, const ccSchedulerFunc& callback, void* target, bool paused) {
    auto* entry = new UpdateEntry;
    entry->callback = callback;
    entry->target = target;
    entry->priority = 0;
    entry->paused = paused;
    schedulerLinkBefore(list, entry, static_cast<UpdateEntry*>(nullptr));
    addUpdateRecord(list, entry);
}

void Scheduler::priorityIn(UpdateList& list, const ccSchedulerFunc& callback, void* target, int priority,
                           bool paused) {
    auto* entry = new UpdateEntry;
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    // Before the first greater priority, so equal priorities keep their order.
    UpdateEntry* before = list.head;
    while (before && before->priority <= priority) before = before->next;
    schedulerLinkBefore(list, entry, before);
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
    UpdateRecord record = it->second;
    _hashForUpdates.erase(it);
    schedulerUnlink(*record.list, record.entry);
    delete record.entry;
}

Scheduler::TimerElement* Scheduler::findTimerElement(const void* target) const {
    auto it = _hashForTimers.find(target);
    return it == _hashForTimers.end() ? nullptr : it->second;
}

Scheduler::TimerElement* Scheduler::timerElementFor(void* target, bool paused) {
    if (TimerElement* element = findTimerElement(target)) return element;
    auto* element = new TimerElement;
    element->target = target;
    element->paused = paused;
    schedulerLinkBefore(_timers, element, static_cast<TimerElement*>(nullptr));
    _hashForTimers[target] = element;
    return element;
}

void Scheduler::removeTimerElement(TimerElement* element) {
    for (Timer* timer : element->timers) timer->setAborted();
    _hashForTimers.erase(element->target);
    schedulerUnlink(_timers, element);
    delete element;  // releases what is left in its array
}

void Scheduler::removeTimerAt(TimerElement* element, std::size_t index) {
    Timer* timer = element->timers.at(index);
    if (timer == element->currentTimer && !element->currentTimerSalvaged) {
        // It is in the middle of its step: keep it alive until the step ends.
        timer->retain();
        element->currentTimerSalvaged = true;
    }
    timer->setAborted();
    element->timers.erase(index);
    // Keep the running loop pointed at the timer that comes next.
    if (element->timerIndex >= static_cast<int>(index)) element->timerIndex -= 1;

    if (element->timers.empty()) {
        if (_currentTarget == element) _currentTargetSalvaged = true;
        else removeTimerElement(element);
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
    if (element->timers.empty()) {
        element->timers.reserve(10);
    } else {
        for (Timer* timer : element->timers) {
            auto* existing = dynamic_cast<TimerTargetCallback*>(timer);
            if (existing && existing->getKey() == key) {
                existing->setInterval(interval);
                return;
            }
        }
        element->timers.reserve(element->timers.size() + 1);
    }
    auto* timer = new TimerTargetCallback;
    timer->initWithCallback(this, callback, target, key, interval, repeat, delay);
    element->timers.pushBack(timer);
    timer->release();
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!target || !selector) return;
    TimerElement* element = timerElementFor(target, paused);
    if (element->timers.empty()) {
        element->timers.reserve(10);
    } else {
        for (Timer* timer : element->timers) {
            auto* existing = dynamic_cast<TimerTargetSelector*>(timer);
            if (existing && existing->getSelector() == selector) {
                existing->setInterval(interval);
                return;
            }
        }
        element->timers.reserve(element->timers.size() + 1);
    }
    auto* timer = new TimerTargetSelector;
    timer->initWithSelector(this, selector, target, interval, repeat, delay);
    element->timers.pushBack(timer);
    timer->release();
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    auto it = _hashForUpdates.find(target);
    if (it != _hashForUpdates.end()) {
        UpdateEntry* entry = it->second.entry;
        // While the lists are being walked they are not relinked, so a change
        // of priority then is ignored; only the paused flag is taken.
        if (entry->priority == priority || _updateHashLocked) {
            entry->markedForDeletion = false;
            entry->paused = paused;
            return;
        }
        unscheduleUpdate(target);
    }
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
    for (std::size_t i = 0; i < element->timers.size(); ++i) {
        auto* timer = dynamic_cast<TimerTargetCallback*>(element->timers.at(i));
        if (timer && timer->getKey() == key) {
            removeTimerAt(element, i);
            return;
        }
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (!target || !selector) return;
    TimerElement* element = findTimerElement(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->timers.size(); ++i) {
        auto* timer = dynamic_cast<TimerTargetSelector*>(element->timers.at(i));
        if (timer && timer->getSelector() == selector) {
            removeTimerAt(element, i);
            return;
        }
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    if (!target) return;
    auto it = _hashForUpdates.find(target);
    if (it == _hashForUpdates.end()) return;
    if (_updateHashLocked) it->second.entry->markedForDeletion = true;
    else removeUpdateEntry(target);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target) return;
    if (TimerElement* element = findTimerElement(target)) {
        if (element->currentTimer && !element->currentTimerSalvaged &&
            element->timers.contains(element->currentTimer)) {
            element->currentTimer->retain();
            element->currentTimerSalvaged = true;
        }
        for (Timer* timer : element->timers) timer->setAborted();
        element->timers.clear();
        if (_currentTarget == element) _currentTargetSalvaged = true;
        else removeTimerElement(element);
    }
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
    if (minPriority < 0) unscheduleFrom(_updatesNegList, minPriority);
    if (minPriority <= 0) unscheduleFrom(_updates0List, minPriority);
    unscheduleFrom(_updatesPosList, minPriority);

    _scriptHandlerEntries.clear();
}

void Scheduler::unscheduleScriptEntry(unsigned int scheduleScriptEntryID) {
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
    if (!element) return false;
    for (Timer* timer : element->timers) {
        auto* callbackTimer = dynamic_cast<TimerTargetCallback*>(timer);
        if (callbackTimer && callbackTimer->getKey() == key) return true;
    }
    return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    if (!target || !selector) return false;
    const TimerElement* element = findTimerElement(target);
    if (!element) return false;
    for (Timer* timer : element->timers) {
        auto* selectorTimer = dynamic_cast<TimerTargetSelector*>(timer);
        if (selectorTimer && selectorTimer->getSelector() == selector) return true;
    }
    return false;
}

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
    if (const TimerElement* element = findTimerElement(target)) return element->paused;
    auto it = _hashForUpdates.find(target);
    return it != _hashForUpdates.end() && it->second.entry->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    // An empty function would throw when called; there is nothing to run.
    if (!function) return;
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(std::move(function));
}

// ---------------------------------------------------------------- the tick

void Scheduler::update(float dt) {
    // A tick started from inside an update or timer callback of this same
    // scheduler would free entries the outer walk still stands on.
    if (_updateHashLocked) return;
    _updateHashLocked = true;
    if (_timeScale != 1.0f) dt *= _timeScale;

    // Per-frame updates. Removals are only marked while the lists are walked,
    // so the successor read before each call stays valid.
    for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        for (UpdateEntry* entry = list->head; entry;) {
            UpdateEntry* next = entry->next;
            if (!entry->paused && !entry->markedForDeletion) entry->callback(dt);
            entry = next;
        }
    }

    // Timers, target by target in creation order.
    for (TimerElement* element = _timers.head; element;) {
        _currentTarget = element;
        _currentTargetSalvaged = false;
        if (!element->paused) {
            // The count is read each time: timers added meanwhile are reached.
            for (element->timerIndex = 0; element->timerIndex < static_cast<int>(element->timers.size());
                 ++element->timerIndex) {
                element->currentTimer = element->timers.at(static_cast<std::size_t>(element->timerIndex));
                element->currentTimerSalvaged = false;
                element->currentTimer->update(dt);
                if (element->currentTimerSalvaged) element->currentTimer->release();
                element->currentTimer = nullptr;
            }
        }
        element = element->next;
        if (_currentTargetSalvaged && _currentTarget->timers.empty()) removeTimerElement(_currentTarget);
    }

    for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        for (UpdateEntry* entry = list->head; entry;) {
            UpdateEntry* next = entry->next;
            if (entry->markedForDeletion) removeUpdateEntry(entry->target);
            entry = next;
        }
    }

    _updateHashLocked = false;
    _currentTarget = nullptr;

    // Script entries, last to first. The list may shrink under a callback.
    for (long i = static_cast<long>(_scriptHandlerEntries.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<long>(_scriptHandlerEntries.size())) continue;
        SchedulerScriptHandlerEntry* entry = _scriptHandlerEntries.at(static_cast<std::size_t>(i));
        if (entry->isMarkedForDeletion()) {
            _scriptHandlerEntries.erase(static_cast<std::size_t>(i));
        } else if (!entry->isPaused() && entry->getTimer()) {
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
        functions.swap(_functionsToPerform);
        _functionsToPerform.reserve(30);
    }
    for (auto& function : functions) function();
}

}  // namespace mosaic
