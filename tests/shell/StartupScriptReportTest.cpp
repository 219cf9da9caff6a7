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
    const bool launched = launch();
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(launched);
    if (*c.logged) EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    if (*c.notLogged) EXPECT_EQ(log.find(c.notLogged), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    StartupScriptReport, StartupScriptReportTable,
    ::testing::Values(
        StartupReportCase{"ThrowsAtTheTop", "var before = 1;\nthrow new Error('top boom');\n",
                          "tessaro: main.js failed: ", ""},
        // The listener throws; the engine reports it and main.js goes on.
        StartupReportCase{"ListenerThrowsButMainCompletes",
                          "cc.eventManager.addCustomListener('probe', function () {"
                          " throw new Error('listener boom'); });\n"
                          "cc.eventManager.dispatchCustomEvent('probe');\n"
                          "var mainCompleted = true;\n",
                          "tessaro: main.js ran to its end; a script it called reported: ", "main.js failed"},
        StartupReportCase{"CleanMain", "var mainCompleted = true;\n", "", "tessaro: main.js"}),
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
