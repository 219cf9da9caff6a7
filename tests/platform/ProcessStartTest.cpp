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
#include <ostream>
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
// started as gives its threads, and the arenas it has before any of them
// allocates.
TEST(ProcessStart, DISABLED_SaysWhatItsThreadsGet) {
    const int atStart = mallocArenas();
    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_default_np(&attr), 0);
    size_t threadStack = 0;
    pthread_attr_getstacksize(&attr, &threadStack);
    pthread_attr_destroy(&attr);
    std::printf("thread stack %zu, arenas %d, at start %d\n", threadStack,
                arenasAfterManyThreadsAllocate(), atStart);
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
    // The soft stack limit it starts under, where not 0 (a player's
    // `ulimit -s`); raiseMainStack raises it, and its threads keep a
    // thread's stack.
    uint64_t stackLimit = 0;
};

void PrintTo(const ProcessStartRow& row, std::ostream* os) { *os << row.name; }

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
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    if (row.stackLimit) {
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < row.stackLimit)
            GTEST_SKIP() << "this machine's hard stack limit is below the row's";
        struct rlimit started = limit;
        started.rlim_cur = row.stackLimit;
        ASSERT_EQ(setrlimit(RLIMIT_STACK, &started), 0);
        run();
        ASSERT_EQ(setrlimit(RLIMIT_STACK, &limit), 0);
    } else if (row.startingStack) {
        withStartingStackLimit(run);
    } else {
        run();
    }
    size_t threadStack = 0;
    int arenas = -1, atStart = -1;
    const size_t said = out.find("thread stack ");
    ASSERT_NE(said, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + said, "thread stack %zu, arenas %d, at start %d",
                          &threadStack, &arenas, &atStart),
              3)
        << out;
    EXPECT_LE(threadStack, ContentLimits::kThreadStackBytes) << out;
    EXPECT_EQ(arenas, row.arenas ? row.arenas : boundedArenas()) << out;
    // All made at the start: one made later by a thread's first allocation
    // takes its 64 MiB of address space at once, whatever the process does.
    EXPECT_EQ(atStart, arenas) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ProcessStartedAs,
    mosaic_params::Values(ProcessStartRow{"ByAShell", true, "", 0},
                          ProcessStartRow{"ByARaisedProcess", false, "", 0},
                          ProcessStartRow{"WithMallocArenaMax", true, "MALLOC_ARENA_MAX=1", 1},
                          ProcessStartRow{"WithTunablesArenaMax", false,
                                          "GLIBC_TUNABLES=glibc.malloc.arena_max=1", 1},
                          ProcessStartRow{"UnderAPlayers16MiB", false, "", 0, uint64_t(16) << 20},
                          ProcessStartRow{"UnderAPlayers64MiB", false, "", 0, uint64_t(64) << 20}),
    [](const auto& info) { return std::string(info.param.name); });

size_t statusKiB(const char* key) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t value = 0;
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, length) == 0 && line[length] == ':')
            value = std::strtoull(line + length + 1, nullptr, 10);
    }
    std::fclose(status);
    return value;
}

// Run by the table below in a child of this binary: the stack limit (soft
// and hard, in KiB) and the address space left beyond what is mapped (in
// MiB) the row gives, then the shell's growth of its main stack, and what it
// mapped and left the nesting at.
TEST(ProcessStart, DISABLED_GrowsItsMainStack) {
    if (const char* kib = std::getenv("MOSAIC_TEST_STACK_KIB")) {
        const rlim_t bytes = rlim_t(std::strtoull(kib, nullptr, 10)) << 10;
        struct rlimit limit {bytes, bytes};
        ASSERT_EQ(setrlimit(RLIMIT_STACK, &limit), 0);
    }
    if (const char* mib = std::getenv("MOSAIC_TEST_ADDRESS_LEFT_MIB")) {
        const rlim_t bytes = (rlim_t(statusKiB("VmSize")) << 10) +
                             (rlim_t(std::strtoull(mib, nullptr, 10)) << 20);
        struct rlimit limit {bytes, bytes};
        ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    }
    growMainStack();
    const NestingBounds most = NestingBounds::process();
    std::printf("stack mapped %zu, nodes %zu, script nodes %zu\n", statusKiB("VmStk") << 10,
                most.nodeDepth, most.scriptNodeDepth);
}

// The shell's start under each stack limit a player's shell gives it, and
// with little address space left: the stack is mapped to what the deepest
// walks take where the limit and the room allow, never to its last byte
// (that growth would end the process), and the nesting follows what it
// holds, said in one line with its figure.
struct StackGrowthRow {
    const char* name;
    const char* environment;
    uint64_t limit;      // the stack's limit, 0: raised as the binary raised it
    bool grown;          // mapped to what the deepest walks take, or its limit's worth
    bool bounded;        // the nesting below the constants, and said
};

void PrintTo(const StackGrowthRow& row, std::ostream* os) { *os << row.name; }

class StackGrowth : public ::testing::TestWithParam<StackGrowthRow> {};

