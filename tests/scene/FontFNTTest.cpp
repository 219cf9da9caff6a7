#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontFNT.h"
#include "engine/scene/Label.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace font_fnt_test {

using testing::labelTestBlock;
using testing::labelTestPath;
using testing::labelTestPut16;
using testing::labelTestPut32;
using testing::labelTestWriteFile;

class FontFNTParsing : public ::testing::Test {
protected:
    void TearDown() override {
        BMFontConfiguration::purgeCache();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
};

TEST_F(FontFNTParsing, TextFormReadsInfoCommonPageCharsAndKernings) {
    const std::string path = testing::labelTestWriteTextFnt("fnt_text_form");
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFontSize(), 10);
    EXPECT_EQ(config->getCommonHeight(), 10);
    EXPECT_EQ(config->getPaddingTop(), 1);
    EXPECT_EQ(config->getPaddingRight(), 2);
    EXPECT_EQ(config->getPaddingBottom(), 3);
    EXPECT_EQ(config->getPaddingLeft(), 4);
    EXPECT_EQ(config->getAtlasName(), labelTestPath("fnt_text_form.png"));
    EXPECT_EQ(config->getFontDefDictionary().size(), 53u);
    ASSERT_NE(config->getCharacterSet(), nullptr);
    EXPECT_EQ(config->getCharacterSet()->size(), 53u);
    const BMFontCharDef& b = config->getFontDefDictionary().at('B');
    EXPECT_EQ(b.rect.origin.x, 16.0f);
    EXPECT_EQ(b.rect.size.width, 8.0f);
    EXPECT_EQ(b.xAdvance, 10);
    EXPECT_EQ(config->getKerningDictionary().at(BMFontConfiguration::kerningKey('A', 'V')), -2);
}

TEST_F(FontFNTParsing, LineRulesCharsCountHighIdsAndLastLineWithoutFeed) {
    const std::string path = labelTestPath("fnt_line_rules.fnt");
    // "chars count" is not a character; ids above 65535 are kept as read;
    // the last line has no line feed and is still read.
    labelTestWriteFile(path,
                       "common lineHeight=12 base=9\r\n"
                       "chars count=3\n"
                       "char id=65601 x=1 y=2 width=3 height=4 xoffset=-1 yoffset=2 xadvance=5\n"
                       "kerning first=65 second=66 amount=3\n"
                       "char id=66 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1");
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 12);
    EXPECT_EQ(config->getFontDefDictionary().size(), 2u);
    EXPECT_EQ(config->getFontDefDictionary().count(65601u), 1u);
    EXPECT_EQ(config->getFontDefDictionary().count(66u), 1u) << "the line after the last line feed is read";
    EXPECT_EQ(config->getFontDefDictionary().at(65601u).xOffset, -1);
}

