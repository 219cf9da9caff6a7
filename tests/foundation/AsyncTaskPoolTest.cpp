/*
 * Drives a pool that runs tasks on worker threads and hands their completion callbacks to a
 * scheduler. The test thread plays the engine: it enqueues work, then ticks the scheduler until a
 * callback has set a flag. Callbacks therefore run on the test thread and may write plain
 * variables, while values written by tasks are atomic or guarded by a mutex. Latches hold a task
 * at a known point, so that stopping or destroying the pool meets one running task and a known
 * queue. The last test takes the route through the director instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/foundation/AsyncTaskPool.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scene/Scene.h"
#include "foundation/DirectorTestSupport.h"

namespace mosaic {
namespace async_task_pool_test {

using TaskType = AsyncTaskPool::TaskType;

// The provider takes no arguments, so it can reach the current test's scheduler only through a
// global.
Scheduler* g_asyncPoolTestScheduler = nullptr;

Scheduler* asyncPoolTestSchedulerProvider() {
    return g_asyncPoolTestScheduler;
}

// A one-shot signal between threads; waits are bounded so a broken pool
// fails the test instead of hanging it.
class AsyncPoolTestLatch {
public:
    void open() {
        {
            // Set under the lock, so a waiter cannot check the flag, miss the change and then
            // sleep through the notification.
            std::lock_guard<std::mutex> lock(_mutex);
            _open = true;
        }
        _condition.notify_all();
    }
    bool wait() {
        std::unique_lock<std::mutex> lock(_mutex);
        // The predicate covers a latch opened before the wait began as well as spurious wake-ups.
        // After 20 seconds the result is false.
        return _condition.wait_for(lock, std::chrono::seconds(20), [this] { return _open; });
    }
    bool isOpen() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _open;
    }

private:
    std::mutex _mutex;
    std::condition_variable _condition;
    bool _open = false;
};

class AsyncTaskPoolTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_asyncPoolTestScheduler = new Scheduler();
        AsyncTaskPool::setSchedulerProvider(&asyncPoolTestSchedulerProvider);
        pool = AsyncTaskPool::getInstance();
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override {
        // The pool goes first: destroying it joins the running task, which may still post its
        // callback. Only then can the provider be cleared and the scheduler released.
        AsyncTaskPool::destroyInstance();
        AsyncTaskPool::setSchedulerProvider(nullptr);
        g_asyncPoolTestScheduler->release();
        g_asyncPoolTestScheduler = nullptr;
    }

    // Runs engine ticks until the condition holds (bounded).
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000; ++i) {
            // Callbacks run inside this update, on the calling thread, and the condition is
            // checked right after it. With at least 1 ms of sleep a round, 20000 rounds give up
            // after no less than 20 seconds.
            g_asyncPoolTestScheduler->update(0.0f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    AsyncTaskPool* pool = nullptr;
    // Taken when the fixture is built, on the same thread that later runs the test body and its
    // ticks.
    const std::thread::id engineThread = std::this_thread::get_id();
};

TEST_F(AsyncTaskPoolTestFixture, TasksOfOneTypeRunInOrderAndCallbacksRunOnTheEngineThread) {
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<int> completed;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    bool callbacksOnEngineThread = true;
    // The callbacks get pointers into this array, so it has to outlive the pumping below.
    int params[6] = {0, 1, 2, 3, 4, 5};

    for (int i = 0; i < 6; ++i) {
        pool->enqueue(
            TaskType::TASK_IO,
            [&](void* param) {
                if (std::this_thread::get_id() != engineThread) callbacksOnEngineThread = false;
                completed.push_back(*static_cast<int*>(param));
            },
            &params[i],
            [&, i] {
                // fetch_add returns the count before the increment, so anything but 0 means
                // another task is still inside. The sleep keeps each task there long enough for an
                // overlap to show.
                if (running.fetch_add(1) != 0) overlapped = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    ran.push_back(i);
                }
                running.fetch_sub(1);
            });
    }
    ASSERT_TRUE(pumpUntil([&] { return completed.size() == 6; }));
    // Read without the lock: once the sixth callback has arrived, the tasks that write this vector
    // are over.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(overlapped) << "tasks of one type never overlap";
    EXPECT_TRUE(callbacksOnEngineThread);
}

TEST_F(AsyncTaskPoolTestFixture, CallbacksWaitForAnEngineTick) {
    AsyncPoolTestLatch taskDone;
    bool called = false;
    pool->enqueue(TaskType::TASK_OTHER, [&](void*) { called = true; }, nullptr, [&] { taskDone.open(); });
    // Waiting on the latch and not with pumpUntil matters, because a tick here would deliver the
    // callback too early.
    ASSERT_TRUE(taskDone.wait());
    // The worker posts right after the task; wait for the post, without a tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(called);
    ASSERT_TRUE(pumpUntil([&] { return called; }));
}

TEST_F(AsyncTaskPoolTestFixture, DifferentTypesRunInParallel) {
    AsyncPoolTestLatch releasedByOther;
    std::atomic<bool> firstSawRelease{false};
    int done = 0;
    // The type-0 task can only finish early if the type-2 task runs meanwhile.
    pool->enqueue(TaskType::TASK_IO, [&](void*) { ++done; }, nullptr,
                  [&] { firstSawRelease = releasedByOther.wait(); });
    pool->enqueue(TaskType::TASK_OTHER, [&](void*) { ++done; }, nullptr, [&] { releasedByOther.open(); });
    ASSERT_TRUE(pumpUntil([&] { return done == 2; }));
    // If one worker served both types in turn, the first task would block the second, its wait
    // would time out and this would be false.
    EXPECT_TRUE(firstSawRelease);
}

TEST_F(AsyncTaskPoolTestFixture, StopTasksDropsQueuedTasksButTheRunningOneFinishes) {
    AsyncPoolTestLatch started;
    AsyncPoolTestLatch gate;
    std::atomic<bool> laterRan{false};
    bool runningCallback = false;
    bool laterCallback = false;

    pool->enqueue(TaskType::TASK_IO, [&](void*) { runningCallback = true; }, nullptr, [&] {
        // Signals that the worker has taken this task off the queue. Without that wait, stopTasks
        // could drop this one too, and its callback would never come.
        started.open();
        // Holds the worker, so the three tasks enqueued next are still queued when stopTasks is
        // called.
        gate.wait();
    });
    for (int i = 0; i < 3; ++i)
        pool->enqueue(TaskType::TASK_IO, [&](void*) { laterCallback = true; }, nullptr, [&] { laterRan = true; });
    ASSERT_TRUE(started.wait());

    pool->stopTasks(TaskType::TASK_IO);
    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return runningCallback; }));

    // The worker keeps serving the type; queue order means the dropped tasks
    // would have run before this one.
    bool probe = false;
    pool->enqueue(TaskType::TASK_IO, [&](void*) { probe = true; }, nullptr, [] {});
    ASSERT_TRUE(pumpUntil([&] { return probe; }));
    EXPECT_FALSE(laterRan);
    EXPECT_FALSE(laterCallback);
}

TEST_F(AsyncTaskPoolTestFixture, StopTasksLeavesOtherTypesAlone) {
    AsyncPoolTestLatch started;
    AsyncPoolTestLatch gate;
    std::atomic<bool> otherRan{false};
    bool otherCallback = false;
    // The null callback is allowed; the task itself still runs.
    pool->enqueue(TaskType::TASK_NETWORK, nullptr, nullptr, [&] {
        started.open();
        gate.wait();
    });
    pool->enqueue(TaskType::TASK_NETWORK, [&](void*) { otherCallback = true; }, nullptr, [&] { otherRan = true; });
    ASSERT_TRUE(started.wait());
    // One task of the network type is running and one is queued at this point; stopping the other
    // two types must lose neither.
    pool->stopTasks(TaskType::TASK_IO);
    pool->stopTasks(TaskType::TASK_OTHER);
    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return otherCallback; }));
    EXPECT_TRUE(otherRan);
}

TEST_F(AsyncTaskPoolTestFixture, DestroyJoinsTheRunningTaskAndDropsTheQueuedOnes) {
    AsyncPoolTestLatch started;
    AsyncPoolTestLatch gate;
    std::atomic<bool> finished{false};
    std::atomic<bool> queuedRan{false};
    bool runningCallback = false;
    bool queuedCallback = false;

    pool->enqueue(TaskType::TASK_IO, [&](void*) { runningCallback = true; }, nullptr, [&] {
        started.open();
        gate.wait();
        // Long enough that a destroy which did not join would return first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    // The gate opens only when shut-down discards this queued task: that is
    // the moment the queue is stopped, so nothing queued can start after it.
    auto opener = std::shared_ptr<int>(new int(0), [&gate](int* p) {
        delete p;
        gate.open();
    });
    pool->enqueue(TaskType::TASK_IO, [&](void*) { queuedCallback = true; }, nullptr,
                  [&queuedRan, opener] { queuedRan = true; });
    // Leaves the copy inside the queued task as the last owner. If this local one stayed,
    // discarding the task would not open the gate, and destroying the pool would wait for the
    // gate's timeout.
    opener.reset();
    // The first task must be running before the pool is destroyed, or it could be discarded as a
    // queued one.
    ASSERT_TRUE(started.wait());

    AsyncTaskPool::destroyInstance();
    EXPECT_TRUE(gate.isOpen());
    EXPECT_TRUE(finished) << "destroyInstance returns after the running task";
    EXPECT_FALSE(queuedRan);

    // The task that finished during shut-down still hands its callback back.
    g_asyncPoolTestScheduler->update(0.0f);
    EXPECT_TRUE(runningCallback);
    EXPECT_FALSE(queuedCallback);
}

TEST_F(AsyncTaskPoolTestFixture, AFreshPoolWorksAfterDestroy) {
    AsyncTaskPool::destroyInstance();
    // The fixture's pool pointer is stale after the destroy, so the test works with the new
    // instance only.
    AsyncTaskPool* fresh = AsyncTaskPool::getInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh, AsyncTaskPool::getInstance());
    bool called = false;
    fresh->enqueue(TaskType::TASK_OTHER, [&](void*) { called = true; }, nullptr, [] {});
    ASSERT_TRUE(pumpUntil([&] { return called; }));
}

TEST_F(AsyncTaskPoolTestFixture, FailingOrEmptyTasksDoNotStopTheWorker) {
    int value = 7;
    void* seen = nullptr;
    bool afterThrow = false;
    bool afterEmpty = false;
    // The exception has to be caught on the worker: one that escaped a thread would end the
    // process.
    pool->enqueue(TaskType::TASK_IO, [&](void* param) { seen = param; }, &value,
                  [] { throw std::runtime_error("decode failed"); });
    pool->enqueue(TaskType::TASK_IO, nullptr, nullptr, std::function<void()>());
    pool->enqueue(TaskType::TASK_IO, [&](void*) { afterEmpty = true; }, nullptr, std::function<void()>());
    pool->enqueue(TaskType::TASK_IO, [&](void*) { afterThrow = true; }, nullptr, [] {});
    // Tasks of one type complete in order, so once the last callback has run the earlier results
    // are final and need no more ticks.
    ASSERT_TRUE(pumpUntil([&] { return afterThrow; }));
    EXPECT_EQ(seen, &value) << "the failed task's callback still gets its parameter";
    EXPECT_TRUE(afterEmpty);
}

TEST_F(AsyncTaskPoolTestFixture, UnknownTaskTypesAreIgnored) {
    std::atomic<bool> ran{false};
    pool->enqueue(static_cast<TaskType>(7), nullptr, nullptr, [&] { ran = true; });
    pool->enqueue(TaskType::TASK_MAX_TYPE, nullptr, nullptr, [&] { ran = true; });
    // Values on both sides of the valid range are tried, since a type used unchecked as an index
    // would fail differently at either end.
    pool->stopTasks(static_cast<TaskType>(-1));
    pool->stopTasks(TaskType::TASK_MAX_TYPE);
    bool probe = false;
    pool->enqueue(TaskType::TASK_IO, [&](void*) { probe = true; }, nullptr, [] {});
    ASSERT_TRUE(pumpUntil([&] { return probe; }));
    EXPECT_FALSE(ran);
}

// Without a provider, completions go to the running director's scheduler.
class AsyncTaskPoolDirectorRoute : public testing::DirectorHarness {};

TEST_F(AsyncTaskPoolDirectorRoute, CallbacksRunInTheDirectorsFrames) {
    // Clears the provider so that the completion takes the default route.
    AsyncTaskPool::setSchedulerProvider(nullptr);
    director->runWithScene(Scene::create());
    tick();
    bool called = false;
    AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_IO, [&](void*) { called = true; }, nullptr, [] {});
    // Bounded like pumpUntil, but with whole director frames in place of bare scheduler updates.
    for (int i = 0; i < 20000 && !called; ++i) {
        tick();
        if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(called);
    // The director's reset (part of purging it) shuts the pool down.
}

}  // namespace async_task_pool_test
}  // namespace mosaic
