#pragma once

// A resource root and a writable folder per test, the one engine
// application of the process, and a headless director for the shell's
// start-up tests.
//
//   class MyTest : public ShellStartupTest {};
//   TEST_F(MyTest, X) { writeFile("main.js", "..."); ASSERT_TRUE(launch()); ... }

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "shell/AppDelegate.h"
#include "shell/StartupScripts.h"
#include "support/SceneRenderHarness.h"
#include "support/ScriptEval.h"

namespace mosaic {

// The process's engine application, made on first use and shared by every
// test file of the binary (one inline definition: a copy per file would let
// the newest take over as the engine's application). Left alive at exit, like
// the executable's own.
inline AppDelegate*& shellTestAppSlot() {
    static AppDelegate* app = nullptr;
    return app;
}

// A scratch folder path of its own for each call in the process ("<tmp>/
// <kind>_<pid>_<n>/"; one counter for the whole binary, so no two test
// files hand out the same one).
inline std::string shellTestScratchDir(const std::string& kind) {
    static int counter = 0;
    return std::string(MOSAIC_TEST_TMP_DIR) + "/" + kind + "_" + std::to_string(getpid()) + "_" +
           std::to_string(++counter) + "/";
}

// The demo game, read from the source tree.
inline std::string shellTestDemoDir() { return std::string(MOSAIC_FIXTURES_DIR) + "/../../samples/demo/"; }
// The engine's start-up scripts (their "script/" folder), from the source tree.
inline std::string shellTestStartupDir() {
    return std::string(MOSAIC_FIXTURES_DIR) + "/../../engine/scripting/startup-scripts/";
}

inline std::string shellTestRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool shellTestExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline void shellTestMkdirs(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if ((i == path.size() || path[i] == '/') && !partial.empty()) mkdir(partial.c_str(), 0755);
        if (i < path.size()) partial.push_back(path[i]);
    }
}

// Empties a scratch folder. A process id comes round again in later runs:
// an update folder left by an earlier test of that id must not be taken for
// this one's.
inline void shellTestEmptyDir(const std::string& dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

inline AppDelegate* shellTestApp() {
    AppDelegate*& app = shellTestAppSlot();
    if (!app) {
        app = new AppDelegate();
        // The test binary is not beside the copies the build makes for tessaro.
        StartupScripts::setEngineFolder(shellTestStartupDir());
    }
    return app;
}

// Destroys the shared application (and with it the script host, which its
// destructor hands back); the next shellTestApp() makes a new one, as a
// second launch of the program in one process would.
inline void shellTestDropApp() {
    AppDelegate*& app = shellTestAppSlot();
    delete app;
    app = nullptr;
}

class ShellStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = shellTestScratchDir("shell");
        root = base + "root/";
        writable = base + "writable/";
        shellTestEmptyDir(base);
        shellTestMkdirs(root + "script");
        shellTestMkdirs(root + "res");
        shellTestMkdirs(writable);
        writeFile("script/jsb_prepare.js", shellTestRead(shellTestStartupDir() + "script/jsb_prepare.js"));
        writeFile("script/jsb_boot.js", shellTestRead(shellTestStartupDir() + "script/jsb_boot.js"));
        writeFile("res/project.manifest", "{\"version\": \"1.0.0\"}");
        writeFile("main.js", "var mainRan = true;");

        FileUtils* fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(root);
        fu->setWritablePath(writable);
        fu->setSearchPaths({root});
        fu->purgeCachedEntries();

        app = shellTestApp();
        // The app is shared: a launch through an AppController leaves it set
        // to end a headless run on a failing start-up script.
        app->setEndRunOnStartScriptFailure(false);
        core = ScriptingCore::getInstance();
        core->cleanup();
        core->initRegister();
        harness.reset(new testing::SceneRenderHarness(720, 480));
    }

    void TearDown() override {
        core->cleanup();
        core->initRegister();
        harness.reset();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    bool glReady() const { return harness && harness->ok(); }

    void writeFile(const std::string& rel, const std::string& text, const std::string& under = std::string()) {
        const std::string path = (under.empty() ? root : under) + rel;
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) shellTestMkdirs(path.substr(0, slash));
        std::ofstream(path, std::ios::binary) << text;
        FileUtils::getInstance()->purgeCachedEntries();
    }

    bool launch() { return app->applicationDidFinishLaunching(); }

    // Frames with real time passing, until done() or the limit.
    template <class F>
    bool stepUntil(F done, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Director::getInstance()->mainLoop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // The script value of an expression as text.
    std::string eval(const std::string& expr) { return testing::evalThroughHost(core, expr); }

    std::string base, root, writable;
    AppDelegate* app = nullptr;
    ScriptingCore* core = nullptr;
    std::unique_ptr<testing::SceneRenderHarness> harness;
};

}  // namespace mosaic
