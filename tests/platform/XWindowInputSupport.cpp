/*
 * Finds a window by title over its own X connection, feeds it fake input, and reads its key
 * presses and pixels back from the server. The constructor's checks leave _problem empty only when
 * the display, XTest and the window were all found, and every later operation does nothing once
 * _problem is set. Nothing clears _problem, so one bad key name or a destroyed window ends the
 * object's use. The two free functions at the end work on GLFW's connection instead, and act only
 * when a custom X error handler is installed there.
 */
#include "tests/platform/XWindowInputSupport.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#define GLFW_INCLUDE_NONE
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <map>

namespace mosaic {
namespace testing {

struct XWindowInput::State {
    Display* display = nullptr;
    Window window = 0;
    std::map<unsigned int, int> keyPresses;  // by key code
};

namespace {

// Searches depth first, testing a child's title before its descendants. The recursion matters
// because a window manager may put a program's window inside a frame, so it need not be a direct
// child of the root. The title must match exactly; with duplicates the first one met wins, and 0
// means none.
Window xWindowInputFind(Display* display, Window parent, const std::string& title) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
        if (!found) found = xWindowInputFind(display, children[i], title);
    }
    // Each level owns its child list and frees it only after its loop, since the recursion happens
    // while the list is in use.
    if (children) XFree(children);
    return found;
}

}  // namespace

XWindowInput::XWindowInput(const std::string& display, const std::string& windowTitle)
    : _state(std::make_unique<State>()) {
    _state->display = XOpenDisplay(display.c_str());
    if (!_state->display) {
        _problem = "cannot open display " + display;
        return;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(_state->display, &event, &error, &major, &minor)) {
        _problem = "the X server has no XTest extension";
        // The connection stays open here, and the destructor closes it.
        return;
    }
    _state->window = xWindowInputFind(_state->display, DefaultRootWindow(_state->display), windowTitle);
    if (!_state->window) _problem = "no window titled " + windowTitle;
}

XWindowInput::~XWindowInput() {
    // The display is null when opening it failed.
    if (_state->display) XCloseDisplay(_state->display);
}

void XWindowInput::moveTo(int x, int y) {
    if (!_problem.empty()) return;
    Display* display = _state->display;
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTest positions the pointer on the screen, not in a window, so the point is translated
    // first: with the window at (100, 50) on the root, (10, 20) becomes (110, 70).
    XTranslateCoordinates(display, _state->window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    // Waits until the server has processed the motion. False keeps queued events, which
    // keyPressesSeen still has to count; True would discard them.
    XSync(display, False);
}

void XWindowInput::press(int button) {
    if (!_problem.empty()) return;
    XTestFakeButtonEvent(_state->display, static_cast<unsigned int>(button), True, CurrentTime);
    XSync(_state->display, False);
}

void XWindowInput::release(int button) {
    if (!_problem.empty()) return;
    XTestFakeButtonEvent(_state->display, static_cast<unsigned int>(button), False, CurrentTime);
    XSync(_state->display, False);
}

namespace {

unsigned int xWindowInputKeyCode(Display* display, const std::string& keyName) {
    const KeySym sym = XStringToKeysym(keyName.c_str());
    // Gives 0 both for an unknown name and for a symbol that no key of the current keyboard
    // mapping produces. Modifiers are not part of a key code, so "a" and "A" normally give the
    // same one.
    return sym == NoSymbol ? 0u : XKeysymToKeycode(display, sym);
}

// A key goes down in the window (which takes the focus first) or up; an
// unknown key name is the input's problem.
void xWindowInputFakeKey(Display* display, Window window, const std::string& keyName, bool down,
                         std::string& problem) {
    const unsigned int code = xWindowInputKeyCode(display, keyName);
    if (!code) {
        problem = "no key named " + keyName;
        return;
    }
    // Fake keys go to whichever window has the focus, so it must move before the press. A release
    // leaves the focus alone.
    if (down) XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XSync(display, False);
}

}  // namespace

void XWindowInput::keyDown(const std::string& keyName) {
    if (_problem.empty()) xWindowInputFakeKey(_state->display, _state->window, keyName, true, _problem);
}

void XWindowInput::keyUp(const std::string& keyName) {
    if (_problem.empty()) xWindowInputFakeKey(_state->display, _state->window, keyName, false, _problem);
}

void XWindowInput::setKeyRepeat(int delayMs, int intervalMs) {
    if (!_problem.empty()) return;
    Display* display = _state->display;
    // Repeat must be on for the rate to matter. Both settings belong to the server, so they affect
    // its other clients and outlast this object.
    XAutoRepeatOn(display);
    if (!XkbSetAutoRepeatRate(display, XkbUseCoreKbd, static_cast<unsigned int>(delayMs),
                              static_cast<unsigned int>(intervalMs)))
        _problem = "the X server keeps its key repeat rate";
    XSync(display, False);
}

void XWindowInput::watchKeyPresses() {
    if (!_problem.empty()) return;
    // Key presses may be selected by any number of clients: this connection
    // hears what the window's own does.
    XSelectInput(_state->display, _state->window, KeyPressMask);
    // The server has the selection before this returns, so a press made afterwards is not missed.
    XSync(_state->display, False);
}

int XWindowInput::keyPressesSeen(const std::string& keyName) {
    if (!_problem.empty()) return 0;
    Display* display = _state->display;
    const unsigned int code = xWindowInputKeyCode(display, keyName);
    // Brings in what the server has already sent, so the loop below sees it without blocking.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // Counts every key, not just the one asked for, because draining removes the events. After
        // two presses of "a" and one of "b", asking for "a" gives 2 and a later call for "b" still
        // gives 1. Totals are never reset.
        if (event.type == KeyPress) ++_state->keyPresses[event.xkey.keycode];
    }
    return _state->keyPresses[code];
}

