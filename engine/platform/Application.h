#pragma once

#include <string>

#include "engine/platform/ApplicationProtocol.h"

namespace mosaic {

// The engine's view of the running program. The game shell's single
// application object derives from it and supplies the launch and
// background/foreground handlers; `run` starts the frames.
class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;

    // The application object; null before it is constructed.
    static Application* getInstance();

    // Calls applicationDidFinishLaunching; when that answers true, starts the
    // frame clock and runs frames until the engine ends (or the clock's frame
    // limit is reached). Always answers 0.
    virtual int run();

    // Hands the interval to the frame clock, which restarts its ticking.
    void setAnimationInterval(float interval) override;

    // From the environment's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    LanguageType getCurrentLanguage() override;
    // The language code, two letters for the languages the engine knows. The
    // text stays valid until the next call.
    const char* getCurrentLanguageCode() override;
    Platform getTargetPlatform() override { return Platform::OS_LINUX; }
    // "CFBundleShortVersionString" of the "Info.plist" in the resource root;
    // empty when there is none.
    std::string getVersion() override;
    // Starts `xdg-open` with the URL as its one argument (no shell); true
    // when it started.
    bool openURL(const std::string& url) override;
    // No effect on this platform.
    virtual void applicationScreenSizeChanged(int newWidth, int newHeight) {}

protected:
    static Application* s_sharedApplication;
};

}  // namespace mosaic
