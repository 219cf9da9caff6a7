/*
 * Plays a grid action on a proxy node that stands for the out scene, so the tiles act on that
 * scene alone while the in scene is drawn directly, ordered below it. The proxy is made with the
 * object, takes the out scene on enter, is drawn by hand in draw() and gives the scene up on exit.
 * The end of the transition comes from the action sequence, which calls finish() itself.
 */
#include "engine/actions/TransitionTurnOffTiles.h"

#include <new>

#include "engine/actions/ActionGrid.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTiledGrid.h"
#include "engine/foundation/Director.h"
#include "engine/scene/NodeGrid.h"

namespace mosaic {

Size transitionTileGridSize(const Size& winSize) {
    const float aspect = winSize.height > 0 ? winSize.width / winSize.height : 0.0f;
    // The cast truncates: 1136 by 640 gives 12 * 1.775 = 21.3, so 21 columns. A height of 0 leaves
    // no columns.
    const int columns = static_cast<int>(12.0f * aspect);
    return Size(static_cast<float>(columns), 12.0f);
}

TransitionTurnOffTiles::TransitionTurnOffTiles() {
    _outSceneProxy = NodeGrid::create();
    if (_outSceneProxy) _outSceneProxy->retain();
}

TransitionTurnOffTiles::~TransitionTurnOffTiles() { safeRelease(_outSceneProxy); }

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionTurnOffTiles(), [&](TransitionTurnOffTiles& t) {
        // Without a proxy the init step fails, which is why the other methods use the pointer
        // unchecked.
        return t._outSceneProxy && t.initWithDuration(duration, scene);
    });
}

void TransitionTurnOffTiles::chooseSceneOrder() { _isInSceneOnTop = false; }

ActionInterval* TransitionTurnOffTiles::easeActionWithAction(ActionInterval* action) { return action; }

void TransitionTurnOffTiles::enterTransition() {
    enterGridProxy(_outSceneProxy, _outScene);
    const Size grid = transitionTileGridSize(_director->getWinSize());
    auto* toff = TurnOffTiles::create(_duration, grid);
    _outSceneProxy->runAction(Sequence::create(easeActionWithAction(toff), CallFunc::create([this] { finish(); }),
                                               StopGrid::create()));
}

void TransitionTurnOffTiles::onExit() {
    exitGridProxy(_outSceneProxy);
    TransitionScene::onExit();
}

void TransitionTurnOffTiles::cleanup() {
    TransitionScene::cleanup();
    // The proxies are no children: an unfinished effect would otherwise
    // keep running on them.
    _outSceneProxy->cleanup();
}

void TransitionTurnOffTiles::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    drawInSceneOrder(_outSceneProxy, _inScene, renderer, transform, flags);
}

}  // namespace mosaic
