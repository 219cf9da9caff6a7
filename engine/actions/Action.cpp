/*
 * Supplies the inert defaults that concrete actions override, plus two actions that work through
 * another object. Speed passes start, step and stop on to a retained inner interval action and
 * scales the time of each step. Follow ignores time and moves its target on each step, so that a
 * retained followed node appears at the screen centre. Both must be initialised before they are
 * started, and starting sets the target that stop later clears.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <new>

#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/StringUtils.h"
#include "engine/scene/Node.h"

namespace mosaic {

Action::Action() {
    // The script kind is read once, here, so an engine installed later does not change it. Without
    // a manager or an engine it stays 0.
    if (ScriptEngineManager* manager = ScriptEngineManager::peekInstance()) {
        if (ScriptEngineProtocol* engine = manager->getScriptEngine()) _scriptType = engine->getScriptType();
    }
}

Action::~Action() = default;

std::string Action::description() const { return StringUtils::format("<Action | Tag = %d", _tag); }

Action* Action::clone() const { return nullptr; }

Action* Action::reverse() const { return nullptr; }

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

void Action::step(float dt) { (void)dt; }

void Action::update(float time) { (void)time; }

bool Action::offerUpdateToScript(Action* action, float progress) const {
    // Checking the stored kind first means that actions made under another host never send the
    // event.
    if (_scriptType != kScriptTypeJavascript) return false;
    return ScriptEngineManager::sendActionEventToJS(action, kActionUpdate, &progress);
}

void Action::updateThroughScript(Action* inner, float progress) const {
    if (!inner) return;
    if (offerUpdateToScript(inner, progress)) return;
    inner->update(progress);
}

FiniteTimeAction* FiniteTimeAction::clone() const { return nullptr; }

FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

// Speed

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) return nullptr;
    return initAutoreleased(new (std::nothrow) Speed(),
                            [&](Speed& result) { return result.initWithAction(action, speed); });
}

Speed::~Speed() { safeRelease(_innerAction); }

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    setRetained(_innerAction, action);
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) { setRetained(_innerAction, action); }

Speed* Speed::clone() const {
    if (!_innerAction) return nullptr;
    // A null clone of the inner action makes create return null as well, so no Speed without an
    // inner action comes out of here.
    return Speed::create(_innerAction->clone(), _speed);
}

Speed* Speed::reverse() const {
    if (!_innerAction) return nullptr;
    return Speed::create(_innerAction->reverse(), _speed);
}

// A missing inner action counts as done, so a runner does not keep an empty Speed forever.
bool Speed::isDone() const { return !_innerAction || _innerAction->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_innerAction) _innerAction->startWithTarget(target);
}

void Speed::stop() {
    // The inner action holds its own target and needs its own stop; a Blink, for example, restores
    // visibility there.
    if (_innerAction) _innerAction->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // At speed 2 a frame of 0.1 s advances the inner action by 0.2 s, so a 4 s action ends after 2
    // s. Speed 0 holds it still.
    if (_innerAction) _innerAction->step(dt * _speed);
}

// Follow

Follow* Follow::create(Node* followedNode, const Rect& rect) {
    if (!followedNode) return nullptr;
    return initAutoreleased(new (std::nothrow) Follow(),
                            [&](Follow& follow) { return follow.initWithTarget(followedNode, rect); });
}

Follow::~Follow() { safeRelease(_followedNode); }

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
    if (!followedNode) return false;
    setRetained(_followedNode, followedNode);
    _worldRect = rect;
    // A rectangle equal to Rect::ZERO means that following is unbounded.
    _boundarySet = !rect.equals(Rect::ZERO);
    _boundaryFullyCovered = false;

    // The window size is read only here; a later resize does not alter the limits of this action.
    const Size winSize = Director::getInstance()->getWinSize();
    _fullScreenSize = Vec2(winSize.width, winSize.height);
    _halfScreenSize = _fullScreenSize * 0.5f;

    if (_boundarySet) {
        const float x = rect.origin.x;
        const float y = rect.origin.y;
        const float w = rect.size.width;
        const float h = rect.size.height;
        // The limits are positions of the target, not of the followed node. A 960x640 world at the
        // origin on a 480x320 screen gives x from -480 to 0 and y from -320 to 0.
        _leftBoundary = -((x + w) - _fullScreenSize.x);
        _rightBoundary = -x;
        _topBoundary = -y;
        _bottomBoundary = -((y + h) - _fullScreenSize.y);

        // A world 300 wide on a 480 screen gives left 180 and right 0; both become 90, which
        // leaves equal margins.
        if (_rightBoundary < _leftBoundary) {
            // The world is narrower than the screen: keep it centred.
            _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) / 2;
        }
        if (_topBoundary < _bottomBoundary) {
            _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) / 2;
        }
        if (_topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary) _boundaryFullyCovered = true;
    }
    return true;
}

Follow* Follow::clone() const { return Follow::create(_followedNode, _worldRect); }

Follow* Follow::reverse() const { return clone(); }

// Following has no duration; it ends when the followed node stops running.
bool Follow::isDone() const { return !_followedNode || !_followedNode->isRunning(); }

void Follow::step(float dt) {
    (void)dt;
    if (!_target || !_followedNode) return;
    if (_boundarySet) {
        if (_boundaryFullyCovered) return;
        // With the limits above, a node at (700, 100) gives (240, 160) - (700, 100) = (-460, 60),
        // and y is then clamped to 0.
        const Vec2 p = _halfScreenSize - _followedNode->getPosition();
        // std::clamp requires its low bound not to exceed the high one, which min and max ensure.
        const float x = std::clamp(p.x, std::min(_leftBoundary, _rightBoundary), std::max(_leftBoundary, _rightBoundary));
        const float y = std::clamp(p.y, std::min(_bottomBoundary, _topBoundary), std::max(_bottomBoundary, _topBoundary));
        _target->setPosition(x, y);
        return;
    }
    _target->setPosition(_halfScreenSize - _followedNode->getPosition());
}

void Follow::stop() { Action::stop(); }

}  // namespace mosaic
