#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/NetworkThreads.h"

namespace network_threads_test {

using mosaic::network::NetworkThreadPool;
using mosaic::network::refuseNetworkThreadsForTesting;

// What a table of jobs saw: the order they began in, the most at once, the
// stack of the thread each ran on.
struct Seen {
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> done{0};
    std::vector<size_t> stacks;
};

std::function<void()> job(Seen& seen, int index, int milliseconds) {
    return [&seen, index, milliseconds] {
        const int now = ++seen.running;
        int most = seen.most.load();
        while (now > most && !seen.most.compare_exchange_weak(most, now)) {
        }
        pthread_attr_t attr;
        size_t stack = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstacksize(&attr, &stack);
            pthread_attr_destroy(&attr);
        }
        {
            std::lock_guard<std::mutex> lock(seen.mutex);
            seen.order.push_back(index);
            seen.stacks.push_back(stack);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        --seen.running;
        ++seen.done;
    };
}

bool waitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

const auto kNotRefused = [](const std::string& why) { ADD_FAILURE() << "refused: " << why; };

// Jobs beyond the pool's threads wait and run in the order given, never more
// at once than the pool's bound, each on a stack of the size asked.
struct PoolCase {
    const char* name;
    size_t threads;
    int jobs;
};

class NetworkThreadPoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(NetworkThreadPoolTest, RunsEveryJobWithinItsThreads) {
    const PoolCase& c = GetParam();
    const size_t stack = size_t(256) << 10;
    Seen seen;
    {
        NetworkThreadPool pool(c.threads, stack);
        for (int i = 0; i < c.jobs; ++i) pool.run(job(seen, i, 20), kNotRefused);
        ASSERT_TRUE(waitFor([&] { return seen.done == c.jobs; })) << seen.done;
        EXPECT_EQ(pool.threadsForTesting(), std::min<size_t>(c.threads, c.jobs));
    }
    EXPECT_EQ(seen.most, static_cast<int>(std::min<size_t>(c.threads, c.jobs)));
    for (size_t each : seen.stacks) EXPECT_EQ(each, stack);
    if (c.threads == 1) {
        // One thread: strictly one after the other, in the order given.
        std::vector<int> given(c.jobs);
        for (int i = 0; i < c.jobs; ++i) given[i] = i;
        EXPECT_EQ(seen.order, given);
    }
}

INSTANTIATE_TEST_SUITE_P(Pools, NetworkThreadPoolTest,
                         mosaic_params::Values(PoolCase{"one_thread", 1, 12},
                                               PoolCase{"three_threads", 3, 12},
                                               PoolCase{"more_threads_than_jobs", 8, 3}),
                         [](const ::testing::TestParamInfo<PoolCase>& info) {
                             return std::string(info.param.name);
                         });

// A thread the system will not make: with none in the pool the job is
// refused at once with the reason and never runs; beside a thread the pool
// has, it waits for that one.
TEST(NetworkThreadPoolRefusalTest, NoThreadIsTheJobsRefusalUnlessOneRuns) {
    Seen seen;
    std::vector<std::string> refusals;
    const auto refused = [&](const std::string& why) { refusals.push_back(why); };
    {
        NetworkThreadPool pool(4, size_t(256) << 10);
        refuseNetworkThreadsForTesting(true);
        pool.run(job(seen, 0, 0), refused);
        refuseNetworkThreadsForTesting(false);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0], "no thread could be made for it (Resource temporarily unavailable)");
        EXPECT_EQ(pool.threadsForTesting(), 0u);

        pool.run(job(seen, 1, 100), refused);
        refuseNetworkThreadsForTesting(true);
        pool.run(job(seen, 2, 0), refused);
        pool.run(job(seen, 3, 0), refused);
        refuseNetworkThreadsForTesting(false);
        ASSERT_TRUE(waitFor([&] { return seen.done == 3; }));
        EXPECT_EQ(pool.threadsForTesting(), 1u);
    }
    EXPECT_EQ(refusals.size(), 1u);
    EXPECT_EQ(seen.order, (std::vector<int>{1, 2, 3}));
}

// A job given while a thread of the pool waits for one goes to that thread:
// no second is made however many the pool may have.
TEST(NetworkThreadPoolIdleTest, AnIdleThreadTakesTheNextJob) {
    Seen seen;
    NetworkThreadPool pool(4, size_t(256) << 10);
    for (int i = 0; i < 3; ++i) {
        pool.run(job(seen, i, 0), kNotRefused);
        ASSERT_TRUE(waitFor([&] {
            return seen.done == i + 1 && pool.idleForTesting() == pool.threadsForTesting();
        }));
        EXPECT_EQ(pool.threadsForTesting(), 1u) << "job " << i;
    }
}

}  // namespace network_threads_test
