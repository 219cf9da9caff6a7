#include "engine/platform/RenderThread.h"

#include "engine/foundation/Log.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace mosaic {

std::atomic<RenderThread*> RenderThread::s_active{nullptr};
thread_local bool RenderThread::t_onRenderThread = false;

namespace {

// Recorded calls are handed over in batches: waking the thread per call
// would cost more than most calls. A batch goes early once it carries this
// much data (a quad stream's uploads), so the driver starts on it while the
// caller records the rest.
constexpr size_t kSubmitPayloadBytes = 256 * 1024;
constexpr size_t kSubmitTasks = 512;

}  // namespace

struct RenderThread::State {
    Task attach;
    Task detach;
    std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable progress;
    // Recorded by callers, not yet handed over.
    std::vector<Task> recording;
    size_t recordedPayload = 0;
    // Handed over, not yet taken by the thread.
    std::vector<Task> submitted;
    bool stopping = false;
    uint64_t framesEnded = 0;
    uint64_t framesDone = 0;
    std::atomic<uint64_t> waitedCalls{0};
    // Tasks that ran out of memory, and the frame the last one said so in
    // (the render thread's own).
    uint64_t tasksOutOfMemory = 0;
    uint64_t outOfMemoryFrame = 0;
    std::thread thread;

    // Hands the recorded tasks to the thread. Lock held.
    void submitLocked() {
        recordedPayload = 0;
        if (recording.empty()) return;
        if (submitted.empty()) {
            submitted.swap(recording);
        } else {
            for (Task& task : recording) submitted.push_back(std::move(task));
            recording.clear();
        }
        workReady.notify_one();
    }
};

RenderThread::RenderThread(Task attach, Task detach) : _state(std::make_unique<State>()) {
    _state->attach = std::move(attach);
    _state->detach = std::move(detach);
    try {
        _state->thread = std::thread([this] { loop(); });
    } catch (const std::system_error& e) {
        // A process out of room for threads: what it could not make is named.
        throw std::system_error(e.code(), "the render thread");
    }
}

uint64_t RenderThread::getWaitedCalls() const { return _state->waitedCalls.load(std::memory_order_relaxed); }

uint64_t RenderThread::getFramesEnded() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->framesEnded;
}

RenderThread::~RenderThread() {
    State* const st = _state.get();
    deactivate();
    {
        std::lock_guard<std::mutex> lock(st->mutex);
        st->submitLocked();
        st->stopping = true;
    }
    st->workReady.notify_one();
    if (st->thread.joinable()) st->thread.join();
}

void RenderThread::activate() { s_active.store(this, std::memory_order_release); }

void RenderThread::deactivate() {
    RenderThread* self = this;
    if (s_active.load(std::memory_order_acquire) != this) return;
    finish();
    s_active.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void RenderThread::post(Task task, size_t payloadBytes) {
    State* const st = _state.get();
    std::lock_guard<std::mutex> lock(st->mutex);
    st->recording.push_back(std::move(task));
    st->recordedPayload += payloadBytes;
    if (st->recordedPayload >= kSubmitPayloadBytes || st->recording.size() >= kSubmitTasks) st->submitLocked();
}

void RenderThread::run(const std::function<void()>& task) {
    State* const st = _state.get();
    if (t_onRenderThread) {
        task();
        return;
    }
    st->waitedCalls.fetch_add(1, std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(st->mutex);
    bool done = false;
    // The task runs while this caller waits, so it may use the caller's
    // memory; the flag is set under the lock the caller waits on.
    st->recording.push_back([st, &task, &done] {
        // Done however the task ends (one out of memory is dropped by the
        // loop): the caller never waits for good.
        struct Done {
            State* st;
            bool& done;
            ~Done() {
                std::lock_guard<std::mutex> doneLock(st->mutex);
                done = true;
                st->progress.notify_all();
            }
        } signal{st, done};
        task();
    });
    st->submitLocked();
    st->progress.wait(lock, [&done] { return done; });
}

void RenderThread::finish() {
    run([] {});
}

void RenderThread::endFrame(int framesAhead) {
    State* const st = _state.get();
    std::unique_lock<std::mutex> lock(st->mutex);
    const uint64_t frame = ++st->framesEnded;
    st->recording.push_back([st, frame] {
        std::lock_guard<std::mutex> doneLock(st->mutex);
        st->framesDone = frame;
        st->progress.notify_all();
    });
    st->submitLocked();
    const uint64_t ahead = framesAhead < 0 ? 0 : static_cast<uint64_t>(framesAhead);
    st->progress.wait(lock, [st, ahead] { return st->framesEnded - st->framesDone <= ahead; });
}

void RenderThread::runTask(Task& task) {
    try {
        task();
    } catch (const std::bad_alloc&) {
        // Memory ran out in a frame's GL work: that call is not made and the
        // frame's others are (they keep the state the callers recorded); the
        // game goes on. Said once, and again only after a while.
        State* const st = _state.get();
        const uint64_t frame = st->framesDone;
        constexpr uint64_t kFramesBetweenLines = 600;
        if (st->tasksOutOfMemory++ == 0 || frame - st->outOfMemoryFrame >= kFramesBetweenLines) {
            st->outOfMemoryFrame = frame;
            log("render thread: a GL call of frame %llu ran out of memory and is left out; the "
                "frame goes on (%llu such calls so far)",
                static_cast<unsigned long long>(frame + 1),
                static_cast<unsigned long long>(st->tasksOutOfMemory));
        }
    }
}

void RenderThread::loop() {
    State* const st = _state.get();
    pthread_setname_np(pthread_self(), "mosaic-render");
    t_onRenderThread = true;
    if (st->attach) st->attach();
    std::vector<Task> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(st->mutex);
            st->workReady.wait(lock, [st] { return !st->submitted.empty() || st->stopping; });
            if (st->submitted.empty()) break;
            batch.swap(st->submitted);
        }
        for (Task& task : batch) {
            runTask(task);
            // What the task holds (copies, lent memory) goes before the next
            // task runs: a caller that waited on a later one finds it given back.
            task = nullptr;
        }
        batch.clear();
    }
    if (st->detach) st->detach();
    t_onRenderThread = false;
}

}  // namespace mosaic
