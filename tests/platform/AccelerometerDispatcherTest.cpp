/*
 * Drives the accelerometer dispatcher with a hand-operated source, then reads a real
 * industrial-I/O source over files laid out like sysfs. In the dispatcher tests, Device calls
 * switch the singleton on, the fake source hands its sample handler to the test through a shared
 * record, and samples called into that handler come back through the director's event dispatcher
 * to the fixture's listener. A sample handed over on the test's own thread arrives at once, while
 * one from another thread waits for a scheduler update. The I/O tests need no director: they write
 * the raw files, look the device up and check values in g.
 */
#include "engine/platform/linux/AccelerometerDispatcher.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerAcceleration.h"
#include "engine/foundation/Scheduler.h"
#include "foundation/DirectorTestSupport.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace accelerometer_dispatcher_test {

namespace fs = std::filesystem;

// A source the test drives by hand.
class AccelerometerFakeSource : public AccelerometerSource {
public:
    // Shared by the test and the source, because the dispatcher takes the source itself as a
    // unique_ptr. The record outlives it, so the counts stay readable after the source has been
    // replaced or destroyed.
    struct Record {
        int starts = 0;
        int stops = 0;
        // Filled by start() alone, while interval is filled by setInterval() alone, so a test can
        // tell by which way a value reached the source.
        double startInterval = 0;
        double interval = 0;
        bool refuseStart = false;
        SampleHandler handler;
    };

    explicit AccelerometerFakeSource(std::shared_ptr<Record> record) : _record(std::move(record)) {}
    // The record may live longer than the source, so the handler is cleared here and a test can't
    // go on calling it through the record of a source that is gone.
    ~AccelerometerFakeSource() override { _record->handler = nullptr; }

    bool start(double interval, SampleHandler handler) override {
        // A refusal returns before anything is recorded: starts stays as it was and no handler is
        // kept.
        if (_record->refuseStart) return false;
        ++_record->starts;
        _record->startInterval = interval;
        _record->handler = std::move(handler);
        return true;
    }
    // Only counts. The handler stays in the record, and a copy of it can still be called after a
    // stop, as a late sensor thread would do.
    void stop() override { ++_record->stops; }
    void setInterval(double interval) override { _record->interval = interval; }

private:
    std::shared_ptr<Record> _record;
};

