/*
 * Checks how labels take on and drop effects such as bold, outline, glow and shadow, and what is
 * left of a label when its font fails to load or a number is out of range. The tests build a label
 * through a factory, change it and read its getters back; one of them also draws a scene. The
 * fixture brings up headless GL and writes a small bitmap font before a test body runs. Tests that
 * need the DejaVu font file skip when it is absent.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/LabelTTF.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace label_effects_test {

const char* const kLabelEffectsDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelEffects : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testing::SceneRenderHarness>();
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        fnt = testing::labelTestWriteTextFnt("effects_font");
    }
    void TearDown() override {
        // The pool is cleared while the harness still lives: objects that die here may own
        // textures or buffers, and deleting those needs the GL context.
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
    }
    std::unique_ptr<testing::SceneRenderHarness> harness;
    // Path of the bitmap font that SetUp writes. Its glyphs are 8 points wide and advance by 10,
    // which the width checks below count on.
    std::string fnt;
};

TEST_F(LabelEffects, BoldAddsKerningOnceAndNotBoldRestoresIt) {
    Label* label = Label::createWithBMFont(fnt, "Ab");
    ASSERT_NE(label, nullptr);
    // A kerning of 3 instead of 0 lets the test tell restoring the old value from resetting it:
    // bold takes 3 to 4, and turning bold off must lead back to 3.
    label->setAdditionalKerning(3);
    // Turning bold off on a label that is not bold must not take the extra point away, or the
    // kerning would fall to 2 here.
    label->disableEffect(LabelEffect::BOLD);
    EXPECT_EQ(label->getAdditionalKerning(), 3.0f) << "not bold: nothing to undo";
    label->enableBold();
    // The second call must change nothing. If it added another point the kerning would be 5, and
    // the single disable below would leave 4.
    label->enableBold();
    EXPECT_EQ(label->getAdditionalKerning(), 4.0f);
    EXPECT_TRUE(label->isShadowEnabled()) << "bold draws the text twice";
    label->disableEffect(LabelEffect::BOLD);
    EXPECT_EQ(label->getAdditionalKerning(), 3.0f);
    EXPECT_FALSE(label->isShadowEnabled());
}

TEST_F(LabelEffects, UnderlineAndStrikethroughShareTheLineNode) {
    Label* label = Label::createWithBMFont(fnt, "Ab");
    ASSERT_NE(label, nullptr);
    // Strikethrough is enabled alone, without an underline, and still creates the node that
    // getUnderlineNode returns. The node is a child of the label, so taking the effect off must
    // remove it from the children as well as clear the pointer.
    label->enableStrikethrough();
    ASSERT_NE(label->getUnderlineNode(), nullptr);
    EXPECT_EQ(label->getUnderlineNode()->getParent(), label);
    EXPECT_TRUE(label->isStrikethrough());
    label->disableEffect(LabelEffect::STRIKETHROUGH);
    EXPECT_EQ(label->getUnderlineNode(), nullptr) << "strikethrough off removes the line";
    EXPECT_EQ(label->getChildrenCount(), 0u);
}

TEST_F(LabelEffects, OutlineOfSizeZeroWithoutOutlineDoesNothing) {
    if (!FileUtils::getInstance()->isFileExist(kLabelEffectsDejaVu)) GTEST_SKIP() << "fonts-dejavu-core missing";
    Label* label = Label::createWithTTF("Ab", kLabelEffectsDejaVu, 16);
    ASSERT_NE(label, nullptr);
    // The atlas pointer is kept to see whether a later call swaps the font: size 0 on a plain
    // label must leave both the effect type and the atlas alone.
    FontAtlas* atlas = label->getFontAtlas();
    label->enableOutline(Color4B(255, 0, 0, 255), 0);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
    EXPECT_EQ(label->getFontAtlas(), atlas);

    label->enableOutline(Color4B(255, 0, 0, 255), 2);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
    // The outline size belongs to the TrueType configuration, so size 2 leads to a different
    // atlas. This pointer then shows that the colour-only call below does not change atlas again.
    FontAtlas* outlined = label->getFontAtlas();
    EXPECT_NE(outlined, atlas);
    // On an outlined label size 0 only changes the colour.
    label->enableOutline(Color4B(0, 0, 255, 255), 0);
    EXPECT_EQ(label->getFontAtlas(), outlined);
    // Effect colours are held as floats from 0 to 1, so a blue of 255 reads back as 1.0.
    EXPECT_EQ(label->getEffectColor().b, 1.0f);
    label->disableEffect(LabelEffect::OUTLINE);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
    // The configuration has to go back to 0 together with the effect type; either one alone would
    // leave the label half outlined.
    EXPECT_EQ(label->getTTFConfig().outlineSize, 0);

    // Glow turns on distance-field glyphs in the TrueType configuration. A bitmap-font label
    // ignores the call and stays NORMAL.
    label->enableGlow(Color4B(0, 255, 0, 255));
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::GLOW);
    EXPECT_TRUE(label->getTTFConfig().distanceFieldEnabled);
    Label* bitmap = Label::createWithBMFont(fnt, "A");
    bitmap->enableGlow(Color4B(0, 255, 0, 255));
    EXPECT_EQ(bitmap->getLabelEffectType(), LabelEffect::NORMAL) << "glow is for TrueType labels";
}

TEST_F(LabelEffects, DescriptionAndFailedFontsReset) {
    Label* label = Label::createWithBMFont(fnt, "abc");
    ASSERT_NE(label, nullptr);
    label->setTag(5);
    // Label puts its text after the closing bracket and without quotes, unlike the LabelBMFont
    // description checked further down.
    EXPECT_EQ(label->getDescription(), "<Label | Tag = 5, Label = >abc");

    // The factories report failure with a null pointer, so callers have to test the result. A
    // missing file and a file that exists but holds no font data end the same way.
    EXPECT_EQ(Label::createWithBMFont(testing::labelTestPath("no_such.fnt"), "x"), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", testing::labelTestPath("no_such.ttf"), 12), nullptr);
    testing::labelTestWriteFile(testing::labelTestPath("effects_not_a_font.ttf"), "nope");
    EXPECT_EQ(Label::createWithTTF("x", testing::labelTestPath("effects_not_a_font.ttf"), 12), nullptr)
        << "a file that is no font gives no label";
    // Here the label exists before the font fails, so failure shows as false. The label falls back
    // to the SYSTEM_FONT kind and the text "x" is not kept, which leaves an empty label, not a
    // half-built one.
    Label* broken = Label::create();
    EXPECT_FALSE(broken->initWithTTF("x", testing::labelTestPath("effects_not_a_font.ttf"), 12));
    EXPECT_EQ(broken->getLabelType(), Label::FontKind::SYSTEM_FONT);
    EXPECT_EQ(broken->getString(), "");

    // A failed change costs a working label its old font too: the text "abc" and the atlas are
    // both gone, so a caller that wants to go on must set a font and the text again.
    EXPECT_FALSE(label->setBMFontFilePath(testing::labelTestPath("no_such.fnt")));
    EXPECT_EQ(label->getString(), "") << "a failed font change resets the label";
    EXPECT_EQ(label->getFontAtlas(), nullptr);
}

TEST_F(LabelEffects, TrueTypeShrinkStopsAtSizeOneAndKeepsTheText) {
    if (!FileUtils::getInstance()->isFileExist(kLabelEffectsDejaVu)) GTEST_SKIP() << "fonts-dejavu-core missing";
    Label* label = Label::createWithTTF("A\nB", kLabelEffectsDejaVu, 20);
    ASSERT_NE(label, nullptr);
    // Two lines cannot fit into half a point at any size the loop tries, so the loop has to end at
    // its lower bound of 1 and not go on looking for a fit.
    label->setDimensions(200, 0.5f);
    label->setOverflow(Label::Overflow::SHRINK);
    // Called for its side effect: asking for the content size runs the pending layout, and the
    // shrinking happens there. The getters below would otherwise read the state before it.
    label->getContentSize();
    EXPECT_EQ(label->getLabelType(), Label::FontKind::TTF);
    EXPECT_EQ(label->getTTFConfig().fontSize, 1.0f);
    EXPECT_EQ(label->getString(), "A\nB");
    EXPECT_NE(label->getFontAtlas(), nullptr);

    Label* fits = Label::createWithTTF("A\nB", kLabelEffectsDejaVu, 20);
    // Two lines at size 20 are taller than 30 points but fit at some smaller size, so the result
    // must lie strictly between 1 and 20.
    fits->setDimensions(200, 30);
    fits->setOverflow(Label::Overflow::SHRINK);
    fits->getContentSize();
    EXPECT_LT(fits->getTTFConfig().fontSize, 20.0f);
    EXPECT_GT(fits->getTTFConfig().fontSize, 1.0f);
    EXPECT_LE(fits->getTextDesiredHeight(), 30.0f);
}

TEST_F(LabelEffects, BitmapWrapperForwardsAndAnswersLettersForTags) {
    EXPECT_EQ(LabelBMFont::create("x", testing::labelTestPath("no_such.fnt")), nullptr);
    LabelBMFont* label = LabelBMFont::create("AB", fnt, 0, TextHAlignment::LEFT);
    ASSERT_NE(label, nullptr);
    // The last letter counts with its drawn width, not its advance: "AB" is 10 + 8 = 18, and "ABC"
    // below is 10 + 10 + 8 = 28.
    EXPECT_EQ(label->getContentSize().width, 18.0f);
    EXPECT_EQ(label->getContentSize().height, 10.0f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setString("ABC");
    EXPECT_EQ(label->getContentSize().width, 28.0f);

    Node* tagged = Node::create();
    // The child gets tag 0 on purpose. The wrapper reads a tag as a letter index, so the lookup
    // answers the letter "A" and the added node cannot be found by this tag.
    label->addChild(tagged, 0, 0);
    Node* byTag = label->getChildByTag(0);
    EXPECT_NE(byTag, tagged) << "a tag names a letter";
    EXPECT_EQ(byTag, label->getLetter(0));
    ASSERT_NE(byTag, nullptr);

    label->setFntFile(fnt, Vec2(5, 5));
    EXPECT_EQ(label->getString(), "ABC") << "the same file changes nothing";
    // A failed init empties the text, yet getFntFile goes on answering the earlier path.
    EXPECT_FALSE(label->initWithString("x", testing::labelTestPath("no_such.fnt")));
    EXPECT_EQ(label->getFntFile(), fnt);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getDescription(), "<LabelBMFont | Tag = -1, Label = ''>");
}

TEST_F(LabelEffects, SystemFontWrapperReportsSizeAndDropsShadowWithStroke) {
    LabelTTF* label = LabelTTF::create("Hi", "DejaVu Sans", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isContentDirty());
    // The first width is kept for comparison. The wrapper must bring its size up to date when
    // asked, or the longer text below would still report the width of "Hi".
    const float width = label->getContentSize().width;
    EXPECT_GT(width, 10.0f);
    label->setString("Hi there");
    EXPECT_GT(label->getContentSize().width, width) << "the new size before any drawing";

    label->enableShadow(Size(2, -2), 0.5f, 0);
    EXPECT_TRUE(label->getInnerLabel()->isShadowEnabled());
    // Turning the stroke off also removes a shadow that was enabled separately, so a caller that
    // wants to keep the shadow has to enable it again.
    label->disableStroke();
    EXPECT_FALSE(label->getInnerLabel()->isShadowEnabled()) << "stroke off turns every effect off";

    // Flipping is done by scaling the inner label by -1 in x.
    label->setFlippedX(true);
    EXPECT_EQ(label->getInnerLabel()->getScaleX(), -1.0f);
    EXPECT_EQ(label->getFontName(), "DejaVu Sans");
    EXPECT_EQ(label->getFontSize(), 20.0f);
    EXPECT_EQ(label->getTextDefinition()._fontSize, 20);
}

// Readers and scripts hand system-font sizes over as floats, and the text
// renderer takes an integer: sizes are held to what it can draw, and one that
// is no number (or none above zero) is no size.
TEST_F(LabelEffects, SystemFontSizesAreHeldToWhatTheTextRendererDraws) {
    Label* label = Label::createWithSystemFont("Hi", "DejaVu Sans", 20);
    ASSERT_NE(label, nullptr);
    // The cases take in the limit itself, values beyond it, a fraction, a negative size, NaN and
    // infinity. NaN needs its own case because every ordered comparison with it is false, so a
    // plain range check can let it through.
    const struct {
        float asked;
        float held;
    } cases[] = {{1.1e27f, 32767.0f},  {32767.0f, 32767.0f}, {32768.5f, 32767.0f}, {17.5f, 17.5f},
                 {-3.0f, 0.0f},        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 32767.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        label->setSystemFontSize(c.asked);
        EXPECT_EQ(label->getSystemFontSize(), c.held);
        // The label keeps the fraction while the font definition cuts it: 17.5 stays 17.5 in the
        // label and becomes 17 here.
        EXPECT_EQ(label->currentFontDefinition()._fontSize, static_cast<int>(c.held));
    }
    // Drawn at the largest size the text is wider than a bitmap may be:
    // nothing shows, and nothing fails.
    label->setSystemFontSize(1.1e27f);
    EXPECT_EQ(label->getContentSize().width, 0.0f);
}

// Stroke sizes, shadow opacities and blurs come from builder files and
// scripts as floats: each is held where it becomes an integer, the outline
// to the widest a text bitmap can hold, the opacity to a byte.
struct LabelEffectsHostileCase {
    // One input value is used as stroke size, shadow opacity and blur at once; the last two fields
    // are the outline size and shadow alpha expected from it.
    const char* name;
    float value;
    float outline;
    float shadowAlpha;
};

class LabelEffectsHostile : public LabelEffects, public ::testing::WithParamInterface<LabelEffectsHostileCase> {};

TEST_P(LabelEffectsHostile, FontDefinitionNumbersAreHeld) {
    const LabelEffectsHostileCase& c = GetParam();
    FontDefinition definition;
    definition._fontName = "DejaVu Sans";
    definition._fontSize = 12;
    definition._stroke._strokeEnabled = true;
    definition._stroke._strokeSize = c.value;
    definition._shadow._shadowEnabled = true;
    definition._shadow._shadowOpacity = c.value;
    definition._shadow._shadowBlur = c.value;
    // The label starts with the same font and size as the definition, so the stroke and the shadow
    // are what applying it changes.
    Label* label = Label::createWithSystemFont("Hi", "DejaVu Sans", 12);
    ASSERT_NE(label, nullptr);
    label->applyFontDefinition(definition);
    EXPECT_EQ(label->getOutlineSize(), c.outline);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowColor().a, c.shadowAlpha);

    // The wrapper takes the same numbers through its own enable calls and must end with the same
    // held values as the definition did.
    LabelTTF* wrapper = LabelTTF::create("Hi", "DejaVu Sans", 12);
    ASSERT_NE(wrapper, nullptr);
    wrapper->enableShadow(Size(1, -1), c.value, c.value);
    EXPECT_EQ(wrapper->getInnerLabel()->getShadowColor().a, c.shadowAlpha);
    wrapper->enableStroke(Color3B(255, 0, 0), c.value);
    EXPECT_EQ(wrapper->getInnerLabel()->getOutlineSize(), c.outline);
}

// Opacity is cut to a byte before it becomes alpha: 0.5 * 255 = 127.5 gives 127, hence 127/255. A
// stroke of 3.75 is cut to 3, and as an opacity it is held to 1. The value 2147483648 is one more
// than a 32-bit int can hold, and converting it unheld would be undefined behaviour.
INSTANTIATE_TEST_SUITE_P(
    Values, LabelEffectsHostile,
    mosaic_params::Values(LabelEffectsHostileCase{"huge", 1e30f, 16383.0f, 1.0f},
                      LabelEffectsHostileCase{"minusHuge", -1e30f, 0.0f, 0.0f},
                      LabelEffectsHostileCase{"nan", std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
                      LabelEffectsHostileCase{"inf", std::numeric_limits<float>::infinity(), 16383.0f, 1.0f},
                      LabelEffectsHostileCase{"twoTo31", 2147483648.0f, 16383.0f, 1.0f},
                      LabelEffectsHostileCase{"negative", -2.5f, 0.0f, 0.0f},
                      LabelEffectsHostileCase{"ordinary", 0.5f, 0.0f, 127.0f / 255.0f},
                      LabelEffectsHostileCase{"stroke", 3.75f, 3.0f, 1.0f}),
    [](const ::testing::TestParamInfo<LabelEffectsHostileCase>& info) { return std::string(info.param.name); });

// A script's outline of 100000 pixels would stroke every glyph into
// gigabytes: the label holds it as the widest a text bitmap can be, as it
// holds the font size, and the TrueType glyphs are stroked no wider than
// half the glyph atlas page they are drawn into.
TEST_F(LabelEffects, TrueTypeOutlinesAreHeldToWhatAGlyphBitmapHolds) {
    if (!FileUtils::getInstance()->isFileExist(kLabelEffectsDejaVu)) GTEST_SKIP() << "fonts-dejavu-core missing";
    Label* label = Label::createWithTTF("", kLabelEffectsDejaVu, 12);
    ASSERT_NE(label, nullptr);
    // Two limits apply in turn: the label holds 100000 to 16383, and the font then strokes its
    // glyphs at no more than 256.
    label->enableOutline(Color4B(255, 0, 0, 255), 100000);
    EXPECT_EQ(label->getOutlineSize(), 16383.0f);
    EXPECT_EQ(label->getTTFConfig().outlineSize, 16383);
    ASSERT_NE(label->getFontAtlas(), nullptr);
    // The cast is to a reference, so a font of another class throws std::bad_cast and the test
    // fails there.
    EXPECT_EQ(dynamic_cast<FontFreeType&>(*label->getFontAtlas()->getFont()).getOutlineSize(), 256.0f);

    // A configuration set whole reaches the glyph atlas without the label's
    // hold: the TrueType loader holds it too.
    TTFConfig config = label->getTTFConfig();
    config.outlineSize = std::numeric_limits<int>::max();
    label->setTTFConfig(config);
    ASSERT_NE(label->getFontAtlas(), nullptr);
    EXPECT_EQ(dynamic_cast<FontFreeType&>(*label->getFontAtlas()->getFont()).getOutlineSize(), 256.0f);

    // Drawn, every line carries the held outline above and below.
    label->setString("Hi");
    Scene* scene = Scene::create();
    scene->addChild(label);
    harness->run(scene);
    // The held outline adds 256 above and 256 below, 512 in all, and the glyphs themselves take
    // the height past that.
    EXPECT_GT(label->getContentSize().height, 512.0f) << label->getContentSize().width;

    // A size below both limits must come through unchanged, even after the font has been held at
    // 256.
    config.outlineSize = 3;
    label->setTTFConfig(config);
    ASSERT_NE(label->getFontAtlas(), nullptr);
    EXPECT_EQ(dynamic_cast<FontFreeType&>(*label->getFontAtlas()->getFont()).getOutlineSize(), 3.0f);
}

}  // namespace label_effects_test
}  // namespace mosaic
