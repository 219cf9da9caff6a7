#include "engine/actions/TransitionScene.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/ScriptEngineProtocol.h"

namespace mosaic {

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    safeRelease(_inScene);
    safeRelease(_outScene);
}

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    TransitionScene* transition = new (std::nothrow) TransitionScene();
    if (transition && transition->initWithDuration(duration, scene)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (scene == nullptr || !Scene::init()) return false;
    _duration = duration;
    setRetained(_inScene, scene);
    setRetained(_outScene, _director->getRunningScene());
    return _inScene != _outScene;
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (ScriptEngineManager* manager = ScriptEngineManager::peekInstance()) {
        if (ScriptEngineProtocol* engine = manager->getScriptEngine()) engine->garbageCollect();
    }
}

void TransitionScene::cleanup() { Scene::cleanup(); }

}  // namespace mosaic
