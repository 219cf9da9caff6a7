/*
 * Tests bitmap fonts from the file's bytes up to the laid-out label. The first tests feed text and
 * binary files to BMFontConfiguration and check what it read, refused or cached; the next build
 * FontFNT and its atlas and check texture slots, kerning and the lines printed about bad pages;
 * the last lay out Label objects and check letters and the report of missing glyphs. Most tests
 * write their own font file, often from a parameter row, then load it by path. Where a printed
 * line matters, standard output is captured around just the call that should print it. Tests that
 * need textures keep a render harness alive while they run.
 */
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

// Tests derived from this fixture need no graphics, as they stop at the parsed configuration.
class FontFNTParsing : public ::testing::Test {
protected:
    void TearDown() override {
        // The cache and the pool can both hold references to a configuration. Letting go of both
        // after each test keeps one test's parsed file from being handed to the next.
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
    // The four paddings have different values, so two sides read in the wrong order would show.
    EXPECT_EQ(config->getPaddingTop(), 1);
    EXPECT_EQ(config->getPaddingRight(), 2);
    EXPECT_EQ(config->getPaddingBottom(), 3);
    EXPECT_EQ(config->getPaddingLeft(), 4);
    // The file gives a bare picture name; the configuration returns it as a path in the font
    // file's own directory.
    EXPECT_EQ(config->getAtlasName(), labelTestPath("fnt_text_form.png"));
    EXPECT_EQ(config->getFontDefDictionary().size(), 53u);
    ASSERT_NE(config->getCharacterSet(), nullptr);
    EXPECT_EQ(config->getCharacterSet()->size(), 53u);
    const BMFontCharDef& b = config->getFontDefDictionary().at('B');
    EXPECT_EQ(b.rect.origin.x, 16.0f);
    EXPECT_EQ(b.rect.size.width, 8.0f);
    EXPECT_EQ(b.xAdvance, 10);
    // The key is made from an ordered pair, first character then second: this is the kerning of V
    // after A, not of A after V.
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
    // Only the two "char id" lines count. 65601 is 65536 + 65, so an id cut to 16 bits would turn
    // into 65 and the lookup below would miss it. The kerning line between them must not end the
    // reading of characters.
    EXPECT_EQ(config->getFontDefDictionary().size(), 2u);
    EXPECT_EQ(config->getFontDefDictionary().count(65601u), 1u);
    EXPECT_EQ(config->getFontDefDictionary().count(66u), 1u) << "the line after the last line feed is read";
    EXPECT_EQ(config->getFontDefDictionary().at(65601u).xOffset, -1);
}

TEST_F(FontFNTParsing, BinaryFormReadsBlocksAndKerningPairs) {
    // The header is the three letters and a version byte. Blocks follow, each with a type byte, a
    // 32-bit size and that many bytes of payload.
    std::string file = "BMF";
    file.push_back(3);
    // The fixed part of the info block is 14 bytes and the face name follows it, ended by a zero
    // byte. Bytes 7 to 10 are the paddings in the order top, right, bottom, left.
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
    // Only the line height at the start of this block matters to the test; the 13 zero bytes fill
    // it up to its fixed 15 bytes.
    common += std::string(13, '\0');
    labelTestBlock(file, 2, common);
    // The zero byte is added as a character because it ends the page name inside the block; a
    // plain literal would lose it.
    labelTestBlock(file, 3, std::string("bin_page.png") + '\0');
    std::string chars;
    // A record is 4 + 7 * 2 + 2 = 20 bytes, and the number of characters comes from the block's
    // size: 60 bytes give 3. The id 70000 does not fit in 16 bits, so it checks that all four id
    // bytes are read.
    for (uint32_t id : {65u, 86u, 70000u}) {
        labelTestPut32(chars, id);
        labelTestPut16(chars, 4);   // x
        labelTestPut16(chars, 5);   // y
        labelTestPut16(chars, 6);   // width
        labelTestPut16(chars, 7);   // height
        labelTestPut16(chars, -1);  // x offset
        labelTestPut16(chars, 2);   // y offset
        labelTestPut16(chars, 9);   // x advance
        // The last two bytes of a record are the page and the channel mask.
        chars.push_back(0);
        chars.push_back(15);
    }
    labelTestBlock(file, 4, chars);
    std::string kernings;
    // Three records of 10 bytes pair 65 with 86, 87 and 88, with amounts -2, -3 and -4. The check
    // on 88 below therefore reads the last record, which a count one too small would lose.
    for (int pair = 0; pair < 3; ++pair) {
        labelTestPut32(kernings, 65);
        labelTestPut32(kernings, 86 + pair);
        labelTestPut16(kernings, -2 - pair);
    }
    labelTestBlock(file, 5, kernings);
    // A type the reader does not know has to be stepped over by its size and must not make the
    // file fail.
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

// The bytes are a std::string and not a C string because several rows hold zero bytes.
struct FontFNTBadInput {
    const char* name;
    std::string bytes;
};

// Writes the declared size apart from the payload's real length, so a row can make the two
// disagree. labelTestBlock is not used here for that reason.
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
    // The row's name goes into the file name, so rows do not write over each other's file.
    const std::string path = labelTestPath(std::string("fnt_bad_") + GetParam().name + ".fnt");
    labelTestWriteFile(path, GetParam().bytes);
    EXPECT_EQ(BMFontConfiguration::create(path), nullptr);
}

// "zero_first_byte" gives its length of 10 because the literal starts with a zero byte.
// "block_past_end" declares 40 bytes and has 20. "huge_block_size" is close enough to the 32-bit
// maximum that adding it to an offset in 32 bits would wrap to a small number and pass a careless
// bounds check. "cut_block_header" stops after two of the four size bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, FontFNTRefused,
    mosaic_params::Values(FontFNTBadInput{"empty", ""}, FontFNTBadInput{"zero_first_byte", std::string("\0char id=1", 10)},
                      FontFNTBadInput{"header_only_short", "BMF"},
                      FontFNTBadInput{"block_past_end", fontFNTBinaryWithBlock(4, 40, std::string(20, '\x01'))},
                      FontFNTBadInput{"huge_block_size", fontFNTBinaryWithBlock(4, 0xFFFFFFF0u, std::string(20, 'x'))},
                      FontFNTBadInput{"cut_block_header", std::string("BMF\x03\x02\x02\x00", 7)}),
    [](const auto& info) { return std::string(info.param.name); });

