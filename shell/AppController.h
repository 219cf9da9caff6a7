#pragma once

// The platform side of the application on Linux: builds the GL view (a
// window when a display exists, else headless, or headless on request),
// hands it to the director, starts the engine application and forwards the
// window's life-cycle changes. What is an orientation lock, a status bar, an
// idle timer or a backup exclusion on a phone is a logged no-op here.
//
//   AppDelegate app;                        // the engine application
//   AppController controller(options);
//   return controller.run();                // launch, frames, shut down
//
// Life cycle: minimised → applicationWillResignActive (director pause), then
// the engine application's background (through the GL view); restored → its
// foreground, then applicationDidBecomeActive (director resume). The
// keyboard focus changes nothing: an unfocused window is still on screen and
// plays on. Headless runs call the methods below directly.

#include <cstdint>
#include <memory>
#include <string>

#include "shell/ShellOptions.h"

namespace mosaic {

class GLViewImpl;
class RootViewController;

class AppController {
public:
    explicit AppController(ShellOptions options);
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The running controller, if any.
    static AppController* current();

    // The launch up to (not including) the engine application's run: file
    // roots, messaging registration, GL context attributes, the view, the
    // director. False (with the reason logged) when no view could be made.
    bool didFinishLaunching();
    // The launch, then Application::run until the frame limit, the window
    // closing or the game ending; then the engine shuts down. The process
    // exit status: 1 when the launch failed, a start-up script failed
    // (headless runs end there; a window stays until it is closed) or the
    // window went away from outside (destroyed, or the X server gone).
    int run();

    // Life cycle, as the window reports it (tests call them directly).
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate() {}
    void applicationDidReceiveMemoryWarning();
    // A URL that reopened the program, for the messaging kit.
    bool handleOpenURL(const std::string& url);
    // Backup exclusion does not exist on Linux: logged.
    void addNotBackUpiCloud();

    GLViewImpl* getGLView() const { return _view; }
    RootViewController* getViewController() const { return _viewController.get(); }
    const ShellOptions& getOptions() const { return _options; }
    // Frames written by --capture-every so far.
    uint64_t getCapturesWritten() const { return _capturesWritten; }
    const std::string& getLastCapturePath() const { return _lastCapture; }

private:
    void installCaptureHook();
    void installWindowCallbacks();
    void shutDown();

    ShellOptions _options;
    GLViewImpl* _view = nullptr;
    std::unique_ptr<RootViewController> _viewController;
    // The run's frame number of the last frame shown, and the one the next
    // capture is due at.
    uint64_t _framesSeen = 0;
    uint64_t _nextCapture = 0;
    uint64_t _capturesWritten = 0;
    std::string _lastCapture;
};

}  // namespace mosaic
