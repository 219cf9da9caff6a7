/*
 * Checks how a Slider turns touch positions into whole percents, places its ball and reports
 * events. Most touch tests start from placed(), whose listener writes event names into a log, so
 * the order of events can be compared as a list. Touches are given in scene coordinates, and the
 * slider's own x is measured from the left end of its bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"
#include "ui/UiTestSupport.h"

namespace slider_test {

using namespace mosaic;
using namespace mosaic::ui;

const char* sliderEventName(Slider::EventType t) {
    // Having no default case lets the compiler warn when an enumerator is added; a value outside
    // the enum falls through to "?".
    switch (t) {
        case Slider::EventType::PERCENT_CHANGED: return "changed";
        case Slider::EventType::BALL_DOWN: return "down";
        case Slider::EventType::BALL_UP: return "up";
        case Slider::EventType::BALL_CANCEL: return "cancel";
    }
    return "?";
}

class Sliders : public uitest::UiSceneTest {
protected:
    // A 200 x 20 bar centred at (100, 100): x 0..200 in the slider's space.
    Slider* placed() {
        const std::string bar = uitest::uiTestPng("slider-bar.png", 200, 20, {80, 80, 80, 255});
        const std::string ball = uitest::uiTestPng("slider-ball.png", 10, 10, {255, 255, 255, 255});
        Slider* s = Slider::create(bar, ball);
        s->setPosition(Vec2(100, 100));
        scene->addChild(s);
        s->addEventListener([this](Ref*, Slider::EventType t) { log.push_back(sliderEventName(t)); });
        frames(1);
        return s;
    }
    std::vector<std::string> log;
};

TEST_F(Sliders, PercentIsClampedToTheMaximum) {
    Slider* s = Slider::create();
    s->setPercent(150);
    EXPECT_EQ(s->getPercent(), 100);
    s->setPercent(-1);
    EXPECT_EQ(s->getPercent(), 0);
    EXPECT_EQ(s->getDescription(), "Slider");
}

TEST_F(Sliders, ATouchOnTheBarJumpsTheBallAndReportsInOrder) {
    Slider* s = placed();
    touch(TouchPhase::BEGAN, 151, 100);  // x 151 of 200: 75.5, truncated
    EXPECT_EQ(s->getPercent(), 75);
    // The ball is placed from the truncated percent, 75% of 200, and not under the finger at 151.
    EXPECT_FLOAT_EQ(s->getSlidBallRenderer()->getPositionX(), 150.0f);
    touch(TouchPhase::MOVED, 260, 100);  // past the end
    EXPECT_EQ(s->getPercent(), 100);
    touch(TouchPhase::MOVED, -40, 100);
    EXPECT_EQ(s->getPercent(), 0);
    touch(TouchPhase::ENDED, -40, 100);
    // Two moves account for two of the "changed" entries. The third comes with the release, since
    // the cancelled touch below shows that BEGAN logs "down" alone.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "changed", "changed", "changed", "up"}));

    log.clear();
    touch(TouchPhase::BEGAN, 50, 100);
    touch(TouchPhase::CANCELLED, 50, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "cancel"}));
}

TEST_F(Sliders, AMaximumOf200OnA400Bar) {
    Slider* s = placed();
    s->setMaxPercent(200);
    // Without this the slider would keep the size of its bar image and not the 400 set next.
    s->ignoreContentAdaptWithSize(false);
    s->setContentSize(Size(400, 20));  // x -100..300 in the scene
    frames(1);
    touch(TouchPhase::BEGAN, 0, 100);  // x 100 in the slider's space
    // 100 / 400 of a maximum of 200 is 50, and back again 50 / 200 of 400 puts the ball at 100.
    EXPECT_EQ(s->getPercent(), 50);
    EXPECT_FLOAT_EQ(s->getSlidBallRenderer()->getPositionX(), 100.0f);
    touch(TouchPhase::ENDED, 0, 100);
}

TEST_F(Sliders, AZeroMaximumOrAMissingBarGivesZeroNotADivision) {
    Slider* s = placed();
    // The ball's place is percent over maximum, which would be 0 / 0 here; the bare slider below
    // has a bar of no width to divide by.
    s->setMaxPercent(0);
    s->setPercent(50);
    EXPECT_EQ(s->getPercent(), 0);
    EXPECT_FLOAT_EQ(s->getSlidBallRenderer()->getPositionX(), 0.0f);

    Slider* bare = Slider::create();
    EXPECT_FLOAT_EQ(bare->getPercentWithBallPos(Vec2(10, 10)), 0.0f);
}

TEST_F(Sliders, AMissingProgressImageKeepsScaleOne) {
    Slider* s = placed();
    s->loadProgressBarTexture("");
    frames(1);
    EXPECT_FLOAT_EQ(s->getProgressBarRenderer()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(s->getProgressBarRenderer()->getScaleY(), 1.0f);
}

TEST_F(Sliders, ThePressedAndDisabledBallLooks) {
    Slider* s = placed();
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_FLOAT_EQ(s->getSlidBallNormalRenderer()->getScaleX(), 1.1f);
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_FLOAT_EQ(s->getSlidBallNormalRenderer()->getScaleX(), 1.0f);
    s->setEnabled(false);
    // The slider has one ball image, so the disabled look is the normal ball drawn in grey.
    // Program states are shared by name, which lets the pointers be compared.
    EXPECT_EQ(s->getSlidBallNormalRenderer()->getGLProgramState(),
              GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_GRAYSCALE));
    EXPECT_TRUE(s->getSlidBallNormalRenderer()->isVisible());
}

}  // namespace slider_test