// A bad line costs only itself: the file as a whole still loads, and the good values around the
// bad lines must come through.
TEST_F(FontFNTParsing, HostileTextLinesAreSkippedOrBoundedNotOverrun) {
    const std::string longName(600, 'n');
    // The size stands after a face name of 3000 characters, so it is found only if the reader
    // takes the whole line, however long.
    std::string fnt = "info face=\"" + std::string(3000, 'f') + "\" size=8\n";
    fnt += "common lineHeight=9\n";
    // Without the closing quote the name has no end, so the page is dropped and the atlas name
    // stays empty.
    fnt += "page id=0 file=\"" + longName + ".png\n";  // no closing quote
    fnt += "char x=1 y=1 width=2 height=2\n";           // no id
    fnt += "char id=70 x=1e39 y=0 width=2 height=2 xadvance=3\n";  // not a float
    fnt += "char id=71 x=0 y=0 width=-5 height=2 xadvance=3\n";    // negative size
    // The offset does not fit in 16 bits, so it is held at INT16_MAX, 32767, and the character is
    // kept. The trailing spaces make the line long without adding a value.
    fnt += "char id=72 x=0 y=0 width=4 height=4 xoffset=99999999 xadvance=3 " + std::string(2000, ' ') + "\n";
    // The pair has no second character and no amount, so no kerning is stored.
    fnt += "kerning first=72\n";
    const std::string path = labelTestPath("fnt_hostile_text.fnt");
    labelTestWriteFile(path, fnt);
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFontSize(), 8);
    EXPECT_EQ(config->getCommonHeight(), 9);
    EXPECT_TRUE(config->getAtlasName().empty());
    // Of the four character lines only id 72 is left: one has no id, 70 has an x too large for a
    // float, and 71 has a negative width.
    ASSERT_EQ(config->getFontDefDictionary().size(), 1u);
    EXPECT_EQ(config->getFontDefDictionary().at(72u).xOffset, INT16_MAX);
    EXPECT_TRUE(config->getKerningDictionary().empty());
}

