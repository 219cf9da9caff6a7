#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

class NodeGrid;

// Curls the out scene away like a turning page, uncovering the in scene; or,
// backwards, curls the in scene down over the out scene.
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    ~TransitionPageTurn() override;

    bool initWithDuration(float duration, Scene* scene, bool backwards);
    using TransitionScene::initWithDuration;

    ActionInterval* actionWithSize(const Size& vector);

    void enterTransition() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using TransitionScene::draw;

    NodeGrid* getInSceneProxy() const { return _inSceneProxy; }
    NodeGrid* getOutSceneProxy() const { return _outSceneProxy; }

protected:
    TransitionPageTurn();
    void chooseSceneOrder() override;

    NodeGrid* _inSceneProxy = nullptr;   // retained
    NodeGrid* _outSceneProxy = nullptr;  // retained
    bool _back = true;
};

}  // namespace mosaic
