/*
 * Checks how FontAtlasPool shares atlases between equal font descriptions, when it drops them, and
 * how labels get through a purge. Every successful request adds a reference that one
 * releaseFontAtlas call must give back; the entry goes when the last reference does. The fixture
 * records the number of registered atlases before each test and compares it after the teardown, so
 * a reference left behind fails the test that left it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasPool.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TTFConfig.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace font_atlas_pool_test {

const char* const kFontAtlasPoolDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontAtlasPoolTest : public ::testing::Test {
protected:
    // A skip here still leads to TearDown, which then finds an empty harness pointer and a
    // registeredBefore of 0.
    void SetUp() override {
        if (!FileUtils::getInstance()->isFileExist(kFontAtlasPoolDejaVu)) GTEST_SKIP() << "fonts-dejavu-core missing";
        harness = std::make_unique<testing::SceneRenderHarness>();
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        // Read once the harness is up, so atlases registered by then are not taken for leaks of
        // the test.
        registeredBefore = FontAtlasPool::getRegisteredCount();
    }
    // The first clear destroys autoreleased objects while the harness still exists; the second
    // takes what reached the pool while the harness went down. The count can be compared only
    // after both, since labels still alive would hold their atlases.
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(FontAtlasPool::getRegisteredCount(), registeredBefore) << "every atlas went with its labels";
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
    size_t registeredBefore = 0;
};

struct FontAtlasPoolKeyCase {
    const char* name;
    TTFConfig first;
    TTFConfig second;
    // Whether both descriptions must lead to the same atlas object, not just to equal ones.
    bool shared;
};

class FontAtlasPoolKeys : public FontAtlasPoolTest, public ::testing::WithParamInterface<FontAtlasPoolKeyCase> {};

TEST_P(FontAtlasPoolKeys, EqualDescriptionsShareOneAtlas) {
    FontAtlas* a = FontAtlasPool::getFontAtlasTTF(GetParam().first);
    FontAtlas* b = FontAtlasPool::getFontAtlasTTF(GetParam().second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a == b, GetParam().shared);
    if (a == b) {
        // One reference for each request; the pool's own entry adds none.
        EXPECT_EQ(a->getReferenceCount(), 2u);
    }
    // Released once per request, also when a and b are the same object: the first call then leaves
    // one reference and the second destroys the atlas.
    FontAtlasPool::releaseFontAtlas(a);
    FontAtlasPool::releaseFontAtlas(b);
}

// Runs while the table below is built, before main, so it may only fill in a description and must
// not touch GL or the pool.
TTFConfig fontAtlasPoolConfig(float size, int outline = 0, bool distanceField = false) {
    TTFConfig config(kFontAtlasPoolDejaVu, size);
    config.outlineSize = outline;
    config.distanceFieldEnabled = distanceField;
    return config;
}

// The size counts to two decimals: 12 and 12.001 both become 12.00 and share, 13 does not. An
// outline switches the distance field off, so outline 1 with and without the field describe the
// same atlas.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, FontAtlasPoolKeys,
    mosaic_params::Values(
        FontAtlasPoolKeyCase{"same", fontAtlasPoolConfig(12), fontAtlasPoolConfig(12), true},
        FontAtlasPoolKeyCase{"two_decimals", fontAtlasPoolConfig(12), fontAtlasPoolConfig(12.001f), true},
        FontAtlasPoolKeyCase{"other_size", fontAtlasPoolConfig(12), fontAtlasPoolConfig(13), false},
        FontAtlasPoolKeyCase{"distance_field_apart", fontAtlasPoolConfig(12), fontAtlasPoolConfig(12, 0, true), false},
        FontAtlasPoolKeyCase{"outline_apart", fontAtlasPoolConfig(12), fontAtlasPoolConfig(12, 1), false},
        FontAtlasPoolKeyCase{"outline_drops_distance_field", fontAtlasPoolConfig(12, 1),
                             fontAtlasPoolConfig(12, 1, true), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Walks the references down: two requests and one retain make 3, and the three releases leave 2, 1
// and 0.
TEST_F(FontAtlasPoolTest, LastReleaseErasesTheEntryAndDestroysTheAtlas) {
    const TTFConfig config = fontAtlasPoolConfig(21);
    FontAtlas* first = FontAtlasPool::getFontAtlasTTF(config);
    FontAtlas* second = FontAtlasPool::getFontAtlasTTF(config);
    ASSERT_EQ(first, second);
    EXPECT_TRUE(FontAtlasPool::isRegistered(first));
    // Watch the atlas through one more reference of our own.
    first->retain();
    EXPECT_TRUE(FontAtlasPool::releaseFontAtlas(first));
    EXPECT_TRUE(FontAtlasPool::isRegistered(first));
    EXPECT_TRUE(FontAtlasPool::releaseFontAtlas(first));
    // Reading the atlas is allowed here only because the watcher's reference still holds it.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    // The watcher's reference is the last: this release erases the entry.
    EXPECT_TRUE(FontAtlasPool::releaseFontAtlas(first));
    // The atlas is destroyed by now, so the pointer may serve only as an address to look up.
    EXPECT_FALSE(FontAtlasPool::isRegistered(second));
    EXPECT_FALSE(FontAtlasPool::releaseFontAtlas(nullptr));
}

// The atlas comes straight from the font and has no entry. releaseFontAtlas must still drop a
// reference and return true; the extra retain keeps the atlas alive, from 2 to 1, so the count can
// be read.
TEST_F(FontAtlasPoolTest, AtlasThePoolDoesNotKnowIsStillReleased) {
    FontFreeType* font = FontFreeType::create(kFontAtlasPoolDejaVu, 9, GlyphCollection::DYNAMIC, nullptr);
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    atlas->retain();
    EXPECT_TRUE(FontAtlasPool::releaseFontAtlas(atlas));
    EXPECT_EQ(atlas->getReferenceCount(), 1u);
    atlas->release();
}

// Two labels of equal font and size share one atlas, while a third uses a bitmap font that the
// purge must leave alone.
TEST_F(FontAtlasPoolTest, PurgeGivesTrueTypeLabelsFreshAtlasesAndKeepsBitmapAtlases) {
    Scene* scene = Scene::create();
    Label* a = Label::createWithTTF("Hello", kFontAtlasPoolDejaVu, 18);
    Label* b = Label::createWithTTF("World", kFontAtlasPoolDejaVu, 18);
    const std::string fnt = testing::labelTestWriteTextFnt("pool_purge");
    Label* bitmap = Label::createWithBMFont(fnt, "Abc");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(bitmap, nullptr);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(bitmap);
    harness->run(scene);

    FontAtlas* old = a->getFontAtlas();
    ASSERT_EQ(old, b->getFontAtlas());
    FontAtlas* bitmapAtlas = bitmap->getFontAtlas();
    EXPECT_EQ(old->getReferenceCount(), 2u);
    // Kept to compare after the purge: a caller may hold this pointer, so the label must reuse the
    // sprite instead of replacing it.
    LabelLetter* letter = a->getLetter(1);
    ASSERT_NE(letter, nullptr);

    // Watch the old atlas: after the purge only this reference is left.
    old->retain();
    FontAtlasPool::purgeCachedData();
    // Two labels and the watcher made 3; the purge moved both labels away.
    EXPECT_EQ(old->getReferenceCount(), 1u) << "both labels gave the purged atlas back";
    EXPECT_FALSE(FontAtlasPool::isRegistered(old));
    // The textures are gone although the watcher keeps the atlas object alive, so a purge frees
    // their memory even with references left.
    EXPECT_TRUE(old->getTextures().empty());
    old->release();

    FontAtlas* fresh = a->getFontAtlas();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh, b->getFontAtlas()) << "the labels share the fresh atlas";
    EXPECT_TRUE(FontAtlasPool::isRegistered(fresh)) << "the fresh atlas stays registered";
    // One reference per label and none extra, so the atlas will go with the labels.
    EXPECT_EQ(fresh->getReferenceCount(), 2u);
    EXPECT_EQ(a->getLetter(1), letter) << "handed-out letters survive as the same sprites";
    EXPECT_EQ(bitmap->getFontAtlas(), bitmapAtlas);
    EXPECT_TRUE(FontAtlasPool::isRegistered(bitmapAtlas)) << "bitmap atlases are not purged";

    // Still drawable: a frame lays the text out again on the fresh atlas.
    harness->step();
    EXPECT_FALSE(a->getBatchNodes().empty());
    EXPECT_GT(a->getBatchNodes()[0]->getTextureAtlas()->getTotalQuads(), 0);

    // A second purge in a row works the same way.
    FontAtlasPool::purgeCachedData();
    EXPECT_NE(a->getFontAtlas(), nullptr);
    // Still 2: rebuilding does not pile up references from one purge to the next.
    EXPECT_EQ(a->getFontAtlas()->getReferenceCount(), 2u);
}

}  // namespace font_atlas_pool_test
}  // namespace mosaic
