// The room the test main gives every binary, as the shell gives itself: the
// main stack raised, other threads and the programs it starts keeping the
// stacks they would have had.

#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/platform/linux/ProcessStart.h"

namespace mosaic {
namespace process_start_test {

size_t softStackLimit() {
    struct rlimit limit {};
    getrlimit(RLIMIT_STACK, &limit);
    return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : size_t(limit.rlim_cur);
}

// What a shell started now says its soft stack limit is, in KiB.
std::string childStackLimit() {
    FILE* child = popen("ulimit -S -s", "r");
    if (!child) return "";
    char line[64] = {0};
    if (!std::fgets(line, sizeof line, child)) line[0] = 0;
    pclose(child);
    std::string out = line;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

TEST(ProcessStart, TheMainStackIsRaisedAndThreadsAndChildrenKeepTheirs) {
    if (softStackLimit() != ContentLimits::kMainStackBytes)
        GTEST_SKIP() << "started without a stack limit below the raised one, or under a hard one";
    const std::string raised = std::to_string(ContentLimits::kMainStackBytes >> 10);
    EXPECT_EQ(childStackLimit(), raised) << "a child started directly inherits the raised limit";
    std::string started;
    withStartingStackLimit([&] { started = childStackLimit(); });
    EXPECT_NE(started, raised);
    EXPECT_FALSE(started.empty());
    EXPECT_EQ(softStackLimit(), ContentLimits::kMainStackBytes) << "raised again after the spawn";

    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_default_np(&attr), 0);
    size_t threadStack = 0;
    pthread_attr_getstacksize(&attr, &threadStack);
    pthread_attr_destroy(&attr);
    EXPECT_LE(threadStack, ContentLimits::kThreadStackBytes);
}

// The heaps malloc_info lists: one an arena.
int mallocArenas() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return -1;
    malloc_info(0, out);
    std::fclose(out);
    int arenas = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++arenas;
    std::free(text);
    return arenas;
}

TEST(ProcessStart, ManyThreadsAllocatingAtOnceShareTheBoundedArenas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces malloc's arenas";
#endif
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max")))
        GTEST_SKIP() << "the environment sets its own bound";
    struct rlimit limit {};
    const bool addressLimited =
        getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const int bound =
        static_cast<int>(addressLimited ? ContentLimits::kMaxMallocArenasUnderAddressLimit
                                        : ContentLimits::kMaxMallocArenas);
    // Each thread holds what it allocated until all have allocated, so
    // without a bound each would have been given an arena of its own.
    constexpr int kThreads = 24;
    pthread_barrier_t allocated;
    ASSERT_EQ(pthread_barrier_init(&allocated, nullptr, kThreads), 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&allocated] {
            std::vector<void*> blocks;
            for (int block = 0; block < 64; ++block) blocks.push_back(std::malloc(256));
            pthread_barrier_wait(&allocated);
            for (void* block : blocks) std::free(block);
        });
    }
    for (std::thread& thread : threads) thread.join();
    pthread_barrier_destroy(&allocated);
    EXPECT_EQ(mallocArenas(), bound) << "the test main bounds the arenas as the shell does";
}

}  // namespace process_start_test
}  // namespace mosaic
