#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>

namespace mosaic {

class Scheduler;

// Runs slow work (reading, decoding, unzipping) off the engine thread. One
// queue and one worker per task type: tasks of a type run one after another
// in queue order, tasks of different types run in parallel. Each finished
// task's callback is posted to the engine thread through the scheduler.
class AsyncTaskPool {
public:
    using TaskCallBack = std::function<void(void*)>;
    // Answers the scheduler that completion callbacks are posted to. Called
    // on the worker threads.
    using SchedulerProvider = Scheduler* (*)();

    enum class TaskType {
        TASK_IO = 0,
        TASK_NETWORK = 1,
        TASK_OTHER = 2,
        TASK_MAX_TYPE = 3,
    };

    // The single pool, created (with its three workers) on first use.
    static AsyncTaskPool* getInstance();
    // Stops and joins the workers; tasks not yet started are dropped with
    // their callbacks. The next getInstance starts fresh workers.
    static void destroyInstance();

    // Where callbacks go; null restores the default, the director's scheduler.
    static void setSchedulerProvider(SchedulerProvider provider);

    // Drops the type's queued tasks and their callbacks. A running task
    // finishes and its callback is still posted.
    void stopTasks(TaskType type);

    // Queues the task on its type's worker; once it has run, callback
    // (callbackParam) runs on the engine thread during a later tick. An
    // unknown type is ignored. False when nothing was queued (an unknown
    // type, or a worker that is stopping): the callback will never run.
    bool enqueue(TaskType type, const TaskCallBack& callback, void* callbackParam, std::function<void()> task);

    struct AsyncTaskCallBack {
        TaskCallBack callback;
        void* callbackParam = nullptr;
    };

    // One task type: its queues and its worker.
    class ThreadTasks {
    public:
        ThreadTasks();
        ~ThreadTasks();

        ThreadTasks(const ThreadTasks&) = delete;
        ThreadTasks& operator=(const ThreadTasks&) = delete;

        bool enqueue(const TaskCallBack& callback, void* callbackParam, std::function<void()> task);
        void clear();

    private:
        void run();

        std::thread _thread;
        std::queue<std::function<void()>> _tasks;
        std::queue<AsyncTaskCallBack> _taskCallBacks;
        std::mutex _queueMutex;
        std::condition_variable _condition;
        bool _stop = false;
    };

private:
    AsyncTaskPool() = default;
    ~AsyncTaskPool() = default;  // members go in reverse type order: 2, 1, 0

    ThreadTasks* threadTasksFor(TaskType type);

    ThreadTasks _threadTasks[static_cast<int>(TaskType::TASK_MAX_TYPE)];
};

}  // namespace mosaic
