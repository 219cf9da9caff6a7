/*
 * Checks a colour picker made of a hue ring and a saturation and brightness square. A test writes
 * its own sprite sheet to a temporary folder, builds the picker from it and then calls setColor()
 * or sends touches. Setting a colour moves both markers without an event, while a touch that a
 * part accepts reaches the listener on the picker. The hue is the ring marker's angle plus 180
 * degrees, and the square reads its two values from the marker's place in a box of side 47 that
 * starts at -12.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "extensions/GUI/ControlColourPicker.h"
#include "extensions/GUI/ControlHuePicker.h"
#include "extensions/GUI/ControlSaturationBrightnessPicker.h"
#include "extensions/GUI/ControlSupport.h"
#include "ui/UiTestSupport.h"

namespace control_colour_picker_test {

using namespace mosaic;
using namespace mosaic::extension;
using ET = Control::EventType;

// Later checks rest on these sizes: the 150 x 150 panel becomes the picker's content size, and
// half of 134 and 94 give the start positions -67 and -47.
struct SheetFrame {
    const char* name;
    int x, y, w, h;
};

// The frames of the picker's sheet in a 512 x 256 image.
const SheetFrame kPickerSheetFrames[] = {
    {"menuColourPanelBackground.png", 0, 0, 150, 150}, {"huePickerBackground.png", 150, 0, 134, 134},
    {"colourPickerBackground.png", 290, 0, 94, 94},    {"colourPickerOverlay.png", 390, 0, 94, 94},
    {"colourPickerShadow.png", 0, 160, 94, 94},        {"colourPicker.png", 100, 160, 10, 10},
};

class ColourLog : public Ref {
public:
    // The colour is read during the event, so the entries also count the events.
    void changed(Ref* sender, ET) { colours.push_back(static_cast<Node*>(sender)->getColor()); }
    std::vector<Color3B> colours;
};

// A picker at (100, 100): its panel is centred there, the hue ring and the
// square are both centred there too (ring marker radius 52, square circle 47,
// the square's box from -12 to 35 on both axes).
class ControlColourPickers : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        uitest::UiSceneTest::SetUp();
        // A skipped test leaves savedPaths empty, and TearDown(), which still runs, then leaves
        // the search paths alone.
        if (IsSkipped()) return;
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        root = std::string(MOSAIC_TEST_TMP_DIR) + "/colour-picker-assets";
    }
    void TearDown() override {
        if (!savedPaths.empty()) FileUtils::getInstance()->setSearchPaths(savedPaths);
        FileUtils::getInstance()->purgeCachedEntries();
        uitest::UiSceneTest::TearDown();
    }
    // The tests look at sizes, positions and tints, never at pixels, so a plain white image is
    // enough; the property list cuts it into the named frames.
    void writeSheet() {
        std::system(("mkdir -p '" + root + "/extensions'").c_str());
        mosaic::testing::nodeTestWritePng(root + "/extensions/CCControlColourPickerSpriteSheet.png", 512, 256, 4,
                                          [](int, int) { return mosaic::testing::NodeTestPixel{255, 255, 255, 255}; });
        std::ofstream plist(root + "/extensions/CCControlColourPickerSpriteSheet.plist");
        plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
        for (const SheetFrame& f : kPickerSheetFrames) {
            plist << "<key>" << f.name << "</key><dict><key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.w
                  << "," << f.h << "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  << "<key>sourceSize</key><string>{" << f.w << "," << f.h << "}</string></dict>";
        }
        plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                 "<key>textureFileName</key><string>CCControlColourPickerSpriteSheet.png</string></dict></dict></plist>";
        plist.close();
        FileUtils::getInstance()->addSearchPath(root, true);
    }
    // The sheet comes first because create() returns null without it, and callers must check for
    // that null before using the result.
    ControlColourPicker* placed() {
        writeSheet();
        ControlColourPicker* p = ControlColourPicker::create();
        if (!p) return nullptr;
        p->setPosition(Vec2(100, 100));
        p->addTargetWithActionForControlEvents(&log, controlSelector(&ColourLog::changed), ET::VALUE_CHANGED);
        scene->addChild(p);
        return p;
    }
    std::vector<std::string> savedPaths;
    std::string root;
    ColourLog log;
};

TEST_F(ControlColourPickers, BuildsItsPartsFromTheSheet) {
    ControlColourPicker* p = placed();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getContentSize(), Size(150, 150));
    ASSERT_NE(p->getHuePicker(), nullptr);
    ASSERT_NE(p->getcolourPicker(), nullptr);
    EXPECT_EQ(p->getHuePicker()->getStartPos(), Vec2(-67, -67));
    EXPECT_EQ(p->getcolourPicker()->getStartPos(), Vec2(-47, -47));
    // The box ends at 35 and is 47 wide, so it starts at 35 - 47 = -12.
    EXPECT_EQ(p->getcolourPicker()->getBoxPos(), 35);
    EXPECT_EQ(p->getcolourPicker()->getBoxSize(), 47);
    EXPECT_TRUE(log.colours.empty());
}

TEST_F(ControlColourPickers, SettingGreenTurnsTheRingTo120WithoutAnEvent) {
    ControlColourPicker* p = placed();
    ASSERT_NE(p, nullptr);
    p->setColor(Color3B(0, 255, 0));
    EXPECT_NEAR(p->getHuePicker()->getHue(), 120.0f, 1e-3);
    const Vec2 marker = p->getHuePicker()->getSlider()->getPosition();
    // Hue and marker angle are half a turn apart, so 120 shows as 120 - 180 = -60 degrees.
    const float angle = std::atan2(marker.y, marker.x) * 180.0f / static_cast<float>(M_PI);
    EXPECT_NEAR(angle, -60.0f, 1e-3);
    EXPECT_NEAR(marker.length(), 52.0f, 1e-3);
    // Full saturation and value: the square's marker at its box's top left.
    EXPECT_EQ(p->getcolourPicker()->getBackground()->getColor(), Color3B(0, 255, 0));
    EXPECT_TRUE(log.colours.empty());
}

// Greys have no hue: the ring keeps the hue it showed, every marker stays at
// a finite place, and the square's tint is that hue's pure colour.
class ControlColourPickerGrey : public ControlColourPickers, public ::testing::WithParamInterface<Color3B> {};

// Green first gives the ring a hue of 120 to keep. The components of a grey are equal, so a hue
// worked out from their differences would be 0 / 0; the finite checks catch such a value reaching
// a marker.
TEST_P(ControlColourPickerGrey, KeepsThePreviousHue) {
    ControlColourPicker* p = placed();
    ASSERT_NE(p, nullptr);
    p->setColor(Color3B(0, 255, 0));
    const Vec2 ringBefore = p->getHuePicker()->getSlider()->getPosition();
    p->setColor(GetParam());
    EXPECT_EQ(p->getColor(), GetParam());
    EXPECT_NEAR(p->getHuePicker()->getHue(), 120.0f, 1e-3);
    const Vec2 ring = p->getHuePicker()->getSlider()->getPosition();
    EXPECT_TRUE(std::isfinite(ring.x) && std::isfinite(ring.y));
    EXPECT_NEAR(ring.x, ringBefore.x, 1e-3);
    EXPECT_NEAR(ring.y, ringBefore.y, 1e-3);
    const Vec2 square = p->getcolourPicker()->getSlider()->getPosition();
    EXPECT_TRUE(std::isfinite(square.x) && std::isfinite(square.y));
    EXPECT_EQ(p->getcolourPicker()->getBackground()->getColor(), Color3B(0, 255, 0));
    EXPECT_TRUE(log.colours.empty());
}

// Black also has a value of 0, which leaves its saturation undefined too.
INSTANTIATE_TEST_SUITE_P(Greys, ControlColourPickerGrey,
                         mosaic_params::Values(Color3B(255, 255, 255), Color3B(128, 128, 128), Color3B(0, 0, 0)));

// No earlier hue exists to keep, so the ring stays at 0, whose pure colour is red.
TEST_F(ControlColourPickers, AGreyFirstStartsAtHueZero) {
    ControlColourPicker* p = placed();
    ASSERT_NE(p, nullptr);
    p->setColor(Color3B(255, 255, 255));
    EXPECT_NEAR(p->getHuePicker()->getHue(), 0.0f, 1e-3);
    EXPECT_EQ(p->getcolourPicker()->getBackground()->getColor(), Color3B(255, 0, 0));
}

// Converting a floating value outside a byte's range is undefined in C++, so the clamp must come
// first; NaN becomes 0. Values in range are cut, not rounded: 0.5 * 255 = 127.5 gives 127.
TEST(ControlSupportBytes, ComponentsAreClampedBeforeTheByteConversion) {
    EXPECT_EQ(ControlSupport::bytesOf(RgbaColour{-0.5, 1.5, NAN, 1}), Color3B(0, 255, 0));
    EXPECT_EQ(ControlSupport::bytesOf(RgbaColour{0.5, 1.0, 0.0, 1}), Color3B(127, 255, 0));
}

struct HueTouchCase {
    const char* name;
    Vec2 local;  // in the picker's space
    bool changes;
};

class ControlHueTouch : public ControlColourPickers, public ::testing::WithParamInterface<HueTouchCase> {};

TEST_P(ControlHueTouch, OnlyTheRingBandTakesTouches) {
    const HueTouchCase& c = GetParam();
    ControlColourPicker* p = placed();
    ASSERT_NE(p, nullptr);
    // Starting from red, a refused touch leaves the hue at 0, and an accepted one gives a colour
    // of full saturation and value.
    p->setColor(Color3B(255, 0, 0));
    touch(TouchPhase::BEGAN, 100 + c.local.x, 100 + c.local.y);
    touch(TouchPhase::ENDED, 100 + c.local.x, 100 + c.local.y);
    if (!c.changes) {
        EXPECT_TRUE(log.colours.empty());
        EXPECT_NEAR(p->getHuePicker()->getHue(), 0.0f, 1e-3);
        return;
    }
    // Adding 180 moves atan2's range of -180 to 180 degrees onto 0 to 360: (-70, -20) lies at
    // about -164, so the hue is about 16.
    const float want = std::atan2(c.local.y, c.local.x) * 57.29578f + 180.0f;
    EXPECT_NEAR(p->getHuePicker()->getHue(), want, 0.2f);
    ASSERT_EQ(log.colours.size(), 1u);
    HsvColour hsv{p->getHuePicker()->getHue(), 1, 1};
    const RgbaColour rgb = ControlSupport::rgbFromHsv(hsv);
    EXPECT_EQ(log.colours[0], Color3B(uint8_t(rgb.r * 255), uint8_t(rgb.g * 255), uint8_t(rgb.b * 255)));
}

// The point named distance50 is about 51 away, too near for the ring yet outside the square's
// radius of 47, so neither part takes it.
INSTANTIATE_TEST_SUITE_P(Cases, ControlHueTouch,
                         mosaic_params::Values(HueTouchCase{"distance70", Vec2(-10, 70), true},
                                           HueTouchCase{"lowerLeft", Vec2(-70, -20), true},
                                           HueTouchCase{"distance50", Vec2(-10, 50), false},
                                           HueTouchCase{"distance85", Vec2(-10, -85), false}),
                         [](const ::testing::TestParamInfo<HueTouchCase>& info) { return std::string(info.param.name); });

TEST_F(ControlColourPickers, TheSquareIgnoresMovesOutsideItsCircle) {
    ControlColourPicker* p = placed();
    ASSERT_NE(p, nullptr);
    touch(TouchPhase::BEGAN, 100, 100);
    ASSERT_EQ(log.colours.size(), 1u);
    ControlSaturationBrightnessPicker* square = p->getcolourPicker();
    touch(TouchPhase::MOVED, 200, 100);  // 100 to the right: outside
    EXPECT_EQ(log.colours.size(), 1u);
    // The marker keeps its last accepted place instead of being dragged to the circle's edge.
    EXPECT_NEAR(square->getSlider()->getPositionX(), 0.0f, 0.1f);
    touch(TouchPhase::MOVED, 130, 100);
    touch(TouchPhase::ENDED, 130, 100);
    EXPECT_EQ(log.colours.size(), 2u);
    EXPECT_NEAR(square->getSlider()->getPositionX(), 30.0f, 0.1f);
    // The marker at (30, 0) is 42 across and 12 up from the box's start at -12. Saturation falls
    // to the right, so it is 1 - 42 / 47, about 0.11, and brightness is 12 / 47, about 0.26.
    EXPECT_NEAR(square->getSaturation(), 1.0f - 42.0f / 47, 1e-2);
    EXPECT_NEAR(square->getBrightness(), 12.0f / 47, 1e-2);
    EXPECT_NEAR(p->getHsv().s, square->getSaturation(), 1e-6);
    EXPECT_NEAR(p->getHsv().v, square->getBrightness(), 1e-6);
}

TEST_F(ControlColourPickers, AMarkerPlacedOutsideItsCircleIsPulledOntoItWhileTheValuesStayInTheBox) {
    ControlColourPicker* p = placed();
    ASSERT_NE(p, nullptr);
    p->setColor(Color3B(255, 254, 254));  // nearly white: the box's top right corner, outside the circle
    ControlSaturationBrightnessPicker* square = p->getcolourPicker();
    // The corner (35, 35) is about 49.5 from the centre, so the marker is pulled in to 47, to
    // about (33.2, 33.2).
    const Vec2 marker = square->getSlider()->getPosition();
    EXPECT_NEAR(marker.length(), 47.0f, 1e-3);
    EXPECT_NEAR(marker.x, marker.y, 0.5f);
    EXPECT_GE(square->getSaturation(), 0.0f);
    EXPECT_LE(square->getSaturation(), 1.0f);
    EXPECT_GE(square->getBrightness(), 0.0f);
    EXPECT_LE(square->getBrightness(), 1.0f);
    // Brightness follows the marker's final place, about (12 + 33.2) / 47 = 0.96, and not the 1 of
    // the colour that was set.
    EXPECT_NEAR(square->getBrightness(), (12.0f + marker.y) / 47, 1e-4);
    EXPECT_TRUE(log.colours.empty());
}

TEST_F(ControlColourPickers, DisablingReachesBothParts) {
    ControlColourPicker* p = placed();
    ASSERT_NE(p, nullptr);
    p->setEnabled(false);
    EXPECT_EQ(p->getHuePicker()->getSlider()->getOpacity(), 128);
    EXPECT_EQ(p->getcolourPicker()->getSlider()->getOpacity(), 128);
    // Each tap aims at one part: (100, 100) is the square's centre, and (90, 170) is (-10, 70)
    // from it, a point the ring accepts when enabled.
    tap(100, 100);
    tap(90, 170);
    EXPECT_TRUE(log.colours.empty());
}

// placed() is not called here, so no sheet is written and no search path added. The parts are also
// created alone, because each must refuse by itself.
TEST_F(ControlColourPickers, WithoutItsSheetThePickerIsNotCreated) {
    EXPECT_EQ(ControlColourPicker::create(), nullptr);
    Node* target = Node::create();
    EXPECT_EQ(ControlHuePicker::create(target, Vec2::ZERO), nullptr);
    EXPECT_EQ(ControlSaturationBrightnessPicker::create(target, Vec2::ZERO), nullptr);
}

}  // namespace control_colour_picker_test
