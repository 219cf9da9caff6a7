/*
 * Checks how a node's updates, timers, actions, script events, colour and opacity follow its place
 * in the tree and its running state. Probe actions and nodes count the calls they get, and the
 * fixture drives time by hand through the director's scheduler instead of a main loop. Tests that
 * need a running parent attach nodes to a root that the fixture enters and later takes down.
 * Scheduler, autorelease pool and script engine are shared between tests, so what a test registers
 * there has to be removed before the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "support/StandInScriptHost.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace node_lifecycle_test {

// An action that never ends and counts its steps.
class NodeLifecycleProbeAction : public Action {
public:
    static NodeLifecycleProbeAction* create(int tag = INVALID_TAG) {
        auto* action = new NodeLifecycleProbeAction();
        action->setTag(tag);
        action->autorelease();
        return action;
    }
    // Never done, so the action goes away only when something stops it, and a changed count always
    // has a cause in the test.
    bool isDone() const override { return false; }
    void step(float dt) override { ++steps; }
    int steps = 0;
};

// A node that counts its updates and timer calls and notes whether its
// parent was running when it entered or exited.
class NodeLifecycleProbe : public Node {
public:
    static NodeLifecycleProbe* create() {
        auto* node = new NodeLifecycleProbe();
        node->autorelease();
        return node;
    }
    void update(float dt) override {
        ++updates;
        // Counting comes on top of the normal update, which still runs.
        Node::update(dt);
    }
    void tick(float dt) { ++ticks; }
    void onEnter() override {
        // Read before the base call, so it records the parent's state at the moment this node is
        // told to enter.
        parentRunningAtEnter = getParent() && getParent()->isRunning();
        Node::onEnter();
    }
    void onExit() override {
        parentRunningAtExit = getParent() && getParent()->isRunning();
        Node::onExit();
    }
    int updates = 0;
    int ticks = 0;
    // Both flags start as true while the test expects false, so a hook that never ran makes the
    // test fail.
    bool parentRunningAtEnter = true;
    bool parentRunningAtExit = true;
};

class NodeLifecycleTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The action manager keeps nodes with actions alive: stop everything
        // so that nothing of this test runs in the next one.
        if (root) {
            // Root is null in tests that never asked for a running root. The exit comes first so
            // that the subtree stops running before it is detached, and cleanup then drops its
            // actions and timers.
            root->onExit();
            root->removeAllChildrenWithCleanup(true);
            root->release();
        }
        // Objects held just by the pool are destroyed here, inside the test that made them.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // One scheduler tick: actions first, then updates and timers.
    void tick(float dt = 0.1f) { Director::getInstance()->getScheduler()->update(dt); }
    // A running root the tests attach nodes to.
    Node* runningRoot() {
        root = Node::create();
        root->retain();
        root->onEnter();
        root->onEnterTransitionDidFinish();
        return root;
    }
    Node* root = nullptr;
};

TEST_F(NodeLifecycleTest, UpdatesTimersAndActionsWaitForTheNodeToEnter) {
    // Everything is registered before the node has a parent, so it exists but stays paused.
    auto* node = NodeLifecycleProbe::create();
    node->scheduleUpdate();
    node->schedule(scheduleSelector(&NodeLifecycleProbe::tick));
    int keyed = 0;
    node->schedule([&keyed](float) { ++keyed; }, "keyed");
    auto* action = NodeLifecycleProbeAction::create();
    EXPECT_EQ(node->runAction(action), action);
    // Being counted does not mean being stepped: the action is listed here, yet the tick below
    // leaves its steps at 0.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_TRUE(node->isScheduled("keyed"));
    EXPECT_TRUE(node->isScheduled(scheduleSelector(&NodeLifecycleProbe::tick)));

    tick();
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->ticks, 0);
    EXPECT_EQ(keyed, 0);
    EXPECT_EQ(action->steps, 0);

    runningRoot()->addChild(node);
    tick();
    tick();
    // Updates and action steps must match the two ticks exactly, while for the timers one call is
    // enough.
    EXPECT_EQ(node->updates, 2);
    EXPECT_GE(node->ticks, 1);
    EXPECT_GE(keyed, 1);
    EXPECT_EQ(action->steps, 2);
}

TEST_F(NodeLifecycleTest, RemovalWithoutCleanupKeepsActionsPausedUntilTheNodeReturns) {
    Node* parent = runningRoot();
    auto* node = NodeLifecycleProbe::create();
    // Removal drops the parent's reference, so the test holds its own to use the node afterwards.
    node->retain();
    parent->addChild(node);
    auto* action = NodeLifecycleProbeAction::create(5);
    node->runAction(action);
    node->scheduleUpdate();
    tick();
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(node->updates, 1);

    // Passing false keeps the registrations: the node stops running and its counters stand still,
    // but the action can still be found by its tag.
    parent->removeChild(node, false);
    EXPECT_FALSE(node->isRunning());
    tick();
    EXPECT_EQ(action->steps, 1) << "paused while detached";
    EXPECT_EQ(node->updates, 1);
    EXPECT_EQ(node->getActionByTag(5), action);

    parent->addChild(node);
    // Exactly one more step, so the tick missed while detached is not made up for.
    tick();
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(node->updates, 2);

    // With cleanup the actions and timers go for good.
    parent->removeChild(node, true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    // Going back under a running parent revives nothing this time: both counters stay at 2.
    parent->addChild(node);
    tick();
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(node->updates, 2);
    parent->removeChild(node);
    node->release();
}

TEST_F(NodeLifecycleTest, CleanupStopsTheWholeSubtree) {
    Node* parent = runningRoot();
    auto* child = NodeLifecycleProbe::create();
    auto* grandchild = NodeLifecycleProbe::create();
    parent->addChild(child);
    child->addChild(grandchild);
    grandchild->runAction(NodeLifecycleProbeAction::create());
    grandchild->scheduleUpdate();
    int fired = 0;
    // With a delay of 0 the callback would be due at once, so fired staying 0 after the tick shows
    // it was really removed.
    grandchild->scheduleOnce([&fired](float) { ++fired; }, 0.0f, "once");
    EXPECT_TRUE(grandchild->isScheduled("once"));

    // Called on the child, while the actions and timers belong to the grandchild, so cleanup has
    // to walk down the tree.
    child->cleanup();
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(grandchild->isScheduled("once"));
    tick();
    EXPECT_EQ(grandchild->updates, 0);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeLifecycleTest, StoppingActionsByTagFlagsAndObject) {
    // The node never enters, so its actions stay paused and the counts change just through the
    // stop calls.
    auto* node = NodeLifecycleProbe::create();
    auto* a = NodeLifecycleProbeAction::create(1);
    auto* b = NodeLifecycleProbeAction::create(1);
    auto* c = NodeLifecycleProbeAction::create(2);
    auto* d = NodeLifecycleProbeAction::create(3);
    c->setFlags(0x4);
    for (Action* action : {static_cast<Action*>(a), static_cast<Action*>(b), static_cast<Action*>(c),
                           static_cast<Action*>(d)}) {
        node->runAction(action);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 4);
    node->stopActionsByFlags(0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 4) << "a mask of 0 removes nothing";
    // One shared bit is enough: 0x6 & 0x4 is 0x4, so c goes although bit 0x2 is not set on it.
    // That leaves a, b and d.
    node->stopActionsByFlags(0x6);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    // Both a and b carry tag 1, and a single call removes just a.
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), b) << "the first with the tag goes";
    node->stopAction(d);
    // Four actions less c, a and d leave b.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    // A second action with tag 1 beside b, to show that the next call removes every match and not
    // just the first.
    node->runAction(NodeLifecycleProbeAction::create(1));
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

TEST_F(NodeLifecycleTest, ChildrenEnterBeforeTheParentRunsAndExitAfterItStops) {
    Node* parent = Node::create();
    auto* child = NodeLifecycleProbe::create();
    parent->addChild(child);
    std::vector<std::string> calls;
    parent->setOnEnterCallback([&calls] { calls.push_back("enter"); });
    parent->setonEnterTransitionDidFinishCallback([&calls] { calls.push_back("enterDone"); });
    parent->setonExitTransitionDidStartCallback([&calls] { calls.push_back("exitStart"); });
    parent->setOnExitCallback([&calls] { calls.push_back("exit"); });

    parent->onEnter();
    // The parent must not count as running while its children enter, so a child's onEnter cannot
    // rely on a running parent.
    EXPECT_FALSE(child->parentRunningAtEnter);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->onEnterTransitionDidFinish();
    parent->onExitTransitionDidStart();
    parent->onExit();
    // On the way out the parent's running state is cleared first, and then the children exit.
    EXPECT_FALSE(child->parentRunningAtExit);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "enterDone", "exitStart", "exit"}));
}

TEST_F(NodeLifecycleTest, ReplacingTheSchedulerMovesNothingAlong) {
    auto* node = NodeLifecycleProbe::create();
    // Starts with the test's own reference, so the count of 2 below is that one plus the node's.
    Scheduler* own = new Scheduler();
    Scheduler* directorScheduler = node->getScheduler();
    node->scheduleUpdate();
    node->setScheduler(own);
    EXPECT_EQ(own->getReferenceCount(), 2u) << "the node retains its scheduler";
    node->onEnter();
    // Each scheduler is updated directly, which shows which of them still knows the node.
    directorScheduler->update(0.1f);
    EXPECT_EQ(node->updates, 0) << "the old registration was removed";
    // The update was dropped with the old scheduler and has to be registered again on the new one.
    node->scheduleUpdate();
    own->update(0.1f);
    EXPECT_EQ(node->updates, 1);
    node->onExit();
    // Clear the node's callbacks and hand back the director's scheduler before the test gives up
    // its reference to its own.
    node->unscheduleAllCallbacks();
    node->setScheduler(directorScheduler);
    own->release();
}

// A script engine of the JavaScript kind that records node events.
class NodeLifecycleScriptEngine : public testing::StandInScriptHost {
public:
    // Returning 1 tells the node that the script side took the step over, 0 that the native step
    // should go on. Other event types are not recorded but get the same answer.
    int sendEvent(ScriptEvent* event) override {
        if (event->type == kNodeEvent) {
            auto* data = static_cast<BasicScriptData*>(event->data);
            // The value points to an int naming the step. From the calls below, 0 is enter, 2
            // enter transition done, 3 exit transition started, 1 exit and 4 cleanup.
            actions.push_back(*static_cast<int*>(data->value));
        }
        return handled ? 1 : 0;
    }
    void setCalledFromScript(bool value) override { calledFromScript = value; }
    bool isCalledFromScript() override { return calledFromScript; }

    std::vector<int> actions;
    bool handled = false;
    bool calledFromScript = false;
};

TEST_F(NodeLifecycleTest, ScriptNodesOfferEveryStepToTheScriptSide) {
    Node* before = Node::create();  // made without an engine: never reaches one
    auto* engine = new NodeLifecycleScriptEngine();
    // Has to be installed before the next two nodes are created, because a node made earlier sends
    // no events even while an engine is present.
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    Node* node = Node::create();
    Node* child = Node::create();
    node->addChild(child);

    before->onEnter();
    before->onExit();
    EXPECT_TRUE(engine->actions.empty());

    node->onEnter();
    node->onEnterTransitionDidFinish();
    node->onExitTransitionDidStart();
    node->onExit();
    node->cleanup();
    // Each node offers each step; the script side declined, so children follow.
    EXPECT_EQ(engine->actions, (std::vector<int>{0, 0, 2, 2, 3, 3, 1, 1, 4, 4}));

    // When the script side takes a step over, the native step is skipped.
    engine->actions.clear();
    engine->handled = true;
    node->onEnter();
    EXPECT_FALSE(node->isRunning());
    EXPECT_FALSE(child->isRunning());
    // A single 0, from the parent: its native step was skipped, and that step is what would have
    // passed the enter on to the child.
    EXPECT_EQ(engine->actions, (std::vector<int>{0}));

    // Called back from script: the native step runs once without an event.
    engine->actions.clear();
    // Handled is still true here. The parent runs natively without an event, then the child offers
    // its own step, which is taken over, so the child does not run.
    engine->calledFromScript = true;
    node->onEnter();
    EXPECT_TRUE(node->isRunning());
    EXPECT_EQ(engine->actions, (std::vector<int>{0})) << "the child's own step is offered again";
    EXPECT_FALSE(child->isRunning());

    // Lets the exit run natively again, so the parent does not stay running. Removing the engine
    // keeps nodes of later tests from reaching it.
    engine->handled = false;
    node->onExit();
    ScriptEngineManager::getInstance()->removeScriptEngine();
}

// Parent opacity, child's own opacity and cascading → what the child shows.
struct NodeOpacityCase {
    uint8_t parentOpacity;
    uint8_t childOpacity;
    bool cascade;
    uint8_t displayed;
};

// Combines the lifecycle fixture, for its TearDown, with a test parameter.
class NodeCascadeOpacityTest : public NodeLifecycleTest, public ::testing::WithParamInterface<NodeOpacityCase> {};

TEST_P(NodeCascadeOpacityTest, ChildShowsTheProductOfTheChain) {
    const NodeOpacityCase& c = GetParam();
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    // Enabled in each case, so the grandchild, whose own opacity is left untouched, mirrors what
    // the child shows even when the parent does not cascade.
    child->setCascadeOpacityEnabled(true);
    parent->setCascadeOpacityEnabled(c.cascade);
    child->setOpacity(c.childOpacity);
    // Set after the child's opacity, so the change has to travel down an existing tree.
    parent->setOpacity(c.parentOpacity);
    EXPECT_EQ(child->getDisplayedOpacity(), c.displayed);
    EXPECT_EQ(child->getOpacity(), c.childOpacity);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), c.displayed) << "the child passes on what it shows";
}

INSTANTIATE_TEST_SUITE_P(Opacities, NodeCascadeOpacityTest,
                         mosaic_params::Values(NodeOpacityCase{128, 255, true, 128}, NodeOpacityCase{128, 100, true, 50},
                                           NodeOpacityCase{255, 100, true, 100}, NodeOpacityCase{0, 200, true, 0},
                                           NodeOpacityCase{128, 100, false, 100}));

TEST_F(NodeLifecycleTest, CascadingColourTintsTheSubtreeAndTurningItOffRestoresTheChildren) {
    Node* parent = Node::create();
    Node* node = Node::create();
    Node* child = Node::create();
    parent->addChild(node);
    node->addChild(child);
    node->setCascadeColorEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Tinting multiplies per channel: 128 * 255 / 255 stays 128, and 255 * 0 / 255 gives 0, hence
    // (128, 0, 0) under a red parent.
    child->setColor(Color3B(128, 255, 255));
    parent->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(node->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 0));

    // Turning it off on the middle node affects what it passes down, not what it receives.
    node->setCascadeColorEnabled(false);
    EXPECT_EQ(node->getDisplayedColor(), Color3B(255, 0, 0)) << "the node keeps its parent's tint";
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));

    // A child added under a cascading parent takes the tint at once.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 0));

    Node* alone = Node::create();
    alone->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(alone->getDisplayedColor(), Color3B(1, 2, 3));
}

// Uses no fixture, so the parent is retained and released by hand and no TearDown follows.
TEST(NodeColour, AChildAddedAfterItsParentLeftATintingNodeTakesTheParentsOwnColour) {
    Node* tint = Node::create();
    Node* parent = Node::create();
    tint->setCascadeColorEnabled(true);
    tint->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    tint->addChild(parent);
    tint->setColor(Color3B(255, 0, 0));
    tint->setOpacity(128);
    // Leaving the tinting node drops that node's reference, and the parent is still needed.
    parent->retain();
    parent->removeFromParent();
    // The parent still shows the tint it had; a child added now takes what
    // the parent is on its own.
    Node* child = Node::create();
    parent->addChild(child);
    // Plain white and 255, not the red and 128 the parent took from the tinting node.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 255, 255));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // A second child gives the same result, so the first addition did not change what the parent
    // hands out.
    Node* sibling = Node::create();
    parent->addChild(sibling);
    EXPECT_EQ(sibling->getDisplayedColor(), Color3B(255, 255, 255));
    parent->release();
}

TEST_F(NodeLifecycleTest, UserObjectIsRetainedAndReleased) {
    Node* node = Node::create();
    Node* object = Node::create();
    // The later counts are relative to this, so references held elsewhere do not matter.
    const unsigned int before = object->getReferenceCount();
    node->setUserObject(object);
    EXPECT_EQ(object->getReferenceCount(), before + 1);
    node->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), before);
    int marker = 0;
    // A raw pointer to a local variable, compared but never read through the node.
    node->setUserData(&marker);
    EXPECT_EQ(node->getUserData(), &marker);
}

TEST_F(NodeLifecycleTest, LegacyRgbaNodeBehavesAsANode) {
    __NodeRGBA* node = __NodeRGBA::create();
    ASSERT_NE(node, nullptr);
    // The setters go through the protocol base and the results are read from the node and its
    // child, so both views must share one state.
    __RGBAProtocol* rgba = node;
    Node* child = Node::create();
    node->addChild(child);
    rgba->setCascadeOpacityEnabled(true);
    rgba->setOpacity(51);
    // The child's own opacity is the full 255, so it shows 255 * 51 / 255 = 51.
    EXPECT_EQ(child->getDisplayedOpacity(), 51);
    rgba->setColor(Color3B(9, 8, 7));
    EXPECT_EQ(node->getColor(), Color3B(9, 8, 7));
    EXPECT_FALSE(rgba->isOpacityModifyRGB());
}

}  // namespace node_lifecycle_test
}  // namespace mosaic
