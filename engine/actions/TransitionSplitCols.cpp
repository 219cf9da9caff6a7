#include "engine/actions/TransitionSplitCols.h"

#include <new>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionGrid.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTiledGrid.h"
#include "engine/scene/NodeGrid.h"

namespace mosaic {

TransitionSplitCols::TransitionSplitCols() {
    _gridProxy = NodeGrid::create();
    if (_gridProxy) _gridProxy->retain();
}

TransitionSplitCols::~TransitionSplitCols() { safeRelease(_gridProxy); }

TransitionSplitCols* TransitionSplitCols::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionSplitCols(), [&](TransitionSplitCols& t) {
        return t._gridProxy && t.initWithDuration(duration, scene);
    });
}

TransitionSplitRows* TransitionSplitRows::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionSplitRows(), [&](TransitionSplitRows& t) {
        return t._gridProxy && t.initWithDuration(duration, scene);
    });
}

ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2, 3); }

ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2, 3); }

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    return EaseInOut::create(action, 3.0f);
}

void TransitionSplitCols::retargetGridToInScene() { _gridProxy->setTarget(_inScene); }

void TransitionSplitCols::enterTransition() {
    enterGridProxy(_gridProxy, _outScene);
    ActionInterval* split = action();
    auto* inner = Sequence::create(split, CallFunc::create([this] { retargetGridToInScene(); }), split->reverse());
    _gridProxy->runAction(
        Sequence::create(easeActionWithAction(inner), CallFunc::create([this] { finish(); }), StopGrid::create()));
}

void TransitionSplitCols::onExit() {
    exitGridProxy(_gridProxy);
    TransitionScene::onExit();
}

void TransitionSplitCols::cleanup() {
    TransitionScene::cleanup();
    // The proxies are no children: an unfinished effect would otherwise
    // keep running on them.
    _gridProxy->cleanup();
}

void TransitionSplitCols::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    _gridProxy->visit(renderer, transform, flags);
}

}  // namespace mosaic
