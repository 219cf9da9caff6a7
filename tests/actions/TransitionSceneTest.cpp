#include <gtest/gtest.h>

#include "actions/TransitionTestSupport.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/TransitionMoveIn.h"
#include "engine/actions/TransitionRotoZoom.h"
#include "engine/actions/TransitionScene.h"
#include "engine/actions/TransitionTurnOffTiles.h"
#include "engine/foundation/EventListenerTouchOneByOne.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/ProtectedNode.h"

namespace transition_scene_test {

using mosaic::Color4B;
using mosaic::testing::TransitionLogScene;
using mosaic::testing::TransitionStage;

class TransitionSceneLifeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        stage.runRedThenBlue(&log, a, b);
        log.clear();
    }
    void TearDown() override {
        mosaic::safeRelease(a);
        mosaic::safeRelease(b);
    }
    // Input reaches listeners: the dispatcher is on and holds none.
    bool inputTaken() const {
        const auto* dispatcher = stage.director()->getEventDispatcher();
        return dispatcher->isEnabled() && !dispatcher->isInputHeld();
    }

    std::vector<std::string> log;
    TransitionStage stage{64, 48};
    TransitionLogScene* a = nullptr;
    TransitionLogScene* b = nullptr;
};

TEST_F(TransitionSceneLifeCycle, ReplaceCallsEachStepOnceAndCleansTheOutScene) {
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(0.25f, b));
    stage.frames(2);
    // Started: the out scene was told it is leaving, the in scene entered.
    EXPECT_EQ(log, (std::vector<std::string>{"A.exitStart", "B.enter"}));
    EXPECT_FALSE(inputTaken());
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    ASSERT_GT(stage.framesUntilRunning(b), 0);
    stage.frames(1);
    EXPECT_EQ(a->count(".exitStart"), 1);
    EXPECT_EQ(a->count(".exit"), 1);
    EXPECT_EQ(a->count(".cleanup"), 1);
    EXPECT_EQ(b->count(".enter"), 1);
    EXPECT_EQ(b->count(".enterDone"), 1);
    EXPECT_EQ(b->count(".exit"), 0);
    EXPECT_TRUE(inputTaken());
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(a->isRunning());
}

TEST_F(TransitionSceneLifeCycle, TouchesReachNoListenerUntilTheHandOver) {
    int touched = 0;
    auto* listener = mosaic::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touched](mosaic::Touch*, mosaic::Event*) {
        ++touched;
        return true;
    };
    // A fixed-priority listener hears every touch the dispatcher delivers,
    // whatever scene runs.
    stage.director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    auto tap = [this] {
        const intptr_t id = 1;
        float x = 20;
        float y = 20;
        stage.harness.view()->injectTouches(mosaic::TouchPhase::BEGAN, 1, &id, &x, &y);
        stage.harness.view()->injectTouches(mosaic::TouchPhase::ENDED, 1, &id, &x, &y);
    };
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(0.5f, b));
    stage.frames(10);
    tap();
    stage.frames(1);
    EXPECT_EQ(touched, 0);
    ASSERT_GT(stage.framesUntilRunning(b), 0);
    stage.frames(1);
    tap();
    stage.frames(1);
    EXPECT_EQ(touched, 1);
    stage.director()->getEventDispatcher()->removeEventListener(listener);
}

// A replace asked for while a transition runs (from a timer or an action)
// waits for the transition to land: its in scene arrives whole and then
// leaves, and the scene asked for enters, each callback once.
TEST_F(TransitionSceneLifeCycle, AReplaceWhileATransitionRunsEntersItsSceneAfterTheHandOver) {
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(1.0f, b));
    stage.frames(10);
    ASSERT_GT(b->getNumberOfRunningActions(), 0);
    TransitionLogScene* c = TransitionStage::coloured("C", Color4B(0, 255, 0, 255), &log);
    stage.director()->replaceScene(c);
    // 1 s at 60 frames a second, with room for the hand-over frames.
    expectAskedForSceneLanded(stage, a, b, c, 90);
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(b->getNumberOfRunningActions(), 0) << "the move no longer holds the in scene";
    EXPECT_TRUE(inputTaken());
}

TEST_F(TransitionSceneLifeCycle, ReplacingATransitionByItsInSceneKeepsThatSceneRunning) {
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(1.0f, b));
    stage.frames(10);
    stage.director()->replaceScene(b);
    ASSERT_GT(stage.framesUntilRunning(b, 90), 0);
    stage.frames(1);
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(b->count(".enter"), 1);
    EXPECT_EQ(b->count(".enterDone"), 1);
    EXPECT_EQ(b->count(".cleanup"), 0);
    EXPECT_EQ(a->count(".cleanup"), 1);
}

TEST_F(TransitionSceneLifeCycle, ATransitionReplacedBeforeItShowsLeavesItsInSceneAlone) {
    b->runAction(mosaic::RotateBy::create(10.0f, 90.0f));
    stage.director()->replaceScene(mosaic::TransitionMoveInL::create(1.0f, b));
    stage.director()->replaceScene(mosaic::TransitionMoveInR::create(0.2f, b));
    ASSERT_GT(stage.framesUntilRunning(b, 30), 0);
    EXPECT_EQ(b->count(".cleanup"), 0);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1) << "its own action still runs";
}

