#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

class NodeGrid;

// The out scene's tiles fade out from the bottom-left towards the top-right,
// uncovering the in scene.
class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeTR* create(float duration, Scene* scene);
    ~TransitionFadeTR() override;

    virtual ActionInterval* actionWithSize(const Size& size);
    void enterTransition() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using TransitionScene::draw;
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

    NodeGrid* getOutSceneProxy() const { return _outSceneProxy; }

protected:
    TransitionFadeTR();
    void chooseSceneOrder() override;

    NodeGrid* _outSceneProxy = nullptr;  // retained
};

// From the top-right towards the bottom-left.
class TransitionFadeBL : public TransitionFadeTR {
public:
    static TransitionFadeBL* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;

protected:
    TransitionFadeBL() = default;
};

// From the bottom up.
class TransitionFadeUp : public TransitionFadeTR {
public:
    static TransitionFadeUp* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;

protected:
    TransitionFadeUp() = default;
};

// From the top down.
class TransitionFadeDown : public TransitionFadeTR {
public:
    static TransitionFadeDown* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;

protected:
    TransitionFadeDown() = default;
};

}  // namespace mosaic
