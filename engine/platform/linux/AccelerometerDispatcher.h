#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/foundation/EventAcceleration.h"
#include "engine/platform/Device.h"

namespace mosaic {

class Scheduler;

// Where accelerometer samples come from. x, y, z are in units of gravity
// with the device's axes (lying face up: z = −1), the timestamp in seconds.
class AccelerometerSource {
public:
    using SampleHandler = std::function<void(const Acceleration& sample)>;

    virtual ~AccelerometerSource() = default;

    // Starts delivering a sample about every interval seconds. The handler
    // may be called on any thread. False when the source cannot run.
    virtual bool start(double interval, SampleHandler handler) = 0;
    // No handler call starts after stop returns.
    virtual void stop() = 0;
    virtual void setInterval(double interval) = 0;
};

// The accelerometer of a Linux industrial-I/O device
// (/sys/bus/iio/devices/iio:deviceN with in_accel_{x,y,z}_raw), polled on a
// thread of its own. The device's mount matrix is not applied.
class IioAccelerometerSource : public AccelerometerSource {
public:
    static constexpr const char* DEFAULT_ROOT = "/sys/bus/iio/devices";

    // A source for the first accelerometer below root, or null when there is
    // none.
    static std::unique_ptr<IioAccelerometerSource> find(const std::string& root = DEFAULT_ROOT);

    // One sample read now (false when the files cannot be read).
    static bool readSample(const std::string& deviceDir, Acceleration* sample);

    explicit IioAccelerometerSource(const std::string& deviceDir);
    ~IioAccelerometerSource() override;

    bool start(double interval, SampleHandler handler) override;
    void stop() override;
    void setInterval(double interval) override;

    const std::string& getDeviceDir() const { return _deviceDir; }

private:
    void run();

    std::string _deviceDir;
    SampleHandler _handler;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _running = false;
    std::atomic<long long> _intervalMicros{20000};
};

// Turns the source's samples into EventAcceleration on the engine thread:
// the axes are turned by the interface orientation, and the event, carrying
// its own copy of the sample, goes through the director's event dispatcher.
class AccelerometerDispatcher {
public:
    // The shared dispatcher, created on first use.
    static AccelerometerDispatcher* getInstance();
    // Stops and deletes the shared dispatcher; a later getInstance makes a
    // new one.
    static void destroyInstance();

    ~AccelerometerDispatcher();

    // Replaces the source (a running one is stopped first and the new one
    // started when the dispatcher is enabled). Null leaves no source. Until
    // one is set, the first enabling looks for an industrial-I/O
    // accelerometer.
    void setSource(std::unique_ptr<AccelerometerSource> source);
    AccelerometerSource* getSource() const { return _source.get(); }

    void setAccelerometerEnabled(bool isEnabled);
    bool isEnabled() const { return _enabled; }
    // Seconds between samples; values that are not positive are ignored.
    void setAccelerometerInterval(float interval);
    double getInterval() const { return _interval; }

    void setInterfaceOrientation(InterfaceOrientation orientation) { _orientation = orientation; }
    InterfaceOrientation getInterfaceOrientation() const { return _orientation; }

    // One sample of the device: remapped and dispatched at once. Engine
    // thread only; samples from other threads go through the scheduler.
    void accelerometer(const Acceleration& sample);

    // The last sample delivered, after the remap.
    const Acceleration& getAcceleration() const { return *_acceleration; }

private:
    AccelerometerDispatcher();

    bool startSource();
    void stopSource();

    Acceleration* _acceleration;
    std::unique_ptr<AccelerometerSource> _source;
    bool _sourceChosen = false;
    bool _enabled = false;
    double _interval = 0.02;
    InterfaceOrientation _orientation = InterfaceOrientation::UNKNOWN;
    // Samples from other threads are handed to this scheduler (retained
    // while the source runs); the token tells posted samples whether the
    // run they belong to is still on.
    Scheduler* _scheduler = nullptr;
    std::thread::id _engineThread;
    std::shared_ptr<bool> _runToken;

    static AccelerometerDispatcher* s_sharedDispatcher;
};

}  // namespace mosaic
