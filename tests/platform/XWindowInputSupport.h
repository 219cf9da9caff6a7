#pragma once

// Real input and the screen's contents on an X display, for the window
// back end's tests: pointer moves and button presses go through the XTest
// extension as a user's would, and a window's pixels are read back from the
// X server, which holds what the screen shows. Kept apart from the test files
// so that Xlib's macros (None, Bool, Status...) stay out of them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mosaic {
namespace testing {

class XWindowInput {
public:
    // Connects to the display and finds the top-level window of that title.
    XWindowInput(const std::string& display, const std::string& windowTitle);
    ~XWindowInput();
    XWindowInput(const XWindowInput&) = delete;
    XWindowInput& operator=(const XWindowInput&) = delete;

    // Empty when ready; else why not (no display, no XTest, no such window).
    const std::string& problem() const { return _problem; }

    // The pointer to (x, y) in the window's coordinates.
    void moveTo(int x, int y);
    // X button numbers: 1 left, 2 middle, 3 right, 4/5 the wheel up/down,
    // 6/7 left/right.
    void press(int button);
    void release(int button);
    void click(int button) {
        press(button);
        release(button);
    }
    // Keys by their X key names ("a", "BackSpace"), to the window: it takes
    // the keyboard's focus first.
    void keyDown(const std::string& keyName);
    void keyUp(const std::string& keyName);
    // The server's key repeat: a held key repeats after delayMs, every
    // intervalMs.
    void setKeyRepeat(int delayMs, int intervalMs);
    // From this call on, counts the presses of a key the window is sent,
    // the server's repeats of a held key included (each repeat is a press).
    void watchKeyPresses();
    // The presses of that key counted so far (all the server has sent).
    int keyPressesSeen(const std::string& keyName);
    // Resizes the window as a window manager would, from outside the program.
    void resize(int width, int height);
    // Destroys the window from outside the program, as a killed compositor
    // or an xkill-like tool does.
    void destroyWindow();
    // RGB bytes of the window's top-left width x height pixels, top row
    // first, as the X server holds them; empty when they cannot be read.
    std::vector<uint8_t> screenRGB(int width, int height);

private:
    struct State;
    std::unique_ptr<State> _state;
    std::string _problem;
};

// The protocol errors a window loss test hands the program's handler.
enum class XErrorKind { Window, Drawable, Value };  // BadWindow, BadDrawable, BadValue

// The window library's own connection (the program's) making a request on
// its window (an unmap) and waiting for the answer: on a window destroyed
// from outside, the request's error reaches the program's handler at once,
// before any event poll takes the window's DestroyNotify. False, with no
// request made, when the connection has no handler of the program's
// (Xlib's own would end the process).
bool requestOnProgramWindow(void* glfwWindow);

// The program's protocol-error handler called as Xlib calls it, with an
// error of that kind about the window; false when there is none installed.
bool reportXErrorToProgram(void* glfwWindow, XErrorKind kind);

}  // namespace testing
}  // namespace mosaic
