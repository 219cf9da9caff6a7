#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

// The out scene spins two turns while shrinking away, then the in scene
// spins back in while growing to full size.
class TransitionRotoZoom : public TransitionScene {
public:
    static TransitionRotoZoom* create(float duration, Scene* scene);
    void enterTransition() override;

protected:
    TransitionRotoZoom() = default;
};

// The out scene shrinks to half and jumps out to the left; the in scene
// jumps in from the right and grows back to full size.
class TransitionJumpZoom : public TransitionScene {
public:
    static TransitionJumpZoom* create(float duration, Scene* scene);
    void enterTransition() override;

protected:
    TransitionJumpZoom() = default;
};

}  // namespace mosaic
