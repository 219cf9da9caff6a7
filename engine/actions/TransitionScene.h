#pragma once

#include "engine/scene/Scene.h"

namespace mosaic {

// A scene that shows an outgoing and an incoming scene and then replaces
// itself with the incoming one. It calls the enter and exit steps of the
// scenes it shows itself, so the director skips them for it.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);

    ~TransitionScene() override;

    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return _inScene; }
    float getDuration() const { return _duration; }

    void onExit() override;
    void cleanup() override;

protected:
    TransitionScene();

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
};

}  // namespace mosaic