TEST_F(FontFNTParsing, BinaryFormReadsBlocksAndKerningPairs) {
    std::string file = "BMF";
    file.push_back(3);
    std::string info(14, '\0');
    info[0] = 24;  // size 24
    info[7] = 1;
    info[8] = 2;
    info[9] = 3;
    info[10] = 4;
    info += "Grid";
    info.push_back('\0');
    labelTestBlock(file, 1, info);
    std::string common;
    labelTestPut16(common, 30);
    common += std::string(13, '\0');
    labelTestBlock(file, 2, common);
    labelTestBlock(file, 3, std::string("bin_page.png") + '\0');
    std::string chars;
    for (uint32_t id : {65u, 86u, 70000u}) {
        labelTestPut32(chars, id);
        labelTestPut16(chars, 4);   // x
        labelTestPut16(chars, 5);   // y
        labelTestPut16(chars, 6);   // width
        labelTestPut16(chars, 7);   // height
        labelTestPut16(chars, -1);  // x offset
        labelTestPut16(chars, 2);   // y offset
        labelTestPut16(chars, 9);   // x advance
        chars.push_back(0);
        chars.push_back(15);
    }
    labelTestBlock(file, 4, chars);
    std::string kernings;
    for (int pair = 0; pair < 3; ++pair) {
        labelTestPut32(kernings, 65);
        labelTestPut32(kernings, 86 + pair);
        labelTestPut16(kernings, -2 - pair);
    }
    labelTestBlock(file, 5, kernings);
    labelTestBlock(file, 9, "ignored block");
    const std::string path = labelTestPath("fnt_binary.fnt");
    labelTestWriteFile(path, file);

    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFontSize(), 24);
    EXPECT_EQ(config->getCommonHeight(), 30);
    EXPECT_EQ(config->getPaddingTop(), 1);
    EXPECT_EQ(config->getPaddingLeft(), 4);
    EXPECT_EQ(config->getAtlasName(), labelTestPath("bin_page.png"));
    EXPECT_EQ(config->getFontDefDictionary().size(), 3u);
    const BMFontCharDef& a = config->getFontDefDictionary().at(65u);
    EXPECT_EQ(a.rect.size.height, 7.0f);
    EXPECT_EQ(a.xOffset, -1);
    EXPECT_EQ(a.xAdvance, 9);
    EXPECT_EQ(config->getKerningDictionary().size(), 3u);
    EXPECT_EQ(config->getKerningDictionary().at(BMFontConfiguration::kerningKey(65, 88)), -4);
}

struct FontFNTBadInput {
    const char* name;
    std::string bytes;
};

std::string fontFNTBinaryWithBlock(int type, uint32_t declaredSize, const std::string& payload) {
    std::string file = "BMF";
    file.push_back(3);
    file.push_back(static_cast<char>(type));
    labelTestPut32(file, declaredSize);
    file += payload;
    return file;
}

class FontFNTRefused : public FontFNTParsing, public ::testing::WithParamInterface<FontFNTBadInput> {};

