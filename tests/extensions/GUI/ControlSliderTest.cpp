#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "extensions/GUI/ControlSlider.h"
#include "ui/UiTestSupport.h"

namespace control_slider_test {

using namespace mosaic;
using namespace mosaic::extension;
using ET = Control::EventType;

class ValueLog : public Ref {
public:
    void changed(Ref* sender, ET) { values.push_back(static_cast<ControlSlider*>(sender)->getValue()); }
    std::vector<float> values;
};

// A 100 x 20 slider centred at (100, 100): its track covers x 50..150 and
// the touch area reaches 5 further on each side (half the thumb).
class ControlSliders : public uitest::UiSceneTest {
protected:
    std::string track() { return uitest::uiTestPng("slider-track.png", 100, 10, {40, 40, 40, 255}); }
    std::string progress() { return uitest::uiTestPng("slider-progress.png", 100, 10, {0, 200, 0, 255}); }
    std::string thumb() { return uitest::uiTestPng("slider-thumb.png", 10, 20, {250, 250, 250, 255}); }
    ControlSlider* placed() {
        ControlSlider* s = ControlSlider::create(track().c_str(), progress().c_str(), thumb().c_str());
        if (!s) return nullptr;
        s->setPosition(Vec2(100, 100));
        s->addTargetWithActionForControlEvents(&log, controlSelector(&ValueLog::changed), ET::VALUE_CHANGED);
        scene->addChild(s);
        return s;
    }
    ValueLog log;
};

TEST_F(ControlSliders, StartsAtTheMinimumOfTheUnitRange) {
    ControlSlider* s = placed();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(100, 20));
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(s->getMinimumValue(), 0.0f);
    EXPECT_FLOAT_EQ(s->getMaximumValue(), 1.0f);
    EXPECT_FLOAT_EQ(s->getMinimumAllowedValue(), 0.0f);
    EXPECT_FLOAT_EQ(s->getMaximumAllowedValue(), 1.0f);
    EXPECT_FALSE(s->getSelectedThumbSprite()->isVisible());
    EXPECT_EQ(s->getSelectedThumbSprite()->getColor(), Color3B(166, 166, 166));
}

struct RangeCase {
    const char* name;
    bool setMinimum;
    float bound;
    float wantMin, wantMax, wantValue;
};

class ControlSliderRange : public ControlSliders, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ControlSliderRange, MovesTheOtherEndAndClampsTheValue) {
    const RangeCase& c = GetParam();
    ControlSlider* s = placed();
    ASSERT_NE(s, nullptr);
    if (c.setMinimum) {
        s->setMinimumValue(c.bound);
    } else {
        s->setMaximumValue(c.bound);
    }
    EXPECT_FLOAT_EQ(s->getMinimumValue(), c.wantMin);
    EXPECT_FLOAT_EQ(s->getMaximumValue(), c.wantMax);
    EXPECT_FLOAT_EQ(s->getValue(), c.wantValue);
    ASSERT_EQ(log.values.size(), 1u);
    EXPECT_FLOAT_EQ(log.values[0], c.wantValue);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlSliderRange,
                         mosaic_params::Values(RangeCase{"minimumAboveRange", true, 5, 5, 6, 5},
                                           RangeCase{"maximumBelowRange", false, -3, -4, -3, -3},
                                           RangeCase{"minimumInside", true, 0.5f, 0.5f, 1, 0.5f},
                                           RangeCase{"maximumInside", false, 0.5f, 0, 0.5f, 0}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

struct SlideCase {
    const char* name;
    float x;
    bool claimed;
    float wantValue;
};

class ControlSliderTouch : public ControlSliders, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(ControlSliderTouch, ATouchSetsTheValueUnderIt) {
    const SlideCase& c = GetParam();
    ControlSlider* s = placed();
    ASSERT_NE(s, nullptr);
    touch(TouchPhase::BEGAN, c.x, 100);
    EXPECT_EQ(s->isSelected(), c.claimed);
    EXPECT_EQ(s->getSelectedThumbSprite()->isVisible(), c.claimed);
    EXPECT_EQ(s->getThumbSprite()->isVisible(), !c.claimed);
    // Within a pixel of the touch (the view maps touches to points).
    EXPECT_NEAR(s->getValue(), c.wantValue, 0.005);
    touch(TouchPhase::ENDED, c.x, 100);
    EXPECT_FALSE(s->isSelected());
    EXPECT_TRUE(s->getThumbSprite()->isVisible());
    EXPECT_NEAR(s->getValue(), c.wantValue, 0.005);
    EXPECT_NEAR(s->getThumbSprite()->getPositionX(), s->getValue() * 100, 1e-3);
    EXPECT_NEAR(s->getProgressSprite()->getTextureRect().size.width, s->getValue() * 100, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlSliderTouch,
                         mosaic_params::Values(SlideCase{"quarter", 75, true, 0.25f},
                                           SlideCase{"leftOfTrack", 46, true, 0.0f},
                                           SlideCase{"rightOfTrack", 154, true, 1.0f},
                                           SlideCase{"beyondTheThumbMargin", 44, false, 0.0f}),
                         [](const ::testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

TEST_F(ControlSliders, TheAllowedRangeLimitsTouchesOnly) {
    ControlSlider* s = placed();
    ASSERT_NE(s, nullptr);
    s->setMinimumAllowedValue(0.2f);
    s->setMaximumAllowedValue(0.6f);
    touch(TouchPhase::BEGAN, 60, 100);
    EXPECT_NEAR(s->getValue(), 0.2f, 1e-5);
    touch(TouchPhase::MOVED, 140, 100);
    EXPECT_NEAR(s->getValue(), 0.6f, 1e-5);
    touch(TouchPhase::ENDED, 140, 100);
    s->setValue(0.9f);
    EXPECT_NEAR(s->getValue(), 0.9f, 1e-5);
}

TEST_F(ControlSliders, ADisabledSliderRefusesTouchesAndDimsItsThumb) {
    ControlSlider* s = placed();
    ASSERT_NE(s, nullptr);
    s->setEnabled(false);
    EXPECT_EQ(s->getThumbSprite()->getOpacity(), 128);
    touch(TouchPhase::BEGAN, 75, 100);
    touch(TouchPhase::ENDED, 75, 100);
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
    EXPECT_TRUE(log.values.empty());
    s->setEnabled(true);
    EXPECT_EQ(s->getThumbSprite()->getOpacity(), 255);
}

TEST_F(ControlSliders, ACancelledTouchLeavesTheSliderSelected) {
    ControlSlider* s = placed();
    ASSERT_NE(s, nullptr);
    touch(TouchPhase::BEGAN, 75, 100);
    touch(TouchPhase::CANCELLED, 75, 100);
    EXPECT_TRUE(s->isSelected());
    EXPECT_TRUE(s->getSelectedThumbSprite()->isVisible());
}

TEST_F(ControlSliders, CreateRefusesImagesThatDoNotLoad) {
    const std::string missing = std::string(MOSAIC_TEST_TMP_DIR) + "/no-such-slider-image.png";
    EXPECT_EQ(ControlSlider::create(missing.c_str(), progress().c_str(), thumb().c_str()), nullptr);
    EXPECT_EQ(ControlSlider::create(track().c_str(), progress().c_str(), missing.c_str()), nullptr);
    EXPECT_EQ(ControlSlider::create(track().c_str(), progress().c_str(), thumb().c_str(), missing.c_str()), nullptr);
    EXPECT_EQ(ControlSlider::create(nullptr, nullptr, static_cast<Sprite*>(nullptr)), nullptr);
}

}  // namespace control_slider_test
