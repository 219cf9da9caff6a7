#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <GLFW/glfw3.h>

#include "engine/audio/AudioEngine.h"
#include "engine/foundation/Director.h"
#include "engine/platform/linux/FrameClock.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "shell/AppController.h"
#include "shell/ShellTestSupport.h"
#include "support/ScriptEval.h"

namespace mosaic {
namespace demo_test {

using Rgba = testing::Rgba;

// OpenAL Soft picks its back end once, at its first use in the process:
// the null one mixes into nothing, so the demo's sounds play (and keep
// their volumes) without a sound device.
const bool kDemoTestNullAudio = ::setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// The demo as the shell plays it, in this process: the real controller and
// engine application, ticked frame by frame on the fixed step.
class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = shellTestApp();
        core = ScriptingCore::getInstance();
        core->cleanup();
        core->initRegister();
        ShellOptions options;
        options.resources = shellTestDemoDir();
        options.writable =
            std::string(MOSAIC_TEST_TMP_DIR) + "/demo_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        shellTestEmptyDir(options.writable);
        options.headless = true;
        options.width = 960;
        options.height = 640;
        options.fixedStep = true;
        controller.reset(new AppController(options));
        launched = controller->didFinishLaunching();
        if (launched) launched = app->applicationDidFinishLaunching();
    }
    void TearDown() override {
        controller.reset();
        FrameClock::destroy();
    }