TEST_P(FontFNTRefused, GivesNoConfiguration) {
    const std::string path = labelTestPath(std::string("fnt_bad_") + GetParam().name + ".fnt");
    labelTestWriteFile(path, GetParam().bytes);
    EXPECT_EQ(BMFontConfiguration::create(path), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FontFNTRefused,
    mosaic_params::Values(FontFNTBadInput{"empty", ""}, FontFNTBadInput{"zero_first_byte", std::string("\0char id=1", 10)},
                      FontFNTBadInput{"header_only_short", "BMF"},
                      FontFNTBadInput{"block_past_end", fontFNTBinaryWithBlock(4, 40, std::string(20, '\x01'))},
                      FontFNTBadInput{"huge_block_size", fontFNTBinaryWithBlock(4, 0xFFFFFFF0u, std::string(20, 'x'))},
                      FontFNTBadInput{"cut_block_header", std::string("BMF\x03\x02\x02\x00", 7)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontFNTParsing, HostileTextLinesAreSkippedOrBoundedNotOverrun) {
    const std::string longName(600, 'n');
    std::string fnt = "info face=\"" + std::string(3000, 'f') + "\" size=8\n";
    fnt += "common lineHeight=9\n";
    fnt += "page id=0 file=\"" + longName + ".png\n";  // no closing quote
    fnt += "char x=1 y=1 width=2 height=2\n";           // no id
    fnt += "char id=70 x=1e39 y=0 width=2 height=2 xadvance=3\n";  // not a float
    fnt += "char id=71 x=0 y=0 width=-5 height=2 xadvance=3\n";    // negative size
    fnt += "char id=72 x=0 y=0 width=4 height=4 xoffset=99999999 xadvance=3 " + std::string(2000, ' ') + "\n";
    fnt += "kerning first=72\n";
    const std::string path = labelTestPath("fnt_hostile_text.fnt");
    labelTestWriteFile(path, fnt);
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFontSize(), 8);
    EXPECT_EQ(config->getCommonHeight(), 9);
    EXPECT_TRUE(config->getAtlasName().empty());
    ASSERT_EQ(config->getFontDefDictionary().size(), 1u);
    EXPECT_EQ(config->getFontDefDictionary().at(72u).xOffset, INT16_MAX);
    EXPECT_TRUE(config->getKerningDictionary().empty());
}

TEST_F(FontFNTParsing, PageNamesOfAnyLengthResolveBesideTheFile) {
    const std::string name(300, 'p');
    const std::string path = labelTestPath("fnt_long_page.fnt");
    labelTestWriteFile(path, "common lineHeight=9\npage id=0 file=\"" + name + ".png\"\n");
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getAtlasName(), labelTestPath(name + ".png"));
}

TEST_F(FontFNTParsing, ConfigurationsAreCachedByPathUntilPurged) {
    const std::string path = testing::labelTestWriteTextFnt("fnt_cached");
    BMFontConfiguration* first = BMFontConfiguration::loadCached(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BMFontConfiguration::loadCached(path), first);
    first->retain();
    const unsigned before = first->getReferenceCount();
    BMFontConfiguration::purgeCache();
    EXPECT_EQ(first->getReferenceCount(), before - 1) << "the cache gave its reference back";
    first->release();
}

// Pages as font tools write them: a text form of two pages with a character
// past U+FFFF kerned against a character of the first plane, and a binary
// form of four pages. Each character keeps its page.
struct FontFNTPagedForm {
    const char* name;
    std::string bytes;
    std::vector<std::string> pageFiles;                          // by page id 0, 1, ...
    std::vector<std::pair<unsigned int, unsigned int>> charPages;  // id, page
};

std::string fontFNTTwoPagesText() {
    return "common lineHeight=12\n"
           "page id=0 file=\"two0.png\"\npage id=1 file=\"two1.png\"\n"
           "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
           "char id=66 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=1 chnl=15\n"
           "char id=128512 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=16 page=1 chnl=15\n"
           "kerning first=66 second=128512 amount=-2\n"
           "kerning first=128512 second=65 amount=1\n";
}

// The two-page font as a file named `name`, beside its pages' pictures.
std::string fontFNTWriteTwoPages(const std::string& name) {
    testing::labelTestWritePng(labelTestPath("two0.png"), 8, 10);
    testing::labelTestWritePng(labelTestPath("two1.png"), 8, 10);
    const std::string path = labelTestPath(name);
    labelTestWriteFile(path, fontFNTTwoPagesText());
    return path;
}

std::string fontFNTFourPagesBinary() {
    std::string file = "BMF";
    file.push_back(3);
    std::string common;
    labelTestPut16(common, 12);
    common += std::string(13, '\0');
    labelTestBlock(file, 2, common);
    std::string names;
    for (int page = 0; page < 4; ++page) names += "four" + std::to_string(page) + ".png" + '\0';
    labelTestBlock(file, 3, names);
    std::string chars;
    for (int page = 0; page < 4; ++page) {
        labelTestPut32(chars, uint32_t('A' + page));
        for (int value : {0, 0, 8, 10, 0, 0, 10}) labelTestPut16(chars, value);
        chars.push_back(static_cast<char>(page));
        chars.push_back(15);
    }
    labelTestBlock(file, 4, chars);
    return file;
}

class FontFNTPages : public FontFNTParsing, public ::testing::WithParamInterface<FontFNTPagedForm> {};

TEST_P(FontFNTPages, EveryPageIsReadAndEveryCharacterKeepsItsPage) {
    const FontFNTPagedForm& form = GetParam();
    const std::string path = labelTestPath(std::string("fnt_pages_") + form.name + ".fnt");
    labelTestWriteFile(path, form.bytes);
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    const auto& files = config->getPageFiles();
    ASSERT_EQ(files.size(), form.pageFiles.size());
    for (unsigned int id = 0; id < form.pageFiles.size(); ++id) {
        ASSERT_EQ(files.count(id), 1u) << "page " << id;
        EXPECT_EQ(files.at(id), labelTestPath(form.pageFiles[id])) << "page " << id;
    }
    EXPECT_EQ(config->getAtlasName(), labelTestPath(form.pageFiles[0])) << "the first page";
    for (const auto& charPage : form.charPages) {
        ASSERT_EQ(config->getFontDefDictionary().count(charPage.first), 1u) << charPage.first;
        EXPECT_EQ(config->getFontDefDictionary().at(charPage.first).page, charPage.second) << charPage.first;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FontFNTPages,
    mosaic_params::Values(FontFNTPagedForm{"text_two", fontFNTTwoPagesText(), {"two0.png", "two1.png"},
                                           {{65, 0}, {66, 1}, {128512, 1}}},
                          FontFNTPagedForm{"binary_four", fontFNTFourPagesBinary(),
                                           {"four0.png", "four1.png", "four2.png", "four3.png"},
                                           {{65, 0}, {66, 1}, {67, 2}, {68, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontFNTParsing, KerningPairsPastTheFirstPlaneKeepBothCharactersWhole) {
    const std::string path = labelTestPath("fnt_kerning_planes.fnt");
    labelTestWriteFile(path, fontFNTTwoPagesText() + "kerning first=66 second=62976 amount=5\n");
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    const auto& kernings = config->getKerningDictionary();
    // U+F600 is U+1F600 without its plane: a pair of its own.
    EXPECT_EQ(kernings.at(BMFontConfiguration::kerningKey(66, 128512)), -2);
    EXPECT_EQ(kernings.at(BMFontConfiguration::kerningKey(66, 0xF600)), 5);
    EXPECT_EQ(kernings.at(BMFontConfiguration::kerningKey(128512, 65)), 1);
}

TEST_F(FontFNTParsing, PagesPastTheLimitAreRefusedWithALine) {
    std::string fnt = "common lineHeight=9\n";
    for (size_t id = 0; id <= ContentLimits::kMaxBitmapFontPages + 1; ++id)
        fnt += "page id=" + std::to_string(id) + " file=\"p" + std::to_string(id) + ".png\"\n";
    const std::string path = labelTestPath("fnt_many_pages.fnt");
    labelTestWriteFile(path, fnt);
    ::testing::internal::CaptureStdout();
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getPageFiles().size(), ContentLimits::kMaxBitmapFontPages);
    EXPECT_EQ(config->getPageFiles().count(unsigned(ContentLimits::kMaxBitmapFontPages)), 0u) << "the last is refused";
    EXPECT_NE(out.find("page " + std::to_string(ContentLimits::kMaxBitmapFontPages) + " ("), std::string::npos) << out;
    EXPECT_EQ(out.find("has more than"), out.rfind("has more than")) << "said once: " << out;
}

class FontFNTWithGL : public ::testing::Test {};

TEST_F(FontFNTWithGL, FontBuildsAnAtlasWithOnePageAndKernings) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    const std::string path = testing::labelTestWriteTextFnt("fnt_font_atlas");
    FontFNT* font = FontFNT::create(path, Vec2(2, 3));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getOriginalFontSize(), 10);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getLineHeight(), 10.0f);
    EXPECT_EQ(atlas->getTextures().size(), 1u);
    LetterDefinition def;
    ASSERT_TRUE(atlas->getLetterDefinition(u'B', def));
    EXPECT_EQ(def.U, 16.0f + 2.0f);
    EXPECT_EQ(def.V, 0.0f + 3.0f);
    EXPECT_EQ(def.width, 8.0f);
    EXPECT_EQ(def.xAdvance, 10);
    EXPECT_FALSE(atlas->getLetterDefinition(u'#', def)) << "not in the font";

    int count = 0;
    std::unique_ptr<int[]> kernings(font->getHorizontalKerningForTextUTF16(u"AVA", count));
    ASSERT_NE(kernings, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(kernings[0], 0);
    EXPECT_EQ(kernings[1], -2);
    EXPECT_EQ(kernings[2], 0);
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"", count), nullptr);
    atlas->release();
}

TEST_F(FontFNTWithGL, MissingPageOrMissingFileGivesNoFont) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    const std::string path = labelTestPath("fnt_missing_page.fnt");
    labelTestWriteFile(path,
                       "common lineHeight=10\npage id=0 file=\"no_such_page.png\"\n"
                       "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10\n");
    EXPECT_EQ(FontFNT::create(path), nullptr);
    EXPECT_EQ(FontFNT::create(labelTestPath("no_such_font.fnt")), nullptr);
}

