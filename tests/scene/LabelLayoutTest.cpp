/*
 * Checks where labels place their letters and how large they come out under wrapping, alignment,
 * fixed boxes and the overflow modes. Most tests use a char map of equal cells, so the expected
 * numbers can be worked out by hand; kerning and shrinking use bitmap fonts written for the test.
 * Setters only mark the layout as pending, so tests call getContentSize to run it before they read
 * line widths, letter records or quad counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace label_layout_test {

// Char-map labels of 10 x 10 cells from ' ' on: every character advances 10
// points and lines are 10 high, so positions are easy to state.
class LabelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testing::SceneRenderHarness>();
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        texture = testing::labelTestGridTexture();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // texture without checking it again.
        ASSERT_NE(texture, nullptr);
    }
    void TearDown() override {
        // Pooled labels go before the harness, since they may still hold GL objects of its
        // context.
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
    }

    Label* gridLabel(const std::string& text, int firstChar = 32) {
        Label* label = Label::createWithCharMap(texture, 10, 10, firstChar);
        // ASSERT_NE would not compile here, because it returns without a value and this function
        // returns a pointer. Callers therefore check the result with ASSERT_NE themselves.
        EXPECT_NE(label, nullptr);
        if (label) label->setString(text);
        return label;
    }

    // Counts the quads that are really there, summed over every batch node of the label. Letters
    // hidden by clamping have none, so the count shows how many remain.
    static size_t quadCount(Label* label) {
        size_t total = 0;
        for (SpriteBatchNode* batch : label->getBatchNodes()) total += size_t(batch->getTextureAtlas()->getTotalQuads());
        return total;
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
    Texture2D* texture = nullptr;
};

// A maxLineWidth of 0 means no limit. lineWidths has one entry for each expected line, so its size
// also gives the expected number of lines.
struct LabelWrapCase {
    const char* name;
    std::u16string text;
    float maxLineWidth;
    bool byChar;
    std::vector<float> lineWidths;
    Size contentSize;
};

class LabelWrap : public LabelLayout, public ::testing::WithParamInterface<LabelWrapCase> {};

TEST_P(LabelWrap, LinesAndContentSize) {
    const LabelWrapCase& c = GetParam();
    // Turns the case's UTF-16 text into the UTF-8 that setString takes, in one-byte and three-byte
    // forms only. Case texts must therefore keep to characters below U+0080 or from U+0800 up,
    // without surrogate pairs. For example, U+4E00 becomes E4 B8 80.
    std::string utf8;
    for (char16_t ch : c.text) {
        if (ch < 0x80) {
            utf8.push_back(char(ch));
        } else {
            utf8.push_back(char(0xE0 | (ch >> 12)));
            utf8.push_back(char(0x80 | ((ch >> 6) & 0x3F)));
            utf8.push_back(char(0x80 | (ch & 0x3F)));
        }
    }
    // CJK texts use a second map whose first cell is U+4E00.
    Label* label = gridLabel(utf8, c.text.size() && c.text[0] >= 0x4E00 ? 0x4E00 : 32);
    ASSERT_NE(label, nullptr);
    label->setMaxLineWidth(c.maxLineWidth);
    label->setLineBreakWithoutSpace(c.byChar);
    const Size size = label->getContentSize();
    // Exact comparison works because the widths are sums of whole tens, which floats hold without
    // rounding.
    EXPECT_EQ(label->getLinesWidth(), c.lineWidths);
    EXPECT_EQ(label->getStringNumLines(), int(c.lineWidths.size()));
    EXPECT_EQ(size.width, c.contentSize.width);
    EXPECT_EQ(size.height, c.contentSize.height);
}

// A space stays on the line it ends: "ab cdefgh" at 50 gives 30 for "ab " and then 60, as a word
// too long for the limit gets a line of its own and overshoots. In char mode "ab cd" at 20
// likewise leaves a first line of 30. A trailing newline adds a line of width 0 that still counts
// for height. CJK text breaks between any two characters, so 25 points hold two cells.
INSTANTIATE_TEST_SUITE_P(
    Texts, LabelWrap,
    mosaic_params::Values(
        LabelWrapCase{"two_lines", u"ab\ncd", 0, false, {20, 20}, Size(20, 20)},
        LabelWrapCase{"trailing_newline", u"ab\n", 0, false, {20, 0}, Size(20, 20)},
        LabelWrapCase{"long_word_alone", u"ab cdefgh", 50, false, {30, 60}, Size(60, 20)},
        LabelWrapCase{"word_fits", u"ab cd", 50, false, {50}, Size(50, 10)},
        LabelWrapCase{"char_mode", u"abcdefg", 30, true, {30, 30, 10}, Size(30, 30)},
        LabelWrapCase{"char_mode_keeps_space", u"ab cd", 20, true, {30, 20}, Size(30, 20)},
        LabelWrapCase{"latin_word_never_breaks", u"abcd", 25, false, {40}, Size(40, 10)},
        LabelWrapCase{"cjk_breaks_anywhere", u"\u4E00\u4E01\u4E02\u4E03", 25, false, {20, 20}, Size(20, 20)},
        LabelWrapCase{"carriage_return_takes_no_room", u"a\rb", 0, false, {20}, Size(20, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelLayout, EmptyTextHasNoSizeAndDrawsNothing) {
    Label* label = gridLabel("");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 0.0f);
    EXPECT_EQ(label->getContentSize().height, 0.0f);
    EXPECT_EQ(quadCount(label), 0u);
}

TEST_F(LabelLayout, NewlineAndBackspaceRecordsAndTheOverlayAfterBackspace) {
    // The text is a, backspace, b, c, line feed, d. Control characters keep a record of their own,
    // marked invalid, so a record's index equals the character's index in the text.
    Label* label = gridLabel("a\bbc\nd");
    ASSERT_NE(label, nullptr);
    label->getContentSize();
    const auto& info = label->getLetterPlacements();
    ASSERT_GE(info.size(), 6u);
    EXPECT_FALSE(info[1].valid) << "backspace";
    EXPECT_FALSE(info[4].valid) << "line feed";
    EXPECT_EQ(info[2].positionX, 10.0f);
    EXPECT_EQ(info[3].positionX, 10.0f) << "the letter after a backspace overlays the next one";
    EXPECT_EQ(info[5].lineIndex, 1);
    EXPECT_EQ(info[5].positionY, -10.0f);
    // The first line is 20 wide although it has three letters, because b and c share the second
    // cell.
    EXPECT_EQ(label->getLinesWidth(), (std::vector<float>{20, 10}));
}

struct LabelAlignCase {
    const char* name;
    TextHAlignment h;
    TextVAlignment v;
    float offsetX;
    float offsetY;
};

class LabelAlign : public LabelLayout, public ::testing::WithParamInterface<LabelAlignCase> {};

TEST_P(LabelAlign, OffsetsInABox) {
    // Four lines of 20 points in a 100 x 100 box: the text is 40 high.
    Label* label = gridLabel("ab\ncd\nef\ngh");
    ASSERT_NE(label, nullptr);
    label->setDimensions(100, 100);
    label->setAlignment(GetParam().h, GetParam().v);
    label->getContentSize();
    // The size is asserted before element 0 is read. All four lines are 20 wide, so the first
    // offset stands for the others.
    ASSERT_EQ(label->getLinesOffsetX().size(), 4u);
    EXPECT_EQ(label->getLinesOffsetX()[0], GetParam().offsetX);
    EXPECT_EQ(label->getLetterOffsetY(), GetParam().offsetY);
}

// In x the free space is 100 - 20 = 80: none, half or all of it goes to the left. The y offset is
// the top edge of the text measured from the bottom of the box: 100 at the top, (100 + 40) / 2 =
// 70 in the centre and 40 at the bottom.
INSTANTIATE_TEST_SUITE_P(
    Alignments, LabelAlign,
    mosaic_params::Values(LabelAlignCase{"left_top", TextHAlignment::LEFT, TextVAlignment::TOP, 0, 100},
                      LabelAlignCase{"centre_centre", TextHAlignment::CENTER, TextVAlignment::CENTER, 40, 70},
                      LabelAlignCase{"right_bottom", TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 80, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelLayout, FixedBoxKeepsItsSizeWhateverTheText) {
    Label* label = gridLabel("a very long text");
    ASSERT_NE(label, nullptr);
    label->setDimensions(35, 12);
    EXPECT_EQ(label->getContentSize().width, 35.0f);
    EXPECT_EQ(label->getContentSize().height, 12.0f);
}

TEST_F(LabelLayout, ClampHidesLettersWhoseCentreLeavesTheBox) {
    Label* label = gridLabel("abcde");
    ASSERT_NE(label, nullptr);
    label->setDimensions(30, 20);
    // With wrapping off the five letters stay on one line of 50 points, which runs past the
    // 30-point box.
    label->enableWrap(false);
    label->setOverflow(Label::Overflow::CLAMP);
    label->getContentSize();
    EXPECT_EQ(quadCount(label), 3u) << "centres 5, 15, 25 inside; 35 and 45 outside";

    // With wrapping, only letters on lines wider than the box are hidden.
    label->enableWrap(true);
    // The lines become "ab " with 30 points and "cd" with 20. Neither is wider than the box, so
    // all five quads stay, the one for the space included.
    label->setString("ab cd");
    label->getContentSize();
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(quadCount(label), 5u);
}

TEST_F(LabelLayout, ResizeHeightFollowsTheText) {
    Label* label = gridLabel("ab cd ef");
    ASSERT_NE(label, nullptr);
    label->setDimensions(30, 50);
    // This mode gives up the height of 50 set just before, which then reads as 0, and takes the
    // height from the text: three lines of 10 give 30.
    label->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    EXPECT_EQ(label->getHeight(), 0.0f);
    EXPECT_EQ(label->getContentSize().height, 30.0f);
    label->setDimensions(30, 99);
    EXPECT_EQ(label->getHeight(), 0.0f) << "the height stays free";
    label->setString("ab");
    EXPECT_EQ(label->getContentSize().height, 10.0f);
    EXPECT_TRUE(label->isWrapEnabled()) << "resizing the height turns wrapping on";
}

TEST_F(LabelLayout, CharMapRefusesShrinkAndSameTextKeepsContentClean) {
    Label* label = gridLabel("abc");
    ASSERT_NE(label, nullptr);
    // The refusal is silent: the overflow mode simply reads NONE afterwards.
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_EQ(label->getOverflow(), Label::Overflow::NONE);
    label->getContentSize();
    EXPECT_FALSE(label->isContentDirty());
    // Setting an equal text must not mark the content dirty, or callers that set the same text
    // every frame would pay for a layout each time.
    label->setString("abc");
    EXPECT_FALSE(label->isContentDirty());
    label->setString("abd");
    EXPECT_TRUE(label->isContentDirty());
}

// Bitmap-font labels: kerning and the SHRINK loop.
class LabelBitmapLayout : public LabelLayout {};

TEST_F(LabelBitmapLayout, KerningPairsMoveTheSecondLetter) {
    struct Case {
        bool kerning;
        float vX;
    };
    // The pair A, V moves the V 2 points left, from 10 to 8. Each variant is written to its own
    // path, so that neither replaces the other's font file.
    for (const Case& c : {Case{true, 8.0f}, Case{false, 10.0f}}) {
        const std::string path = testing::labelTestWriteTextFnt(c.kerning ? "layout_kern_on" : "layout_kern_off",
                                                                c.kerning);
        Label* label = Label::createWithBMFont(path, "AV");
        ASSERT_NE(label, nullptr);
        label->getContentSize();
        ASSERT_GE(label->getLetterPlacements().size(), 2u);
        EXPECT_EQ(label->getLetterPlacements()[1].positionX, c.vX) << (c.kerning ? "kerning" : "no kerning");
    }
}

TEST_F(LabelBitmapLayout, ShrinkLowersTheSizeUntilTheTextFitsAndDimensionsRestoreIt) {
    const std::string path = testing::labelTestWriteTextFnt("layout_shrink");
    Label* label = Label::createWithBMFont(path, "a\nb\nc");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getBMFontSize(), 10.0f);
    label->setBMFontSize(10);
    // Three lines at size s need 3s points: 4 would need 12, while 3 needs 9 and fits into 10.
    label->setDimensions(50, 10);
    label->setOverflow(Label::Overflow::SHRINK);
    label->getContentSize();
    EXPECT_EQ(label->getBMFontSize(), 3.0f) << "three lines of 3 fit in 10";
    EXPECT_LE(label->getTextDesiredHeight(), 10.0f);

    // The search must begin at the base size of 10 and not at the 3 reached before, or a label
    // could never grow back when its box does.
    label->setDimensions(50, 100);
    label->getContentSize();
    EXPECT_EQ(label->getBMFontSize(), 10.0f) << "a new box starts again from the base size";
}

TEST_F(LabelBitmapLayout, ShrinkOfATextThatNeverFitsEnds) {
    const std::string path = testing::labelTestWriteTextFnt("layout_never_fits");
    Label* label = Label::createWithBMFont(path, "a\nb\nc\nd");
    ASSERT_NE(label, nullptr);
    label->setBMFontSize(10);
    // Even at size 1 four lines need 4 points. Bitmap labels may go below 1, where TrueType labels
    // stop, but the size has to stay above 0 and the loop has to end.
    label->setDimensions(50, 0.5f);
    label->setOverflow(Label::Overflow::SHRINK);
    label->getContentSize();
    EXPECT_GT(label->getBMFontSize(), 0.0f);
    EXPECT_LT(label->getBMFontSize(), 1.0f);
    EXPECT_EQ(label->getString(), "a\nb\nc\nd");
}

}  // namespace label_layout_test
}  // namespace mosaic
