/*
 * Moves the in scene from one window length outside the view to the origin, then finishes the
 * transition. TransitionMoveInL runs the whole course, and the other kinds override only
 * placeInScene, because the target is the same from every side.
 */
#include "engine/actions/TransitionMoveIn.h"

#include <new>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Director.h"

namespace mosaic {

TransitionMoveInL* TransitionMoveInL::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionMoveInL(),
                            [&](TransitionMoveInL& t) { return t.initWithDuration(duration, scene); });
}

// Each kind needs its own create: the inherited one would build a TransitionMoveInL, which starts
// from the left.
TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionMoveInR(),
                            [&](TransitionMoveInR& t) { return t.initWithDuration(duration, scene); });
}

TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionMoveInT(),
                            [&](TransitionMoveInT& t) { return t.initWithDuration(duration, scene); });
}

TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionMoveInB(),
                            [&](TransitionMoveInB& t) { return t.initWithDuration(duration, scene); });
}

void TransitionMoveInL::enterTransition() {
    // Must come before the action runs, since MoveTo starts from wherever the scene stands at that
    // moment.
    placeInScene();
    _inScene->runAction(Sequence::create(easeActionWithAction(action()), CallFunc::create([this] { finish(); })));
}

ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Vec2(0.0f, 0.0f)); }

ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

// In a window 960 wide the scene starts at x = -960, so a window-sized scene just touches the left
// edge from outside.
void TransitionMoveInL::placeInScene() { _inScene->setPosition(-_director->getWinSize().width, 0.0f); }

void TransitionMoveInR::placeInScene() { _inScene->setPosition(_director->getWinSize().width, 0.0f); }

// The y axis points up, so a positive height lies above the window.
void TransitionMoveInT::placeInScene() { _inScene->setPosition(0.0f, _director->getWinSize().height); }

void TransitionMoveInB::placeInScene() { _inScene->setPosition(0.0f, -_director->getWinSize().height); }

}  // namespace mosaic
