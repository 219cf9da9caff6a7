// The `tessaro` executable: the command line, the engine application and
// the platform controller.

#include <alloca.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <system_error>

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
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted ? wanted : limit.rlim_max;
    setrlimit(RLIMIT_STACK, &limit);
}

// The stack's mapping grows as it is first touched, and under an
// address-space limit a growth that finds no room is a SIGSEGV in the middle
// of a walk. Touched once now at the depth the deepest scene's walks take,
// it is mapped before the room is read (one page of it resident), so the
// account leaves it out and no walk meets the limit.
__attribute__((noinline)) void growMainStack() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
    size_t bytes = mosaic::ContentLimits::kMainStackInUseBytes;
    // What start-up has used of it and the frames below this one: a margin.
    constexpr size_t kMargin = size_t(1) << 20;
    if (limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<size_t>(bytes, limit.rlim_cur > 2 * kMargin ? limit.rlim_cur - 2 * kMargin : 0);
    if (bytes == 0 || mosaic::ProcessRoom::read().addressSpace < bytes + (size_t(64) << 20)) return;
    volatile char* lowest = static_cast<volatile char*>(alloca(bytes));
    lowest[0] = 0;
}

// glibc's malloc gives each new thread an arena of its own (64 MiB of
// address space) up to eight per core, and fixes that bound once eight
// exist: a game's hundred WebSockets would reserve gigabytes, and under an
// address-space limit (`ulimit -v`, a container's) the engine's, the script
// runtime's and the GL driver's threads would take half of 4 GB before any
// content. A few arenas serve the engine's threads, fewer under such a
// limit; a bound the user set in the environment stays.
void boundMallocArenas() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max"))) return;
    struct rlimit limit {};
    const bool addressLimited =
        getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    mallopt(
        M_ARENA_MAX,
        static_cast<int>(addressLimited ? mosaic::ContentLimits::kMaxMallocArenasUnderAddressLimit
                                        : mosaic::ContentLimits::kMaxMallocArenas));
}

// A process too small to make what it runs on (a thread, memory while it
// starts) ends with status 1 and one line naming what it could not make and
// the room it had, not an abort. Anything else thrown and not caught still
// aborts, as a fault to be found.
void sayWhatCouldNotBeMade() {
    const char* what = nullptr;
    std::string made;
    try {
        if (std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::resource_unavailable_try_again) {
            made = e.what();
            what = "a thread";
        }
    } catch (const std::bad_alloc&) {
        what = "the memory it asked for";
    } catch (...) {
    }
    if (!what) std::abort();
    std::fflush(stdout);
    // A thread is refused by the user's thread limit or for want of memory
    // for its stack: the line names the one that was met.
    const std::string room = made.empty() ? "the process has " + mosaic::ProcessRoom::read().describe()
                                          : mosaic::ProcessRoom::describeForThread();
    std::fprintf(stderr, "tessaro: cannot make %s (%s): %s\n", what,
                 made.empty() ? "out of memory" : made.c_str(), room.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // A peer that goes away (the X server killing the game's connection, a
    // socket's server) makes the next write fail: said and handled where it
    // is written, never a signal that ends the game before its line.
    signal(SIGPIPE, SIG_IGN);
    std::set_terminate(sayWhatCouldNotBeMade);
    raiseMainStack();
    growMainStack();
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
