#include <gtest/gtest.h>

#include <string>

#include "UiFileTestSupport.h"
#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/ActionObject.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"

using namespace mosaic;
using namespace mosaic::ui;
using namespace mosaic::ui_file_test;
using mosaic::studio::GUIReader;

namespace ui_screen_test {

// One screen of the editor, read from its JSON text and from the binary tree
// made of the same text.
class UiScreen : public StudioUiTest {
protected:
    void SetUp() override {
        StudioUiTest::SetUp();
        dir = armature_test::scratchDir("ui_screen");
        writeScreenImages(dir);
        const std::string text = armature_test::readWhole(std::string(MOSAIC_FIXTURES_DIR) + "/studio/ui/screen.json");
        ASSERT_FALSE(text.empty());
        armature_test::writeWhole(dir + "screen.json", text);
        armature_test::writeWhole(dir + "screen.csb", armature_test::CsbWriter().fromJson(text, true));
    }

    Widget* read(bool binary) {
        const std::string path = dir + (binary ? "screen.csb" : "screen.json");
        return binary ? GUIReader::getInstance()->widgetFromBinaryFile(path.c_str())
                      : GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
    }

    // Shows the root alone and draws it.
    std::vector<uint8_t> draw(Widget* root) {
        scene->removeAllChildren();
        scene->addChild(root);
        frames(2);
        return harness().pixels();
    }

    std::string dir;
};

TEST_F(UiScreen, BothFormsBuildTheSameTree) {
    Widget* json = read(false);
    Widget* binary = read(true);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(describe(json), describe(binary));

    // The tree is the file's, not an empty one that would also compare equal.
    EXPECT_EQ(json->getName(), "root");
    EXPECT_EQ(json->getContentSize(), Size(200, 200));
    auto* list = dynamic_cast<ListView*>(json->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4.0f);
    auto* pages = dynamic_cast<PageView*>(json->getChildByName("pages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getItems().size(), 1u);
    auto* bar = dynamic_cast<LoadingBar*>(json->getChildByName("progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 50.0f);
    Widget* badge = Helper::seekWidgetByName(json, "badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), Vec2(10, 10));  // moved by the button's anchor in points
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(json, 10)->getName(), "picture");
}

TEST_F(UiScreen, BothFormsDrawTheSamePixels) {
    Widget* json = read(false);
    Widget* binary = read(true);
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    json->retain();
    binary->retain();
    const std::vector<uint8_t> fromJson = draw(json);
    const uitest::UiRgba picture = pixel(40, 150);
    const uitest::UiRgba background = pixel(100, 190);
    const uitest::UiRgba page = pixel(150, 35);
    const uitest::UiRgba button = pixel(144, 144);
    const uitest::UiRgba badge = pixel(150, 150);
    const std::vector<uint8_t> fromBinary = draw(binary);
    json->release();
    binary->release();

    // What a person sees: the red picture, the green button, the panel's
    // colour behind them, the blue badge on the button and the page view's
    // magenta.
    EXPECT_EQ(picture, (uitest::UiRgba{255, 0, 0, 255}));
    EXPECT_EQ(button, (uitest::UiRgba{0, 255, 0, 255}));
    EXPECT_EQ(badge, (uitest::UiRgba{0, 0, 255, 255}));
    EXPECT_EQ(background, (uitest::UiRgba{20, 30, 40, 255}));
    EXPECT_EQ(page, (uitest::UiRgba{200, 0, 200, 255}));
    ASSERT_EQ(fromJson.size(), fromBinary.size());
    EXPECT_TRUE(fromJson == fromBinary);
}

TEST_F(UiScreen, TheFilesAnimationsGoToTheActionManager) {
    for (bool binary : {false, true}) {
        studio::ActionManagerEx::getInstance()->releaseActions();
        Widget* root = read(binary);
        ASSERT_NE(root, nullptr);
        // Kept under the file's bare name.
        studio::ActionObject* fade = studio::ActionManagerEx::getInstance()->getActionByName("screen.json", "Fade");
        studio::ActionObject* fadeBinary =
            studio::ActionManagerEx::getInstance()->getActionByName("screen.csb", "Fade");
        EXPECT_NE(binary ? fadeBinary : fade, nullptr) << binary;
        EXPECT_EQ(binary ? fade : fadeBinary, nullptr) << binary;
    }
}

// The picture's fade (ten frames of 0.1 s from opacity 255 to 0) plays on
// the widget the file's action tag names, read from either form.
struct FadeStep {
    int frames;  // 1/60 s each since the start
    int opacity;
};

class UiScreenFade : public UiScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(UiScreenFade, TheAnimationReachesItsStatesAtFixedTimes) {
    Widget* root = read(GetParam());
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    Widget* picture = Helper::seekWidgetByName(root, "picture");
    ASSERT_NE(picture, nullptr);
    const char* file = GetParam() ? "screen.csb" : "screen.json";
    studio::ActionObject* fade = studio::ActionManagerEx::getInstance()->playActionByName(file, "Fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getTotalTime(), 1.0f);
    const FadeStep steps[] = {{30, 128}, {54, 26}, {75, 0}};
    int done = 0;
    for (const FadeStep& step : steps) {
        frames(step.frames - done);
        done = step.frames;
        EXPECT_NEAR(picture->getOpacity(), step.opacity, 5) << step.frames;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, UiScreenFade, mosaic_params::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Json"; });

}  // namespace ui_screen_test

namespace ui_screen_test {

// screen.csb seeds the binary UI reader's fuzzing; it must stay what the
// generator makes of screen.json.
TEST(UiScreenSeed, CheckedInBinarySeedMatchesTheGenerator) {
    const std::string fixtures = std::string(MOSAIC_FIXTURES_DIR) + "/studio/";
    const std::string seed = armature_test::readWhole(fixtures + "ui-binary/screen.csb");
    ASSERT_FALSE(seed.empty());
    EXPECT_EQ(seed, armature_test::CsbWriter().fromJson(armature_test::readWhole(fixtures + "ui/screen.json")));
}

}  // namespace ui_screen_test