    void frames(int n) {
        FrameClock* clock = FrameClock::sharedFrameClock();
        for (int i = 0; i < n; ++i) clock->tick();
        pixels = controller->getGLView()->readPixels();
    }
    // x from the left, y from the bottom, in surface pixels.
    Rgba pixel(int x, int y) const {
        const size_t at = (size_t(639 - y) * 960 + size_t(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    std::string pixelText(int x, int y) const {
        const Rgba c = pixel(x, y);
        return "rgba(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
               std::to_string(c[3]) + ")";
    }
    // Touches take window coordinates: origin top left.
    void tap(float x, float yFromBottom) {
        intptr_t id = 1;
        float xs[] = {x};
        float ys[] = {640.0f - yFromBottom};
        controller->getGLView()->injectTouches(TouchPhase::BEGAN, 1, &id, xs, ys);
        controller->getGLView()->injectTouches(TouchPhase::ENDED, 1, &id, xs, ys);
    }
    std::string eval(const std::string& expr) { return testing::evalThroughHost(core, expr); }
    // Taps "Settings" (bottom left); whether the panel is open two frames on.
    bool openSettings() {
        tap(90, 40);
        frames(2);
        return eval("demo.settings.panel !== null") == "true";
    }
    static bool near(const Rgba& a, const Rgba& b, int tolerance = 3) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
        return true;
    }

    static int counter;
    AppDelegate* app = nullptr;
    ScriptingCore* core = nullptr;
    std::unique_ptr<AppController> controller;
    bool launched = false;
    std::vector<uint8_t> pixels;
};

int DemoTest::counter = 0;

const Rgba kDemoTable{20, 110, 60, 255};
const Rgba kDemoBack{40, 60, 150, 255};
const Rgba kDemoFace{245, 245, 235, 255};
const Rgba kDemoNameField{250, 250, 245, 255};

TEST_F(DemoTest, DealsTheCardsOntoTheTable) {
    if (!launched) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    frames(60);
    EXPECT_EQ(eval("JSON.stringify(demo.problems)"), "[]");
    EXPECT_EQ(eval("demo.cards.length"), "5");
    EXPECT_TRUE(near(pixel(10, 10), kDemoTable)) << pixelText(10, 10);
    EXPECT_TRUE(near(pixel(950, 630), kDemoTable)) << pixelText(950, 630);
    // The middle card, dealt to the centre; 20 pixels up from its middle is
    // plain back colour in the card's check pattern.
    EXPECT_TRUE(near(pixel(480 + 10, 320 + 10), kDemoBack) || near(pixel(480 + 14, 320 + 14), kDemoBack))
        << pixelText(490, 330);
    // Each of the five cards is somewhere on its column.
    for (int i = 0; i < 5; ++i) {
        const int x = 480 + (i - 2) * 112;
        EXPECT_FALSE(near(pixel(x, 320), kDemoTable)) << "card " << i << " at " << x << ": " << pixelText(x, 320);
    }
    // The deck's place is empty again.
    EXPECT_TRUE(near(pixel(480, 70), kDemoTable)) << pixelText(480, 70);
}

TEST_F(DemoTest, TapTurnsACardOverAndCounts) {
    if (!launched) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    frames(60);
    tap(480 - 112 * 2, 320 + 40);
    frames(30);
    EXPECT_EQ(eval("demo.flips + ':' + demo.cards[0].faceUp + ':' + demo.cards[2].faceUp"), "1:true:false");
    EXPECT_EQ(eval("demo.label ? demo.label.getString() : 'none'"), "Turns: 1");
    EXPECT_TRUE(near(pixel(480 - 224 + 12, 320 + 50), kDemoFace)) << pixelText(480 - 224 + 12, 320 + 50);
    EXPECT_TRUE(near(pixel(480 + 10, 330), kDemoBack) || near(pixel(494, 334), kDemoBack)) << "others stay face down";
}

TEST_F(DemoTest, RestartButtonRestartsTheGame) {
    if (!launched) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    frames(60);
    ASSERT_EQ(eval("typeof demo.restartItem"), "object");
    const unsigned before = app->getLaunchCount();
    tap(960 - 80, 40);
    frames(30);
    EXPECT_EQ(app->getLaunchCount(), before + 1);
    frames(60);
    EXPECT_EQ(eval("demo.flips + ':' + demo.cards.length"), "0:5") << "a fresh game";
    EXPECT_TRUE(near(pixel(10, 10), kDemoTable));
}

// The settings panel, in window pixels from the bottom left: a 560 x 460
// panel in the middle, the slider's bar from x = 370 to 610 on y = 440, the
// sound check box at (386, 385), "Close" at (670, 510); "Settings" opens it
// from (90, 40).
const Rgba kDemoPanel{40, 55, 95, 255};
const Rgba kDemoShadedTable{8, 45, 25, 255};
const Rgba kDemoSliderProgress{240, 190, 40, 255};
const Rgba kDemoSliderBar{90, 90, 100, 255};

TEST_F(DemoTest, SettingsButtonOpensThePanelAndCloseClosesIt) {
    if (!launched) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    frames(60);
    ASSERT_TRUE(kDemoTestNullAudio);
    ASSERT_TRUE(openSettings()) << eval("JSON.stringify(demo.problems)");
    EXPECT_EQ(eval("JSON.stringify(demo.problems)"), "[]");
    EXPECT_TRUE(near(pixel(210, 100), kDemoPanel)) << pixelText(210, 100);
    EXPECT_TRUE(near(pixel(10, 300), kDemoShadedTable, 4)) << "the table is dimmed: " << pixelText(10, 300);
    // The slider stands at the stored 70 %.
    EXPECT_TRUE(near(pixel(400, 440), kDemoSliderProgress)) << pixelText(400, 440);
    EXPECT_TRUE(near(pixel(595, 440), kDemoSliderBar)) << pixelText(595, 440);
    EXPECT_EQ(eval("demo.settings.panel.list.getItems().length"), "1") << "the no-hands line";
    // The rich-text title: the game's name in gold, then white text.
    int gold = 0, white = 0;
    for (int x = 200; x < 520; ++x)
        for (int y = 495; y < 525; ++y) {
            const Rgba c = pixel(x, y);
            gold += c[0] > 200 && c[1] > 150 && c[1] < 215 && c[2] < 90;
            white += c[0] > 220 && c[1] > 220 && c[2] > 220;
        }
    EXPECT_GT(gold, 40) << "the gold part of the title";
    EXPECT_GT(white, 40) << "the white part of the title";
    EXPECT_EQ(eval("demo.settings.panel.title instanceof ccui.RichText"), "true");
    // The name box, empty: its field shows at the right of the name row.
    EXPECT_EQ(eval("var s = demo.settings.panel.nameBox.getContentSize(); s.width + 'x' + s.height"), "240x36");
    EXPECT_TRUE(near(pixel(600, 330), kDemoNameField)) << pixelText(600, 330);

    // A tap on a card behind the panel reaches nothing.
    tap(480 - 224, 360);
    frames(2);
    EXPECT_EQ(eval("demo.flips"), "0");

    tap(670, 510);
    frames(2);
    EXPECT_EQ(eval("demo.settings.panel"), "null");
    EXPECT_TRUE(near(pixel(10, 300), kDemoTable)) << pixelText(10, 300);
    EXPECT_TRUE(near(pixel(210, 100), kDemoTable)) << pixelText(210, 100);
}

TEST_F(DemoTest, SliderAndCheckBoxSetTheSoundVolume) {
    if (!launched) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    using experimental::AudioEngine;
    frames(60);
    ASSERT_TRUE(kDemoTestNullAudio);
    // A long sound already playing at the panel's volume (the deal's own
    // sound is over in a tenth of a second).
    const std::string looping = eval(
        "var id = jsb.AudioEngine.play2d(demo.dealSound, true, demo.soundVolume()); "
        "if (id >= 0) demo.settings.sounds.push(id); id");
    const int loopId = std::atoi(looping.c_str());
    ASSERT_GE(loopId, 0) << "no sound could play: " << looping;
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(loopId), 0.7f);

    ASSERT_TRUE(openSettings());
    tap(370 + 60, 440);  // a quarter along the bar
    frames(2);
    EXPECT_EQ(eval("demo.settings.volume"), "25");
    EXPECT_EQ(eval("demo.settings.panel.volumeText.getString()"), "25%");
    EXPECT_EQ(eval("sys.localStorage.getItem('demo.volume')"), "25");
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(loopId), 0.25f) << "the playing sound follows the slider";
    const int dealId = std::atoi(eval("demo.playSound(demo.dealSound)").c_str());
    ASSERT_GE(dealId, 0);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(dealId), 0.25f) << "a new sound plays at the slider's volume";
    EXPECT_TRUE(near(pixel(400, 440), kDemoSliderProgress)) << pixelText(400, 440);
    EXPECT_TRUE(near(pixel(470, 440), kDemoSliderBar)) << "the bar past the ball: " << pixelText(470, 440);

    tap(386, 385);  // sound off
    frames(2);
    EXPECT_EQ(eval("demo.settings.soundOn + ':' + sys.localStorage.getItem('demo.sound')"), "false:off");
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(loopId), 0.0f);
    const int silentId = std::atoi(eval("demo.playSound(demo.dealSound)").c_str());
    ASSERT_GE(silentId, 0);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(silentId), 0.0f);

    tap(386, 385);  // and on again
    frames(2);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(loopId), 0.25f);
    AudioEngine::stop(loopId);
}