TEST_F(FontFNTWithGL, FontWithoutLineHeightMakesNoAtlas) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    testing::labelTestWritePng(labelTestPath("fnt_no_height.png"), 8, 8);
    const std::string path = labelTestPath("fnt_no_height.fnt");
    labelTestWriteFile(path,
                       "page id=0 file=\"fnt_no_height.png\"\n"
                       "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n");
    FontFNT* font = FontFNT::create(path);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->createFontAtlas(), nullptr);
}

TEST_F(FontFNTWithGL, EachPageTakesASlotAndAPageNotLoadedIsSaidOnce) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // Pages 0 and 5 load, page 2 does not: slots 0 and 1, in page id order.
    testing::labelTestWritePng(labelTestPath("slots0.png"), 8, 8, 0xFF0000FFu);
    testing::labelTestWritePng(labelTestPath("slots5.png"), 8, 8, 0x0000FFFFu);
    const std::string path = labelTestPath("fnt_slots.fnt");
    std::string fnt = "common lineHeight=8\n"
                      "page id=5 file=\"slots5.png\"\npage id=0 file=\"slots0.png\"\npage id=2 file=\"absent.png\"\n";
    for (const auto& charPage :
         {std::make_pair(65, 0), std::make_pair(66, 5), std::make_pair(67, 2), std::make_pair(68, 7)})
        fnt += "char id=" + std::to_string(charPage.first) +
               " x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=" + std::to_string(charPage.second) +
               "\n";
    labelTestWriteFile(path, fnt);
    ::testing::internal::CaptureStdout();
    FontFNT* font = FontFNT::create(path);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(font, nullptr);
    const std::string line = "page 2 of '" + path + "'";
    const size_t said = out.find(line);
    EXPECT_NE(said, std::string::npos) << out;
    EXPECT_EQ(out.find(line, said + 1), std::string::npos) << "said once: " << out;
    EXPECT_NE(out.find("name 1 page(s) it does not give, the first page 7"), std::string::npos) << out;

    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getTextures().size(), 2u);
    EXPECT_EQ(atlas->getTexture(0), Director::getInstance()->getTextureCache()->addImage(labelTestPath("slots0.png")));
    EXPECT_EQ(atlas->getTexture(1), Director::getInstance()->getTextureCache()->addImage(labelTestPath("slots5.png")));
    LetterDefinition a, b, c;
    ASSERT_TRUE(atlas->getLetterDefinition(u'A', a));
    ASSERT_TRUE(atlas->getLetterDefinition(u'B', b));
    ASSERT_TRUE(atlas->getLetterDefinition(u'C', c)) << "a glyph of a page not loaded keeps its advance";
    EXPECT_EQ(a.textureID, 0);
    EXPECT_EQ(b.textureID, 1);
    EXPECT_EQ(c.textureID, -1) << "and is not drawn";
    EXPECT_EQ(c.xAdvance, 9);
    LetterDefinition d;
    ASSERT_TRUE(atlas->getLetterDefinition(u'D', d));
    EXPECT_EQ(d.textureID, -1) << "a page the file does not give";
    atlas->release();
}

