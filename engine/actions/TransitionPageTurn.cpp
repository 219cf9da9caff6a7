#include "engine/actions/TransitionPageTurn.h"

#include <new>

#include "engine/actions/ActionGrid.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionPageTurn3D.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/foundation/Director.h"
#include "engine/scene/NodeGrid.h"

namespace mosaic {

TransitionPageTurn::TransitionPageTurn() {
    // Both are made before either is kept: the pool gives the first back
    // should the second run out of memory (a constructor that throws gives
    // back nothing it kept).
    NodeGrid* in = NodeGrid::create();
    NodeGrid* out = NodeGrid::create();
    setRetained(_inSceneProxy, in);
    setRetained(_outSceneProxy, out);
}

TransitionPageTurn::~TransitionPageTurn() {
    safeRelease(_inSceneProxy);
    safeRelease(_outSceneProxy);
}

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    return initAutoreleased(new (std::nothrow) TransitionPageTurn(), [&](TransitionPageTurn& t) {
        return t._inSceneProxy && t._outSceneProxy && t.initWithDuration(duration, scene, backwards);
    });
}

bool TransitionPageTurn::initWithDuration(float duration, Scene* scene, bool backwards) {
    // The draw order depends on the direction, so it is stored first.
    _back = backwards;
    return TransitionScene::initWithDuration(duration, scene);
}

void TransitionPageTurn::chooseSceneOrder() { _isInSceneOnTop = _back; }

ActionInterval* TransitionPageTurn::actionWithSize(const Size& vector) {
    ActionInterval* turn = PageTurn3D::create(_duration, vector);
    if (_back) return ReverseTime::create(turn);
    return turn;
}

void TransitionPageTurn::enterTransition() {
    enterGridProxy(_inSceneProxy, _inScene);
    enterGridProxy(_outSceneProxy, _outScene);

    const Size size = _director->getWinSize();
    const Size grid = size.width > size.height ? Size(16, 12) : Size(12, 16);
    ActionInterval* action = actionWithSize(grid);
    auto* finishing = CallFunc::create([this] { finish(); });
    if (!_back) {
        _outSceneProxy->runAction(Sequence::create(action, finishing, StopGrid::create()));
        return;
    }
    // Hidden until its reversed curl starts, so it never shows flat first.
    _inSceneProxy->setVisible(false);
    _inSceneProxy->runAction(Sequence::create(Show::create(), action, finishing, StopGrid::create()));
}

void TransitionPageTurn::onExit() {
    exitGridProxy(_outSceneProxy);
    exitGridProxy(_inSceneProxy);
    TransitionScene::onExit();
}

void TransitionPageTurn::cleanup() {
    TransitionScene::cleanup();
    // The proxies are no children: an unfinished effect would otherwise
    // keep running on them.
    _inSceneProxy->cleanup();
    _outSceneProxy->cleanup();
}

void TransitionPageTurn::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    drawInSceneOrder(_outSceneProxy, _inSceneProxy, renderer, transform, flags);
}

}  // namespace mosaic
