#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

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
    uint64_t getWaitedCalls() const;
    uint64_t getFramesEnded() const;

private:
    // The queues, their lock and the thread: kept out of this header, which
    // every file that calls GL includes.
    struct State;
    void loop();
    void runTask(Task& task);
    std::unique_ptr<State> _state;

    static std::atomic<RenderThread*> s_active;
    static thread_local bool t_onRenderThread;
};

}  // namespace mosaic
