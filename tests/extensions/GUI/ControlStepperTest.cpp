#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "extensions/GUI/ControlStepper.h"
#include "ui/UiTestSupport.h"

namespace control_stepper_test {

using namespace mosaic;
using namespace mosaic::extension;
using ET = Control::EventType;

class StepLog : public Ref {
public:
    void changed(Ref* sender, ET) { values.push_back(static_cast<ControlStepper*>(sender)->getValue()); }
    std::vector<double> values;
};

// An 80 x 30 stepper centred at (100, 100): minus half x 60..100, plus half
// x 100..140 on screen.
class ControlSteppers : public uitest::UiSceneTest {
protected:
    ControlStepper* placed() {
        Sprite* minus = Sprite::create(uitest::uiTestPng("stepper-minus.png", 40, 30, {200, 200, 200, 255}));
        Sprite* plus = Sprite::create(uitest::uiTestPng("stepper-plus.png", 40, 30, {220, 220, 220, 255}));
        ControlStepper* s = ControlStepper::create(minus, plus);
        if (!s) return nullptr;
        s->setPosition(Vec2(100, 100));
        s->addTargetWithActionForControlEvents(&log, controlSelector(&StepLog::changed), ET::VALUE_CHANGED);
        scene->addChild(s);
        return s;
    }
    // Holds the clock still between touches and runs frames of 1/60 s.
    void holdFor(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    StepLog log;
};

TEST_F(ControlSteppers, ATapOnPlusStepsUpOnce) {
    ControlStepper* s = placed();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(80, 30));
    EXPECT_EQ(s->getMinusLabel()->getColor(), ControlStepper::kDisabledLabelColour);
    EXPECT_EQ(s->getPlusLabel()->getColor(), ControlStepper::kEnabledLabelColour);
    touch(TouchPhase::BEGAN, 120, 100);
    EXPECT_EQ(s->getTouchedPart(), ControlStepper::TouchedPart::PLUS);
    EXPECT_EQ(s->getPlusSprite()->getColor(), Color3B(166, 166, 166));
    EXPECT_TRUE(log.values.empty());
    touch(TouchPhase::ENDED, 120, 100);
    EXPECT_EQ(log.values, std::vector<double>{1});
    EXPECT_EQ(s->getPlusSprite()->getColor(), Color3B::WHITE);
    EXPECT_EQ(s->getMinusLabel()->getColor(), ControlStepper::kEnabledLabelColour);
}

struct HoldCase {
    const char* name;
    double seconds;
    int wantSteps;
};

class ControlStepperHold : public ControlSteppers, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ControlStepperHold, RepeatsSlowlyThenOnEveryTick) {
    const HoldCase& c = GetParam();
    ControlStepper* s = placed();
    ASSERT_NE(s, nullptr);
    touch(TouchPhase::BEGAN, 120, 100);
    holdFor(c.seconds);
    EXPECT_DOUBLE_EQ(s->getValue(), c.wantSteps);
    touch(TouchPhase::ENDED, 120, 100);
    EXPECT_DOUBLE_EQ(s->getValue(), c.wantSteps + 1);
    holdFor(1.0);
    EXPECT_DOUBLE_EQ(s->getValue(), c.wantSteps + 1);  // the repeat stopped
}

