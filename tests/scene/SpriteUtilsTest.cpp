/*
 * Checks two ways a sprite gets its picture: from base64 text holding an encoded image, and from a
 * frame of a named animation in the shared cache. Each test creates a harness first so that
 * textures can be made on its GL context. Input that cannot be used yields a null sprite in the
 * first case and leaves the sprite as it was in the second.
 */
#include <gtest/gtest.h>

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/foundation/Utils.h"
#include "engine/foundation/Vector.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/SceneRenderHarness.h"
#include "scene/SpriteTestSupport.h"

namespace mosaic {
namespace sprite_utils_test {

// A 2 x 2 opaque red PNG.
const char* const kSpriteUtilsRedPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8oH+WdZbrcAAAAASUVORK5CYII=";

TEST(SpriteFromBase64, DecodesAnImageIntoADrawableSprite) {
    testing::SceneRenderHarness harness(32, 32);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Sprite* sprite = utils::createSpriteFromBase64(kSpriteUtilsRedPng);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 2);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    EXPECT_FALSE(sprite->getTexture()->isAntialiased());  // nearest-neighbour

    Scene* scene = Scene::create();
    // Scaled by 8 the 2 x 2 image covers 8..23 on both axes, so the pixel read below lies well
    // inside it.
    sprite->setScale(8.0f);
    sprite->setPosition(16, 16);
    scene->addChild(sprite);
    harness.run(scene);
    EXPECT_EQ(harness.pixel(16, 16), testing::Rgba(testing::kSpriteRed));
}

// Failure is reported by a null sprite, whether the text is missing, decodes to something else or
// breaks off early, so callers must test the result before using it.
TEST(SpriteFromBase64, TextThatIsNoImageGivesNull) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    EXPECT_EQ(utils::createSpriteFromBase64(nullptr), nullptr);
    EXPECT_EQ(utils::createSpriteFromBase64(""), nullptr);
    EXPECT_EQ(utils::createSpriteFromBase64("aGVsbG8sIG5vdCBhbiBpbWFnZQ=="), nullptr);  // "hello, not an image"
    EXPECT_EQ(utils::createSpriteFromBase64("iVBORw0KGgoAAAANSUhEUgAAAAIAAAAC"), nullptr);  // a cut-off PNG
}

TEST(SpriteAnimationFrame, ShowsTheFrameOfANamedAnimation) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Texture2D* texture = testing::spriteTestSolidTexture("anim-16", 16, 16, testing::kSpriteWhite);
    Vector<SpriteFrame*> frames;
    // The two frames differ in origin and size, and the sprite starts with a third rectangle, so a
    // wrong index cannot pass unnoticed. Valid indices are 0 and 1.
    frames.pushBack(SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4)));
    frames.pushBack(SpriteFrame::createWithTexture(texture, Rect(4, 0, 6, 6)));
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(frames, 0.1f), "walk");

    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 1, 1));
    sprite->setDisplayFrameWithAnimationName("walk", 1);
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 0, 6, 6));
    sprite->setDisplayFrameWithAnimationName("walk", 2);  // past the end: unchanged
    sprite->setDisplayFrameWithAnimationName("run", 0);   // unknown: unchanged
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 0, 6, 6));
    // The cache is a singleton and would otherwise carry "walk" into later tests.
    AnimationCache::destroyInstance();
}

}  // namespace sprite_utils_test
}  // namespace mosaic
