// The screen a window shows when a start-up script failed: the first
// failure's report, the very text the log got, on a scene of the shell's own
// that stays up in place of the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "shell/ShellTestSupport.h"
#include "shell/StartupErrorScene.h"
#include "support/GLAvailability.h"

namespace mosaic {
namespace startup_error_scene_test {

// The texts of the labels a scene holds, in order.
std::vector<std::string> startupErrorLabelTexts(Node* scene) {
    std::vector<std::string> texts;
    if (!scene) return texts;
    for (Node* child : scene->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) texts.push_back(label->getString());
    }
    return texts;
}

struct StartupErrorCase {
    const char* name;
    const char* bootJs;  // appended to the shipped boot script
    const char* mainJs;
    // The report's first line ends so (after the failing file's path) ...
    const char* located;
    // ... and a stack follows it.
    bool stack;
};

class StartupErrorSceneTable : public ShellStartupTest, public ::testing::WithParamInterface<StartupErrorCase> {};

TEST_P(StartupErrorSceneTable, TheReportTheLogGotStaysUpInPlaceOfTheGame) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    const StartupErrorCase& c = GetParam();
    writeFile("script/jsb_boot.js", shellTestRead(root + "script/jsb_boot.js") + c.bootJs);
    writeFile("main.js", c.mainJs);
    // As in a window: the run goes on after the failure.
    app->setEndRunOnStartScriptFailure(false);
    ::testing::internal::CaptureStdout();
    const bool launched = launch();
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(launched) << log;
    ASSERT_TRUE(app->didStartScriptFail()) << log;

    const std::string report = app->getStartScriptReport();
    const std::string firstLine = report.substr(0, report.find('\n'));
    EXPECT_EQ(firstLine.find(root), 0u) << "the failing file by its path: " << report;
    EXPECT_NE(firstLine.find(c.located), std::string::npos) << report;
    EXPECT_EQ(report.find("\nstack:\n") != std::string::npos, c.stack) << report;
    EXPECT_NE(log.find(report + "\n"), std::string::npos) << "the log holds the same report:\n" << log;

    // Frames pass, long enough for the game's timer (50 ms) to have fired.
    Scene* shown = nullptr;
    stepUntil([&] {
        shown = Director::getInstance()->getRunningScene();
        return false;
    }, 40);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(eval("typeof gameScene === 'object' && gameScene === cc.director.getRunningScene()"), "false")
        << "the game's own scene is not what shows";
    EXPECT_EQ(startupErrorLabelTexts(shown), (std::vector<std::string>{StartupErrorStyle::kHeading, report}));
    EXPECT_EQ(eval("typeof timerRan"), "undefined") << "the failed game's timer was stopped";
}

// A game scene, a timer that would replace it, then the fault.
constexpr const char* kGameThenThrow =
    "var gameScene = new cc.Scene();\n"
    "cc.director.runWithScene(gameScene);\n"
    "setTimeout(function () { timerRan = true; cc.director.runScene(new cc.Scene()); }, 50);\n"
    "function deal() { throw new Error('no cards'); }\n"
    "deal();\n";

INSTANTIATE_TEST_SUITE_P(
    StartupErrorScene, StartupErrorSceneTable,
    mosaic_params::Values(StartupErrorCase{"MainThrowsAfterStartingItsScene", "", kGameThenThrow,
                                       "main.js:4:no cards", true},
                      StartupErrorCase{"MainDoesNotCompile", "", "var ok = 1;\nvar = ;\n",
                                       "main.js:2:missing variable name", false},
                      // The boot script's error is the one shown, not main's that follows it.
                      StartupErrorCase{"BootThrowsFirst", "\nthrow new Error('boot boom');\n",
                                       "noSuchThing();\n", "boot boom", true}),
    [](const auto& info) { return std::string(info.param.name); });

class StartupErrorFit : public ShellStartupTest {};

TEST_F(StartupErrorFit, AShortReportShowsWholeAtTheLargestSize) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    const std::string report = "/game/main.js:3:boom\nstack:\n@/game/main.js:3:1";
    const StartupErrorText fitted = fitStartupErrorText(report, Size(600, 300));
    EXPECT_EQ(fitted.text, report);
    EXPECT_EQ(fitted.linesCut, 0u);
    EXPECT_EQ(fitted.fontSize, StartupErrorStyle::kLargestFontSize);
}

