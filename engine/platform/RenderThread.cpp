#include "engine/platform/RenderThread.h"

#include <pthread.h>

#include <utility>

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

RenderThread::RenderThread(Task attach, Task detach) : _attach(std::move(attach)), _detach(std::move(detach)) {
    _thread = std::thread([this] { loop(); });
}

RenderThread::~RenderThread() {
    deactivate();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        submitLocked();
        _stopping = true;
    }
    _workReady.notify_one();
    if (_thread.joinable()) _thread.join();
}

void RenderThread::activate() { s_active.store(this, std::memory_order_release); }

void RenderThread::deactivate() {
    RenderThread* self = this;
    if (s_active.load(std::memory_order_acquire) != this) return;
    finish();
    s_active.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void RenderThread::submitLocked() {
    _recordedPayload = 0;
    if (_recording.empty()) return;
    if (_submitted.empty()) {
        _submitted.swap(_recording);
    } else {
        for (Task& task : _recording) _submitted.push_back(std::move(task));
        _recording.clear();
    }
    _workReady.notify_one();
}

void RenderThread::post(Task task, size_t payloadBytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    _recording.push_back(std::move(task));
    _recordedPayload += payloadBytes;
    if (_recordedPayload >= kSubmitPayloadBytes || _recording.size() >= kSubmitTasks) submitLocked();
}

void RenderThread::run(const std::function<void()>& task) {
    if (t_onRenderThread) {
        task();
        return;
    }
    _waitedCalls.fetch_add(1, std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(_mutex);
    bool done = false;
    // The task runs while this caller waits, so it may use the caller's
    // memory; the flag is set under the lock the caller waits on.
    _recording.push_back([this, &task, &done] {
        task();
        std::lock_guard<std::mutex> doneLock(_mutex);
        done = true;
        _progress.notify_all();
    });
    submitLocked();
    _progress.wait(lock, [&done] { return done; });
}

void RenderThread::finish() {
    run([] {});
}

void RenderThread::endFrame(int framesAhead) {
    std::unique_lock<std::mutex> lock(_mutex);
    const uint64_t frame = ++_framesEnded;
    _recording.push_back([this, frame] {
        std::lock_guard<std::mutex> doneLock(_mutex);
        _framesDone = frame;
        _progress.notify_all();
    });
    submitLocked();
    const uint64_t ahead = framesAhead < 0 ? 0 : static_cast<uint64_t>(framesAhead);
    _progress.wait(lock, [this, ahead] { return _framesEnded - _framesDone <= ahead; });
}

void RenderThread::loop() {
    pthread_setname_np(pthread_self(), "mosaic-render");
    t_onRenderThread = true;
    if (_attach) _attach();
    std::vector<Task> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _workReady.wait(lock, [this] { return !_submitted.empty() || _stopping; });
            if (_submitted.empty()) break;
            batch.swap(_submitted);
        }
        for (Task& task : batch) task();
        batch.clear();
    }
    if (_detach) _detach();
    t_onRenderThread = false;
}

}  // namespace mosaic
