#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mosaic {

// A thread that holds a view's GL context and runs, in order, the GL work
// the other threads hand it. While one is active, every GL call of the
// engine (made through engine/platform/GLCalls.h) goes to it: a call that
// returns nothing and keeps no pointer to the caller's memory is queued and
// the caller goes on; any other call waits until the thread has run
// everything queued before it and then the call itself. Callers see GL as
// if they called it directly, and the main thread can update and visit the
// next frame while the driver is still drawing the last one.
class RenderThread {
public:
    using Task = std::function<void()>;

    // Starts the thread. `attach` runs on it first (it makes the context
    // current there), `detach` last, when the thread stops.
    RenderThread(Task attach, Task detach);
    // Runs what is queued, then detach, and joins; deactivates first.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Makes this the thread that GL calls go to (one per process), or stops
    // routing them (after running what is queued).
    void activate();
    void deactivate();
    static RenderThread* active() { return s_active.load(std::memory_order_acquire); }
    // True on an active render thread's own thread.
    static bool onRenderThread() { return t_onRenderThread; }

    // Queues a task; `payloadBytes` (data the task carries, copied from the
    // caller) lets a large upload start before the frame ends.
    void post(Task task, size_t payloadBytes = 0);
    // Runs the task on the thread after everything queued, and waits for it.
    void run(const std::function<void()>& task);
    // Waits until everything queued so far has run.
    void finish();
    // Ends a frame: queues its end, then waits until at most `framesAhead`
    // ended frames have not finished running.
    void endFrame(int framesAhead = 1);

    // Calls that had to wait for the thread (diagnostics, benchmarks); the
    // frame ends' pacing is not counted.
    uint64_t getWaitedCalls() const { return _waitedCalls.load(std::memory_order_relaxed); }
    uint64_t getFramesEnded() const { return _framesEnded; }

private:
    void loop();
    // Hands the recorded tasks to the thread. Lock held.
    void submitLocked();

    Task _attach;
    Task _detach;
    std::mutex _mutex;
    std::condition_variable _workReady;
    std::condition_variable _progress;
    // Recorded by callers, not yet handed over.
    std::vector<Task> _recording;
    size_t _recordedPayload = 0;
    // Handed over, not yet taken by the thread.
    std::vector<Task> _submitted;
    bool _stopping = false;
    uint64_t _framesEnded = 0;
    uint64_t _framesDone = 0;
    std::atomic<uint64_t> _waitedCalls{0};
    std::thread _thread;

    static std::atomic<RenderThread*> s_active;
    static thread_local bool t_onRenderThread;
};

}  // namespace mosaic
