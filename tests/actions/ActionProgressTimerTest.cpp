/*
 * Checks that ProgressTo and ProgressFromTo drive a ProgressTimer's percentage over time. The
 * fixture owns a headless render harness, an action manager and one timer. Tests hand an action to
 * runAt, which steps the manager by hand and samples the timer after each step. A table covers
 * plain runs in both directions and clamping; single tests cover restarting, reversing, cloning
 * and targets that are not timers. The harness has to exist before the timer is created and has to
 * outlive it.
 */
#include "engine/actions/ActionProgressTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace action_progress_timer_test {

// Timers need the GL programs: a headless view, with a private action
// manager stepped by hand.
class ProgressActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testing::SceneRenderHarness>(16, 16);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        manager = new ActionManager();
        timer = ProgressTimer::create(Sprite::create());
        ASSERT_NE(timer, nullptr);
        // The extra reference keeps the timer alive when the autorelease pool is cleared; TearDown
        // gives it back.
        timer->retain();
    }

    void TearDown() override {
        // The manager is still null if SetUp stopped before creating it.
        if (manager) {
            manager->removeAllActions();
            safeRelease(manager);
        }
        safeRelease(timer);
        // Clearing the pool destroys the remaining autoreleased nodes and actions while the
        // harness still exists, so it has to come before the reset.
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
    }

    // Starts the action on the target and steps it to the given times
    // (seconds since start), answering the percentage after each step.
    std::vector<float> runAt(Action* action, Node* target, const std::vector<float>& times) {
        // The action starts here, so a ProgressTo takes its starting percentage from the timer at
        // this call; set the timer beforehand.
        manager->addAction(action, target, false);
        std::vector<float> seen;
        float now = 0.0f;
        manager->update(0.0f);  // the first step gives progress 0
        for (float t : times) {
            // The manager wants time differences, so absolute times are converted: {0.25, 0.5, 1}
            // gives steps of 0.25, 0.25 and 0.5. The times must therefore ascend.
            manager->update(t - now);
            now = t;
            // The sample comes from the fixture's timer whatever the target is.
            seen.push_back(timer->getPercentage());
        }
        return seen;
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
    ActionManager* manager = nullptr;
    ProgressTimer* timer = nullptr;
};

struct ProgressActionCase {
    const char* name;
    // Selects ProgressFromTo; when false, a ProgressTo is built and the from value is ignored.
    bool fromTo;
    float duration, from, to;
    float startPercentage;  // the timer's value before the action starts
    std::vector<float> times;
    std::vector<float> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ProgressActionCase& c, std::ostream* out) { *out << c.name; }

class ProgressActionTable : public ProgressActionsTest,
                            public ::testing::WithParamInterface<ProgressActionCase> {};

TEST_P(ProgressActionTable, PercentageFollowsTheProgress) {
    const ProgressActionCase& c = GetParam();
    timer->setPercentage(c.startPercentage);
    // The two classes are unrelated pointer types to the conditional operator, so both branches
    // are cast to the common base.
    Action* action = c.fromTo ? static_cast<Action*>(ProgressFromTo::create(c.duration, c.from, c.to))
                              : static_cast<Action*>(ProgressTo::create(c.duration, c.to));
    ASSERT_NE(action, nullptr);
    const std::vector<float> seen = runAt(action, timer, c.times);
    // Stops the test on a length mismatch, because the loop below indexes both lists.
    ASSERT_EQ(seen.size(), c.expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], c.expected[i], 1e-3f) << "at t = " << c.times[i];
}