TEST_F(FontFNTParsing, PageNamesOfAnyLengthResolveBesideTheFile) {
    // A name of 300 characters is longer than many file systems allow, but no picture is opened
    // here; only the path is put together.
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
    // The same pointer is expected, not an equal copy: the second call must not parse the file
    // again.
    EXPECT_EQ(BMFontConfiguration::loadCached(path), first);
    // The test takes a reference of its own so that the object outlives the purge and its count
    // can still be read afterwards.
    first->retain();
    const unsigned before = first->getReferenceCount();
    BMFontConfiguration::purgeCache();
    // Exactly one less: the cache holds a single reference although the path was asked for twice.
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

// 128512 is U+1F600. It stands second in one kerning pair and first in the other, so both halves
// of a pair are tried with an id wider than 16 bits. A's page 0 and B's page 1 tell the pages
// apart.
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
    // Both pictures are 8 x 10, the size of every glyph rectangle in the file, so each glyph
    // covers its whole page.
    testing::labelTestWritePng(labelTestPath("two0.png"), 8, 10);
    testing::labelTestWritePng(labelTestPath("two1.png"), 8, 10);
    const std::string path = labelTestPath(name);
    labelTestWriteFile(path, fontFNTTwoPagesText());
    return path;
}

// Character 'A' + n lies on page n, for n from 0 to 3. There is no info block, so the file also
// shows that the reader can do without one.
std::string fontFNTFourPagesBinary() {
    std::string file = "BMF";
    file.push_back(3);
    std::string common;
    labelTestPut16(common, 12);
    common += std::string(13, '\0');
    labelTestBlock(file, 2, common);
    std::string names;
    // The names stand one after another, each ended by its own zero byte, and a name's place in
    // the block is its page id.
    for (int page = 0; page < 4; ++page) names += "four" + std::to_string(page) + ".png" + '\0';
    labelTestBlock(file, 3, names);
    std::string chars;
    for (int page = 0; page < 4; ++page) {
        labelTestPut32(chars, uint32_t('A' + page));
        // In order: x, y, width, height, x offset, y offset and advance. The page and channel
        // bytes complete the record.
        for (int value : {0, 0, 8, 10, 0, 0, 10}) labelTestPut16(chars, value);
        chars.push_back(static_cast<char>(page));
        chars.push_back(15);
    }
    labelTestBlock(file, 4, chars);
    return file;
}

class FontFNTPages : public FontFNTParsing, public ::testing::WithParamInterface<FontFNTPagedForm> {};

// One body serves the text and the binary form, so both must give the same page map and the same
// page for each character.
TEST_P(FontFNTPages, EveryPageIsReadAndEveryCharacterKeepsItsPage) {
    const FontFNTPagedForm& form = GetParam();
    const std::string path = labelTestPath(std::string("fnt_pages_") + form.name + ".fnt");
    labelTestWriteFile(path, form.bytes);
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    const auto& files = config->getPageFiles();
    ASSERT_EQ(files.size(), form.pageFiles.size());
    for (unsigned int id = 0; id < form.pageFiles.size(); ++id) {
        // Asserting that the id is there first makes a lost page a plain failure; at() would throw
        // instead.
        ASSERT_EQ(files.count(id), 1u) << "page " << id;
        EXPECT_EQ(files.at(id), labelTestPath(form.pageFiles[id])) << "page " << id;
    }
    EXPECT_EQ(config->getAtlasName(), labelTestPath(form.pageFiles[0])) << "the first page";
    for (const auto& charPage : form.charPages) {
        ASSERT_EQ(config->getFontDefDictionary().count(charPage.first), 1u) << charPage.first;
        EXPECT_EQ(config->getFontDefDictionary().at(charPage.first).page, charPage.second) << charPage.first;
    }
}

// The ids 65 to 68 are 'A' to 'D', and 128512 is the character past U+FFFF of the text form.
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
    // 62976 is 0xF600, the low 16 bits of 128512 (0x1F600). If keys cut their characters to 16
    // bits, the amounts -2 and 5 would land on one key and one of them would be lost.
    labelTestWriteFile(path, fontFNTTwoPagesText() + "kerning first=66 second=62976 amount=5\n");
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    ASSERT_NE(config, nullptr);
    const auto& kernings = config->getKerningDictionary();
    // U+F600 is U+1F600 without its plane: a pair of its own.
    EXPECT_EQ(kernings.at(BMFontConfiguration::kerningKey(66, 128512)), -2);
    EXPECT_EQ(kernings.at(BMFontConfiguration::kerningKey(66, 0xF600)), 5);
    EXPECT_EQ(kernings.at(BMFontConfiguration::kerningKey(128512, 65)), 1);
}

// A font holds its pages up to the limit: a new page past it is refused
// with one line, those after it too; a page named again at the limit is no
// new page, and its last name is kept.
struct FontFNTPageLimitRow {
    const char* name;
    std::vector<std::pair<unsigned, std::string>> pages;  // id, file, as the file gives them
    std::vector<std::pair<unsigned, std::string>> kept;   // the pages' files read (a sample)
    // Ids that must not be in the map after loading.
    std::vector<unsigned> refused;
    // Text that the captured output must contain. It is the first refused page's id and sometimes
    // its file, not the full message.
    std::string line;  // empty: no line
};

