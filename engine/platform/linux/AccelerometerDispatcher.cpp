/*
 * Polls an industrial-I/O accelerometer on a thread of its own and delivers its samples as events
 * on the engine thread. The polling source calls a handler made by startSource, which delivers at
 * once when already on the engine thread and otherwise posts through the scheduler. Each run owns
 * a shared token that stopSource clears, so samples still queued from an ended run are dropped.
 * Stopping joins the polling thread before the scheduler is released, because the handler uses
 * that scheduler through a plain pointer.
 */
#include "engine/platform/linux/AccelerometerDispatcher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {

namespace {

constexpr double kAccelerometerStandardGravity = 9.80665;

// Parses the number at the start of the first line and ignores what follows it. *out is written
// only on success, so a caller can preset a default and disregard the result, as readSample does
// for the offset.
bool accelerometerReadNumber(const std::filesystem::path& path, double* out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string text;
    std::getline(in, text);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

// The scale of one axis: its own file, else the shared one, else 1.
double accelerometerAxisScale(const std::filesystem::path& dir, char axis) {
    double scale = 1.0;
    if (accelerometerReadNumber(dir / (std::string("in_accel_") + axis + "_scale"), &scale)) return scale;
    if (accelerometerReadNumber(dir / "in_accel_scale", &scale)) return scale;
    return 1.0;
}

}  // namespace

// --- IioAccelerometerSource ---------------------------------------------------

std::unique_ptr<IioAccelerometerSource> IioAccelerometerSource::find(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(root, ec);
    if (ec) return nullptr;
    std::vector<fs::path> devices;
    for (const fs::directory_entry& entry : it) devices.push_back(entry.path());
    // Directory order is unspecified; sorting makes the choice repeatable. It sorts as text, so
    // iio:device10 comes before iio:device2.
    std::sort(devices.begin(), devices.end());
    for (const fs::path& dir : devices) {
        if (fs::exists(dir / "in_accel_x_raw", ec) && fs::exists(dir / "in_accel_y_raw", ec) &&
            fs::exists(dir / "in_accel_z_raw", ec)) {
            return std::make_unique<IioAccelerometerSource>(dir.string());
        }
    }
    return nullptr;
}

// Fills the sample only after all three raw files were read, so a failure leaves it untouched.
// Offset and scale files are optional. With raw 1000, offset 0 and scale 0.00980665 an axis comes
// out as −1.
bool IioAccelerometerSource::readSample(const std::string& deviceDir, Acceleration* sample) {
    const std::filesystem::path dir(deviceDir);
    double values[3];
    const char axes[3] = {'x', 'y', 'z'};
    for (int i = 0; i < 3; ++i) {
        double raw = 0.0;
        if (!accelerometerReadNumber(dir / (std::string("in_accel_") + axes[i] + "_raw"), &raw)) return false;
        double offset = 0.0;
        accelerometerReadNumber(dir / (std::string("in_accel_") + axes[i] + "_offset"), &offset);
        // The sensor reports the reaction to gravity (face up: z = +9.8 m/s²);
        // the engine's samples carry gravity itself, in units of g.
        values[i] = -(raw + offset) * accelerometerAxisScale(dir, axes[i]) / kAccelerometerStandardGravity;
    }
    sample->x = values[0];
    sample->y = values[1];
    sample->z = values[2];
    // Steady clock time serves to compare samples with each other; it is not a time of day.
    sample->timestamp =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return true;
}

IioAccelerometerSource::IioAccelerometerSource(const std::string& deviceDir) : _deviceDir(deviceDir) {}

// Destroying a std::thread that is still joinable ends the program, so the polling thread is
// joined here.
IioAccelerometerSource::~IioAccelerometerSource() {
    stop();
}

// Reads one sample as a probe, so an unreadable device fails here rather than silently on the
// thread; the probe is not delivered. The handler is stored before the thread starts, because run
// reads it without the lock.
bool IioAccelerometerSource::start(double interval, SampleHandler handler) {
    stop();
    Acceleration probe;
    if (!handler || !readSample(_deviceDir, &probe)) return false;
    setInterval(interval);
    _handler = std::move(handler);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _running = true;
    }
    _thread = std::thread(&IioAccelerometerSource::run, this);
    return true;
}

// The flag changes under the mutex so that run cannot miss the wake-up between testing it and
// going to sleep. The handler is cleared only after the join, when nothing can be calling it. A
// thread cannot join itself, so this must not be called from the polling thread.
void IioAccelerometerSource::stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _running = false;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
    _handler = nullptr;
}

// Written as a negated comparison so that NaN is turned away too. 0.02 s becomes 20000 µs, and
// 0.0001 s is raised to 1000.
void IioAccelerometerSource::setInterval(double interval) {
    if (!(interval > 0.0)) return;
    // At most once a millisecond, at least once a minute.
    const double micros = std::clamp(interval * 1e6, 1000.0, 60e6);
    _intervalMicros = static_cast<long long>(micros);
    _wake.notify_all();
}

