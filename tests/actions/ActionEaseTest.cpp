/*
 * Checks that eases bend the progress of the action they wrap. An ease is stepped like any
 * interval action, maps its linear progress through a curve and passes the result to the inner
 * action's update. EaseTestRecorder stands in as the inner action and logs those values along with
 * its starts, stops and steps, while other tests wrap a real MoveTo and look at the node.
 * Parameter tables pair each ease with its expected curve, or with the class it reverses to. The
 * remaining tests cover rates, periods, bezier values, cloning, null input and early stops.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/TweenFunction.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace action_ease_test {

namespace e = mosaic::easing;

// An inner action that records what the ease hands it.
class EaseTestRecorder : public ActionInterval {
public:
    // Returned autoreleased, so a test may hand the recorder to an ease, or drop it, without
    // releasing it.
    static EaseTestRecorder* create(float duration) {
        auto* action = new EaseTestRecorder();
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }
    // Still runs the base start, so getTarget() works as it does for a real action; the stop test
    // depends on that.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    // Counts first and then lets the base class finish, which clears the target.
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    // The count exists to prove a negative: an ease that stepped its inner action would advance it
    // by its own clock and bypass the curve.
    void step(float dt) override {
        ++steps;
        ActionInterval::step(dt);
    }
    // Takes the value as it comes, without clamping, so overshooting curves can be recorded beyond
    // the range 0 to 1.
    void update(float t) override { updates.push_back(t); }
    // Carries only the duration and a generation one higher, so a test can tell a clone from its
    // source. The log and the counters start empty.
    EaseTestRecorder* clone() const override {
        EaseTestRecorder* copy = create(_duration);
        copy->generation = generation + 1;
        return copy;
    }
    // Flips the flag instead of setting it, so reversing twice reads as not reversed again.
    EaseTestRecorder* reverse() const override {
        EaseTestRecorder* copy = create(_duration);
        copy->reversed = !reversed;
        return copy;
    }

    std::vector<float> updates;
    int starts = 0;
    int stops = 0;
    int steps = 0;
    // 0 for a recorder made by create(), 1 for a clone of it, and so on.
    int generation = 0;
    bool reversed = false;
};

class EaseTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        node = Node::create();
        node->retain();
    }
    // Releases the fixture's reference before the pool clear, which then drops the eases, their
    // inner actions and the node.
    void TearDown() override {
        node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Starts the action and steps it through the given frame times.
    void run(Action* action, const std::vector<float>& frames) {
        // Callers pass 0 as the first frame to get an update at progress 0; the frames after it
        // add up to the elapsed time.
        action->startWithTarget(node);
        for (float dt : frames) action->step(dt);
    }
    Node* node = nullptr;
};

struct EaseCurveCase {
    // Used for failure output and as the test's suffix, so it has to be unique within a table.
    const char* name;
    // Takes the inner action as a parameter so that the same entry type can wrap a recorder in one
    // suite and a MoveTo in another.
    std::function<ActionEase*(ActionInterval*)> make;
    // The expected mapping from linear to eased progress. It is null in the table for
    // EaseMoveToEnd, whose test does not call it.
    std::function<float(float)> curve;
};

// Googletest finds this by argument lookup and prints the name; otherwise it would fall back to
// dumping the bytes of the struct.
void PrintTo(const EaseCurveCase& c, std::ostream* os) { *os << c.name; }

class EaseCurveTable : public EaseTestFixture, public ::testing::WithParamInterface<EaseCurveCase> {};

// The ease takes its duration from the inner action, 2 here, so frames of 0.5 advance the progress
// by 0.25. With EaseIn at rate 2, for example, the recorder receives 0, 0.0625, 0.25, 0.5625 and
// 1.
TEST_P(EaseCurveTable, HandsTheInnerActionTheEasedProgressOfEachStep) {
    const EaseCurveCase& c = GetParam();
    EaseTestRecorder* inner = EaseTestRecorder::create(2.0f);
    ActionEase* ease = c.make(inner);
    ASSERT_NE(ease, nullptr);
    EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);
    EXPECT_EQ(ease->getInnerAction(), inner);

    // First step gives 0, then 0.25, 0.5, 0.75, 1.
    run(ease, {0.0f, 0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(ease->isDone());
    EXPECT_EQ(inner->starts, 1);
    EXPECT_EQ(inner->steps, 0) << "the ease drives its inner action through update only";
    // Must stop the test on failure, because the loop below indexes five entries.
    ASSERT_EQ(inner->updates.size(), 5u);
    const float linear[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // Where the table names a function from the easing namespace, this checks that the class is
    // wired to that function and not the math inside it. The EaseIn, EaseOut and bezier rows spell
    // out their formula and check the result itself.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(inner->updates[i], c.curve(linear[i])) << c.name << " at " << linear[i];
}

// Eases with a parameter show both ways to get it: the elastic In and InOut rows rely on the
// default period 0.3, while the Out row passes 0.5 and expects the curve to follow it.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseCurveTable,
    mosaic_params::Values(
        EaseCurveCase{"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); },
                      [](float t) { return t * t; }},
        EaseCurveCase{"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); },
                      [](float t) { return std::sqrt(t); }},
        EaseCurveCase{"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); },
                      [](float t) { return e::easeInOut(t, 3.0f); }},
        EaseCurveCase{"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
                      e::expoEaseIn},
        EaseCurveCase{"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
                      e::expoEaseOut},
        EaseCurveCase{"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
                      e::expoEaseInOut},
        EaseCurveCase{"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, e::sineEaseIn},
        EaseCurveCase{"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, e::sineEaseOut},
        EaseCurveCase{"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); },
                      e::sineEaseInOut},
        EaseCurveCase{"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
                      [](float t) { return e::elasticEaseIn(t, 0.3f); }},
        EaseCurveCase{"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.5f); },
                      [](float t) { return e::elasticEaseOut(t, 0.5f); }},
        EaseCurveCase{"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
                      [](float t) { return e::elasticEaseInOut(t, 0.3f); }},
        EaseCurveCase{"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, e::bounceEaseIn},
        EaseCurveCase{"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); },
                      e::bounceEaseOut},
        EaseCurveCase{"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); },
                      e::bounceEaseInOut},
        EaseCurveCase{"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, e::backEaseIn},
        EaseCurveCase{"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, e::backEaseOut},
        EaseCurveCase{"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); },
                      e::backEaseInOut},
        EaseCurveCase{"EaseBezierAction",
                      [](ActionInterval* a) {
                          // The control values are set after creation, hence the longer lambda.
                          // With 0, 0, 1, 1 the Bernstein form 3(1 - t)t^2 + t^3 reduces to the
                          // 3t^2 - 2t^3 expected below.
                          EaseBezierAction* b = EaseBezierAction::create(a);
                          b->setBezierParamer(0, 0, 1, 1);
                          return b;
                      },
                      [](float t) { return 3 * t * t - 2 * t * t * t; }},
        EaseCurveCase{"EaseQuadraticActionIn", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); },
                      e::quadEaseIn},
        EaseCurveCase{"EaseQuadraticActionOut", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); },
                      e::quadEaseOut},
        EaseCurveCase{"EaseQuadraticActionInOut",
                      [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }, e::quadEaseInOut},
        EaseCurveCase{"EaseQuarticActionIn", [](ActionInterval* a) { return EaseQuarticActionIn::create(a); },
                      e::quartEaseIn},
        EaseCurveCase{"EaseQuarticActionOut", [](ActionInterval* a) { return EaseQuarticActionOut::create(a); },
                      e::quartEaseOut},
        EaseCurveCase{"EaseQuarticActionInOut", [](ActionInterval* a) { return EaseQuarticActionInOut::create(a); },
                      e::quartEaseInOut},
        EaseCurveCase{"EaseQuinticActionIn", [](ActionInterval* a) { return EaseQuinticActionIn::create(a); },
                      e::quintEaseIn},
        EaseCurveCase{"EaseQuinticActionOut", [](ActionInterval* a) { return EaseQuinticActionOut::create(a); },
                      e::quintEaseOut},
        EaseCurveCase{"EaseQuinticActionInOut", [](ActionInterval* a) { return EaseQuinticActionInOut::create(a); },
                      e::quintEaseInOut},
        EaseCurveCase{"EaseCircleActionIn", [](ActionInterval* a) { return EaseCircleActionIn::create(a); },
                      e::circEaseIn},
        EaseCurveCase{"EaseCircleActionOut", [](ActionInterval* a) { return EaseCircleActionOut::create(a); },
                      e::circEaseOut},
        EaseCurveCase{"EaseCircleActionInOut", [](ActionInterval* a) { return EaseCircleActionInOut::create(a); },
                      e::circEaseInOut},
        EaseCurveCase{"EaseCubicActionIn", [](ActionInterval* a) { return EaseCubicActionIn::create(a); },
                      e::cubicEaseIn},
        EaseCurveCase{"EaseCubicActionOut", [](ActionInterval* a) { return EaseCubicActionOut::create(a); },
                      e::cubicEaseOut},
        EaseCurveCase{"EaseCubicActionInOut", [](ActionInterval* a) { return EaseCubicActionInOut::create(a); },
                      e::cubicEaseInOut}),
    [](const ::testing::TestParamInfo<EaseCurveCase>& info) { return std::string(info.param.name); });

// What each ease reverses to: its mirror, or its own class.
struct EaseReverseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    // Points at the object that typeid yields, which lives until the program ends, so the table
    // can keep the bare pointer.
    const std::type_info* reverseType;
};

// The second case type needs its own overload, again so that failures show the name.
void PrintTo(const EaseReverseCase& c, std::ostream* os) { *os << c.name; }

class EaseReverseTable : public EaseTestFixture, public ::testing::WithParamInterface<EaseReverseCase> {};

// Reversing an ease has two parts, and both are checked: the ease class may change to its mirror,
// and the inner action must itself be reversed.
TEST_P(EaseReverseTable, ReversesToTheExpectedClassAroundTheReversedInnerAction) {
    const EaseReverseCase& c = GetParam();
    EaseTestRecorder* inner = EaseTestRecorder::create(1.5f);
    ActionEase* ease = c.make(inner);
    ASSERT_NE(ease, nullptr);
    // The cast gives access to getInnerAction() and yields null if the reversed action is not an
    // ease.
    ActionEase* reversed = dynamic_cast<ActionEase*>(ease->reverse());
    ASSERT_NE(reversed, nullptr) << c.name;
    // Applied to the object, typeid gives its dynamic type, so a subclass or a shared base class
    // would not pass as the expected class.
    EXPECT_EQ(typeid(*reversed), *c.reverseType) << c.name;
    auto* reversedInner = dynamic_cast<EaseTestRecorder*>(reversed->getInnerAction());
    ASSERT_NE(reversedInner, nullptr);
    EXPECT_TRUE(reversedInner->reversed);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 1.5f);
}

// Turns the class name into the case's label and spells out the lambda's return type, so each
// class's own pointer type converts to ActionEase*. It is undefined again after the table.
#define EASE_REVERSE_CASE(Class, Reverse) \
    EaseReverseCase { #Class, [](ActionInterval* a) -> ActionEase* { return Class::create(a); }, &typeid(Reverse) }

// Two groups: the exponential, sine, elastic, bounce and back eases swap In and Out, while the
// quadratic, quartic, quintic, circle and cubic ones stay in their own class. The InOut eases and
// the bezier ease reverse to themselves in both groups. A new ease needs a row that says which way
// it goes.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseReverseTable,
    mosaic_params::Values(EASE_REVERSE_CASE(EaseExponentialIn, EaseExponentialOut),
                      EASE_REVERSE_CASE(EaseExponentialOut, EaseExponentialIn),
                      EASE_REVERSE_CASE(EaseExponentialInOut, EaseExponentialInOut),
                      EASE_REVERSE_CASE(EaseSineIn, EaseSineOut), EASE_REVERSE_CASE(EaseSineOut, EaseSineIn),
                      EASE_REVERSE_CASE(EaseSineInOut, EaseSineInOut),
                      EASE_REVERSE_CASE(EaseElasticIn, EaseElasticOut),
                      EASE_REVERSE_CASE(EaseElasticOut, EaseElasticIn),
                      EASE_REVERSE_CASE(EaseElasticInOut, EaseElasticInOut),
                      EASE_REVERSE_CASE(EaseBounceIn, EaseBounceOut), EASE_REVERSE_CASE(EaseBounceOut, EaseBounceIn),
                      EASE_REVERSE_CASE(EaseBounceInOut, EaseBounceInOut),
                      EASE_REVERSE_CASE(EaseBackIn, EaseBackOut), EASE_REVERSE_CASE(EaseBackOut, EaseBackIn),
                      EASE_REVERSE_CASE(EaseBackInOut, EaseBackInOut),
                      EASE_REVERSE_CASE(EaseBezierAction, EaseBezierAction),
                      EASE_REVERSE_CASE(EaseQuadraticActionIn, EaseQuadraticActionIn),
                      EASE_REVERSE_CASE(EaseQuadraticActionOut, EaseQuadraticActionOut),
                      EASE_REVERSE_CASE(EaseQuadraticActionInOut, EaseQuadraticActionInOut),
                      EASE_REVERSE_CASE(EaseQuarticActionIn, EaseQuarticActionIn),
                      EASE_REVERSE_CASE(EaseQuarticActionOut, EaseQuarticActionOut),
                      EASE_REVERSE_CASE(EaseQuarticActionInOut, EaseQuarticActionInOut),
                      EASE_REVERSE_CASE(EaseQuinticActionIn, EaseQuinticActionIn),
                      EASE_REVERSE_CASE(EaseQuinticActionOut, EaseQuinticActionOut),
                      EASE_REVERSE_CASE(EaseQuinticActionInOut, EaseQuinticActionInOut),
                      EASE_REVERSE_CASE(EaseCircleActionIn, EaseCircleActionIn),
                      EASE_REVERSE_CASE(EaseCircleActionOut, EaseCircleActionOut),
                      EASE_REVERSE_CASE(EaseCircleActionInOut, EaseCircleActionInOut),
                      EASE_REVERSE_CASE(EaseCubicActionIn, EaseCubicActionIn),
                      EASE_REVERSE_CASE(EaseCubicActionOut, EaseCubicActionOut),
                      EASE_REVERSE_CASE(EaseCubicActionInOut, EaseCubicActionInOut)),
    [](const ::testing::TestParamInfo<EaseReverseCase>& info) { return std::string(info.param.name); });

#undef EASE_REVERSE_CASE

// For In and Out the class stays and the rate is inverted: 2 becomes 1 / 2 = 0.5, and 4 becomes
// 0.25. InOut keeps its rate of 3.
TEST_F(EaseTestFixture, RateEasesReverseWithTheReciprocalRateExceptInOut) {
    EaseIn* in = EaseIn::create(EaseTestRecorder::create(1), 2.0f);
    EaseOut* out = EaseOut::create(EaseTestRecorder::create(1), 4.0f);
    EaseInOut* inOut = EaseInOut::create(EaseTestRecorder::create(1), 3.0f);
    auto* inReversed = dynamic_cast<EaseIn*>(in->reverse());
    auto* outReversed = dynamic_cast<EaseOut*>(out->reverse());
    auto* inOutReversed = dynamic_cast<EaseInOut*>(inOut->reverse());
    // Covers all three casts at once, since the getters below would dereference a null pointer if
    // one had failed.
    ASSERT_TRUE(inReversed && outReversed && inOutReversed);
    EXPECT_FLOAT_EQ(inReversed->getRate(), 0.5f);
    EXPECT_FLOAT_EQ(outReversed->getRate(), 0.25f);
    EXPECT_FLOAT_EQ(inOutReversed->getRate(), 3.0f);
}

// The class changes from In to Out, but the period 0.45 has to travel along and must not fall back
// to the default of 0.3.
TEST_F(EaseTestFixture, ElasticReverseKeepsThePeriodAndInOutDefaultsToPointThree) {
    EaseElasticIn* in = EaseElasticIn::create(EaseTestRecorder::create(1), 0.45f);
    auto* reversed = dynamic_cast<EaseElasticOut*>(in->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getPeriod(), 0.45f);
    EXPECT_FLOAT_EQ(EaseElasticInOut::create(EaseTestRecorder::create(1))->getPeriod(), 0.3f);
}

TEST_F(EaseTestFixture, BezierReverseRunsTheControlValuesBackwards) {
    EaseTestRecorder* inner = EaseTestRecorder::create(1);
    EaseBezierAction* bezier = EaseBezierAction::create(inner);
    bezier->setBezierParamer(0, 0, 1, 1);
    EaseBezierAction* reversed = bezier->reverse();
    ASSERT_NE(reversed, nullptr);
    // The reversed ease drives a reversed copy and not the original recorder, so the updates have
    // to be read from there.
    auto* reversedInner = dynamic_cast<EaseTestRecorder*>(reversed->getInnerAction());
    run(reversed, {0.0f, 0.25f});
    ASSERT_EQ(reversedInner->updates.size(), 2u);
    // Control values 1, 1, 0, 0: 1 - (3t^2 - 2t^3).
    EXPECT_FLOAT_EQ(reversedInner->updates[0], 1.0f);
    // With t = 0.25 this is 1 - (0.1875 - 0.03125) = 0.84375.
    EXPECT_FLOAT_EQ(reversedInner->updates[1], 1.0f - (3 * 0.0625f - 2 * 0.015625f));
}

// A bezier ease is usable straight after create(): until control values are set, progress passes
// through unchanged apart from rounding, so 0.3 and 0.6 arrive as they are.
TEST_F(EaseTestFixture, BezierWithoutControlValuesRunsAtTheInnerPace) {
    EaseTestRecorder* inner = EaseTestRecorder::create(1);
    run(EaseBezierAction::create(inner), {0.0f, 0.3f, 0.3f});
    ASSERT_EQ(inner->updates.size(), 3u);
    EXPECT_NEAR(inner->updates[1], 0.3f, 1e-6);
    EXPECT_NEAR(inner->updates[2], 0.6f, 1e-6);
}

// A clone that shared its inner action would let two runs disturb each other. The generation count
// shows that the inner action was cloned exactly once, and the run below shows that the original
// receives nothing.
TEST_F(EaseTestFixture, CloneRunsIndependentlyAroundAClonedInnerAction) {
    EaseTestRecorder* inner = EaseTestRecorder::create(1);
    EaseSineOut* ease = EaseSineOut::create(inner);
    EaseSineOut* copy = ease->clone();
    ASSERT_NE(copy, nullptr);
    auto* copiedInner = dynamic_cast<EaseTestRecorder*>(copy->getInnerAction());
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_NE(copiedInner, inner);
    EXPECT_EQ(copiedInner->generation, 1);
    run(copy, {0.0f, 0.5f});
    EXPECT_TRUE(inner->updates.empty());
    EXPECT_EQ(copiedInner->updates.size(), 2u);

    // Eases with a parameter must hand it on as well: the copy keeps the rate 2.5.
    EaseIn* rate = EaseIn::create(EaseTestRecorder::create(1), 2.5f);
    EaseIn* rateCopy = rate->clone();
    ASSERT_NE(rateCopy, nullptr);
    EXPECT_FLOAT_EQ(rateCopy->getRate(), 2.5f);
}

// The general rate ease can be created, but it has no curve class to copy or mirror, so both calls
// return null and a caller has to check for that.
TEST_F(EaseTestFixture, BaseEasesHaveNoCloneOrReverse) {
    EaseRateAction* rate = EaseRateAction::create(EaseTestRecorder::create(1), 2.0f);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->clone(), nullptr);
    EXPECT_EQ(rate->reverse(), nullptr);
}

// An ease without an inner action has nothing to drive, so creation returns null. The check is
// repeated for eases with and without extra parameters, whose create() functions take different
// arguments.
TEST_F(EaseTestFixture, NullInnerActionGivesNoEase) {
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr, 0.3f), nullptr);
    EXPECT_EQ(EaseBezierAction::create(nullptr), nullptr);
    EXPECT_EQ(EaseRateAction::create(nullptr, 1.0f), nullptr);
}

// The ease ends up with a tiny positive duration, not 0. The comparison is exact because an
// absolute tolerance such as 1e-6 would accept 0 too.
TEST_F(EaseTestFixture, ZeroDurationInnerActionGivesTheEpsilonDuration) {
    EaseSineIn* ease = EaseSineIn::create(EaseTestRecorder::create(0.0f));
    EXPECT_EQ(ease->getDuration(), 1.1920929e-7f);
}

// Stopping halfway must not push the inner action to its end: the last value stays at 0.5 squared
// = 0.25. Stop is passed on once, and both actions lose their target.
TEST_F(EaseTestFixture, StoppingEarlyStopsTheInnerActionAfterItsLastEasedUpdate) {
    EaseTestRecorder* inner = EaseTestRecorder::create(1);
    EaseQuadraticActionIn* ease = EaseQuadraticActionIn::create(inner);
    run(ease, {0.0f, 0.5f});
    ease->stop();
    EXPECT_EQ(inner->stops, 1);
    EXPECT_EQ(inner->getTarget(), nullptr);
    EXPECT_EQ(ease->getTarget(), nullptr);
    // Guards the back() call below, which is undefined on an empty vector.
    ASSERT_FALSE(inner->updates.empty());
    EXPECT_FLOAT_EQ(inner->updates.back(), 0.25f);
}

// Eased movements end exactly on the target position, whatever the overshoot
// on the way.
class EaseMoveToEnd : public EaseTestFixture, public ::testing::WithParamInterface<EaseCurveCase> {};

// Four frames of 0.3 add up to 1.2, more than the duration, so the last step also checks that
// progress is capped at 1 before the curve is applied. The move covers (100, 50) from a start that
// is not the origin, so an error in the final factor would show in both coordinates.
TEST_P(EaseMoveToEnd, EndsOnTheTarget) {
    node->setPosition(Vec2(10, -20));
    MoveTo* move = MoveTo::create(1.0f, Vec2(110, 30));
    ActionEase* ease = GetParam().make(move);
    ASSERT_NE(ease, nullptr);
    run(ease, {0.0f, 0.3f, 0.3f, 0.3f, 0.3f});
    EXPECT_TRUE(ease->isDone());
    EXPECT_FLOAT_EQ(node->getPosition().x, 110.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 30.0f);
}

// Chosen to cover different shapes: back and elastic curves run past 1 on the way, bounce changes
// direction, and the exponential form only approaches its limit. The curve entry is null because
// only the end position counts.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseMoveToEnd,
    mosaic_params::Values(
        EaseCurveCase{"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, nullptr},
        EaseCurveCase{"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, nullptr},
        EaseCurveCase{"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, nullptr},
        EaseCurveCase{"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
                      nullptr},
        EaseCurveCase{"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, nullptr},
        EaseCurveCase{"EaseCircleActionIn", [](ActionInterval* a) { return EaseCircleActionIn::create(a); },
                      nullptr},
        EaseCurveCase{"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); }, nullptr}),
    [](const ::testing::TestParamInfo<EaseCurveCase>& info) { return std::string(info.param.name); });

// Ties the curve to a visible result: half the time squared is 0.25, so the node has covered 25 of
// 100, where an uneased move would be at 50.
TEST_F(EaseTestFixture, EasedMoveToIsHalfwayAtTheCurvesMidValue) {
    node->setPosition(Vec2(0, 0));
    run(EaseQuadraticActionIn::create(MoveTo::create(1.0f, Vec2(100, 0))), {0.0f, 0.5f});
    EXPECT_NEAR(node->getPosition().x, 25.0f, 1e-4);
}

}  // namespace action_ease_test
}  // namespace mosaic
