#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

// An action that does all its work in one update and is done at once, so a
// one-off change can take its place in a sequence.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;
    bool isDone() const override;
    // Updates with 1, letting the script host take the update over.
    void step(float dt) override;
    void update(float time) override;

protected:
    ActionInstant() = default;
};

class Show : public ActionInstant {
public:
    static Show* create();

    void update(float time) override;
    ActionInstant* reverse() const override;
    Show* clone() const override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float time) override;
    ActionInstant* reverse() const override;
    Hide* clone() const override;

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    void update(float time) override;
    ToggleVisibility* reverse() const override;
    ToggleVisibility* clone() const override;

protected:
    ToggleVisibility() = default;
};

// Removes its target from the parent.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);

    bool init(bool isNeedCleanUp);

    void update(float time) override;
    RemoveSelf* reverse() const override;
    RemoveSelf* clone() const override;

protected:
    RemoveSelf() = default;

    bool _isNeedCleanUp = true;
};

// Flips a sprite; a target that is not a sprite is left alone.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool x);

    bool initWithFlipX(bool x);

    void update(float time) override;
    FlipX* reverse() const override;
    FlipX* clone() const override;

protected:
    FlipX() = default;

    bool _flipX = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool y);

    bool initWithFlipY(bool y);

    void update(float time) override;
    FlipY* reverse() const override;
    FlipY* clone() const override;

protected:
    FlipY() = default;

    bool _flipY = false;
};

// Puts its target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);

    bool initWithPosition(const Vec2& pos);

    void update(float time) override;
    Place* reverse() const override;
    Place* clone() const override;

protected:
    Place() = default;

    Vec2 _position;
};

// Calls a function once when it runs. A script's own holds no callback (its
// functions come with cc.CallFunc, a CallFuncN): it is charged as an action.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);

    bool initWithFunction(const std::function<void()>& func);

    virtual void execute();

    void update(float time) override;
    CallFunc* reverse() const override;
    CallFunc* clone() const override;

protected:
    CallFunc() = default;

    std::function<void()> _function;
};

// Calls a function with the node the action runs on.
class CallFuncN : public CallFunc {
public:
    MOSAIC_CHARGED_ALLOCATION(ContentCosts::kCallbackActionBytes, "an action with its callback")
    static CallFuncN* create(const std::function<void(Node*)>& func);

    bool initWithFunction(const std::function<void(Node*)>& func);

    void execute() override;

    CallFuncN* reverse() const override;
    CallFuncN* clone() const override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> _functionN;
};

}  // namespace mosaic
