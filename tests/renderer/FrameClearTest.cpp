/*
 * Counts the glClear calls in one rendered frame and compares their masks, in order, with what
 * each scene needs. A case builds a scene, lets the harness run it, records one further step and
 * then reads pixels to see that the picture is right too. A separate test calls
 * Renderer::clearFrame directly and looks for a glFlush after the clear.
 */
#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBackgroundBrush.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scene/SpriteTestSupport.h"
#include "support/GLCallRecorder.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace frame_clear_test {

using testing::GLCallRecorder;
using testing::Rgba;
using testing::SceneRenderHarness;

// 0x4000 | 0x100 | 0x400 = 0x4500, held as long long because recorded arguments have that type.
constexpr long long kFrameClearAll = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

struct FrameClearCase {
    const char* name;
    bool spriteOnDefaultCamera;
    bool secondCameraWithDepthBrush;
    std::vector<long long> clears;  // the glClear masks of one frame, in order
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// FrameClearCase.
void PrintTo(const FrameClearCase& c, std::ostream* os) { *os << c.name; }

class FrameClearTest : public ::testing::TestWithParam<FrameClearCase> {};

// The renderer's clear and the default frame buffer's are one glClear; the
// default camera's far-plane depth brush adds none; a depth brush after
// something was drawn still clears.
TEST_P(FrameClearTest, ClearsWhatNothingElseCleared) {
    const FrameClearCase& c = GetParam();
    SceneRenderHarness harness{64, 48};
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* scene = Scene::create();
    if (c.spriteOnDefaultCamera) {
        Sprite* sprite =
            Sprite::createWithTexture(testing::spriteTestSolidTexture("frame-clear-red", 8, 8, testing::kSpriteRed));
        sprite->setPosition(20, 20);
        scene->addChild(sprite);
    }
    // Depth 1 orders this camera after the default one, so its brush runs when the sprite, if
    // there is one, has already been drawn.
    if (c.secondCameraWithDepthBrush) {
        Camera* second = Camera::createOrthographic(64, 48, -1024, 1024);
        second->setCameraFlag(CameraFlag::USER2);
        second->setDepth(1);
        second->setBackgroundBrush(CameraBackgroundBrush::createDepthBrush(1.0f));
        scene->addChild(second);
    }
    // Running the scene before a recorder exists keeps the set-up work of the first frame out of
    // the recorded step.
    harness.run(scene);

    std::vector<long long> masks;
    {
        GLCallRecorder rec;
        harness.step(1);
        for (const auto& call : rec.named("glClear")) masks.push_back(call.args[0]);
    }
    EXPECT_EQ(masks, c.clears);
    // An 8 by 8 sprite placed at (20, 20) cannot reach (50, 40), so the second pixel shows the
    // cleared background in all cases.
    EXPECT_EQ(harness.pixel(20, 20), Rgba(c.spriteOnDefaultCamera ? testing::kSpriteRed : testing::kSpriteBlack));
    EXPECT_EQ(harness.pixel(50, 40), Rgba(testing::kSpriteBlack));
}

// In the last row the sprite is drawn after the full clear, so the brush needs a depth clear of
// its own and two masks are expected. In the row before it nothing was drawn in between, and one
// mask remains.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameClearTest,
    mosaic_params::Values(FrameClearCase{"emptyScene", false, false, {kFrameClearAll}},
                      FrameClearCase{"spriteOnly", true, false, {kFrameClearAll}},
                      FrameClearCase{"secondCameraAfterNothingDrawn", false, true, {kFrameClearAll}},
                      FrameClearCase{"secondCameraAfterASprite", true, true, {kFrameClearAll, GL_DEPTH_BUFFER_BIT}}),
    [](const ::testing::TestParamInfo<FrameClearCase>& info) { return std::string(info.param.name); });

// A view that keeps frames in flight has the clear go with the frame's draws;
// one whose swap presents the drawn frame has it submitted at once.
TEST(FrameClearSubmission, FollowsWhetherTheViewKeepsFramesInFlight) {
    SceneRenderHarness harness{64, 48};
    MOSAIC_REQUIRE_SCENE_GL(harness);
    EXPECT_TRUE(harness.view()->keepsFramesInFlight()) << "the headless view's swap only queues a fence";
    Scene* scene = Scene::create();
    harness.run(scene);
    {
        GLCallRecorder rec;
        harness.step(1);
        EXPECT_EQ(rec.count("glClear"), 1u);
        EXPECT_EQ(rec.count("glFlush"), 0u) << rec.dump();
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (const bool atOnce : {true, false}) {
        GLCallRecorder rec;
        renderer->clearFrame(Color4F(0, 0, 0, 1), 1.0f, 0, atOnce);
        const std::vector<testing::GLCall>& calls = rec.calls();
        // Searching onward from a given call makes the order count: a glFlush recorded before the
        // glClear does not satisfy the check below.
        const auto find = [&calls](std::vector<testing::GLCall>::const_iterator from, const char* name) {
            return std::find_if(from, calls.end(), [name](const testing::GLCall& c) { return c.name == name; });
        };
        const auto clear = find(calls.begin(), "glClear");
        ASSERT_NE(clear, calls.end());
        EXPECT_EQ(find(clear, "glFlush") != calls.end(), atOnce) << rec.dump();
    }
}

}  // namespace frame_clear_test
}  // namespace mosaic