// Expected values are linear between start and end. From 30 to 100, half way gives 30 + 70 × 0.5 =
// 65; from 80 down to 20 it gives 50. The "fromTo" case begins with the timer at 70 to show that
// this value is ignored: a quarter of the way is 25. In the last case 150 × 0.7 = 105 is clamped
// to 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressActionTable,
    mosaic_params::Values(ProgressActionCase{"toFrom30", false, 1.0f, 0, 100, 30, {0.5f, 1.0f}, {65, 100}},
                      ProgressActionCase{"toAlreadyThere", false, 1.0f, 0, 100, 100, {0.25f, 0.5f, 1.0f}, {100, 100, 100}},
                      ProgressActionCase{"toDown", false, 2.0f, 0, 20, 80, {1.0f, 2.0f}, {50, 20}},
                      ProgressActionCase{"fromTo", true, 1.0f, 0, 100, 70, {0.25f, 0.5f, 1.0f}, {25, 50, 100}},
                      // The timer clamps: 100 from t = 2/3 on.
                      ProgressActionCase{"fromToPast100", true, 1.0f, 0, 150, 0, {0.5f, 0.7f, 0.9f, 1.0f}, {75, 100, 100, 100}}),
    [](const ::testing::TestParamInfo<ProgressActionCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressActionsTest, ProgressToStartsAgainFromWhereTheTimerIs) {
    ProgressTo* action = ProgressTo::create(1.0f, 100.0f);
    // The action is run twice, so it needs a reference of its own to survive leaving the manager
    // after the first run.
    action->retain();
    timer->setPercentage(20.0f);
    runAt(action, timer, {1.0f});
    manager->update(0.1f);  // the finished action leaves the manager
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);

    timer->setPercentage(60.0f);
    // The second start reads 60 from the timer, so half way is 60 + 40 × 0.5 = 80. Reusing the
    // first start value of 20 would give 60.
    const std::vector<float> again = runAt(action, timer, {0.5f});
    EXPECT_NEAR(again[0], 80.0f, 1e-3f);
    action->release();
}

TEST_F(ProgressActionsTest, ReverseAndClone) {
    EXPECT_EQ(ProgressTo::create(1.0f, 50.0f)->reverse(), nullptr);

    ProgressFromTo* forward = ProgressFromTo::create(2.0f, 10.0f, 90.0f);
    ProgressFromTo* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    EXPECT_FLOAT_EQ(backward->getDuration(), 2.0f);
    // The reverse swaps the ends and goes from 90 to 10. The middle is 50 in either direction, so
    // it is the final 10 that proves the swap.
    const std::vector<float> seen = runAt(backward, timer, {1.0f, 2.0f});
    EXPECT_NEAR(seen[0], 50.0f, 1e-3f);
    EXPECT_NEAR(seen[1], 10.0f, 1e-3f);

    ProgressTo* to = ProgressTo::create(3.0f, 40.0f);
    ProgressTo* toCopy = to->clone();
    ASSERT_NE(toCopy, nullptr);
    EXPECT_NE(toCopy, to);
    EXPECT_FLOAT_EQ(toCopy->getDuration(), 3.0f);
    timer->setPercentage(100.0f);
    // Half of the cloned 3 s run from 100 down to 40 gives 70.
    const std::vector<float> copied = runAt(toCopy, timer, {1.5f});
    EXPECT_NEAR(copied[0], 70.0f, 1e-3f);

    ProgressFromTo* fromToCopy = forward->clone();
    // A quarter of the 2 s run from 10 to 90 gives 30. The previous clone is only half done and
    // still writes to the same timer, so this value depends on the action added last being stepped
    // last.
    const std::vector<float> copiedFromTo = runAt(fromToCopy, timer, {0.5f});
    EXPECT_NEAR(copiedFromTo[0], 30.0f, 1e-3f);
}

// Run on a node that is not a ProgressTimer: nothing is read or written
// through a wrong cast, and the action still runs its course.
TEST_F(ProgressActionsTest, OtherTargetsAreLeftAlone) {
    Sprite* sprite = Sprite::create();
    sprite->retain();
    const Vec2 position = sprite->getPosition();
    for (Action* action : {static_cast<Action*>(ProgressTo::create(0.5f, 80.0f)),
                           static_cast<Action*>(ProgressFromTo::create(0.5f, 0.0f, 80.0f))}) {
        manager->addAction(action, sprite, false);
        // One second of steps for a 0.5 s action leaves ample room for it to finish and be
        // removed.
        for (int i = 0; i < 10; ++i) manager->update(0.1f);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(sprite), 0) << "it finished";
    }
    EXPECT_EQ(sprite->getPosition(), position);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    sprite->release();
}

}  // namespace action_progress_timer_test
}  // namespace mosaic