// Gives each test a new dispatcher with a fake source and a listener that notes every event it
// gets. The dispatcher is a singleton, so it is destroyed both before and after a test to keep the
// interval, orientation and enabled state from carrying over.
class AccelerometerDispatcherTest : public testing::DirectorHarness {
protected:
    void SetUp() override {
        DirectorHarness::SetUp();
        AccelerometerDispatcher::destroyInstance();
        dispatcher = AccelerometerDispatcher::getInstance();
        record = std::make_shared<AccelerometerFakeSource::Record>();
        dispatcher->setSource(std::make_unique<AccelerometerFakeSource>(record));
        // The callback captures the fixture and writes to its vectors, so the listener must be
        // taken out before the fixture goes away.
        listener = EventListenerAcceleration::create([this](Acceleration* acc, Event* event) {
            received.push_back({acc->x, acc->y, acc->z, acc->timestamp});
            receivedOnThread.push_back(std::this_thread::get_id());
        });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    void TearDown() override {
        // Removal comes first, while the director and its event dispatcher are still up; the
        // harness is torn down last.
        director->getEventDispatcher()->removeEventListener(listener);
        AccelerometerDispatcher::destroyInstance();
        DirectorHarness::TearDown();
    }

    struct Sample {
        double x, y, z, t;
    };

    AccelerometerDispatcher* dispatcher = nullptr;
    std::shared_ptr<AccelerometerFakeSource::Record> record;
    EventListenerAcceleration* listener = nullptr;
    std::vector<Sample> received;
    // Runs parallel to received: entry i is the thread on which sample i was delivered.
    std::vector<std::thread::id> receivedOnThread;
};

TEST_F(AccelerometerDispatcherTest, EnablingStartsTheSourceAtFiftyHertz) {
    EXPECT_FALSE(dispatcher->isEnabled());
    // A new dispatcher starts out at 0.02 s between samples, which is 1 / 0.02 = 50 samples a
    // second.
    EXPECT_DOUBLE_EQ(dispatcher->getInterval(), 0.02);
    Device::setAccelerometerEnabled(true);
    EXPECT_TRUE(dispatcher->isEnabled());
    EXPECT_EQ(record->starts, 1);
    EXPECT_DOUBLE_EQ(record->startInterval, 0.02);
    // Enabling twice starts nothing more.
    Device::setAccelerometerEnabled(true);
    EXPECT_EQ(record->starts, 1);
    Device::setAccelerometerEnabled(false);
    EXPECT_FALSE(dispatcher->isEnabled());
    // At least one stop is asked for, not exactly one, so the dispatcher is free to stop its
    // source more than once.
    EXPECT_GE(record->stops, 1);
}

TEST_F(AccelerometerDispatcherTest, SamplesArriveAsEventsWithTheirOwnCopy) {
    Device::setAccelerometerEnabled(true);
    ASSERT_TRUE(record->handler);
    // Called on the test's own thread, so the event has been delivered by the time the handler
    // returns and no scheduler update is needed.
    record->handler(Acceleration(0.1, -0.2, -0.9, 12.5));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_DOUBLE_EQ(received[0].x, 0.1);
    EXPECT_DOUBLE_EQ(received[0].y, -0.2);
    EXPECT_DOUBLE_EQ(received[0].z, -0.9);
    EXPECT_DOUBLE_EQ(received[0].t, 12.5);
    EXPECT_DOUBLE_EQ(dispatcher->getAcceleration().z, -0.9);
}

// Each parameter holds an orientation and the x and y that a listener should see for the device
// sample (0.3, 0.7).
class AccelerometerOrientationTable
    : public AccelerometerDispatcherTest,
      public ::testing::WithParamInterface<std::tuple<InterfaceOrientation, double, double>> {};

TEST_P(AccelerometerOrientationTable, ListenersSeeInterfaceAxes) {
    dispatcher->setInterfaceOrientation(std::get<0>(GetParam()));
    Device::setAccelerometerEnabled(true);
    // Landscape right turns (x, y) into (-y, x), so (0.3, 0.7) becomes (-0.7, 0.3); landscape left
    // gives (y, -x), which is (0.7, -0.3). Upside down negates both, and an unknown orientation
    // leaves them as portrait does. z is -1.0 throughout, since turning the screen in its plane
    // doesn't change it.
    record->handler(Acceleration(0.3, 0.7, -1.0, 1.0));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_DOUBLE_EQ(received[0].x, std::get<1>(GetParam()));
    EXPECT_DOUBLE_EQ(received[0].y, std::get<2>(GetParam()));
    EXPECT_DOUBLE_EQ(received[0].z, -1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, AccelerometerOrientationTable,
    mosaic_params::Values(std::make_tuple(InterfaceOrientation::PORTRAIT, 0.3, 0.7),
                      std::make_tuple(InterfaceOrientation::PORTRAIT_UPSIDE_DOWN, -0.3, -0.7),
                      std::make_tuple(InterfaceOrientation::LANDSCAPE_RIGHT, -0.7, 0.3),
                      std::make_tuple(InterfaceOrientation::LANDSCAPE_LEFT, 0.7, -0.3),
                      std::make_tuple(InterfaceOrientation::UNKNOWN, 0.3, 0.7)));

TEST_F(AccelerometerDispatcherTest, SamplesFromAnotherThreadArriveOnTheEngineThread) {
    Device::setAccelerometerEnabled(true);
    auto handler = record->handler;
    std::thread sensor([handler] { handler(Acceleration(1.0, 2.0, 3.0, 4.0)); });
    // Joining first means the handler has surely returned, so the empty list below shows that the
    // sample is waiting and not merely late.
    sensor.join();
    EXPECT_TRUE(received.empty());
    // The update runs on the test's thread and delivers the waiting sample there, which the thread
    // id confirms.
    director->getScheduler()->update(0.016f);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_DOUBLE_EQ(received[0].y, 2.0);
    EXPECT_EQ(receivedOnThread[0], std::this_thread::get_id());
}

TEST_F(AccelerometerDispatcherTest, SamplesAfterDisablingAreDropped) {
    Device::setAccelerometerEnabled(true);
    auto handler = record->handler;
    // Two samples have to vanish: this one is handed over while enabled but is still waiting when
    // the dispatcher is disabled, and the next comes through the old handler afterwards. The
    // update would deliver either of them if it had been kept.
    std::thread sensor([handler] { handler(Acceleration(1.0, 2.0, 3.0, 4.0)); });
    sensor.join();
    Device::setAccelerometerEnabled(false);
    handler(Acceleration(5.0, 6.0, 7.0, 8.0));
    director->getScheduler()->update(0.016f);
    EXPECT_TRUE(received.empty());
}

TEST_F(AccelerometerDispatcherTest, IntervalReachesTheSource) {
    Device::setAccelerometerInterval(0.1f);
    // The interval is passed as a float, and 0.1f widened to double is about 0.1000000015, so the
    // comparison needs a tolerance. It is set while disabled, and must reach the source both at
    // once and again as the argument of start().
    EXPECT_NEAR(dispatcher->getInterval(), 0.1, 1e-7);
    EXPECT_NEAR(record->interval, 0.1, 1e-7);
    Device::setAccelerometerEnabled(true);
    EXPECT_NEAR(record->startInterval, 0.1, 1e-7);
    // Intervals that are not positive are ignored.
    Device::setAccelerometerInterval(0.0f);
    Device::setAccelerometerInterval(-1.0f);
    EXPECT_NEAR(dispatcher->getInterval(), 0.1, 1e-7);
}

TEST_F(AccelerometerDispatcherTest, ASourceThatCannotStartLeavesItDisabled) {
    // Both ways of having no working source are tried: one that answers false from start(), then
    // none at all. Neither may leave isEnabled() true.
    record->refuseStart = true;
    Device::setAccelerometerEnabled(true);
    EXPECT_FALSE(dispatcher->isEnabled());
    dispatcher->setSource(nullptr);
    Device::setAccelerometerEnabled(true);
    EXPECT_FALSE(dispatcher->isEnabled());
}

TEST_F(AccelerometerDispatcherTest, ReplacingTheSourceWhileEnabledMovesTheRun) {
    Device::setAccelerometerEnabled(true);
    auto second = std::make_shared<AccelerometerFakeSource::Record>();
    dispatcher->setSource(std::make_unique<AccelerometerFakeSource>(second));
    EXPECT_TRUE(dispatcher->isEnabled());
    EXPECT_EQ(second->starts, 1);
    ASSERT_TRUE(second->handler);
    // The new source has its own handler, and a sample through it reaches the same listener
    // without enabling again.
    second->handler(Acceleration(0.5, 0.5, 0.5, 0.5));
    EXPECT_EQ(received.size(), 1u);
}

// --- the industrial-I/O source over a fake sysfs --------------------------------

std::string accelerometerFakeIio(const std::string& dir) {
    // The directory is joined without a separator, so it has to end in a slash. device0 has only a
    // temperature channel, which makes the search pass over it to device1.
    const std::string root = dir + "iio/";
    filestest::writeRaw(root + "iio:device0/in_temp_raw", "20");
    filestest::writeRaw(root + "iio:device1/in_accel_x_raw", "500\n");
    filestest::writeRaw(root + "iio:device1/in_accel_y_raw", "-250\n");
    filestest::writeRaw(root + "iio:device1/in_accel_z_raw", "1000\n");
    // With this scale a raw 1000 is 9.80665 m/s², exactly 1 g, so raw readings are thousandths of
    // a g.
    filestest::writeRaw(root + "iio:device1/in_accel_scale", "0.00980665\n");
    return root;
}

TEST(AccelerometerIio, FindsTheAccelerometerAndReadsGravityInG) {
    const std::string dir = filestest::makeScratchDir();
    const std::string root = accelerometerFakeIio(dir);
    auto source = IioAccelerometerSource::find(root);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->getDeviceDir(), root + "iio:device1");
    Acceleration sample;
    ASSERT_TRUE(IioAccelerometerSource::readSample(source->getDeviceDir(), &sample));
    // Lying face up the sensor reports +1 g on z; the samples carry gravity.
    EXPECT_NEAR(sample.x, -0.5, 1e-9);
    // Signs are flipped on the way: raw 500, -250 and 1000 are 0.5, -0.25 and 1 g, and come out as
    // -0.5, 0.25 and -1.
    EXPECT_NEAR(sample.y, 0.25, 1e-9);
    EXPECT_NEAR(sample.z, -1.0, 1e-9);

    // A per-axis scale wins over the shared one; an offset is added first.
    filestest::writeRaw(root + "iio:device1/in_accel_x_scale", "0.0196133\n");
    filestest::writeRaw(root + "iio:device1/in_accel_x_offset", "-250\n");
    ASSERT_TRUE(IioAccelerometerSource::readSample(source->getDeviceDir(), &sample));
    // (500 - 250) * 0.0196133 is 4.903325 m/s², or 0.5 g, negated to -0.5. The shared scale would
    // give -0.25 and a skipped offset -1.0, so the unchanged result needs both files to be used.
    EXPECT_NEAR(sample.x, -0.5, 1e-9);

    EXPECT_EQ(IioAccelerometerSource::find(dir + "none/"), nullptr);
    // One axis that doesn't parse as a number fails the whole sample.
    filestest::writeRaw(root + "iio:device1/in_accel_z_raw", "garbage");
    EXPECT_FALSE(IioAccelerometerSource::readSample(source->getDeviceDir(), &sample));
}

TEST(AccelerometerIio, DeliversSamplesFromItsThreadUntilStopped) {
    const std::string dir = filestest::makeScratchDir();
    auto source = IioAccelerometerSource::find(accelerometerFakeIio(dir));
    ASSERT_NE(source, nullptr);
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
    double z = 0;
    ASSERT_TRUE(source->start(0.001, [&](const Acceleration& sample) {
        // The callback runs on the source's thread, so count and z are touched only under the
        // mutex.
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        z = sample.z;
        arrived.notify_all();
    }));
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Bounded so that a broken thread fails instead of hanging.
        ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(20), [&] { return count >= 3; }));
        EXPECT_NEAR(z, -1.0, 1e-9);
    }
    source->stop();
    int after = 0;
    {
        // The lock is let go before the sleep. Held through it, a thread that was still running
        // would block in the callback and the count would stand still for the wrong reason.
        std::lock_guard<std::mutex> lock(mutex);
        after = count;
    }
    // About twenty intervals of 1 ms, enough for a thread that had not stopped to raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(count, after);
}

TEST(AccelerometerIio, ANonWorkingDeviceDoesNotStart) {
    const std::string dir = filestest::makeScratchDir();
    const std::string root = accelerometerFakeIio(dir);
    // An empty y reading holds no number, yet find() still returns a source for the device; the
    // failure shows only when start() answers false.
    filestest::writeRaw(root + "iio:device1/in_accel_y_raw", "");
    auto source = IioAccelerometerSource::find(root);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->start(0.01, [](const Acceleration&) {}));
    EXPECT_FALSE(source->start(0.01, nullptr));
}

}  // namespace accelerometer_dispatcher_test
}  // namespace mosaic
