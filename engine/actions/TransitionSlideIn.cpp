#include "engine/actions/TransitionSlideIn.h"

#include <new>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Director.h"

namespace mosaic {

namespace {
// The scenes overlap by this much so no gap opens at the seam.
constexpr float kSlideSeamOverlap = 0.5f;
}  // namespace

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionSlideInL(),
                            [&](TransitionSlideInL& t) { return t.initWithDuration(duration, scene); });
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionSlideInR(),
                            [&](TransitionSlideInR& t) { return t.initWithDuration(duration, scene); });
}

TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionSlideInT(),
                            [&](TransitionSlideInT& t) { return t.initWithDuration(duration, scene); });
}

TransitionSlideInB* TransitionSlideInB::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionSlideInB(),
                            [&](TransitionSlideInB& t) { return t.initWithDuration(duration, scene); });
}

void TransitionSlideInL::enterTransition() {
    placeInScene();
    ActionInterval* in = action();
    ActionInterval* out = action();
    _inScene->runAction(easeActionWithAction(in));
    _outScene->runAction(Sequence::create(easeActionWithAction(out), CallFunc::create([this] { finish(); })));
}

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void TransitionSlideInL::chooseSceneOrder() { _isInSceneOnTop = false; }
void TransitionSlideInR::chooseSceneOrder() { _isInSceneOnTop = true; }
void TransitionSlideInT::chooseSceneOrder() { _isInSceneOnTop = false; }
void TransitionSlideInB::chooseSceneOrder() { _isInSceneOnTop = true; }

void TransitionSlideInL::placeInScene() {
    _inScene->setPosition(-(_director->getWinSize().width - kSlideSeamOverlap), 0.0f);
}
void TransitionSlideInR::placeInScene() {
    _inScene->setPosition(_director->getWinSize().width - kSlideSeamOverlap, 0.0f);
}
void TransitionSlideInT::placeInScene() {
    _inScene->setPosition(0.0f, _director->getWinSize().height - kSlideSeamOverlap);
}
void TransitionSlideInB::placeInScene() {
    _inScene->setPosition(0.0f, -(_director->getWinSize().height - kSlideSeamOverlap));
}

ActionInterval* TransitionSlideInL::action() {
    return MoveBy::create(_duration, Vec2(_director->getWinSize().width - kSlideSeamOverlap, 0.0f));
}
ActionInterval* TransitionSlideInR::action() {
    return MoveBy::create(_duration, Vec2(-(_director->getWinSize().width - kSlideSeamOverlap), 0.0f));
}
ActionInterval* TransitionSlideInT::action() {
    return MoveBy::create(_duration, Vec2(0.0f, -(_director->getWinSize().height - kSlideSeamOverlap)));
}
ActionInterval* TransitionSlideInB::action() {
    return MoveBy::create(_duration, Vec2(0.0f, _director->getWinSize().height - kSlideSeamOverlap));
}

}  // namespace mosaic