void XWindowInput::resize(int width, int height) {
    if (!_problem.empty()) return;
    XResizeWindow(_state->display, _state->window, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    XSync(_state->display, False);
}

void XWindowInput::destroyWindow() {
    if (!_problem.empty()) return;
    XDestroyWindow(_state->display, _state->window);
    XSync(_state->display, False);
    // Set last, so that later calls stop before using the dead window's id.
    _problem = "the window was destroyed";
}

std::vector<uint8_t> XWindowInput::screenRGB(int width, int height) {
    if (!_problem.empty() || width <= 0 || height <= 0) return {};
    XImage* image = XGetImage(_state->display, _state->window, 0, 0, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (!image) return {};
    // The channels by the visual's masks, whatever their order in a pixel.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        // Without this, a zero mask would keep the shift loop below running forever.
        if (!mask) return uint8_t{0};
        int shift = 0;
        while (!((mask >> shift) & 1ul)) ++shift;
        const unsigned long top = mask >> shift;
        // Scales the channel to 0..255, rounding down. With mask 0xF800, shift is 11 and top is
        // 31, so a channel value of 16 gives 16 * 255 / 31 = 131, and 31 gives 255.
        return static_cast<uint8_t>(((pixel & mask) >> shift) * 255ul / top);
    };
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb.push_back(channel(pixel, image->red_mask));
            rgb.push_back(channel(pixel, image->green_mask));
            rgb.push_back(channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return rgb;
}

namespace {

// The handler installed now, or null when it is Xlib's own.
XErrorHandler xWindowInputProgramHandler() {
    // Xlib has no call that only reads the handler. Passing null installs the default and returns
    // the current one; the next call puts that back and returns the default for comparison.
    const XErrorHandler current = XSetErrorHandler(nullptr);
    const XErrorHandler xlibDefault = XSetErrorHandler(current);
    return current == xlibDefault ? nullptr : current;
}

}  // namespace

bool requestOnProgramWindow(void* glfwWindow) {
    Display* display = glfwGetX11Display();
    if (!display || !glfwWindow || !xWindowInputProgramHandler()) return false;
    XUnmapWindow(display, glfwGetX11Window(static_cast<GLFWwindow*>(glfwWindow)));
    // The round trip makes any error from the unmap reach the handler before this returns.
    XSync(display, False);
    return true;
}

bool reportXErrorToProgram(void* glfwWindow, XErrorKind kind) {
    Display* display = glfwGetX11Display();
    const XErrorHandler handler = xWindowInputProgramHandler();
    if (!display || !glfwWindow || !handler) return false;
    // The event is built by hand and passed straight to the handler, so no request is sent and the
    // window is untouched.
    XErrorEvent event = {};
    event.type = 0;  // an error
    event.display = display;
    event.resourceid = glfwGetX11Window(static_cast<GLFWwindow*>(glfwWindow));
    event.serial = NextRequest(display);
    event.error_code = kind == XErrorKind::Window     ? BadWindow
                       : kind == XErrorKind::Drawable ? BadDrawable
                                                      : BadValue;
    event.request_code = kind == XErrorKind::Drawable ? X_CopyArea : X_UnmapWindow;
    handler(display, &event);
    return true;
}

}  // namespace testing
}  // namespace mosaic
