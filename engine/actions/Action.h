#pragma once

#include <string>

#include "engine/foundation/Clonable.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class Node;
class ActionInterval;

// Something that changes a node over time. A runner starts it once on a
// node, steps it once per frame until it reports done, then stops it.
// Actions never retain their target: the action manager keeps the node
// alive while its actions run.
class Action : public Ref, public Clonable {
public:
    MOSAIC_CHARGED_ALLOCATION(ContentCosts::kActionBytes, "an action")
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    virtual std::string description() const;
    std::string getDescription() const { return description(); }

    Action* clone() const override;
    virtual Action* reverse() const;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Clears the target; the original target stays so the manager can still
    // find the action's entry.
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }
    // The script-engine kind in force when the action was made (2: JavaScript).
    int getScriptType() const { return _scriptType; }

public:
    // Scripts construct with `new` and initialise afterwards.
    Action();

protected:

    // Offers a progress value for `action` to the script host when this
    // action was made under the JavaScript host; true means the script side
    // consumed it and the native update must be skipped.
    bool offerUpdateToScript(Action* action, float progress) const;
    // Updates an inner action, letting the script host take the update over.
    void updateThroughScript(Action* inner, float progress) const;

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
    int _scriptType = 0;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

// Plays an interval action at a changed rate. It has no duration of its own:
// it is done exactly when the inner action is.
class Speed : public Action {
public:
    // Null when the inner action is null.
    static Speed* create(ActionInterval* action, float speed);

    ~Speed() override;

    bool initWithAction(ActionInterval* action, float speed);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    Speed() = default;

protected:

    float _speed = 0.0f;
    ActionInterval* _innerAction = nullptr;
};

// Keeps a followed node at the centre of the screen by moving the target
// (usually a layer), optionally clamped so the world rectangle stays on screen.
class Follow : public Action {
public:
    // Null when the followed node is null.
    static Follow* create(Node* followedNode, const Rect& rect = Rect::ZERO);

    ~Follow() override;

    bool initWithTarget(Node* followedNode, const Rect& rect = Rect::ZERO);

    bool isBoundarySet() const { return _boundarySet; }
    void setBoundarySet(bool value) { _boundarySet = value; }

    Follow* clone() const override;
    Follow* reverse() const override;
    bool isDone() const override;
    void step(float dt) override;
    void stop() override;

public:
    // Scripts construct with `new` and initialise afterwards.
    Follow() = default;

protected:

    Node* _followedNode = nullptr;
    bool _boundarySet = false;
    bool _boundaryFullyCovered = false;
    Vec2 _halfScreenSize;
    Vec2 _fullScreenSize;
    float _leftBoundary = 0.0f;
    float _rightBoundary = 0.0f;
    float _topBoundary = 0.0f;
    float _bottomBoundary = 0.0f;
    Rect _worldRect;
};

}  // namespace mosaic
