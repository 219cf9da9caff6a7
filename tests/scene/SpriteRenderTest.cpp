/*
 * Renders small sprite scenes into a 64 x 64 frame and compares single pixels with the solid
 * colours the textures were made of. Each test creates its harness first, because the textures go
 * into the director's cache and need a current GL context; it then builds a scene, runs it for a
 * frame and reads pixels back. Pixel rows count from the bottom, so a larger y is higher on the
 * screen. Two tests also read the renderer's batch counter, to tell how the sprites were queued
 * and not only how they look.
 */
#include <gtest/gtest.h>

#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/SceneRenderHarness.h"
#include "scene/SpriteTestSupport.h"

namespace mosaic {
namespace sprite_render_test {

using testing::kSpriteBlack;
using testing::kSpriteBlue;
using testing::kSpriteGreen;
using testing::kSpriteRed;
using testing::kSpriteWhite;
using testing::Rgba;
using testing::SceneRenderHarness;

TEST(SpriteRender, RedSpriteCoversExactlyItsRectangle) {
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* texture = testing::spriteTestSolidTexture("sprite-red-8", 8, 8, kSpriteRed);
    ASSERT_NE(texture, nullptr);

    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(20.0f, 30.0f);  // anchor (0.5, 0.5): covers x 16..23, y 26..33
    scene->addChild(sprite);
    harness.run(scene);

    // Two opposite corners and the middle: 8 px centred on 20 start at 20 - 4 = 16 and end at 23,
    // so a shift of one pixel leaves one of the corners black.
    EXPECT_EQ(harness.pixel(16, 26), Rgba(kSpriteRed));
    EXPECT_EQ(harness.pixel(23, 33), Rgba(kSpriteRed));
    EXPECT_EQ(harness.pixel(20, 30), Rgba(kSpriteRed));
    // One probe just past each edge (left, right, bottom, top). Together with the corners above
    // they fix both position and size to the pixel.
    EXPECT_EQ(harness.pixel(15, 30), Rgba(kSpriteBlack));
    EXPECT_EQ(harness.pixel(24, 30), Rgba(kSpriteBlack));
    EXPECT_EQ(harness.pixel(20, 25), Rgba(kSpriteBlack));
    EXPECT_EQ(harness.pixel(20, 34), Rgba(kSpriteBlack));
}

// One row of the parameter table: how the region is stored and flipped, and the colour expected in
// each quadrant of the result.
struct SpriteOrientationCase {
    const char* name;
    bool rotated;
    bool flipX;
    bool flipY;
    // What a person sees in the four screen quadrants.
    testing::SpriteTestRgba topLeft, topRight, bottomLeft, bottomRight;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const SpriteOrientationCase& c, std::ostream* out) { *out << c.name; }

class SpriteOrientation : public ::testing::TestWithParam<SpriteOrientationCase> {};

// The 2 x 2 texture is scaled by 16, so each texel becomes a 16 x 16 block and the sprite spans
// 16..47 on both axes. Nearest-neighbour filtering, set by the texture helper, keeps the blocks
// free of blending.
TEST_P(SpriteOrientation, QuadrantsShowTheExpectedTexels) {
    const SpriteOrientationCase& c = GetParam();
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* texture = testing::spriteTestQuadrantTexture();
    ASSERT_NE(texture, nullptr);

    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 2, 2), c.rotated);
    ASSERT_NE(sprite, nullptr);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    sprite->setScale(16.0f);  // 32 x 32 pixels centred at (32, 32)
    sprite->setPosition(32.0f, 32.0f);
    scene->addChild(sprite);
    harness.run(scene);

    // 24 and 40 are the middles of the blocks 16..31 and 32..47, well away from the seams. The top
    // row is read at y 40.
    EXPECT_EQ(harness.pixel(24, 40), Rgba(c.topLeft));
    EXPECT_EQ(harness.pixel(40, 40), Rgba(c.topRight));
    EXPECT_EQ(harness.pixel(24, 24), Rgba(c.bottomLeft));
    EXPECT_EQ(harness.pixel(40, 24), Rgba(c.bottomRight));
}

