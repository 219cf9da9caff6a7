// The `tessaro` executable: the command line, the engine application and
// the platform controller.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// glibc's malloc gives each new thread an arena of its own (64 MiB of
// address space) up to eight per core, and fixes that bound once eight
// exist: a game's hundred WebSockets would reserve gigabytes and, under an
// address cap, fail their allocations. A few arenas serve the engine's
// threads; a bound the user set in the environment stays.
void boundMallocArenas() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max"))) return;
    mallopt(M_ARENA_MAX, static_cast<int>(mosaic::ContentLimits::kMaxMallocArenas));
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread of the engine exists.
    boundMallocArenas();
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
