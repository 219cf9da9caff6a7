#pragma once

#include <cstdint>

#include "engine/scene/Scene.h"

namespace mosaic {

class NodeGrid;

class ActionInterval;

// A scene that shows an outgoing and an incoming scene and then replaces
// itself with the incoming one. It calls the enter and exit steps of the
// scenes it shows itself, so the director skips them for it. While it runs
// the event dispatcher holds input (touches, mouse, keys): no input reaches
// either scene, and every other event reaches its listeners.
class TransitionScene : public Scene {
public:
    enum class Orientation : int32_t {
        LEFT_OVER = 0,
        RIGHT_OVER = 1,
        UP_OVER = 0,
        DOWN_OVER = 1,
    };

    static TransitionScene* create(float duration, Scene* scene);

    ~TransitionScene() override;

    bool initWithDuration(float duration, Scene* scene);

    // The end of every kind's action sequence: resets both scenes and hands
    // the in scene to the director on the next scheduler tick.
    void finish();
    void hideOutShowIn();

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    // True once it has asked the director for its in scene.
    bool hasHandedOver() const { return _handedOver; }
    float getDuration() const { return _duration; }
    bool isInSceneOnTop() const { return _isInSceneOnTop; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    // Enters both scenes, then the kind's own start (enterTransition); a
    // transition without its scenes (made with `new` and never initialised)
    // enters nothing and starts nothing.
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // False until initWithDuration gave the transition its scenes: such a
    // transition has nothing to show, and the director refuses it.
    bool canBeShown() const override { return _inScene && _outScene; }
    // A transition made while a scene runs shows that scene: kept below it,
    // it would draw, enter and exit it inside itself for ever.
    bool showsAncestorOrSelfOf(const Node* node) const override;
    void appendShownTrees(std::vector<const Node*>& out) const override;

protected:
    // What a kind starts once both scenes have entered (its actions, grids
    // and layers); never called for a transition without its scenes.
    virtual void enterTransition() {}

    TransitionScene();

    // Sets the draw order; the base draws the in scene over the out scene.
    virtual void chooseSceneOrder();
    // Draws the two scenes (or the grids standing for them) in the order
    // chooseSceneOrder set.
    void drawInSceneOrder(Node* out, Node* in, Renderer* renderer, const Mat4& transform, uint32_t flags);
    // A grid standing for a scene while an effect runs on it: it draws that
    // scene and takes part in the stage like a child (it is none).
    static void enterGridProxy(NodeGrid* proxy, Node* scene);
    static void exitGridProxy(NodeGrid* proxy);
    void swapToInScene(float dt);

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    bool _isInSceneOnTop = false;
    bool _isSendCleanupToScene = false;
    bool _outSceneLeavesStack = false;
    bool _entered = false;
    bool _handedOver = false;
};

// A transition whose kind reads a direction.
class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create(float duration, Scene* scene, Orientation orientation);
    bool initWithDuration(float duration, Scene* scene, Orientation orientation);
    using TransitionScene::initWithDuration;

protected:
    TransitionSceneOriented() = default;
    Orientation _orientation = Orientation::LEFT_OVER;
};

// Kinds whose main action can be wrapped in an ease.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

}  // namespace mosaic
