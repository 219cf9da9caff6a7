#include "engine/platform/linux/FrameClock.h"

#include <sys/time.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/foundation/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/linux/GLViewImpl.h"

namespace mosaic {

FrameClock* FrameClock::s_shared = nullptr;

namespace {

bool frameClockReadTime(struct timeval* now) {
    FrameClock* clock = FrameClock::peekFrameClock();
    if (clock && clock->isFixedStep()) {
        clock->readVirtualTime(now);
        return true;
    }
    return gettimeofday(now, nullptr) == 0;
}

}  // namespace

int frameIntervalForAnimationInterval(double seconds) {
    if (!(seconds > 0)) return 1;
    // A tiny allowance so that 1/30 stored as a float still counts as 2.
    const double refreshes = seconds * kFrameClockRefreshRate + 1e-6;
    if (refreshes >= 1e9) return 1000000000;
    const int interval = static_cast<int>(refreshes);
    return interval < 1 ? 1 : interval;
}

double secondsForFrameInterval(int interval) {
    return (interval < 1 ? 1 : interval) / kFrameClockRefreshRate;
}

FrameClock* FrameClock::sharedFrameClock() {
    if (!s_shared) s_shared = new FrameClock();
    return s_shared;
}

FrameClock* FrameClock::peekFrameClock() { return s_shared; }

void FrameClock::destroy() {
    FrameClock* clock = s_shared;
    if (!clock) return;
    clock->stopMainLoop();
    s_shared = nullptr;
    // The frame that ends the engine runs inside tick(): free the clock when
    // that frame has returned.
    if (clock->_inTick) {
        clock->_deleteAfterTick = true;
    } else {
        delete clock;
    }
}

FrameClock::~FrameClock() {
    if (_fixedStep) {
        if (Director* director = Director::peekInstance()) director->setClock(nullptr);
    }
}

void FrameClock::startMainLoop() {
    stopMainLoop();
    _linkInPlace = true;
    ++_startCount;
    installDirectorClock();
}

void FrameClock::stopMainLoop() { _linkInPlace = false; }

void FrameClock::setAnimationInterval(double seconds) {
    stopMainLoop();
    _interval = frameIntervalForAnimationInterval(seconds);
    _linkInPlace = true;
    ++_startCount;
    installDirectorClock();
}

void FrameClock::setFixedStep(bool fixedStep) {
    if (_fixedStep == fixedStep) return;
    _fixedStep = fixedStep;
    if (!fixedStep) {
        if (Director* director = Director::peekInstance()) director->setClock(nullptr);
    }
    installDirectorClock();
}

void FrameClock::installDirectorClock() {
    if (!_fixedStep) return;
    if (Director* director = Director::peekInstance()) director->setClock(frameClockReadTime);
}

void FrameClock::readVirtualTime(struct timeval* now) const {
    // From the refresh count, not a running sum, so long runs do not drift.
    const long long micros = static_cast<long long>(
        std::llround(static_cast<double>(_refreshes) * 1000000.0 / kFrameClockRefreshRate));
    now->tv_sec = static_cast<time_t>(micros / 1000000);
    now->tv_usec = static_cast<suseconds_t>(micros % 1000000);
}

bool FrameClock::tick() {
    ++_ticks;
    if (_fixedStep) _refreshes += static_cast<uint64_t>(_interval);
    if (!_isAppActive) return true;
    Director* director = Director::peekInstance();
    if (!director) return true;

    _inTick = true;
    if (auto* view = dynamic_cast<GLViewImpl*>(director->getOpenGLView())) view->makeCurrent();
    ++_frames;
    director->mainLoop();
    _inTick = false;

    if (_deleteAfterTick) {
        delete this;
        return false;
    }
    return true;
}

uint64_t FrameClock::run() {
    using SteadyClock = std::chrono::steady_clock;
    uint64_t ran = 0;
    SteadyClock::time_point deadline = SteadyClock::now();
    installDirectorClock();
    while (_linkInPlace) {
        if (_frameLimit != 0 && ran >= _frameLimit) break;
        // The first frame is drawn at once: waiting a whole interval before
        // it would only delay the first picture. The frames after it are
        // paced from there.
        if (!_fixedStep && ran > 0) {
            deadline += std::chrono::duration_cast<SteadyClock::duration>(
                std::chrono::duration<double>(secondsForFrameInterval(_interval)));
            const SteadyClock::time_point now = SteadyClock::now();
            // After a long stall start afresh rather than rush to catch up.
            if (deadline < now - std::chrono::milliseconds(100)) deadline = now;
            std::this_thread::sleep_until(deadline);
        }
        Director* director = Director::peekInstance();
        GLView* view = director ? director->getOpenGLView() : nullptr;
        // Inactive ticks draw nothing, but the window must still see its
        // events to become active again.
        if (!_isAppActive && view) view->pollEvents();
        if (view && view->windowShouldClose() && !director->isPurgeRequested()) director->end();

        ++ran;
        if (!tick()) return ran;
    }
    return ran;
}

}  // namespace mosaic
