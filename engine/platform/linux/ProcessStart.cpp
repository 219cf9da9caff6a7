#include "engine/platform/linux/ProcessStart.h"

#include <alloca.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"

namespace mosaic {

namespace {

// The soft stack limit the process started with, once raiseMainStack raised it.
bool g_stackRaised = false;
rlim_t g_startingStack = 0;
rlim_t g_raisedStack = 0;

void setSoftStackLimit(rlim_t soft) {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
    limit.rlim_cur = soft;
    setrlimit(RLIMIT_STACK, &limit);
}

void boundThreadStacks() {
    pthread_attr_t attr;
    if (pthread_getattr_default_np(&attr) != 0) return;
    size_t size = 0;
    if (pthread_attr_getstacksize(&attr, &size) == 0 && size > ContentLimits::kThreadStackBytes &&
        pthread_attr_setstacksize(&attr, ContentLimits::kThreadStackBytes) == 0)
        pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
}

}  // namespace

void raiseMainStack() {
    boundThreadStacks();
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
    const rlim_t wanted = ContentLimits::kMainStackBytes;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return;
    const rlim_t starting = limit.rlim_cur;
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted ? wanted : limit.rlim_max;
    if (setrlimit(RLIMIT_STACK, &limit) != 0) return;
    g_stackRaised = true;
    g_startingStack = starting;
    g_raisedStack = limit.rlim_cur;
}

MainStackRoom mainStackRoomBelow(const std::string& maps, uintptr_t point, uint64_t softLimit,
                                 uint64_t startingLimit) {
    MainStackRoom room;
    uintptr_t previousEnd = 0;
    for (size_t at = 0; at < maps.size();) {
        size_t end = maps.find('\n', at);
        if (end == std::string::npos) end = maps.size();
        const std::string line = maps.substr(at, end - at);
        at = end + 1;
        unsigned long low = 0, high = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &low, &high) != 2) continue;
        if (point < low || point >= high) {
            if (high <= point) previousEnd = high;
            continue;
        }
        room.found = true;
        room.kernelGrown = line.size() >= 7 && line.compare(line.size() - 7, 7, "[stack]") == 0;
        if (!room.kernelGrown) {
            // A tool's own mapping (valgrind's) grows by the tool's rules:
            // only what is mapped may be touched, and it holds what the
            // tool took from the limit the process started with (a later
            // raise is not the tool's).
            room.grantable = point - low;
            const uint64_t given = std::min<uint64_t>(startingLimit, kToolMainStackBytes);
            const uint64_t used = high - point;
            room.holds =
                given <= used ? room.grantable : std::max<uint64_t>(room.grantable, given - used);
            return room;
        }
        // The kernel grows the stack down to its limit from the top, short
        // of its guard gap above the mapping below it.
        uintptr_t lowest = previousEnd + kStackGuardGapBytes;
        if (softLimit != RLIM_INFINITY && high > softLimit)
            lowest = std::max<uintptr_t>(lowest, high - softLimit);
        room.grantable = room.holds = point > lowest ? point - lowest : 0;
        return room;
    }
    return room;
}

