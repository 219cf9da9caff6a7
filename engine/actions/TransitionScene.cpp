#include "engine/actions/TransitionScene.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/scene/NodeGrid.h"

namespace mosaic {

namespace {

// The end state every kind leaves a scene in, whatever its actions did.
void resetTransitionedScene(Scene* scene, bool visible) {
    scene->setVisible(visible);
    scene->setPosition(0.0f, 0.0f);
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->setAdditionalTransform(nullptr);
}

}  // namespace

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    dropShown(_inScene);
    dropShown(_outScene);
}

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return initAutoreleased(new (std::nothrow) TransitionScene(),
                            [&](TransitionScene& transition) { return transition.initWithDuration(duration, scene); });
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (scene == nullptr || !Scene::init()) return false;
    // Made during a change (a chain of screens asking for the next one as
    // each arrives), it leaves the scene the change brings in.
    Scene* running = _director->getSceneToLeave();
    if (!running) running = Scene::create();
    if (!running) return false;
    if (!mayShow(scene, "TransitionScene") || !mayShow(running, "TransitionScene")) return false;
    _duration = duration;
    keepShown(_inScene, scene);
    keepShown(_outScene, running);
    // Showing the running scene as its own successor would enter and exit
    // one tree twice; callers pass another scene.
    if (_inScene == _outScene) return false;
    chooseSceneOrder();
    return true;
}

bool TransitionScene::showsAncestorOrSelfOf(const Node* node) const {
    return (_outScene && _outScene->isAncestorOrSelfOf(node)) ||
           (_inScene && _inScene->isAncestorOrSelfOf(node));
}

void TransitionScene::appendShownTrees(std::vector<const Node*>& out) const {
    if (_inScene) out.push_back(_inScene);
    if (_outScene) out.push_back(_outScene);
}

void TransitionScene::chooseSceneOrder() { _isInSceneOnTop = true; }

// A transition made with `new` and never initialised has no scenes: it
// shows, swaps and resets nothing.
void TransitionScene::finish() {
    if (!_inScene || !_outScene) return;
    resetTransitionedScene(_inScene, true);
    resetTransitionedScene(_outScene, false);
    schedule(scheduleSelector(&TransitionScene::swapToInScene), 0.0f);
}

void TransitionScene::swapToInScene(float) {
    unschedule(scheduleSelector(&TransitionScene::swapToInScene));
    _handedOver = true;
    _isSendCleanupToScene = _director->isSendCleanupToScene();
    _director->replaceScene(_inScene);
    _outScene->setVisible(true);
}

void TransitionScene::hideOutShowIn() {
    if (!_inScene || !_outScene) return;
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    drawInSceneOrder(_outScene, _inScene, renderer, transform, flags);
}

void TransitionScene::drawInSceneOrder(Node* out, Node* in, Renderer* renderer, const Mat4& transform,
                                       uint32_t flags) {
    if (!out || !in) return;
    Node* under = _isInSceneOnTop ? out : in;
    Node* over = _isInSceneOnTop ? in : out;
    under->visit(renderer, transform, flags);
    over->visit(renderer, transform, flags);
}

void TransitionScene::enterGridProxy(NodeGrid* proxy, Node* scene) {
    proxy->setTarget(scene);
    proxy->onEnter();
}

void TransitionScene::exitGridProxy(NodeGrid* proxy) {
    proxy->setTarget(nullptr);
    proxy->onExit();
}

void TransitionScene::onEnter() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Node::onEnter();
    if (!canBeShown()) {
        log("TransitionScene: a transition without its scenes enters nothing (make it with a duration and a "
            "scene)");
        return;
    }
    // Still the value pushScene or replaceScene set: whether the out scene
    // leaves the director's stack for good.
    _outSceneLeavesStack = _director->isSendCleanupToScene();
    _entered = true;
    _director->getEventDispatcher()->setInputHeld(true);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    enterTransition();
}

void TransitionScene::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    Node::onExit();
    if (!_inScene || !_outScene) return;
    _director->getEventDispatcher()->setInputHeld(false);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
    // The scene it leaves made the script's garbage; a transition kept as a
    // node of a scene leaves none, and a removal of many would collect once
    // for each.
    if (getParent()) return;
    if (ScriptEngineManager* manager = ScriptEngineManager::peekInstance()) {
        if (ScriptEngineProtocol* engine = manager->getScriptEngine()) engine->garbageCollect();
    }
}

void TransitionScene::cleanup() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnCleanup))
        return;
    Node::cleanup();
    if (_handedOver) {
        if (_isSendCleanupToScene) _outScene->cleanup();
        return;
    }
    // Never shown: it entered nothing, so it leaves the scenes alone.
    if (!_entered) return;
    // Ended before its own hand-over (another scene replaced the transition,
    // or the director ended): nothing else will exit or clean the scenes it
    // entered, and their actions would keep them alive for good. A scene
    // that is about to run stays as it is.
    Scene* next = _director->getNextScene();
    if (next != _inScene) {
        if (_inScene->isRunning()) {
            _inScene->onExitTransitionDidStart();
            _inScene->onExit();
        }
        _inScene->cleanup();
    }
    if (_outSceneLeavesStack && next != _outScene) _outScene->cleanup();
}

TransitionSceneOriented* TransitionSceneOriented::create(float duration, Scene* scene, Orientation orientation) {
    return initAutoreleased(new (std::nothrow) TransitionSceneOriented(), [&](TransitionSceneOriented& transition) {
        return transition.initWithDuration(duration, scene, orientation);
    });
}

bool TransitionSceneOriented::initWithDuration(float duration, Scene* scene, Orientation orientation) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _orientation = orientation;
    return true;
}

}  // namespace mosaic