// Steps at 0.45, 0.9, 1.35, 1.8 and 2.25 s, then every 0.15 s; each check
// is taken 0.07 s after a step (the scheduler starts a timer on the frame
// after it is scheduled, so steps land up to two frames late).
INSTANTIATE_TEST_SUITE_P(Cases, ControlStepperHold,
                         mosaic_params::Values(HoldCase{"beforeTheFirstRepeat", 0.4, 0},
                                           HoldCase{"afterTheFirst", 0.52, 1},
                                           HoldCase{"slowPhase", 0.97, 2},
                                           HoldCase{"endOfSlowPhase", 2.32, 5},
                                           HoldCase{"sixBy2Point4", 2.47, 6},
                                           HoldCase{"fastPhaseLater", 2.77, 8}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(ControlSteppers, WrappingStepsFromTheMinimumToTheMaximum) {
    ControlStepper* s = placed();
    ASSERT_NE(s, nullptr);
    s->setWraps(true);
    EXPECT_EQ(s->getMinusLabel()->getColor(), ControlStepper::kEnabledLabelColour);
    log.values.clear();
    touch(TouchPhase::BEGAN, 80, 100);
    touch(TouchPhase::ENDED, 80, 100);
    EXPECT_EQ(log.values, std::vector<double>{100});
    EXPECT_EQ(s->getPlusLabel()->getColor(), ControlStepper::kEnabledLabelColour);
    s->setValue(101);
    EXPECT_DOUBLE_EQ(s->getValue(), 0);
}

TEST_F(ControlSteppers, MinusAtTheMinimumSelectsNothingButStillClampsOnRelease) {
    ControlStepper* s = placed();
    ASSERT_NE(s, nullptr);
    touch(TouchPhase::BEGAN, 80, 100);
    EXPECT_EQ(s->getTouchedPart(), ControlStepper::TouchedPart::NONE);
    EXPECT_EQ(s->getMinusSprite()->getColor(), Color3B::WHITE);
    holdFor(1.0);
    EXPECT_TRUE(log.values.empty());
    touch(TouchPhase::ENDED, 80, 100);
    EXPECT_EQ(log.values, std::vector<double>{0});
}

TEST_F(ControlSteppers, ReleasingOutsideChangesNothing) {
    ControlStepper* s = placed();
    ASSERT_NE(s, nullptr);
    s->setValue(50);
    log.values.clear();
    touch(TouchPhase::BEGAN, 80, 100);
    touch(TouchPhase::MOVED, 180, 100);
    EXPECT_EQ(s->getTouchedPart(), ControlStepper::TouchedPart::NONE);
    holdFor(1.0);
    touch(TouchPhase::ENDED, 180, 100);
    EXPECT_TRUE(log.values.empty());
    EXPECT_DOUBLE_EQ(s->getValue(), 50);
}

TEST_F(ControlSteppers, ComingBackInRestartsTheRepeat) {
    ControlStepper* s = placed();
    ASSERT_NE(s, nullptr);
    touch(TouchPhase::BEGAN, 120, 100);
    holdFor(0.5);
    EXPECT_DOUBLE_EQ(s->getValue(), 1);
    touch(TouchPhase::MOVED, 180, 100);
    holdFor(1.0);
    EXPECT_DOUBLE_EQ(s->getValue(), 1);
    touch(TouchPhase::MOVED, 120, 100);
    holdFor(0.4);
    EXPECT_DOUBLE_EQ(s->getValue(), 1);  // a fresh 0.45 s delay
    holdFor(0.1);
    EXPECT_DOUBLE_EQ(s->getValue(), 2);
    touch(TouchPhase::ENDED, 120, 100);
    EXPECT_DOUBLE_EQ(s->getValue(), 3);
}

TEST_F(ControlSteppers, RangeChangesClampTheValue) {
    ControlStepper* s = placed();
    ASSERT_NE(s, nullptr);
    s->setValue(70);
    s->setMaximumValue(60);
    EXPECT_DOUBLE_EQ(s->getValue(), 60);
    EXPECT_EQ(s->getPlusLabel()->getColor(), ControlStepper::kDisabledLabelColour);
    s->setMinimumValue(65);
    EXPECT_DOUBLE_EQ(s->getValue(), 65);
    s->setStepValue(2.5);
    s->setValue(10);
    EXPECT_DOUBLE_EQ(s->getValue(), 65);
    EXPECT_EQ(ControlStepper::create(nullptr, Sprite::create()), nullptr);
}

TEST_F(ControlSteppers, ADisabledStepperRefusesTouches) {
    ControlStepper* s = placed();
    ASSERT_NE(s, nullptr);
    s->setEnabled(false);
    tap(120, 100);
    EXPECT_TRUE(log.values.empty());
}

}  // namespace control_stepper_test
