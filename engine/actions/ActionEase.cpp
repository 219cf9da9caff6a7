#include "engine/actions/ActionEase.h"

#include <new>

#include "engine/actions/TweenFunction.h"

namespace mosaic {

namespace {

// Finishes two-phase creation of an ease without parameters (the pool
// that runs out of memory as it takes the ease releases it too).
template <typename T>
T* actionEaseFinish(T* ease, ActionInterval* action) {
    return initAutoreleased(ease, [action](T& made) { return made.initWithAction(action); });
}

}  // namespace

ActionEase::~ActionEase() { safeRelease(_inner); }

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    if (!ActionInterval::initWithDuration(action->getDuration())) return false;
    setRetained(_inner, action);
    return true;
}

ActionEase* ActionEase::clone() const { return nullptr; }

ActionEase* ActionEase::reverse() const { return nullptr; }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    if (_inner) _inner->update(time);
}

EaseRateAction* EaseRateAction::create(ActionInterval* action, float rate) {
    return initAutoreleased(new (std::nothrow) EaseRateAction(),
                            [&](EaseRateAction& ease) { return ease.initWithAction(action, rate); });
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

EaseRateAction* EaseRateAction::clone() const { return nullptr; }

EaseRateAction* EaseRateAction::reverse() const { return nullptr; }

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (!ActionEase::initWithAction(action)) return false;
    _period = period;
    return true;
}

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseBezierAction(), action);
}

void EaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

EaseBezierAction* EaseBezierAction::clone() const {
    EaseBezierAction* copy = _inner ? EaseBezierAction::create(_inner->clone()) : nullptr;
    if (copy) copy->setBezierParamer(_p0, _p1, _p2, _p3);
    return copy;
}

EaseBezierAction* EaseBezierAction::reverse() const {
    EaseBezierAction* reversed = _inner ? EaseBezierAction::create(_inner->reverse()) : nullptr;
    if (reversed) reversed->setBezierParamer(_p3, _p2, _p1, _p0);
    return reversed;
}

void EaseBezierAction::update(float time) {
    if (_inner) _inner->update(easing::bezierAt(_p0, _p1, _p2, _p3, time));
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseExponentialIn(), action);
}

EaseExponentialIn* EaseExponentialIn::clone() const { return _inner ? EaseExponentialIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseExponentialIn::reverse() const { return _inner ? EaseExponentialOut::create(_inner->reverse()) : nullptr; }

void EaseExponentialIn::update(float time) {
    if (_inner) _inner->update(easing::expoEaseIn(time));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseExponentialOut(), action);
}

EaseExponentialOut* EaseExponentialOut::clone() const { return _inner ? EaseExponentialOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseExponentialOut::reverse() const { return _inner ? EaseExponentialIn::create(_inner->reverse()) : nullptr; }

void EaseExponentialOut::update(float time) {
    if (_inner) _inner->update(easing::expoEaseOut(time));
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseExponentialInOut(), action);
}

EaseExponentialInOut* EaseExponentialInOut::clone() const { return _inner ? EaseExponentialInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseExponentialInOut::reverse() const { return _inner ? EaseExponentialInOut::create(_inner->reverse()) : nullptr; }

void EaseExponentialInOut::update(float time) {
    if (_inner) _inner->update(easing::expoEaseInOut(time));
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseSineIn(), action);
}

EaseSineIn* EaseSineIn::clone() const { return _inner ? EaseSineIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseSineIn::reverse() const { return _inner ? EaseSineOut::create(_inner->reverse()) : nullptr; }

void EaseSineIn::update(float time) {
    if (_inner) _inner->update(easing::sineEaseIn(time));
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseSineOut(), action);
}

EaseSineOut* EaseSineOut::clone() const { return _inner ? EaseSineOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseSineOut::reverse() const { return _inner ? EaseSineIn::create(_inner->reverse()) : nullptr; }

void EaseSineOut::update(float time) {
    if (_inner) _inner->update(easing::sineEaseOut(time));
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseSineInOut(), action);
}

EaseSineInOut* EaseSineInOut::clone() const { return _inner ? EaseSineInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseSineInOut::reverse() const { return _inner ? EaseSineInOut::create(_inner->reverse()) : nullptr; }

void EaseSineInOut::update(float time) {
    if (_inner) _inner->update(easing::sineEaseInOut(time));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseBackIn(), action);
}

