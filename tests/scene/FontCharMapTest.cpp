/*
 * Tests fonts cut from a grid picture, whose cells take consecutive character codes from a given
 * first one. The tests make such fonts from the fixture's picture, directly or through a plist;
 * two of them go on to build an atlas and read letter definitions back from it. The fixture's
 * harness stays up for the whole test, because textures are made while it runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontCharMap.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace font_char_map_test {

class FontCharMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testing::SceneRenderHarness>();
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        image = testing::labelTestPath("charmap_grid.png");
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // picture.
        ASSERT_TRUE(testing::labelTestWritePng(image, 105, 30));
    }
    void TearDown() override {
        // The pool is emptied while the harness still exists, so objects it releases go before the
        // graphics they may use.
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
    }
    std::unique_ptr<testing::SceneRenderHarness> harness;
    std::string image;
};

TEST_F(FontCharMapTest, GridCellsBecomeConsecutiveCodesRowByRow) {
    // 105 x 30 with 10 x 15 cells: ten columns (the last 5 pixels dropped), two rows.
    FontCharMap* font = FontCharMap::create(image, 10, 15, 'A');
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getLetterDefinitions().size(), 20u);
    EXPECT_EQ(atlas->getLineHeight(), 15.0f);
    LetterDefinition first, tenth, eleventh;
    ASSERT_TRUE(atlas->getLetterDefinition(u'A', first));
    ASSERT_TRUE(atlas->getLetterDefinition(u'A' + 9, tenth));
    // Cell 10 is column 10 % 10 = 0 of row 10 / 10 = 1, hence U 0 and V 1 * 15 = 15.
    ASSERT_TRUE(atlas->getLetterDefinition(u'A' + 10, eleventh));
    EXPECT_EQ(first.U, 0.0f);
    EXPECT_EQ(tenth.U, 90.0f);
    EXPECT_EQ(tenth.V, 0.0f);
    EXPECT_EQ(eleventh.U, 0.0f);
    EXPECT_EQ(eleventh.V, 15.0f);
    EXPECT_EQ(first.xAdvance, 10);
    // The 20 cells cover 'A' to 'A' + 19, so this is the first code past the grid.
    EXPECT_FALSE(atlas->getLetterDefinition(u'A' + 20, first));
    int count = 0;
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"AB", count), nullptr);
    atlas->release();
}

TEST_F(FontCharMapTest, ContentScaleHalvesPointsButNotTheAdvance) {
    harness->director()->setContentScaleFactor(2.0f);
    FontCharMap* font = FontCharMap::create(image, 10, 15, 'A');
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    LetterDefinition second;
    ASSERT_TRUE(atlas->getLetterDefinition(u'B', second));
    // Cell 1 starts at pixel 10, which is 10 / 2 = 5 points; the height is 15 / 2 = 7.5. The
    // advance stays at the 10 pixels of the cell.
    EXPECT_EQ(second.U, 5.0f);
    EXPECT_EQ(second.width, 5.0f);
    EXPECT_EQ(second.height, 7.5f);
    EXPECT_EQ(second.xAdvance, 10);
    atlas->release();
    harness->director()->setContentScaleFactor(1.0f);
}

TEST_F(FontCharMapTest, PlistNamesTheImageBesideItselfAndBadSizesAreRefused) {
    const std::string plist = testing::labelTestPath("charmap_grid.plist");
    auto writePlist = [&](int width, int height, const char* file) {
        testing::labelTestWriteFile(plist, std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>") +
                                               "<key>textureFilename</key><string>" + file + "</string>" +
                                               "<key>itemWidth</key><integer>" + std::to_string(width) +
                                               "</integer><key>itemHeight</key><integer>" + std::to_string(height) +
                                               "</integer><key>firstChar</key><integer>48</integer></dict></plist>");
    };
    writePlist(10, 15, "charmap_grid.png");
    FontCharMap* font = FontCharMap::create(plist);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getMapStartChar(), 48);
    EXPECT_EQ(font->getItemHeight(), 15);

    struct Bad {
        int width, height;
        const char* file;
    };
    // Each row spoils one value of the plist that worked above: a zero width, a zero height, a
    // negative width, a picture that does not exist.
    for (const Bad& bad : {Bad{0, 15, "charmap_grid.png"}, Bad{10, 0, "charmap_grid.png"}, Bad{-3, 15, "charmap_grid.png"},
                           Bad{10, 15, "no_such_image.png"}}) {
        writePlist(bad.width, bad.height, bad.file);
        // Every round rewrites the same path, so cached file entries are dropped before it is read
        // again.
        FileUtils::getInstance()->purgeCachedEntries();
        EXPECT_EQ(FontCharMap::create(plist), nullptr) << bad.width << "x" << bad.height << " " << bad.file;
    }
    EXPECT_EQ(FontCharMap::create(image, 0, 15, 48), nullptr);
    EXPECT_EQ(FontCharMap::create(static_cast<Texture2D*>(nullptr), 10, 15, 48), nullptr);
    EXPECT_EQ(FontCharMap::create(testing::labelTestPath("missing.png"), 10, 15, 48), nullptr);
}

}  // namespace font_char_map_test
}  // namespace mosaic
