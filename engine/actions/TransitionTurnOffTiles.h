#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

class NodeGrid;

// Turns the out scene's tiles off in random order, uncovering the in scene.
class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionTurnOffTiles* create(float duration, Scene* scene);
    ~TransitionTurnOffTiles() override;

    void enterTransition() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using TransitionScene::draw;
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

    NodeGrid* getOutSceneProxy() const { return _outSceneProxy; }

protected:
    TransitionTurnOffTiles();
    void chooseSceneOrder() override;

    NodeGrid* _outSceneProxy = nullptr;  // retained
};

// Columns and rows of the tile grids the tile kinds run on a window of this
// size: twelve rows, as many square-ish columns as the aspect gives.
Size transitionTileGridSize(const Size& winSize);

}  // namespace mosaic
