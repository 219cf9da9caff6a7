/*
 * Drives an action manager frame by frame and checks which actions step, in what order, and when
 * actions and nodes are released. Probe actions write their starts, steps, updates and stops to a
 * shared log; a test typically adds probes, clears the log so that start lines don't mix in,
 * ticks, and compares what was written. Callbacks set on a probe's step change the manager in the
 * middle of its own walk, the hardest case covered here. Where a test watches for destruction it
 * first clears the autorelease pool, so that the manager's reference is what keeps the probe
 * alive. The later suites also read the manager's slot counters around an operation, to bound its
 * cost as well as its result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "actions/ActionsTestSupport.h"
#include "engine/actions/ActionRepeat.h"

namespace mosaic {
namespace action_manager_test {

using testing::ActionsInstantProbe;
using testing::ActionsLog;
using testing::ActionsProbe;

// The log, the manager, the scheduler and the node and tick helpers come from the base fixture;
// this class adds just the filter that the order checks share.
class ActionManagerWalkTest : public testing::ActionsWorld {
protected:
    // The "x.step" lines of the log, in order.
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            // The size test comes first because size() - 5 is unsigned and would wrap on a shorter
            // line. "p.step" has 6 characters, so the comparison starts at index 1; a bare ".step"
            // with no name is left out.
            if (line.size() > 5 && line.compare(line.size() - 5, 5, ".step") == 0) out.push_back(line);
        }
        return out;
    }
};

// The additions alternate b1, a1, b2, a2, yet both of b's actions step before a's: the walk goes
// node by node, and b got its entry first.
TEST_F(ActionManagerWalkTest, StepsActionsInOrderOfAdditionAndNodesInOrderOfFirstAction) {
    Node* a = makeNode();
    Node* b = makeNode();
    manager->addAction(ActionsProbe::create("b1", 10, &log), b, false);
    manager->addAction(ActionsProbe::create("a1", 10, &log), a, false);
    manager->addAction(ActionsProbe::create("b2", 10, &log), b, false);
    manager->addAction(ActionsProbe::create("a2", 10, &log), a, false);
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"b1.step", "b2.step", "a1.step", "a2.step"}));
}

TEST_F(ActionManagerWalkTest, AddStartsTheActionAtOnceAndRetainsBoth) {
    Node* node = makeNode();
    // Counts are read before the add and compared as differences, so the test doesn't depend on
    // how many references the fixture or the pool already holds.
    const unsigned nodeRefs = node->getReferenceCount();
    ActionsProbe* probe = ActionsProbe::create("p", 1, &log);
    const unsigned probeRefs = probe->getReferenceCount();
    manager->addAction(probe, node, false);
    EXPECT_EQ(log, (ActionsLog{"p.start"}));
    EXPECT_EQ(probe->getTarget(), node);
    EXPECT_EQ(node->getReferenceCount(), nodeRefs + 1);
    EXPECT_EQ(probe->getReferenceCount(), probeRefs + 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
}

// The empty log shows that the probe given a null target wasn't even started. The closing tick
// checks that the walk copes with nothing having been added.
TEST_F(ActionManagerWalkTest, NullActionOrTargetIsIgnored) {
    Node* node = makeNode();
    manager->addAction(nullptr, node, false);
    manager->addAction(ActionsProbe::create("p", 1, &log), nullptr, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    EXPECT_TRUE(log.empty());
    tick(0.1f);
}

// The whole log is compared, so this also fixes that an instant action goes straight to its final
// update, 1, and stops in the same frame. The second tick must leave the log at those two lines,
// which proves the action is gone and not merely idle.
TEST_F(ActionManagerWalkTest, InstantActionRunsOnceAndItsEntryReleasesTheNode) {
    Node* node = makeNode();
    const unsigned nodeRefs = node->getReferenceCount();
    manager->addAction(ActionsInstantProbe::create("i", &log), node, false);
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (ActionsLog{"i.update 1", "i.stop"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    EXPECT_EQ(node->getReferenceCount(), nodeRefs) << "the deleted entry must release the node once";
    tick(0.1f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ActionManagerWalkTest, DoneActionIsStoppedAndReleasedInTheFrameItEnds) {
    Node* node = makeNode();
    bool destroyed = false;
    ActionsProbe* probe = ActionsProbe::create("p", 0.2f, &log);
    // The probe reports its destruction through this pointer to a local, so the flag has to
    // outlive the probe.
    probe->destroyed = &destroyed;
    manager->addAction(probe, node, false);
    // Drops the reference that create() left with the pool. Without this the probe would survive
    // its own stop and the last check on destroyed would fail.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The first step only starts the action's clock, so a 0.2 second action needs three ticks of
    // 0.1: elapsed 0, then 0.1 of 0.2, then 0.2 of 0.2.
    tick(0.1f);  // progress 0
    tick(0.1f);  // 0.5
    EXPECT_FALSE(destroyed);
    tick(0.1f);  // 1
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log.back(), "p.stop");
}

TEST_F(ActionManagerWalkTest, ActionThatRemovesItselfFinishesItsStepAndNothingIsSkipped) {
    Node* node = makeNode();
    bool destroyed = false;
    ActionsProbe* first = ActionsProbe::create("first", 10, &log);
    first->destroyed = &destroyed;
    first->onStep = [this](ActionsProbe* self) {
        manager->removeAction(self);
        // Still alive here: the manager holds it until the step returns.
        self->setTag(42);
    };
    manager->addAction(first, node, false);
    manager->addAction(ActionsProbe::create("second", 10, &log), node, false);
    manager->addAction(ActionsProbe::create("third", 10, &log), node, false);
    // With the pool's references gone, the manager alone keeps first alive while it removes
    // itself, so a release made too early would touch freed memory in the callback's setTag.
    PoolManager::getInstance()->getCurrentPool()->clear();
    log.clear();
    tick(0.1f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(steps(), (std::vector<std::string>{"first.step", "second.step", "third.step"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 2);
}

// With a, b and c at positions 0, 1 and 2, closing the gap left by a would put c at 1. A walk that
// then went on to 2 without correcting its position would skip c, which the first comparison would
// catch.
TEST_F(ActionManagerWalkTest, RemovingTheEarlierActionDuringAStepContinuesWithTheFollowingOne) {
    Node* node = makeNode();
    ActionsProbe* a = ActionsProbe::create("a", 10, &log);
    ActionsProbe* b = ActionsProbe::create("b", 10, &log);
    manager->addAction(a, node, false);
    manager->addAction(b, node, false);
    manager->addAction(ActionsProbe::create("c", 10, &log), node, false);
    b->onStep = [this, a](ActionsProbe*) { manager->removeAction(a); };
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"a.step", "b.step", "c.step"}));
    // The callback holds a raw pointer to a, which has been removed; clearing it makes the second
    // frame a plain walk over b and c.
    b->onStep = nullptr;
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"b.step", "c.step"}));
}

// The node's entry becomes empty and is filled again while its own walk is still inside it. The
// entry must not be deleted at the moment it empties, or fresh would be lost or the walk would go
// on in freed memory.
TEST_F(ActionManagerWalkTest, ClearingOwnNodeAndAddingANewActionKeepsTheEntry) {
    Node* node = makeNode();
    ActionsProbe* first = ActionsProbe::create("first", 10, &log);
    manager->addAction(first, node, false);
    manager->addAction(ActionsProbe::create("dropped", 10, &log), node, false);
    first->onStep = [this, node](ActionsProbe*) {
        manager->removeAllActionsFromTarget(node);
        manager->addAction(ActionsProbe::create("fresh", 10, &log), node, false);
    };
    PoolManager::getInstance()->getCurrentPool()->clear();
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"first.step"}))
        << "the new action is at index 0; the walk's index already passed it";
    EXPECT_NE(std::find(log.begin(), log.end(), "fresh.start"), log.end()) << "started at once";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"fresh.step"}));
}

TEST_F(ActionManagerWalkTest, ActionAddedToOwnNodeDuringAStepIsSteppedInTheSameWalk) {
    Node* node = makeNode();
    ActionsProbe* first = ActionsProbe::create("first", 10, &log);
    bool added = false;
    first->onStep = [&](ActionsProbe*) {
        // Limits the nine additions to the first call. The added probes carry no callback of their
        // own, so the walk comes to an end.
        if (added) return;
        added = true;
        // Enough appends to force the list to grow while it is walked.
        for (int i = 0; i < 9; ++i) manager->addAction(ActionsProbe::create("n" + std::to_string(i), 10, &log), node, false);
    };
    manager->addAction(first, node, false);
    log.clear();
    tick(0.1f);
    const std::vector<std::string> seen = steps();
    // One original plus nine added makes ten steps in a single tick. The assertion stops the test
    // here on a mismatch, so front() and back() aren't called on an empty vector.
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.front(), "first.step");
    EXPECT_EQ(seen.back(), "n8.step");
}

// The victim's node comes second in the walk, so its entry disappears before its turn. The
// reference count is back at its earlier value straight after the tick, which shows the release
// isn't put off to a later frame.
TEST_F(ActionManagerWalkTest, ClearingAnotherNodeDeletesItsEntryAtOnceAndItGetsNoTurn) {
    Node* a = makeNode();
    Node* b = makeNode();
    const unsigned bRefs = b->getReferenceCount();
    ActionsProbe* killer = ActionsProbe::create("killer", 10, &log);
    manager->addAction(killer, a, false);
    manager->addAction(ActionsProbe::create("victim", 10, &log), b, false);
    killer->onStep = [this, b](ActionsProbe*) { manager->removeAllActionsFromTarget(b); };
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"killer.step"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(b), 0);
    EXPECT_EQ(b->getReferenceCount(), bRefs);
}

// All entries go while the walk stands in the first one: after, on the same node, and other, on
// the next node, must both lose their turn. The second tick shows the manager is still usable when
// emptied this way.
TEST_F(ActionManagerWalkTest, RemoveAllActionsDuringAStepEndsTheWalkSafely) {
    Node* a = makeNode();
    Node* b = makeNode();
    ActionsProbe* killer = ActionsProbe::create("killer", 10, &log);
    manager->addAction(killer, a, false);
    manager->addAction(ActionsProbe::create("after", 10, &log), a, false);
    manager->addAction(ActionsProbe::create("other", 10, &log), b, false);
    killer->onStep = [this](ActionsProbe*) { manager->removeAllActions(); };
    PoolManager::getInstance()->getCurrentPool()->clear();
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"killer.step"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(b), 0);
    tick(0.1f);
}

TEST_F(ActionManagerWalkTest, ManagerReleasedByItsOwnStepFinishesTheWalk) {
    // The last outside reference goes during the walk; the manager must not
    // die under its own update.
    auto* local = new ActionManager();
    Node* node = Node::create();
    ActionsProbe* probe = ActionsProbe::create("p", 10, &log);
    ActionsProbe* next = ActionsProbe::create("next", 10, &log);
    // Captured by reference because safeRelease also sets the pointer to null, which the test
    // checks afterwards.
    probe->onStep = [&local](ActionsProbe*) { safeRelease(local); };
    local->addAction(probe, node, false);
    local->addAction(next, node, false);
    // A second pointer is needed for the call, since local becomes null during it. It isn't used
    // again after update returns, as the manager may be gone by then.
    ActionManager* walking = local;
    walking->update(0.1f);
    EXPECT_EQ(local, nullptr);
    // The step of next comes after the release, so the manager has to hold itself until the walk
    // is finished and not just until the current step returns.
    EXPECT_EQ(steps(), (std::vector<std::string>{"p.step", "next.step"}));
}

// The paused state belongs to the node's entry, not to the node. Pausing a node without an entry
// therefore leaves no trace, and the flag passed to addAction counts only when that call creates
// the entry.
TEST_F(ActionManagerWalkTest, PauseAndResume) {
    Node* node = makeNode();
    manager->pauseTarget(node);  // no entry: nothing
    EXPECT_FALSE(manager->isTargetPaused(node));

    manager->addAction(ActionsProbe::create("p", 10, &log), node, true);
    EXPECT_TRUE(manager->isTargetPaused(node));
    manager->addAction(ActionsProbe::create("q", 10, &log), node, false);
    EXPECT_TRUE(manager->isTargetPaused(node)) << "an existing entry keeps its paused flag";
    log.clear();
    tick(0.1f);
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 2) << "paused actions count";

    manager->resumeTarget(node);
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"p.step", "q.step"}));
}

// The paused flag is looked at when the walk comes to an entry, not before each action, so second
// still steps in the frame in which first pauses the node.
TEST_F(ActionManagerWalkTest, PausingOwnNodeDuringAStepTakesEffectNextFrame) {
    Node* node = makeNode();
    ActionsProbe* first = ActionsProbe::create("first", 10, &log);
    first->onStep = [this, node](ActionsProbe*) { manager->pauseTarget(node); };
    manager->addAction(first, node, false);
    manager->addAction(ActionsProbe::create("second", 10, &log), node, false);
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"first.step", "second.step"}));
    log.clear();
    tick(0.1f);
    EXPECT_TRUE(steps().empty());
}

// b is paused beforehand and so isn't in the answer. Handing the answer to resumeTargets thus
// restores the earlier state: a and c run again and b stays paused.
TEST_F(ActionManagerWalkTest, PauseAllRunningActionsAnswersOnlyWhatItPaused) {
    Node* a = makeNode();
    Node* b = makeNode();
    Node* c = makeNode();
    manager->addAction(ActionsProbe::create("a", 10, &log), a, false);
    manager->addAction(ActionsProbe::create("b", 10, &log), b, true);
    manager->addAction(ActionsProbe::create("c", 10, &log), c, false);

    Vector<Node*> paused = manager->pauseAllRunningActions();
    // An assertion, not an expectation, because at(0) and at(1) below need both elements to exist.
    ASSERT_EQ(paused.size(), 2u);
    EXPECT_EQ(paused.at(0), a);
    EXPECT_EQ(paused.at(1), c);
    EXPECT_TRUE(manager->isTargetPaused(a) && manager->isTargetPaused(b) && manager->isTargetPaused(c));

    manager->resumeTargets(paused);
    EXPECT_FALSE(manager->isTargetPaused(a));
    EXPECT_TRUE(manager->isTargetPaused(b));
    EXPECT_FALSE(manager->isTargetPaused(c));
}

// Lookup by tag goes by the entry the action sits in, while removal by tag also wants the action's
// original target to match the node. After the restart on b, the probe is found under a but not
// removed from it, and b has no entry to search.
TEST_F(ActionManagerWalkTest, TagLookupIgnoresTheOriginalTargetButRemovalDoesNot) {
    Node* a = makeNode();
    Node* b = makeNode();
    ActionsProbe* probe = ActionsProbe::create("p", 10, &log);
    probe->setTag(7);
    manager->addAction(probe, a, false);
    // Restarted elsewhere: its original target is now b, its entry still a's.
    probe->startWithTarget(b);

    EXPECT_EQ(manager->getActionByTag(7, a), probe);
    manager->removeActionByTag(7, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
    EXPECT_EQ(manager->getActionByTag(8, a), nullptr);
    EXPECT_EQ(manager->getActionByTag(7, b), nullptr);
}

TEST_F(ActionManagerWalkTest, RemoveByTagRemovesFirstAndAllByTagRemovesEvery) {
    Node* node = makeNode();
    for (int i = 0; i < 5; ++i) {
        ActionsProbe* probe = ActionsProbe::create("p" + std::to_string(i), 10, &log);
        // Tags run 3, 4, 3, 4, 3. Removing the first 3 leaves four actions, removing the remaining
        // 3s leaves two, and removing the 4s leaves none.
        probe->setTag(i % 2 == 0 ? 3 : 4);
        manager->addAction(probe, node, false);
    }
    manager->removeActionByTag(3, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 4);
    manager->removeAllActionsByTag(3, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 2);
    EXPECT_EQ(manager->getActionByTag(3, node), nullptr);
    manager->removeAllActionsByTag(4, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    tick(0.1f);
}

TEST_F(ActionManagerWalkTest, RemoveByFlagsNeedsASharedBit) {
    Node* node = makeNode();
    const unsigned flags[] = {0x1, 0x2, 0x3, 0x4};
    for (unsigned f : flags) {
        ActionsProbe* probe = ActionsProbe::create("p", 10, &log);
        probe->setFlags(f);
        manager->addAction(probe, node, false);
    }
    // A mask of 0 shares no bit with anything and removes nothing. Mask 0x2 then takes 0x2 and
    // 0x3, and 0x5 takes the remaining 0x1 and 0x4.
    manager->removeActionsByFlags(0, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 4);
    manager->removeActionsByFlags(0x2, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 2);
    manager->removeActionsByFlags(0x5, node);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

// Calls that find nothing must do nothing, and must not create an entry on the way: the node still
// counts as unpaused at the end. The loose probe covers an action that was never added and so has
// no target to look up.
TEST_F(ActionManagerWalkTest, LookupsOfUnknownNodesAreQuiet) {
    Node* node = makeNode();
    EXPECT_EQ(manager->getActionByTag(1, node), nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    manager->removeActionByTag(1, node);
    manager->removeAllActionsByTag(1, node);
    manager->removeActionsByFlags(1, node);
    manager->removeAllActionsFromTarget(node);
    manager->removeAllActionsFromTarget(nullptr);
    manager->removeAction(nullptr);
    manager->removeAction(ActionsProbe::create("loose", 1, &log));
    manager->resumeTarget(node);
    EXPECT_FALSE(manager->isTargetPaused(node));
}

// The entry under a has to drop the action when it is done, even though the action now names b as
// its target. Finding the entry through the action's target would look under b and leave it in
// place.
TEST_F(ActionManagerWalkTest, ActionRestartedOnAnotherNodeIsStillRetiredFromItsOwnEntry) {
    Node* a = makeNode();
    Node* b = makeNode();
    ActionsInstantProbe* probe = ActionsInstantProbe::create("i", &log);
    manager->addAction(probe, a, false);
    probe->startWithTarget(b);
    tick(0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0) << "a done action must not stay stepped forever";
}

TEST_F(ActionManagerWalkTest, NodeCleanupStopsItsActions) {
    Node* parent = makeNode();
    Node* child = makeNode();
    parent->addChild(child);
    manager->addAction(ActionsProbe::create("p", 10, &log), child, false);
    child->removeFromParentAndCleanup(true);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(child), 0);
}

TEST_F(ActionManagerWalkTest, TheSchedulerStepsTheManagerBeforeOtherUpdates) {
    Node* node = makeNode();
    ActionsProbe* probe = ActionsProbe::create("p", 10, &log);
    manager->addAction(probe, node, false);
    std::vector<std::size_t> logSizeSeenByOthers;
    int otherTarget = 0;
    // Registered with the most urgent non-system priority, after the manager.
    scheduler->schedulePerFrame([&](float) { logSizeSeenByOthers.push_back(log.size()); }, &otherTarget,
                                Scheduler::PRIORITY_NON_SYSTEM_MIN, false);
    // Cleared after the probe was added, so the two lines counted below are from this frame: the
    // start line is already gone.
    log.clear();
    tick(0.1f);
    ASSERT_EQ(logSizeSeenByOthers.size(), 1u);
    EXPECT_EQ(logSizeSeenByOthers[0], 2u) << "the action's step and update come first";
    // The scheduled callback captures locals by reference and is keyed by the address of one, so
    // it has to be taken out before they go out of scope.
    scheduler->unscheduleUpdate(&otherTarget);
}

TEST_F(ActionManagerWalkTest, DestroyingTheManagerReleasesEveryNodeAndAction) {
    auto* local = new ActionManager();
    Node* node = Node::create();
    // Keeps the node readable after the manager is gone. Creation, this retain and the manager's
    // entry make 3 references; clearing the pool leaves 2, and releasing the manager leaves this
    // one, given back at the end.
    node->retain();
    bool destroyed = false;
    ActionsProbe* probe = ActionsProbe::create("p", 10, &log);
    probe->destroyed = &destroyed;
    local->addAction(probe, node, false);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(node->getReferenceCount(), 2u);
    EXPECT_FALSE(destroyed);
    local->release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

// A node whose actions end together takes them out in a pass in proportion
// to how many it holds: taken out one by one from the front, each moved
// every later action down, and a thousand delays ending in one frame cost a
// million moves. The rest keep their order.
struct FinishingTogether {
    // Must be at least as large as finishing, since the difference is the number of survivors
    // expected.
    int actions;
    int finishing;  // the first `finishing` end in the frame; the others run on
};

// Derives from the walk fixture so that the parameterised tests use the same log, manager and
// steps() filter.
class ActionManagerFinishingTest : public ActionManagerWalkTest,
                                   public ::testing::WithParamInterface<FinishingTogether> {};

TEST_P(ActionManagerFinishingTest, TakesOutWhatEndsInOnePassAndKeepsTheOrder) {
    const FinishingTogether& row = GetParam();
    Node* node = makeNode();
    for (int i = 0; i < row.actions; ++i) {
        // 0.05 is shorter than one tick of 0.1, so all the short actions end in the same frame,
        // whatever their number.
        const float duration = i < row.finishing ? 0.05f : 10.0f;
        manager->addAction(ActionsProbe::create("p" + std::to_string(i), duration, &log), node,
                           false);
    }
    // The counter keeps running over the manager's life, so the cost is the difference between two
    // readings, here taken around the two frames alone.
    const size_t before = manager->slotMoves();
    // The first frame starts the actions' clocks; the second ends the short ones.
    ticks(2, 0.1f);
    const size_t moves = manager->slotMoves() - before;
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), row.actions - row.finishing);
    // A linear bound: 1000 actions may cost up to 2000 moves and 10000 up to 20000, so a cost that
    // grows with the square of the count fails.
    EXPECT_LE(moves, size_t(2 * row.actions)) << row.actions << " actions";
    log.clear();
    tick(0.1f);
    std::vector<std::string> expected;
    for (int i = row.finishing; i < row.actions; ++i)
        expected.push_back("p" + std::to_string(i) + ".step");
    // Comparing names is kept to short lists. With 1000 actions of which 990 finish, the survivors
    // expected are p990 to p999, in that order.
    if (row.actions - row.finishing <= 50) {
        EXPECT_EQ(steps(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ActionManagerFinishingTest,
    mosaic_params::Values(FinishingTogether{1000, 1000}, FinishingTogether{10000, 10000},
                      FinishingTogether{1000, 990}, FinishingTogether{10000, 9990}),
    [](const ::testing::TestParamInfo<FinishingTogether>& info) {
        // Gives names such as 1000Of990, the total before the number finishing. Test names have to
        // be unique within the suite and free of punctuation.
        return std::to_string(info.param.actions) + "Of" + std::to_string(info.param.finishing);
    });

// A game stops a node's actions one by one in the order it started them as
// often as in the reverse: each stop costs a constant on the whole (the slots
// searched, moved and closed), where taken out one by one each moved every
// later action down, and found from the front each searched every earlier
// one. In any order the rest keep stepping in the order they were added.
enum class StopOrder { FirstFirst, LastFirst, Seeded };

struct StoppedOneByOne {
    StopOrder order;
    int actions;
};

class ActionManagerStoppingTest : public ActionManagerWalkTest,
                                  public ::testing::WithParamInterface<StoppedOneByOne> {};

TEST_P(ActionManagerStoppingTest, EachStopCostsAConstantAndTheRestKeepTheirOrder) {
    const StoppedOneByOne& row = GetParam();
    Node* node = makeNode();
    std::vector<ActionsProbe*> probes;
    for (int i = 0; i < row.actions; ++i) {
        probes.push_back(ActionsProbe::create("p" + std::to_string(i), 10.0f, &log));
        manager->addAction(probes.back(), node, false);
    }
    // Holds indices into probes, in the order of stopping. It remains a permutation, so each raw
    // pointer is handed to removeAction once and not used after that.
    std::vector<int> order(row.actions);
    for (int i = 0; i < row.actions; ++i) order[i] = i;
    if (row.order == StopOrder::LastFirst) std::reverse(order.begin(), order.end());
    if (row.order == StopOrder::Seeded) {
        // The fixed seed makes a failing order repeatable from run to run.
        std::mt19937 random(7u);
        std::shuffle(order.begin(), order.end(), random);
    }
    // The test's own model of which actions are left. It is indexed by order of addition, so
    // reading it from the front gives the expected step order whatever the order of stopping.
    std::vector<bool> running(row.actions, true);
    size_t stopCost = 0;  // the frames between are the walk's own cost
    const int checks = 8;
    for (int k = 0; k < row.actions; ++k) {
        const size_t before = manager->slotMoves();
        manager->removeAction(probes[order[k]]);
        stopCost += manager->slotMoves() - before;
        running[order[k]] = false;
        ASSERT_EQ(manager->getNumberOfRunningActionsInTarget(node), row.actions - k - 1)
            << "after stopping " << k + 1;
        // Steps a frame at every eighth of the stops: after 2500, 5000 and so on for 20000
        // actions, or every 50 for 400. The last stop is left to the checks after the loop. The
        // number of actions must be at least checks, or the divisor would be zero.
        if ((k + 1) % (row.actions / checks) != 0 || k + 1 == row.actions) continue;
        log.clear();
        tick(0.1f);
        std::vector<std::string> expected;
        for (int i = 0; i < row.actions; ++i)
            if (running[i]) expected.push_back("p" + std::to_string(i) + ".step");
        ASSERT_EQ(steps(), expected) << "after stopping " << k + 1;
    }
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    // The constant cost is claimed for stopping from either end: 20000 stops may cost 80000 slots
    // in all, or 4 each. In the shuffled order just the counts and the step order are checked.
    if (row.order != StopOrder::Seeded) {
        EXPECT_LE(stopCost, size_t(4 * row.actions)) << row.actions;
    }
    // Stopped, each was released by the manager: the list holds none of them.
    log.clear();
    tick(0.1f);
    EXPECT_TRUE(steps().empty());
}

std::string stoppedOneByOneName(const ::testing::TestParamInfo<StoppedOneByOne>& info) {
    // Indexed by the value of StopOrder, so the names must stay in the order of the enumerators.
    static const char* const kNames[] = {"FirstFirst", "LastFirst", "Seeded"};
    return kNames[int(info.param.order)] + std::to_string(info.param.actions);
}

// The two ordered cases are large enough for a quadratic cost to break the bound; the shuffled
// one, which has no bound, is kept small.
INSTANTIATE_TEST_SUITE_P(Orders, ActionManagerStoppingTest,
                         mosaic_params::Values(StoppedOneByOne{StopOrder::FirstFirst, 20000},
                                               StoppedOneByOne{StopOrder::LastFirst, 20000},
                                               StoppedOneByOne{StopOrder::Seeded, 400}),
                         stoppedOneByOneName);

// A node whose actions no walk reaches (paused) while a game starts one and
// stops one from the middle, again and again: its list keeps in proportion
// to what it holds, and so does each stop's search, where holes no walk
// closed would pile up behind every stop.
TEST_F(ActionManagerWalkTest, APausedNodesStopsFromTheMiddleKeepItsListInProportion) {
    Node* node = makeNode();
    manager->pauseTarget(node);
    constexpr int kHeld = 100;
    constexpr int kCycles = 10000;
    // held and names mirror the manager's live actions in order of addition. They are changed
    // together, so names gives the expected steps at the end.
    std::vector<ActionsProbe*> held;
    std::vector<std::string> names;
    auto start = [&](const std::string& name) {
        held.push_back(ActionsProbe::create(name, 10.0f, &log));
        names.push_back(name);
        // Passing true pauses the entry as the first action creates it, and later additions leave
        // it paused, so no frame steps these actions before resumeTarget.
        manager->addAction(held.back(), node, true);
    };
    for (int i = 0; i < kHeld; ++i) start("h" + std::to_string(i));
    const size_t before = manager->slotMoves();
    for (int k = 0; k < kCycles; ++k) {
        start("c" + std::to_string(k));
        // Each cycle goes from 100 actions to 101 and back, so the middle is index 50, with live
        // actions on both sides of the hole it leaves.
        const auto middle = static_cast<std::ptrdiff_t>(held.size() / 2);
        manager->removeAction(held[middle]);
        held.erase(held.begin() + middle);
        names.erase(names.begin() + middle);
        // Slots count holes as well as live actions. With 100 actions left after the stop, up to
        // 201 slots are allowed, so holes may not much outnumber what is held.
        ASSERT_LE(manager->slotsOf(node), 2 * kHeld + 1) << "after " << k + 1 << " stops";
    }
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), kHeld);
    // The first reading was taken after the initial 100 starts, so this covers the cycles alone:
    // at most 4 times 100 slots for each start and stop together.
    EXPECT_LE(manager->slotMoves() - before, size_t(4) * kHeld * kCycles);
    manager->resumeTarget(node);
    log.clear();
    tick(0.1f);
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(name + ".step");
    EXPECT_EQ(steps(), expected);
}

// A step that stops its node's other actions, those before it and those
// after it, leaves the survivors stepping in order, in that frame and after.
TEST_F(ActionManagerWalkTest, AStepStoppingTheActionsAroundItLeavesTheRestInOrder) {
    Node* node = makeNode();
    std::vector<ActionsProbe*> probes;
    for (int i = 0; i < 10; ++i) {
        probes.push_back(ActionsProbe::create("p" + std::to_string(i), 10.0f, &log));
        manager->addAction(probes.back(), node, false);
    }
    probes[5]->onStep = [this, probes](ActionsProbe*) {
        // Six of the ten are stopped: 0, 1 and 2 have already stepped in this frame, while 6, 7
        // and 9 lose their turn. That is why the first frame logs seven steps, p0 to p5 and then
        // p8, and the next one four.
        for (int i : {0, 1, 2, 6, 7, 9}) manager->removeAction(probes[i]);
    };
    // More than half of the walk's own entry is stopped in one step: its
    // holes stay open under the walk, which steps the one survivor after it.
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"p0.step", "p1.step", "p2.step", "p3.step",
                                                 "p4.step", "p5.step", "p8.step"}));
    log.clear();
    tick(0.1f);
    EXPECT_EQ(steps(), (std::vector<std::string>{"p3.step", "p4.step", "p5.step", "p8.step"}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 4);
    probes[5]->onStep = nullptr;
    for (int i : {3, 4, 5, 8}) manager->removeAction(probes[i]);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

}  // namespace action_manager_test
}  // namespace mosaic
