/*
 * Launches the shell with start-up scripts that throw, fail to parse or run through, and checks
 * what is logged, what launch() answers and what didStartScriptFail() keeps. Each test writes its
 * scripts before launch(), because launch() runs them, and captures stdout around that call. One
 * table drives the wording of the log and a second the failure flag, with and without
 * setEndRunOnStartScriptFailure. The last test checks that an error from a listener is named and
 * leaves the engine scriptable.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/ShellTestSupport.h"

namespace startup_script_report_test {

class StartupScriptReport : public mosaic::ShellStartupTest {};

struct StartupReportCase {
    const char* name;
    const char* mainJs;
    // Text the log must hold, and text it must not (empty: no check).
    const char* logged;
    const char* notLogged;
};

class StartupScriptReportTable : public StartupScriptReport,
                                 public ::testing::WithParamInterface<StartupReportCase> {};

TEST_P(StartupScriptReportTable, SaysFailedOnlyWhenMainDidNotComplete) {
    const StartupReportCase& c = GetParam();
    writeFile("main.js", c.mainJs);
    ::testing::internal::CaptureStdout();
    // The answer is asserted only after the capture has ended: a fatal assertion returns at once
    // and would leave stdout captured for later tests.
    const bool launched = launch();
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(launched);
    if (*c.logged) {
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    // find("") answers 0, not npos, so without this guard a row that leaves notLogged empty would
    // fail.
    if (*c.notLogged) {
        EXPECT_EQ(log.find(c.notLogged), std::string::npos) << log;
    }
}

// In the listener row the whole addCustomListener call is one script line, hence the 1 in
// "main.js:1:listener boom". The clean row forbids the shorter prefix "tessaro: main.js", so it
// rejects more than the failure message.
INSTANTIATE_TEST_SUITE_P(
    StartupScriptReport, StartupScriptReportTable,
    mosaic_params::Values(
        StartupReportCase{"ThrowsAtTheTop", "var before = 1;\nthrow new Error('top boom');\n",
                          "tessaro: main.js failed (reported above)", ""},
        // The listener throws; the engine reports it and main.js goes on.
        StartupReportCase{"ListenerThrowsButMainCompletes",
                          "cc.eventManager.addCustomListener('probe', function () {"
                          " throw new Error('listener boom'); });\n"
                          "cc.eventManager.dispatchCustomEvent('probe');\n"
                          "var mainCompleted = true;\n",
                          "main.js:1:listener boom", "main.js failed"},
        StartupReportCase{"CleanMain", "var mainCompleted = true;\n", "", "tessaro: main.js"}),
    [](const auto& info) { return std::string(info.param.name); });

// In a window the game stays up after a failing start-up script (the run's
// status says it failed once the window closes); headless, the start-up
// answers false and main.js does not run after a failing boot script.
struct StartupFailureCase {
    const char* name;
    // Handed to setEndRunOnStartScriptFailure: true in the headless rows, false in the window
    // rows.
    bool endRun;
    const char* bootJs;  // appended to the shipped boot script
    const char* mainJs;
    bool launched;
    // Expected separately from launched: a window row launches and still keeps the failure.
    bool failed;
    // The expected typeof mainRan: "number" once main.js has reached its assignment, "undefined"
    // when it was skipped or did not parse.
    const char* mainRan;
};

class StartupFailureTable : public StartupScriptReport, public ::testing::WithParamInterface<StartupFailureCase> {};

TEST_P(StartupFailureTable, TheFailureIsKeptForTheExitStatus) {
    const StartupFailureCase& c = GetParam();
    // The shipped text stays in front, so an appended throw happens after the shipped part has
    // run.
    writeFile("script/jsb_boot.js", mosaic::shellTestRead(root + "script/jsb_boot.js") + c.bootJs);
    writeFile("main.js", c.mainJs);
    app->setEndRunOnStartScriptFailure(c.endRun);
    ::testing::internal::CaptureStdout();
    const bool launched = launch();
    const std::string log = ::testing::internal::GetCapturedStdout();
    app->setEndRunOnStartScriptFailure(false);
    EXPECT_EQ(launched, c.launched) << log;
    EXPECT_EQ(app->didStartScriptFail(), c.failed) << log;
    // typeof does not throw for an undeclared name, so this also works in the rows where main.js
    // never ran.
    EXPECT_EQ(eval("typeof mainRan"), c.mainRan) << log;
}

INSTANTIATE_TEST_SUITE_P(
    StartupScriptReport, StartupFailureTable,
    mosaic_params::Values(
        StartupFailureCase{"WindowMainThrows", false, "", "var mainRan = 1;\nthrow new Error('x');", true, true,
                           "number"},
        StartupFailureCase{"WindowBootThrowsMainStillRuns", false, "\nthrow new Error('boot');", "var mainRan = 1;",
                           true, true, "number"},
        StartupFailureCase{"HeadlessMainSyntaxError", true, "", "var = ;", false, true, "undefined"},
        StartupFailureCase{"HeadlessBootThrowsMainSkipped", true, "\nthrow new Error('boot');", "var mainRan = 1;",
                           false, true, "undefined"},
        StartupFailureCase{"HeadlessSoundScripts", true, "", "var mainRan = 1;", true, false, "number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupScriptReport, TheReportNamesTheError) {
    writeFile("main.js",
              "cc.eventManager.addCustomListener('probe', function () { throw new Error('listener boom'); });\n"
              "cc.eventManager.dispatchCustomEvent('probe');\n");
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(launch());
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("listener boom"), std::string::npos) << log;
    EXPECT_EQ(eval("typeof cc.eventManager"), "object");
}

}  // namespace startup_script_report_test
