/*
 * Runs transitions that cannot show their usual effect and checks that they still hand over to
 * their in scene at once. The fixture has scene A running and scene B ready, the parameter tells
 * how to make the transition and whether its picture must fail, and one test body drives the
 * director through the change. The content scale belongs to the director, not to the test, so it
 * has to be put back after use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actions/TransitionTestSupport.h"
#include "engine/actions/TransitionFade.h"
#include "engine/actions/TransitionProgress.h"

namespace transition_failure_test {

using mosaic::Scene;
using mosaic::TransitionScene;
using mosaic::testing::TransitionLogScene;
using mosaic::testing::TransitionStage;

// One row of the suite. The name becomes part of the test's name, so it may hold letters, digits
// and underscores, and no two rows may share it.
struct TransitionFailureCase {
    const char* name;
    std::function<TransitionScene*(float, Scene*)> make;
    // Makes the window picture impossible: a content scale so large that the
    // render texture exceeds the GPU's largest texture.
    bool noPicture;
};

class TransitionWithoutPicture : public ::testing::TestWithParam<TransitionFailureCase> {
protected:
    void SetUp() override {
        if (!stage.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        stage.runRedThenBlue(&log, a, b);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so the stage is asked again before its
        // director is used.
        if (stage.ok()) stage.director()->setContentScaleFactor(1.0f);
        mosaic::safeRelease(a);
        mosaic::safeRelease(b);
    }

    // Declared above the stage so that it is destroyed after it: the scenes can still write
    // callbacks here while the stage ends.
    std::vector<std::string> log;
    TransitionStage stage{64, 48};
    TransitionLogScene* a = nullptr;
    TransitionLogScene* b = nullptr;
};

TEST_P(TransitionWithoutPicture, EndsAtOnceAndTurnsInputBackOn) {
    const TransitionFailureCase& c = GetParam();
    TransitionScene* transition = c.make(5.0f, b);
    ASSERT_NE(transition, nullptr);
    // Raised before the first frame of the transition: 64 points x 4096 would need a picture
    // 262144 pixels wide.
    if (c.noPicture) stage.director()->setContentScaleFactor(4096.0f);
    stage.director()->replaceScene(transition);
    // Far fewer frames than the 5 s the transition would have taken.
    const int frames = stage.framesUntilRunning(b, 10);
    // Put back before the assertion below can return from the test.
    stage.director()->setContentScaleFactor(1.0f);
    ASSERT_GT(frames, 0) << "the transition never ended";
    stage.frames(1);
    EXPECT_FALSE(stage.director()->getEventDispatcher()->isInputHeld());
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(b->isVisible());
    // SetUp leaves the log as it is, so this counts over the whole life of A.
    EXPECT_EQ(a->count(".cleanup"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionWithoutPicture,
    mosaic_params::Values(
        TransitionFailureCase{"CrossFade",
                              [](float d, Scene* s) -> TransitionScene* {
                                  return mosaic::TransitionCrossFade::create(d, s);
                              },
                              true},
        TransitionFailureCase{"ProgressRadialCW",
                              [](float d, Scene* s) -> TransitionScene* {
                                  return mosaic::TransitionProgressRadialCW::create(d, s);
                              },
                              true},
        TransitionFailureCase{"ProgressInOut",
                              [](float d, Scene* s) -> TransitionScene* {
                                  return mosaic::TransitionProgressInOut::create(d, s);
                              },
                              true},
        // The plain kind makes no timer even when the picture works.
        TransitionFailureCase{"PlainProgress",
                              [](float d, Scene* s) -> TransitionScene* {
                                  return mosaic::TransitionProgress::create(d, s);
                              },
                              false}),
    [](const ::testing::TestParamInfo<TransitionFailureCase>& info) { return std::string(info.param.name); });

}  // namespace transition_failure_test
