#include "engine/actions/TransitionRotoZoom.h"

#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/foundation/Director.h"

namespace mosaic {

TransitionRotoZoom* TransitionRotoZoom::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionRotoZoom(),
                            [&](TransitionRotoZoom& t) { return t.initWithDuration(duration, scene); });
}

void TransitionRotoZoom::enterTransition() {
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));

    const float half = _duration / 2;
    auto* rotoZoom = Sequence::create(Spawn::create(ScaleBy::create(half, 0.001f), RotateBy::create(half, 720.0f)),
                                      DelayTime::create(half));
    _outScene->runAction(rotoZoom);
    _inScene->runAction(Sequence::create(rotoZoom->reverse(), CallFunc::create([this] { finish(); })));
}

TransitionJumpZoom* TransitionJumpZoom::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionJumpZoom(),
                            [&](TransitionJumpZoom& t) { return t.initWithDuration(duration, scene); });
}

void TransitionJumpZoom::enterTransition() {
    const Size size = _director->getWinSize();
    _inScene->setScale(0.5f);
    _inScene->setPosition(size.width, 0.0f);
    _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
    _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));

    const float quarter = _duration / 4;
    auto* jump = JumpBy::create(quarter, Vec2(-size.width, 0.0f), size.width / 4, 2);
    auto* scaleIn = ScaleTo::create(quarter, 1.0f);
    auto* scaleOut = ScaleTo::create(quarter, 0.5f);
    auto* jumpZoomOut = Sequence::create(scaleOut, jump);
    auto* jumpZoomIn = Sequence::create(jump->clone(), scaleIn);
    _outScene->runAction(jumpZoomOut);
    _inScene->runAction(Sequence::create(DelayTime::create(_duration / 2), jumpZoomIn,
                                         CallFunc::create([this] { finish(); })));
}

}  // namespace mosaic
