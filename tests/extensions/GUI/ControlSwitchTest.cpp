#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "extensions/GUI/ControlSwitch.h"
#include "ui/UiTestSupport.h"

namespace control_switch_test {

using namespace mosaic;
using namespace mosaic::extension;
using ET = Control::EventType;

class SwitchLog : public Ref {
public:
    void changed(Ref* sender, ET) { states.push_back(static_cast<ControlSwitch*>(sender)->isOn()); }
    std::vector<bool> states;
};

// A 50 x 20 switch centred at (100, 100): x 75..125 on screen. With a 50 wide
// on image and a 20 wide thumb the strip slides between -40 (off) and 0 (on).
class ControlSwitches : public uitest::UiSceneTest {
protected:
    Sprite* image(const char* name, int w, int h, mosaic::testing::NodeTestPixel colour) {
        return Sprite::create(uitest::uiTestPng(name, w, h, colour));
    }
    ControlSwitch* placed(Label* onLabel = nullptr, Label* offLabel = nullptr) {
        ControlSwitch* s = ControlSwitch::create(image("switch-mask.png", 50, 20, {255, 255, 255, 255}),
                                                 image("switch-on.png", 50, 20, {255, 0, 0, 255}),
                                                 image("switch-off.png", 50, 20, {0, 0, 255, 255}),
                                                 image("switch-thumb.png", 20, 20, {0, 255, 0, 255}), onLabel, offLabel);
        if (!s) return nullptr;
        s->setPosition(Vec2(100, 100));
        s->addTargetWithActionForControlEvents(&log, controlSelector(&SwitchLog::changed), ET::VALUE_CHANGED);
        scene->addChild(s);
        return s;
    }
    SwitchLog log;
};

TEST_F(ControlSwitches, ATapTogglesWithASlide) {
    ControlSwitch* s = placed();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(s->getContentSize(), Size(50, 20));
    EXPECT_FLOAT_EQ(s->getSwitchSprite()->getOffPosition(), -40.0f);
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_EQ(s->getSwitchSprite()->getThumbSprite()->getColor(), Color3B(166, 166, 166));
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(log.states, std::vector<bool>{false});
    EXPECT_EQ(s->getSwitchSprite()->getThumbSprite()->getColor(), Color3B::WHITE);
    frames(6);  // about half of the 0.2 s slide
    EXPECT_LT(s->getSwitchSprite()->getSliderXPosition(), -10.0f);
    EXPECT_GT(s->getSwitchSprite()->getSliderXPosition(), -30.0f);
    frames(12);
    EXPECT_FLOAT_EQ(s->getSwitchSprite()->getSliderXPosition(), -40.0f);
}

struct DragCase {
    const char* name;
    bool startOn;
    float beginX;
    std::vector<float> moves;
    float wantWhileHeld;  // the strip position after the last move
    bool wantOn;
};

class ControlSwitchDrag : public ControlSwitches, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ControlSwitchDrag, TheReleaseSideDecides) {
    const DragCase& c = GetParam();
    ControlSwitch* s = placed();
    ASSERT_NE(s, nullptr);
    s->setOn(c.startOn);
    log.states.clear();
    touch(TouchPhase::BEGAN, c.beginX, 100);
    float last = c.beginX;
    for (float x : c.moves) {
        touch(TouchPhase::MOVED, x, 100);
        last = x;
    }
    EXPECT_TRUE(s->hasMoved());
    EXPECT_NEAR(s->getSwitchSprite()->getSliderXPosition(), c.wantWhileHeld, 0.5f);
    touch(TouchPhase::ENDED, last, 100);
    EXPECT_EQ(s->isOn(), c.wantOn);
    EXPECT_EQ(log.states, std::vector<bool>{c.wantOn});
    frames(15);
    EXPECT_FLOAT_EQ(s->getSwitchSprite()->getSliderXPosition(), c.wantOn ? 0.0f : -40.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlSwitchDrag,
    mosaic_params::Values(DragCase{"offDraggedRight", false, 80, {100, 110}, -10, true},
                      DragCase{"onDraggedLeft", true, 120, {100, 90}, -30, false},
                      DragCase{"pastTheLeftEnd", true, 120, {20}, -40, false},
                      DragCase{"pastTheRightEnd", false, 80, {190}, 0, true},
                      DragCase{"backToTheStartSide", true, 120, {85, 115}, -5, true}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(ControlSwitches, SetOnAlwaysSendsTheEvent) {
    ControlSwitch* s = placed();
    ASSERT_NE(s, nullptr);
    s->setOn(true);
    s->setOn(false);
    EXPECT_FLOAT_EQ(s->getSwitchSprite()->getSliderXPosition(), -40.0f);
    EXPECT_EQ(log.states, (std::vector<bool>{true, false}));
}

TEST_F(ControlSwitches, LabelsAreOptional) {
    ControlSwitch* bare = placed();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSwitchSprite()->getOnSideLabel(), nullptr);
    frames(1);
    Label* on = Label::createWithSystemFont("ON", "Arial", 10);
    Label* off = Label::createWithSystemFont("OFF", "Arial", 10);
    ControlSwitch* labelled = placed(on, off);
    ASSERT_NE(labelled, nullptr);
    ASSERT_NE(on->getParent(), nullptr);
    EXPECT_EQ(on->getParent(), labelled->getSwitchSprite()->getThumbSprite()->getParent());
    // On side: 25 - 20/6; off side: 75 + 20/6.
    EXPECT_NEAR(on->getPositionX(), 25.0f - 20.0f / 6, 1e-4);
    EXPECT_NEAR(off->getPositionX(), 75.0f + 20.0f / 6, 1e-4);
    frames(1);
}

TEST_F(ControlSwitches, ADisabledSwitchRefusesTouchesAndIsHalfOpaque) {
    ControlSwitch* s = placed();
    ASSERT_NE(s, nullptr);
    s->setEnabled(false);
    EXPECT_EQ(s->getSwitchSprite()->getOpacity(), 128);
    tap(100, 100);
    EXPECT_TRUE(s->isOn());
    EXPECT_TRUE(log.states.empty());
}

TEST_F(ControlSwitches, OnlyTheMaskShapeShows) {
    ControlSwitch* s = placed();
    ASSERT_NE(s, nullptr);
    frames(1);
    // On: the red on image fills the mask left of the thumb (thumb at x 50,
    // its left half at 115..125 on screen).
    EXPECT_EQ(pixel(85, 100), (uitest::UiRgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(120, 100), (uitest::UiRgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(130, 100), (uitest::UiRgba{0, 0, 0, 255}));  // the off image is clipped away
    s->setOn(false);
    frames(1);
    EXPECT_EQ(pixel(80, 100), (uitest::UiRgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(110, 100), (uitest::UiRgba{0, 0, 255, 255}));
}

TEST_F(ControlSwitches, CreateRefusesMissingImages) {
    Sprite* some = image("switch-any.png", 10, 10, {1, 2, 3, 255});
    EXPECT_EQ(ControlSwitch::create(nullptr, some, some, some), nullptr);
    EXPECT_EQ(ControlSwitch::create(some, some, nullptr, some), nullptr);
    EXPECT_EQ(ControlSwitch::create(some, some, some, nullptr), nullptr);
}

}  // namespace control_switch_test