namespace {

MainStackRoom mainStackRoomAt(uintptr_t point) {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return {};
    std::string maps;
    if (FILE* file = std::fopen("/proc/self/maps", "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            maps.append(buffer, n);
        std::fclose(file);
    }
    return mainStackRoomBelow(maps, point, limit.rlim_cur,
                              g_stackRaised ? g_startingStack : limit.rlim_cur);
}

}  // namespace

__attribute__((noinline)) uint64_t mainStackHoldsBelowHere() {
    char here = 0;
    const MainStackRoom room = mainStackRoomAt(reinterpret_cast<uintptr_t>(&here));
    return room.found ? room.holds : UINT64_MAX;
}

__attribute__((noinline)) void growMainStack() {
    const size_t wanted = ContentLimits::kMainStackInUseBytes;
    char here = 0;
    const MainStackRoom room = mainStackRoomAt(reinterpret_cast<uintptr_t>(&here));
    // A mapping not found is taken to hold what its soft limit says.
    uint64_t holds = room.holds;
    if (!room.found) {
        struct rlimit limit {};
        holds = getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                    ? limit.rlim_cur
                    : wanted + kMainStackMarginBytes;
    }
    // What start-up has used of it and the frames below this one (the frame
    // loop's, the driver's): a margin, a quarter of a small stack.
    const size_t margin = size_t(std::min<uint64_t>(kMainStackMarginBytes, holds / 4));
    const size_t given = size_t(std::min<uint64_t>(holds - margin, SIZE_MAX));
    NestingBounds::fitToStack(given);
    if (given < wanted) {
        const NestingBounds most = NestingBounds::process();
        log("tessaro: the main stack holds %s (%s), less than the %s the deepest scenes and a "
            "script's recursion below them take: a node nests at most %zu levels below its "
            "scene, and %zu whose script class hooks entry, exit or cleanup in one line; a "
            "script recursing deeper is stopped%s",
            describeBytes(given).c_str(),
            !room.found        ? "its mapping not found, by its limit"
            : room.kernelGrown ? "its limit or the mapping below it"
                               : "a tool's own mapping, sized at the process's start",
            describeBytes(wanted).c_str(), most.nodeDepth, most.scriptNodeDepth,
            room.found && !room.kernelGrown ? " (under valgrind, --main-stacksize=N gives scenes N)"
                                            : "");
    }
    const size_t bytes = std::min(wanted, room.grantable > margin ? room.grantable - margin : 0);
    if (bytes == 0 || ProcessRoom::read().addressSpace < bytes + kMainStackGrowthRoomBytes) return;
    volatile char* lowest = static_cast<volatile char*>(alloca(bytes));
    lowest[0] = 0;
}

void withStartingStackLimit(const std::function<void()>& spawn) {
    // Lowering the soft limit only stops further growth of the main stack
    // for the moment of the spawn, which grows it by little.
    if (g_stackRaised) setSoftStackLimit(g_startingStack);
    spawn();
    if (g_stackRaised) setSoftStackLimit(g_raisedStack);
}

namespace {

// The threads of the arenas' making: each one's first allocation takes an
// arena of its own, and all of them are alive until every one started has
// taken one (so none reuses another's). The block is handed out, freed by
// the maker, so that the compiler keeps the allocation.
struct ArenaTakers {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    size_t arrived = 0;
    bool released = false;
    void* blocks[ContentLimits::kMaxMallocArenas] = {};
};

void* takeAnArena(void* all) {
    auto* takers = static_cast<ArenaTakers*>(all);
    void* block = std::malloc(1);
    pthread_mutex_lock(&takers->lock);
    takers->blocks[takers->arrived++] = block;
    pthread_cond_broadcast(&takers->changed);
    while (!takers->released) pthread_cond_wait(&takers->changed, &takers->lock);
    pthread_mutex_unlock(&takers->lock);
    return nullptr;
}

// Makes the arenas the bound allows now, so that their address space is
// taken at the start: an arena made later (a helper thread's first
// allocation) takes 64 MiB at once, and taken in the middle of a script
// heap's collection it can leave the collector no chunk.
void makeMallocArenas(size_t arenas) {
    const size_t threads = std::min(arenas > 1 ? arenas - 1 : 0, ContentLimits::kMaxMallocArenas);
    ArenaTakers takers;
    pthread_t made[ContentLimits::kMaxMallocArenas];
    size_t started = 0;
    while (started < threads && pthread_create(&made[started], nullptr, takeAnArena, &takers) == 0)
        ++started;
    pthread_mutex_lock(&takers.lock);
    while (takers.arrived < started) pthread_cond_wait(&takers.changed, &takers.lock);
    takers.released = true;
    pthread_cond_broadcast(&takers.changed);
    pthread_mutex_unlock(&takers.lock);
    for (size_t i = 0; i < started; ++i) pthread_join(made[i], nullptr);
    for (size_t i = 0; i < started; ++i) std::free(takers.blocks[i]);
}

}  // namespace

void boundMallocArenas() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max"))) return;
    struct rlimit limit {};
    const bool addressLimited =
        getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const size_t arenas = addressLimited ? ContentLimits::kMaxMallocArenasUnderAddressLimit
                                         : ContentLimits::kMaxMallocArenas;
    mallopt(M_ARENA_MAX, static_cast<int>(arenas));
    makeMallocArenas(arenas);
}

}  // namespace mosaic
