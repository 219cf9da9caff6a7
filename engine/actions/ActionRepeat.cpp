/*
 * Wraps one action in another that changes how often, in which direction or on which node it runs.
 * Each wrapper holds a reference to its inner action, released in the destructor, and passes start
 * and progress on to it. Repeat, ReverseTime and TargetedAction do this in update through
 * updateThroughScript, while RepeatForever overrides step and drives the inner action's own clock.
 * The inner action must be started before it gets progress, which is why each startWithTarget
 * forwards the start.
 */
#include "engine/actions/ActionRepeat.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/scene/Node.h"

namespace mosaic {

namespace {

// Ends the two-step creation: a successful object is handed to the autorelease pool, a failed one
// is deleted. Deleting a null action has no effect, so a failed allocation also ends in null.
template <class T>
T* actionRepeatFinish(T* action, bool ok) {
    if (action && ok) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

}  // namespace

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    auto* repeat = new (std::nothrow) Repeat();
    return actionRepeatFinish(repeat, repeat && repeat->initWithAction(action, times));
}

Repeat::~Repeat() { safeRelease(_innerAction); }

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    // The wrapper lasts as long as all runs together: 4 runs of 2 seconds give 8.
    initWithDuration(action->getDuration() * static_cast<float>(times));
    _times = times;
    setRetained(_innerAction, action);
    // Remembered because update gives an instant action no partial progress.
    _actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
    _total = 0;
    return true;
}

void Repeat::setInnerAction(FiniteTimeAction* action) { setRetained(_innerAction, action); }

Repeat* Repeat::clone() const {
    if (!_innerAction) return nullptr;
    // The copy gets its own inner action, as two Repeats sharing one would overwrite its running
    // state.
    return Repeat::create(_innerAction->clone(), _times);
}

Repeat* Repeat::reverse() const {
    if (!_innerAction) return nullptr;
    return Repeat::create(_innerAction->reverse(), _times);
}

void Repeat::startWithTarget(Node* target) {
    _total = 0;
    // Progress at which the first run ends: 2 seconds out of 8 give 0.25.
    _nextDt = _innerAction ? _innerAction->getDuration() / _duration : 0.0f;
    ActionInterval::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    if (_innerAction) _innerAction->stop();
    ActionInterval::stop();
}

// Counts finished runs instead of elapsed time, so a Repeat of 0 times is done at once.
bool Repeat::isDone() const { return _total == _times; }

// Maps the overall progress to runs of the inner action. With 4 equal runs and none finished, a
// jump to 0.6 completes two runs in the loop, moves _nextDt from 0.25 to 0.75 and leaves 0.1 of
// overall progress, which is 0.1 / 0.25 = 0.4 of the third run.
void Repeat::update(float dt) {
    if (!_innerAction) return;
    const float runShare = _innerAction->getDuration() / _duration;

    if (dt >= _nextDt) {
        bool firstPass = true;
        while (_total < _times && (firstPass || dt >= _nextDt)) {
            firstPass = false;
            // Each run is brought to its exact end before the restart, so an action that reads its
            // target's state at start begins from a finished run, even if a long frame skipped
            // several ends.
            updateThroughScript(_innerAction, 1.0f);
            _total++;
            _innerAction->stop();
            _innerAction->startWithTarget(_target);
            _nextDt = runShare * static_cast<float>(_total + 1);
        }

        // Float error can leave the last run's end just above 1: end it here
        // so the last run finishes exactly at progress 1.
        if (std::fabs(dt - 1.0f) < FLT_EPSILON && _total < _times) {
            updateThroughScript(_innerAction, 1.0f);
            _total++;
        }

        if (!_actionInstant) {
            // The loop has already restarted the inner action after the last run, so that extra
            // start is stopped again here.
            if (_total == _times) {
                _innerAction->stop();
            } else {
                // The part of this frame's progress past the end of the last
                // run, as a progress of the current run.
                const float intoRun = dt - (_nextDt - runShare);
                updateThroughScript(_innerAction, runShare > 0.0f ? intoRun / runShare : intoRun);
            }
        }
    } else {
        // No run ended in this frame. With 4 runs, 0.6 gives 2.4, whose fraction 0.4 is the
        // progress of the third run.
        updateThroughScript(_innerAction, std::fmod(dt * static_cast<float>(_times), 1.0f));
    }
}

// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new (std::nothrow) RepeatForever();
    return actionRepeatFinish(repeat, repeat && repeat->initWithAction(action));
}

RepeatForever::~RepeatForever() { safeRelease(_innerAction); }

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    setRetained(_innerAction, action);
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) { setRetained(_innerAction, action); }

RepeatForever* RepeatForever::clone() const {
    if (!_innerAction) return nullptr;
    return RepeatForever::create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() const {
    if (!_innerAction) return nullptr;
    return RepeatForever::create(_innerAction->reverse());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

// Feeds frame time straight to the inner action, so this wrapper needs no duration or progress of
// its own.
void RepeatForever::step(float dt) {
    if (!_innerAction) return;
    _innerAction->step(dt);
    if (!_innerAction->isDone()) return;

    // Time past the end of one run counts in the next.
    const float duration = _innerAction->getDuration();
    float diff = _innerAction->getElapsed() - duration;
    // Whole runs missed in a long frame are dropped: with a duration of 2 and 5 elapsed, diff is 3
    // and becomes 1, so the new run starts one second in.
    if (diff > duration) diff = std::fmod(diff, duration);
    _innerAction->startWithTarget(_target);
    // The first step after a start only clears the first-tick state.
    _innerAction->step(0.0f);
    _innerAction->step(diff);
}

bool RepeatForever::isDone() const { return false; }

// ReverseTime

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    // The ReverseTime always runs its own copy.
    FiniteTimeAction* copy = action->clone();
    if (!copy) return nullptr;
    auto* reverse = new (std::nothrow) ReverseTime();
    return actionRepeatFinish(reverse, reverse && reverse->initWithAction(copy));
}

ReverseTime::~ReverseTime() { safeRelease(_other); }

// Retains the action as given without copying it; create makes the copy beforehand.
bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    if (!action) return false;
    initWithDuration(action->getDuration());
    setRetained(_other, action);
    return true;
}

ReverseTime* ReverseTime::clone() const {
    if (!_other) return nullptr;
    FiniteTimeAction* copy = _other->clone();
    if (!copy) return nullptr;
    // Built directly because create would copy the copy once more.
    auto* reverse = new (std::nothrow) ReverseTime();
    return actionRepeatFinish(reverse, reverse && reverse->initWithAction(copy));
}

ActionInterval* ReverseTime::reverse() const {
    if (!_other) return nullptr;
    FiniteTimeAction* forward = _other->clone();
    if (!forward) return nullptr;
    if (auto* interval = dynamic_cast<ActionInterval*>(forward)) return interval;
    // An instant action is carried by a one-action sequence, which behaves
    // like the action alone.
    return Sequence::create(forward, nullptr);
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_other) _other->startWithTarget(target);
}

void ReverseTime::stop() {
    if (_other) _other->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float time) {
    // A time of 0.25 puts the inner action at 0.75, so it begins at its end state and finishes at
    // its start state.
    if (_other) updateThroughScript(_other, 1.0f - time);
}

// TargetedAction

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* targeted = new (std::nothrow) TargetedAction();
    return actionRepeatFinish(targeted, targeted && targeted->initWithTarget(target, action));
}

TargetedAction::~TargetedAction() {
    safeRelease(_forcedTarget);
    safeRelease(_action);
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!action) return false;
    initWithDuration(action->getDuration());
    // The node is retained too, so it stays alive while this action refers to it.
    setRetained(_forcedTarget, target);
    setRetained(_action, action);
    return true;
}

// Takes effect at the next startWithTarget, where the node is handed to the inner action.
void TargetedAction::setForcedTarget(Node* forcedTarget) { setRetained(_forcedTarget, forcedTarget); }

TargetedAction* TargetedAction::clone() const {
    if (!_action) return nullptr;
    // The copy acts on the same node but with an inner action of its own.
    return TargetedAction::create(_forcedTarget, _action->clone());
}

TargetedAction* TargetedAction::reverse() const {
    if (!_action) return nullptr;
    return TargetedAction::create(_forcedTarget, _action->reverse());
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The base class is started on the node passed in, the inner action on the forced one.
    if (_action) _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop() {
    if (_action) _action->stop();
}

void TargetedAction::update(float time) {
    if (_action) updateThroughScript(_action, time);
}

}  // namespace mosaic
