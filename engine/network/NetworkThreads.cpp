#include "engine/network/NetworkThreads.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "engine/foundation/Log.h"

namespace mosaic {
namespace network {

namespace {
std::atomic<bool> g_refuseThreads{false};
}  // namespace

void refuseNetworkThreadsForTesting(bool refuse) {
    g_refuseThreads = refuse;
}

int startNetworkThread(pthread_t* thread, size_t stackBytes, void* (*entry)(void*), void* arg,
                       bool detached) {
    if (g_refuseThreads) return EAGAIN;
    pthread_attr_t attr;
    int result = pthread_attr_init(&attr);
    if (result != 0) return result;
    result = pthread_attr_setstacksize(&attr, stackBytes);
    if (result == 0 && detached)
        result = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (result == 0) result = pthread_create(thread, &attr, entry, arg);
    pthread_attr_destroy(&attr);
    return result;
}

NetworkThreadPool::NetworkThreadPool(size_t mostThreads, size_t stackBytes)
    : _most(mostThreads ? mostThreads : 1), _stackBytes(stackBytes) {}

NetworkThreadPool::~NetworkThreadPool() {
    std::unique_lock<std::mutex> lock(_mutex);
    _stop = true;
    _wake.notify_all();
    _ended.wait(lock, [this] { return _threads == 0; });
}

void NetworkThreadPool::run(std::function<void()> job,
                            const std::function<void(const std::string&)>& refused) {
    int failed = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(std::move(job));
        // A job beyond the threads waiting for one gets a thread of its own
        // while the pool has room for it.
        if (_jobs.size() > _idle && _threads < _most) {
            pthread_t thread;
            failed = startNetworkThread(&thread, _stackBytes, &NetworkThreadPool::workerMain, this,
                                        true);
            if (failed == 0) ++_threads;
        }
        if (failed != 0 && _threads == 0) {
            // No thread will ever take it: the caller hears it now.
            _jobs.pop_back();
        } else {
            failed = 0;
        }
    }
    if (failed != 0) {
        refused(std::string("no thread could be made for it (") + std::strerror(failed) + ")");
        return;
    }
    _wake.notify_one();
}

size_t NetworkThreadPool::threadsForTesting() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _threads;
}

size_t NetworkThreadPool::idleForTesting() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _idle;
}

void* NetworkThreadPool::workerMain(void* pool) {
    static_cast<NetworkThreadPool*>(pool)->work();
    return nullptr;
}

void NetworkThreadPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            ++_idle;
            _wake.wait(lock, [this] { return !_jobs.empty() || _stop; });
            --_idle;
            if (_jobs.empty()) {
                // Stopping, with nothing left to do.
                --_threads;
                _ended.notify_all();
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        try {
            job();
        } catch (const std::bad_alloc&) {
            // The job's own guard said what it could; the thread goes on.
            log("network: memory ran out on a network thread; its exchange is not told");
        }
    }
}

}  // namespace network
}  // namespace mosaic
