/*
 * Checks the actions that change a node's position, rotation, skew and scale. Most of them go
 * through a table: each case builds an action, prepares a node, reads one property as a list of
 * floats and compares it at half time and at the end. Three parameterised tests reuse those cases
 * for running, reversing and cloning. The single tests after them cover what a table can't show,
 * such as which setters are called, how simultaneous moves combine, and starting again or without
 * a target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/ActionsTestSupport.h"
#include "engine/actions/ActionTransform.h"

namespace mosaic {
namespace action_transform_test {

using Floats = std::vector<float>;

// These readers turn different properties into the same flat list, so one comparison function
// serves the whole table.
Floats transformPosition(Node* n) { return {n->getPositionX(), n->getPositionY()}; }
Floats transformPosition3D(Node* n) {
    const Vec3 p = n->getPosition3D();
    return {p.x, p.y, p.z};
}
// Reads both axes separately; a plain rotation shows up as two equal values.
Floats transformRotation(Node* n) { return {n->getRotationSkewX(), n->getRotationSkewY()}; }
Floats transformRotation3D(Node* n) {
    const Vec3 r = n->getRotation3D();
    return {r.x, r.y, r.z};
}
Floats transformSkew(Node* n) { return {n->getSkewX(), n->getSkewY()}; }
Floats transformScale(Node* n) { return {n->getScaleX(), n->getScaleY(), n->getScaleZ()}; }

// One property action over 1 s: the node's values at progress 0.5 and 1,
// and whether running the reverse afterwards brings the start values back.
struct TransformCase {
    const char* name;
    // A factory and not a finished action, because the three tests each need a fresh one that has
    // not been started.
    std::function<FiniteTimeAction*()> make;
    // May be empty, in which case the node keeps its default values; callers test it before the
    // call.
    std::function<void(Node*)> setup;
    std::function<Floats(Node*)> read;
    Floats atHalf;
    Floats atEnd;
    // False for actions with an absolute end value, whose reverse() returns null.
    bool reversible;
};

// The size check guards the indexing below. A failed ASSERT leaves this helper only, and the
// calling test carries on.
void expectFloats(const Floats& actual, const Floats& expected, const char* when) {
    ASSERT_EQ(actual.size(), expected.size()) << when;
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << when << " [" << i << "]";
}

class ActionTransformCaseTest : public testing::ActionsWorld, public ::testing::WithParamInterface<TransformCase> {
protected:
    // Start frame (progress 0), then two half-second frames.
    void play(Action* action, Node* node, Floats* half = nullptr) {
        manager->addAction(action, node, false);
        // The first tick counts no time, so without this one the samples would be taken half a
        // second early.
        tick(0.0f);
        tick(0.5f);
        if (half) *half = GetParam().read(node);
        tick(0.5f);
        // The action must have left the manager, since some tests play a second one on the same
        // node and a leftover would disturb it.
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    }
};

TEST_P(ActionTransformCaseTest, ReachesTheHalfwayAndEndValues) {
    const TransformCase& c = GetParam();
    Node* node = makeNode();
    if (c.setup) c.setup(node);
    Floats half;
    play(c.make(), node, &half);
    expectFloats(half, c.atHalf, "at 0.5");
    expectFloats(c.read(node), c.atEnd, "at 1");
}

TEST_P(ActionTransformCaseTest, ReverseUndoesRelativeActionsAndIsNullForAbsoluteOnes) {
    const TransformCase& c = GetParam();
    Node* node = makeNode();
    if (c.setup) c.setup(node);
    const Floats start = c.read(node);
    FiniteTimeAction* action = c.make();
    // The reverse is taken before the action has run, so it can depend only on the creation
    // parameters and not on values read at start.
    FiniteTimeAction* reversed = action->reverse();
    if (!c.reversible) {
        EXPECT_EQ(reversed, nullptr);
        return;
    }
    ASSERT_NE(reversed, nullptr);
    play(action, node);
    // Starts from where the forward run ended; only then does undoing the change lead back to the
    // start values.
    play(reversed, node);
    expectFloats(c.read(node), start, "after the reverse");
}

TEST_P(ActionTransformCaseTest, CloneIsAFreshActionWithTheSameParameters) {
    const TransformCase& c = GetParam();
    FiniteTimeAction* original = c.make();
    // The first run uses a node of its own, so the clone can be judged on an untouched one.
    Node* used = makeNode();
    if (c.setup) c.setup(used);
    play(original, used);

    // Cloned after a run: start-time state must not leak into the clone.
    FiniteTimeAction* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getDuration(), original->getDuration());
    Node* node = makeNode();
    if (c.setup) c.setup(node);
    play(copy, node);
    expectFloats(c.read(node), c.atEnd, "clone at 1");
}

// With BezierBy the points are offsets from the start, with BezierTo they are positions. At half
// time the curve weighs the two control points with 3/8 each and the end with 1/8. Three points at
// x = 100 thus give 87.5, and 88.5 for a node starting at 1.
BezierPoints transformBezier(Vec2 c1, Vec2 c2, Vec2 end) {
    BezierPoints p;
    p.controlPoint1 = c1;
    p.controlPoint2 = c2;
    p.endPosition = end;
    return p;
}

// RotateTo reduces the angle to the shorter way: from 350 to 10 the difference of -340 becomes
// +20, so the node ends at 370 and not at 10. From -350 the difference is a full turn and nothing
// moves. In 3D, 200 becomes -160. Two jumps over the whole time touch the line at the middle,
// hence y = 0 there, while a single jump is at its peak: 20 + 10 = 30. ScaleTo with two factors
// takes z from 4 to 1 and passes 2.5.
INSTANTIATE_TEST_SUITE_P(
    Properties, ActionTransformCaseTest,
    mosaic_params::Values(
        TransformCase{"RotateToTurnsTheShortWayPast360", [] { return RotateTo::create(1, 10); },
                      [](Node* n) { n->setRotation(350); }, transformRotation, {360, 360}, {370, 370}, false},
        TransformCase{"RotateToFromMinus350DoesNotTurn", [] { return RotateTo::create(1, 10); },
                      [](Node* n) { n->setRotation(-350); }, transformRotation, {-350, -350}, {-350, -350}, false},
        TransformCase{"RotateToSkewing", [] { return RotateTo::create(1, 40, -20); }, nullptr, transformRotation,
                      {20, -10}, {40, -20}, false},
        TransformCase{"RotateTo3D", [] { return RotateTo::create(1, Vec3(20, 200, -30)); }, nullptr,
                      transformRotation3D, {10, -80, -15}, {20, -160, -30}, false},
        TransformCase{"RotateBy", [] { return RotateBy::create(1, 90); }, [](Node* n) { n->setRotation(10); },
                      transformRotation, {55, 55}, {100, 100}, true},
        TransformCase{"RotateBySkewing", [] { return RotateBy::create(1, 30, 60); }, nullptr, transformRotation,
                      {15, 30}, {30, 60}, true},
        TransformCase{"RotateBy3D", [] { return RotateBy::create(1, Vec3(10, 20, 30)); }, nullptr,
                      transformRotation3D, {5, 10, 15}, {10, 20, 30}, true},
        TransformCase{"MoveBy", [] { return MoveBy::create(1, Vec2(100, 0)); },
                      [](Node* n) { n->setPosition(5, 5); }, transformPosition, {55, 5}, {105, 5}, true},
        TransformCase{"MoveBy3D", [] { return MoveBy::create(1, Vec3(2, 4, 6)); }, nullptr, transformPosition3D,
                      {1, 2, 3}, {2, 4, 6}, true},
        TransformCase{"MoveTo", [] { return MoveTo::create(1, Vec2(100, 50)); }, nullptr, transformPosition,
                      {50, 25}, {100, 50}, false},
        TransformCase{"MoveTo2DBringsZToZero", [] { return MoveTo::create(1, Vec2(10, 10)); },
                      [](Node* n) { n->setPosition3D(Vec3(0, 0, 8)); }, transformPosition3D, {5, 5, 4}, {10, 10, 0},
                      false},
        TransformCase{"SkewTo", [] { return SkewTo::create(1, 30, 60); }, nullptr, transformSkew, {15, 30},
                      {30, 60}, false},
        TransformCase{"SkewToReducesXModulo180AndYModulo360", [] { return SkewTo::create(1, 20, 200); },
                      [](Node* n) {
                          // On x, 200 modulo 180 is 20; on y, 200 modulo 360 stays 200. Both
                          // already equal the target, so the values are constant during the run.
                          n->setSkewX(200);
                          n->setSkewY(200);
                      },
                      transformSkew, {20, 200}, {20, 200}, false},
        TransformCase{"SkewBy", [] { return SkewBy::create(1, 10, -20); },
                      [](Node* n) {
                          // The change is added to the start value: half way is 5 + 5 = 10 and 5 -
                          // 10 = -5.
                          n->setSkewX(5);
                          n->setSkewY(5);
                      },
                      transformSkew, {10, -5}, {15, -15}, true},
        TransformCase{"JumpByIsOnTheLineAtWholeJumps", [] { return JumpBy::create(1, Vec2(100, 0), 50, 2); },
                      nullptr, transformPosition, {50, 0}, {100, 0}, true},
        TransformCase{"JumpTo", [] { return JumpTo::create(1, Vec2(40, 40), 10, 1); }, nullptr, transformPosition,
                      {20, 30}, {40, 40}, false},
        TransformCase{"BezierByStraight",
                      [] { return BezierBy::create(1, transformBezier({100, 0}, {100, 0}, {100, 0})); },
                      [](Node* n) { n->setPosition(1, 1); }, transformPosition, {88.5f, 1}, {101, 1}, true},
        TransformCase{"BezierTo", [] { return BezierTo::create(1, transformBezier({0, 50}, {50, 0}, {50, 50})); },
                      nullptr, transformPosition, {25, 25}, {50, 50}, false},
        TransformCase{"ScaleTo", [] { return ScaleTo::create(1, 2); }, nullptr, transformScale, {1.5f, 1.5f, 1.5f},
                      {2, 2, 2}, false},
        TransformCase{"ScaleToTwoFactorsEndsZAtOne", [] { return ScaleTo::create(1, 2, 3); },
                      [](Node* n) { n->setScaleZ(4); }, transformScale, {1.5f, 2, 2.5f}, {2, 3, 1}, false},
        TransformCase{"ScaleBy", [] { return ScaleBy::create(1, 2); }, [](Node* n) { n->setScale(1.5f); },
                      transformScale, {2.25f, 2.25f, 2.25f}, {3, 3, 3}, true},
        TransformCase{"ScaleByThreeFactors", [] { return ScaleBy::create(1, 2, 4, 0.5f); }, nullptr, transformScale,
                      {1.5f, 2.5f, 0.75f}, {2, 4, 0.5f}, true}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

// Counts which rotation setters an action uses.
class ActionsRotationSpy : public Node {
public:
    static ActionsRotationSpy* create() {
        auto* spy = new ActionsRotationSpy();
        // Set up in two steps like other nodes, then handed to the autorelease pool; a test that
        // keeps it across a pool clear has to retain it.
        spy->init();
        spy->autorelease();
        return spy;
    }
    void setRotation(float r) override {
        // Each override counts and then forwards to Node, so the rotation still takes effect and
        // the end values can be checked.
        ++rotationCalls;
        Node::setRotation(r);
    }
    void setRotationSkewX(float r) override {
        ++skewCalls;
        Node::setRotationSkewX(r);
    }
    void setRotationSkewY(float r) override {
        ++skewCalls;
        Node::setRotationSkewY(r);
    }
    int rotationCalls = 0;
    int skewCalls = 0;
};

class ActionTransformTest : public testing::ActionsWorld {};

TEST_F(ActionTransformTest, EqualAxesRotateThroughSetRotationAndUnequalOnesThroughTheSkews) {
    ActionsRotationSpy* spy = ActionsRotationSpy::create();
    // The spy does not come from makeNode, so it is connected to the test's action manager by
    // hand.
    spy->setActionManager(manager);
    runToEnd(RotateTo::create(1, 30), spy, 0.25f);
    EXPECT_GT(spy->rotationCalls, 0);
    EXPECT_EQ(spy->skewCalls, 0);

    // The skew counter needs no reset, as the check above has just found it at zero.
    spy->rotationCalls = 0;
    runToEnd(RotateTo::create(1, 40, 50), spy, 0.25f);
    EXPECT_EQ(spy->rotationCalls, 0);
    EXPECT_GT(spy->skewCalls, 0);
    EXPECT_FLOAT_EQ(spy->getRotationSkewX(), 40);
    EXPECT_FLOAT_EQ(spy->getRotationSkewY(), 50);
}

// Each move adds its own change to the position the node has at that moment. Starting from (10,
// 10), the two moves bring 100 on x and 100 on y, and the jump returns to its line at the end,
// giving (110, 110). If each action wrote an absolute position, the last one would overwrite the
// others.
TEST_F(ActionTransformTest, SimultaneousMovesAddUp) {
    Node* node = makeNode();
    node->setPosition(10, 10);
    manager->addAction(MoveBy::create(1, Vec2(100, 0)), node, false);
    manager->addAction(MoveBy::create(1, Vec2(0, 100)), node, false);
    manager->addAction(JumpBy::create(1, Vec2(0, 0), 20, 1), node, false);
    tick(0);
    for (int i = 0; i < 10; ++i) tick(0.1f);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 110, 1e-3);
}

TEST_F(ActionTransformTest, MovingTheNodeDuringAMoveShiftsTheRestOfThePath) {
    Node* node = makeNode();
    manager->addAction(MoveTo::create(1, Vec2(100, 0)), node, false);
    tick(0);
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    // Shifts the node by (10, 7) from the path. The action keeps this offset for the remaining 50
    // units, so it ends at (110, 7) although its target was (100, 0).
    node->setPosition(60, 7);
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 110);
    EXPECT_FLOAT_EQ(node->getPositionY(), 7);
}

TEST_F(ActionTransformTest, JumpPeaksAboveTheLine) {
    struct Sample {
        float at;
        float above;
    };
    // With two jumps the peaks lie at a quarter and three quarters of the way, and the node is on
    // the line at 0.5 and 1.
    const Sample samples[] = {{0.25f, 50}, {0.5f, 0}, {0.75f, 50}, {1.0f, 0}};
    JumpBy* jump = JumpBy::create(1, Vec2(100, 40), 50, 2);
    Node* node = makeNode();
    jump->startWithTarget(node);
    for (const Sample& s : samples) {
        // update() takes progress from 0 to 1, not seconds.
        jump->update(s.at);
        EXPECT_NEAR(node->getPositionX(), 100 * s.at, 1e-4) << s.at;
        // Subtracting the straight line leaves the height of the jump: at 0.25 the node is at y =
        // 60, of which 10 belong to the line.
        EXPECT_NEAR(node->getPositionY() - 40 * s.at, s.above, 1e-4) << s.at;
    }

    JumpBy* flat = JumpBy::create(1, Vec2(100, 40), 50, 0);
    Node* other = makeNode();
    flat->startWithTarget(other);
    flat->update(0.25f);
    EXPECT_NEAR(other->getPositionY(), 10, 1e-4) << "no jumps is a straight move";
}

// A count below zero makes create return null, whereas zero is accepted and gives a straight move,
// as the previous test shows.
TEST_F(ActionTransformTest, NegativeJumpCountsAreRefused) {
    EXPECT_EQ(JumpBy::create(1, Vec2(1, 1), 10, -1), nullptr);
    EXPECT_EQ(JumpTo::create(1, Vec2(1, 1), 10, -1), nullptr);
}

TEST_F(ActionTransformTest, StartValuesAreReadAgainAtEveryStart) {
    Node* node = makeNode();
    MoveTo* move = MoveTo::create(1, Vec2(10, 0));
    // Keeps the action alive between its two runs, after the manager has let go of it.
    move->retain();
    runToEnd(move, node, 0.5f);
    node->setPosition(-20, 0);
    // The second run has to cover 30 units from -20. Reusing the first run's distance of 10 would
    // end at -10.
    runToEnd(move, node, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    move->release();
}

TEST_F(ActionTransformTest, UpdatesWithoutATargetDoNothing) {
    // Composites may update an inner action before anything started it.
    FiniteTimeAction* actions[] = {RotateTo::create(1, 5),        RotateBy::create(1, 5),
                                   MoveBy::create(1, Vec2(1, 1)), MoveTo::create(1, Vec2(1, 1)),
                                   SkewTo::create(1, 1, 1),       SkewBy::create(1, 1, 1),
                                   JumpBy::create(1, Vec2(), 1, 1), BezierBy::create(1, BezierPoints()),
                                   ScaleTo::create(1, 2),         ScaleBy::create(1, 2)};
    for (FiniteTimeAction* action : actions) {
        // Starting with a null target leaves the action without a node, so update() must return
        // before it reads or writes any property.
        action->startWithTarget(nullptr);
        action->update(0.5f);
        EXPECT_EQ(action->getTarget(), nullptr);
    }
}

}  // namespace action_transform_test
}  // namespace mosaic
