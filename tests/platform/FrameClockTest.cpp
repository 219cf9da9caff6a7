/*
 * Checks the clock that drives the director: the conversion between seconds per frame and
 * refreshes at 60 a second, the life of the shared clock, and whole frames run on a headless
 * context. In the fixture, the director's animation-interval handler passes its seconds to the
 * clock, the clock's ticks run the director, and a custom listener records the delta time after
 * each update. With fixed step on, a tick moves virtual time by its interval, so those results
 * don't depend on the machine's speed; the last test turns it off and measures real time. Clock
 * and director are shared instances, so each test that uses them has to leave them clean.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/platform/linux/FrameClock.h"
#include "support/FakeGLView.h"
#include "support/HeadlessGLContext.h"
#include "support/SharedState.h"

namespace mosaic {
namespace frame_clock_test {

struct FrameIntervalCase {
    double seconds;
    int interval;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its seconds;
// without it the raw bytes of the struct would be printed.
void PrintTo(const FrameIntervalCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class FrameClockIntervalTest : public ::testing::TestWithParam<FrameIntervalCase> {};

TEST_P(FrameClockIntervalTest, RefreshesPerFrame) {
    EXPECT_EQ(frameIntervalForAnimationInterval(GetParam().seconds), GetParam().interval);
}

// Seconds times 60 gives the count: 0.25 s is 15 refreshes, and 0.04 s is 2.4, which has to come
// out as 2. The float fractions are not exactly their double counterparts, so 1.0f / 60 and 1.0 /
// 60 are both listed to show that the tiny difference doesn't move the count. NaN compares false
// with everything, so a plain "less than or equal to zero" test would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, FrameClockIntervalTest,
                         mosaic_params::Values(FrameIntervalCase{1.0f / 60, 1}, FrameIntervalCase{1.0 / 60, 1},
                                           FrameIntervalCase{1.0f / 30, 2}, FrameIntervalCase{1.0f / 15, 4},
                                           FrameIntervalCase{0.25, 15}, FrameIntervalCase{0.5, 30},
                                           FrameIntervalCase{1.0, 60}, FrameIntervalCase{0.04, 2},
                                           // Shorter than one refresh, zero or negative: once per refresh.
                                           FrameIntervalCase{0.001, 1}, FrameIntervalCase{0.0, 1},
                                           FrameIntervalCase{-1.0, 1}, FrameIntervalCase{std::nan(""), 1}));

TEST(FrameClockTest, SecondsForFrameInterval) {
    EXPECT_DOUBLE_EQ(secondsForFrameInterval(1), 1.0 / 60);
    EXPECT_DOUBLE_EQ(secondsForFrameInterval(15), 0.25);
    // An interval of 0 counts as 1, so the result is never a zero-length frame.
    EXPECT_DOUBLE_EQ(secondsForFrameInterval(0), 1.0 / 60);
}

TEST(FrameClockTest, SettingTheAnimationIntervalReplacesTheTicking) {
    FrameClock* clock = FrameClock::sharedFrameClock();
    EXPECT_EQ(FrameClock::sharedFrameClock(), clock) << "one shared instance";
    // Starts are compared with this value and not with 0, because the clock may have been started
    // before.
    const uint64_t starts = clock->getStartCount();
    clock->setAnimationInterval(0.25);
    EXPECT_EQ(clock->getInterval(), 15);
    EXPECT_TRUE(clock->isMainLoopRunning());
    EXPECT_EQ(clock->getStartCount(), starts + 1);
    clock->stopMainLoop();
    EXPECT_FALSE(clock->isMainLoopRunning());
    FrameClock::destroy();
    // Peeking doesn't create a clock, so null shows that the shared one is really gone.
    EXPECT_EQ(FrameClock::peekFrameClock(), nullptr);
}

TEST(FrameClockTest, VirtualTimeDoesNotDrift) {
    FrameClock* clock = FrameClock::sharedFrameClock();
    clock->setFixedStep(true);
    clock->setInterval(1);
    // 6000 ticks of 1/60 s are exactly 100 s. Adding a truncated 16666 µs per tick would end at
    // 99.996 s, and a rounded 16667 µs at 100.002 s, so time has to be derived without adding up
    // rounded steps.
    for (int i = 0; i < 6000; ++i) clock->tick();  // no director: ticks only move the clock
    struct timeval now {};
    clock->readVirtualTime(&now);
    EXPECT_EQ(now.tv_sec, 100);
    EXPECT_EQ(now.tv_usec, 0);
    FrameClock::destroy();
}

// A director with a fake view on a headless GL context, driven by the clock.
class FrameClockDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        view = testing::FakeGLView::create(64, 64);
        view->retain();  // the frames clear the pool, and a purge drops the director's reference
        director->setOpenGLView(view);
        // Runs after the update of each frame, when the delta time is already that of the current
        // frame.
        listener = director->getEventDispatcher()->addCustomEventListener(
            Director::EVENT_AFTER_UPDATE, [this](EventCustom*) { deltas.push_back(director->getDeltaTime()); });
        clock = FrameClock::sharedFrameClock();
        clock->setFixedStep(true);
        director->setAnimationIntervalHandler([this](float seconds) { clock->setAnimationInterval(seconds); });
    }
    // The listener captures the fixture, so it goes first. The director is null when a test has
    // already purged it, and the release matches the retain in SetUp.
    void TearDown() override {
        if (director) director->getEventDispatcher()->removeEventListener(listener);
        FrameClock::destroy();
        safeRelease(view);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Takes the animation-interval handler (it holds the fixture) back out
    // after TearDown, and ends the director: one the fixture made, or one it
    // found and gave the fake view (a view cannot be taken back otherwise).
    testing::SharedStateReset reset;
    Director* director = nullptr;
    testing::FakeGLView* view = nullptr;
    EventListenerCustom* listener = nullptr;
    FrameClock* clock = nullptr;
    std::vector<float> deltas;
};

TEST_F(FrameClockDirectorTest, FixedStepRunsExactlyTheFrameLimit) {
    MOSAIC_REQUIRE_GL(gl);
    director->setAnimationInterval(1.0f / 60);
    director->startAnimation();
    // Frames and swaps are counted from here, since a director found by the fixture may have drawn
    // before.
    const unsigned int framesBefore = director->getTotalFrames();
    const int swapsBefore = view->swapCount;
    clock->setFrameLimit(5);
    EXPECT_EQ(clock->run(), 5u);
    EXPECT_EQ(director->getTotalFrames() - framesBefore, 5u);
    EXPECT_EQ(view->swapCount - swapsBefore, 5);
    ASSERT_EQ(deltas.size(), 5u);
    EXPECT_EQ(deltas[0], 0.0f) << "the first frame after the start has no time";
    // A timeval holds whole microseconds, so a 1/60 s step reads as 16666 or 16667 µs, at most
    // 0.67 µs off; the tolerance leaves room for float rounding on top.
    for (size_t i = 1; i < deltas.size(); ++i) EXPECT_NEAR(deltas[i], 1.0f / 60, 1.5e-6f) << "frame " << i;
}

double frameClockTestSeconds(const FrameClock* clock) {
    struct timeval now {};
    clock->readVirtualTime(&now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1e6;
}

TEST_F(FrameClockDirectorTest, PausedDirectorStepsAQuarterSecond) {
    MOSAIC_REQUIRE_GL(gl);
    director->setAnimationInterval(1.0f / 60);
    director->startAnimation();
    director->pause();
    // Pausing sends 0.25 s through the interval handler, which is 15 refreshes; two ticks then
    // advance 0.5 s, and resuming brings back 1/60 s, or one refresh.
    EXPECT_EQ(clock->getInterval(), 15);
    const double before = frameClockTestSeconds(clock);
    clock->setFrameLimit(2);
    EXPECT_EQ(clock->run(), 2u);
    EXPECT_NEAR(frameClockTestSeconds(clock) - before, 0.5, 1e-6) << "each tick advanced 0.25 s";
    director->resume();
    EXPECT_EQ(clock->getInterval(), 1);
}

TEST_F(FrameClockDirectorTest, InactiveTicksDrawNothingAndActivationResumes) {
    MOSAIC_REQUIRE_GL(gl);
    director->setAnimationInterval(1.0f / 60);
    director->startAnimation();
    // One frame is drawn first, so the counts below have a known value that must stay put.
    clock->setFrameLimit(1);
    clock->run();
    const uint64_t starts = clock->getStartCount();
    const int swaps = view->swapCount;
    clock->appDidBecomeInactive();
    director->end();  // a purge asked for meanwhile waits for activity
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(clock->tick());
    EXPECT_EQ(view->swapCount, swaps);
    EXPECT_EQ(view->endCount, 0) << "no purge while inactive";
    EXPECT_TRUE(clock->isMainLoopRunning());
    EXPECT_EQ(clock->getStartCount(), starts) << "the ticking stays in place";
    EXPECT_EQ(clock->getFramesDrawn(), 1u);

    clock->appDidBecomeActive();
    EXPECT_TRUE(clock->tick());
    EXPECT_EQ(view->endCount, 1) << "the pending purge ran on the first active tick";
    EXPECT_EQ(Director::peekInstance(), nullptr);
    // The purge destroyed the director, so TearDown must not reach through this pointer.
    director = nullptr;
}

double frameClockTestElapsed(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST_F(FrameClockDirectorTest, RealTimeDrawsTheFirstFrameAtOnceAndPacesTheNext) {
    MOSAIC_REQUIRE_GL(gl);
    clock->setFixedStep(false);
    director->setAnimationInterval(0.5f);
    director->startAnimation();
    ASSERT_EQ(clock->getInterval(), 30);

    clock->setFrameLimit(1);
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    EXPECT_EQ(clock->run(), 1u);
    // The bound lies below the 0.5 s interval, so a run that waited for it would fail, yet a slow
    // machine still has time to draw.
    EXPECT_LT(frameClockTestElapsed(start), 0.4) << "the first frame does not wait for an interval";
    EXPECT_EQ(view->swapCount, 1);

    clock->setFrameLimit(2);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(clock->run(), 2u);
    EXPECT_GE(frameClockTestElapsed(start), 0.5) << "the second frame waits for its interval";
    // The limit counts the frames of one run, not of the clock's life: one swap from the first run
    // and two from this one make three.
    EXPECT_EQ(view->swapCount, 3);
}

}  // namespace frame_clock_test
}  // namespace mosaic