// Gives pages 0 to count - 1 with files "p0.png", "p1.png" and so on. No such pictures are
// written, because parsing only records the names.
std::vector<std::pair<unsigned, std::string>> fontFNTPagesUpTo(size_t count) {
    std::vector<std::pair<unsigned, std::string>> pages;
    for (unsigned id = 0; id < count; ++id)
        pages.emplace_back(id, "p" + std::to_string(id) + ".png");
    return pages;
}

// The pages in `after` come last in the font file, so they meet a map that already holds `count`
// pages. That order is what makes them a repeat at the limit or a page past it.
std::vector<std::pair<unsigned, std::string>> fontFNTPagesUpTo(
    size_t count, std::vector<std::pair<unsigned, std::string>> after) {
    std::vector<std::pair<unsigned, std::string>> pages = fontFNTPagesUpTo(count);
    pages.insert(pages.end(), after.begin(), after.end());
    return pages;
}

class FontFNTPageLimit : public FontFNTParsing,
                         public ::testing::WithParamInterface<FontFNTPageLimitRow> {};

// A font with too many pages is not refused: the configuration still loads and keeps the pages it
// took first.
TEST_P(FontFNTPageLimit, PagesPastTheLimitAreRefusedWithALine) {
    const FontFNTPageLimitRow& row = GetParam();
    std::string fnt = "common lineHeight=9\n";
    for (const auto& page : row.pages)
        fnt += "page id=" + std::to_string(page.first) + " file=\"" + page.second + "\"\n";
    const std::string path = labelTestPath(std::string("fnt_page_limit_") + row.name + ".fnt");
    labelTestWriteFile(path, fnt);
    ::testing::internal::CaptureStdout();
    BMFontConfiguration* config = BMFontConfiguration::create(path);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(config, nullptr);
    const auto& files = config->getPageFiles();
    // Holds for every row, since each one gives at least as many different pages as the limit
    // allows.
    EXPECT_EQ(files.size(), ContentLimits::kMaxBitmapFontPages);
    for (const auto& page : row.kept) {
        ASSERT_EQ(files.count(page.first), 1u) << "page " << page.first;
        EXPECT_EQ(files.at(page.first), labelTestPath(page.second)) << "page " << page.first;
    }
    for (unsigned id : row.refused)
        EXPECT_EQ(files.count(id), 0u) << "page " << id << " is refused";
    if (row.line.empty()) {
        // The words looked for are those of the refusal message, so other output from loading does
        // not fail the row.
        EXPECT_EQ(out.find("has more than"), std::string::npos) << out;
        return;
    }
    EXPECT_NE(out.find(row.line), std::string::npos) << out;
    // The first and the last match are at the same place only when the words occur once, even
    // where two pages were refused.
    EXPECT_EQ(out.find("has more than"), out.rfind("has more than")) << "said once: " << out;
}

// The rows are built from the limit, so they follow it if it changes, as long as it stays above 3:
// one row names page 3 again and counts on it being held already.
const unsigned kPageLimit = unsigned(ContentLimits::kMaxBitmapFontPages);

