// The `tessaro` executable: the command line, the engine application and
// the platform controller.

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/physics/ChipmunkBanner.h"
#include "shell/AppController.h"
#include "shell/AppDelegate.h"
#include "shell/ShellOptions.h"

namespace {

// The one engine application, made before main like every static: the
// engine finds it through Application::getInstance, and it outlives the
// controller so that the script engine goes last.
mosaic::AppDelegate tessaroApplication;

// The main thread's stack grows on demand up to the soft limit read at each
// growth, so raising it here lets a deeply nested scene recurse; a hard
// limit below it keeps what there is.
void raiseMainStack() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
    const rlim_t wanted = mosaic::ContentLimits::kMainStackBytes;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted ? wanted : limit.rlim_max;
    setrlimit(RLIMIT_STACK, &limit);
}

}  // namespace

namespace {

// Under an address-space limit (`ulimit -v`, a container's), each thread's
// own malloc arena reserves 64 MiB: the engine's, the script runtime's and
// the GL driver's threads would take half of a 4 GB limit before any
// content. A few arenas shared by all threads leave it to content.
constexpr int kMallocArenasUnderAddressLimit = 2;

void fitAllocatorToAddressLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, kMallocArenasUnderAddressLimit);
}

}  // namespace

int main(int argc, char** argv) {
    raiseMainStack();
    // Before any thread of the engine exists.
    fitAllocatorToAddressLimit();
    mosaic::quietChipmunkBanner();
    mosaic::ShellOptions options;
    std::string error;
    if (!mosaic::ShellOptions::parse(argc, argv, &options, &error)) {
        std::fprintf(stderr, "tessaro: %s\n%s", error.c_str(), mosaic::ShellOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(mosaic::ShellOptions::usage(), stdout);
        return 0;
    }
    int status = 0;
    {
        mosaic::AppController controller(options);
        status = controller.run();
    }
    return status;
}