TEST_P(StackGrowth, MapsWhatTheWalksTakeAndBoundsTheNestingByWhatItHolds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps the stack its own way";
#endif
    const StackGrowthRow& row = GetParam();
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && row.limit == 0 &&
        limit.rlim_max < ContentLimits::kMainStackBytes)
        GTEST_SKIP() << "this machine's hard stack limit is below the raised one";
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < row.limit)
        GTEST_SKIP() << "this machine's hard stack limit is below the row's";
    int status = -1;
    const std::string out = testing::runInAChildOfThisBinary(
        "ProcessStart.DISABLED_GrowsItsMainStack", row.environment, &status);
    ASSERT_EQ(status, 0) << out;
    size_t mapped = 0, nodes = 0, scriptNodes = 0;
    const size_t said = out.find("stack mapped ");
    ASSERT_NE(said, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + said, "stack mapped %zu, nodes %zu, script nodes %zu",
                          &mapped, &nodes, &scriptNodes),
              3)
        << out;
    // What the child's start used of its stack before the growth: at most.
    constexpr uint64_t kUsedAtStart = uint64_t(64) << 10;
    const uint64_t holds = row.limit ? row.limit : ContentLimits::kMainStackBytes;
    const uint64_t given = holds - std::min(kMainStackMarginBytes, holds / 4);
    const size_t wanted = std::min<uint64_t>(ContentLimits::kMainStackInUseBytes, given);
    if (row.grown) {
        EXPECT_GE(mapped, wanted - kUsedAtStart) << out;
        EXPECT_LE(mapped, holds) << out;
    } else {
        EXPECT_LT(mapped, size_t(1) << 20) << "grown with no room beside it: " << out;
    }
    const size_t lines = out.find("tessaro: the main stack holds ") == std::string::npos ? 0 : 1;
    if (!row.bounded) {
        EXPECT_EQ(nodes, ContentLimits::kMaxNodeDepth) << out;
        EXPECT_EQ(scriptNodes, ContentLimits::kMaxScriptNodeDepth) << out;
        EXPECT_EQ(lines, 0u) << out;
        return;
    }
    // What it holds less what start-up used of it.
    const NestingBounds most = NestingBounds::forStack(given);
    const NestingBounds least = NestingBounds::forStack(given - kUsedAtStart);
    EXPECT_LE(nodes, most.nodeDepth) << out;
    EXPECT_GE(nodes, least.nodeDepth) << out;
    EXPECT_LE(scriptNodes, most.scriptNodeDepth) << out;
    EXPECT_GE(scriptNodes, least.scriptNodeDepth) << out;
    ASSERT_EQ(lines, 1u) << out;
    EXPECT_NE(out.find("a node nests at most " + std::to_string(nodes) + " levels"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("holds 0 bytes"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StackGrowth,
    mosaic_params::Values(
        StackGrowthRow{"Raised", "", 0, true, false},
        StackGrowthRow{"AHard16MiB", "MOSAIC_TEST_STACK_KIB=16384", 16 << 20, true, true},
        StackGrowthRow{"AHard8MiB", "MOSAIC_TEST_STACK_KIB=8192", 8 << 20, true, true},
        StackGrowthRow{"AHard256KiB", "MOSAIC_TEST_STACK_KIB=256", 256 << 10, true, true},
        StackGrowthRow{"LittleAddressSpaceLeft", "MOSAIC_TEST_ADDRESS_LEFT_MIB=48", 0, false,
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// The nesting a main stack holds: the constants where it holds what their
// walks take, each in proportion below that, a level at least.
struct NestingRow {
    const char* name;
    size_t bytes;
    size_t nodes;
    size_t scriptNodes;
};

void PrintTo(const NestingRow& row, std::ostream* os) { *os << row.name; }

constexpr size_t kInUse = ContentLimits::kMainStackInUseBytes;
constexpr size_t kNodes = ContentLimits::kMaxNodeDepth;
constexpr size_t kScriptNodes = ContentLimits::kMaxScriptNodeDepth;

class NestingForStack : public ::testing::TestWithParam<NestingRow> {};

TEST_P(NestingForStack, FollowsWhatTheStackHolds) {
    const NestingBounds bounds = NestingBounds::forStack(GetParam().bytes);
    // Within a level of the row's share (the stack's bytes are whole).
    EXPECT_NEAR(double(bounds.nodeDepth), double(GetParam().nodes), 1.0);
    EXPECT_NEAR(double(bounds.scriptNodeDepth), double(GetParam().scriptNodes), 1.0);
    EXPECT_LE(bounds.nodeDepth, kNodes);
}


INSTANTIATE_TEST_SUITE_P(
    Stacks, NestingForStack,
    mosaic_params::Values(NestingRow{"AllTheWalksTake", kInUse, kNodes, kScriptNodes},
                          NestingRow{"More", 4 * kInUse, kNodes, kScriptNodes},
                          NestingRow{"Half", kInUse / 2, kNodes / 2, kScriptNodes / 2},
                          NestingRow{"ATenth", kInUse / 10, kNodes / 10, kScriptNodes / 10},
                          NestingRow{"Nothing", 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace process_start_test
}  // namespace mosaic