TEST_F(StartupErrorFit, AnOverlongLineIsCutAndSaysTheRestIsInTheLog) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    // A message of 20,000 two-byte letters, then the stack.
    std::string message;
    for (int i = 0; i < 20000; ++i) message += "\xC3\xA9";
    const std::string report = "/game/main.js:2:" + message + "\nstack:\n@/game/main.js:2:7";
    const StartupErrorText fitted = fitStartupErrorText(report, Size(600, 400));
    EXPECT_EQ(fitted.longLinesCut, 1u);
    EXPECT_EQ(fitted.linesCut, 0u) << "the stack still shows: " << fitted.text.substr(fitted.text.size() - 80);
    const std::string cutLine = fitted.text.substr(0, fitted.text.find('\n'));
    const std::string marker = " ... (the rest of the line is in the log)";
    ASSERT_GT(cutLine.size(), marker.size());
    EXPECT_EQ(cutLine.substr(cutLine.size() - marker.size()), marker);
    const std::string kept = cutLine.substr(0, cutLine.size() - marker.size());
    EXPECT_LE(kept.size(), StartupErrorStyle::kLongestLine);
    EXPECT_EQ(report.compare(0, kept.size(), kept), 0) << "the line's start as it was";
    EXPECT_EQ(kept.size() % 2, 0u) << "cut between letters, not inside one";
    EXPECT_EQ(fitted.text.substr(cutLine.size()), "\nstack:\n@/game/main.js:2:7");
}

TEST_F(StartupErrorFit, AReportTallerThanTheWindowKeepsItsFirstLinesAndSaysHowManyMoreTheLogHas) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    std::string report = "/game/main.js:9:too deep\nstack:";
    const size_t total = 2 + 200;
    for (int i = 0; i < 200; ++i) report += "\ndeeper@/game/main.js:" + std::to_string(i) + ":7";
    const StartupErrorText fitted = fitStartupErrorText(report, Size(400, 200));
    EXPECT_EQ(fitted.fontSize, StartupErrorStyle::kSmallestFontSize) << "smaller first, then cut";
    ASSERT_GT(fitted.linesCut, 0u);
    ASSERT_LT(fitted.linesCut, total - 2) << "some of the stack shows";
    const size_t shown = total - fitted.linesCut;
    std::string expected = report.substr(0, report.find("\ndeeper@/game/main.js:" + std::to_string(shown - 2) + ":"));
    expected += "\n... " + std::to_string(fitted.linesCut) + " more lines of the report in the log";
    EXPECT_EQ(fitted.text, expected);
    // What shows fits; one line more would not have.
    Label* label = Label::createWithSystemFont(fitted.text, StartupErrorStyle::kFont, fitted.fontSize, Size(400, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->getContentSize().height, 200.0f);
}

// A run that ran out of memory where the collector had no room left ends:
// its line is said once, the host and all the script held go, the error
// screen shows the line while the frames go on, and "restartGame" starts the
// game again.
class RunEndedForMemory : public ShellStartupTest {};

TEST_F(RunEndedForMemory, ShowsItsLineWhileTheFramesGoOnUntilARestart) {
    if (!glReady()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    writeFile("main.js",
              "var mainRan = true, gameScene = new cc.Scene(), ticks = 0;\n"
              "cc.director.runWithScene(gameScene);\n"
              "gameScene.schedule(function () { ++ticks; }, 0);\n");
    ASSERT_TRUE(launch());
    ASSERT_TRUE(stepUntil([&] { return eval("ticks > 2") == "true"; }));
    const std::string line = "ScriptingCore: the script ran out of memory: the script's run ends";
    ::testing::internal::CaptureStdout();
    core->endRunForMemory(line);
    core->endRunForMemory("a second end of the same run");
    Scene* shown = nullptr;
    int frames = 0;
    stepUntil([&] {
        shown = Director::getInstance()->getRunningScene();
        return ++frames > 10;
    });
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, line + "\n") << "one line, and no other of the scripts it stopped";
    EXPECT_FALSE(core->isRunning()) << "the host and what the script held are gone";
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(startupErrorLabelTexts(shown),
              (std::vector<std::string>{StartupErrorStyle::kHeading, line}));

    const unsigned before = app->getLaunchCount();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("restartGame");
    ASSERT_TRUE(stepUntil([&] { return app->getLaunchCount() > before; }));
    EXPECT_TRUE(core->isRunning());
    EXPECT_FALSE(core->runEndedForMemory());
    EXPECT_EQ(eval("mainRan"), "true");
    EXPECT_TRUE(stepUntil([&] { return eval("ticks > 2") == "true"; }))
        << "the restarted game plays";
}

}  // namespace startup_error_scene_test
}  // namespace mosaic
