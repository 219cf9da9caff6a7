#pragma once

// The WebKitGTK back end of the web view widget. A library of its own above
// the engine (GTK and WebKit never reach the engine's headers): the shell
// installs it when it runs in a window.

namespace mosaic {
namespace experimental {
namespace ui {

// Opens GTK on the current display and makes every web view made from now
// on a WebKit view in an undecorated GTK window kept over the GL window at
// the widget's frame. False (nothing changed) when GTK cannot open a display.
bool installGtkWebViewBackend();
// Goes back to the recording back end for new web views.
void uninstallGtkWebViewBackend();

// Runs GTK's pending work (page loads, script results, drawing) and keeps
// the windows over the GL window when it moved. The director's scheduler
// runs it every frame while a GTK web view exists; tests without frames call
// it themselves. Returns the number of live GTK web views.
int pumpGtkWebViews();

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