TEST_F(FontFNTWithGL, AFontOfOnePageDrawsEveryGlyphFromIt) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    testing::labelTestWritePng(labelTestPath("single.png"), 8, 8);
    const std::string path = labelTestPath("fnt_single_page.fnt");
    labelTestWriteFile(path,
                       "common lineHeight=8\npage id=1 file=\"single.png\"\n"
                       "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n"
                       "char id=66 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9\n");
    FontFNT* font = FontFNT::create(path);
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    LetterDefinition a, b;
    ASSERT_TRUE(atlas->getLetterDefinition(u'A', a));
    ASSERT_TRUE(atlas->getLetterDefinition(u'B', b));
    EXPECT_EQ(a.textureID, 0) << "its only page, whatever page the character names";
    EXPECT_EQ(b.textureID, 0);
    atlas->release();
}

TEST_F(FontFNTWithGL, KerningAndGlyphsOfCharactersPastTheFirstPlane) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    const std::string path = fontFNTWriteTwoPages("fnt_planes.fnt");
    FontFNT* font = FontFNT::create(path);
    ASSERT_NE(font, nullptr);
    int count = 0;
    // One value a unit; a character's kerning at its first unit.
    std::unique_ptr<int[]> kernings(font->getHorizontalKerningForTextUTF16(u"B\U0001F600A", count));
    ASSERT_NE(kernings, nullptr);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(std::vector<int>(kernings.get(), kernings.get() + 4), (std::vector<int>{0, -2, 0, 1}));
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    LetterDefinition emoji;
    ASSERT_TRUE(atlas->getLetterDefinition(U'\U0001F600', emoji));
    EXPECT_EQ(emoji.xAdvance, 16);
    EXPECT_EQ(emoji.textureID, 1);
    EXPECT_FALSE(atlas->getLetterDefinition(char32_t(0xF600), emoji)) << "no character without its plane";
    atlas->release();
}