// Colours are listed top left, top right, bottom left, bottom right. A rotated region appears
// turned a quarter counter-clockwise: the stored rows red green / blue white come out as green
// white / red blue. In "rotatedFlipX" the mirror acts on that turned picture, giving white green /
// blue red. The lambda turns the name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sprite, SpriteOrientation,
    mosaic_params::Values(
        SpriteOrientationCase{"plain", false, false, false, kSpriteRed, kSpriteGreen, kSpriteBlue, kSpriteWhite},
        SpriteOrientationCase{"flipX", false, true, false, kSpriteGreen, kSpriteRed, kSpriteWhite, kSpriteBlue},
        SpriteOrientationCase{"flipY", false, false, true, kSpriteBlue, kSpriteWhite, kSpriteRed, kSpriteGreen},
        SpriteOrientationCase{"flipXY", false, true, true, kSpriteWhite, kSpriteBlue, kSpriteGreen, kSpriteRed},
        // A region stored turned by 90 degrees is shown turned back.
        SpriteOrientationCase{"rotated", true, false, false, kSpriteGreen, kSpriteWhite, kSpriteRed, kSpriteBlue},
        SpriteOrientationCase{"rotatedFlipX", true, true, false, kSpriteWhite, kSpriteGreen, kSpriteBlue,
                              kSpriteRed}),
    [](const ::testing::TestParamInfo<SpriteOrientationCase>& info) { return std::string(info.param.name); });

TEST(SpriteRender, TextureRectShowsOnlyThatRegion) {
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* texture = testing::spriteTestTexture("sprite-strip", 4, 1, {kSpriteRed, kSpriteGreen, kSpriteBlue, kSpriteWhite});
    ASSERT_NE(texture, nullptr);

    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    // Picks the third texel of the 4 x 1 strip, the blue one. The content size follows the
    // rectangle, so the sprite shrinks from 4 x 1 to 1 x 1 before scaling.
    sprite->setTextureRect(Rect(2, 0, 1, 1));
    sprite->setScale(10.0f);
    sprite->setPosition(32.0f, 32.0f);
    scene->addChild(sprite);
    harness.run(scene);

    EXPECT_EQ(sprite->getContentSize(), Size(1, 1));
    EXPECT_EQ(harness.pixel(28, 28), Rgba(kSpriteBlue));
    EXPECT_EQ(harness.pixel(35, 35), Rgba(kSpriteBlue));
    // The scaled sprite covers only x 27..36. Had it kept the width of the whole strip it would
    // span 40 px and reach this pixel.
    EXPECT_EQ(harness.pixel(38, 32), Rgba(kSpriteBlack));
}

// Siblings with equal local Z draw in the order they were added, so the order of the addChild
// calls matters here.
TEST(SpriteRender, LaterSiblingsDrawOverEarlierOnesAndNegativeZBehindTheParent) {
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* red = testing::spriteTestSolidTexture("sprite-red-16", 16, 16, kSpriteRed);
    Texture2D* green = testing::spriteTestSolidTexture("sprite-green-16", 16, 16, kSpriteGreen);
    Texture2D* blue = testing::spriteTestSolidTexture("sprite-blue-16", 16, 16, kSpriteBlue);

    Scene* scene = Scene::create();
    Sprite* first = Sprite::createWithTexture(red);
    first->setPosition(20.0f, 32.0f);  // x 12..27
    Sprite* second = Sprite::createWithTexture(green);
    second->setPosition(26.0f, 32.0f);  // x 18..33, over the red one
    scene->addChild(first);
    scene->addChild(second);

    // A child with negative local Z draws before (under) its parent.
    Sprite* parent = Sprite::createWithTexture(red);
    parent->setPosition(48.0f, 32.0f);
    Sprite* under = Sprite::createWithTexture(blue);
    // A child's position counts from the parent's lower left corner, here (40, 24), so its centre
    // lands at (52, 32). The parent covers x 40..55, which leaves 56..59 to the child alone.
    under->setPosition(12.0f, 8.0f);  // 4 px to the right of the parent's box: x 44..59 in the scene
    parent->addChild(under, -1);
    scene->addChild(parent);
    harness.run(scene);

    // x 14 lies only in the red sprite, 22 in the overlap 18..27, and 32 only in the green one.
    EXPECT_EQ(harness.pixel(14, 32), Rgba(kSpriteRed));
    EXPECT_EQ(harness.pixel(22, 32), Rgba(kSpriteGreen));
    EXPECT_EQ(harness.pixel(32, 32), Rgba(kSpriteGreen));
    EXPECT_EQ(harness.pixel(50, 32), Rgba(kSpriteRed));   // the parent covers its child
    EXPECT_EQ(harness.pixel(58, 32), Rgba(kSpriteBlue));  // only the child reaches here
}

