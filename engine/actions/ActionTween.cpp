/*
 * Drives one float on a delegate node: starting stores the span between the two ends and the
 * target cast to a delegate, and updates hand that delegate the interpolated value with the key.
 * Reversing and cloning build new actions from the stored parameters, not from running state.
 */
#include "engine/actions/ActionTween.h"

#include <new>

#include "engine/foundation/Log.h"
#include "engine/scene/Node.h"

namespace mosaic {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return initAutoreleased(new (std::nothrow) ActionTween(),
                            [&](ActionTween& tween) { return tween.initWithDuration(duration, key, from, to); });
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _key = key;
    _to = to;
    _from = from;
    return true;
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
    _delegate = dynamic_cast<ActionTweenDelegate*>(target);
    if (target && !_delegate)
        log("ActionTween: the target of the tween \"%s\" is not an ActionTweenDelegate; nothing is tweened",
            _key.c_str());
}

void ActionTween::update(float dt) {
    // Counts back from the end, so a dt of 1 gives _to without rounding. From 10 to 30 the delta
    // is 20, and a dt of 0.25 gives 30 - 20 * 0.75 = 15.
    if (_target && _delegate) _delegate->updateTweenAction(_to - _delta * (1 - dt), _key);
}

ActionTween* ActionTween::reverse() const { return ActionTween::create(_duration, _key, _to, _from); }

ActionTween* ActionTween::clone() const { return ActionTween::create(_duration, _key, _from, _to); }

}  // namespace mosaic
