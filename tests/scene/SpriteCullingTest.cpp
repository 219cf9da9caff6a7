// A sprite's culling answer is kept while neither its transform nor the
// default camera's view changes. These cases change one of them in a way a
// stale answer would miss, and check what the next frame shows.

#include <gtest/gtest.h>

#include <functional>

#include "engine/foundation/Director.h"
#include "engine/foundation/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scene/SpriteTestSupport.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace sprite_culling_test {

using testing::kSpriteBlack;
using testing::kSpriteRed;
using testing::Rgba;
using testing::SceneRenderHarness;

// The window is 64 × 64; x = 200 is well outside it.
constexpr float kOutside = 200.0f;
constexpr float kCentre = 32.0f;

struct SpriteCullingScene {
    Scene* scene = nullptr;
    Node* parent = nullptr;
    Sprite* sprite = nullptr;
};

struct SpriteCullingCase {
    const char* name;
    // Where the sprite sits in its parent, and its local Z order.
    float spriteX;
    int spriteZ;
    bool visibleBefore;
    std::function<void(SpriteCullingScene&)> change;
    bool visibleAfter;
};

void PrintTo(const SpriteCullingCase& c, std::ostream* os) { *os << c.name; }

class SpriteCullingTest : public ::testing::TestWithParam<SpriteCullingCase> {};

TEST_P(SpriteCullingTest, TheNextFrameShowsWhatTheChangeMadeVisible) {
    const SpriteCullingCase& c = GetParam();
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* texture = testing::spriteTestSolidTexture("sprite-culling-red", 8, 8, kSpriteRed);
    SpriteCullingScene s;
    s.scene = Scene::create();
    s.parent = Node::create();
    s.sprite = Sprite::createWithTexture(texture);
    s.sprite->setPosition(c.spriteX, kCentre);
    s.parent->addChild(s.sprite);
    // Below zero: visited before the scene's default camera.
    s.scene->addChild(s.parent, c.spriteZ);
    harness.run(s.scene, 2);
    Renderer* renderer = harness.director()->getRenderer();
    ASSERT_EQ(renderer->getDrawnBatches(), c.visibleBefore ? 1 : 0);

    c.change(s);
    harness.step(1);
    EXPECT_EQ(renderer->getDrawnBatches(), c.visibleAfter ? 1 : 0);
    EXPECT_EQ(harness.pixel(32, 32), c.visibleAfter ? Rgba(kSpriteRed) : Rgba(kSpriteBlack));
    // And it stays so in a frame where nothing changes.
    harness.step(1);
    EXPECT_EQ(renderer->getDrawnBatches(), c.visibleAfter ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpriteCullingTest,
    mosaic_params::Values(
        SpriteCullingCase{"MovedInOnlyThroughItsParent", kOutside, 0, false,
                          [](SpriteCullingScene& s) { s.parent->setPosition(kCentre - kOutside, 0.0f); }, true},
        SpriteCullingCase{"MovedOutOnlyThroughItsParent", kCentre, 0, true,
                          [](SpriteCullingScene& s) { s.parent->setPosition(kOutside, 0.0f); }, false},
        SpriteCullingCase{"MovedInAfterBeingCulled", kOutside, 0, false,
                          [](SpriteCullingScene& s) { s.sprite->setPosition(kCentre, kCentre); }, true},
        SpriteCullingCase{"CameraMovedToItVisitedBeforeTheCamera", kOutside, -1, false,
                          [](SpriteCullingScene& s) {
                              Camera* camera = s.scene->getDefaultCamera();
                              camera->setPositionX(camera->getPositionX() + kOutside - kCentre);
                          },
                          true},
        SpriteCullingCase{"CameraMovedAwayVisitedAfterTheCamera", kCentre, 0, true,
                          [](SpriteCullingScene& s) {
                              Camera* camera = s.scene->getDefaultCamera();
                              camera->setPositionX(camera->getPositionX() + kOutside);
                          },
                          false},
        SpriteCullingCase{"CameraProjectionShiftedOntoIt", kOutside, 0, false,
                          [](SpriteCullingScene& s) {
                              // Clip space x moves by t·w, so the sprite's
                              // centre lands in the middle of the window.
                              Mat4 shift;
                              Mat4::createTranslation(-(kOutside / 64.0f * 2.0f - 1.0f), 0.0f, 0.0f, &shift);
                              s.scene->getDefaultCamera()->setAdditionalProjection(shift);
                          },
                          true}),
    [](const ::testing::TestParamInfo<SpriteCullingCase>& info) { return std::string(info.param.name); });

}  // namespace sprite_culling_test
}  // namespace mosaic