EaseBackIn* EaseBackIn::clone() const { return _inner ? EaseBackIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseBackIn::reverse() const { return _inner ? EaseBackOut::create(_inner->reverse()) : nullptr; }

void EaseBackIn::update(float time) {
    if (_inner) _inner->update(easing::backEaseIn(time));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseBackOut(), action);
}

EaseBackOut* EaseBackOut::clone() const { return _inner ? EaseBackOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseBackOut::reverse() const { return _inner ? EaseBackIn::create(_inner->reverse()) : nullptr; }

void EaseBackOut::update(float time) {
    if (_inner) _inner->update(easing::backEaseOut(time));
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseBackInOut(), action);
}

EaseBackInOut* EaseBackInOut::clone() const { return _inner ? EaseBackInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseBackInOut::reverse() const { return _inner ? EaseBackInOut::create(_inner->reverse()) : nullptr; }

void EaseBackInOut::update(float time) {
    if (_inner) _inner->update(easing::backEaseInOut(time));
}

EaseQuadraticActionIn* EaseQuadraticActionIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuadraticActionIn(), action);
}

EaseQuadraticActionIn* EaseQuadraticActionIn::clone() const { return _inner ? EaseQuadraticActionIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuadraticActionIn::reverse() const { return _inner ? EaseQuadraticActionIn::create(_inner->reverse()) : nullptr; }

void EaseQuadraticActionIn::update(float time) {
    if (_inner) _inner->update(easing::quadEaseIn(time));
}

EaseQuadraticActionOut* EaseQuadraticActionOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuadraticActionOut(), action);
}

EaseQuadraticActionOut* EaseQuadraticActionOut::clone() const { return _inner ? EaseQuadraticActionOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuadraticActionOut::reverse() const { return _inner ? EaseQuadraticActionOut::create(_inner->reverse()) : nullptr; }

void EaseQuadraticActionOut::update(float time) {
    if (_inner) _inner->update(easing::quadEaseOut(time));
}

EaseQuadraticActionInOut* EaseQuadraticActionInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuadraticActionInOut(), action);
}

EaseQuadraticActionInOut* EaseQuadraticActionInOut::clone() const { return _inner ? EaseQuadraticActionInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuadraticActionInOut::reverse() const { return _inner ? EaseQuadraticActionInOut::create(_inner->reverse()) : nullptr; }

void EaseQuadraticActionInOut::update(float time) {
    if (_inner) _inner->update(easing::quadEaseInOut(time));
}

EaseQuarticActionIn* EaseQuarticActionIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuarticActionIn(), action);
}

EaseQuarticActionIn* EaseQuarticActionIn::clone() const { return _inner ? EaseQuarticActionIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuarticActionIn::reverse() const { return _inner ? EaseQuarticActionIn::create(_inner->reverse()) : nullptr; }

void EaseQuarticActionIn::update(float time) {
    if (_inner) _inner->update(easing::quartEaseIn(time));
}

EaseQuarticActionOut* EaseQuarticActionOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuarticActionOut(), action);
}

EaseQuarticActionOut* EaseQuarticActionOut::clone() const { return _inner ? EaseQuarticActionOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuarticActionOut::reverse() const { return _inner ? EaseQuarticActionOut::create(_inner->reverse()) : nullptr; }

void EaseQuarticActionOut::update(float time) {
    if (_inner) _inner->update(easing::quartEaseOut(time));
}

EaseQuarticActionInOut* EaseQuarticActionInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuarticActionInOut(), action);
}

EaseQuarticActionInOut* EaseQuarticActionInOut::clone() const { return _inner ? EaseQuarticActionInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuarticActionInOut::reverse() const { return _inner ? EaseQuarticActionInOut::create(_inner->reverse()) : nullptr; }

void EaseQuarticActionInOut::update(float time) {
    if (_inner) _inner->update(easing::quartEaseInOut(time));
}

EaseQuinticActionIn* EaseQuinticActionIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuinticActionIn(), action);
}

EaseQuinticActionIn* EaseQuinticActionIn::clone() const { return _inner ? EaseQuinticActionIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuinticActionIn::reverse() const { return _inner ? EaseQuinticActionIn::create(_inner->reverse()) : nullptr; }

void EaseQuinticActionIn::update(float time) {
    if (_inner) _inner->update(easing::quintEaseIn(time));
}

EaseQuinticActionOut* EaseQuinticActionOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuinticActionOut(), action);
}