void IioAccelerometerSource::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (_running) {
        // The lock is dropped while reading files and calling the handler, so stop can clear the
        // flag meanwhile. A failed read is skipped and tried again in the next round.
        lock.unlock();
        Acceleration sample;
        if (readSample(_deviceDir, &sample)) _handler(sample);
        lock.lock();
        _wake.wait_for(lock, std::chrono::microseconds(_intervalMicros.load()), [this] { return !_running; });
    }
}

// --- AccelerometerDispatcher ----------------------------------------------------

AccelerometerDispatcher* AccelerometerDispatcher::s_sharedDispatcher = nullptr;

AccelerometerDispatcher* AccelerometerDispatcher::getInstance() {
    if (s_sharedDispatcher == nullptr) s_sharedDispatcher = new AccelerometerDispatcher();
    return s_sharedDispatcher;
}

void AccelerometerDispatcher::destroyInstance() {
    delete s_sharedDispatcher;
    s_sharedDispatcher = nullptr;
}

AccelerometerDispatcher::AccelerometerDispatcher() : _acceleration(new Acceleration()) {}

// Stopping first ends the source's calls into this object. Functions still queued in the scheduler
// test their own copy of the token before they touch the object, and find it false.
AccelerometerDispatcher::~AccelerometerDispatcher() {
    stopSource();
    _source.reset();
    _acceleration->release();
    if (s_sharedDispatcher == this) s_sharedDispatcher = nullptr;
}

void AccelerometerDispatcher::setSource(std::unique_ptr<AccelerometerSource> source) {
    stopSource();
    _source = std::move(source);
    // Set for a null source as well, so that a later enabling does not go looking for a device.
    _sourceChosen = true;
    if (_enabled && !startSource()) _enabled = false;
}

// A failed start leaves the dispatcher disabled, so the next enabling tries again; the search for
// a device, however, runs only once.
void AccelerometerDispatcher::setAccelerometerEnabled(bool isEnabled) {
    if (isEnabled == _enabled) return;
    if (!isEnabled) {
        stopSource();
        _enabled = false;
        return;
    }
    if (!_sourceChosen) {
        _source = IioAccelerometerSource::find();
        _sourceChosen = true;
    }
    _enabled = startSource();
}

void AccelerometerDispatcher::setAccelerometerInterval(float interval) {
    if (!(interval > 0.0f)) return;
    _interval = interval;
    if (_source) _source->setInterval(_interval);
}

bool AccelerometerDispatcher::startSource() {
    if (!_source) {
        log("Device: no accelerometer on this machine");
        return false;
    }
    Director* director = Director::getInstance();
    _scheduler = director != nullptr ? director->getScheduler() : nullptr;
    if (_scheduler != nullptr) _scheduler->retain();
    // The calling thread is taken as the engine thread, so enabling and setSource belong on that
    // thread.
    _engineThread = std::this_thread::get_id();
    _runToken = std::make_shared<bool>(true);

    // The handler captures copies of these members, as stopSource resets the originals and the
    // handler may run on another thread.
    std::shared_ptr<bool> token = _runToken;
    Scheduler* scheduler = _scheduler;
    const std::thread::id engineThread = _engineThread;
    auto handler = [this, token, scheduler, engineThread](const Acceleration& sample) {
        if (std::this_thread::get_id() == engineThread) {
            if (*token) accelerometer(sample);
            return;
        }
        if (scheduler == nullptr) return;
        // The sample is passed by reference and need not outlive this call, so its numbers are
        // copied into the posted function.
        const double x = sample.x;
        const double y = sample.y;
        const double z = sample.z;
        const double t = sample.timestamp;
        // The token is read on the engine thread only, where it is also
        // cleared, so a sample that arrives after disabling is dropped.
        scheduler->performFunctionInMainThread([this, token, x, y, z, t]() {
            if (*token) accelerometer(Acceleration(x, y, z, t));
        });
    };
    if (!_source->start(_interval, handler)) {
        log("Device: the accelerometer does not start");
        // Gives back the scheduler reference and the token taken above.
        stopSource();
        return false;
    }
    return true;
}

void AccelerometerDispatcher::stopSource() {
    // The source goes first: once it has stopped, no handler can use the scheduler released below.
    if (_source) _source->stop();
    if (_runToken) *_runToken = false;
    _runToken.reset();
    if (_scheduler != nullptr) _scheduler->release();
    _scheduler = nullptr;
}

void AccelerometerDispatcher::accelerometer(const Acceleration& sample) {
    double x = sample.x;
    double y = sample.y;
    remapAccelerationAxes(_orientation, sample.x, sample.y, &x, &y);
    // Stored before the dispatcher is looked up, so getAcceleration is current even when there is
    // nobody to receive the event.
    _acceleration->x = x;
    _acceleration->y = y;
    _acceleration->z = sample.z;
    _acceleration->timestamp = sample.timestamp;

    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director != nullptr ? director->getEventDispatcher() : nullptr;
    if (dispatcher == nullptr) return;
    EventAcceleration event(*_acceleration);
    dispatcher->dispatchEvent(&event);
}

}  // namespace mosaic
