#include "engine/platform/linux/ProcessStart.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "engine/foundation/ContentBudget.h"

namespace mosaic {

void raiseMainStack() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
    const rlim_t wanted = ContentLimits::kMainStackBytes;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return;
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted ? wanted : limit.rlim_max;
    setrlimit(RLIMIT_STACK, &limit);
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
