// The room the test main gives every binary, as the shell gives itself: the
// main stack raised, other threads and the programs it starts keeping the
// stacks they would have had.

#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/platform/linux/ProcessStart.h"
#include "support/ChildOfThisBinary.h"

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

// What the main stack can take below a point, from /proc/self/maps: the
// kernel's [stack] down to the soft limit or to the guard gap above the
// mapping below, whichever is nearer; a tool's own mapping touched only as
// far as it is mapped, holding what the tool took at the start.
constexpr uint64_t kMiB = uint64_t(1) << 20;
constexpr uint64_t kTop = 0x7ffff0000000;
constexpr uint64_t kKernelUsed = 0x10000;
constexpr uint64_t kToolUsed = 0x1000;

struct StackRoomCase {
    const char* name;
    uint64_t belowEnd;       // where the mapping below the stack ends, from the top
    bool kernelStack;        // the stack's mapping is the kernel's [stack]
    uint64_t softLimit;      // the limit now (raised)
    uint64_t startingLimit;  // the limit the process started with
    bool found;
    uint64_t grantable;
    uint64_t holds;
};

std::string stackRoomMaps(const StackRoomCase& c) {
    char text[1024];
    const uint64_t low = c.kernelStack ? kTop - 0x21000 : kTop - 0x3000;
    std::snprintf(
        text, sizeof text,
        "55d0c0000000-55d0c0021000 r--p 00000000 08:01 1 /usr/bin/tessaro\n"
        "%lx-%lx rw-p 00000000 00:00 0 \n"
        "%lx-%lx rw-p 00000000 00:00 0                          %s\n"
        "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0                  [vsyscall]\n",
        static_cast<unsigned long>(kTop - c.belowEnd - 0x1000),
        static_cast<unsigned long>(kTop - c.belowEnd), static_cast<unsigned long>(low),
        static_cast<unsigned long>(kTop), c.kernelStack ? "[stack]" : "");
    return text;
}

class StackRoomTable : public ::testing::TestWithParam<StackRoomCase> {};

TEST_P(StackRoomTable, TheRoomIsWhatTheMappingAndTheLimitsGrant) {
    const StackRoomCase& c = GetParam();
    const uint64_t point =
        c.found ? kTop - (c.kernelStack ? kKernelUsed : kToolUsed) : kTop + 0x1000;
    const MainStackRoom room =
        mainStackRoomBelow(stackRoomMaps(c), point, c.softLimit, c.startingLimit);
    EXPECT_EQ(room.found, c.found);
    EXPECT_EQ(room.kernelGrown, c.found && c.kernelStack);
    EXPECT_EQ(room.grantable, c.grantable);
    EXPECT_EQ(room.holds, c.holds);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, StackRoomTable,
    mosaic_params::Values(
        StackRoomCase{"KernelStackToItsLimit", 1024 * kMiB, true, 112 * kMiB, 8 * kMiB, true,
                      112 * kMiB - kKernelUsed, 112 * kMiB - kKernelUsed},
        StackRoomCase{"KernelStackToTheGuardGapOfAMappingWithinItsLimit", 20 * kMiB, true,
                      112 * kMiB, 8 * kMiB, true, 20 * kMiB - kStackGuardGapBytes - kKernelUsed,
                      20 * kMiB - kStackGuardGapBytes - kKernelUsed},
        StackRoomCase{"KernelStackUnlimitedToTheMappingBelow", 300 * kMiB, true, RLIM_INFINITY,
                      RLIM_INFINITY, true, 300 * kMiB - kStackGuardGapBytes - kKernelUsed,
                      300 * kMiB - kStackGuardGapBytes - kKernelUsed},
        StackRoomCase{"KernelStackAtTheGuardGapAlready", kKernelUsed + kStackGuardGapBytes / 2,
                      true, 112 * kMiB, 8 * kMiB, true, 0, 0},
        StackRoomCase{"ToolMappingHoldsTheStartingLimit", 64 * 1024 * kMiB, false, 112 * kMiB,
                      8 * kMiB, true, 0x3000 - kToolUsed, 8 * kMiB - kToolUsed},
        StackRoomCase{"ToolMappingHoldsAtMostWhatTheToolTakes", 64 * 1024 * kMiB, false, 112 * kMiB,
                      64 * kMiB, true, 0x3000 - kToolUsed, kToolMainStackBytes - kToolUsed},
        StackRoomCase{"ToolMappingUnderAnUnlimitedStart", 64 * 1024 * kMiB, false, RLIM_INFINITY,
                      RLIM_INFINITY, true, 0x3000 - kToolUsed, kToolMainStackBytes - kToolUsed},
        StackRoomCase{"APointInNoMapping", 1024 * kMiB, true, 112 * kMiB, 8 * kMiB, false, 0, 0}),
    [](const ::testing::TestParamInfo<StackRoomCase>& info) {
        return std::string(info.param.name);
    });

