#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

class ProgressTimer;
class RenderTexture;

// Captures one scene into a picture once and wipes it away (or reveals it)
// through a progress timer. The kinds choose the timer's shape; a plain
// TransitionProgress makes no timer and hands over at once.
class TransitionProgress : public TransitionScene {
public:
    static TransitionProgress* create(float duration, Scene* scene);

    void enterTransition() override;
    void onExit() override;

protected:
    TransitionProgress() = default;

    void chooseSceneOrder() override;
    // The timer that shows the picture, or null.
    virtual ProgressTimer* makeProgressNode(RenderTexture* texture);
    // Which scene is captured and the percentages the timer runs between.
    virtual void configureProgress();

    float _to = 0.0f;
    float _from = 0.0f;
    Scene* _sceneToBeModified = nullptr;  // not retained: the in or the out scene
};

class TransitionProgressRadialCCW : public TransitionProgress {
public:
    static TransitionProgressRadialCCW* create(float duration, Scene* scene);

protected:
    TransitionProgressRadialCCW() = default;
    ProgressTimer* makeProgressNode(RenderTexture* texture) override;
};

class TransitionProgressRadialCW : public TransitionProgress {
public:
    static TransitionProgressRadialCW* create(float duration, Scene* scene);

protected:
    TransitionProgressRadialCW() = default;
    ProgressTimer* makeProgressNode(RenderTexture* texture) override;
};

class TransitionProgressHorizontal : public TransitionProgress {
public:
    static TransitionProgressHorizontal* create(float duration, Scene* scene);

protected:
    TransitionProgressHorizontal() = default;
    ProgressTimer* makeProgressNode(RenderTexture* texture) override;
};

class TransitionProgressVertical : public TransitionProgress {
public:
    static TransitionProgressVertical* create(float duration, Scene* scene);

protected:
    TransitionProgressVertical() = default;
    ProgressTimer* makeProgressNode(RenderTexture* texture) override;
};

// The in scene's picture grows from the centre over the out scene.
class TransitionProgressInOut : public TransitionProgress {
public:
    static TransitionProgressInOut* create(float duration, Scene* scene);

protected:
    TransitionProgressInOut() = default;
    ProgressTimer* makeProgressNode(RenderTexture* texture) override;
    void chooseSceneOrder() override;
    void configureProgress() override;
};

// The out scene's picture shrinks towards the centre.
class TransitionProgressOutIn : public TransitionProgress {
public:
    static TransitionProgressOutIn* create(float duration, Scene* scene);

protected:
    TransitionProgressOutIn() = default;
    ProgressTimer* makeProgressNode(RenderTexture* texture) override;
};

// The tag of the timer node the progress kinds add to the transition.
constexpr int kTransitionProgressNodeTag = 0xC001;

}  // namespace mosaic
