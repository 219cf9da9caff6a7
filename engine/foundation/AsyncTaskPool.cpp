/*
 * Runs queued tasks on one worker thread per task type and hands each finished task's callback to
 * a scheduler. A request passes from the pool to its type's queues, where the worker wakes, takes
 * the task with its callback record, runs the task outside the lock and then posts the callback.
 * The two queues of a type move in step under one mutex, so their fronts belong to the same
 * request.
 */
#include "engine/foundation/AsyncTaskPool.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {

namespace {

AsyncTaskPool* asyncTaskPoolInstance = nullptr;

// The director's scheduler. Peeked, never created: a worker thread must not
// bring a director into being.
Scheduler* asyncTaskPoolDefaultScheduler() {
    Director* director = Director::peekInstance();
    return director ? director->getScheduler() : nullptr;
}

// Atomic because workers load it while another thread may be storing a new provider.
std::atomic<AsyncTaskPool::SchedulerProvider> asyncTaskPoolProvider{nullptr};

Scheduler* asyncTaskPoolScheduler() {
    AsyncTaskPool::SchedulerProvider provider = asyncTaskPoolProvider.load(std::memory_order_acquire);
    return provider ? provider() : asyncTaskPoolDefaultScheduler();
}

}  // namespace

// ---------------------------------------------------------------- pool

AsyncTaskPool* AsyncTaskPool::getInstance() {
    if (!asyncTaskPoolInstance) asyncTaskPoolInstance = new (std::nothrow) AsyncTaskPool();
    return asyncTaskPoolInstance;
}

// Blocks until the tasks now running have finished, because each worker is joined as its queue
// object is destroyed.
void AsyncTaskPool::destroyInstance() {
    AsyncTaskPool* pool = asyncTaskPoolInstance;
    asyncTaskPoolInstance = nullptr;
    delete pool;
}

void AsyncTaskPool::setSchedulerProvider(SchedulerProvider provider) {
    asyncTaskPoolProvider.store(provider, std::memory_order_release);
}

// Valid indexes are 0 to 2; TASK_MAX_TYPE itself is rejected, as it is the array's length.
AsyncTaskPool::ThreadTasks* AsyncTaskPool::threadTasksFor(TaskType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(TaskType::TASK_MAX_TYPE)) return nullptr;
    return &_threadTasks[index];
}

void AsyncTaskPool::stopTasks(TaskType type) {
    if (ThreadTasks* tasks = threadTasksFor(type)) tasks->clear();
}

bool AsyncTaskPool::enqueue(TaskType type, const TaskCallBack& callback, void* callbackParam,
                            std::function<void()> task) {
    ThreadTasks* tasks = threadTasksFor(type);
    return tasks != nullptr && tasks->enqueue(callback, callbackParam, std::move(task));
}

// ---------------------------------------------------------------- one task type

AsyncTaskPool::ThreadTasks::ThreadTasks() {
    // Started here, once the queues and the lock exist.
    try {
        _thread = std::thread(&ThreadTasks::run, this);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "AsyncTaskPool: cannot start a worker thread: %s\n", e.what());
        // Without its worker this type's tasks would queue up and never run, so the process ends
        // here.
        std::abort();
    }
}

// The stop flag and the emptied queues are set under one lock, so the worker wakes to find nothing
// to do and returns. The join must come before the members go, since the worker uses the mutex,
// queues and condition until it exits.
AsyncTaskPool::ThreadTasks::~ThreadTasks() {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _stop = true;
        std::queue<std::function<void()>>().swap(_tasks);
        std::queue<AsyncTaskCallBack>().swap(_taskCallBacks);
    }
    _condition.notify_all();
    if (_thread.joinable()) _thread.join();
}

bool AsyncTaskPool::ThreadTasks::enqueue(const TaskCallBack& callback, void* callbackParam,
                                         std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_stop) return false;
        // Push to both queues under the same lock, even when the callback is empty; a missing
        // record would pair later tasks with the wrong callbacks.
        _tasks.push(std::move(task));
        AsyncTaskCallBack record;
        record.callback = callback;
        record.callbackParam = callbackParam;
        _taskCallBacks.push(std::move(record));
    }
    _condition.notify_one();
    return true;
}

void AsyncTaskPool::ThreadTasks::clear() {
    std::lock_guard<std::mutex> lock(_queueMutex);
    std::queue<std::function<void()>>().swap(_tasks);
    std::queue<AsyncTaskCallBack>().swap(_taskCallBacks);
}

// The worker's loop. It holds the lock only while waiting and taking work, so a long task does not
// block enqueue or clear.
void AsyncTaskPool::ThreadTasks::run() {
    // Linux limits thread names to 15 characters; a longer name makes the call fail and leaves the
    // name unchanged.
    pthread_setname_np(pthread_self(), "mosaic-tasks");
    for (;;) {
        std::function<void()> task;
        AsyncTaskCallBack record;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            // The predicate covers spurious wakeups and also a notify sent before the worker began
            // to wait.
            _condition.wait(lock, [this] { return _stop || !_tasks.empty(); });
            if (_tasks.empty()) return;  // stopping, nothing left
            task = std::move(_tasks.front());
            _tasks.pop();
            record = std::move(_taskCallBacks.front());
            _taskCallBacks.pop();
        }

        if (task) {
            // An exception must not take the process down from a worker; the
            // callback still runs so the engine side is not left waiting.
            try {
                task();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "AsyncTaskPool: a task failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "AsyncTaskPool: a task failed\n");
            }
        }

        // A task without a callback is complete here and needs no scheduler.
        if (!record.callback) continue;
        Scheduler* scheduler = asyncTaskPoolScheduler();
        if (!scheduler) {
            std::fprintf(stderr, "AsyncTaskPool: no scheduler to hand a finished task back to\n");
            continue;
        }
        // The callback and its parameter are moved or copied into the closure, because record is
        // gone by the next pass of the loop.
        scheduler->performFunctionInMainThread(
            [callback = std::move(record.callback), param = record.callbackParam]() { callback(param); });
    }
}

}  // namespace mosaic