// In "TwoPastTheLimit" pages kPageLimit and kPageLimit + 1 are both refused, but the line names
// the first of them. In "NamedAgainThenPastTheLimit" page 3 takes its new name without using up
// room or printing a line, and only the new id after it is reported.
INSTANTIATE_TEST_SUITE_P(
    Rows, FontFNTPageLimit,
    mosaic_params::Values(
        FontFNTPageLimitRow{"TwoPastTheLimit",
                            fontFNTPagesUpTo(kPageLimit + 2),
                            {{0, "p0.png"}},
                            {kPageLimit, kPageLimit + 1},
                            "page " + std::to_string(kPageLimit) + " ("},
        FontFNTPageLimitRow{
            "NamedAgainAtTheLimit",
            fontFNTPagesUpTo(kPageLimit, {{0, "again.png"}, {kPageLimit - 1, "last.png"}}),
            {{0, "again.png"}, {kPageLimit - 1, "last.png"}},
            {},
            ""},
        FontFNTPageLimitRow{
            "NamedAgainThenPastTheLimit",
            fontFNTPagesUpTo(kPageLimit, {{3, "three.png"}, {kPageLimit + 5, "past.png"}}),
            {{3, "three.png"}},
            {kPageLimit + 5},
            "page " + std::to_string(kPageLimit + 5) + " ('past.png')"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each test makes its harness as a local before the objects that need it, so it is destroyed after
// them. Unlike FontFNTParsing, this fixture does not purge the configuration cache, so font files
// with different contents should have different names.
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
    // The offset given to create() is added to the glyph's place in the picture: 16 + 2 = 18
    // across and 0 + 3 = 3 down. The size and the advance do not change.
    EXPECT_EQ(def.U, 16.0f + 2.0f);
    EXPECT_EQ(def.V, 0.0f + 3.0f);
    EXPECT_EQ(def.width, 8.0f);
    EXPECT_EQ(def.xAdvance, 10);
    EXPECT_FALSE(atlas->getLetterDefinition(u'#', def)) << "not in the font";

    int count = 0;
    // The caller owns the array, so it goes into a unique_ptr of the array form, which frees it
    // with delete[].
    std::unique_ptr<int[]> kernings(font->getHorizontalKerningForTextUTF16(u"AVA", count));
    ASSERT_NE(kernings, nullptr);
    ASSERT_EQ(count, 3);
    // An entry is the kerning between its letter and the one before. The first letter has none
    // before it, the V after A gets -2, and the pair V, A is not in the font, so it gives 0.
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
    // The only page names a picture that is not there, so the font has nothing to draw from and
    // create() gives null.
    labelTestWriteFile(path,
                       "common lineHeight=10\npage id=0 file=\"no_such_page.png\"\n"
                       "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10\n");
    EXPECT_EQ(FontFNT::create(path), nullptr);
    EXPECT_EQ(FontFNT::create(labelTestPath("no_such_font.fnt")), nullptr);
}

TEST_F(FontFNTWithGL, FontWithoutLineHeightMakesNoAtlas) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // The picture does exist, so the missing line height is the only thing left that can stop the
    // atlas.
    testing::labelTestWritePng(labelTestPath("fnt_no_height.png"), 8, 8);
    const std::string path = labelTestPath("fnt_no_height.fnt");
    labelTestWriteFile(path,
                       "page id=0 file=\"fnt_no_height.png\"\n"
                       "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n");
    FontFNT* font = FontFNT::create(path);
    // The font itself is made; the lack of a line height is noticed only when the atlas is built.
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->createFontAtlas(), nullptr);
}

TEST_F(FontFNTWithGL, EachPageTakesASlotAndAPageNotLoadedIsSaidOnce) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // Pages 0 and 5 load, page 2 does not: slots 0 and 1, in page id order.
    testing::labelTestWritePng(labelTestPath("slots0.png"), 8, 8, 0xFF0000FFu);
    // Two different files are needed: the slots are told apart below by which texture each one
    // holds.
    testing::labelTestWritePng(labelTestPath("slots5.png"), 8, 8, 0x0000FFFFu);
    const std::string path = labelTestPath("fnt_slots.fnt");
    // The file gives the pages in the order 5, 0, 2, so slots handed out in file order would put
    // page 5 in slot 0 and fail the checks on textures 0 and 1.
    std::string fnt = "common lineHeight=8\n"
                      "page id=5 file=\"slots5.png\"\npage id=0 file=\"slots0.png\"\npage id=2 file=\"absent.png\"\n";
    // 'A' and 'B' name pages that load, 'C' names page 2, whose picture is absent, and 'D' names
    // page 7, which no page line gives.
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
    // Page 2 is not in this count: the file does give it, and its failure to load has the line of
    // its own checked above.
    EXPECT_NE(out.find("name 1 page(s) it does not give, the first page 7"), std::string::npos) << out;

    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getTextures().size(), 2u);
    // The texture cache returns the texture it already holds for a path, so comparing pointers
    // tells which picture fills a slot.
    EXPECT_EQ(atlas->getTexture(0), Director::getInstance()->getTextureCache()->addImage(labelTestPath("slots0.png")));
    EXPECT_EQ(atlas->getTexture(1), Director::getInstance()->getTextureCache()->addImage(labelTestPath("slots5.png")));
    LetterDefinition a, b, c;
    ASSERT_TRUE(atlas->getLetterDefinition(u'A', a));
    ASSERT_TRUE(atlas->getLetterDefinition(u'B', b));
    ASSERT_TRUE(atlas->getLetterDefinition(u'C', c)) << "a glyph of a page not loaded keeps its advance";
    EXPECT_EQ(a.textureID, 0);
    EXPECT_EQ(b.textureID, 1);
    // The glyph keeps its advance of 9, so the text after it stays in place, while -1 marks that
    // there is no texture to draw it from.
    EXPECT_EQ(c.textureID, -1) << "and is not drawn";
    EXPECT_EQ(c.xAdvance, 9);
    LetterDefinition d;
    ASSERT_TRUE(atlas->getLetterDefinition(u'D', d));
    EXPECT_EQ(d.textureID, -1) << "a page the file does not give";
    atlas->release();
}

