/*
 * Drives the script bindings that take a TTF configuration object, `cc.Label.createWithTTF` and
 * `setTTFConfig`, and checks both the script's answer and the native label behind it. The fixture
 * starts the script host, then a 16x16 render harness, and defines the script helpers `FONT` and
 * `cfg` that the later scripts use. A table of one-line scripts covers accepted and refused
 * arguments; the separate tests fetch the `Label` through `nativeOf` and compare its stored
 * `TTFConfig`, including after garbage collection.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/foundation/Configuration.h"
#include "engine/scene/Label.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace label_ttf_config_binding_test {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTTFConfigBinding : public CoreBindingHostTest {
protected:
    // The base set-up comes first because `eval` needs the running host. GPU information is
    // gathered only when the harness came up. `cfg` builds a fresh object on each call and copies
    // `extra` over it, so `cfg({fontSize: 24})` changes the size alone, and a case that deletes a
    // field leaves the next case's configuration whole. The script ends in `true` to give the
    // assertion a value to check.
    void SetUp() override {
        CoreBindingHostTest::SetUp();
        harness = std::make_unique<testing::SceneRenderHarness>(16, 16);
        if (harness->ok()) Configuration::getInstance()->gatherGPUInfo();
        ASSERT_EQ(eval(std::string("var FONT = '") + kFont + "';"
                       "function cfg(extra) { var c = {fontFilePath: FONT, fontSize: 12, outlineSize: 0, glyphs: 0,"
                       " customGlyphs: '', distanceFieldEnable: false};"
                       " for (var k in extra) c[k] = extra[k]; return c; } true"),
                  "true");
    }
    // Undoes `SetUp` in reverse: the script host goes first, while the harness still exists, and
    // only then is the harness destroyed.
    void TearDown() override {
        CoreBindingHostTest::TearDown();
        harness.reset();
    }
    std::unique_ptr<testing::SceneRenderHarness> harness;
};

// One row of the table: a script, and the exact text `eval` must return for it. An error counts as
// a result too, written as `throws: ` followed by its message.
struct TTFCase {
    const char* code;
    const char* expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `TTFCase`. Without it a failing row would be printed as raw bytes instead of its script.
void PrintTo(const TTFCase& c, std::ostream* os) { *os << c.code; }

class LabelTTFConfigCases : public LabelTTFConfigBinding, public ::testing::WithParamInterface<TTFCase> {};

TEST_P(LabelTTFConfigCases, Call) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    EXPECT_EQ(eval(GetParam().code), GetParam().expected) << GetParam().code;
}

// The rows fix where the binding draws its lines. Two and four arguments pass, one and five are a
// wrong number. `fontFilePath` is required, yet a path to no file still gives a label.
// `customGlyphs` may be absent, but null or a plain object is refused. A size of 'big' or an
// outline of NaN is an argument error, while an exception thrown by the script's own `valueOf`
// comes through with its own message, `size`.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelTTFConfigCases,
    mosaic_params::Values(
        TTFCase{"cc.Label.createWithTTF(cfg({}), 'Hi') instanceof cc.Label", "true"},
        TTFCase{"cc.Label.createWithTTF(cfg({}), 'Hi', 1, 40).getString()", "Hi"},
        TTFCase{"var c = cfg({}); delete c.customGlyphs; cc.Label.createWithTTF(c, 'Hi') instanceof cc.Label",
                "true"},
        TTFCase{"cc.Label.createWithTTF({fontFilePath: FONT}, 'Hi').getString()", "Hi"},
        TTFCase{"cc.Label.createWithTTF({fontSize: 24}, 'Hi')",
                "throws: js_mosaic_Label_createWithTTF : Error processing arguments"},
        TTFCase{"cc.Label.createWithTTF({fontFilePath: FONT, fontSize: 'big'}, 'Hi')",
                "throws: js_mosaic_Label_createWithTTF : Error processing arguments"},
        TTFCase{"cc.Label.createWithTTF({fontFilePath: FONT, outlineSize: NaN}, 'Hi')",
                "throws: js_mosaic_Label_createWithTTF : Error processing arguments"},
        TTFCase{"new cc.Label().setTTFConfig({fontFilePath: FONT, fontSize: 24}) === undefined", "true"},
        TTFCase{"new cc.Label().setTTFConfig({})",
                "throws: js_mosaic_Label_setTTFConfig : Error processing arguments"},
        TTFCase{"cc.Label.createWithTTF(cfg({customGlyphs: {}}), 'Hi')",
                "throws: js_mosaic_Label_createWithTTF : Error processing arguments"},
        TTFCase{"cc.Label.createWithTTF(cfg({fontSize: {valueOf: function () { throw new Error('size'); }}}), 'Hi')",
                "throws: size"},
        TTFCase{"cc.Label.createWithTTF(5, 'Hi')", "throws: js_mosaic_Label_createWithTTF : Error processing arguments"},
        TTFCase{"cc.Label.createWithTTF(cfg({}), 'Hi', 'left')",
                "throws: js_mosaic_Label_createWithTTF : Error processing arguments"},
        TTFCase{"cc.Label.createWithTTF(cfg({}))", "throws: js_mosaic_Label_createWithTTF : wrong number of arguments"},
        TTFCase{"cc.Label.createWithTTF(cfg({}), 'a', 0, 0, 0)",
                "throws: js_mosaic_Label_createWithTTF : wrong number of arguments"},
        TTFCase{"cc.Label.createWithTTF(cfg({fontFilePath: 'no/such/font.ttf'}), 'Hi') instanceof cc.Label", "true"},
        TTFCase{"new cc.Label().setTTFConfig(cfg({})) === undefined", "true"},
        TTFCase{"new cc.Label().setTTFConfig()", "throws: js_mosaic_Label_setTTFConfig : wrong number of arguments"},
        TTFCase{"new cc.Label().setTTFConfig('x')", "throws: js_mosaic_Label_setTTFConfig : Error processing arguments"},
        TTFCase{"new cc.Label().setTTFConfig(cfg({customGlyphs: null}))",
                "throws: js_mosaic_Label_setTTFConfig : Error processing arguments"},
        TTFCase{"cc.Label.prototype.setTTFConfig.call({}, cfg({}))",
                "throws: js_mosaic_Label_setTTFConfig : Invalid Native Object"}));

TEST_F(LabelTTFConfigBinding, ConfigurationFieldsReachTheLabel) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // Both numbers are chosen to expose the conversion: 12.9 must arrive as 12, where rounding
    // would give 13, and -2 must arrive as -2, neither clamped to 0 nor wrapped to a large
    // unsigned value.
    ASSERT_EQ(eval("var l = cc.Label.createWithTTF(cfg({fontSize: 12.9, outlineSize: -2}), 'Hi'); l !== null"),
              "true");
    Label* label = nativeOf<Label>("l");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 12.0f) << "the size is truncated";
    EXPECT_EQ(label->getTTFConfig().outlineSize, -2) << "a negative outline goes as it is";
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kFont);
    EXPECT_EQ(label->getTTFConfig().customGlyphs, nullptr) << "custom glyphs only for the custom collection";
}

// A configuration of only the font file and a size: every other field takes
// the configuration's default.
TEST_F(LabelTTFConfigBinding, AbsentFieldsTakeTheirDefaults) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ASSERT_EQ(eval("var l = cc.Label.createWithTTF({fontFilePath: FONT, fontSize: 24}, 'Hi'); l !== null"), "true");
    Label* label = nativeOf<Label>("l");
    ASSERT_NE(label, nullptr);
    // Expected values come from a default-constructed `TTFConfig` rather than literals, so the
    // test still holds if a default changes.
    const TTFConfig defaults;
    const TTFConfig& got = label->getTTFConfig();
    EXPECT_EQ(got.fontFilePath, kFont);
    EXPECT_FLOAT_EQ(got.fontSize, 24.0f);
    EXPECT_EQ(got.glyphs, defaults.glyphs);
    EXPECT_EQ(got.customGlyphs, nullptr);
    EXPECT_EQ(got.outlineSize, defaults.outlineSize);
    EXPECT_EQ(got.distanceFieldEnabled, defaults.distanceFieldEnabled);
    EXPECT_GT(label->getContentSize().width, 0.0f) << "the text is laid out in the font";

    // The first label gave a size, so the default size needs a second label made from the font
    // path alone.
    ASSERT_EQ(eval("var m = cc.Label.createWithTTF({fontFilePath: FONT}, 'Hi'); m !== null"), "true");
    Label* plain = nativeOf<Label>("m");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->getTTFConfig().fontSize, defaults.fontSize) << "no size: the default size";
}

// The label keeps its own copy of the custom glyphs: the script's string
// and the binding's buffer are long gone when the label next uses them.
TEST_F(LabelTTFConfigBinding, CustomGlyphsOutliveTheScriptsString) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // `retain` keeps the native label alive through the collections below and is paired with the
    // `release` at the end. The glyphs are joined at run time, so the full string is not a literal
    // held by the script's source, and the configuration object is left unreferenced after the
    // call.
    ASSERT_EQ(eval("var l = new cc.Label(); l.retain();"
                   "l.setTTFConfig(cfg({glyphs: 3, customGlyphs: ['A', 'B', 'C'].join('') + 'xyz'})); true"),
              "true");
    Label* label = nativeOf<Label>("l");
    ASSERT_NE(label, nullptr);
    fullAndShrinkingGC();
    // The 2000 short strings are there to reuse memory the first collection freed. A label that
    // had kept a pointer into the script's string would then be likely to read other characters
    // than `ABCxyz`.
    ASSERT_EQ(eval("var junk = []; for (var i = 0; i < 2000; ++i) junk.push('q' + i + 'zzzzzzzz'); junk = null; true"),
              "true");
    fullAndShrinkingGC();
    ASSERT_NE(label->getTTFConfig().customGlyphs, nullptr);
    EXPECT_STREQ(label->getTTFConfig().customGlyphs, "ABCxyz");
    EXPECT_EQ(label->getTTFConfig().glyphs, GlyphCollection::CUSTOM);
    // Reapplying its own configuration (an outline does) reads them again.
    label->enableOutline(Color4B(255, 0, 0, 255), 1);
    ASSERT_NE(label->getTTFConfig().customGlyphs, nullptr);
    EXPECT_STREQ(label->getTTFConfig().customGlyphs, "ABCxyz");
    ASSERT_EQ(eval("l.release(); true"), "true");
}

}  // namespace label_ttf_config_binding_test
}  // namespace mosaic
