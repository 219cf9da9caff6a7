#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "actions/TransitionTestSupport.h"
#include "engine/actions/TransitionFade.h"
#include "engine/actions/TransitionProgress.h"

namespace transition_pixel_test {

std::string transitionPixelText(const mosaic::testing::Rgba& c) {
    std::ostringstream out;
    mosaic::testing::operator<<(out, c);
    return out.str();
}

using mosaic::testing::Rgba;
using mosaic::testing::TransitionLogScene;
using mosaic::testing::TransitionStage;

// A red out scene and a blue in scene on a 64 x 48 window, d = 1 s.
class TransitionPixels : public mosaic::testing::TransitionRedThenBlueTest<64, 48> {
protected:
    Rgba centre() const { return stage.harness.pixel(32, 24); }
};

TEST_F(TransitionPixels, FadeThroughWhiteBlendsTheLayerOverEachSceneInTurn) {
    stage.director()->replaceScene(mosaic::TransitionFade::create(1.0f, b, mosaic::Color3B(255, 255, 255)));
    stage.frames(1 + 15);  // t = 0.25: the white layer is half in, over the red scene
    Rgba first = centre();
    EXPECT_EQ(first[0], 255) << transitionPixelText(first);
    EXPECT_GT(first[1], 90) << transitionPixelText(first);
    EXPECT_LT(first[1], 170) << transitionPixelText(first);
    EXPECT_EQ(first[1], first[2]) << "white over red keeps green and blue equal: " << transitionPixelText(first);

    stage.frames(15);  // t = 0.5: plain white
    Rgba covered = centre();
    EXPECT_GT(covered[0], 240) << transitionPixelText(covered);
    EXPECT_GT(covered[1], 240) << transitionPixelText(covered);
    EXPECT_GT(covered[2], 240) << transitionPixelText(covered);

    stage.frames(15);  // t = 0.75: half out, over the blue scene
    Rgba second = centre();
    EXPECT_EQ(second[2], 255) << transitionPixelText(second);
    EXPECT_GT(second[0], 90) << transitionPixelText(second);
    EXPECT_LT(second[0], 170) << transitionPixelText(second);
    EXPECT_EQ(second[0], second[1]) << transitionPixelText(second);

    ASSERT_GT(stage.framesUntilRunning(b, 40), 0);
    stage.frames(1);
    EXPECT_EQ(centre(), (Rgba{0, 0, 255, 255}));
}

TEST_F(TransitionPixels, CrossFadeShowsBothPicturesHalfWay) {
    stage.director()->replaceScene(mosaic::TransitionCrossFade::create(1.0f, b));
    stage.frames(1 + 30);
    Rgba mid = centre();
    // The red picture half transparent over the blue one.
    EXPECT_GT(mid[0], 90) << transitionPixelText(mid);
    EXPECT_LT(mid[0], 170) << transitionPixelText(mid);
    EXPECT_GT(mid[2], 90) << transitionPixelText(mid);
    EXPECT_LT(mid[2], 170) << transitionPixelText(mid);
    EXPECT_LT(mid[1], 10) << transitionPixelText(mid);

    stage.frames(25);
    Rgba late = centre();
    EXPECT_GT(late[2], late[0]) << "the in picture shows more as the out picture fades: " << transitionPixelText(late);
    ASSERT_GT(stage.framesUntilRunning(b, 40), 0);
    stage.frames(1);
    EXPECT_EQ(centre(), (Rgba{0, 0, 255, 255}));
}

TEST_F(TransitionPixels, ProgressOutInShrinksTheOutPictureTowardsTheCentre) {
    stage.director()->replaceScene(mosaic::TransitionProgressOutIn::create(1.0f, b));
    stage.frames(1 + 30);
    // At 50 % the bar covers the middle half: red there, blue at the edges.
    EXPECT_EQ(centre(), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(stage.harness.pixel(2, 2), (Rgba{0, 0, 255, 255}));
}

}  // namespace transition_pixel_test
