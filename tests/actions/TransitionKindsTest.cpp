/*
 * Takes each kind in the engine's table of transitions through three runs: to its end, without its
 * scenes, and with another replace asked for while it runs. Further tests stop single kinds part
 * of the way and compare position, scale, visibility, grid or timer with numbers worked out for
 * that moment. The kinds come from mosaic::transitionKinds(), so a kind added there joins the
 * three runs by itself. Time is counted in frames of 1/60 s, and a test that reads a transition or
 * its helpers after the hand-over must hold a reference to them first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/TransitionTestSupport.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/GridBase.h"
#include "engine/actions/TransitionFade.h"
#include "engine/actions/TransitionFadeTR.h"
#include "engine/actions/TransitionFlip.h"
#include "engine/actions/TransitionKinds.h"
#include "engine/actions/TransitionMoveIn.h"
#include "engine/actions/TransitionPageTurn.h"
#include "engine/actions/TransitionProgress.h"
#include "engine/actions/TransitionRotoZoom.h"
#include "engine/actions/TransitionShrinkGrow.h"
#include "engine/actions/TransitionSlideIn.h"
#include "engine/actions/TransitionSplitCols.h"
#include "engine/actions/TransitionTurnOffTiles.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ProgressTimer.h"

namespace transition_kinds_test {

using mosaic::Color4B;
using mosaic::Scene;
using mosaic::TransitionScene;
using mosaic::testing::TransitionLogScene;
using mosaic::testing::TransitionStage;


// The table's short names end up in the test names, so they must be unique and free of spaces and
// punctuation.
std::string transitionKindName(const ::testing::TestParamInfo<TransitionKindCase>& info) { return info.param.name; }

// Starts with A running, B ready and an empty log. Two suites further down derive from it for the
// stage and the scenes; they do not inherit its test body, since a parameterised test belongs to
// the fixture class it is written for.
class TransitionKindsRunToTheEnd : public ::testing::TestWithParam<TransitionKindCase> {
protected:
    void SetUp() override {
        if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        stage.runRedThenBlue(&log, a, b);
        // Drops what A logged while it was put on stage, so that the counts in the tests cover the
        // transition alone.
        log.clear();
    }
    void TearDown() override {
        mosaic::safeRelease(a);
        mosaic::safeRelease(b);
    }

    // Must stay above the stage: members are destroyed in reverse order, and the scenes may log
    // until the stage is gone.
    std::vector<std::string> log;
    TransitionStage stage{96, 64};
    TransitionLogScene* a = nullptr;
    TransitionLogScene* b = nullptr;
};

TEST_P(TransitionKindsRunToTheEnd, HandsOverWithInputBackOn) {
    TransitionScene* transition = GetParam().make(0.5f, b);
    ASSERT_NE(transition, nullptr);
    // The checks at the end read the transition after the director has let go of it. The release
    // on the last line pairs with this.
    transition->retain();
    stage.director()->replaceScene(transition);
    // Ten frames are about 0.17 s of the 0.5 s, so the kind is well under way but not near its
    // end.
    stage.frames(10);
    EXPECT_EQ(stage.director()->getRunningScene(), transition);
    EXPECT_TRUE(stage.director()->getEventDispatcher()->isInputHeld())
        << "input is held while the transition runs";
    EXPECT_TRUE(stage.director()->getEventDispatcher()->isEnabled())
        << "every other event is delivered";

    // 0.5 s at 60 frames a second, with room for the hand-over frames.
    const int frames = stage.framesUntilRunning(b, 60);
    ASSERT_GT(frames, 0) << "the transition never handed over";
    stage.frames(1);
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(b->isVisible());
    // A kind may have moved or scaled B on the way in. What is left on it here would stay on the
    // running scene, so all kinds must end at the origin and at full size.
    EXPECT_EQ(b->getPosition(), mosaic::Vec2(0, 0));
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_FALSE(stage.director()->getEventDispatcher()->isInputHeld());
    // Exactly once each: 0 would be a step left out, 2 a step done again around the hand-over.
    EXPECT_EQ(a->count(".exitStart"), 1);
    EXPECT_EQ(a->count(".exit"), 1);
    EXPECT_EQ(a->count(".cleanup"), 1);
    EXPECT_EQ(b->count(".enter"), 1);
    EXPECT_EQ(b->count(".enterDone"), 1);
    EXPECT_FALSE(transition->isRunning());
    // The layers and timers a kind adds go with the transition.
    EXPECT_EQ(transition->getChildByTag(mosaic::kTransitionFadeLayerTag), nullptr);
    EXPECT_EQ(transition->getChildByTag(mosaic::kTransitionProgressNodeTag), nullptr);
    transition->release();
}

// Turns T::create into a function with one common signature. The return type is written out
// because each create may answer its own class, and the lambda has to answer the base pointer. T's
// create must be callable with a duration and a scene alone.
template <typename T>
TransitionMaker transitionMaker() {
    return [](float d, Scene* s) -> TransitionScene* { return T::create(d, s); };
}

// Every kind of transition the engine has, each with its create and its
// bare `new`, named without the common prefix.
std::vector<TransitionKindCase> transitionKinds() {
    std::vector<TransitionKindCase> cases;
    const std::string prefix = "Transition";
    for (const mosaic::TransitionKind& kind : mosaic::transitionKinds()) {
        const std::string name = kind.name;
        // "TransitionFadeTR" becomes "FadeTR"; a name without the prefix, or shorter than it,
        // compares unequal and stays whole. The result points into the table's own text and not
        // into the local string, which is gone after this turn of the loop.
        const char* shortName = name.compare(0, prefix.size(), prefix) == 0 ? kind.name + prefix.size() : kind.name;
        cases.push_back({shortName, kind.create, kind.makeBare});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionKindsRunToTheEnd, mosaic_params::ValuesIn(transitionKinds()), transitionKindName);

// A kind made without its scenes (what a script's `new` without arguments
// makes): the director does not take it, and entering it by hand starts
// nothing of the kind (no layer, grid or timer over scenes it does not have)
// and leaves input on.
class TransitionKindsWithoutScenes : public TransitionKindsRunToTheEnd {};

TEST_P(TransitionKindsWithoutScenes, AreRefusedAndEnterNothing) {
    // The maker hands its reference to the caller: there is no retain in this test, yet it ends
    // with a release.
    TransitionScene* bare = GetParam().bare();
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->canBeShown());
    // Both ways into the director are tried. They only ask for a change, which the frames carry
    // out, so without the three frames the check below would pass even for a transition that had
    // been taken.
    stage.director()->replaceScene(bare);
    stage.director()->pushScene(bare);
    stage.frames(3);
    EXPECT_EQ(stage.director()->getRunningScene(), a) << "the director took a transition without its scenes";
    const auto children = bare->getChildrenCount();  // what a scene has of its own (its camera)
    bare->onEnter();
    EXPECT_TRUE(bare->isRunning());
    EXPECT_EQ(bare->getChildrenCount(), children) << "the kind started over scenes it does not have";
    EXPECT_FALSE(stage.director()->getEventDispatcher()->isInputHeld());
    // The director did not enter this scene and will not exit it, so the onEnter made by hand
    // needs its onExit by hand, before the release.
    bare->onExit();
    bare->release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionKindsWithoutScenes, mosaic_params::ValuesIn(transitionKinds()),
                         transitionKindName);

// What the kinds do half-way, on a 96 x 64 window with d = 1 s.
class TransitionKindsMidway : public mosaic::testing::TransitionRedThenBlueTest<96, 64> {
protected:
    // Starts the transition and runs it to about t seconds.
    void startAndRun(TransitionScene* transition, float t) {
        stage.director()->replaceScene(transition);
        // The first frame switches the transition in at time 0, and the others each add 1/60 s.
        // Adding 0.5 rounds to the nearest frame: t = 0.25 runs 1 + 15 frames, and t = 0.49 runs 1
        // + 29, which stands at 29/60 s.
        stage.frames(1 + static_cast<int>(t * 60.0f + 0.5f));
    }
};

TEST_F(TransitionKindsMidway, MoveInRStartsOffTheRightEdgeOverAStillOutScene) {
    startAndRun(mosaic::TransitionMoveInR::create(1.0f, b), 0.0f);
    EXPECT_NEAR(b->getPositionX(), 96.0f, 1.0f);
    stage.frames(30);
    // Ease-out rate 2 near t = 0.5: 1 - 0.5^2 of the way, far more than a
    // straight move's half.
    EXPECT_GT(b->getPositionX(), 96.0f * 0.15f);
    // With a quarter of the way left B is near x = 24, between the bounds of 14.4 and 38.4. A
    // straight move would still be at 48.
    EXPECT_LT(b->getPositionX(), 96.0f * 0.4f);
    EXPECT_EQ(a->getPosition(), mosaic::Vec2(0, 0));
    ASSERT_GT(stage.framesUntilRunning(b, 40), 0);
    EXPECT_EQ(b->getPosition(), mosaic::Vec2(0, 0));
}

TEST_F(TransitionKindsMidway, SlideInLMovesBothScenesAndDrawsTheInSceneBelow) {
    auto* slide = mosaic::TransitionSlideInL::create(1.0f, b);
    EXPECT_FALSE(slide->isInSceneOnTop());
    startAndRun(slide, 0.0f);
    // The start is half a point short of the full width, -(96 - 0.5), which is what makes the seam
    // overlap.
    EXPECT_NEAR(b->getPositionX(), -95.5f, 0.6f);
    stage.frames(30);
    // Both move by the same amount: the seam overlaps by half a point.
    EXPECT_GT(b->getPositionX(), -90.0f);
    // A starts at 0 and B at -95.5. If both have gone s points, the difference is s - (s - 95.5) =
    // 95.5 whatever s is, so the check needs no knowledge of the easing.
    EXPECT_NEAR(a->getPositionX() - b->getPositionX(), 95.5f, 0.01f);
    // Made while the slide to B runs, it leaves B: it may not go to B itself.
    EXPECT_TRUE(mosaic::TransitionSlideInR::create(1.0f, a)->isInSceneOnTop());
}

TEST_F(TransitionKindsMidway, RotoZoomSpinsTheOutSceneAwayInTheFirstHalf) {
    // Stops at 29/60 s, one frame short of the half. A straight change would then be 29/30 through
    // its first part: 696 of 720 degrees and a scale of about 0.034, inside both bounds.
    startAndRun(mosaic::TransitionRotoZoom::create(1.0f, b), 0.49f);
    EXPECT_LT(a->getScale(), 0.1f);
    EXPECT_GT(a->getRotation(), 600.0f);
    EXPECT_FLOAT_EQ(b->getScale(), 0.001f) << "the in scene waits out the first half";
    EXPECT_FLOAT_EQ(b->getRotation(), 0.0f);
    // Goes on to 32/60 s, past the half, so A must stand at the end values of its first part.
    stage.frames(3);
    EXPECT_NEAR(a->getScale(), 0.001f, 1e-4f);
    EXPECT_NEAR(a->getRotation(), 720.0f, 0.01f);
    EXPECT_EQ(b->getAnchorPoint(), mosaic::Vec2(0.5f, 0.5f));
}

TEST_F(TransitionKindsMidway, ShrinkGrowScalesAboutPointsAThirdIn) {
    startAndRun(mosaic::TransitionShrinkGrow::create(1.0f, b), 0.5f);
    EXPECT_NEAR(b->getAnchorPoint().x, 2 / 3.0f, 1e-6f);
    EXPECT_NEAR(a->getAnchorPoint().x, 1 / 3.0f, 1e-6f);
    EXPECT_GT(b->getScale(), 0.5f) << "ease-out: most of the growth comes early";
    // At half time a straight scale would be at about 0.5 in both scenes, so the two bounds
    // together tell the eased change from a straight one.
    EXPECT_LT(a->getScale(), 0.5f);
}

TEST_F(TransitionKindsMidway, JumpZoomHoldsTheInSceneForTheFirstHalf) {
    // Runs to 24/60 s, six frames before the half. B must still have its starting values: one
    // window width to the right and at half size.
    startAndRun(mosaic::TransitionJumpZoom::create(1.0f, b), 0.4f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 96.0f);
    EXPECT_FLOAT_EQ(b->getScale(), 0.5f);
}

TEST_F(TransitionKindsMidway, FlipShowsTheInSceneOnlyInTheSecondHalf) {
    // The samples are taken at 15/60 s and 45/60 s, a quarter of the duration to each side of the
    // swap, so the test does not depend on the exact frame on which the scenes change places.
    startAndRun(mosaic::TransitionFlipX::create(1.0f, b), 0.25f);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(a->isVisible());
    stage.frames(30);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
}

TEST_F(TransitionKindsMidway, FadeTRRunsOnAnEighteenByTwelveGridOfTheOutScene) {
    // 96 / 64 * 12 = 18 columns.
    auto* fade = mosaic::TransitionFadeTR::create(1.0f, b);
    // Keeps the transition, and with it the proxy read after the hand-over, from being destroyed
    // when the director drops it.
    fade->retain();
    startAndRun(fade, 0.5f);
    mosaic::NodeGrid* proxy = fade->getOutSceneProxy();
    EXPECT_EQ(proxy->getTarget(), a);
    ASSERT_NE(proxy->getGrid(), nullptr);
    EXPECT_EQ(proxy->getGrid()->getGridSize(), mosaic::Size(18, 12));
    ASSERT_GT(stage.framesUntilRunning(b, 60), 0);
    EXPECT_EQ(proxy->getTarget(), nullptr) << "the proxy lets go of the scene when the transition exits";
    fade->release();
}

TEST_F(TransitionKindsMidway, SplitRowsRetargetsItsGridHalfWay) {
    auto* split = mosaic::TransitionSplitRows::create(1.0f, b);
    split->retain();
    // Looks at 24/60 s and, after 12 more frames, at 36/60 s: one proxy serves both scenes, first
    // A and then B, with the change between the two samples.
    startAndRun(split, 0.4f);
    EXPECT_EQ(split->getGridProxy()->getTarget(), a);
    stage.frames(12);
    EXPECT_EQ(split->getGridProxy()->getTarget(), b);
    ASSERT_GT(stage.framesUntilRunning(b, 60), 0);
    EXPECT_EQ(split->getGridProxy()->getTarget(), nullptr);
    split->release();
}

TEST_F(TransitionKindsMidway, PageTurnUsesASixteenByTwelveGridOnAWideWindow) {
    auto* turn = mosaic::TransitionPageTurn::create(1.0f, b, false);
    turn->retain();
    // Forwards, B lies below and A is the page that turns, so the grid is expected on the out
    // scene's proxy alone.
    EXPECT_FALSE(turn->isInSceneOnTop());
    startAndRun(turn, 0.3f);
    ASSERT_NE(turn->getOutSceneProxy()->getGrid(), nullptr);
    // This kind has a rule of its own: the tile kinds use 18 x 12 on the same window.
    EXPECT_EQ(turn->getOutSceneProxy()->getGrid()->getGridSize(), mosaic::Size(16, 12));
    EXPECT_EQ(turn->getInSceneProxy()->getGrid(), nullptr);
    ASSERT_GT(stage.framesUntilRunning(b, 60), 0);
    EXPECT_EQ(turn->getInSceneProxy()->getTarget(), nullptr);
    EXPECT_EQ(turn->getOutSceneProxy()->getTarget(), nullptr);
    turn->release();
}

TEST_F(TransitionKindsMidway, BackwardsPageTurnCurlsTheInSceneOnTop) {
    auto* turn = mosaic::TransitionPageTurn::create(1.0f, b, true);
    turn->retain();
    // Backwards, the roles swap: B is the page that comes down over A, so it must be drawn on top
    // and its proxy is the one with a grid.
    EXPECT_TRUE(turn->isInSceneOnTop());
    startAndRun(turn, 0.3f);
    EXPECT_TRUE(turn->getInSceneProxy()->isVisible());
    ASSERT_NE(turn->getInSceneProxy()->getGrid(), nullptr);
    EXPECT_EQ(turn->getOutSceneProxy()->getGrid(), nullptr);
    // The transition is still running here, and this gives back only the reference taken by the
    // test.
    turn->release();
}

// What a progress kind's timer must look like. midpoint and rate are compared for BAR rows alone,
// so RADIAL rows leave them empty; halfWay is a percentage from 0 to 100.
struct TransitionProgressCase {
    const char* name;
    TransitionMaker make;
    mosaic::ProgressTimer::Type type;
    bool reverse;
    mosaic::Vec2 midpoint;
    mosaic::Vec2 rate;
    float halfWay;
};

// The base is already a complete fixture, so the parameter comes through WithParamInterface.
// TestWithParam would bring in a second ::testing::Test base.
class TransitionProgressKinds : public TransitionKindsMidway,
                                public ::testing::WithParamInterface<TransitionProgressCase> {};

TEST_P(TransitionProgressKinds, TimerShapeAndHalfWayPercentage) {
    const TransitionProgressCase& c = GetParam();
    TransitionScene* transition = c.make(1.0f, b);
    transition->retain();
    startAndRun(transition, 0.5f);
    // The cast gives null both when no child has the tag and when that child is no timer, so the
    // assertion below covers the two cases.
    auto* timer = dynamic_cast<mosaic::ProgressTimer*>(transition->getChildByTag(mosaic::kTransitionProgressNodeTag));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), c.type);
    EXPECT_EQ(timer->isReverseDirection(), c.reverse);
    if (c.type == mosaic::ProgressTimer::Type::BAR) {
        EXPECT_EQ(timer->getMidpoint(), c.midpoint);
        EXPECT_EQ(timer->getBarChangeRate(), c.rate);
    }
    // One frame is 100 / 60, about 1.7 points, so a tolerance of 3 allows for being one frame off
    // but not two.
    EXPECT_NEAR(timer->getPercentage(), c.halfWay, 3.0f);
    EXPECT_EQ(transition->getChildByTag(mosaic::kTransitionProgressNodeTag)->getLocalZOrder(), 2);
    transition->release();
}

// Half-way is 50 % whether a timer fills or empties, so InOut and OutIn expect the same shape and
// the same percentage.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionProgressKinds,
    mosaic_params::Values(
        TransitionProgressCase{"RadialCCW", transitionMaker<mosaic::TransitionProgressRadialCCW>(),
                               mosaic::ProgressTimer::Type::RADIAL, false, {}, {}, 50},
        TransitionProgressCase{"RadialCW", transitionMaker<mosaic::TransitionProgressRadialCW>(),
                               mosaic::ProgressTimer::Type::RADIAL, true, {}, {}, 50},
        TransitionProgressCase{"Horizontal", transitionMaker<mosaic::TransitionProgressHorizontal>(),
                               mosaic::ProgressTimer::Type::BAR, false, {1, 0}, {1, 0}, 50},
        TransitionProgressCase{"Vertical", transitionMaker<mosaic::TransitionProgressVertical>(),
                               mosaic::ProgressTimer::Type::BAR, false, {0, 0}, {0, 1}, 50},
        TransitionProgressCase{"InOut", transitionMaker<mosaic::TransitionProgressInOut>(),
                               mosaic::ProgressTimer::Type::BAR, false, {0.5f, 0.5f}, {1, 1}, 50},
        TransitionProgressCase{"OutIn", transitionMaker<mosaic::TransitionProgressOutIn>(),
                               mosaic::ProgressTimer::Type::BAR, false, {0.5f, 0.5f}, {1, 1}, 50}),
    [](const ::testing::TestParamInfo<TransitionProgressCase>& info) { return std::string(info.param.name); });

TEST_F(TransitionKindsMidway, ProgressInOutKeepsTheOutSceneVisible) {
    startAndRun(mosaic::TransitionProgressInOut::create(1.0f, b), 0.5f);
    EXPECT_TRUE(a->isVisible());
}

}  // namespace transition_kinds_test

namespace transition_kinds_test {

// Actions still running anywhere in the subtree of node.
int transitionActionsBelow(mosaic::Node* node) {
    // Counts the node's own actions, then goes down through its children. What a grid proxy shows
    // as its target is no child and is not counted through it, which is why the test asks for the
    // scenes and the helpers separately.
    int count = static_cast<int>(node->getNumberOfRunningActions());
    for (mosaic::Node* child : node->getChildren()) count += transitionActionsBelow(child);
    return count;
}

// The nodes a kind draws through besides the scenes: its children (layers,
// timers) and its grid proxies.
std::vector<mosaic::Node*> transitionHelpers(TransitionScene* transition) {
    // A copy of the pointers, since the transition's own list does not outlast it. The caller must
    // retain them if it needs them after the transition ends.
    std::vector<mosaic::Node*> helpers(transition->getChildren().begin(), transition->getChildren().end());
    // The casts also match classes derived from the ones named, and each is tried on its own, not
    // as an either-or. A kind that keeps a proxy outside these classes needs its own line here, or
    // its proxy is left out of the count.
    if (auto* t = dynamic_cast<mosaic::TransitionTurnOffTiles*>(transition)) helpers.push_back(t->getOutSceneProxy());
    if (auto* t = dynamic_cast<mosaic::TransitionSplitCols*>(transition)) helpers.push_back(t->getGridProxy());
    if (auto* t = dynamic_cast<mosaic::TransitionFadeTR*>(transition)) helpers.push_back(t->getOutSceneProxy());
    if (auto* t = dynamic_cast<mosaic::TransitionPageTurn*>(transition)) {
        helpers.push_back(t->getInSceneProxy());
        helpers.push_back(t->getOutSceneProxy());
    }
    return helpers;
}

// A replace asked for while a kind runs waits for it to land: then nothing
// of the kind runs on (no action on either scene or on its helpers), and the
// scene asked for has entered, each scene's callbacks once.
class TransitionKindsReplacedWhileRunning : public TransitionKindsRunToTheEnd {};

TEST_P(TransitionKindsReplacedWhileRunning, EnterTheSceneAskedForAndLeaveNothingRunning) {
    TransitionScene* transition = GetParam().make(0.25f, b);
    ASSERT_NE(transition, nullptr);
    stage.director()->replaceScene(transition);
    stage.frames(5);
    ASSERT_EQ(stage.director()->getRunningScene(), transition);
    std::vector<mosaic::Node*> helpers = transitionHelpers(transition);
    // Must happen while the transition still runs: nothing here retains the transition itself, so
    // its helpers could go with it before their actions are counted.
    for (mosaic::Node* helper : helpers) helper->retain();

    TransitionLogScene* c = TransitionStage::coloured("C", Color4B(0, 255, 0, 255), &log);
    stage.director()->replaceScene(c);
    // 0.25 s at 60 frames a second, with room for the hand-over frames.
    expectAskedForSceneLanded(stage, a, b, c, 40);
    EXPECT_FALSE(stage.director()->getEventDispatcher()->isInputHeld());
    // An action left on a scene would go on changing it when that scene is shown again, so both
    // must be free of them.
    EXPECT_EQ(transitionActionsBelow(a), 0);
    EXPECT_EQ(transitionActionsBelow(b), 0);
    EXPECT_FALSE(b->isRunning());
    int helperActions = 0;
    for (mosaic::Node* helper : helpers) helperActions += transitionActionsBelow(helper);
    EXPECT_EQ(helperActions, 0);
    for (mosaic::Node* helper : helpers) helper->release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionKindsReplacedWhileRunning, mosaic_params::ValuesIn(transitionKinds()),
                         transitionKindName);

}  // namespace transition_kinds_test