EaseQuinticActionOut* EaseQuinticActionOut::clone() const { return _inner ? EaseQuinticActionOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuinticActionOut::reverse() const { return _inner ? EaseQuinticActionOut::create(_inner->reverse()) : nullptr; }

void EaseQuinticActionOut::update(float time) {
    if (_inner) _inner->update(easing::quintEaseOut(time));
}

EaseQuinticActionInOut* EaseQuinticActionInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseQuinticActionInOut(), action);
}

EaseQuinticActionInOut* EaseQuinticActionInOut::clone() const { return _inner ? EaseQuinticActionInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseQuinticActionInOut::reverse() const { return _inner ? EaseQuinticActionInOut::create(_inner->reverse()) : nullptr; }

void EaseQuinticActionInOut::update(float time) {
    if (_inner) _inner->update(easing::quintEaseInOut(time));
}

EaseCircleActionIn* EaseCircleActionIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseCircleActionIn(), action);
}

EaseCircleActionIn* EaseCircleActionIn::clone() const { return _inner ? EaseCircleActionIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseCircleActionIn::reverse() const { return _inner ? EaseCircleActionIn::create(_inner->reverse()) : nullptr; }

void EaseCircleActionIn::update(float time) {
    if (_inner) _inner->update(easing::circEaseIn(time));
}

EaseCircleActionOut* EaseCircleActionOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseCircleActionOut(), action);
}

EaseCircleActionOut* EaseCircleActionOut::clone() const { return _inner ? EaseCircleActionOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseCircleActionOut::reverse() const { return _inner ? EaseCircleActionOut::create(_inner->reverse()) : nullptr; }

void EaseCircleActionOut::update(float time) {
    if (_inner) _inner->update(easing::circEaseOut(time));
}

EaseCircleActionInOut* EaseCircleActionInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseCircleActionInOut(), action);
}

EaseCircleActionInOut* EaseCircleActionInOut::clone() const { return _inner ? EaseCircleActionInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseCircleActionInOut::reverse() const { return _inner ? EaseCircleActionInOut::create(_inner->reverse()) : nullptr; }

void EaseCircleActionInOut::update(float time) {
    if (_inner) _inner->update(easing::circEaseInOut(time));
}

EaseCubicActionIn* EaseCubicActionIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseCubicActionIn(), action);
}

EaseCubicActionIn* EaseCubicActionIn::clone() const { return _inner ? EaseCubicActionIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseCubicActionIn::reverse() const { return _inner ? EaseCubicActionIn::create(_inner->reverse()) : nullptr; }

void EaseCubicActionIn::update(float time) {
    if (_inner) _inner->update(easing::cubicEaseIn(time));
}

EaseCubicActionOut* EaseCubicActionOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseCubicActionOut(), action);
}

EaseCubicActionOut* EaseCubicActionOut::clone() const { return _inner ? EaseCubicActionOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseCubicActionOut::reverse() const { return _inner ? EaseCubicActionOut::create(_inner->reverse()) : nullptr; }

void EaseCubicActionOut::update(float time) {
    if (_inner) _inner->update(easing::cubicEaseOut(time));
}

EaseCubicActionInOut* EaseCubicActionInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseCubicActionInOut(), action);
}

EaseCubicActionInOut* EaseCubicActionInOut::clone() const { return _inner ? EaseCubicActionInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseCubicActionInOut::reverse() const { return _inner ? EaseCubicActionInOut::create(_inner->reverse()) : nullptr; }

void EaseCubicActionInOut::update(float time) {
    if (_inner) _inner->update(easing::cubicEaseInOut(time));
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseBounceIn(), action);
}

EaseBounceIn* EaseBounceIn::clone() const { return _inner ? EaseBounceIn::create(_inner->clone()) : nullptr; }

ActionEase* EaseBounceIn::reverse() const { return _inner ? EaseBounceOut::create(_inner->reverse()) : nullptr; }

void EaseBounceIn::update(float time) {
    if (_inner) _inner->update(easing::bounceEaseIn(time));
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseBounceOut(), action);
}

