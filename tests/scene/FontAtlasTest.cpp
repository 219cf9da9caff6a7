/*
 * Checks font atlases below the pool: which sizes a face accepts, how glyph cells are packed into
 * rows and pages, and how outlines, distance fields, kerning and character sets change the result.
 * Most tests follow one path: create a FreeType font, make an atlas from it, prepare the
 * characters of a text, then read their letter definitions. Characters must be prepared before
 * their definitions are read, unless the font was created with a fixed character set. The atlases
 * are not taken from the pool, so each test releases its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasPool.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/TTFConfig.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace font_atlas_test {

const char* const kFontAtlasDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Holds no GL harness: tests that need GL make one as a local, and the check of refused sizes runs
// without it.
class FontAtlasTTF : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FileUtils::getInstance()->isFileExist(kFontAtlasDejaVu)) GTEST_SKIP() << "fonts-dejavu-core missing";
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // An atlas of its own (not from the pool), released by the caller.
    static FontAtlas* makeAtlas(float size, int outline = 0, bool distanceField = false) {
        // The glyph collection is DYNAMIC, so the atlas starts without letters and tests control
        // what is rendered. Callers release just the atlas, not the font behind it.
        FontFreeType* font =
            FontFreeType::create(kFontAtlasDejaVu, size, GlyphCollection::DYNAMIC, nullptr, distanceField, float(outline));
        return font ? font->createFontAtlas() : nullptr;
    }
};

// A label's size may come from a file: a face is loaded only at a size a
// glyph bitmap can have, and FreeType's fixed point never sees the rest.
TEST_F(FontAtlasTTF, FacesAreRefusedAtSizesNoGlyphBitmapCanHave) {
    // NaN is in the list because it compares false with everything: a check written only as too
    // small or too large would let it through.
    for (float size : {1.1e27f, 40000.0f, 0.0f, -12.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(FontFreeType::create(kFontAtlasDejaVu, size, GlyphCollection::DYNAMIC, nullptr, false, 0.0f),
                  nullptr);
    }
    FontFreeType* largest =
        FontFreeType::create(kFontAtlasDejaVu, 32767.0f, GlyphCollection::DYNAMIC, nullptr, false, 0.0f);
    // 32767 is the largest accepted size tested, while 40000 above is refused, so the limit must
    // not move below the first or up to the second.
    ASSERT_NE(largest, nullptr);
    largest->release();
}

TEST_F(FontAtlasTTF, CellsOfARowAreOnePixelApartAndTextsOfKnownCharactersRenderNothing) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    FontAtlas* atlas = makeAtlas(24);
    ASSERT_NE(atlas, nullptr);
    EXPECT_GT(atlas->getLineHeight(), 24.0f);
    // Returns true because something new was rendered. The second H adds nothing, so three
    // characters leave two definitions.
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"HIH"));
    LetterDefinition h, i;
    ASSERT_TRUE(atlas->getLetterDefinition(u'H', h));
    ASSERT_TRUE(atlas->getLetterDefinition(u'I', i));
    EXPECT_EQ(h.textureID, 0);
    EXPECT_EQ(h.V, i.V) << "same row";
    EXPECT_EQ(i.U, h.U + h.width + 1) << "one empty pixel between cells";
    EXPECT_GT(h.xAdvance, 0);
    EXPECT_EQ(atlas->getLetterDefinitions().size(), 2u) << "repeats render once";

    const unsigned long uploads = atlas->getUploadCount();
    // False means that no character was new. The upload count must stay as it was, so laying out
    // known text costs no texture upload.
    EXPECT_FALSE(atlas->prepareLetterDefinitions(u"IHHI"));
    EXPECT_EQ(atlas->getUploadCount(), uploads);
    atlas->release();
}

TEST_F(FontAtlasTTF, SpaceIsValidAndEmptyMissingGlyphIsInvalid) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    FontAtlas* atlas = makeAtlas(20);
    ASSERT_NE(atlas, nullptr);
    // Prepares a space and a character the font lacks. Both have nothing to draw, but only the
    // second may be reported as invalid.
    atlas->prepareLetterDefinitions(u" \u4E00");
    LetterDefinition space, missing;
    EXPECT_TRUE(atlas->getLetterDefinition(u' ', space));
    EXPECT_EQ(space.width, 0.0f);
    EXPECT_EQ(space.height, 0.0f);
    // The space has no cell in the texture but still moves the pen, so its advance must survive
    // the empty bitmap.
    EXPECT_GT(space.xAdvance, 0);
    EXPECT_FALSE(atlas->getLetterDefinition(u'\u4E00', missing)) << "DejaVu Sans has no CJK ideographs";
    EXPECT_EQ(missing.width, 0.0f);
    atlas->release();
}

// Uses glyphs so large that 62 of them overflow a page: one page of 512 by 512 would leave each
// about 4228 pixels, some 65 by 65, gaps included.
TEST_F(FontAtlasTTF, RowsBreakAtThePageWidthAndPagesOpenWhenFull) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    FontAtlas* atlas = makeAtlas(110);
    ASSERT_NE(atlas, nullptr);
    std::u16string text;
    for (char16_t c = u'A'; c <= u'Z'; ++c) text.push_back(c);
    for (char16_t c = u'a'; c <= u'z'; ++c) text.push_back(c);
    for (char16_t c = u'0'; c <= u'9'; ++c) text.push_back(c);
    ASSERT_TRUE(atlas->prepareLetterDefinitions(text));

    bool sawRowStart = false;
    int highestPage = 0;
    for (char16_t c : text) {
        LetterDefinition def;
        ASSERT_TRUE(atlas->getLetterDefinition(c, def)) << char(c);
        // A cell that crossed the page edge would be cut off, so rows must break before it. The
        // next check is the same for the height.
        EXPECT_LE(def.U + def.width, 512.0f) << char(c);
        EXPECT_LE(def.V + def.height, 512.0f) << char(c);
        // V above 0 rules out the first glyph of a page, which also has U 0 without any row having
        // ended.
        if (def.U == 0.0f && def.V > 0.0f) sawRowStart = true;
        highestPage = std::max(highestPage, def.textureID);
    }
    EXPECT_TRUE(sawRowStart) << "some glyph starts a new row at x 0";
    EXPECT_GE(highestPage, 1) << "110-pixel glyphs of 62 characters fill more than one page";
    // Pages are numbered from 0 without gaps, so the highest index 1 means two textures.
    EXPECT_EQ(atlas->getTextures().size(), size_t(highestPage + 1));
    for (int page = 0; page <= highestPage; ++page) EXPECT_NE(atlas->getTexture(page), nullptr);
    atlas->release();
}

TEST_F(FontAtlasTTF, OutlinePagesHaveTwoChannelsAndTallerLines) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    FontAtlas* plain = makeAtlas(20);
    FontAtlas* outlined = makeAtlas(20, 2);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    // Page 0 exists before any letter is prepared, so its format can be read at once. The outline
    // needs a second channel next to the glyph's own.
    EXPECT_EQ(plain->getTexture(0)->getPixelFormat(), Texture2D::PixelFormat::A8);
    EXPECT_EQ(outlined->getTexture(0)->getPixelFormat(), Texture2D::PixelFormat::AI88);
    // An outline of 2 adds 2 pixels above and 2 below, 4 in all.
    EXPECT_EQ(outlined->getLineHeight(), plain->getLineHeight() + 4.0f);

    plain->prepareLetterDefinitions(u"O");
    outlined->prepareLetterDefinitions(u"O");
    LetterDefinition a, b;
    ASSERT_TRUE(plain->getLetterDefinition(u'O', a));
    ASSERT_TRUE(outlined->getLetterDefinition(u'O', b));
    EXPECT_GE(b.width, a.width + 4.0f) << "the stroke widens the glyph on both sides";

    auto* font = dynamic_cast<FontFreeType*>(outlined->getFont());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getOutlineSize(), 2.0f);
    plain->release();
    outlined->release();
}

TEST_F(FontAtlasTTF, DistanceFieldCellsCarryThePadding) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    FontAtlas* plain = makeAtlas(30);
    FontAtlas* field = makeAtlas(30, 0, true);
    ASSERT_NE(field, nullptr);
    // 6 is the padding of both sides together, 3 on each: the checks below expect 6 more in width
    // and height, but a shift of 3 in the offset.
    EXPECT_EQ(field->getLetterPadding(), 6);
    plain->prepareLetterDefinitions(u"H");
    field->prepareLetterDefinitions(u"H");
    LetterDefinition a, b;
    ASSERT_TRUE(plain->getLetterDefinition(u'H', a));
    ASSERT_TRUE(field->getLetterDefinition(u'H', b));
    // Hinting (off for distance fields) moves the outline by a pixel or two.
    EXPECT_NEAR(b.width, a.width + 6.0f, 2.5f);
    EXPECT_NEAR(b.height, a.height + 6.0f, 2.5f);
    EXPECT_NEAR(b.offsetX, a.offsetX + 3.0f, 2.5f);
    plain->release();
    field->release();
}

TEST_F(FontAtlasTTF, KerningStartsAtZeroAndPullsAVTogether) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    FontFreeType* font = FontFreeType::create(kFontAtlasDejaVu, 40, GlyphCollection::DYNAMIC, nullptr);
    ASSERT_NE(font, nullptr);
    int count = 0;
    // The array is allocated for the caller, and the unique_ptr frees it with delete[]. count
    // receives its length, one entry per character.
    std::unique_ptr<int[]> kernings(font->getHorizontalKerningForTextUTF16(u"AVo", count));
    ASSERT_NE(kernings, nullptr);
    EXPECT_EQ(count, 3);
    // An entry holds the adjustment to the character before it, so the first has none and entry 1
    // belongs to the pair A V.
    EXPECT_EQ(kernings[0], 0);
    EXPECT_LT(kernings[1], 0) << "DejaVu Sans kerns A V";
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"", count), nullptr);
    font->release();
}

// Faces made from one file share its bytes whatever their size, and the bytes go when the last
// such face is released.
TEST_F(FontAtlasTTF, FontFilesAreReadOnceAndDroppedWithTheirLastFace) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // A copy under its own path gives the test a cache entry of its own, even if the original font
    // is already loaded elsewhere.
    const std::string copy = testing::labelTestPath("font_atlas_copy.ttf");
    {
        // The inner block closes both streams at its end, so the copy is fully written before a
        // face reads it.
        std::ifstream in(kFontAtlasDejaVu, std::ios::binary);
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    }
    const size_t before = FontFreeType::getCachedFontDataCount();
    FontFreeType* small = FontFreeType::create(copy, 10, GlyphCollection::DYNAMIC, nullptr);
    FontFreeType* large = FontFreeType::create(copy, 30, GlyphCollection::DYNAMIC, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(FontFreeType::getCachedFontDataCount(), before + 1);
    // The bytes are shared but the metrics are not: each face keeps its own size.
    EXPECT_LT(small->getFontMaxHeight(), large->getFontMaxHeight());
    small->release();
    // The large face still needs the bytes, so releasing the small one must not drop them.
    EXPECT_EQ(FontFreeType::getCachedFontDataCount(), before + 1);
    large->release();
    EXPECT_EQ(FontFreeType::getCachedFontDataCount(), before);

    EXPECT_EQ(FontFreeType::create(testing::labelTestPath("no_such_font.ttf"), 10, GlyphCollection::DYNAMIC, nullptr),
              nullptr);
    // This file can be read but not parsed, so the bytes are loaded before the face fails; that
    // path must drop them again, as the last check shows.
    testing::labelTestWriteFile(testing::labelTestPath("not_a_font.ttf"), "this is not a font");
    EXPECT_EQ(FontFreeType::create(testing::labelTestPath("not_a_font.ttf"), 10, GlyphCollection::DYNAMIC, nullptr),
              nullptr);
    EXPECT_EQ(FontFreeType::getCachedFontDataCount(), before) << "a failed face gives its bytes back";
}

TEST_F(FontAtlasTTF, GlyphCollectionsPrepareTheirCharactersUpFront) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    struct Case {
        GlyphCollection glyphs;
        const char* custom;
        size_t count;
    };
    // Printable ASCII runs from 32 to 126, which makes 95 characters. The custom set names x twice
    // and gives 3 letters, since a repeat is stored once.
    for (const Case& c : {Case{GlyphCollection::DYNAMIC, nullptr, 0}, Case{GlyphCollection::PRINTABLE_ASCII, nullptr, 95},
                          Case{GlyphCollection::LATIN1, nullptr, 189}, Case{GlyphCollection::CUSTOM, "xyzx", 3}}) {
        FontFreeType* font = FontFreeType::create(kFontAtlasDejaVu, 12, c.glyphs, c.custom);
        ASSERT_NE(font, nullptr);
        // The letters are rendered while the atlas is made, so they can be counted without a call
        // to prepareLetterDefinitions; DYNAMIC leaves the count at 0.
        FontAtlas* atlas = font->createFontAtlas();
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->getLetterDefinitions().size(), c.count) << int(c.glyphs);
        atlas->release();
    }
}

}  // namespace font_atlas_test
}  // namespace mosaic
