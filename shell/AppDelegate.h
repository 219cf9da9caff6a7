#pragma once

// The game's engine application: everything between the platform handing
// control to the engine and the game's own scripts running. The same start-up
// serves as the restart of the game: the script host calls
// applicationDidFinishLaunching again after each reset.

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

class EventListenerCustom;

class AppDelegate : public Application {
public:
    // One registration function of the fixed order; fn is null for a
    // binding module this build does not have (its place stays reserved).
    struct Registration {
        const char* name;
        sc_register_sth fn;
    };

    // What the hot-update check found at this start.
    enum class UpdateCheck {
        NoManifest,       // no manifest in the update folder: not searched
        Kept,             // the update is as new as the application or newer
        RemovedOlder,     // the application is newer: the folder was removed
        RemovedInvalid,   // a manifest did not parse or had no string "version"
    };

    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The version file's text: short version "." build number, no line end.
    std::string versionString();

    // The registration functions in their fixed order, one row a module.
    static const std::vector<Registration>& registrationOrder();
    // The studio's authority (TESSARO_CA_FILE, a PEM file) becomes the
    // engine's extra trusted one, so every transfer (XMLHttpRequest,
    // WebSocket, downloads, the asset manager, the shell's services) trusts
    // it beside the system's. Unset or empty: nothing changes.
    static void trustAuthorityFromEnvironment();

    // Compares dot-separated versions component by component as numbers
    // ("1.10" > "1.9", "2.0" == "2.0.0"); a component's non-digit tail
    // breaks ties by its text. Negative, zero or positive like strcmp.
    static int compareVersions(const std::string& a, const std::string& b);

    // The "version" string of a manifest text; false when the text is not a
    // JSON object or has no string member "version".
    static bool readManifestVersion(const std::string& text, std::string* version);

    // Steps of the start-up, public so the shell's tests can see them.
    UpdateCheck getLastUpdateCheck() const { return _lastUpdateCheck; }
    std::string getUpdateFolder() const;
    // How many times the start-up has run in this process.
    unsigned getLaunchCount() const { return _launchCount; }

    // True when script/jsb_boot.js or main.js failed to compile or threw in
    // the latest start-up (a restart runs them again): the run's exit status
    // says so.
    bool didStartScriptFail() const { return _startScriptFailed; }
    // The first failing start-up script's report, as the log got it; what a
    // window shows in place of the game. Empty when none failed.
    const std::string& getStartScriptReport() const { return _startScriptReport; }
    // Headless runs end at the first failing start-up script: nobody is
    // there to read what the game would show. A window stays open and shows
    // the failure's report in place of the game until it is closed.
    void setEndRunOnStartScriptFailure(bool end) { _endRunOnStartScriptFailure = end; }

    // The restart sequence of "restartGame" (a loading scene, then the reset
    // 0.02 s after it runs).
    void restartGame();

private:
    UpdateCheck prepareUpdateFolder();
    // Writes versionString() to the version file unless it already says so.
    void writeVersionFile();
    void addShellListeners();
    void removeShellListeners();
    // Marks the start as failed; with endRun, ends the run there (logging
    // endLine when given) and returns false.
    bool startScriptFailed(const char* endLine, bool endRun);
    // Stops what the failed game started and puts up the error's screen.
    void showStartScriptError();
    // A script's run ended for want of memory (ScriptingCore said the line):
    // its host goes, which frees all it held, and the error's screen shows
    // the line while the frames go on; a restart starts the game again.
    void scriptRunEnded(const std::string& line);

    EventListenerCustom* _captureListener = nullptr;
    EventListenerCustom* _restartListener = nullptr;
    UpdateCheck _lastUpdateCheck = UpdateCheck::NoManifest;
    unsigned _launchCount = 0;
    bool _startScriptFailed = false;
    std::string _startScriptReport;
    bool _endRunOnStartScriptFailure = false;
};

}  // namespace mosaic