EaseBounceOut* EaseBounceOut::clone() const { return _inner ? EaseBounceOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseBounceOut::reverse() const { return _inner ? EaseBounceIn::create(_inner->reverse()) : nullptr; }

void EaseBounceOut::update(float time) {
    if (_inner) _inner->update(easing::bounceEaseOut(time));
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return actionEaseFinish(new (std::nothrow) EaseBounceInOut(), action);
}

EaseBounceInOut* EaseBounceInOut::clone() const { return _inner ? EaseBounceInOut::create(_inner->clone()) : nullptr; }

ActionEase* EaseBounceInOut::reverse() const { return _inner ? EaseBounceInOut::create(_inner->reverse()) : nullptr; }

void EaseBounceInOut::update(float time) {
    if (_inner) _inner->update(easing::bounceEaseInOut(time));
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action) { return create(action, EaseElastic::DEFAULT_PERIOD); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return initAutoreleased(new (std::nothrow) EaseElasticIn(),
                            [&](EaseElasticIn& ease) { return ease.initWithAction(action, period); });
}

EaseElasticIn* EaseElasticIn::clone() const { return _inner ? EaseElasticIn::create(_inner->clone(), _period) : nullptr; }

EaseElastic* EaseElasticIn::reverse() const { return _inner ? EaseElasticOut::create(_inner->reverse(), _period) : nullptr; }

void EaseElasticIn::update(float time) {
    if (_inner) _inner->update(easing::elasticEaseIn(time, _period));
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action) { return create(action, EaseElastic::DEFAULT_PERIOD); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return initAutoreleased(new (std::nothrow) EaseElasticOut(),
                            [&](EaseElasticOut& ease) { return ease.initWithAction(action, period); });
}

EaseElasticOut* EaseElasticOut::clone() const { return _inner ? EaseElasticOut::create(_inner->clone(), _period) : nullptr; }

EaseElastic* EaseElasticOut::reverse() const { return _inner ? EaseElasticIn::create(_inner->reverse(), _period) : nullptr; }

void EaseElasticOut::update(float time) {
    if (_inner) _inner->update(easing::elasticEaseOut(time, _period));
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action) { return create(action, EaseElastic::DEFAULT_PERIOD); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return initAutoreleased(new (std::nothrow) EaseElasticInOut(),
                            [&](EaseElasticInOut& ease) { return ease.initWithAction(action, period); });
}

EaseElasticInOut* EaseElasticInOut::clone() const { return _inner ? EaseElasticInOut::create(_inner->clone(), _period) : nullptr; }

EaseElastic* EaseElasticInOut::reverse() const { return _inner ? EaseElasticInOut::create(_inner->reverse(), _period) : nullptr; }

void EaseElasticInOut::update(float time) {
    if (_inner) _inner->update(easing::elasticEaseInOut(time, _period));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return initAutoreleased(new (std::nothrow) EaseIn(),
                            [&](EaseIn& ease) { return ease.initWithAction(action, rate); });
}

EaseIn* EaseIn::clone() const { return _inner ? EaseIn::create(_inner->clone(), _rate) : nullptr; }

EaseRateAction* EaseIn::reverse() const { return _inner ? EaseIn::create(_inner->reverse(), 1.0f / _rate) : nullptr; }

void EaseIn::update(float time) {
    if (_inner) _inner->update(easing::easeIn(time, _rate));
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return initAutoreleased(new (std::nothrow) EaseOut(),
                            [&](EaseOut& ease) { return ease.initWithAction(action, rate); });
}

EaseOut* EaseOut::clone() const { return _inner ? EaseOut::create(_inner->clone(), _rate) : nullptr; }

EaseRateAction* EaseOut::reverse() const { return _inner ? EaseOut::create(_inner->reverse(), 1.0f / _rate) : nullptr; }

void EaseOut::update(float time) {
    if (_inner) _inner->update(easing::easeOut(time, _rate));
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return initAutoreleased(new (std::nothrow) EaseInOut(),
                            [&](EaseInOut& ease) { return ease.initWithAction(action, rate); });
}

EaseInOut* EaseInOut::clone() const { return _inner ? EaseInOut::create(_inner->clone(), _rate) : nullptr; }

EaseRateAction* EaseInOut::reverse() const { return _inner ? EaseInOut::create(_inner->reverse(), _rate) : nullptr; }

void EaseInOut::update(float time) {
    if (_inner) _inner->update(easing::easeInOut(time, _rate));
}

}  // namespace mosaic
