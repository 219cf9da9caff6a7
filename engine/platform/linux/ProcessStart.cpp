#include "engine/platform/linux/ProcessStart.h"

#include <alloca.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/ContentBudget.h"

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

__attribute__((noinline)) void growMainStack() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
    size_t bytes = ContentLimits::kMainStackInUseBytes;
    // What start-up has used of it and the frames below this one: a margin.
    constexpr size_t kMargin = size_t(1) << 20;
    if (limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<size_t>(bytes,
                                 limit.rlim_cur > 2 * kMargin ? limit.rlim_cur - 2 * kMargin : 0);
    if (bytes == 0 || ProcessRoom::read().addressSpace < bytes + (size_t(64) << 20)) return;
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

void boundMallocArenas() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max"))) return;
    struct rlimit limit {};
    const bool addressLimited =
        getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    mallopt(M_ARENA_MAX,
            static_cast<int>(addressLimited ? ContentLimits::kMaxMallocArenasUnderAddressLimit
                                            : ContentLimits::kMaxMallocArenas));
}

}  // namespace mosaic
