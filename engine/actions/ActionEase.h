/*
 * Bends the progress of an interval action before that action sees it, so its pace changes while
 * its effect stays. The shared base holds the one inner action, and the start, stop and update
 * calls that reach an ease are where it drives that action. Intermediate bases add what a family
 * has in common: a rate, an elastic period, or the demand for a bounce copy; the Bezier ease keeps
 * four control values of its own. The classes from EaseExponentialIn down add no fields and differ
 * in their update, clone and reverse. Constructors are protected, so outside code gets an ease
 * from a static create function.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace mosaic {

// Changes the pace of an inner interval action without changing its duration
// or its effect: the progress the interval core computes goes through an
// easing curve before the inner action sees it. The inner action is retained
// for the ease's whole life and only ever started, updated and stopped.
// Creating an ease around a null action gives null.
class ActionEase : public ActionInterval {
public:
    // Virtual through the base, so an ease destroyed through an Action pointer still ends its hold
    // on the inner action. _inner is null here if initWithAction was never called.
    ~ActionEase() override;

    // False for a null action.
    bool initWithAction(ActionInterval* action);

    // Hands out the pointer without a retain, so a caller that keeps it beyond the ease's life
    // needs a retain of its own. Gives null before initWithAction has run.
    virtual ActionInterval* getInnerAction() const { return _inner; }

    // The base ease has no curve of its own to copy or mirror: null.
    ActionEase* clone() const override;
    // A concrete ease needs its own clone and reverse: one that leaves either out still compiles
    // and answers null, unless a base in between declares it pure, as EaseElastic does for both.
    ActionEase* reverse() const override;
    // The ease is the action being run, so the inner action learns its target only by way of this
    // call.
    void startWithTarget(Node* target) override;
    void stop() override;
    // Despite its name, time is the progress worked out by the interval core and not a number of
    // seconds. Being virtual, it is the one place where a subclass puts its curve.
    void update(float time) override;

protected:
    ActionEase() = default;

    // Owned through a retain, not through a smart pointer, so code that replaces it has to balance
    // the counts by hand.
    ActionInterval* _inner = nullptr;
};

// An ease with a rate (the exponent of the rate curves).
class EaseRateAction : public ActionEase {
public:
    // Static, so it is not dispatched: a subclass without its own create would hand out a plain
    // EaseRateAction here. EaseIn, EaseOut and EaseInOut each declare one that hides this.
    static EaseRateAction* create(ActionInterval* action, float rate);

    // Hides the one-argument version of ActionEase, so a rate ease can't be initialised without a
    // rate by mistake. Neither version is virtual: a call through an ActionEase pointer reaches
    // the base one and leaves _rate as it was.
    bool initWithAction(ActionInterval* action, float rate);

    // Stores the value as given, with no range check. As an exponent, 1 leaves a progress value
    // unchanged, 2 turns 0.5 into 0.25, and 0 turns 0.25 into 1.
    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }

    EaseRateAction* clone() const override;
    // Narrowing the return type here binds the subclasses: their reverse must return
    // EaseRateAction or something derived from it, which lets a caller read the rate of the result
    // without a cast.
    EaseRateAction* reverse() const override;

protected:
    EaseRateAction() = default;

    // Stays 0 until the two-argument initWithAction or setRate supplies a value.
    float _rate = 0.0f;
};

// An ease with an elastic period.
class EaseElastic : public ActionEase {
public:
    // Serves both as the default argument of initWithAction and as the initial value of _period,
    // so the two can't drift apart.
    static constexpr float DEFAULT_PERIOD = 0.3f;

    // Hides the base version as the rate variant does, but the default argument keeps one-argument
    // calls valid. Such a call on an EaseElastic passes 0.3 and still lands here, not in
    // ActionEase.
    bool initWithAction(ActionInterval* action, float period = DEFAULT_PERIOD);

    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

    // Pure, as is reverse, so this class can't be instantiated and a new elastic ease that forgets
    // either one fails to compile instead of answering null.
    EaseElastic* clone() const override = 0;
    EaseElastic* reverse() const override = 0;

protected:
    EaseElastic() = default;

    float _period = DEFAULT_PERIOD;
};

// Base of the three bounce eases.
class EaseBounce : public ActionEase {
public:
    // Only clone is forced on the subclasses. reverse is still the one inherited from ActionEase,
    // so a new bounce ease without its own compiles and answers null.
    EaseBounce* clone() const override = 0;

protected:
    EaseBounce() = default;
};

// Drives the inner action with the cubic Bezier polynomial of four control
// values. Until setBezierParamer is called the values are 0, 1/3, 2/3, 1,
// whose polynomial is the identity: the inner action runs at its own pace.
class EaseBezierAction : public ActionEase {
public:
    // Takes no control values, so a fresh ease starts with the identity ones. Any other values
    // have to be handed over afterwards through setBezierParamer, for copies too.
    static EaseBezierAction* create(ActionInterval* action);

    // The polynomial equals p0 at progress 0 and p3 at progress 1, so an ease that is to begin and
    // end where the inner action does needs p0 = 0 and p3 = 1. The two middle values shape the
    // pace between.
    virtual void setBezierParamer(float p0, float p1, float p2, float p3);

    EaseBezierAction* clone() const override;
    EaseBezierAction* reverse() const override;
    void update(float time) override;

protected:
    EaseBezierAction() = default;

    // Worked example for the initial values at progress 0.5: the weights are 0.125, 0.375, 0.375
    // and 0.125, so the sum is 0 + 0.125 + 0.25 + 0.125 = 0.5, the progress that went in.
    float _p0 = 0.0f;
    // The float literals matter: 1 / 3 in integers would be 0 and the polynomial would no longer
    // be the identity.
    float _p1 = 1.0f / 3.0f;
    float _p2 = 2.0f / 3.0f;
    float _p3 = 1.0f;
};

// First of the eases without a parameter. Its whole state is what ActionEase holds, so a copy
// needs nothing beyond a copy of the inner action.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);

    EaseExponentialIn* clone() const override;
    // Declared as the general ActionEase, unlike clone, which leaves room for the mirrored ease to
    // be of another class.
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseExponentialIn() = default;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);

    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseExponentialOut() = default;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);

    EaseExponentialInOut* clone() const override;
    // Callers should rely on the ActionEase interface of the result; reaching members of a
    // particular ease takes a dynamic_cast.
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseExponentialInOut() = default;
};

class EaseSineIn : public ActionEase {
public:
    // The action is the only argument: the shape of the curve is fixed in code and has no setter,
    // in contrast to the rate, elastic and Bezier eases.
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseSineIn() = default;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseSineOut() = default;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);

    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseSineInOut() = default;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBackIn() = default;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBackOut() = default;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);

    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBackInOut() = default;
};

// The In, Out and InOut classes of a family are siblings under ActionEase and not derived from one
// another, so a dynamic_cast from one to another gives null.
class EaseQuadraticActionIn : public ActionEase {
public:
    static EaseQuadraticActionIn* create(ActionInterval* action);

    EaseQuadraticActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuadraticActionIn() = default;
};

class EaseQuadraticActionOut : public ActionEase {
public:
    static EaseQuadraticActionOut* create(ActionInterval* action);

    EaseQuadraticActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuadraticActionOut() = default;
};

class EaseQuadraticActionInOut : public ActionEase {
public:
    static EaseQuadraticActionInOut* create(ActionInterval* action);

    EaseQuadraticActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuadraticActionInOut() = default;
};

class EaseQuarticActionIn : public ActionEase {
public:
    static EaseQuarticActionIn* create(ActionInterval* action);

    EaseQuarticActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuarticActionIn() = default;
};

class EaseQuarticActionOut : public ActionEase {
public:
    static EaseQuarticActionOut* create(ActionInterval* action);

    EaseQuarticActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuarticActionOut() = default;
};

class EaseQuarticActionInOut : public ActionEase {
public:
    static EaseQuarticActionInOut* create(ActionInterval* action);

    EaseQuarticActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuarticActionInOut() = default;
};

class EaseQuinticActionIn : public ActionEase {
public:
    static EaseQuinticActionIn* create(ActionInterval* action);

    EaseQuinticActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuinticActionIn() = default;
};

class EaseQuinticActionOut : public ActionEase {
public:
    static EaseQuinticActionOut* create(ActionInterval* action);

    EaseQuinticActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuinticActionOut() = default;
};

class EaseQuinticActionInOut : public ActionEase {
public:
    static EaseQuinticActionInOut* create(ActionInterval* action);

    EaseQuinticActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseQuinticActionInOut() = default;
};

class EaseCircleActionIn : public ActionEase {
public:
    static EaseCircleActionIn* create(ActionInterval* action);

    EaseCircleActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCircleActionIn() = default;
};

class EaseCircleActionOut : public ActionEase {
public:
    static EaseCircleActionOut* create(ActionInterval* action);

    EaseCircleActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCircleActionOut() = default;
};

class EaseCircleActionInOut : public ActionEase {
public:
    static EaseCircleActionInOut* create(ActionInterval* action);

    EaseCircleActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCircleActionInOut() = default;
};

// A further curve follows this same pattern: a static create, a clone of its own type, a reverse,
// an update with the curve, and a protected constructor.
class EaseCubicActionIn : public ActionEase {
public:
    static EaseCubicActionIn* create(ActionInterval* action);

    EaseCubicActionIn* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCubicActionIn() = default;
};

class EaseCubicActionOut : public ActionEase {
public:
    static EaseCubicActionOut* create(ActionInterval* action);

    EaseCubicActionOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCubicActionOut() = default;
};

class EaseCubicActionInOut : public ActionEase {
public:
    static EaseCubicActionInOut* create(ActionInterval* action);

    EaseCubicActionInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseCubicActionInOut() = default;
};

class EaseBounceIn : public EaseBounce {
public:
    static EaseBounceIn* create(ActionInterval* action);

    EaseBounceIn* clone() const override;
    // May return the general type because EaseBounce, unlike EaseElastic, does not narrow reverse.
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBounceIn() = default;
};

class EaseBounceOut : public EaseBounce {
public:
    static EaseBounceOut* create(ActionInterval* action);

    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBounceOut() = default;
};

class EaseBounceInOut : public EaseBounce {
public:
    static EaseBounceInOut* create(ActionInterval* action);

    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
    void update(float time) override;

protected:
    EaseBounceInOut() = default;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action);
    // A separate overload and not a default argument. Giving period a default here would make
    // create(action) ambiguous with the overload above.
    static EaseElasticIn* create(ActionInterval* action, float period);

    EaseElasticIn* clone() const override;
    // Must be at least an EaseElastic, as the base demands, so the period of the mirrored ease can
    // be read without a cast.
    EaseElastic* reverse() const override;
    void update(float time) override;

protected:
    EaseElasticIn() = default;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action);
    static EaseElasticOut* create(ActionInterval* action, float period);

    EaseElasticOut* clone() const override;
    EaseElastic* reverse() const override;
    void update(float time) override;

protected:
    EaseElasticOut() = default;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action);
    static EaseElasticInOut* create(ActionInterval* action, float period);

    EaseElasticInOut* clone() const override;
    EaseElastic* reverse() const override;
    void update(float time) override;

protected:
    EaseElasticInOut() = default;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    // Typed as the rate base and not as EaseIn, so the mirrored ease may be another rate ease.
    EaseRateAction* reverse() const override;
    void update(float time) override;

protected:
    EaseIn() = default;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    EaseRateAction* reverse() const override;
    void update(float time) override;

protected:
    EaseOut() = default;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

    EaseInOut* clone() const override;
    EaseRateAction* reverse() const override;
    void update(float time) override;

protected:
    EaseInOut() = default;
};

}  // namespace mosaic
