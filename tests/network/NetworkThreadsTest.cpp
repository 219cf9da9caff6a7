#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "engine/network/NetworkThreads.h"

namespace network_threads_test {

using mosaic::network::refuseNetworkThreadsForTesting;
using mosaic::network::startNetworkThread;

// What a started thread saw of itself.
struct Seen {
    std::atomic<bool> ran{false};
    std::atomic<size_t> stack{0};
    std::atomic<int> detachState{-1};
};

void* look(void* arg) {
    Seen* seen = static_cast<Seen*>(arg);
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        size_t stack = 0;
        int state = -1;
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_getdetachstate(&attr, &state);
        pthread_attr_destroy(&attr);
        seen->stack = stack;
        seen->detachState = state;
    }
    seen->ran = true;
    return nullptr;
}

bool waitFor(const std::atomic<bool>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A network thread runs on the stack asked for (not a default 8 MiB),
// joinable or detached as asked.
struct StartCase {
    const char* name;
    size_t stackBytes;
    bool detached;
};

class NetworkThreadStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(NetworkThreadStartTest, RunsOnTheStackAskedFor) {
    const StartCase& c = GetParam();
    Seen seen;
    pthread_t thread;
    ASSERT_EQ(startNetworkThread(&thread, c.stackBytes, &look, &seen, c.detached), 0);
    if (!c.detached) pthread_join(thread, nullptr);
    ASSERT_TRUE(waitFor(seen.ran));
    // glibc may give a cached stack of up to four times the size asked.
    EXPECT_GE(seen.stack, c.stackBytes);
    EXPECT_LE(seen.stack, 4 * c.stackBytes);
    EXPECT_EQ(seen.detachState, c.detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
}

INSTANTIATE_TEST_SUITE_P(Threads, NetworkThreadStartTest,
                         mosaic_params::Values(StartCase{"small_joined", size_t(256) << 10, false},
                                               StartCase{"small_detached", size_t(256) << 10, true},
                                               StartCase{"large_joined", size_t(2) << 20, false}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             return std::string(info.param.name);
                         });

// Refused as the system refuses when it has no thread left: the error
// number, and nothing runs; restored, a thread starts again.
TEST(NetworkThreadRefusalTest, RefusedThreadsSayEagainAndRunNothing) {
    Seen seen;
    pthread_t thread;
    refuseNetworkThreadsForTesting(true);
    const int refused = startNetworkThread(&thread, size_t(256) << 10, &look, &seen, false);
    refuseNetworkThreadsForTesting(false);
    EXPECT_EQ(refused, EAGAIN);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(seen.ran);
    ASSERT_EQ(startNetworkThread(&thread, size_t(256) << 10, &look, &seen, false), 0);
    pthread_join(thread, nullptr);
    EXPECT_TRUE(seen.ran);
}

}  // namespace network_threads_test