// The panel keeps the ids of the sounds it may have to turn down; finished
// ones leave the list, so it does not grow with every deal.
TEST_F(DemoTest, FinishedSoundsLeaveTheVolumeList) {
    if (!launched) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    using experimental::AudioEngine;
    frames(60);
    // One sound a dealt card; on a slow machine the first ones may already
    // have finished and left the list when the later cards were dealt.
    const int listed = std::atoi(eval("demo.settings.sounds.length").c_str());
    ASSERT_GE(listed, 1);
    ASSERT_LE(listed, 5);
    std::vector<int> dealt;
    for (int i = 0; i < listed; ++i)
        dealt.push_back(std::atoi(eval("demo.settings.sounds[" + std::to_string(i) + "]").c_str()));
    // The deal sounds last a tenth of a second of real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allDone = [&] {
        for (int id : dealt)
            if (AudioEngine::getState(id) != experimental::AudioInstanceState::Error) return false;
        return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(allDone()) << "the deal sounds never finished";
    EXPECT_EQ(eval("demo.playSound(demo.dealSound) >= 0 && demo.settings.sounds.length"), "1");
}

// The hands played and the settings outlast the restart: the list shows the
// hand the player left, newest first.
TEST_F(DemoTest, PastHandsAndSettingsOutlastARestart) {
    if (!launched) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    frames(60);
    tap(480 - 112 * 2, 320 + 40);  // turn the first card
    frames(30);
    ASSERT_EQ(eval("demo.flips"), "1");
    ASSERT_EQ(eval("demo.setVolume(40); demo.settings.volume"), "40");
    tap(960 - 80, 40);  // restart
    frames(90);
    ASSERT_EQ(eval("demo.flips + ':' + demo.hand"), "0:2") << "a fresh game, the second hand";
    ASSERT_TRUE(openSettings());
    EXPECT_EQ(eval("demo.settings.volume + ':' + demo.settings.panel.slider.getPercent()"), "40:40");
    EXPECT_EQ(eval("var items = demo.settings.panel.list.getItems(); "
                   "items.length + ':' + items[0].getString()"),
              "1:Hand 1: 1 turn, 1 face up");
    // The progress ends at 40 % of the bar now.
    EXPECT_TRUE(near(pixel(370 + 60, 440), kDemoSliderProgress)) << pixelText(430, 440);
    EXPECT_TRUE(near(pixel(370 + 150, 440), kDemoSliderBar)) << pixelText(520, 440);
}

// The name typed into the panel's edit box is kept when editing ends (Enter
// in the one-line box) and is in the box again after a restart.
TEST_F(DemoTest, TypedNameIsKeptAcrossARestart) {
    if (!launched) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    frames(30);
    ASSERT_TRUE(openSettings());
    tap(450, 330);  // into the name field
    frames(1);
    GLViewImpl* view = controller->getGLView();
    view->injectText("Ada");
    frames(1);
    EXPECT_EQ(eval("demo.settings.name"), "") << "kept only when editing ends";
    view->injectKey(GLFW_KEY_ENTER, GLFW_PRESS);
    frames(2);
    EXPECT_EQ(eval("demo.settings.name + ':' + sys.localStorage.getItem('demo.name')"), "Ada:Ada");
    // Anything typed after Enter goes nowhere.
    view->injectText("x");
    frames(1);
    EXPECT_EQ(eval("demo.settings.panel.nameBox.getString()"), "Ada");
    // The typed name is drawn: dark text over the light field.
    bool dark = false;
    for (int x = 372; x < 440 && !dark; ++x)
        for (int y = 322; y < 338 && !dark; ++y) dark = pixel(x, y)[0] < 120;
    EXPECT_TRUE(dark) << "no text drawn in the name field";

    tap(670, 510);  // close
    frames(2);
    tap(960 - 80, 40);  // restart
    frames(90);
    ASSERT_TRUE(openSettings());
    EXPECT_EQ(eval("demo.settings.panel.nameBox.getString()"), "Ada");
}

}  // namespace demo_test
}  // namespace mosaic
