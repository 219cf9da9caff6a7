#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

class NodeGrid;

// The out scene splits apart in three columns; half-way the grid moves over
// to the in scene, which closes together again.
class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSplitCols* create(float duration, Scene* scene);
    ~TransitionSplitCols() override;

    virtual ActionInterval* action();
    void enterTransition() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using TransitionScene::draw;
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

    NodeGrid* getGridProxy() const { return _gridProxy; }

protected:
    TransitionSplitCols();
    void retargetGridToInScene();

    NodeGrid* _gridProxy = nullptr;  // retained
};

// The same in three rows.
class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float duration, Scene* scene);
    ActionInterval* action() override;

protected:
    TransitionSplitRows() = default;
};

}  // namespace mosaic
