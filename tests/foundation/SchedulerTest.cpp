/*
 * Drives a frame scheduler with hand-picked time steps and compares what its callbacks recorded
 * with exact lists. A fixture test gets a fresh Scheduler, registers callbacks under a target
 * address, plus a key or selector for timers, calls update and then reads the log. Within a tick
 * the per-frame updates come first by ascending priority, then the timers target by target, with
 * script entries after native timers and posted functions at the end. A timer spends the first
 * tick that reaches it on starting, so a timer test needs one extra update before it can expect a
 * fire. The closing tests count the scheduler's own slot steps to keep its cost in proportion to
 * the number of entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {
namespace scheduler_test {

// Owns one scheduler per test. The callbacks mostly capture locals of the test body by reference,
// and those locals are gone before TearDown runs, so the final release must drop the callbacks
// without calling them.
class SchedulerTestBase : public ::testing::Test {
protected:
    void SetUp() override { scheduler = new Scheduler(); }
    void TearDown() override { scheduler->release(); }

    // Distinct addresses to use as targets.
    void* target(int i) { return &targets[i]; }

    Scheduler* scheduler = nullptr;
    // The bytes are never read; each element just lends its address as an identity. Sixteen
    // elements make target(0) to target(15) valid, and the addresses hold for the whole test
    // because the fixture owns the array.
    char targets[16] = {};
};

// A per-frame target in the manner of a node: has update(float).
struct SchedulerTestUpdatable {
    // Borrowed from the test, which must set it before the first update, since update dereferences
    // it unchecked.
    std::vector<float>* seen = nullptr;
    void update(float dt) { seen->push_back(dt); }
};

// A Ref target for member-function timers.
struct SchedulerTestNode : Ref {
    std::vector<float> ticks;
    std::vector<float> tocks;
    // Needed when unscheduleSelfOnTick is true; otherwise tick does not touch it and it may stay
    // null.
    Scheduler* scheduler = nullptr;
    bool unscheduleSelfOnTick = false;
    void tick(float dt) {
        ticks.push_back(dt);
        // Cancels the timer from within its own call. The delta is recorded first, so a node with
        // this flag set still shows one entry in ticks.
        if (unscheduleSelfOnTick) scheduler->unschedule(scheduleSelector(&SchedulerTestNode::tick), this);
    }
    void tock(float dt) { tocks.push_back(dt); }
};

// ---------------------------------------------------------------- update order

struct SchedulerPriorityCase {
    const char* name;
    // A position in this list is also the target number, so a case may hold at most sixteen
    // priorities.
    std::vector<int> priorities;  // registration order
    // Holding indexes and not priorities lets a case tell two equal priorities apart and so check
    // their registration order.
    std::vector<int> expected;    // indexes into priorities, in call order
};

class SchedulerPriorityOrder : public SchedulerTestBase,
                               public ::testing::WithParamInterface<SchedulerPriorityCase> {};

// Registers one callback per priority, ticks twice and compares the call order both times. The
// second tick shows that walking the lists does not disturb them.
TEST_P(SchedulerPriorityOrder, RunsByPriorityThenRegistration) {
    const SchedulerPriorityCase& c = GetParam();
    std::vector<int> calls;
    for (std::size_t i = 0; i < c.priorities.size(); ++i) {
        // Captured by value so that each callback keeps its own number after the loop has moved
        // on.
        const int index = static_cast<int>(i);
        scheduler->schedulePerFrame([&calls, index](float) { calls.push_back(index); }, target(index),
                                    c.priorities[i], false);
    }
    scheduler->update(0.016f);
    EXPECT_EQ(calls, c.expected);
    calls.clear();
    scheduler->update(0.016f);
    EXPECT_EQ(calls, c.expected) << "the order holds on every tick";
}

// In MixedWithSystem the system priority at index 6 comes first, then -10 (index 3), -3 (index 1),
// the two zeros in registration order (2, 4) and the two fives (0, 5). Extremes checks that the
// system priority still sorts ahead of the lowest non-system one, and that INT_MAX goes last
// without upsetting the comparison.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerPriorityOrder,
    mosaic_params::Values(
        SchedulerPriorityCase{"MixedWithSystem", {5, -3, 0, -10, 0, 5, Scheduler::PRIORITY_SYSTEM},
                              {6, 3, 1, 2, 4, 0, 5}},
        SchedulerPriorityCase{"AllZero", {0, 0, 0, 0}, {0, 1, 2, 3}},
        SchedulerPriorityCase{"Descending", {3, 2, 1, -1, -2, -3}, {5, 4, 3, 2, 1, 0}},
        SchedulerPriorityCase{"EqualNegativesKeepOrder", {-1, -7, -1, -7}, {1, 3, 0, 2}},
        SchedulerPriorityCase{"Extremes", {INT_MAX, 0, Scheduler::PRIORITY_NON_SYSTEM_MIN, Scheduler::PRIORITY_SYSTEM},
                              {3, 2, 1, 0}}),
    [](const ::testing::TestParamInfo<SchedulerPriorityCase>& info) { return std::string(info.param.name); });

using SchedulerUpdates = SchedulerTestBase;

// The deltas 0.25 and 0.5 are exact in binary, so the vectors can be compared with plain equality.
// The third tick, after the unschedule, must leave the count at two.
TEST_F(SchedulerUpdates, ScheduleUpdateCallsTheTargetsUpdateWithTheDelta) {
    std::vector<float> seen;
    SchedulerTestUpdatable updatable;
    updatable.seen = &seen;
    scheduler->scheduleUpdate(&updatable, 0, false);
    scheduler->update(0.25f);
    scheduler->update(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f}));
    scheduler->unscheduleUpdate(&updatable);
    scheduler->update(1.0f);
    EXPECT_EQ(seen.size(), 2u);
}

// A target has one per-frame entry. Asking again with an unchanged priority leaves that entry as
// it is, so the log holds 1 and neither a 2 nor a second call.
TEST_F(SchedulerUpdates, ReschedulingWithSamePriorityKeepsTheFirstCallback) {
    std::vector<int> calls;
    scheduler->schedulePerFrame([&](float) { calls.push_back(1); }, target(0), 4, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back(2); }, target(0), 4, false);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, std::vector<int>{1});
}

// Unlike the case of an unchanged priority, a new one outside a tick replaces the entry, callback
// included. Target 1 moves from 5 to -5 and its new callback logs 11 before target 0 logs 0; the
// old callback's 1 must not show up.
TEST_F(SchedulerUpdates, ReschedulingWithNewPriorityOutsideATickMovesTheEntry) {
    std::vector<int> calls;
    scheduler->schedulePerFrame([&](float) { calls.push_back(0); }, target(0), 0, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back(1); }, target(1), 5, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back(11); }, target(1), -5, false);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{11, 0}));
}

// Target 2, at priority 3, runs last in each tick and reschedules target 1 from there. The order
// 1, 0, 2 repeats and no 99 appears, so neither the new priority nor the new callback was taken
// while the lists were being walked.
TEST_F(SchedulerUpdates, PriorityChangeFromInsideAnUpdateIsIgnoredButPausedIsTaken) {
    std::vector<int> calls;
    bool pauseB = false;
    scheduler->schedulePerFrame([&](float) { calls.push_back(0); }, target(0), 0, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back(1); }, target(1), -5, false);
    scheduler->schedulePerFrame(
        [&](float) {
            calls.push_back(2);
            // Ask to move target 1 behind target 0; only its paused flag counts.
            scheduler->schedulePerFrame([&](float) { calls.push_back(99); }, target(1), 10, pauseB);
        },
        target(2), 3, false);

    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1, 0, 2, 1, 0, 2}));

    calls.clear();
    // The callback reads this by reference, so the next tick passes true. Target 1 at priority -5
    // has already run by then, which gives 1, 0, 2 for that tick and 0, 2 for the one after.
    pauseB = true;
    scheduler->update(0.1f);  // pauses target 1 at the end of this tick's walk
    scheduler->update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1, 0, 2, 0, 2}));
}

// Both entries have priority 0 and target 0 was registered first, so it removes target 1 just
// before that entry's turn. In the second tick the same call meets a target that is already gone
// and must do nothing.
TEST_F(SchedulerUpdates, UnscheduleDuringATickSkipsTheEntryAtOnce) {
    std::vector<int> calls;
    scheduler->schedulePerFrame(
        [&](float) {
            calls.push_back(0);
            scheduler->unscheduleUpdate(target(1));
        },
        target(0), 0, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back(1); }, target(1), 0, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{0, 0}));
}

// The callback removes its own entry and asks for it again with an empty function. A 0 from both
// ticks shows that the original entry was revived: had the empty function replaced it, the second
// tick would log nothing.
TEST_F(SchedulerUpdates, RescheduleBeforeTheEndOfTheTickClearsTheMark) {
    std::vector<int> calls;
    scheduler->schedulePerFrame(
        [&](float) {
            calls.push_back(0);
            scheduler->unscheduleUpdate(target(0));
            scheduler->schedulePerFrame([](float) {}, target(0), 0, false);
        },
        target(0), 0, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{0, 0}));
}

// The callback runs at priority 0, when the negative priorities have been walked and the positive
// ones have not. Its new entry at 4 therefore runs in the same tick, giving 0, 1, while the one at
// -4 waits for the next, giving -1, 0, 1.
TEST_F(SchedulerUpdates, EntryAddedDuringTheWalkRunsOnlyInListsNotYetWalked) {
    std::vector<int> calls;
    bool added = false;
    scheduler->schedulePerFrame(
        [&](float) {
            calls.push_back(0);
            // Without this guard the second tick would ask for both entries again in the middle of
            // the walk.
            if (added) return;
            added = true;
            scheduler->schedulePerFrame([&](float) { calls.push_back(-1); }, target(1), -4, false);
            scheduler->schedulePerFrame([&](float) { calls.push_back(1); }, target(2), 4, false);
        },
        target(0), 0, false);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    calls.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{-1, 0, 1}));
}

// At scale 0.5 the steps 1.0 and 2.0 reach the per-frame callback as 0.5 and 1.0. The timer uses
// up the first step to start, so it reports the scaled second step alone.
TEST_F(SchedulerUpdates, TimeScaleScalesUpdatesAndTimers) {
    std::vector<float> updates;
    std::vector<float> timer;
    scheduler->setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.5f);
    scheduler->schedulePerFrame([&](float dt) { updates.push_back(dt); }, target(0), 0, false);
    scheduler->schedule([&](float dt) { timer.push_back(dt); }, target(1), 0.0f, kRepeatForever, 0.0f, false,
                        "every-tick");
    scheduler->update(1.0f);
    scheduler->update(2.0f);
    EXPECT_EQ(updates, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(timer, std::vector<float>{1.0f});
}

// Covers one target that has both a per-frame update and a timer, since a pause has to reach both
// kinds of entry.
TEST_F(SchedulerUpdates, PauseStopsUpdatesAndTimersOfTheTarget) {
    int updates = 0;
    int fires = 0;
    scheduler->schedulePerFrame([&](float) { ++updates; }, target(0), 0, false);
    scheduler->schedule([&](float) { ++fires; }, target(0), 0.0f, kRepeatForever, 0.0f, false, "t");
    // Starts the timer before the pause. The single tick after the resume can then fire it, which
    // shows that pausing kept its started state.
    scheduler->update(0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fires, 0);

    scheduler->pauseTarget(target(0));
    EXPECT_TRUE(scheduler->isTargetPaused(target(0)));
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fires, 0);

    scheduler->resumeTarget(target(0));
    EXPECT_FALSE(scheduler->isTargetPaused(target(0)));
    scheduler->update(0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(fires, 1);
}

// Null and a target that was never scheduled both count as not paused. Target 1 has a per-frame
// update and no timers, so its paused flag has to be found there.
TEST_F(SchedulerUpdates, PausedQueriesForUnknownAndUpdateOnlyTargets) {
    EXPECT_FALSE(scheduler->isTargetPaused(target(5)));
    EXPECT_FALSE(scheduler->isTargetPaused(nullptr));
    scheduler->pauseTarget(target(5));  // unknown: nothing happens
    scheduler->schedulePerFrame([](float) {}, target(1), 0, true);
    EXPECT_TRUE(scheduler->isTargetPaused(target(1)));
}

// The paused flag is set by the call that first creates the target's timer element. Timer b asks
// for false, yet it stays silent along with timer a, because both share that flag.
TEST_F(SchedulerUpdates, LaterScheduleCallsDoNotChangeAnElementsPausedFlag) {
    int fires = 0;
    scheduler->schedule([&](float) { ++fires; }, target(0), 0.0f, kRepeatForever, 0.0f, true, "a");
    scheduler->schedule([&](float) { ++fires; }, target(0), 0.0f, kRepeatForever, 0.0f, false, "b");
    EXPECT_TRUE(scheduler->isTargetPaused(target(0)));
    scheduler->update(0.1f);
    // The second tick matters: timers that were not paused would have started in the first and
    // fired here.
    scheduler->update(0.1f);
    EXPECT_EQ(fires, 0);
}

// ---------------------------------------------------------------- timers

struct SchedulerTimerCase {
    const char* name;
    float interval;
    // Counts the runs after the first, so 0 means one run and 2 means three. kRepeatForever sets
    // no limit.
    unsigned int repeat;
    float delay;
    // Deltas handed to update, one call for each.
    std::vector<float> ticks;
    // What the callback should receive: the delay or interval that has elapsed, not the length of
    // the tick. A timer with interval zero and no delay gets the tick's delta instead.
    std::vector<float> expectedArgs;
    bool stillScheduled;
};

class SchedulerTimerTable : public SchedulerTestBase, public ::testing::WithParamInterface<SchedulerTimerCase> {};

// Runs one timer through a row's ticks and compares the number of fires, their arguments and
// whether the key is still registered.
TEST_P(SchedulerTimerTable, FiresWithTheNominalTime) {
    const SchedulerTimerCase& c = GetParam();
    std::vector<float> args;
    scheduler->schedule([&](float dt) { args.push_back(dt); }, target(0), c.interval, c.repeat, c.delay, false,
                        "timer");
    for (float dt : c.ticks) scheduler->update(dt);
    // Must be an ASSERT: the loop below indexes both vectors with the same counter, so it may not
    // run when the lengths differ.
    ASSERT_EQ(args.size(), c.expectedArgs.size());
    for (std::size_t i = 0; i < args.size(); ++i) EXPECT_FLOAT_EQ(args[i], c.expectedArgs[i]) << "fire " << i;
    EXPECT_EQ(scheduler->isScheduled("timer", target(0)), c.stillScheduled);
}

// OnceThenRemoved starts on 0.0, reaches 1.0 through 0.5 + 0.25 + 0.25, fires and ignores the last
// tick. In CatchesUpAfterALongTick the 1.6 holds three intervals of 0.5. DelayAndIntervalInOneTick
// splits 4.0 into the delay of 2.0 and two intervals of 1.0. OnceAfterDelay has 2.0 elapsed after
// its third tick, yet it reports the nominal 1.5. DelayWithRepeatOne counts the delayed run as its
// first, so 3.0 gives 1.0 and 0.5 and then the timer is removed.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerTimerTable,
    mosaic_params::Values(
        // Never fires in the tick that first reaches it.
        SchedulerTimerCase{"FirstTickOnlyStarts", 0.5f, kRepeatForever, 0.0f, {5.0f}, {}, true},
        SchedulerTimerCase{"OnceThenRemoved", 1.0f, 0, 0.0f, {0.0f, 0.5f, 0.25f, 0.25f, 1.0f}, {1.0f}, false},
        SchedulerTimerCase{"CatchesUpAfterALongTick", 0.5f, kRepeatForever, 0.0f, {0.1f, 1.6f},
                           {0.5f, 0.5f, 0.5f}, true},
        // 0.1 s is kept from the long tick: 0.1 + 0.35 is not enough, + 0.45 is.
        SchedulerTimerCase{"KeepsTheRemainder", 0.5f, kRepeatForever, 0.0f, {0.1f, 1.6f, 0.35f},
                           {0.5f, 0.5f, 0.5f}, true},
        SchedulerTimerCase{"RemainderCarriesOver", 0.5f, kRepeatForever, 0.0f, {0.1f, 1.6f, 0.45f},
                           {0.5f, 0.5f, 0.5f, 0.5f}, true},
        SchedulerTimerCase{"DelayThenInterval", 1.0f, kRepeatForever, 2.0f, {0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f},
                           {2.0f, 1.0f, 1.0f}, true},
        SchedulerTimerCase{"DelayAndIntervalInOneTick", 1.0f, kRepeatForever, 2.0f, {0.0f, 4.0f},
                           {2.0f, 1.0f, 1.0f}, true},
        SchedulerTimerCase{"IntervalZeroOncePerTick", 0.0f, kRepeatForever, 0.0f, {0.1f, 0.25f, 0.5f, 0.125f},
                           {0.25f, 0.5f, 0.125f}, true},
        SchedulerTimerCase{"RepeatTwoRunsThreeTimes", 1.0f, 2, 0.0f, {0.0f, 5.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, false},
        SchedulerTimerCase{"OnceAfterDelay", 0.0f, 0, 1.5f, {0.0f, 1.0f, 1.0f, 1.0f}, {1.5f}, false},
        SchedulerTimerCase{"DelayWithRepeatOne", 0.5f, 1, 1.0f, {0.0f, 3.0f}, {1.0f, 0.5f}, false}),
    [](const ::testing::TestParamInfo<SchedulerTimerCase>& info) { return std::string(info.param.name); });

using SchedulerTimers = SchedulerTestBase;

// The key starts with interval 1.0 and repeat 1, which allows two runs.
TEST_F(SchedulerTimers, ReschedulingAKeyChangesOnlyTheInterval) {
    std::vector<float> args;
    auto first = [&](float dt) { args.push_back(dt); };
    scheduler->schedule(first, target(0), 1.0f, 1, 0.0f, false, "k");
    scheduler->update(0.0f);
    scheduler->update(0.5f);
    // The second call's callback, repeat and delay are not taken; the
    // elapsed 0.5 s and the repeat count of 1 are kept.
    scheduler->schedule([&](float) { args.push_back(-1.0f); }, target(0), 0.25f, kRepeatForever, 3.0f, false, "k");
    // A tick of zero length is enough: the 0.5 s already elapsed holds two of the new 0.25 s
    // intervals. Both runs use the first callback, or -1 would appear, and they use up the repeat
    // count, so the key is gone.
    scheduler->update(0.0f);
    EXPECT_EQ(args, (std::vector<float>{0.25f, 0.25f}));
    EXPECT_FALSE(scheduler->isScheduled("k", target(0)));
}

TEST_F(SchedulerTimers, TimersRunTargetByTargetInCreationOrder) {
    std::vector<int> order;
    // A shuffled order, so that creation order cannot be confused with the order of the target
    // addresses.
    for (int i : {3, 1, 4, 0, 2}) {
        scheduler->schedule([&order, i](float) { order.push_back(i); }, target(i), 0.0f, kRepeatForever, 0.0f,
                            false, "a");
    }
    // A second timer of the first target runs with it, not at the end.
    scheduler->schedule([&order](float) { order.push_back(30); }, target(3), 0.0f, kRepeatForever, 0.0f, false,
                        "b");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{3, 30, 1, 4, 0, 2}));
}

// The timer is registered before the per-frame update, and the update has a positive priority, so
// the logged order comes from the phases of a tick and not from registration.
TEST_F(SchedulerTimers, UpdatesRunBeforeTimersAndPostedFunctionsLast) {
    std::vector<std::string> log;
    scheduler->schedule([&](float) { log.push_back("timer"); }, target(0), 0.0f, kRepeatForever, 0.0f, false, "t");
    scheduler->schedulePerFrame([&](float) { log.push_back("update"); }, target(1), 7, false);
    scheduler->update(0.1f);
    // Drops the per-frame call of the tick that started the timer, leaving the log for one
    // complete tick.
    log.clear();
    scheduler->performFunctionInMainThread([&] { log.push_back("posted"); });
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "timer", "posted"}));
}

// Both timers hold three intervals of 0.5 in the 1.6 tick. The first cancels itself during its
// first run and must forfeit the other two, while its neighbour still gets all three.
TEST_F(SchedulerTimers, SelfUnscheduleFinishesSafelyAndTheNextTimerStillRuns) {
    std::vector<std::string> log;
    // The captured string lives in the timer's callback: using it after the
    // unschedule shows the timer was not destroyed under its own call.
    std::string tag = "self";
    scheduler->schedule(
        [this, &log, tag](float) {
            scheduler->unschedule("self", target(0));
            log.push_back(tag);
        },
        target(0), 0.5f, kRepeatForever, 0.0f, false, "self");
    scheduler->schedule([&](float) { log.push_back("next"); }, target(0), 0.5f, kRepeatForever, 0.0f, false, "next");
    scheduler->update(0.0f);
    scheduler->update(1.6f);  // the self-unscheduling timer would owe three fires
    EXPECT_EQ(log, (std::vector<std::string>{"self", "next", "next", "next"}));
    EXPECT_FALSE(scheduler->isScheduled("self", target(0)));
    EXPECT_TRUE(scheduler->isScheduled("next", target(0)));
}

// Selector timers are told apart by member function, so cancelling tick on a node must leave tock
// on the same node running. The first tick starts both, the second fires both, and the third
// reaches tock alone.
TEST_F(SchedulerTimers, SelectorTimerUnschedulingItselfKeepsTheTargetsOtherTimer) {
    auto* node = new SchedulerTestNode();
    node->scheduler = scheduler;
    node->unscheduleSelfOnTick = true;
    scheduler->schedule(scheduleSelector(&SchedulerTestNode::tick), node, 0.0f, false);
    scheduler->schedule(scheduleSelector(&SchedulerTestNode::tock), node, 0.0f, kRepeatForever, 0.0f, false);
    EXPECT_TRUE(scheduler->isScheduled(scheduleSelector(&SchedulerTestNode::tick), node));
    scheduler->update(0.1f);
    scheduler->update(0.2f);
    scheduler->update(0.3f);
    EXPECT_EQ(node->ticks, std::vector<float>{0.2f});
    EXPECT_EQ(node->tocks, (std::vector<float>{0.2f, 0.3f}));
    EXPECT_FALSE(scheduler->isScheduled(scheduleSelector(&SchedulerTestNode::tick), node));
    EXPECT_TRUE(scheduler->isScheduled(scheduleSelector(&SchedulerTestNode::tock), node));
    // Removes the tock timer before the test gives up its reference, so no timer is left to call
    // into the node.
    scheduler->unscheduleAllForTarget(node);
    node->release();
}

// The 2.0 tick would hold four intervals of 0.5. A single run shows that the unlimited repeat of
// the second call was not taken.
TEST_F(SchedulerTimers, SelectorReschedulingChangesOnlyTheInterval) {
    auto* node = new SchedulerTestNode();
    scheduler->schedule(scheduleSelector(&SchedulerTestNode::tick), node, 1.0f, 0, 0.0f, false);
    scheduler->schedule(scheduleSelector(&SchedulerTestNode::tick), node, 0.5f, kRepeatForever, 0.0f, false);
    scheduler->update(0.0f);
    scheduler->update(2.0f);
    // Interval 0.5 from the second call, repeat 0 from the first: one run.
    EXPECT_EQ(node->ticks, std::vector<float>{0.5f});
    EXPECT_FALSE(scheduler->isScheduled(scheduleSelector(&SchedulerTestNode::tick), node));
    // The single run has already removed the timer, so no unschedule is needed before this
    // release.
    node->release();
}

TEST_F(SchedulerTimers, UnscheduleAndRescheduleTheSameKeyFromItsCallback) {
    std::vector<std::string> log;
    int generation = 0;
    // Declared before it is assigned so that the lambda can capture it by reference and schedule
    // itself again. It has to outlive the ticks below.
    std::function<void(float)> body;
    body = [&](float) {
        log.push_back("gen" + std::to_string(generation));
        // True in the first run alone, since the counter is raised by the test itself. Later runs
        // just log their generation.
        if (generation++ == 0) {
            scheduler->unschedule("k", target(0));
            scheduler->schedule(body, target(0), 0.5f, kRepeatForever, 0.0f, false, "k");
        }
    };
    scheduler->schedule(body, target(0), 0.5f, kRepeatForever, 0.0f, false, "k");
    scheduler->update(0.0f);
    // The old timer would owe two more runs from the 1.6 s. Neither it nor its replacement may
    // spend that time, so the log stays at one entry until a further 0.5 s has passed.
    scheduler->update(1.6f);  // the old timer stops; the new one only starts counting
    EXPECT_EQ(log, std::vector<std::string>{"gen0"});
    scheduler->update(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"gen0", "gen1"}));
    EXPECT_TRUE(scheduler->isScheduled("k", target(0)));
}

// With interval 0 and repeat 0, the second tick is both the first and the last run of the timer.
// When the scheduler then retires it, the key already belongs to another timer, so a removal by
// key alone would take the wrong one.
TEST_F(SchedulerTimers, ExhaustedTimerLeavesATimerRescheduledUnderItsKeyAlone) {
    // The last run of a one-shot timer replaces itself under the same key;
    // the finished timer must not cancel its replacement.
    int fires = 0;
    std::function<void(float)> body = [&](float) {
        ++fires;
        scheduler->unschedule("once", target(0));
        scheduler->schedule([&](float) { ++fires; }, target(0), 0.0f, kRepeatForever, 0.0f, false, "once");
    };
    scheduler->schedule(body, target(0), 0.0f, 0, 0.0f, false, "once");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(scheduler->isScheduled("once", target(0)));
    scheduler->update(0.1f);  // the replacement started in the tick that added it
    EXPECT_EQ(fires, 2);
}

// Tick one logs update0 and starts the timers. Tick two logs update0 and a, which removes itself,
// timer b and the per-frame update before b gets its turn, and then other. Tick three logs other
// alone.
TEST_F(SchedulerTimers, UnscheduleAllForTargetInsideItsOwnTimer) {
    std::vector<std::string> log;
    scheduler->schedulePerFrame([&](float) { log.push_back("update0"); }, target(0), 0, false);
    scheduler->schedule(
        [&](float) {
            log.push_back("a");
            scheduler->unscheduleAllForTarget(target(0));
        },
        target(0), 0.0f, kRepeatForever, 0.0f, false, "a");
    scheduler->schedule([&](float) { log.push_back("b"); }, target(0), 0.0f, kRepeatForever, 0.0f, false, "b");
    scheduler->schedule([&](float) { log.push_back("other"); }, target(1), 0.0f, kRepeatForever, 0.0f, false, "c");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update0", "update0", "a", "other", "other"}));
    EXPECT_FALSE(scheduler->isScheduled("a", target(0)));
    EXPECT_FALSE(scheduler->isScheduled("b", target(0)));
    // The emptied target can be scheduled again later.
    scheduler->schedule([&](float) { log.push_back("again"); }, target(0), 0.0f, kRepeatForever, 0.0f, false, "a");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // Target 0 was dropped and then added anew behind target 1, so its timer runs last. Had it
    // kept its old place, the final entry would be other.
    EXPECT_EQ(log.back(), "again");
}

// Timer b removes the slot in front of its own while the target's timers are being walked. If the
// later slots moved up under the walk, c would be stepped over, so c has to fire in this very
// tick.
TEST_F(SchedulerTimers, UnschedulingAnEarlierTimerDoesNotSkipTheNextOne) {
    std::vector<std::string> log;
    scheduler->schedule([&](float) { log.push_back("a"); }, target(0), 0.0f, kRepeatForever, 0.0f, false, "a");
    scheduler->schedule(
        [&](float) {
            log.push_back("b");
            scheduler->unschedule("a", target(0));
        },
        target(0), 0.0f, kRepeatForever, 0.0f, false, "b");
    scheduler->schedule([&](float) { log.push_back("c"); }, target(0), 0.0f, kRepeatForever, 0.0f, false, "c");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SchedulerTimers, TimersAddedDuringTheTickAreReachedButOnlyStart) {
    std::vector<std::string> log;
    bool added = false;
    scheduler->schedule(
        [&](float) {
            log.push_back("a");
            // The timers are added once; in the last tick this callback logs its a and returns.
            if (added) return;
            added = true;
            scheduler->schedule([&](float dt) { log.push_back("same" + std::to_string(dt)); }, target(0), 0.0f,
                                kRepeatForever, 0.0f, false, "same-target");
            scheduler->schedule([&](float dt) { log.push_back("new" + std::to_string(dt)); }, target(1), 0.0f,
                                kRepeatForever, 0.0f, false, "new-target");
        },
        target(0), 0.0f, kRepeatForever, 0.0f, false, "a");
    scheduler->update(0.5f);
    // Both additions lie ahead of the walk: one later in the same target's timers, the other on a
    // target that comes after it.
    scheduler->update(0.25f);  // a fires and adds two timers, which start here
    scheduler->update(0.125f);
    // Had they not been reached in the adding tick, they would start (not
    // fire) in the last one.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "same" + std::to_string(0.125f),
                                             "new" + std::to_string(0.125f)}));
}

// The step holds about ten billion intervals. A float near 1e7 also has a spacing of 1, so
// subtracting 0.001 would leave the value unchanged and a plain catch-up loop would not end. How
// many times the timer fires is left open; it has to be at least once.
TEST_F(SchedulerTimers, HugeBacklogAgainstATinyIntervalDoesNotHang) {
    int fires = 0;
    scheduler->schedule([&](float) { ++fires; }, target(0), 0.001f, kRepeatForever, 0.0f, false, "tiny");
    scheduler->update(0.0f);
    scheduler->update(1.0e7f);
    EXPECT_GE(fires, 1);
}

// None of the three schedule calls may leave anything behind: no fire after two ticks, no key and
// no paused state.
TEST_F(SchedulerTimers, InvalidArgumentsAreIgnored) {
    int fires = 0;
    scheduler->schedule([&](float) { ++fires; }, nullptr, 0.0f, kRepeatForever, 0.0f, false, "k");
    scheduler->schedule([&](float) { ++fires; }, target(0), 0.0f, kRepeatForever, 0.0f, false, "");
    // The cast supplies a non-null pointer that is not a real Ref, so the null selector has to be
    // rejected before the target is used as an object.
    scheduler->schedule(static_cast<SEL_SCHEDULE>(nullptr), reinterpret_cast<Ref*>(target(1)), 0.0f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(fires, 0);
    EXPECT_FALSE(scheduler->isScheduled("k", nullptr));
    EXPECT_FALSE(scheduler->isScheduled("", target(0)));
    EXPECT_FALSE(scheduler->isTargetPaused(target(1)));
    // No expectations follow these calls. Removing from a null or unknown target merely has to
    // return.
    scheduler->unschedule("", target(0));
    scheduler->unschedule("k", nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->unscheduleUpdate(target(9));
}

// ---------------------------------------------------------------- mass removal

TEST_F(SchedulerTimers, UnscheduleAllWithMinPriorityZeroAlsoRemovesUpdatesOfTargetsWithTimers) {
    std::vector<int> calls;
    scheduler->schedulePerFrame([&](float) { calls.push_back(0); }, target(0), -5, false);   // update only
    scheduler->schedulePerFrame([&](float) { calls.push_back(1); }, target(1), -5, false);   // update + timer
    scheduler->schedule([&](float) { calls.push_back(10); }, target(1), 0.0f, kRepeatForever, 0.0f, false, "t");
    scheduler->schedulePerFrame([&](float) { calls.push_back(2); }, target(2), 0, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back(3); }, target(3), 3, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back(4); }, target(4), Scheduler::PRIORITY_SYSTEM, false);
    // Two ticks start and fire the timer of target 1, so the mass removal meets a timer that is
    // running. The log is then cleared.
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    calls.clear();

    // Takes away the updates at 0 and 3 and every timer. Target 1 loses its update at -5 as well,
    // because it had a timer, while target 0 at the same priority keeps its own. What is left runs
    // as 4 (system priority) and then 0.
    scheduler->unscheduleAllWithMinPriority(0);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{4, 0}));
    EXPECT_FALSE(scheduler->isScheduled("t", target(1)));

    calls.clear();
    scheduler->unscheduleAll();
    scheduler->update(0.1f);
    EXPECT_TRUE(calls.empty()) << "unscheduleAll also removes the system-priority update";
}

struct SchedulerMinPriorityCase {
    int minimum;
    // Listed in call order, lowest priority first, since the log is compared as a whole.
    std::vector<int> survivors;  // priorities still called afterwards
};

class SchedulerMinPriority : public SchedulerTestBase, public ::testing::WithParamInterface<SchedulerMinPriorityCase> {};

// The minimum itself is removed: with -1, the updates at the system priority and -10 stay and the
// one at -1 goes. The targets have no timers here, so priority alone decides.
TEST_P(SchedulerMinPriority, KeepsUpdatesBelowTheMinimum) {
    const std::vector<int> priorities = {Scheduler::PRIORITY_SYSTEM, -10, -1, 0, 1, 10};
    std::vector<int> calls;
    for (std::size_t i = 0; i < priorities.size(); ++i) {
        // The callbacks log their priority, which lets the result be compared with the survivors
        // directly.
        const int priority = priorities[i];
        scheduler->schedulePerFrame([&calls, priority](float) { calls.push_back(priority); },
                                    target(static_cast<int>(i)), priority, false);
    }
    scheduler->unscheduleAllWithMinPriority(GetParam().minimum);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, GetParam().survivors);
}

// The lowest minimum empties the scheduler and 11 removes nothing. Asking for the lowest
// non-system priority clears everything but the system update.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerMinPriority,
    mosaic_params::Values(SchedulerMinPriorityCase{Scheduler::PRIORITY_SYSTEM, {}},
                      SchedulerMinPriorityCase{Scheduler::PRIORITY_NON_SYSTEM_MIN, {Scheduler::PRIORITY_SYSTEM}},
                      SchedulerMinPriorityCase{-1, {Scheduler::PRIORITY_SYSTEM, -10}},
                      SchedulerMinPriorityCase{0, {Scheduler::PRIORITY_SYSTEM, -10, -1}},
                      SchedulerMinPriorityCase{1, {Scheduler::PRIORITY_SYSTEM, -10, -1, 0}},
                      SchedulerMinPriorityCase{11, {Scheduler::PRIORITY_SYSTEM, -10, -1, 0, 1, 10}}));

// The per-frame update runs in two ticks. In the second, the first timer clears everything while
// the second timer, already started and due, is still waiting for its turn; it must not run, and
// the third tick must be silent.
TEST_F(SchedulerTimers, UnscheduleAllFromInsideATimer) {
    std::vector<std::string> log;
    scheduler->schedule(
        [&](float) {
            log.push_back("first");
            scheduler->unscheduleAll();
        },
        target(0), 0.0f, kRepeatForever, 0.0f, false, "a");
    scheduler->schedule([&](float) { log.push_back("second"); }, target(1), 0.0f, kRepeatForever, 0.0f, false, "b");
    scheduler->schedulePerFrame([&](float) { log.push_back("update"); }, target(2), 0, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "first"}));
}

// ---------------------------------------------------------------- script entries

TEST_F(SchedulerTimers, ScriptEntriesRunLastToFirstAndUnscheduleByIdMarks) {
    std::vector<std::string> log;
    // Builds a script entry the way a caller would and returns the id the scheduler gave it. The
    // local timer reference is released once the entry exists, so the timer then depends on the
    // entry to keep it alive.
    auto makeEntry = [&](const std::string& name) {
        auto* timer = new TimerTargetCallback();
        timer->initWithCallback(nullptr, [&log, name](float) { log.push_back(name); }, nullptr, name, 0.0f,
                                kRepeatForever, 0.0f);
        SchedulerScriptHandlerEntry* entry = SchedulerScriptHandlerEntry::create(timer, false);
        timer->release();
        return scheduler->addScriptHandlerEntry(entry);
    };
    const int first = makeEntry("first");
    const int second = makeEntry("second");
    // End of "frame": the scheduler's references are the only ones left.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_NE(first, second);
    scheduler->schedule([&](float) { log.push_back("native"); }, target(0), 0.0f, kRepeatForever, 0.0f, false, "n");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // The first tick started all three timers. The native one runs before the script entries, and
    // those run from the newest to the oldest.
    EXPECT_EQ(log, (std::vector<std::string>{"native", "second", "first"}));

    log.clear();
    // Removes the second entry by its id; the first one must stay registered and keep firing.
    scheduler->unscheduleScriptEntry(static_cast<unsigned int>(second));
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"native", "first"}));
    scheduler->unscheduleScriptEntry(12345u);  // unknown: ignored
    scheduler->unscheduleAll();
    log.clear();
    scheduler->update(0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTimers, FiniteScriptEntryTimerStopsAfterItsRuns) {
    // The entry's timer is not registered with any scheduler, so cancelling
    // it removes nothing; it must still stop after repeat + 1 runs.
    int fires = 0;
    auto* timer = new TimerTargetCallback();
    // Repeat 1 allows two runs. The timer is given a scheduler, target and key, but no schedule
    // call ever registers it under them.
    timer->initWithCallback(scheduler, [&](float) { ++fires; }, target(3), "script", 0.0f, 1, 0.0f);
    scheduler->addScriptHandlerEntry(SchedulerScriptHandlerEntry::create(timer, false));
    timer->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Of the six ticks, one starts the timer, two fire it and three must pass without a run.
    for (int i = 0; i < 6; ++i) scheduler->update(0.1f);
    EXPECT_EQ(fires, 2);
}

// ---------------------------------------------------------------- functions from other threads

TEST_F(SchedulerTimers, FunctionsPostedFromAThreadRunAtTheEndOfTheNextTickInOrder) {
    std::vector<int> ran;
    // The thread merely queues the functions. They write to the vector inside update, on the
    // test's own thread, so the vector needs no lock.
    std::thread poster([&] {
        for (int i = 0; i < 200; ++i) scheduler->performFunctionInMainThread([&ran, i] { ran.push_back(i); });
    });
    poster.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the tick";
    scheduler->update(0.016f);
    // Stops the test if functions are missing, because the loop below indexes up to 199.
    ASSERT_EQ(ran.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[i], i);
    scheduler->update(0.016f);
    EXPECT_EQ(ran.size(), 200u) << "each function runs once";
}

// Four threads post 100 functions each while the main thread ticks. The threads may interleave in
// any way; what must hold is that no function is lost and that those of one thread keep their
// order.
TEST_F(SchedulerTimers, ConcurrentPostersKeepEachThreadsOrder) {
    std::vector<std::pair<int, int>> ran;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([this, &ran, t] {
            for (int i = 0; i < 100; ++i)
                scheduler->performFunctionInMainThread([&ran, t, i] { ran.emplace_back(t, i); });
        });
    }
    // Ticks may run while the posters are still busy.
    for (int k = 0; k < 3; ++k) scheduler->update(0.0f);
    for (auto& poster : posters) poster.join();
    // Picks up whatever was posted after the last of the three ticks above. It has to follow the
    // joins, or some functions could still be on their way.
    scheduler->update(0.0f);
    ASSERT_EQ(ran.size(), 400u);
    // The last number seen from each thread. Starting at -1 makes 0 the first one accepted, and
    // each later number must be exactly one higher, which catches gaps, repeats and swaps alike.
    int last[4] = {-1, -1, -1, -1};
    for (const auto& item : ran) {
        EXPECT_EQ(item.second, last[item.first] + 1);
        last[item.first] = item.second;
    }
}

// The functions due in a tick are settled before they run. One that is posted meanwhile joins the
// next batch, so the first tick logs 1 and the second adds 2.
TEST_F(SchedulerTimers, FunctionPostedByAPostedFunctionWaitsForTheNextTick) {
    std::vector<int> ran;
    scheduler->performFunctionInMainThread([&] {
        ran.push_back(1);
        scheduler->performFunctionInMainThread([&] { ran.push_back(2); });
    });
    scheduler->update(0.0f);
    EXPECT_EQ(ran, std::vector<int>{1});
    scheduler->update(0.0f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// Calling an empty std::function throws std::bad_function_call, so it must be dropped before it is
// called. The function posted after it still has to run.
TEST_F(SchedulerTimers, EmptyPostedFunctionIsIgnored) {
    std::vector<int> ran;
    scheduler->performFunctionInMainThread(std::function<void()>());
    scheduler->performFunctionInMainThread([&] { ran.push_back(1); });
    EXPECT_NO_THROW(scheduler->update(0.0f));
    EXPECT_EQ(ran, std::vector<int>{1});
}

// The per-frame callback calls update with no guard of its own, so a nested tick that was honoured
// would recurse without end. The timer tries the same after removing its target, and the outer
// tick must still finish. The three ticks log update, then update and timer, then update.
TEST_F(SchedulerTimers, ATickStartedFromInsideACallbackIsIgnored) {
    std::vector<std::string> log;
    scheduler->schedulePerFrame(
        [&](float) {
            log.push_back("update");
            scheduler->update(1.0f);
        },
        target(0), 0, false);
    scheduler->schedule(
        [&](float) {
            log.push_back("timer");
            scheduler->unscheduleAllForTarget(target(1));
            scheduler->update(1.0f);
        },
        target(1), 0.0f, kRepeatForever, 0.0f, false, "t");
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "timer", "update"}));
}

// ---------------------------------------------------------------- life cycle

TEST(SchedulerLifetime, DestructorReleasesTimersAndTheirCallbacks) {
    // Three closures hold a copy each: a timer, a per-frame update and a posted function. Once the
    // local pointer is reset, the weak pointer shows whether the scheduler still keeps any of
    // them.
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    auto* scheduler = new Scheduler();
    int dummy = 0;
    scheduler->schedule([alive](float) {}, &dummy, 1.0f, kRepeatForever, 0.0f, false, "k");
    scheduler->schedulePerFrame([alive](float) {}, &dummy, 0, false);
    scheduler->performFunctionInMainThread([alive] {});
    alive.reset();
    EXPECT_FALSE(watch.expired());
    // Nothing has been ticked, so the destructor finds the timer not yet started and the posted
    // function still waiting, and must free both along with the update.
    scheduler->release();
    EXPECT_TRUE(watch.expired());
}

// ---------------------------------------------------------------- cost in proportion

// n timers on one target (as a script's setTimeout makes them), made and
// then taken away one way or another: the scheduler's own steps grow as n.
struct SchedulerScaleCase {
    const char* name;
    // How the timers go: 0 unscheduled first to last, 1 last to first,
    // 2 each firing once and so removed, 3 each unscheduling itself.
    int removal;
};

// Runs one removal style at two sizes and reads the scheduler's step counter before and after.
// Both sizes share one scheduler, so the first run has to leave the target empty for the second to
// reuse the same keys.
class SchedulerScaleTable : public SchedulerTestBase,
                            public ::testing::WithParamInterface<SchedulerScaleCase> {
protected:
    // Steps for making and removing n timers; checks that each fired (when
    // asked to) in creation order and that none is left.
    std::size_t run(std::size_t n) {
        // The counter keeps growing over the scheduler's life, so the cost of this run is a
        // difference.
        const std::size_t before = scheduler->slotSteps();
        std::vector<std::size_t> fired;
        const int removal = GetParam().removal;
        for (std::size_t i = 0; i < n; ++i) {
            const std::string key = "t" + std::to_string(i);
            scheduler->schedule(
                [this, &fired, i, key, removal](float) {
                    // Recorded before the timer cancels itself, so removal style 3 also logs one
                    // entry per timer.
                    fired.push_back(i);
                    if (removal == 3) scheduler->unschedule(key, target(0));
                },
                target(0), 0.0f, removal == 2 ? 0u : kRepeatForever, 0.0f, false, key);
        }
        // Scheduling a key again changes that timer only.
        scheduler->schedule([](float) {}, target(0), 0.0f, kRepeatForever, 0.0f, false, "t0");
        if (removal == 0) {
            for (std::size_t i = 0; i < n; ++i)
                scheduler->unschedule("t" + std::to_string(i), target(0));
        } else if (removal == 1) {
            // The test comes before the decrement, so the body sees n - 1 down to 0 and the
            // unsigned index stops without a wrapped value being used.
            for (std::size_t i = n; i-- > 0;)
                scheduler->unschedule("t" + std::to_string(i), target(0));
        } else {
            scheduler->update(0.0f);  // starts them
            scheduler->update(0.1f);  // fires each once
            // Also shows that scheduling t0 a second time kept its first callback: the empty one
            // would leave n - 1 entries.
            EXPECT_EQ(fired.size(), n);
            for (std::size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], i) << "fire " << i;
        }
        // Samples eight keys, for example every 125th when n is 1000. It needs n to be at least 8,
        // since a smaller n gives a step of zero and the loop would not end.
        for (std::size_t i = 0; i < n; i += n / 8)
            EXPECT_FALSE(scheduler->isScheduled("t" + std::to_string(i), target(0)));
        // One more tick after the removals: a timer that wrongly survived its single fire would
        // push the count above n.
        scheduler->update(0.1f);
        EXPECT_EQ(fired.size(), removal >= 2 ? n : 0u);
        return scheduler->slotSteps() - before;
    }
};

// The bounds are 8,000 steps for 1,000 timers and 80,000 for 10,000. Quadratic work would need
// about 500,000 and 50 million, so a bound of eight steps a timer leaves room for small changes
// yet still tells the two apart.
TEST_P(SchedulerScaleTable, MakingAndRemovingCostsInProportion) {
    const std::size_t n = 1000;
    const std::size_t small = run(n);
    const std::size_t large = run(10 * n);
    // A look-up for each schedule and removal, and each slot compacted at
    // most about twice: a handful of steps a timer. A search of the target's
    // timers, or a compaction at every removal, takes n²/2.
    EXPECT_LE(small, 8 * n);
    EXPECT_LE(large, 8 * 10 * n);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, SchedulerScaleTable,
    mosaic_params::Values(SchedulerScaleCase{"FirstToLast", 0}, SchedulerScaleCase{"LastToFirst", 1},
                      SchedulerScaleCase{"FiredOnce", 2}, SchedulerScaleCase{"UnscheduleSelf", 3}),
    [](const ::testing::TestParamInfo<SchedulerScaleCase>& info) { return info.param.name; });

// A target that keeps many timers while others come and go (a game's
// long-lived timers beside its setTimeout calls): the slots a tick walks stay
// within a small multiple of the live timers, and the removed slots cost a
// few steps each, however many timers were ever made.
struct SchedulerChurnCase {
    const char* name;
    // The passing timers fire once and go in a tick, a tick each round;
    // otherwise they are unscheduled, all rounds within one frame.
    bool insideTicks;
};

class SchedulerChurnTable : public SchedulerTestBase,
                            public ::testing::WithParamInterface<SchedulerChurnCase> {};

// Keeps 1,000 timers alive while 10,000 others pass through the same target in rounds of 20. It
// watches two costs that pull against each other: the slots a tick must walk, and the steps spent
// on compacting them.
TEST_P(SchedulerChurnTable, SlotsStayInProportionToTheLiveTimers) {
    const std::size_t kept = 1000;  // live all along
    const std::size_t batch = 20;   // come and go per round
    const std::size_t rounds = 500;
    // An interval of 1000 s keeps these from firing: the 500 rounds add up to about 50 s of ticks.
    for (std::size_t i = 0; i < kept; ++i)
        scheduler->schedule([](float) {}, target(0), 1000.0f, kRepeatForever, 0.0f, false,
                            "kept" + std::to_string(i));
    std::size_t fired = 0;
    std::size_t made = 0;
    std::size_t mostSlots = 0;
    // Read after the kept timers are made, so that their cost does not count towards the passing
    // ones.
    const std::size_t before = scheduler->slotSteps();
    for (std::size_t round = 0; round < rounds; ++round) {
        for (std::size_t j = 0; j < batch; ++j, ++made) {
            const std::string key = "passing" + std::to_string(made);
            if (GetParam().insideTicks) {
                // Interval 0 with repeat 0: the timer starts in this round's tick, then fires and
                // goes in the next. The batches of two rounds are therefore alive together.
                scheduler->schedule([&fired](float) { ++fired; }, target(0), 0.0f, 0u, 0.0f, false,
                                    key);
            } else {
                scheduler->schedule([](float) {}, target(0), 1000.0f, kRepeatForever, 0.0f, false,
                                    key);
                // Removes the timer made 20 places earlier, so making passing20 cancels passing0.
                // About one batch stays alive and the removed slots are spread over the run.
                if (made >= batch)
                    scheduler->unschedule("passing" + std::to_string(made - batch), target(0));
            }
            // Sampled right after each schedule call, when the target has just grown, so a
            // short-lived peak within a round is not missed.
            mostSlots = std::max(mostSlots, scheduler->timerSlots(target(0)));
        }
        if (!GetParam().insideTicks) continue;
        scheduler->update(0.1f);
        mostSlots = std::max(mostSlots, scheduler->timerSlots(target(0)));
    }
    const std::size_t steps = scheduler->slotSteps() - before;
    // 1,040 timers, which puts the limit on slots at 2,096, far below the 11,000 that were made in
    // all.
    const std::size_t live = kept + 2 * batch;  // the most alive at once
    // Slots are compacted once the removed ones outnumber the live: never
    // compacting walks every timer ever made (ten thousand here).
    EXPECT_LE(mostSlots, 2 * live + 16) << "of " << made << " made";
    // A look-up for each schedule and removal and each slot compacted about
    // twice; compacting at every removal (or every tick) walks the kept
    // timers each time.
    EXPECT_LE(steps, 8 * 2 * made);
    // The last batch was merely started by the final round's tick. One more tick fires it, so the
    // count reaches the full 10,000.
    if (GetParam().insideTicks) {
        scheduler->update(0.1f);
        EXPECT_EQ(fired, made);
    }
    // Compaction must not have thrown out live timers: the target still has a slot for each kept
    // one.
    EXPECT_GE(scheduler->timerSlots(target(0)), kept);
}

INSTANTIATE_TEST_SUITE_P(Churn, SchedulerChurnTable,
                         mosaic_params::Values(SchedulerChurnCase{"UnscheduledInOneFrame", false},
                                           SchedulerChurnCase{"FiredOnceInTicks", true}),
                         [](const ::testing::TestParamInfo<SchedulerChurnCase>& info) {
                             return info.param.name;
                         });

TEST_F(SchedulerTimers, RemovalsInsideATickKeepTheOthersInOrder) {
    // The first timer takes out most of the others (past the point where the
    // target's slots are compacted): those never run, the rest run in
    // creation order in this tick and the next, and one added meanwhile
    // runs after them.
    std::vector<int> fired;
    for (int i = 0; i < 40; ++i) {
        scheduler->schedule(
            [this, &fired, i](float) {
                fired.push_back(i);
                // In the first firing tick this lets timer 0 remove 32 others. After the log is
                // cleared, the condition holds again in the next tick: the removals then find
                // nothing, and scheduling late meets its existing key, so it still runs once and
                // in its place.
                if (i != 0 || fired.size() != 1) return;
                for (int j = 1; j < 40; ++j)
                    if (j % 5 != 0) scheduler->unschedule("t" + std::to_string(j), target(0));
                scheduler->schedule([&fired](float) { fired.push_back(100); }, target(0), 0.0f,
                                    kRepeatForever, 0.0f, false, "late");
            },
            target(0), 0.0f, kRepeatForever, 0.0f, false, "t" + std::to_string(i));
    }
    scheduler->update(0.0f);
    scheduler->update(0.1f);
    // Timer 0 and the multiples of 5 survive, in the order in which they were made.
    const std::vector<int> once = {0, 5, 10, 15, 20, 25, 30, 35};
    std::vector<int> expected = once;
    EXPECT_EQ(fired, expected);  // "late" only started in this tick
    fired.clear();
    scheduler->update(0.1f);
    expected.push_back(100);
    EXPECT_EQ(fired, expected);
    // The keys agree with the log: timers 5, 10 and so on are still registered, the others are
    // not.
    for (int j = 1; j < 40; ++j)
        EXPECT_EQ(scheduler->isScheduled("t" + std::to_string(j), target(0)), j % 5 == 0);
}

TEST_F(SchedulerTimers, PerFramePrioritiesInsertInProportion) {
    // Updates of many priorities, registered in an order that puts each new
    // one before most of those filed: they still run by priority, equal
    // priorities in registration order, at a few steps each.
    std::vector<std::pair<int, int>> ran;  // (priority, registration index)
    // Each pair serves as both target and record. Holding them by unique_ptr keeps their addresses
    // fixed while the vector grows, which the scheduler and the callbacks rely on.
    std::vector<std::unique_ptr<std::pair<int, int>>> ids;
    const int n = 3000;
    const std::size_t before = scheduler->slotSteps();
    for (int i = 0; i < n; ++i) {
        // Signs alternate while the size shrinks: i = 0 gives -1000, i = 1 gives 999, i = 2 gives
        // -999 and i = 3 gives 999 again, so equal priorities occur. Integer division brings the
        // last two values of i to 0, and those are skipped.
        const int priority = (i % 2 ? 1 : -1) * (n - i) / 3;
        if (priority == 0) continue;
        ids.push_back(std::make_unique<std::pair<int, int>>(priority, i));
        auto* id = ids.back().get();
        scheduler->schedulePerFrame([&ran, id](float) { ran.push_back(*id); }, id, priority, false);
    }
    // Allows two steps per loop turn, 6,000 in all. A linear search of the filed entries at each
    // insertion would go far beyond that.
    EXPECT_LE(scheduler->slotSteps() - before, 2u * n);
    scheduler->update(0.1f);
    ASSERT_EQ(ran.size(), ids.size());
    // Pairs compare by priority first and registration index second, so one sortedness check
    // covers both rules.
    EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end())) << "by priority, then registration";
    // Taking out every third and re-adding it moves it behind its equals.
    for (std::size_t i = 0; i < ids.size(); i += 3) scheduler->unscheduleUpdate(ids[i].get());
    for (std::size_t i = 0; i < ids.size(); i += 3) {
        // Raises the index above every original one, the highest of which is below n. The list is
        // then sorted exactly when a re-added entry runs after the equals that stayed. The
        // callback reads the pair when it runs, so it records the new index.
        ids[i]->second += n;
        auto* id = ids[i].get();
        scheduler->schedulePerFrame([&ran, id](float) { ran.push_back(*id); }, id, id->first,
                                    false);
    }
    ran.clear();
    scheduler->update(0.1f);
    // A count that still matches shows that each removed entry came back once and that none of the
    // others were lost.
    ASSERT_EQ(ran.size(), ids.size());
    EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end()));
}

}  // namespace scheduler_test
}  // namespace mosaic