// Of a font of several pages, the pages its characters name that the file
// never gives are said in one line; a font of one page draws every glyph
// from it, whatever page its characters name.
struct FontFNTUndeclaredRow {
    const char* name;
    std::vector<unsigned> pages;      // given, each a picture that loads
    // One entry for each character; the same page may come more than once.
    std::vector<unsigned> charPages;  // of the characters 'A', 'B', ...
    const char* line;                 // null: none
};

class FontFNTUndeclared : public FontFNTWithGL,
                          public ::testing::WithParamInterface<FontFNTUndeclaredRow> {};

TEST_P(FontFNTUndeclared, PagesTheCharactersNameButTheFileNeverGives) {
    const FontFNTUndeclaredRow& row = GetParam();
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    std::string fnt = "common lineHeight=8\n";
    for (unsigned id : row.pages) {
        const std::string picture = std::string("undeclared") + std::to_string(id) + ".png";
        // A picture that failed to write would bring in the message about pages not loaded, so the
        // test stops here instead.
        ASSERT_TRUE(testing::labelTestWritePng(labelTestPath(picture), 8, 8));
        fnt += "page id=" + std::to_string(id) + " file=\"" + picture + "\"\n";
    }
    for (size_t i = 0; i < row.charPages.size(); ++i)
        fnt += "char id=" + std::to_string(65 + i) +
               " x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=" +
               std::to_string(row.charPages[i]) + "\n";
    const std::string path = labelTestPath(std::string("fnt_undeclared_") + row.name + ".fnt");
    labelTestWriteFile(path, fnt);
    ::testing::internal::CaptureStdout();
    FontFNT* font = FontFNT::create(path);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(font, nullptr) << out;
    // Only the words of this one message are ruled out; other output does not matter.
    if (!row.line) {
        EXPECT_EQ(out.find("it does not give"), std::string::npos) << out;
        return;
    }
    // The path is known only at run time, so the row holds the end of the line and the start is
    // put before it here.
    const std::string line = "characters of '" + path + "' " + row.line;
    EXPECT_NE(out.find(line), std::string::npos) << line << " in: " << out;
}

