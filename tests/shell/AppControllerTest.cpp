/*
 * Tests the desktop shell from its command line up to complete runs of the program. The first part
 * feeds argument lists to ShellOptions::parse and checks the parsed fields, the refusals and the
 * help text. The second part drives an AppController over a headless view: a launch that fails,
 * one that succeeds, a run with a frame limit and captures, life cycle events, services called
 * from script, and two applications one after the other in one process. The application, director,
 * frame clock and scripting core are shared by the whole process, so the fixture resets them
 * around each test and the order of teardown matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/FrameClock.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/platform/linux/LazyLibrary.h"
#include "shell/AppController.h"
#include "shell/JavaScriptObjCBridge.h"
#include "shell/RootViewController.h"
#include "shell/ShellOptions.h"
#include "shell/ShellTestSupport.h"

namespace mosaic {
namespace app_controller_test {

// One command line and what parse() makes of it.
struct ShellOptionsCase {
    std::vector<std::string> args;
    bool ok;
    // Not read for accepted rows, which leave it empty.
    const char* error;  // a part of the message, for the refused ones
};

class ShellOptionsTest : public ::testing::TestWithParam<ShellOptionsCase> {};

// The error text is streamed into the first check, so a command line that is refused unexpectedly
// shows its reason.
TEST_P(ShellOptionsTest, AcceptsTheCommandLineOrSaysWhy) {
    const ShellOptionsCase& c = GetParam();
    ShellOptions o;
    std::string error;
    EXPECT_EQ(ShellOptions::parse(c.args, &o, &error), c.ok) << error;
    if (!c.ok) {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Tests are named by row index, because the arguments contain characters that GoogleTest does not
// allow in a name; the "-x" row is case7, and a row inserted above it shifts that number. In
// "0x200" the x separates width from height, so it is refused for a width of 0. "5x" shows that
// the whole text has to be a number, and the long row of nines is more than a 64-bit integer can
// hold.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellOptionsTest,
    mosaic_params::Values(ShellOptionsCase{{}, true, ""},
                      ShellOptionsCase{{"--resources", "a", "--writable", "b", "--headless", "--size", "320x200",
                                        "--frames", "5", "--fixed-step", "--capture-every", "2", "--capture-dir", "c"},
                                       true, ""},
                      ShellOptionsCase{{"--bogus"}, false, "unknown option \"--bogus\""},
                      // A folder alone is the game's folder.
                      ShellOptionsCase{{"mygame/", "--headless"}, true, ""},
                      ShellOptionsCase{{"a", "b"}, false, "two game folders: \"a\" and \"b\""},
                      ShellOptionsCase{{"--resources", "a", "b"}, false, "two game folders: \"a\" and \"b\""},
                      ShellOptionsCase{{"a", "--resources", "b"}, false, "two game folders"},
                      ShellOptionsCase{{"-x"}, false, "unknown option \"-x\""},
                      ShellOptionsCase{{"--resources"}, false, "--resources needs a folder"},
                      ShellOptionsCase{{"--size", "320"}, false, "WIDTHxHEIGHT"},
                      ShellOptionsCase{{"--size", "0x200"}, false, "WIDTHxHEIGHT"},
                      ShellOptionsCase{{"--size", "320x-2"}, false, "WIDTHxHEIGHT"},
                      ShellOptionsCase{{"--size", "99999x2"}, false, "WIDTHxHEIGHT"},
                      ShellOptionsCase{{"--frames", "ten"}, false, "--frames needs a positive whole number"},
                      ShellOptionsCase{{"--frames", "0"}, false, "--frames needs a positive whole number"},
                      ShellOptionsCase{{"--frames", "5x"}, false, "--frames needs"},
                      ShellOptionsCase{{"--frames", "99999999999999999999999"}, false, "--frames needs"},
                      ShellOptionsCase{{"--frames"}, false, "--frames needs"},
                      ShellOptionsCase{{"--capture-every", "3"}, false, "--capture-every needs --capture-dir"},
                      ShellOptionsCase{{"--capture-dir", "x"}, false, "--capture-dir needs --capture-every"}),
    [](const ::testing::TestParamInfo<ShellOptionsCase>& i) { return "case" + std::to_string(i.index); });

// A file given as the game: its folder's main script plays that folder, any
// other file is refused with the folder that holds it. Paths are made under
// a folder of the test's own ("@" in a row).
struct ShellGameFileCase {
    // Each argument may contain one "@", which expand() turns into the test's folder at run time.
    std::vector<std::string> args;
    bool ok;
    const char* expected;  // the game folder taken, or a part of the refusal
};

class ShellGameFileTest : public ::testing::TestWithParam<ShellGameFileCase> {
protected:
    // Builds the folder tree on first use and returns the same path afterwards, since the static
    // is initialised once per process. The process id in the name keeps test programs that run
    // side by side out of each other's files.
    static std::string root() {
        static const std::string path = [] {
            std::string r = ::testing::TempDir() + "shell_game_file_" + std::to_string(getpid());
            mkdir(r.c_str(), 0755);
            mkdir((r + "/mygame").c_str(), 0755);
            mkdir((r + "/mygame/src").c_str(), 0755);
            // Two main scripts, one of them a .jsc in a subfolder, and one file that is not a main
            // script. gone.js from the table is left out on purpose, as its row needs a path that
            // does not exist.
            for (const char* file : {"/mygame/main.js", "/mygame/level.js", "/mygame/src/main.jsc"})
                std::ofstream(r + file) << "cc.log('x');\n";
            return r;
        }();
        return path;
    }
    // Replaces only the first "@" and returns text without one unchanged, so options such as
    // "--headless" pass through. With the folder /tmp/t, "@/mygame" becomes "/tmp/t/mygame".
    static std::string expand(std::string text) {
        const size_t at = text.find('@');
        return at == std::string::npos ? text : text.replace(at, 1, root());
    }
};

// Accepted rows compare the game folder exactly, so a final slash given by the user has to be
// kept. Refused rows look for two separate parts of the message.
TEST_P(ShellGameFileTest, PlaysTheFolderOfMainOrNamesTheFolderToGive) {
    const ShellGameFileCase& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(expand(a));
    ShellOptions o;
    std::string error;
    // An ASSERT, because the branches below only make sense when the outcome is the expected one.
    ASSERT_EQ(ShellOptions::parse(args, &o, &error), c.ok) << error;
    if (c.ok) {
        // For "@/mygame/main.js" the file name is cut off and "@/mygame" remains; for src/main.jsc
        // the folder is the one that directly holds the file, not the game folder above it.
        EXPECT_EQ(o.resources, expand(c.expected));
    } else {
        EXPECT_NE(error.find(expand(c.expected)), std::string::npos) << error;
        EXPECT_NE(error.find("is a file, not a game folder"), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShellGameFileTest,
    mosaic_params::Values(ShellGameFileCase{{"@/mygame/main.js"}, true, "@/mygame"},
                      ShellGameFileCase{{"--resources", "@/mygame/main.js", "--headless"}, true, "@/mygame"},
                      ShellGameFileCase{{"@/mygame/src/main.jsc"}, true, "@/mygame/src"},
                      ShellGameFileCase{{"@/mygame"}, true, "@/mygame"},
                      ShellGameFileCase{{"@/mygame/"}, true, "@/mygame/"},
                      // Nothing there: taken as a folder, which the shell then says is missing.
                      ShellGameFileCase{{"@/mygame/gone.js"}, true, "@/mygame/gone.js"},
                      ShellGameFileCase{{"@/mygame/level.js"}, false, "\"@/mygame\" holds this file"},
                      ShellGameFileCase{{"--resources", "@/mygame/level.js"}, false, "\"@/mygame/level.js\""}),
    [](const ::testing::TestParamInfo<ShellGameFileCase>& i) { return "case" + std::to_string(i.index); });

// Gives every value option a different value, so one that lands in the wrong field shows up.
TEST(ShellOptionsValuesTest, ValuesLandInTheirFields) {
    ShellOptions o;
    std::string error;
    ASSERT_TRUE(ShellOptions::parse({"--resources", "r/", "--writable", "w/", "--headless", "--size", "320x200",
                                     "--frames", "7", "--fixed-step", "--capture-every", "3", "--capture-dir", "c/"},
                                    &o, &error));
    EXPECT_EQ(o.resources, "r/");
    EXPECT_EQ(o.writable, "w/");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
    EXPECT_EQ(o.frames, 7u);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(o.captureEvery, 3u);
    EXPECT_EQ(o.captureDir, "c/");
}

// The folder stands between options: --headless takes no value, so it must not swallow the ".".
TEST(ShellOptionsValuesTest, AFolderAloneIsTheGameFolder) {
    ShellOptions o;
    std::string error;
    ASSERT_TRUE(ShellOptions::parse({"--headless", ".", "--frames", "2"}, &o, &error)) << error;
    EXPECT_EQ(o.resources, ".");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 2u);
}

// Every option --help lists is one the parser takes, and has a line of its
// own that says what it does.
TEST(ShellOptionsUsageTest, EveryOptionIsAcceptedAndHasOneLine) {
    const std::string usage = ShellOptions::usage();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(ShellOptions::specs().empty());
    for (const ShellOptions::Spec& spec : ShellOptions::specs()) {
        const std::string value = spec.value;
        std::vector<std::string> args = {spec.name};
        // The placeholder from the help text picks a sample value that parses: a size for WxH, a
        // number for N, a folder name otherwise. An option without a placeholder gets no value.
        if (!value.empty()) args.push_back(value == "WxH" ? "320x200" : value == "N" ? "3" : "folder");
        // The capture pair is only taken together.
        for (const char* partner : {"--capture-every", "1", "--capture-dir", "captures"}) args.push_back(partner);
        ShellOptions o;
        std::string error;
        EXPECT_TRUE(ShellOptions::parse(args, &o, &error)) << spec.name << ": " << error;
        // The line break and two spaces in front tie the match to the start of a line, and the
        // space behind stops an option from matching a longer one that begins the same way. For
        // --size with WxH this searches for "\n  --size WxH ".
        const std::string start = "\n  " + std::string(spec.name) + (value.empty() ? "" : " " + value) + " ";
        const size_t at = usage.find(start);
        ASSERT_NE(at, std::string::npos) << spec.name << " has no line in:\n" << usage;
        // Starts one character past the match found above, as it would otherwise find that same
        // line again.
        EXPECT_EQ(usage.find(start, at + 1), std::string::npos) << spec.name << " has two lines";
        // at points to the line break before the option, so the text starts one later and ends
        // before the next line break. If none follows, the count is very large and substr stops at
        // the end of the string.
        const std::string line = usage.substr(at + 1, usage.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(spec.help), std::string::npos) << line;
        EXPECT_GT(std::string(spec.help).size(), 10u) << spec.name << " says what it does";
    }
    // rfind with position 0 can only match at the very start, which makes this a "starts with"
    // check.
    EXPECT_EQ(usage.rfind("usage: tessaro [GAME_FOLDER]", 0), 0u) << usage;
}

// Needs no window or GL: the controller answers these questions without a view, and the rotation
// callback has to cope with a null one. Only the two landscape orientations are accepted for
// autorotation.
TEST(RootViewControllerTest, OrientationAnswers) {
    RootViewController controller(nullptr);
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 26u);
    EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(RootViewController::kLandscapeLeft));
    EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(RootViewController::kLandscapeRight));
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(RootViewController::kPortrait));
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(RootViewController::kPortraitUpsideDown));
    EXPECT_TRUE(controller.shouldAutorotate());
    EXPECT_TRUE(controller.prefersStatusBarHidden());
    controller.didRotateFromInterfaceOrientation(RootViewController::kPortrait);  // no view: nothing to report
}

// Gives each test a fresh scripting core, an empty scratch folder and options for a small headless
// run on the demo game. A test may change the options until it creates the controller.
class AppControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = shellTestApp();
        // Drops the script state and registrations left by an earlier test, then puts the initial
        // registrations back. cleanup() has to come first, as it would otherwise undo the fresh
        // ones.
        ScriptingCore::getInstance()->cleanup();
        ScriptingCore::getInstance()->initRegister();
        // Ends with a slash, so tests append names to it directly.
        base = shellTestScratchDir("controller");
        shellTestEmptyDir(base);
        options.resources = shellTestDemoDir();
        // Given without a final slash and not created here; one of the launch tests checks that
        // the shell supplies both.
        options.writable = base + "writable";
        options.headless = true;
        options.width = 320;
        options.height = 200;
        options.fixedStep = true;
    }
    void TearDown() override {
        // One frame shows the scene the scripts asked for: the director's
        // purge cleans up only a scene that ran (a never-shown scene keeps
        // its pending actions and their targets).
        if (controller && controller->getGLView()) FrameClock::sharedFrameClock()->tick();
        // The controller goes before the frame clock, and the scripting core is reset last, when
        // the view and its frames are gone. After a full run() the view is already null, so the
        // tick above is skipped.
        controller.reset();
        FrameClock::destroy();
        ScriptingCore::getInstance()->cleanup();
        ScriptingCore::getInstance()->initRegister();
    }
    // Returns a counter that goes up each time the named custom event is dispatched. Events sent
    // before this call are not counted.
    int* countEvent(const std::string& name) {
        // Each counter has its own heap allocation, so the pointer held by the listener and by the
        // test stays valid when the vector grows. The vector is a member of the fixture and is
        // freed only after TearDown().
        counters.push_back(std::make_unique<int>(0));
        int* counter = counters.back().get();
        auto* listener = EventListenerCustom::create(name, [counter](EventCustom*) { ++*counter; });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 2);
        return counter;
    }

    AppDelegate* app = nullptr;
    std::string base;
    ShellOptions options;
    // Null until a test creates it; TearDown() checks for that.
    std::unique_ptr<AppController> controller;
    std::vector<std::unique_ptr<int>> counters;
};

// Both ways in are tried on the same controller: the launch alone returns false, and the complete
// run turns the failure into exit status 1.
TEST_F(AppControllerTest, MissingResourceFolderFailsTheLaunch) {
    options.resources = base + "no-such-folder";
    controller.reset(new AppController(options));
    EXPECT_FALSE(controller->didFinishLaunching());
    EXPECT_EQ(controller->run(), 1);
    EXPECT_FALSE(ScriptingCore::getInstance()->hasPreparedEngine()) << "no script context outlives a failed launch";
}

TEST_F(AppControllerTest, LaunchMakesTheViewAndTheFileRoots) {
    controller.reset(new AppController(options));
    // The options are known to be good here, so a failed launch is put down to a machine without
    // headless GL.
    if (!controller->didFinishLaunching()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    ASSERT_NE(controller->getGLView(), nullptr);
    EXPECT_EQ(controller->getGLView()->getBackend(), GLViewImpl::Backend::HEADLESS);
    // The environment variable overrides the choice of thread, so the default is only checked when
    // it is unset.
    if (!std::getenv(GLViewImpl::kRenderThreadSetting)) {
        EXPECT_NE(controller->getGLView()->getRenderThread(), nullptr) << "the game's view draws on a render thread";
    }
    EXPECT_FALSE(GLViewImpl::isRenderThreadByDefault()) << "other views keep their GL where it is called";
    // The controller, the director and the view controller must all hold the very same view, as
    // the next two checks compare pointers.
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), controller->getGLView());
    EXPECT_EQ(controller->getViewController()->getView(), controller->getGLView());
    FileUtils* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getWritablePath(), base + "writable/") << "created, absolute, with a final slash";
    EXPECT_TRUE(shellTestExists(base + "writable"));
    EXPECT_EQ(fu->getDefaultResourceRootPath().back(), '/');
    GLContextAttrs a = GLView::getGLContextAttrs();
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    // What every drawn batch needs is mapped before the room of content is
    // taken, not at a first frame that may have no room left for it.
    EXPECT_TRUE(lazylibrary::isOpen("libxxhash.so.0"));
}

// Frames on the fixed step up to the limit, a capture every N frames, and
// the engine shut down after.
TEST_F(AppControllerTest, RunDrawsTheFrameLimitAndCaptures) {
    // With 6 frames and a capture every 3, images are written at frames 3 and 6. That makes two
    // files, numbered by frame and not by capture, and there must be no frame 9.
    options.frames = 6;
    options.captureEvery = 3;
    options.captureDir = base + "captures";
    // Only run() is called from here on; it does the launch, the frames and the shutdown by
    // itself.
    controller.reset(new AppController(options));
    ::testing::internal::CaptureStdout();
    const int status = controller->run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Exit status 1 also stands for other failures, so the printed message has to confirm that GL
    // was the cause. With any other output the status check below fails and prints it.
    if (status == 1 && out.find("no OpenGL ES 2.0 view") != std::string::npos) MOSAIC_GL_UNAVAILABLE() << "no headless GL";
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(controller->getCapturesWritten(), 2u);
    EXPECT_TRUE(shellTestExists(base + "captures/frame_000003.png"));
    EXPECT_TRUE(shellTestExists(base + "captures/frame_000006.png"));
    EXPECT_FALSE(shellTestExists(base + "captures/frame_000009.png"));
    EXPECT_NE(out.find("2 capture(s) written to"), std::string::npos) << out;
    EXPECT_EQ(controller->getGLView(), nullptr) << "the view is gone after the run";
    // The run leaves a file with content in the writable folder given in the options.
    EXPECT_EQ(shellTestRead(base + "writable/tessaroios.txt").empty(), false);
}

// Checks both routes by which the game learns that it is hidden or shown: the window being
// minimised and the application callbacks.
TEST_F(AppControllerTest, LifeCycleReachesTheDirectorAndTheScripts) {
    controller.reset(new AppController(options));
    if (!controller->didFinishLaunching()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    // Tests that do not call run() start the application themselves, after the controller has made
    // the view.
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    Director* director = Director::getInstance();
    // Losing focus only pauses the director. This pair is done before the counters exist, so it
    // has no part in the counts below.
    controller->applicationWillResignActive();
    EXPECT_TRUE(director->isPaused());
    controller->applicationDidBecomeActive();
    EXPECT_FALSE(director->isPaused());

    // Counters start at 0. Minimising makes hidden 1 and restoring makes shown 1; going to the
    // background and back then raises both to 2.
    int* hidden = countEvent("game_on_hide");
    int* shown = countEvent("game_on_show");
    // Headless, the window's minimise and restore come through the view's hook.
    controller->getGLView()->injectIconify(true);
    EXPECT_EQ(*hidden, 1);
    EXPECT_FALSE(FrameClock::sharedFrameClock()->isAppActive());
    controller->getGLView()->injectIconify(false);
    EXPECT_EQ(*shown, 1);
    EXPECT_TRUE(FrameClock::sharedFrameClock()->isAppActive());
    controller->applicationDidEnterBackground();
    controller->applicationWillEnterForeground();
    EXPECT_EQ(*hidden, 2);
    EXPECT_EQ(*shown, 2);
}

// The launch makes the shell's services reachable through the bridge.
TEST_F(AppControllerTest, ServicesAreReachableFromScripts) {
    controller.reset(new AppController(options));
    if (!controller->didFinishLaunching()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    ScriptingCore* core = ScriptingCore::getInstance();
    // Asserted before the rooted values below, which cannot be built on a null context.
    JSContext* cx = core->getGlobalContext();
    ASSERT_NE(cx, nullptr);
    // The value is rooted because the engine's garbage collector may run, and move things, during
    // evalString and the conversions after it.
    JS::RootedValue v(cx);
    // Two bridge calls are joined with a dot in script and must equal the native version string:
    // "1.2" and "3" would have to give "1.2.3".
    ASSERT_TRUE(core->evalString("new JavaScriptObjCBridge().callStaticMethod('AppController', 'getVersion') + '.' + "
                                 "new JavaScriptObjCBridge().callStaticMethod('AppController', 'getBuildVersion')",
                                 &v));
    ASSERT_TRUE(v.isString());
    JS::RootedString s(cx, v.toString());
    // UniqueChars owns the encoded text and frees it at the end of the scope; the comparison below
    // makes its own std::string copy.
    JS::UniqueChars text = JS_EncodeStringToUTF8(cx, s);
    EXPECT_EQ(std::string(text.get()), app->versionString());
}

// The program launched a second time in one process, through the controller
// as main() does: the first engine application is destroyed (which hands the
// script host back to be deleted), a new one boots, runs its frames and its
// scripts, and is destroyed in turn.
TEST_F(AppControllerTest, SecondApplicationBootsAfterTheFirstIsGone) {
    // A minimal game folder: the two startup scripts copied from the shell, a manifest and a
    // main.js whose only job is to report back.
    const std::string root = base + "root/";
    shellTestMkdirs(root + "script");
    shellTestMkdirs(root + "res");
    for (const char* script : {"script/jsb_prepare.js", "script/jsb_boot.js"})
        std::ofstream(root + script, std::ios::binary) << shellTestRead(shellTestStartupDir() + script);
    std::ofstream(root + "res/project.manifest", std::ios::binary) << "{\"version\": \"1.0.0\"}";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the shell reads it. typeof cc.director gives "object" if the engine bindings are there and
    // "undefined" if cc exists without a director.
    std::ofstream(root + "main.js", std::ios::binary)
        << "new JavaScriptObjCBridge().callStaticMethod('ShellBootProbe', 'boot:', typeof cc.director);";
    std::vector<std::string> boots;
    // Registered once, outside the loop, so the second boot also shows that the bridge's table of
    // methods survives the destruction of an application. The lambda refers to the local boots
    // vector, so the class has to be unregistered before this test returns.
    JavaScriptObjCBridge::registerStaticMethod(
        "ShellBootProbe", "boot:", [&boots](const BridgeArguments& args) {
            boots.push_back(args.empty() ? "<no argument>" : args[0].stringValue());
        });
    options.resources = root;
    options.frames = 3;

    shellTestDropApp();  // the shared application goes first: each boot has its own
    for (int boot = 1; boot <= 2; ++boot) {
        app = shellTestApp();
        // The same options serve both boots, so the second one also finds the writable folder
        // already there.
        controller.reset(new AppController(options));
        ::testing::internal::CaptureStdout();
        const int status = controller->run();
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (status == 1 && out.find("no OpenGL ES 2.0 view") != std::string::npos) {
            // This early way out has to unregister as well, or the bridge would keep a lambda that
            // refers to a vector that no longer exists.
            JavaScriptObjCBridge::unregisterClass("ShellBootProbe");
            MOSAIC_GL_UNAVAILABLE() << "no headless GL";
        }
        EXPECT_EQ(status, 0) << "boot " << boot << ": " << out;
        // The vector is not cleared between boots: it holds 1 entry after the first and 2 after
        // the second. A main.js that ran twice or not at all breaks the count.
        EXPECT_EQ(boots.size(), size_t(boot)) << "main.js ran once in boot " << boot << ": " << out;
        // Same order as in TearDown(): controller, then frame clock, and the application last. The
        // pointer is cleared because dropping the application destroys what it points to.
        controller.reset();
        FrameClock::destroy();
        shellTestDropApp();
        app = nullptr;
    }
    EXPECT_EQ(boots, (std::vector<std::string>{"object", "object"})) << "the bindings were there both times";
    JavaScriptObjCBridge::unregisterClass("ShellBootProbe");
    // Puts an application back in place, so that TearDown() and the tests that come later do not
    // run without one.
    app = shellTestApp();
}

}  // namespace app_controller_test
}  // namespace mosaic