TEST(SpriteRender, SpriteWithoutTextureShowsItsColourOnTheSharedWhiteTexture) {
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Scene* scene = Scene::create();
    Sprite* plain = Sprite::create();
    ASSERT_NE(plain, nullptr);
    // With no texture and no rectangle the sprite has no area, so nothing would show until
    // setTextureRect gives it one.
    EXPECT_EQ(plain->getContentSize(), Size::ZERO);
    ASSERT_NE(plain->getTexture(), nullptr);
    EXPECT_EQ(harness.director()->getTextureCache()->getTextureForKey(Sprite::WHITE_TEXTURE_KEY), plain->getTexture());

    Sprite* other = Sprite::createWithTexture(nullptr);
    EXPECT_EQ(other->getTexture(), plain->getTexture());  // one shared white texture

    // The rectangle supplies the 10 x 10 area and the colour tints the white texels, which come
    // out as pure blue.
    plain->setTextureRect(Rect(0, 0, 10, 10));
    plain->setColor(Color3B(0, 0, 255));
    plain->setPosition(32.0f, 32.0f);
    scene->addChild(plain);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(32, 32), Rgba(kSpriteBlue));
}

// Builds the same three sprites under a plain node or under a batch node, so that the holder is
// the only difference between the two frames.
Scene* spriteRenderRow(Texture2D* texture, bool batched) {
    Scene* scene = Scene::create();
    // The two factories return different pointer types; the cast gives the conditional a common
    // one.
    Node* holder = batched ? static_cast<Node*>(SpriteBatchNode::createWithTexture(texture)) : Node::create();
    scene->addChild(holder);
    const Rect rects[] = {Rect(0, 0, 1, 1), Rect(1, 0, 1, 1), Rect(0, 1, 1, 1)};
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture, rects[i]);
        // Each sprite is a single texel blown up to 12 px. Turned by 30 or 60 degrees it reaches
        // about 8.2 px from its centre, and the centres are 18 px apart in x, so no two overlap.
        sprite->setScale(12.0f);
        sprite->setRotation(i * 30.0f);
        sprite->setPosition(12.0f + i * 18.0f, 30.0f + i * 4.0f);
        if (i == 1) sprite->setFlippedY(true);
        // Local Z runs 2, 1, 0, the reverse of the order of adding, so the holder gets children
        // that are not in Z order.
        holder->addChild(sprite, 2 - i);
    }
    return scene;
}

TEST(SpriteRender, BatchNodeDrawsTheSamePixelsAsSelfRenderingSpritesInOneCall) {
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* texture = testing::spriteTestQuadrantTexture();

    harness.run(spriteRenderRow(texture, false));
    // Held as a copy, since the next run draws a new frame.
    const std::vector<uint8_t> selfDrawn = harness.pixels();
    harness.run(spriteRenderRow(texture, true));
    const std::vector<uint8_t> batched = harness.pixels();

    ASSERT_EQ(selfDrawn.size(), batched.size());
    std::size_t differing = 0;
    // Counts unequal bytes, so a failure reports one number instead of two whole frames.
    for (std::size_t i = 0; i < selfDrawn.size(); ++i) differing += selfDrawn[i] != batched[i];
    EXPECT_EQ(differing, 0u);
    // The counter covers the latest frame only, here the batched one: three sprites, one draw.
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 1);
    // Something was drawn at all (not two black frames).
    EXPECT_NE(harness.pixel(12, 30), Rgba(kSpriteBlack));
}

TEST(SpriteRender, SpriteOutsideTheWindowQueuesNothing) {
    SceneRenderHarness harness(64, 64);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* texture = testing::spriteTestSolidTexture("sprite-red-8b", 8, 8, kSpriteRed);
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    // An 8 px sprite centred at x 200 spans 196..203, far to the right of the 64 px window.
    sprite->setPosition(200.0f, 32.0f);
    scene->addChild(sprite);
    harness.run(scene);
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 0);

    // Visibility is decided anew for each frame: moving the same sprite inside is enough to have
    // it queued by the next step.
    sprite->setPosition(32.0f, 32.0f);
    harness.step(1);
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 1);
    EXPECT_EQ(harness.pixel(32, 32), Rgba(kSpriteRed));
}

}  // namespace sprite_render_test
}  // namespace mosaic
