#pragma once

// What Xlib does when a window's X display fails it, made survivable. By
// default a protocol error about a window destroyed from outside (a killed
// compositor, an xkill-like tool) prints and calls exit() from whichever
// thread met it, and a broken connection (the X server gone) does the same:
// the process's statics are torn down under the render thread still drawing,
// which ends in a crash. While a display is watched, such an error is only
// recorded: the window counts as lost, its view asks to close, and the game
// ends as a closed window does.
//
//   xdisplaywatch::watch(window);                 // each poll: GLFW may reset it
//   if (xdisplaywatch::windowLost()) ...          // the frames end

struct GLFWwindow;

namespace mosaic {
namespace xdisplaywatch {

// Installs the handlers for the window library's X display: again at each
// call, since GLFW puts Xlib's default back after its own requests. With a
// window, also takes its destruction from the events already come in. False
// when Xlib's functions cannot be found (no window was ever made).
bool watch(GLFWwindow* window = nullptr);

// Whether a watched window went away, and how ("destroyed", "connection to
// the X server lost"); null while none did.
bool windowLost();
const char* lossReason();

// Forgets a loss: the window library's next connection starts afresh.
void forgetLoss();

}  // namespace xdisplaywatch
}  // namespace mosaic
