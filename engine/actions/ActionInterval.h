#pragma once

#include <cstdarg>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

// Base of every action that lasts a given time: it turns the frame times of
// `step` into a progress from 0 to 1 and hands it to `update`. The first
// step always gives 0 and the last always gives 1.
class ActionInterval : public FiniteTimeAction {
public:
    // Stored for a duration of exactly 0, so progress never divides by zero.
    static constexpr float MIN_DURATION = 1.1920929e-7f;

    float getElapsed() const { return _elapsed; }

    // Only grid actions keep an amplitude rate; elsewhere these do nothing.
    // Virtual, so wrappers holding an ActionInterval reach the grid action's.
    virtual void setAmplitudeRate(float amp) { (void)amp; }
    virtual float getAmplitudeRate() const { return 0.0f; }

    bool initWithDuration(float d);

    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInterval() = default;

    float _elapsed = 0.0f;
    bool _firstTick = true;
};

// A zero-length action that does nothing; pads a one-element list.
class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();

    ExtraAction* clone() const override;
    ExtraAction* reverse() const override;
    void update(float time) override;
    void step(float dt) override;

protected:
    ExtraAction() = default;
};

// Waits for its duration and does nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);

    void update(float time) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

public:
    // Scripts construct with `new` and initialise afterwards.
    DelayTime() = default;

protected:
};

namespace detail {
template <typename... Ts>
using AllFiniteActions =
    std::enable_if_t<(sizeof...(Ts) > 0) && (std::is_convertible<Ts, FiniteTimeAction*>::value && ...)>;

// Collects the leading non-null actions of a null-ended argument list.
template <typename... Ts>
std::vector<FiniteTimeAction*> collectActionList(Ts... actions) {
    std::vector<FiniteTimeAction*> all{static_cast<FiniteTimeAction*>(actions)...};
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : all) {
        if (!action) break;
        list.push_back(action);
    }
    return list;
}
}  // namespace detail

// Runs its actions one after the other. A list is folded from the left into
// pairs: a, b, c becomes ((a, b), c).
class Sequence : public ActionInterval {
public:
    // Null-ended list: Sequence::create(a, b, nullptr). A null first action
    // gives null; a single action is padded with an ExtraAction.
    template <typename... Ts, typename = detail::AllFiniteActions<Ts...>>
    static Sequence* create(Ts... actions) {
        return createFromList(detail::collectActionList(actions...));
    }
    // Empty vector: null (there is nothing to run).
    static Sequence* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    // The form that takes an already opened argument list of
    // FiniteTimeAction pointers ending with a null one.
    static Sequence* createWithVariableList(FiniteTimeAction* action1, va_list args);
    // Null when either action is null.
    static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    ~Sequence() override;

    bool init(const Vector<FiniteTimeAction*>& arrayOfActions);
    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);

    FiniteTimeAction* getActionOne() const { return _actions[0]; }
    FiniteTimeAction* getActionTwo() const { return _actions[1]; }

    Sequence* clone() const override;
    // Null when an inner action has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    Sequence() = default;

protected:

    static Sequence* createFromList(const std::vector<FiniteTimeAction*>& list);

    FiniteTimeAction* _actions[2] = {nullptr, nullptr};
    float _split = 0.0f;
    int _last = -1;
};

// Runs its actions at the same time; the shorter one of each pair is padded
// with a delay so both end together.
class Spawn : public ActionInterval {
public:
    template <typename... Ts, typename = detail::AllFiniteActions<Ts...>>
    static Spawn* create(Ts... actions) {
        return createFromList(detail::collectActionList(actions...));
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& arrayOfActions);
    static Spawn* createWithVariableList(FiniteTimeAction* action1, va_list args);
    static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

    ~Spawn() override;

    bool init(const Vector<FiniteTimeAction*>& arrayOfActions);
    bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);

    FiniteTimeAction* getActionOne() const { return _one; }
    FiniteTimeAction* getActionTwo() const { return _two; }

    Spawn* clone() const override;
    // Null when an inner action has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    Spawn() = default;

protected:

    static Spawn* createFromList(const std::vector<FiniteTimeAction*>& list);

    FiniteTimeAction* _one = nullptr;
    FiniteTimeAction* _two = nullptr;
};

}  // namespace mosaic
