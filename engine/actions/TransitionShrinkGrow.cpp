#include "engine/actions/TransitionShrinkGrow.h"

#include <new>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"

namespace mosaic {

TransitionShrinkGrow* TransitionShrinkGrow::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionShrinkGrow(),
                            [&](TransitionShrinkGrow& t) { return t.initWithDuration(duration, scene); });
}

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void TransitionShrinkGrow::enterTransition() {
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    _inScene->setAnchorPoint(Vec2(2 / 3.0f, 0.5f));
    _outScene->setAnchorPoint(Vec2(1 / 3.0f, 0.5f));
    _inScene->runAction(easeActionWithAction(ScaleTo::create(_duration, 1.0f)));
    _outScene->runAction(Sequence::create(easeActionWithAction(ScaleTo::create(_duration, 0.01f)),
                                          CallFunc::create([this] { finish(); })));
}

}  // namespace mosaic
