#include "engine/platform/linux/XDisplayWatch.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#define GLFW_INCLUDE_NONE
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <atomic>

#include "engine/foundation/Log.h"

namespace mosaic {
namespace xdisplaywatch {

namespace {

// The kinds of protocol error that say a window or its drawable is gone.
constexpr int kLostWindowErrors[] = {BadWindow, BadDrawable};
// Other errors are logged by kind (error and request code), this many kinds.
constexpr unsigned kLoggedOtherErrorKinds = 16;

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIOErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
using CheckTypedWindowEvent = Bool (*)(Display*, Window, int, XEvent*);
using UnlockDisplay = void (*)(Display*);

struct XlibFunctions {
    SetErrorHandler setErrorHandler = nullptr;
    SetIOErrorHandler setIOErrorHandler = nullptr;
    SetIOErrorExitHandler setIOErrorExitHandler = nullptr;
    CheckTypedWindowEvent checkTypedWindowEvent = nullptr;
    UnlockDisplay unlockDisplay = nullptr;
};

// Xlib is the window library's, opened with it: it is found, not linked.
const XlibFunctions& xlib() {
    static const XlibFunctions functions = [] {
        XlibFunctions f;
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!library) return f;
        f.setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
        f.setIOErrorHandler =
            reinterpret_cast<SetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
        f.setIOErrorExitHandler =
            reinterpret_cast<SetIOErrorExitHandler>(dlsym(library, "XSetIOErrorExitHandler"));
        f.checkTypedWindowEvent =
            reinterpret_cast<CheckTypedWindowEvent>(dlsym(library, "XCheckTypedWindowEvent"));
        f.unlockDisplay = reinterpret_cast<UnlockDisplay>(dlsym(library, "XUnlockDisplay"));
        return f;
    }();
    return functions;
}

// Set from whichever thread met the error (the render thread's swap, the
// main thread's event poll); read by the view on the main thread.
std::atomic<const char*> watchLossReason{nullptr};
std::atomic<unsigned> watchLoggedKinds[kLoggedOtherErrorKinds];
// The window library's display, and the handler another library of the
// process (GTK's, on a display of its own) had installed before ours: Xlib
// keeps one handler for every display.
std::atomic<Display*> watchDisplay{nullptr};
std::atomic<XErrorHandler> watchOtherHandler{nullptr};

void recordLoss(const char* reason) {
    const char* none = nullptr;
    watchLossReason.compare_exchange_strong(none, reason);
}

// Xlib calls this for every protocol error; returning goes on as if the
// request had done nothing, which is what a request on a gone window did.
int onProtocolError(Display* display, XErrorEvent* event) {
    if (display != watchDisplay.load()) {
        const XErrorHandler other = watchOtherHandler.load();
        return other ? other(display, event) : 0;
    }
    for (int code : kLostWindowErrors) {
        if (event->error_code == code) {
            recordLoss("destroyed");
            return 0;
        }
    }
    const unsigned kind = (static_cast<unsigned>(event->error_code) << 8) | event->request_code;
    for (auto& logged : watchLoggedKinds) {
        unsigned expected = 0;
        if (logged.compare_exchange_strong(expected, kind + 1)) {
            log("GL view: X error %d of request %d.%d ignored", event->error_code,
                event->request_code, event->minor_code);
            break;
        }
        if (expected == kind + 1) break;
    }
    return 0;
}

// The connection broke. Xlib calls the exit handler right after; ours
// returns, which leaves the display marked dead (every later request on it
// returns at once) instead of ending the process.
int onConnectionLost(Display*) {
    recordLoss("connection to the X server lost");
    return 0;
}

// Xlib locks the display for the thread that met the broken connection
// before it calls the handlers, so that no other thread uses it while that
// one exits, and keeps it locked when the exit handler returns: the other
// threads (the main thread's event poll, the window's teardown) would wait
// for it forever. The lock goes with the thread's going on.
void onConnectionLostExit(Display* display, void*) {
    if (const auto unlock = xlib().unlockDisplay) unlock(display);
}

}  // namespace

bool watch(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    const XlibFunctions& f = xlib();
    if (!f.setErrorHandler) return false;
    // Xlib's own handler (what installing none gives), which ends the process.
    static const XErrorHandler xlibDefault = [&f] {
        const XErrorHandler current = f.setErrorHandler(nullptr);
        return f.setErrorHandler(current);
    }();
    watchDisplay.store(display);
    const XErrorHandler previous = f.setErrorHandler(onProtocolError);
    if (previous && previous != onProtocolError && previous != xlibDefault)
        watchOtherHandler.store(previous);
    // Only where Xlib lets the exit after a broken connection be replaced:
    // an IO error handler alone must not return, and there is no clean way
    // out of one on the thread that met it.
    if (display && f.setIOErrorHandler && f.setIOErrorExitHandler) {
        f.setIOErrorHandler(onConnectionLost);
        f.setIOErrorExitHandler(display, onConnectionLostExit, nullptr);
    }
    // A context made through EGL asks the server on a connection of its own
    // and keeps its errors to itself: the window's destruction is seen in
    // its events instead (GLFW selects them, and passes this one by).
    XEvent event;
    if (display && window && f.checkTypedWindowEvent && !windowLost() &&
        f.checkTypedWindowEvent(display, glfwGetX11Window(window), DestroyNotify, &event))
        recordLoss("destroyed");
    return true;
}

bool windowLost() {
    return watchLossReason.load() != nullptr;
}

const char* lossReason() {
    return watchLossReason.load();
}

void forgetLoss() {
    watchLossReason.store(nullptr);
    for (auto& logged : watchLoggedKinds) logged.store(0);
}

}  // namespace xdisplaywatch
}  // namespace mosaic

// Mesa's GLX software path asks for a window's size with XGetGeometry on
// every frame and uses the answer without looking at the status: for a
// window destroyed from outside the request fails, the sizes are whatever
// its stack held, and it allocates and copies frame buffers of that size
// (heap corruption, then a crash). The program (which exports this symbol)
// answers for Xlib: the real request, with every output zero when it fails.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned int* width, unsigned int* height, unsigned int* borderWidth,
                               unsigned int* depth) {
    using Real = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*,
                            unsigned int*, unsigned int*);
    static const Real real = [] {
        // Xlib's own definition (the program's comes first in the global scope).
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<Real>(dlsym(library, "XGetGeometry")) : nullptr;
    }();
    *root = 0;
    *x = *y = 0;
    *width = *height = *borderWidth = *depth = 0;
    if (!real) return 0;
    const Status status = real(display, drawable, root, x, y, width, height, borderWidth, depth);
    if (status == 0) {
        *root = 0;
        *x = *y = 0;
        *width = *height = *borderWidth = *depth = 0;
    }
    return status;
}