TEST_F(TransitionSceneLifeCycle, PushKeepsTheOutSceneForAPop) {
    stage.director()->pushScene(mosaic::TransitionMoveInR::create(0.25f, b));
    ASSERT_GT(stage.framesUntilRunning(b), 0);
    stage.frames(1);
    EXPECT_EQ(a->count(".exit"), 1);
    EXPECT_EQ(a->count(".cleanup"), 0);
    EXPECT_TRUE(inputTaken());

    stage.director()->popScene();
    ASSERT_GT(stage.framesUntilRunning(a), 0);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getPosition(), mosaic::Vec2(0, 0));
    EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(a->getRotation(), 0.0f);
}

TEST_F(TransitionSceneLifeCycle, FinishResetsWhatTheActionsLeftOnTheInScene) {
    // The roto-zoom leaves the in scene turned by -720 degrees.
    stage.director()->replaceScene(mosaic::TransitionRotoZoom::create(0.2f, b));
    ASSERT_GT(stage.framesUntilRunning(b), 0);
    EXPECT_FLOAT_EQ(b->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(b->getPosition(), mosaic::Vec2(0, 0));
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(a->isVisible()) << "the out scene is shown again after the hand-over";
}

TEST_F(TransitionSceneLifeCycle, ZeroDurationEndsWithinAFewFrames) {
    auto* transition = mosaic::TransitionMoveInL::create(0.0f, b);
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.0f);
    stage.director()->replaceScene(transition);
    const int frames = stage.framesUntilRunning(b, 10);
    // Switch in, progress 0, progress 1 and finish, swap, switch out.
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 5);
    EXPECT_TRUE(inputTaken());
}

TEST_F(TransitionSceneLifeCycle, TheRunningSceneIsNoIncomingScene) {
    EXPECT_EQ(mosaic::TransitionMoveInL::create(1.0f, a), nullptr);
    EXPECT_EQ(mosaic::TransitionMoveInL::create(1.0f, nullptr), nullptr);
}

TEST_F(TransitionSceneLifeCycle, BaseOrderDrawsTheInSceneOnTop) {
    auto* transition = mosaic::TransitionScene::create(1.0f, b);
    ASSERT_NE(transition, nullptr);
    EXPECT_TRUE(transition->isInSceneOnTop());
    EXPECT_EQ(transition->getInScene(), b);
}

// Made while A runs, a transition shows A: linked below A, below a node of
// A or below B (its in scene), on every road, it would draw, enter and exit
// itself inside itself for ever; below another scene it is a node as any.
TEST_F(TransitionSceneLifeCycle, ATransitionIsNoNodeOfTheScenesItShows) {
    auto* transition = mosaic::TransitionMoveInL::create(0.25f, b);
    ASSERT_NE(transition, nullptr);
    transition->retain();  // past the frames' pools
    mosaic::Node* inA = mosaic::Node::create();
    a->addChild(inA);
    auto* protectedInB = mosaic::ProtectedNode::create();
    b->addChild(protectedInB);
    const size_t refusals = mosaic::Node::nodeDepthRefusals();
    a->addChild(transition);
    inA->addChild(transition);
    b->addChild(transition);
    protectedInB->addProtectedChild(transition);
    transition->linkToParent(inA);
    EXPECT_EQ(transition->getParent(), nullptr);
    EXPECT_EQ(mosaic::Node::nodeDepthRefusals(), refusals + 5);
    EXPECT_STREQ(mosaic::Node::linkRefusedText(), mosaic::Node::kCycleRefusedText);
    stage.frames(2);
    EXPECT_TRUE(a->isRunning());

    mosaic::Scene* other = mosaic::Scene::create();
    other->addChild(transition);
    EXPECT_EQ(transition->getParent(), other);
    transition->release();
}

TEST(TransitionSceneWithoutRunningScene, UsesAnEmptyOutScene) {
    std::vector<std::string> log;  // outlives the stage, whose end exits the scene
    TransitionStage stage(32, 32);
    if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    TransitionLogScene* b = TransitionStage::coloured("B", Color4B(0, 255, 0, 255), &log);
    ASSERT_EQ(stage.director()->getRunningScene(), nullptr);
    auto* transition = mosaic::TransitionMoveInB::create(0.1f, b);
    ASSERT_NE(transition, nullptr);
    stage.director()->runWithScene(transition);
    ASSERT_GT(stage.framesUntilRunning(b), 0);
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(stage.director()->getEventDispatcher()->isInputHeld());
}

struct TransitionGridCase {
    float width;
    float height;
    float columns;
};

class TransitionTileGrid : public ::testing::TestWithParam<TransitionGridCase> {};

TEST_P(TransitionTileGrid, TwelveRowsAndColumnsByAspect) {
    const TransitionGridCase& c = GetParam();
    const mosaic::Size grid = mosaic::transitionTileGridSize(mosaic::Size(c.width, c.height));
    EXPECT_FLOAT_EQ(grid.width, c.columns);
    EXPECT_FLOAT_EQ(grid.height, 12.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, TransitionTileGrid,
                         mosaic_params::Values(TransitionGridCase{480, 320, 18}, TransitionGridCase{320, 480, 8},
                                           TransitionGridCase{1136, 640, 21}, TransitionGridCase{64, 64, 12}));

}  // namespace transition_scene_test
