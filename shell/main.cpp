// The `tessaro` executable: the command line, the engine application and
// the platform controller.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <system_error>

#include "engine/foundation/ContentBudget.h"
#include "engine/physics/ChipmunkBanner.h"
#include "engine/platform/linux/ProcessStart.h"
#include "shell/AppController.h"
#include "shell/AppDelegate.h"
#include "shell/ShellOptions.h"

namespace {

// The one engine application, made before main like every static: the
// engine finds it through Application::getInstance, and it outlives the
// controller so that the script engine goes last.
mosaic::AppDelegate tessaroApplication;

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
    const std::string room = made.empty()
                                 ? "the process has " + mosaic::ProcessRoom::read().describe()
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
    mosaic::raiseMainStack();
    mosaic::growMainStack();
    // Before any thread of the engine exists.
    mosaic::boundMallocArenas();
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
