/*
 * Tests the actions that wrap another action (Repeat, RepeatForever, ReverseTime, TargetedAction,
 * Speed) and Follow, which ties one node's position to another's. The wrapper tests add an action
 * to a manager, advance it with ticks and then check node positions, the number of running
 * actions, or a log in which probe actions record their start, update and stop calls. An interval
 * action counts no time in its first tick, so many tests spend one tick before the measured ones.
 * The Follow tests use a director instead, since the result depends on the window size and on the
 * running scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "actions/ActionsTestSupport.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionTransform.h"
#include "foundation/DirectorTestSupport.h"

namespace mosaic {
namespace action_repeat_test {

using testing::ActionsInstantProbe;
using testing::ActionsLog;
using testing::ActionsProbe;

class ActionRepeatTest : public testing::ActionsWorld {
protected:
    // Compares whole log lines, so "p.update 1" does not match an entry with another progress
    // value.
    long countOf(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
};

TEST_F(ActionRepeatTest, RunsTheInnerActionTimesWithAStopAndStartBetweenRuns) {
    Node* node = makeNode();
    Repeat* repeat = Repeat::create(ActionsProbe::create("p", 1, &log), 3);
    EXPECT_EQ(repeat->getDuration(), 3.0f);
    manager->addAction(repeat, node, false);
    // Drops the start logged by addAction, so the expected list begins with the first update.
    log.clear();
    tick(0);    // 0
    // 1.5 s of the 3 s total is one and a half runs, so this tick closes the first run and leaves
    // the second at 0.5.
    tick(1.5f);  // 0.5: first run ends, second at 0.5
    tick(1.5f);  // 1
    // The run after a boundary continues at its own progress (0.5 of the
    // second run), and the last run ends with an update of 1 and a stop.
    EXPECT_EQ(log, (ActionsLog{"p.update 0", "p.update 1", "p.stop", "p.start", "p.update 0.5", "p.update 1",
                               "p.stop", "p.start", "p.update 1", "p.stop", "p.start", "p.stop", "p.stop"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0) << "done in the frame its last run ends";
}

// Repeats end exactly on times × delta whatever the frame times.
struct RepeatDriftCase {
    const char* name;
    // Length of a single run in seconds; the whole repeat lasts this long multiplied by times.
    float innerDuration;
    unsigned times;
    // Seconds per tick. Neither this nor innerDuration enters the expected position, which is the
    // point of the test.
    float frame;
};

class ActionRepeatDriftTest : public testing::ActionsWorld, public ::testing::WithParamInterface<RepeatDriftCase> {};

TEST_P(ActionRepeatDriftTest, EndsExactlyAtTimesTheDelta) {
    const RepeatDriftCase& c = GetParam();
    Node* node = makeNode();
    // A start away from zero shows that the repeated moves are added to the node's position: seven
    // runs end at x = 0.5 + 70 and y = 21.
    node->setPosition(0.5f, 0);
    runToEnd(Repeat::create(MoveBy::create(c.innerDuration, Vec2(10, 3)), c.times), node, c.frame);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.5f + 10.0f * c.times);
    EXPECT_FLOAT_EQ(node->getPositionY(), 3.0f * c.times);
}

INSTANTIATE_TEST_SUITE_P(Frames, ActionRepeatDriftTest,
                         mosaic_params::Values(RepeatDriftCase{"ThirdsOfASecond", 1, 3, 1.0f / 60},
                                           RepeatDriftCase{"RaggedFrames", 0.3f, 7, 0.017f},
                                           RepeatDriftCase{"FramesLongerThanARun", 0.1f, 10, 0.25f},
                                           RepeatDriftCase{"OneHugeFrame", 0.2f, 5, 100.0f},
                                           RepeatDriftCase{"ManyRuns", 0.01f, 300, 0.0071f}),
                         [](const ::testing::TestParamInfo<RepeatDriftCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ActionRepeatTest, AJumpPastSeveralRunEndsFinishesThemAll) {
    Node* node = makeNode();
    manager->addAction(Repeat::create(ActionsProbe::create("p", 1, &log), 3), node, false);
    tick(0);
    tick(0.5f);  // 1/6
    // The first run is only half done here, so all three run ends must show up in the log of the
    // next tick.
    log.clear();
    tick(100);   // straight to 1
    EXPECT_EQ(countOf("p.update 1"), 3);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

TEST_F(ActionRepeatTest, InstantInnerActionRunsEveryTimeInTheFirstStep) {
    Node* node = makeNode();
    Repeat* repeat = Repeat::create(ActionsInstantProbe::create("i", &log), 4);
    EXPECT_EQ(repeat->getDuration(), FLT_EPSILON);
    manager->addAction(repeat, node, false);
    // Removes the initial start from the log; the four starts counted below are all restarts.
    log.clear();
    tick(0.1f);
    EXPECT_EQ(countOf("i.update 1"), 4);
    EXPECT_EQ(countOf("i.start"), 4) << "three restarts, plus the fourth after the last run";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

TEST_F(ActionRepeatTest, ZeroTimesIsDoneAfterOneStep) {
    Node* node = makeNode();
    Repeat* interval = Repeat::create(ActionsProbe::create("p", 1, &log), 0);
    Repeat* instant = Repeat::create(ActionsInstantProbe::create("i", &log), 0);
    manager->addAction(interval, node, false);
    manager->addAction(instant, node, false);
    log.clear();
    tick(0.1f);
    // The interval version still shows its inner action progress 0 once, while the instant version
    // does not execute its inner action at all.
    EXPECT_EQ(countOf("p.update 0"), 1);
    EXPECT_EQ(countOf("i.update 1"), 0);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

// Reversing the wrapper reverses the inner move and keeps the count: three runs of -4 end at -12.
// Where the inner action has no reverse, as with MoveTo, the wrapper's reverse is null too.
TEST_F(ActionRepeatTest, ReverseRepeatsTheReversedInnerAction) {
    Node* node = makeNode();
    Repeat* repeat = Repeat::create(MoveBy::create(0.5f, Vec2(4, 0)), 3);
    Repeat* reversed = repeat->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getTimes(), 3u);
    runToEnd(reversed, node, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), -12.0f);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(Repeat::create(MoveTo::create(1, Vec2()), 2)->reverse(), nullptr);
}

TEST_F(ActionRepeatTest, RepeatForeverCarriesTheTimePastTheEndIntoTheNextRun) {
    Node* node = makeNode();
    // RepeatForever steps this very object and not a copy, so its elapsed time can be read
    // directly below.
    ActionsProbe* inner = ActionsProbe::create("p", 1, &log);
    RepeatForever* forever = RepeatForever::create(inner);
    manager->addAction(forever, node, false);
    tick(0.4f);  // first tick: time dropped
    tick(0.4f);
    tick(0.4f);
    // Three ticks have passed but only 0.8 s are counted, so the 1 s run is still open.
    EXPECT_FALSE(inner->isDone());
    log.clear();
    tick(0.4f);  // 1.2 s: done, restarted with 0.2 s counted
    EXPECT_NEAR(inner->getElapsed(), 0.2f, 1e-5);
    EXPECT_EQ(countOf("p.update 1"), 1);
    EXPECT_EQ(countOf("p.start"), 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1) << "never done";
}

TEST_F(ActionRepeatTest, RepeatForeverKeepsMovingTheSameWay) {
    Node* node = makeNode();
    manager->addAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))), node, false);
    ticks(41, 0.125f);  // 5 s after the first frame
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_NE(RepeatForever::create(MoveBy::create(1, Vec2()))->reverse(), nullptr);
}

// The inner action is given the progress counted from the end: 0 becomes 1, so the node jumps to
// 10; 0.25 becomes 0.75, so it stands at 7.5; and 1 becomes 0, back at the start.
TEST_F(ActionRepeatTest, ReverseTimeRunsACopyBackwards) {
    Node* node = makeNode();
    MoveBy* move = MoveBy::create(1, Vec2(10, 0));
    ReverseTime* reverse = ReverseTime::create(move);
    manager->addAction(reverse, node, false);
    tick(0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f) << "jumps to the far end first";
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7.5f);
    tick(0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(move->getTarget(), nullptr) << "the given action is never run";

    ActionInterval* forward = reverse->reverse();
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->getDuration(), 1.0f);
    EXPECT_EQ(ReverseTime::create(nullptr), nullptr);
}

// Place takes no time and is not an interval, yet the reverse has to be an ActionInterval that can
// be run to its end and still puts the node at (3, 4).
TEST_F(ActionRepeatTest, ReverseTimeOfAnInstantReversesToSomethingRunnable) {
    Node* node = makeNode();
    ReverseTime* reverse = ReverseTime::create(Place::create(Vec2(3, 4)));
    ActionInterval* forward = reverse->reverse();
    ASSERT_NE(forward, nullptr);
    runToEnd(forward, node, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

TEST_F(ActionRepeatTest, TargetedActionMovesItsForcedTarget) {
    Node* a = makeNode();
    Node* b = makeNode();
    Node* seen = nullptr;
    TargetedAction* targeted = TargetedAction::create(
        b, Sequence::create(MoveBy::create(0.5f, Vec2(5, 5)), CallFuncN::create([&](Node* n) { seen = n; }), nullptr));
    EXPECT_EQ(targeted->getDuration(), 0.5f);
    manager->addAction(targeted, a, false);
    // The manager files the action under a, the node it was added to, although b is the node that
    // moves. Looking up or stopping it therefore goes through a.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
    EXPECT_EQ(targeted->getTarget(), a);
    // The first tick counts no time, so the other two supply exactly the 0.5 s of the move.
    ticks(3, 0.25f);
    EXPECT_EQ(b->getPosition(), Vec2(5, 5));
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_EQ(seen, b) << "CallFuncN receives the forced target";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);
}

TEST_F(ActionRepeatTest, TargetedActionRetainsItsForcedTarget) {
    Node* b = Node::create();
    b->retain();
    // Settles the pool's pending release of b before the count is taken; otherwise the later clear
    // would lower it and spoil the comparison.
    PoolManager::getInstance()->getCurrentPool()->clear();
    const unsigned before = b->getReferenceCount();
    TargetedAction* targeted = TargetedAction::create(b, MoveBy::create(1, Vec2(1, 1)));
    EXPECT_EQ(b->getReferenceCount(), before + 1);
    TargetedAction* reversed = targeted->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getForcedTarget(), b);
    // Destroys both targeted actions, and each must give back its reference to b for the count to
    // return to its earlier value.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(b->getReferenceCount(), before);
    b->release();
}

// Speed

class ActionSpeedTest : public testing::ActionsWorld {};

TEST_F(ActionSpeedTest, DoubleSpeedEndsAfterHalfTheTime) {
    Node* node = makeNode();
    Speed* speed = Speed::create(MoveBy::create(1, Vec2(10, 0)), 2);
    manager->addAction(speed, node, false);
    tick(0.1f);  // inner first tick
    // Four ticks of 0.125 s at double speed give the inner move its full 1 s.
    ticks(4, 0.125f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionSpeedTest, ZeroFreezesAndReverseKeepsTheFactor) {
    Node* node = makeNode();
    Speed* speed = Speed::create(MoveBy::create(1, Vec2(10, 0)), 0);
    manager->addAction(speed, node, false);
    // Five seconds multiplied by a factor of 0 add no time, so the node stays put and the action
    // stays unfinished.
    ticks(10, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    EXPECT_FALSE(speed->isDone());

    // The factor is changed after creation so that the reverse must take over the current value,
    // not the one given to create.
    speed->setSpeed(3);
    Speed* reversed = speed->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getSpeed(), 3.0f);
    Speed* copy = speed->clone();
    ASSERT_NE(copy, nullptr);
    // A clone needs its own inner action, because start values and elapsed time are kept in the
    // inner one.
    EXPECT_NE(copy->getInnerAction(), speed->getInnerAction());
    EXPECT_EQ(Speed::create(nullptr, 1), nullptr);
}

TEST_F(ActionSpeedTest, SpeedAroundRepeatForeverNeverEnds) {
    Node* node = makeNode();
    manager->addAction(Speed::create(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))), 4), node, false);
    // Each tick passes on 0.1 × 4 = 0.4 s, four times the length of an inner run, and the endless
    // action must still be there afterwards.
    ticks(50, 0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
}

// Follow

class ActionFollowTest : public testing::DirectorHarness {};

TEST_F(ActionFollowTest, WithoutBoundsCentresTheFollowedNode) {
    const Size win = director->getWinSize();
    ASSERT_GT(win.width, 0);
    Node* layer = Node::create();
    Node* hero = Node::create();
    hero->setPosition(100, 30);
    Follow* follow = Follow::create(hero);
    ASSERT_NE(follow, nullptr);
    EXPECT_FALSE(follow->isBoundarySet());
    // Started and stepped directly, without a manager, since nothing here depends on elapsed time.
    follow->startWithTarget(layer);
    follow->step(0.1f);
    // The layer is placed at half the window minus the hero's position, which brings the point
    // (100, 30) of the layer to the middle of the window.
    EXPECT_EQ(layer->getPosition(), Vec2(win.width / 2 - 100, win.height / 2 - 30));
    EXPECT_EQ(Follow::create(nullptr), nullptr);
}

TEST_F(ActionFollowTest, BoundsClampTheTargetAndNarrowWorldsAreCentred) {
    const Size win = director->getWinSize();
    const float W = win.width;
    const float H = win.height;
    Node* layer = Node::create();
    Node* hero = Node::create();

    // A world twice the screen: the layer stays within [-W, 0] × [-H, 0].
    Follow* wide = Follow::create(hero, Rect(0, 0, 2 * W, 2 * H));
    ASSERT_TRUE(wide->isBoundarySet());
    wide->startWithTarget(layer);
    // Inside the limits nothing is clamped: W/2 - W = -W/2.
    hero->setPosition(W, H);
    wide->step(0);
    EXPECT_EQ(layer->getPosition(), Vec2(-W / 2, -H / 2));
    // Unclamped x would be W/2 + 500; it is held at 0 so that the world's left edge does not move
    // into the window.
    hero->setPosition(-500, -500);
    wide->step(0);
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    // Unclamped x would be W/2 - 10W; it is held at W - 2W = -W, where the world's right edge
    // meets the window's.
    hero->setPosition(10 * W, 10 * H);
    wide->step(0);
    EXPECT_EQ(layer->getPosition(), Vec2(-W, -H));

    // Narrower than the screen in x only: x is held at the centring value.
    Follow* narrow = Follow::create(hero, Rect(0, 0, W / 2, 2 * H));
    narrow->startWithTarget(layer);
    // The hero's x of 3 has no effect, since the spare width is split evenly and gives W/4. On y
    // the world is tall enough, so following goes on as usual.
    hero->setPosition(3, H);
    narrow->step(0);
    EXPECT_FLOAT_EQ(layer->getPositionX(), (W - W / 2) / 2);
    EXPECT_FLOAT_EQ(layer->getPositionY(), -H / 2);

    // Smaller on both axes: fully covered, the target is never moved.
    layer->setPosition(7, 8);
    Follow* small = Follow::create(hero, Rect(0, 0, W / 2, H / 2));
    small->startWithTarget(layer);
    small->step(0);
    EXPECT_EQ(layer->getPosition(), Vec2(7, 8));
}

TEST_F(ActionFollowTest, DoneOnceTheFollowedNodeLeavesTheRunningScene) {
    Scene* scene = Scene::create();
    Node* layer = Node::create();
    Node* hero = Node::create();
    scene->addChild(layer);
    layer->addChild(hero);
    // Follow ends when its node is no longer running, so the hero has to be part of a running
    // scene first.
    director->runWithScene(scene);
    tick();
    // Each frame drains the autorelease pool: keep the action for the checks.
    Follow* follow = Follow::create(hero);
    follow->retain();
    layer->getActionManager()->addAction(follow, layer, false);
    tick();
    EXPECT_FALSE(follow->isDone());
    EXPECT_EQ(layer->getActionManager()->getNumberOfRunningActionsInTarget(layer), 1);
    // Taking the hero out of the scene stops it, and the next frame must drop the action from the
    // manager.
    hero->removeFromParent();
    tick();
    EXPECT_EQ(layer->getActionManager()->getNumberOfRunningActionsInTarget(layer), 0);
    EXPECT_NE(follow->reverse(), nullptr);
    follow->release();
}

}  // namespace action_repeat_test
}  // namespace mosaic
