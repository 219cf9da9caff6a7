#pragma once

#include "engine/actions/ActionInterval.h"

namespace mosaic {

// Runs an inner action a fixed number of times; the last run ends exactly at
// progress 1, so repeated moves do not drift.
class Repeat : public ActionInterval {
public:
    // Null when the action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    ~Repeat() override;

    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* getInnerAction() const { return _innerAction; }
    void setInnerAction(FiniteTimeAction* action);
    unsigned int getTimes() const { return _times; }

    Repeat* clone() const override;
    // Null when the inner action has no reverse.
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float dt) override;
    bool isDone() const override;

public:
    // Scripts construct with `new` and initialise afterwards.
    Repeat() = default;

protected:

    unsigned int _times = 0;
    unsigned int _total = 0;
    float _nextDt = 0.0f;
    bool _actionInstant = false;
    FiniteTimeAction* _innerAction = nullptr;
};

// Runs an inner interval action again and again; it ends only when removed.
class RepeatForever : public ActionInterval {
public:
    // Null when the action is null.
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;

    bool initWithAction(ActionInterval* action);

    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

public:
    // Scripts construct with `new` and initialise afterwards.
    RepeatForever() = default;

protected:

    ActionInterval* _innerAction = nullptr;
};

// Runs its own copy of an action backwards in time.
class ReverseTime : public ActionInterval {
public:
    // Null when the action is null.
    static ReverseTime* create(FiniteTimeAction* action);

    ~ReverseTime() override;

    bool initWithAction(FiniteTimeAction* action);

    ReverseTime* clone() const override;
    // A copy of the forward action (null when there is none).
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    ReverseTime() = default;

protected:

    FiniteTimeAction* _other = nullptr;
};

// Runs an action on a node of its own instead of the node it is started on.
class TargetedAction : public ActionInterval {
public:
    // Null when the action is null.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    ~TargetedAction() override;

    bool initWithTarget(Node* target, FiniteTimeAction* action);

    Node* getForcedTarget() const { return _forcedTarget; }
    void setForcedTarget(Node* forcedTarget);
    FiniteTimeAction* getAction() const { return _action; }

    TargetedAction* clone() const override;
    // Null when the action has no reverse.
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    TargetedAction() = default;

protected:

    FiniteTimeAction* _action = nullptr;
    Node* _forcedTarget = nullptr;
};

}  // namespace mosaic
