#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

// The out scene shrinks towards a point a third from its left edge while the
// in scene grows from a point two thirds from its left edge.
class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionShrinkGrow* create(float duration, Scene* scene);
    void enterTransition() override;
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionShrinkGrow() = default;
};

}  // namespace mosaic
