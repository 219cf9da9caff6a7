#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasPool.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TTFConfig.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace font_free_type_gb2312_test {

using testing::SceneRenderHarness;

// Builds a 1000-unit font whose only character map is Windows PRC (GB2312
// codes): 'A' (0x41) a 200 x 600 box advancing 300, 中 (0xD6D0) 600 x 700
// advancing 700, 文 (0xCEC4) 400 x 500 advancing 500.
const char* const kGB2312FontScript = R"PY(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

def box(width, height):
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0)); pen.lineTo((0, height)); pen.lineTo((width, height)); pen.lineTo((width, 0))
    pen.closePath()
    return pen.glyph()

fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "A", "zhong", "wen"])
fb.setupCharacterMap({0x41: "A"})
fb.setupGlyf({".notdef": box(100, 100), "A": box(200, 600), "zhong": box(600, 700), "wen": box(400, 500)})
fb.setupHorizontalMetrics({".notdef": (200, 0), "A": (300, 0), "zhong": (700, 0), "wen": (500, 0)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "MosaicGB", "styleName": "Regular"})
fb.setupOS2()
# No glyph names: FreeType would make a Unicode map of them.
fb.setupPost(keepGlyphNames=False)
sub = cmap_format_4(4)
sub.platformID = 3
sub.platEncID = 3
sub.language = 0
sub.cmap = {0x41: "A", 0xD6D0: "zhong", 0xCEC4: "wen"}
fb.font["cmap"].tables = [sub]
fb.save(sys.argv[1])
)PY";

// The interpreter that has fontTools: Debian's (python3-fonttools) first,
// then the one the build found.
std::string gb2312FontPython() {
    const std::string candidates[] = {"/usr/bin/python3", MOSAIC_PYTHON};
    for (const std::string& python : candidates) {
        const std::string probe = python + " -c 'import fontTools' > /dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return "";
}

class FontFreeTypeGB2312Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string python = gb2312FontPython();
        if (python.empty()) return;
        const std::string base = std::string(MOSAIC_TEST_TMP_DIR) + "/gb2312-font-" + std::to_string(getpid());
        const std::string script = base + ".py";
        {
            std::ofstream out(script);
            out << kGB2312FontScript;
        }
        const std::string command = python + " " + script + " " + base + ".ttf";
        if (std::system(command.c_str()) == 0) fontPath = base + ".ttf";
        std::remove(script.c_str());
    }
    static void TearDownTestSuite() {
        if (!fontPath.empty()) std::remove(fontPath.c_str());
        fontPath.clear();
    }
    void SetUp() override {
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        ASSERT_FALSE(fontPath.empty()) << "could not build the GB2312 font (python3-fonttools missing?)";
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    static std::string fontPath;
    SceneRenderHarness harness{64, 64};
};

std::string FontFreeTypeGB2312Test::fontPath;

constexpr uint32_t kGB2312Tag = 0x67622020u;  // 'gb  '

TEST_F(FontFreeTypeGB2312Test, FaceWithoutUnicodeMapSelectsGB2312) {
    FontFreeType* font = FontFreeType::create(fontPath, 40, GlyphCollection::DYNAMIC, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getEncoding(), kGB2312Tag);
    long width = 0;
    long height = 0;
    Rect rect;
    int advance = 0;
    // Glyphs are asked for by GB2312 code.
    EXPECT_NE(font->getGlyphBitmap(0xD6D0, width, height, rect, advance), nullptr);
    EXPECT_EQ(advance, 28);
    EXPECT_EQ(font->getGlyphBitmap(0x4E2D, width, height, rect, advance), nullptr);  // the Unicode code
    font->release();
}

// One character of the text and what the atlas must know of it at 40 pixels.
struct GB2312LetterCase {
    const char* name;
    std::u16string text;  // prepared together, in this order
    char16_t letter;
    bool valid;
    int xAdvance;
    float glyphWidth;  // the box's width in pixels (the cell adds padding)
};

void PrintTo(const GB2312LetterCase& c, std::ostream* out) { *out << c.name; }

class FontFreeTypeGB2312LetterTest : public FontFreeTypeGB2312Test,
                                     public ::testing::WithParamInterface<GB2312LetterCase> {};

TEST_P(FontFreeTypeGB2312LetterTest, AtlasMapsUnicodeThroughGB2312) {
    const GB2312LetterCase& c = GetParam();
    FontAtlas* atlas = FontAtlasPool::getFontAtlasTTF(TTFConfig(fontPath, 40, GlyphCollection::DYNAMIC));
    ASSERT_NE(atlas, nullptr);
    atlas->prepareLetterDefinitions(c.text);
    LetterDefinition def;
    atlas->getLetterDefinition(c.letter, def);
    EXPECT_EQ(def.validDefinition, c.valid);
    EXPECT_EQ(def.xAdvance, c.xAdvance);
    if (c.valid) {
        // The cell is the glyph plus the atlas's padding on both sides.
        EXPECT_GE(def.width, c.glyphWidth);
        EXPECT_LE(def.width, c.glyphWidth + 8);
    }
    FontAtlasPool::releaseFontAtlas(atlas);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, FontFreeTypeGB2312LetterTest,
    mosaic_params::Values(GB2312LetterCase{"AsciiMapsToItself", u"A", u'A', true, 12, 8},
                      GB2312LetterCase{"Zhong", u"\u4E2D", u'\u4E2D', true, 28, 24},
                      GB2312LetterCase{"WenAfterAsciiAndZhong", u"A\u4E2D\u6587", u'\u6587', true, 20, 16},
                      // In GB2312 but not in the font: no glyph.
                      GB2312LetterCase{"GuoIsMissing", u"\u56FD\u4E2D", u'\u56FD', false, 0, 0},
                      GB2312LetterCase{"ZhongAfterAMissingOne", u"\u56FD\u4E2D", u'\u4E2D', true, 28, 24},
                      // A Latin-1 letter that GB2312 writes with two bytes (é is A8A6)
                      // must not shift the codes of the characters after it.
                      GB2312LetterCase{"ZhongAfterTwoByteLatin", u"\u00E9\u4E2D", u'\u4E2D', true, 28, 24},
                      // A character GB2312 lacks must not take the later ones with it.
                      GB2312LetterCase{"ZhongAfterUnencodable", u"\u20AC\u4E2D", u'\u4E2D', true, 28, 24}),
    [](const ::testing::TestParamInfo<GB2312LetterCase>& info) { return std::string(info.param.name); });

// What a person sees: 中 draws as the 24 x 28 box of its glyph.
TEST_F(FontFreeTypeGB2312Test, LabelDrawsTheGlyphOfTheGB2312Code) {
    Scene* scene = Scene::create();
    Label* label = Label::createWithTTF(u8"\u4E2D", fontPath, 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(32, 32);
    scene->addChild(label);
    harness.run(scene);
    int lit = 0;
    const std::vector<uint8_t>& pixels = harness.pixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (pixels[i] > 128) ++lit;
    }
    EXPECT_GE(lit, 22 * 26);
    EXPECT_LE(lit, 26 * 30);
}

}  // namespace font_free_type_gb2312_test
}  // namespace mosaic