TEST(ProcessStart, TheMainStackOfThisProcessHoldsNoMoreThanItsLimit) {
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    const uint64_t holds = mainStackHoldsBelowHere();
    ASSERT_NE(holds, UINT64_MAX) << "the main thread's frame is in no mapping";
    EXPECT_GT(holds, uint64_t(1) << 20);
    if (limit.rlim_cur != RLIM_INFINITY) {
        EXPECT_LT(holds, uint64_t(limit.rlim_cur));
    }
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

// The arenas malloc has once many threads allocated at once: each holds what
// it allocated until all have, so without a bound each would have been given
// an arena of its own.
int arenasAfterManyThreadsAllocate() {
    constexpr int kThreads = 24;
    pthread_barrier_t allocated;
    if (pthread_barrier_init(&allocated, nullptr, kThreads) != 0) return -1;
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
    return mallocArenas();
}

int boundedArenas() {
    struct rlimit limit {};
    const bool addressLimited =
        getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    return static_cast<int>(addressLimited ? ContentLimits::kMaxMallocArenasUnderAddressLimit
                                           : ContentLimits::kMaxMallocArenas);
}

TEST(ProcessStart, ManyThreadsAllocatingAtOnceShareTheBoundedArenas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces malloc's arenas";
#endif
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max")))
        GTEST_SKIP() << "the environment sets its own bound";
    EXPECT_EQ(arenasAfterManyThreadsAllocate(), boundedArenas())
        << "the test main bounds the arenas as the shell does";
}

// Run by the table below in a child of this binary: what the process it
// started as gives its threads.
TEST(ProcessStart, DISABLED_SaysWhatItsThreadsGet) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_default_np(&attr), 0);
    size_t threadStack = 0;
    pthread_attr_getstacksize(&attr, &threadStack);
    pthread_attr_destroy(&attr);
    std::printf("thread stack %zu, arenas %d\n", threadStack, arenasAfterManyThreadsAllocate());
}

// A process started in each way the shell and the tests are started: by a
// shell of the usual stack limit, or as the child of a process that raised
// it (which inherits the raised limit, and glibc makes it every thread's
// default); with the environment's own bound of malloc's arenas or none.
struct ProcessStartRow {
    const char* name;
    bool startingStack;  // false: inherits the raised one
    const char* environment;
    int arenas;  // 0: the bound the process sets
};

class ProcessStartedAs : public ::testing::TestWithParam<ProcessStartRow> {};

TEST_P(ProcessStartedAs, ThreadsGetTheBoundedStackAndTheArenasTheirBound) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator replaces malloc's arenas";
#endif
    const ProcessStartRow& row = GetParam();
    std::string out;
    auto run = [&] {
        // The environment's bounds are the row's alone.
        out = testing::runInAChildOfThisBinary(
            "ProcessStart.DISABLED_SaysWhatItsThreadsGet",
            std::string("-u MALLOC_ARENA_MAX -u GLIBC_TUNABLES ") + row.environment);
    };
    if (row.startingStack)
        withStartingStackLimit(run);
    else
        run();
    size_t threadStack = 0;
    int arenas = -1;
    const size_t said = out.find("thread stack ");
    ASSERT_NE(said, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + said, "thread stack %zu, arenas %d", &threadStack, &arenas),
              2)
        << out;
    EXPECT_LE(threadStack, ContentLimits::kThreadStackBytes) << out;
    EXPECT_EQ(arenas, row.arenas ? row.arenas : boundedArenas()) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ProcessStartedAs,
    mosaic_params::Values(ProcessStartRow{"ByAShell", true, "", 0},
                          ProcessStartRow{"ByARaisedProcess", false, "", 0},
                          ProcessStartRow{"WithMallocArenaMax", true, "MALLOC_ARENA_MAX=1", 1},
                          ProcessStartRow{"WithTunablesArenaMax", false,
                                          "GLIBC_TUNABLES=glibc.malloc.arena_max=1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace process_start_test
}  // namespace mosaic
