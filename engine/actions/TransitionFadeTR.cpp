/*
 * Fades the out scene away tile by tile with a grid action that runs on a proxy node instead of on
 * the scene itself. TransitionFadeTR carries the whole course: it holds the proxy, ties it to the
 * out scene on entering, draws it in that scene's place and unties it on exit. The other three
 * kinds override only the choice of tile action, so a change to the shared steps reaches them too.
 */
#include "engine/actions/TransitionFadeTR.h"

#include <new>

#include "engine/actions/ActionGrid.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTiledGrid.h"
#include "engine/actions/TransitionTurnOffTiles.h"
#include "engine/foundation/Director.h"
#include "engine/scene/NodeGrid.h"

namespace mosaic {

TransitionFadeTR::TransitionFadeTR() {
    _outSceneProxy = NodeGrid::create();
    // The proxy is not added as a child, so this reference keeps it alive until the destructor
    // gives it back.
    if (_outSceneProxy) _outSceneProxy->retain();
}

TransitionFadeTR::~TransitionFadeTR() { safeRelease(_outSceneProxy); }

TransitionFadeTR* TransitionFadeTR::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionFadeTR(), [&](TransitionFadeTR& t) {
        // A missing proxy stops the setup before initWithDuration, since entering and cleanup use
        // the proxy without testing it.
        return t._outSceneProxy && t.initWithDuration(duration, scene);
    });
}

TransitionFadeBL* TransitionFadeBL::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionFadeBL(), [&](TransitionFadeBL& t) {
        return t._outSceneProxy && t.initWithDuration(duration, scene);
    });
}

TransitionFadeUp* TransitionFadeUp::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionFadeUp(), [&](TransitionFadeUp& t) {
        return t._outSceneProxy && t.initWithDuration(duration, scene);
    });
}

TransitionFadeDown* TransitionFadeDown::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionFadeDown(), [&](TransitionFadeDown& t) {
        return t._outSceneProxy && t.initWithDuration(duration, scene);
    });
}

// The out scene has to lie on top, or its fading tiles would uncover nothing.
void TransitionFadeTR::chooseSceneOrder() { _isInSceneOnTop = false; }

ActionInterval* TransitionFadeTR::easeActionWithAction(ActionInterval* action) { return action; }

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }
ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(_duration, size); }
ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(_duration, size); }
ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(_duration, size);
}

void TransitionFadeTR::enterTransition() {
    enterGridProxy(_outSceneProxy, _outScene);
    ActionInterval* fade = actionWithSize(transitionTileGridSize(_director->getWinSize()));
    // finish() waits until the fade has run to its end, and StopGrid follows it in the same
    // sequence.
    _outSceneProxy->runAction(Sequence::create(easeActionWithAction(fade), CallFunc::create([this] { finish(); }),
                                               StopGrid::create()));
}

void TransitionFadeTR::onExit() {
    exitGridProxy(_outSceneProxy);
    TransitionScene::onExit();
}

void TransitionFadeTR::cleanup() {
    TransitionScene::cleanup();
    // The proxies are no children: an unfinished effect would otherwise
    // keep running on them.
    _outSceneProxy->cleanup();
}

void TransitionFadeTR::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Going straight to Scene::draw passes over any drawing of TransitionScene's own; the call
    // below paints both scenes, with the proxy standing in for the out scene.
    Scene::draw(renderer, transform, flags);
    drawInSceneOrder(_outSceneProxy, _inScene, renderer, transform, flags);
}

}  // namespace mosaic
