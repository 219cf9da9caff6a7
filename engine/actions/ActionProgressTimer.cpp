/*
 * Animates the percentage of a ProgressTimer node by linear interpolation. At start both actions
 * cast the target once, and ProgressTo also reads its starting percentage there. Each update then
 * asks actionProgressTimerOf for the timer and sets the percentage from the progress it is given.
 * A target of another type makes the updates do nothing.
 */
#include "engine/actions/ActionProgressTimer.h"

#include <new>

#include "engine/foundation/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace mosaic {
namespace {

// The target as a timer, reusing the cast made at start while the target
// has not been changed since.
ProgressTimer* actionProgressTimerOf(Node* target, ProgressTimer* cached) {
    if (!target) return nullptr;
    // Comparing addresses spares a dynamic_cast per frame. If the target has been replaced since
    // the start, the cached pointer no longer matches and the new target is cast afresh.
    if (cached && static_cast<Node*>(cached) == target) return cached;
    return dynamic_cast<ProgressTimer*>(target);
}

// A null target gives null without a message; the warning is for a node of the wrong type.
ProgressTimer* actionProgressTimerCheckedStart(Node* target, const char* actionName) {
    ProgressTimer* timer = dynamic_cast<ProgressTimer*>(target);
    if (target && !timer) {
        // One flag serves both actions for the life of the process, so after ProgressTo has
        // warned, ProgressFromTo stays silent too.
        static bool warned = false;
        if (!warned) {
            log("%s: the target is not a ProgressTimer; its percentage is not animated", actionName);
            warned = true;
        }
    }
    return timer;
}

}  // namespace

// ---------------------------------------------------------------- ProgressTo

ProgressTo* ProgressTo::create(float duration, float percent) {
    return initAutoreleased(new (std::nothrow) ProgressTo(),
                            [&](ProgressTo& action) { return action.initWithDuration(duration, percent); });
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const { return ProgressTo::create(_duration, _to); }

ProgressTo* ProgressTo::reverse() const { return nullptr; }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = actionProgressTimerCheckedStart(target, "ProgressTo");
    // Read at start rather than at creation, so a restarted action continues from what the timer
    // shows then.
    if (_timer) _from = _timer->getPercentage();
}

void ProgressTo::update(float time) {
    ProgressTimer* timer = actionProgressTimerOf(_target, _timer);
    // From 20 to 80, a time of 0.25 gives 20 + 60 * 0.25 = 35.
    if (timer) timer->setPercentage(_from + (_to - _from) * time);
}

// ---------------------------------------------------------------- ProgressFromTo

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return initAutoreleased(new (std::nothrow) ProgressFromTo(),
                            [&](ProgressFromTo& action) { return action.initWithDuration(duration, fromPercentage, toPercentage); });
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = toPercentage;
    _from = fromPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return ProgressFromTo::create(_duration, _from, _to); }

ProgressFromTo* ProgressFromTo::reverse() const { return ProgressFromTo::create(_duration, _to, _from); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The timer is not moved here; it takes the from value when an update with time 0 arrives.
    _timer = actionProgressTimerCheckedStart(target, "ProgressFromTo");
}

void ProgressFromTo::update(float time) {
    ProgressTimer* timer = actionProgressTimerOf(_target, _timer);
    if (timer) timer->setPercentage(_from + (_to - _from) * time);
}

}  // namespace mosaic
