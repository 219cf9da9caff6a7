#pragma once

#include <sys/time.h>

#include <cstdint>

namespace mosaic {

// The screen refresh the frame clock paces itself on.
constexpr double kFrameClockRefreshRate = 60.0;

// Refreshes per frame for an animation interval in seconds: the interval
// times 60, truncated (1/60 s → 1, 1/30 s → 2, 0.25 s → 15). Never below 1:
// a shorter interval than one refresh still draws once per refresh.
int frameIntervalForAnimationInterval(double seconds);

// Seconds between two frames at `interval` refreshes per frame.
double secondsForFrameInterval(int interval);

// The Linux display link: calls Director::mainLoop once every `interval`
// refreshes of 1/60 s while the application is active. One shared instance
// exists at a time; the GL view's end destroys it, which stops the frames.
//
// In fixed-step mode the clock does not wait for real time: every tick
// advances the director's clock by exactly one frame interval, so a run is
// deterministic. A frame limit ends the run after that many ticks.
class FrameClock {
public:
    static FrameClock* sharedFrameClock();
    // The shared instance if it exists, without creating it.
    static FrameClock* peekFrameClock();
    // Stops the main loop and forgets the shared instance.
    static void destroy();

    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // (Re)places the ticking with the current interval.
    void startMainLoop();
    // Removes the ticking; run() returns at its next check.
    void stopMainLoop();
    bool isMainLoopRunning() const { return _linkInPlace; }
    // How many times the ticking was put in place (each interval change replaces it).
    uint64_t getStartCount() const { return _startCount; }

    // Called with the director's animation interval: replaces the ticking.
    void setAnimationInterval(double seconds);
    int getInterval() const { return _interval; }
    void setInterval(int interval) { _interval = interval < 1 ? 1 : interval; }

    // While inactive ticks pass without frames; the ticking stays in place.
    void appDidBecomeActive() { _isAppActive = true; }
    void appDidBecomeInactive() { _isAppActive = false; }
    bool isAppActive() const { return _isAppActive; }

    // Fixed step: the director reads this clock's virtual time.
    void setFixedStep(bool fixedStep);
    bool isFixedStep() const { return _fixedStep; }
    // Ends run() after this many ticks; 0 runs until the loop is stopped.
    void setFrameLimit(uint64_t frames) { _frameLimit = frames; }
    uint64_t getFrameLimit() const { return _frameLimit; }
    uint64_t getTickCount() const { return _ticks; }
    // Director main loops called so far.
    uint64_t getFramesDrawn() const { return _frames; }

    // One firing of the display link: advances the fixed-step clock and, when
    // the application is active, makes the view's context current and runs the
    // director's main loop. False when that frame destroyed this clock.
    bool tick();

    // Ticks until the ticking is stopped, the frame limit is reached or the
    // window asks to close: the first tick at once, each later one when its
    // frame's time comes (at once in fixed step). Returns the number of ticks
    // run.
    uint64_t run();

    // The fixed-step virtual time: refreshes elapsed / 60 seconds.
    void readVirtualTime(struct timeval* now) const;

private:
    FrameClock() = default;
    ~FrameClock();

    void installDirectorClock();

    bool _linkInPlace = false;
    int _interval = 1;
    bool _isAppActive = true;
    bool _fixedStep = false;
    uint64_t _frameLimit = 0;
    uint64_t _ticks = 0;
    uint64_t _frames = 0;
    uint64_t _refreshes = 0;
    uint64_t _startCount = 0;
    bool _inTick = false;
    bool _deleteAfterTick = false;

    static FrameClock* s_shared;
};

}  // namespace mosaic