// In "ThreePages" the characters name pages 9, 2, 4 and 4. Page 2 is given, so 9 and 4 are
// missing: 2 pages, with the repeated 4 counted once. The page named first is the lowest id, 4,
// not the 9 that was met first. "OnePage" names page 7 too, but a font with a single page prints
// nothing about it.
INSTANTIATE_TEST_SUITE_P(
    Rows, FontFNTUndeclared,
    mosaic_params::Values(FontFNTUndeclaredRow{"TwoPages",
                                               {0, 1},
                                               {0, 1, 7},
                                               "name 1 page(s) it does not give, the first page 7"},
                          FontFNTUndeclaredRow{"ThreePages",
                                               {0, 1, 2},
                                               {9, 2, 4, 4},
                                               "name 2 page(s) it does not give, the first page 4"},
                          FontFNTUndeclaredRow{"EveryPageGiven", {0, 1}, {1, 0, 1}, nullptr},
                          FontFNTUndeclaredRow{"OnePage", {0}, {0, 7}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontFNTWithGL, AFontOfOnePageDrawsEveryGlyphFromIt) {
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    testing::labelTestWritePng(labelTestPath("single.png"), 8, 8);
    const std::string path = labelTestPath("fnt_single_page.fnt");
    // The only page has id 1, while one character names page 0 and the other names none. Matching
    // by id would leave both glyphs without a texture.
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
    // Slot 0 and not 1: slots count the loaded pages and are not page ids.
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
    // B is unit 0 with nothing before it. The emoji takes units 1 and 2: its -2 after B stands at
    // unit 1, and unit 2 gets 0. A is unit 3 and has the 1 from the pair of emoji and A.
    EXPECT_EQ(std::vector<int>(kernings.get(), kernings.get() + 4), (std::vector<int>{0, -2, 0, 1}));
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    LetterDefinition emoji;
    // The lookup takes a whole code point, so the character is passed as a char32_t and not as its
    // two units.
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
    // The four bytes are U+1F600 in UTF-8. The literal is split before the last A because A is a
    // hex digit and would otherwise be read as part of the \x80 escape.
    Label* label = Label::createWithBMFont(path, "A\xF0\x9F\x98\x80" "A");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringLength(), 4) << "UTF-16 units";
    ::testing::internal::CaptureStdout();
    // Asking for the content size makes the label lay out its text, and that is when a missing
    // glyph is reported, so the capture goes around this call.
    label->getContentSize();
    const std::string laidOut = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(laidOut.find(path), std::string::npos) << "the font holds every character: " << laidOut;
    const auto& placed = label->getLetterPlacements();
    // There is one placement for each UTF-16 unit, so the indices stay those of the string: 0 is
    // A, 1 and 2 are the emoji, 3 is the second A.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_TRUE(placed[1].valid);
    EXPECT_EQ(placed[1].character, U'\U0001F600');
    // The first A's advance of 10; the font has no kerning for A followed by the emoji.
    EXPECT_EQ(placed[1].positionX, 10.0f);
    EXPECT_FALSE(placed[2].valid) << "the pair's second unit";
    EXPECT_EQ(placed[3].positionX, 10.0f + 16.0f + 1.0f) << "the emoji's advance and its kerning with A";
    EXPECT_NE(label->getLetter(1), nullptr);
    EXPECT_EQ(label->getLetter(2), nullptr);

    // Sets a text, lays it out and returns how often the font's path was printed, along with the
    // output for failure messages. The message names the path, so counting paths counts the
    // reports.
    auto saidLines = [&](Label* which, const std::string& text) {
        ::testing::internal::CaptureStdout();
        which->setString(text);
        which->getContentSize();
        const std::string out = ::testing::internal::GetCapturedStdout();
        int lines = 0;
        for (size_t at = out.find(path); at != std::string::npos; at = out.find(path, at + 1)) ++lines;
        return std::make_pair(lines, out);
    };
    // '#' comes twice in the text but is reported once, as U+0023.
    const auto first = saidLines(label, "A#B#");
    EXPECT_EQ(first.first, 1) << first.second;
    EXPECT_NE(first.second.find("U+0023"), std::string::npos) << first.second;
    EXPECT_EQ(saidLines(label, "#A#").first, 0) << "said once for the label and font";
    Label* other = Label::createWithBMFont(path, "");
    ASSERT_NE(other, nullptr);
    // The record of what was said belongs to the label, so a second label with the same font
    // starts afresh.
    EXPECT_EQ(saidLines(other, "#").first, 1) << "another label says it too";
}

// What a label's font lacks is said in one line of the label and font: every
// missing code point up to eight, then how many more; said again when the
// label takes another font; a label that is not of a bitmap font says none.
struct LabelLacksRow {
    const char* name;
    bool charMap;                    // a char map label, not the two-page font
    // The earlier texts bring the label into a state; only what the last one prints is checked.
    std::vector<std::string> texts;  // set in turn; the last one's line is read
    bool anotherFontForLast;         // the last text is laid out in a copy of the font
    // For a bitmap font row these are the ends of the expected line, and the test puts the start
    // with the font's path before them.
    std::vector<std::string> said;
    std::vector<std::string> unsaid;
};

class LabelLacksTest : public FontFNTWithGL, public ::testing::WithParamInterface<LabelLacksRow> {};

TEST_P(LabelLacksTest, OneLineOfWhatTheFontLacks) {
    const LabelLacksRow& row = GetParam();
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    const std::string path = fontFNTWriteTwoPages("fnt_lacks.fnt");
    const std::string copy = labelTestPath("fnt_lacks_copy.fnt");
    // The copy has the same contents under another path, which is enough for the label to take it
    // as another font.
    labelTestWriteFile(copy, fontFNTTwoPagesText());
    Label* label = row.charMap
                       ? Label::createWithCharMap(testing::labelTestGridTexture(), 10, 10, ' ')
                       : Label::createWithBMFont(path, "");
    ASSERT_NE(label, nullptr);
    std::string out;
    for (size_t i = 0; i < row.texts.size(); ++i) {
        if (i + 1 == row.texts.size() && row.anotherFontForLast) {
            // The font is changed before the capture starts, so the checked output comes from
            // laying out the last text and not from the change.
            ASSERT_TRUE(label->setBMFontFilePath(copy));
        }
        ::testing::internal::CaptureStdout();
        label->setString(row.texts[i]);
        label->getContentSize();
        // Overwritten on each round, so after the loop it holds the output of the last text alone.
        out = ::testing::internal::GetCapturedStdout();
    }
    const std::string font = row.anotherFontForLast ? copy : path;
    for (const std::string& part : row.said) {
        const std::string line =
            row.charMap ? part : "the bitmap font '" + font + "' holds no glyph for " + part;
        EXPECT_NE(out.find(line), std::string::npos) << line << " in: " << out;
    }
    for (const std::string& part : row.unsaid)
        EXPECT_EQ(out.find(part), std::string::npos) << part << " in: " << out;
}

// '#', '$' and '%' are U+0023 to U+0025, and the font has neither them nor any small letter. Eight
// missing code points, a to h, are all listed with no "more". With nine, the i (U+0069) is not
// listed and becomes "and 1 more". In "OnceForTheSameFont" the first text has already reported
// '#', so the second prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, LabelLacksTest,
    mosaic_params::Values(
        LabelLacksRow{"EveryMissingCodePoint",
                      false,
                      {"A#$%B"},
                      false,
                      {"U+0023, U+0024, U+0025: not drawn"},
                      {}},
        LabelLacksRow{"EightAndNoMore",
                      false,
                      {"abcdefghA"},
                      false,
                      {"U+0061, U+0062, U+0063, U+0064, U+0065, U+0066, U+0067, U+0068: not drawn"},
                      {"more"}},
        LabelLacksRow{"NineAndOneMore",
                      false,
                      {"abcdefghi"},
                      false,
                      {"U+0061, U+0062, U+0063, U+0064, U+0065, U+0066, U+0067, U+0068 and 1 more: "
                       "not drawn"},
                      {"U+0069"}},
        LabelLacksRow{"AgainForAnotherFont", false, {"#", "#"}, true, {"U+0023: not drawn"}, {}},
        LabelLacksRow{"OnceForTheSameFont", false, {"#", "A#"}, false, {}, {"holds no glyph"}},
        LabelLacksRow{"NotOfABitmapFont", true, {"A\xC3\xA9"}, false, {}, {"holds no glyph"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pair of UTF-16 units is one letter: its second unit is no letter, even
// where the text before had a letter there.
struct LabelPairRow {
    const char* name;
    std::string before;
    std::string text;
    // True where the unit starts a letter and false for the second unit of a pair.
    std::vector<bool> letters;  // a unit at a time
};

class LabelPairTest : public FontFNTWithGL, public ::testing::WithParamInterface<LabelPairRow> {};

TEST_P(LabelPairTest, SecondUnitOfAPairIsNoLetter) {
    const LabelPairRow& row = GetParam();
    testing::SceneRenderHarness harness;
    MOSAIC_REQUIRE_SCENE_GL(harness);
    Label* label = Label::createWithBMFont(fontFNTWriteTwoPages("fnt_pairs.fnt"), row.before);
    ASSERT_NE(label, nullptr);
    // The old text has to be laid out first. Otherwise there would be no letters from before at
    // the places where the new text has a second unit.
    label->getContentSize();
    label->setString(row.text);
    label->getContentSize();
    const auto& placed = label->getLetterPlacements();
    // The placements may outnumber the units checked, so only a shorter list is a failure; it
    // would make the loop read past the end.
    ASSERT_GE(placed.size(), row.letters.size());
    for (size_t i = 0; i < row.letters.size(); ++i) {
        EXPECT_EQ(placed[i].valid, row.letters[i]) << "unit " << i;
        // The placement and getLetter() must agree, so a letter left over from the old text cannot
        // still be reached by its index.
        EXPECT_EQ(label->getLetter(int(i)) != nullptr, row.letters[i]) << "unit " << i;
    }
}

// In "OverLetters" the new text is also four units long, so unit 2, the second half of the emoji,
// falls where the third A was. "TwoPairsOverLetters" does the same at units 1 and 3, and so covers
// a pair that directly follows another and one that ends the text.
INSTANTIATE_TEST_SUITE_P(Rows, LabelPairTest,
                         mosaic_params::Values(LabelPairRow{"FromNothing",
                                                            "",
                                                            "\xF0\x9F\x98\x80"
                                                            "A",
                                                            {true, false, true}},
                                               LabelPairRow{"OverLetters",
                                                            "AAAA",
                                                            "A\xF0\x9F\x98\x80"
                                                            "A",
                                                            {true, true, false, true}},
                                               LabelPairRow{"TwoPairsOverLetters",
                                                            "BBBB",
                                                            "\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
                                                            {true, false, true, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace font_fnt_test
}  // namespace mosaic
