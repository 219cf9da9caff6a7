#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

// Card turns through the orbit camera: the out scene turns a quarter away
// and is hidden, then the in scene is shown and turns the last quarter in.
// The zoom kinds also shrink the out scene to half and grow the in scene
// back from half.

class TransitionFlipX : public TransitionSceneOriented {
public:
    static TransitionFlipX* create(float duration, Scene* scene, Orientation orientation);
    static TransitionFlipX* create(float duration, Scene* scene);
    void enterTransition() override;

protected:
    TransitionFlipX() = default;
};

class TransitionFlipY : public TransitionSceneOriented {
public:
    static TransitionFlipY* create(float duration, Scene* scene, Orientation orientation);
    static TransitionFlipY* create(float duration, Scene* scene);
    void enterTransition() override;

protected:
    TransitionFlipY() = default;
};

class TransitionFlipAngular : public TransitionSceneOriented {
public:
    static TransitionFlipAngular* create(float duration, Scene* scene, Orientation orientation);
    static TransitionFlipAngular* create(float duration, Scene* scene);
    void enterTransition() override;

protected:
    TransitionFlipAngular() = default;
};

class TransitionZoomFlipX : public TransitionSceneOriented {
public:
    static TransitionZoomFlipX* create(float duration, Scene* scene, Orientation orientation);
    static TransitionZoomFlipX* create(float duration, Scene* scene);
    void enterTransition() override;

protected:
    TransitionZoomFlipX() = default;
};

class TransitionZoomFlipY : public TransitionSceneOriented {
public:
    static TransitionZoomFlipY* create(float duration, Scene* scene, Orientation orientation);
    static TransitionZoomFlipY* create(float duration, Scene* scene);
    void enterTransition() override;

protected:
    TransitionZoomFlipY() = default;
};

class TransitionZoomFlipAngular : public TransitionSceneOriented {
public:
    static TransitionZoomFlipAngular* create(float duration, Scene* scene, Orientation orientation);
    static TransitionZoomFlipAngular* create(float duration, Scene* scene);
    void enterTransition() override;

protected:
    TransitionZoomFlipAngular() = default;
};

}  // namespace mosaic
