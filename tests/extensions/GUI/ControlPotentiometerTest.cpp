#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "extensions/GUI/ControlPotentiometer.h"
#include "ui/UiTestSupport.h"

namespace control_potentiometer_test {

using namespace mosaic;
using namespace mosaic::extension;
using ET = Control::EventType;

class TurnLog : public Ref {
public:
    void changed(Ref* sender, ET) { ++count; }
    int count = 0;
};

// A point at a distance from the centre (100, 100), at an angle measured
// clockwise from straight up.
Vec2 potentiometerPoint(float degreesFromTop, float radius = 20.0f) {
    const float r = degreesFromTop * static_cast<float>(M_PI) / 180.0f;
    return Vec2(100.0f + radius * std::sin(r), 100.0f + radius * std::cos(r));
}

// A 60 x 60 dial whose centre (the progress timer's position) is at (100, 100).
class ControlPotentiometers : public uitest::UiSceneTest {
protected:
    ControlPotentiometer* placed() {
        const std::string track = uitest::uiTestPng("pot-track.png", 60, 60, {50, 50, 50, 255});
        const std::string progress = uitest::uiTestPng("pot-progress.png", 60, 60, {0, 200, 0, 255});
        const std::string thumb = uitest::uiTestPng("pot-thumb.png", 8, 30, {250, 250, 250, 255});
        ControlPotentiometer* p = ControlPotentiometer::create(track.c_str(), progress.c_str(), thumb.c_str());
        if (!p) return nullptr;
        p->setPosition(Vec2(100, 100));
        p->addTargetWithActionForControlEvents(&log, controlSelector(&TurnLog::changed), ET::VALUE_CHANGED);
        scene->addChild(p);
        return p;
    }
    void touchAt(TouchPhase phase, const Vec2& p) { touch(phase, p.x, p.y); }
    TurnLog log;
};

struct TurnCase {
    const char* name;
    float startValue;
    std::vector<float> angles;  // the finger's path, degrees clockwise from the top
    float wantValue;
};

class ControlPotentiometerTurn : public ControlPotentiometers, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ControlPotentiometerTurn, TheSweptAngleMovesTheValue) {
    const TurnCase& c = GetParam();
    ControlPotentiometer* p = placed();
    ASSERT_NE(p, nullptr);
    p->setValue(c.startValue);
    touchAt(TouchPhase::BEGAN, potentiometerPoint(c.angles.front()));
    EXPECT_TRUE(p->isSelected());
    EXPECT_EQ(p->getThumbSprite()->getColor(), Color3B(166, 166, 166));
    for (size_t i = 1; i < c.angles.size(); ++i) touchAt(TouchPhase::MOVED, potentiometerPoint(c.angles[i]));
    touchAt(TouchPhase::ENDED, potentiometerPoint(c.angles.back()));
    EXPECT_FALSE(p->isSelected());
    EXPECT_EQ(p->getThumbSprite()->getColor(), Color3B::WHITE);
    EXPECT_NEAR(p->getValue(), c.wantValue, 0.005);
    EXPECT_NEAR(p->getProgressTimer()->getPercentage(), p->getValue() * 100, 1e-3);
    EXPECT_NEAR(p->getThumbSprite()->getRotation(), p->getValue() * 360, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlPotentiometerTurn,
    mosaic_params::Values(TurnCase{"quarterClockwise", 0, {0, 45, 90}, 0.25f},
                      TurnCase{"quarterBack", 0.5f, {90, 45, 0}, 0.25f},
                      TurnCase{"acrossTheTop", 0.2f, {350, 10}, 0.2f + 20.0f / 360},
                      TurnCase{"acrossTheBottom", 0.2f, {170, 190}, 0.2f + 20.0f / 360},
                      TurnCase{"backAcrossTheBottom", 0.2f, {190, 170}, 0.2f - 20.0f / 360},
                      TurnCase{"beyondTheMaximum", 0.9f, {0, 90, 180}, 1.0f},
                      TurnCase{"beyondThenBack", 0.9f, {0, 90, 180, 150}, 1.0f - 30.0f / 360}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(ControlPotentiometers, OnlyTheInscribedCircleTakesTouches) {
    ControlPotentiometer* p = placed();
    ASSERT_NE(p, nullptr);
    touch(TouchPhase::BEGAN, 124, 124);  // inside the box, 34 from the centre
    EXPECT_FALSE(p->isSelected());
    touch(TouchPhase::ENDED, 124, 124);
    touch(TouchPhase::BEGAN, 120, 118);  // 27 from the centre
    EXPECT_TRUE(p->isSelected());
    touch(TouchPhase::ENDED, 120, 118);
}

TEST_F(ControlPotentiometers, NewBoundsMoveTheValueToTheOtherEnd) {
    ControlPotentiometer* p = placed();
    ASSERT_NE(p, nullptr);
    p->setMinimumValue(0.5f);
    EXPECT_FLOAT_EQ(p->getValue(), 1.0f);
    ControlPotentiometer* q = placed();
    ASSERT_NE(q, nullptr);
    q->setMaximumValue(2.0f);
    EXPECT_FLOAT_EQ(q->getValue(), 0.0f);
    q->setMinimumValue(3.0f);
    EXPECT_FLOAT_EQ(q->getMaximumValue(), 4.0f);
    EXPECT_FLOAT_EQ(q->getValue(), 4.0f);
}

TEST_F(ControlPotentiometers, AngleHelpers) {
    ControlPotentiometer* p = placed();
    ASSERT_NE(p, nullptr);
    const Vec2 o(0, 0);
    EXPECT_NEAR(p->angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(o, Vec2(1, 0), o, Vec2(0, 1)),
                90.0f, 1e-4);
    EXPECT_NEAR(p->angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(o, Vec2(0, 1), o, Vec2(1, 0)),
                -90.0f, 1e-4);
    EXPECT_FLOAT_EQ(p->distanceBetweenPointAndPoint(Vec2(1, 1), Vec2(4, 5)), 5.0f);
}

TEST_F(ControlPotentiometers, ADisabledDialRefusesTouches) {
    ControlPotentiometer* p = placed();
    ASSERT_NE(p, nullptr);
    p->setEnabled(false);
    EXPECT_EQ(p->getThumbSprite()->getOpacity(), 128);
    log.count = 0;
    touchAt(TouchPhase::BEGAN, potentiometerPoint(0));
    touchAt(TouchPhase::MOVED, potentiometerPoint(90));
    touchAt(TouchPhase::ENDED, potentiometerPoint(90));
    EXPECT_EQ(log.count, 0);
    EXPECT_FLOAT_EQ(p->getValue(), 0.0f);
}

TEST_F(ControlPotentiometers, CreateRefusesImagesThatDoNotLoad) {
    const std::string missing = std::string(MOSAIC_TEST_TMP_DIR) + "/no-such-dial.png";
    const std::string some = uitest::uiTestPng("pot-any.png", 10, 10, {9, 9, 9, 255});
    EXPECT_EQ(ControlPotentiometer::create(missing.c_str(), some.c_str(), some.c_str()), nullptr);
    EXPECT_EQ(ControlPotentiometer::create(some.c_str(), missing.c_str(), some.c_str()), nullptr);
    EXPECT_EQ(ControlPotentiometer::create(some.c_str(), some.c_str(), nullptr), nullptr);
}

}  // namespace control_potentiometer_test
