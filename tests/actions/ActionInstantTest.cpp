/*
 * Runs instantaneous actions on nodes and checks what they leave behind. A table of cases drives
 * one parameterized test, which asks the same predicate before and after the first tick, so the
 * change is known to come from that tick. Separate tests cover reversal, cloning, empty callbacks,
 * sequences and a node removed while the manager is walking its actions. The fixture supplies the
 * manager, the node factory, the log and the tick helpers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actions/ActionsTestSupport.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionTransform.h"

namespace mosaic {
namespace action_instant_test {

using testing::ActionsLog;
using testing::ActionsProbe;

// An instant action run through the manager: its effect after the first
// frame, and it is gone from the node right after that step.
struct InstantCase {
    const char* name;
    std::function<ActionInstant*(int* calls)> make;
    std::function<void(Node*)> setup;
    // Must be false before the first tick and true after it, so setup has to undo a default that
    // would already pass: the Show case hides the node first. A null setup leaves the node as
    // created.
    std::function<bool(Node*, int calls)> applied;
};

class ActionInstantCaseTest : public testing::ActionsWorld, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(ActionInstantCaseTest, TakesEffectAtItsFirstStepAndIsGoneAfterIt) {
    const InstantCase& c = GetParam();
    Node* parent = makeNode();
    Node* node = makeNode();
    parent->addChild(node);
    if (c.setup) c.setup(node);
    int calls = 0;
    ActionInstant* action = c.make(&calls);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(action->getDuration(), 0.0f);
    manager->addAction(action, node, false);
    EXPECT_FALSE(c.applied(node, calls)) << "nothing happens before the first step";
    tick(0.1f);
    EXPECT_TRUE(c.applied(node, calls));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    // A second tick would reveal an action that stayed behind. The bound is at most 1, not exactly
    // 1, because cases without a callback leave the counter at 0.
    tick(0.1f);
    EXPECT_LE(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Instants, ActionInstantCaseTest,
    mosaic_params::Values(
        InstantCase{"Show", [](int*) { return Show::create(); }, [](Node* n) { n->setVisible(false); },
                    [](Node* n, int) { return n->isVisible(); }},
        InstantCase{"Hide", [](int*) { return Hide::create(); }, nullptr,
                    [](Node* n, int) { return !n->isVisible(); }},
        InstantCase{"ToggleVisibility", [](int*) { return ToggleVisibility::create(); }, nullptr,
                    [](Node* n, int) { return !n->isVisible(); }},
        InstantCase{"Place", [](int*) { return Place::create(Vec2(7, -3)); }, nullptr,
                    [](Node* n, int) { return n->getPosition() == Vec2(7, -3); }},
        InstantCase{"CallFunc", [](int* calls) { return CallFunc::create([calls] { ++*calls; }); }, nullptr,
                    [](Node*, int calls) { return calls == 1; }},
        InstantCase{"CallFuncN",
                    [](int* calls) {
                        // Counts the call only if the node passed in has a parent, which the test
                        // gave it, so a null argument leaves the count at 0 and fails the case.
                        return CallFuncN::create([calls](Node* n) {
                            if (n && n->getParent()) ++*calls;
                        });
                    },
                    nullptr, [](Node*, int calls) { return calls == 1; }},
        InstantCase{"RemoveSelf", [](int*) { return RemoveSelf::create(); }, nullptr,
                    [](Node* n, int) { return n->getParent() == nullptr; }}),
    [](const ::testing::TestParamInfo<InstantCase>& info) { return std::string(info.param.name); });

class ActionInstantTest : public testing::ActionsWorld {};

TEST_F(ActionInstantTest, ReversesAndClones) {
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<ToggleVisibility*>(ToggleVisibility::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FlipX*>(FlipX::create(true)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FlipY*>(FlipY::create(true)->clone()), nullptr);
    EXPECT_NE(dynamic_cast<CallFuncN*>(CallFuncN::create(nullptr)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<RemoveSelf*>(RemoveSelf::create(false)->clone()), nullptr);

    // A place keeps no earlier position to go back to: its reverse puts the node at the same (1,
    // 2).
    Node* node = makeNode();
    Place* place = Place::create(Vec2(1, 2));
    runToEnd(place->reverse(), node, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(1, 2));

    // Clone and reverse both carry the original callback, so one run of each gives 1 + 1 = 2.
    int calls = 0;
    CallFunc* call = CallFunc::create([&] { ++calls; });
    runToEnd(call->clone(), node, 0.1f);
    runToEnd(call->reverse(), node, 0.1f);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionInstantTest, ToggleTwiceRestoresVisibility) {
    Node* node = makeNode();
    runToEnd(Sequence::create(ToggleVisibility::create(), ToggleVisibility::create(), nullptr), node, 0.1f);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionInstantTest, EmptyCallablesDoNothing) {
    Node* node = makeNode();
    runToEnd(CallFunc::create(nullptr), node, 0.1f);
    runToEnd(CallFuncN::create(nullptr), node, 0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

// The first callback is due at 0.2 s, and frames of 0.03 s step over that mark, from 0.18 to 0.21,
// instead of landing on it. The sequence must still run the part it passed, and not repeat it on
// later frames.
TEST_F(ActionInstantTest, InstantsInsideASequenceFireOnce) {
    Node* node = makeNode();
    int calls = 0;
    Sequence* sequence = Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++calls; }),
                                          DelayTime::create(0.2f), CallFunc::create([&] { ++calls; }), nullptr);
    runToEnd(sequence, node, 0.03f);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionInstantTest, FlipOnANodeThatIsNoSpriteDoesNothing) {
    Node* node = makeNode();
    runToEnd(FlipX::create(true), node, 0.1f);
    runToEnd(FlipY::create(true), node, 0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

// The probe lasts 10 s, so it is still running after one tick; the remaining count of 1 is the
// probe, as the removal has finished.
TEST_F(ActionInstantTest, RemoveSelfWithoutCleanupKeepsTheNodesOtherActions) {
    Node* parent = makeNode();
    Node* node = makeNode();
    parent->addChild(node);
    manager->addAction(ActionsProbe::create("other", 10, &log), node, false);
    manager->addAction(RemoveSelf::create(false), node, false);
    tick(0.1f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
}

TEST_F(ActionInstantTest, RemoveSelfWithCleanupDropsEveryActionOfTheNodeDuringTheWalk) {
    Node* parent = makeNode();
    parent->retain();
    Node* node = makeNode();
    node->retain();
    parent->addChild(node);
    bool destroyed = false;
    ActionsProbe* later = ActionsProbe::create("later", 10, &log);
    later->destroyed = &destroyed;
    // The order matters: with the removal added first, the probe would be next in the same walk,
    // so its missing step shows that the walk ended there.
    manager->addAction(RemoveSelf::create(true), node, false);
    manager->addAction(later, node, false);
    // Drops the pool's references before the tick, so that the probe can be destroyed inside it.
    // The node's count is read after this for the same reason: the later difference then comes
    // from the tick alone.
    PoolManager::getInstance()->getCurrentPool()->clear();
    const unsigned refs = node->getReferenceCount();
    log.clear();
    tick(0.1f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(std::count(log.begin(), log.end(), "later.step"), 0);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    EXPECT_EQ(node->getReferenceCount(), refs - 2) << "released by its parent and by its deleted entry";
    node->release();
    parent->release();
}

// The action runs on one node while its inner call must receive the other. Since seen starts as
// null, a call that never happens fails too.
TEST_F(ActionInstantTest, CallFuncNInsideATargetedActionGetsTheForcedTarget) {
    Node* runner = makeNode();
    Node* forced = makeNode();
    Node* seen = nullptr;
    runToEnd(TargetedAction::create(forced, CallFuncN::create([&](Node* n) { seen = n; })), runner, 0.1f);
    EXPECT_EQ(seen, forced);
}

}  // namespace action_instant_test
}  // namespace mosaic
