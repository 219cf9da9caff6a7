#pragma once

#include "engine/actions/TransitionScene.h"

namespace mosaic {

// Both scenes slide together: the in scene pushes in from the left and the
// out scene leaves to the right. The two overlap by half a point along the
// seam; the draw order decides which one covers it.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);
    void enterTransition() override;

    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    // A new move of both scenes' offset each call.
    virtual ActionInterval* action();

protected:
    TransitionSlideInL() = default;
    void chooseSceneOrder() override;
    virtual void placeInScene();
};

// From the right.
class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);
    ActionInterval* action() override;

protected:
    TransitionSlideInR() = default;
    void chooseSceneOrder() override;
    void placeInScene() override;
};

// From the top.
class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);
    ActionInterval* action() override;

protected:
    TransitionSlideInT() = default;
    void chooseSceneOrder() override;
    void placeInScene() override;
};

// From the bottom.
class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create(float duration, Scene* scene);
    ActionInterval* action() override;

protected:
    TransitionSlideInB() = default;
    void chooseSceneOrder() override;
    void placeInScene() override;
};

}  // namespace mosaic
