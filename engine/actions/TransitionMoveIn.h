#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

// The in scene moves in from the left over the unmoving out scene.
class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
    void enterTransition() override;

    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    TransitionMoveInL() = default;
    // Puts the in scene at its start position.
    virtual void placeInScene();
};

// From the right.
class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);

protected:
    TransitionMoveInR() = default;
    void placeInScene() override;
};

// From the top.
class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);

protected:
    TransitionMoveInT() = default;
    void placeInScene() override;
};

// From the bottom.
class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);

protected:
    TransitionMoveInB() = default;
    void placeInScene() override;
};

}  // namespace mosaic
