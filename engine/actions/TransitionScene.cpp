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
    return initAutoreleased(new (std::nothrow) TransitionScene(),
                            [&](TransitionScene& transition) { return transition.initWithDuration(duration, scene); });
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