TEST_F(FontFNTWithGL, LabelWalksItsTextByCodePointAndSaysWhatTheFontLacksOnce) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    const std::string path = fontFNTWriteTwoPages("fnt_walk.fnt");
    Label* label = Label::createWithBMFont(path, "A\xF0\x9F\x98\x80" "A");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringLength(), 4) << "UTF-16 units";
    ::testing::internal::CaptureStdout();
    label->getContentSize();
    const std::string laidOut = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(laidOut.find(path), std::string::npos) << "the font holds every character: " << laidOut;
    const auto& placed = label->getLetterPlacements();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_TRUE(placed[1].valid);
    EXPECT_EQ(placed[1].character, U'\U0001F600');
    EXPECT_EQ(placed[1].positionX, 10.0f);
    EXPECT_FALSE(placed[2].valid) << "the pair's second unit";
    EXPECT_EQ(placed[3].positionX, 10.0f + 16.0f + 1.0f) << "the emoji's advance and its kerning with A";
    EXPECT_NE(label->getLetter(1), nullptr);
    EXPECT_EQ(label->getLetter(2), nullptr);

    auto saidLines = [&](Label* which, const std::string& text) {
        ::testing::internal::CaptureStdout();
        which->setString(text);
        which->getContentSize();
        const std::string out = ::testing::internal::GetCapturedStdout();
        int lines = 0;
        for (size_t at = out.find(path); at != std::string::npos; at = out.find(path, at + 1)) ++lines;
        return std::make_pair(lines, out);
    };
    const auto first = saidLines(label, "A#B#");
    EXPECT_EQ(first.first, 1) << first.second;
    EXPECT_NE(first.second.find("U+0023"), std::string::npos) << first.second;
    EXPECT_EQ(saidLines(label, "#A#").first, 0) << "said once for the label and font";
    Label* other = Label::createWithBMFont(path, "");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(saidLines(other, "#").first, 1) << "another label says it too";
}

}  // namespace font_fnt_test
}  // namespace mosaic
