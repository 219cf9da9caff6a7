#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace mosaic {
namespace network {

// Starts `entry(arg)` on a thread whose stack is `stackBytes` (a network
// thread runs a library's exchange, not a default 8 MiB of stack). 0 when it
// started, else the system's error number; `detached` threads are not
// joined.
int startNetworkThread(pthread_t* thread, size_t stackBytes, void* (*entry)(void*), void* arg,
                       bool detached);
// Threads started after the call fail as the system's would when it has
// none left (EAGAIN); false restores.
void refuseNetworkThreadsForTesting(bool refuse);

// Jobs run in the order given on at most `mostThreads` threads, made as the
// jobs need them and kept; the rest wait. One pool of one thread runs its
// jobs strictly one after the other.
class NetworkThreadPool {
public:
    NetworkThreadPool(size_t mostThreads, size_t stackBytes);
    // Waits for the jobs given and the threads' end.
    ~NetworkThreadPool();
    NetworkThreadPool(const NetworkThreadPool&) = delete;
    NetworkThreadPool& operator=(const NetworkThreadPool&) = delete;

    // Queues `job`. A job that needs a new thread when none can be made
    // waits for the threads there are; with none, it is not run and
    // `refused` is called at once with the reason ("no thread could be made
    // for it (Resource temporarily unavailable)").
    void run(std::function<void()> job, const std::function<void(const std::string&)>& refused);

    size_t threadsForTesting() const;
    // Threads waiting for a job.
    size_t idleForTesting() const;

private:
    static void* workerMain(void* pool);
    void work();

    const size_t _most;
    const size_t _stackBytes;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _ended;
    bool _stop = false;
    std::deque<std::function<void()>> _jobs;
    size_t _threads = 0;
    size_t _idle = 0;
};

}  // namespace network
}  // namespace mosaic
