/*
 * Takes the rich text widget from markup to pixels: XML becomes a list of elements, layout turns
 * the elements into child nodes in rows, and drawing and taps then act on those nodes. The
 * RichTextTest fixture ties the tests together, because its helpers build elements and measure
 * widths with one font at one size, so a test can choose a widget width and know where rows must
 * break. Layout is lazy, so formatText() or a drawn frame has to run before children or sizes are
 * read. Objects come from create() held by the current autorelease pool, and tests that count
 * references or bytes retain what they need and clear that pool themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/ui/ListenerComponent.h"
#include "engine/ui/MyXMLVisitor.h"
#include "engine/ui/RichText.h"
#include "ui/UiTestSupport.h"

namespace mosaic {
namespace rich_text_test {

using ui::RichElement;
using ui::RichElementText;
using ui::RichText;

// A fixed-width face lets a row be sized in characters: a widget as wide as "abcd" holds any four
// letters. The path is absolute, so SetUp skips the tests on a machine that has no such file.
const char* const kRichTextMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Records the URLs it is asked to open instead of starting a browser.
class RichTextLinkApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // Repeats are kept, in order of arrival, so a test can tell one tap from two on the same link.
    // Returning true reports the URL as opened.
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class RichTextTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // GTEST_SKIP returns only from the function it stands in. A skip in the base SetUp
        // therefore comes back here, and without this test the set-up would go on regardless.
        if (IsSkipped()) return;
        if (!FileUtils::getInstance()->isFileExist(kRichTextMonoFont)) GTEST_SKIP() << "fonts-dejavu-core missing";
    }

    // Width of a text in the mono font at 20 points.
    static float monoWidth(const std::string& text) {
        Label* label = Label::createWithTTF(text, kRichTextMonoFont, 20);
        // Gives -1 when the label cannot be made, a value no real text width can have.
        return label ? label->getContentSize().width : -1.0f;
    }
    static RichElementText* mono(const std::string& text, const Color3B& color = Color3B(255, 255, 255)) {
        // Font and size must stay the same as in monoWidth(). If one changes alone, widths
        // measured there no longer predict where these elements wrap.
        return RichElementText::create(0, color, 255, text, kRichTextMonoFont, 20);
    }
    // The wrapped widget with the given width.
    static RichText* wrapped(float width, float height = 200) {
        RichText* rich = RichText::create();
        // A new widget ignores its content size and breaks rows only at new-line elements. Turning
        // that off makes the width a wrapping limit, and it has to be off for the size set next to
        // govern the layout.
        rich->ignoreContentAdaptWithSize(false);
        rich->setContentSize(Size(width, height));
        return rich;
    }
    // The laid-out text pieces row by row, top row first, by their y.
    static std::vector<std::vector<std::string>> rowsOf(RichText* rich) {
        // Brings the children up to date first. When nothing has changed since the last layout
        // this keeps the existing nodes, so calling the helper after a frame does not replace
        // them.
        rich->formatText();
        std::vector<std::pair<float, std::vector<std::string>>> rows;
        for (Node* node : rich->getProtectedChildren()) {
            // Images and custom nodes fail the cast and are left out, so a row made of those alone
            // does not show up in the result.
            auto* label = dynamic_cast<Label*>(node);
            // The empty rest of a wrapped run is laid out too, with no width.
            if (!label || label->getString().empty()) continue;
            const float y = node->getPositionY();
            // A piece joins the current row when its y equals that of the piece before it,
            // otherwise it opens a new row. Nothing is sorted: the order is that of the children,
            // and the float comparison is exact, so it relies on pieces of one row being given the
            // identical y.
            if (rows.empty() || rows.back().first != y) rows.push_back({y, {}});
            rows.back().second.push_back(label->getString());
        }
        std::vector<std::vector<std::string>> out;
        for (auto& row : rows) out.push_back(row.second);
        return out;
    }
};

// ---------------------------------------------------------------- markup

struct RichMarkupCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold nothing
    // but letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string markup;
    // Which element of the parsed list to look at. It is 0 except where the text after a closing
    // tag is meant: in "<b>x</b>y" the x is element 0 and the unstyled y is element 1.
    std::size_t elementIndex;
    std::string text;
    std::string face;
    float size;
    Color3B color;
    // Style bits, combined as elements nest: bold alone gives 2, and bold inside italics gives 3.
    uint32_t flags;
    std::string url;
};

// GoogleTest finds this through the parameter's namespace when it prints a case. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const RichMarkupCase& c, std::ostream* out) { *out << c.name; }

class RichMarkupTest : public RichTextTest, public ::testing::WithParamInterface<RichMarkupCase> {};

TEST_P(RichMarkupTest, MarkupGivesStyledTextElements) {
    const RichMarkupCase& c = GetParam();
    RichText* rich = RichText::createWithXML(c.markup);
    ASSERT_NE(rich, nullptr);
    // Has to be a fatal check, since the at() on the next line needs an index inside the list.
    ASSERT_GT(rich->getElements().size(), c.elementIndex);
    // The cast comes back null for an image or a new line, so the fields below are read from a
    // real text element.
    auto* text = dynamic_cast<RichElementText*>(rich->getElements().at(c.elementIndex));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->_type, RichElement::Type::TEXT);
    EXPECT_EQ(text->_text, c.text);
    EXPECT_EQ(text->_fontName, c.face);
    EXPECT_FLOAT_EQ(text->_fontSize, c.size);
    EXPECT_EQ(text->_color, c.color);
    EXPECT_EQ(text->_opacity, 255);
    EXPECT_EQ(text->_flags, c.flags);
    EXPECT_EQ(text->_url, c.url);
}

// The colour of text with no font colour around it, and also what the parser gives for a colour it
// cannot read.
const Color3B kRichWhite(255, 255, 255);

// Without a font element the text is Verdana 12. Relative sizes multiply the surrounding one:
// small turns 20 into 16 (x 0.8), big turns 12 into 15 (x 1.25). Face and size are looked up
// separately, so an inner font that sets just a size of 14 still takes the face Serif from the
// outer one. A link is blue even inside a green font. The sizes "nan" and "-3" are passed over,
// which leaves 12. The character reference x4E2D becomes the three UTF-8 bytes e4 b8 ad.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichMarkupTest,
    mosaic_params::Values(
        RichMarkupCase{"PlainWord", "word", 0, "word", "Verdana", 12, kRichWhite, 0, ""},
        RichMarkupCase{"BoldInsideItalics", "<i><b>x</b></i>", 0, "x", "Verdana", 12, kRichWhite, 3, ""},
        RichMarkupCase{"LinkInsideColouredFont",
                       "<font color=\"#00ff00\"><a href=\"https://example.org/\">go</a></font>", 0, "go", "Verdana",
                       12, Color3B(0, 0, 255), 20, "https://example.org/"},
        RichMarkupCase{"SmallOfTwenty", "<font size=\"20\"><small>s</small></font>", 0, "s", "Verdana", 16,
                       kRichWhite, 0, ""},
        RichMarkupCase{"BigAtTheTop", "<big>b</big>", 0, "b", "Verdana", 15, kRichWhite, 0, ""},
        RichMarkupCase{"ColourWordIsWhite", "<font color=\"crimson\">w</font>", 0, "w", "Verdana", 12, kRichWhite, 0,
                       ""},
        RichMarkupCase{"SevenCharactersNotHexAreWhite", "<font color=\"#12zz56\">w</font>", 0, "w", "Verdana", 12,
                       kRichWhite, 0, ""},
        RichMarkupCase{"SignedDigitsAreWhite", "<font color=\"#-1-1-1\">w</font>", 0, "w", "Verdana", 12, kRichWhite,
                       0, ""},
        RichMarkupCase{"HexInEitherCase", "<font color=\"#1a2B3c\">w</font>", 0, "w", "Verdana", 12,
                       Color3B(0x1a, 0x2b, 0x3c), 0, ""},
        RichMarkupCase{"FaceAndSizeOfTheInnermostFont",
                       "<font face=\"Serif\" size=\"30\"><font size=\"14\">t</font></font>", 0, "t", "Serif", 14,
                       kRichWhite, 0, ""},
        RichMarkupCase{"UnderlineAndStrikethrough", "<u><del>x</del></u>", 0, "x", "Verdana", 12, kRichWhite, 12, ""},
        RichMarkupCase{"StyleEndsWithItsElement", "<b>x</b>y", 1, "y", "Verdana", 12, kRichWhite, 0, ""},
        RichMarkupCase{"Entities", "&amp;&#x4E2D;&lt;", 0, "&\xe4\xb8\xad<", "Verdana", 12, kRichWhite, 0, ""},
        RichMarkupCase{"WhiteSpaceIsKept", "  two  spaces ", 0, "  two  spaces ", "Verdana", 12, kRichWhite, 0, ""},
        RichMarkupCase{"UnknownElementsAreWalkedThrough", "<span><b>k</b></span>", 0, "k", "Verdana", 12, kRichWhite,
                       2, ""},
        RichMarkupCase{"SizeThatIsNoSizeKeepsTheOuter", "<font size=\"nan\"><font size=\"-3\">n</font></font>", 0, "n",
                       "Verdana", 12, kRichWhite, 0, ""}),
    [](const ::testing::TestParamInfo<RichMarkupCase>& info) { return std::string(info.param.name); });

// The list holds the letter, the line break and the two images that have a src, hence four
// elements. New lines and images take the colour of the font around them just as text does.
TEST_F(RichTextTest, ImagesAndLineBreaksFromMarkup) {
    RichText* rich = RichText::createWithXML(
        "<font color=\"#ff0000\">a<br/><img src=\"pic.png\" width=\"100\"/><img/><img src=\"q.png\" height=\"7\"/>"
        "</font>");
    ASSERT_NE(rich, nullptr);
    const auto& elements = rich->getElements();
    ASSERT_EQ(elements.size(), 4u) << "an img without src makes nothing";
    EXPECT_EQ(elements.at(1)->_type, RichElement::Type::NEWLINE);
    EXPECT_EQ(elements.at(1)->_color, Color3B(255, 0, 0));
    auto* image = dynamic_cast<ui::RichElementImage*>(elements.at(2));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->_filePath, "pic.png");
    EXPECT_EQ(image->_width, 100);
    // A dimension the markup does not give is stored as -1, which keeps "not set" apart from a
    // real size.
    EXPECT_EQ(image->_height, -1);
    EXPECT_EQ(image->_color, Color3B(255, 0, 0));
    auto* second = dynamic_cast<ui::RichElementImage*>(elements.at(3));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->_width, -1);
    EXPECT_EQ(second->_height, 7);
}

// The parameter is a std::string, not a C string, because one case has a zero byte in the middle.
// Built with its length of 3, it is not cut short at the "a".
class RichBadMarkupTest : public RichTextTest, public ::testing::WithParamInterface<std::string> {};

// Refusal means a null result: bad markup yields no widget at all, not one holding the part before
// the mistake.
TEST_P(RichBadMarkupTest, BadMarkupIsRefused) { EXPECT_EQ(RichText::createWithXML(GetParam()), nullptr); }

// Builds well-formed markup: depth 2 gives "<b><b>deep</b></b>". At 500 levels the nesting itself
// is the one thing left to refuse.
std::string richDeepMarkup(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<b>";
        close += "</b>";
    }
    return open + "deep" + close;
}

// The cases in order: an element never closed, a close without an open, crossed nesting, an
// unquoted attribute, a tag cut off, a quote never closed, a zero byte, an XML declaration and
// nesting 500 deep. No name function is given, so GoogleTest numbers the tests, and a case put in
// the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Hostile, RichBadMarkupTest,
                         mosaic_params::Values("<b>unclosed", "</b>", "<b><i>crossed</b></i>", "<b a=1>x</b>", "<font",
                                           "<a href='x>y</a>", std::string("a\0b", 3), "<?xml version=\"1.0\"?>x",
                                           richDeepMarkup(500)));

// The order of the files is whatever the file system gives, so callers must not depend on it. A
// missing folder makes the iterator throw, which fails the test instead of giving an empty list.
// Subfolders are not entered.
std::vector<std::string> richFixtureFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MOSAIC_FIXTURES_DIR) + "/richtext/" + folder))
        files.push_back(entry.path().string());
    return files;
}

std::string richReadFile(const std::string& path) {
    // Binary mode hands the bytes over untranslated, zero bytes and line ends included. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(RichTextTest, FixtureMarkupParsesOrIsRefused) {
    const std::vector<std::string> good = richFixtureFiles("good");
    const std::vector<std::string> hostile = richFixtureFiles("hostile");
    // Without lower bounds, an emptied fixture folder would let the loops below run zero times and
    // the test pass having checked nothing.
    ASSERT_GE(good.size(), 3u);
    ASSERT_GE(hostile.size(), 8u);
    for (const std::string& path : good) {
        RichText* rich = RichText::createWithXML(richReadFile(path));
        ASSERT_NE(rich, nullptr) << path;
        EXPECT_FALSE(rich->getElements().empty()) << path;
        // Parsing is half of what a good file must survive: it also has to lay out to something
        // with a width.
        rich->formatText();
        EXPECT_GT(rich->getContentSize().width, 0.0f) << path;
    }
    for (const std::string& path : hostile) EXPECT_EQ(RichText::createWithXML(richReadFile(path)), nullptr) << path;
}

// A colour is a "#" followed by exactly six hex digits, two to a channel, so "#000080" gives blue
// 0x80 = 128. Five digits, seven digits, a space among the digits and a null pointer each fall
// back to white.
TEST_F(RichTextTest, ColourParsingTable) {
    EXPECT_EQ(ui::MyXMLVisitor::parseColor("#ffffff"), Color3B(255, 255, 255));
    EXPECT_EQ(ui::MyXMLVisitor::parseColor("#000080"), Color3B(0, 0, 128));
    EXPECT_EQ(ui::MyXMLVisitor::parseColor("#00008"), Color3B(255, 255, 255));
    EXPECT_EQ(ui::MyXMLVisitor::parseColor("#0000800"), Color3B(255, 255, 255));
    EXPECT_EQ(ui::MyXMLVisitor::parseColor("#00 080"), Color3B(255, 255, 255));
    EXPECT_EQ(ui::MyXMLVisitor::parseColor(nullptr), Color3B(255, 255, 255));
}

// ---------------------------------------------------------------- element list

TEST_F(RichTextTest, OutOfRangeAndNullElementsAreIgnored) {
    RichText* rich = RichText::create();
    RichElementText* a = mono("a");
    RichElementText* b = mono("b");
    rich->pushBackElement(a);
    // The list holds one element here, so 5 lies past its end. An index outside the list drops the
    // call and is not clamped to the nearest end.
    rich->insertElement(b, 5);
    rich->insertElement(b, -1);
    rich->insertElement(nullptr, 0);
    rich->pushBackElement(nullptr);
    EXPECT_EQ(rich->getElements().size(), 1u);
    // Index 0 puts b in front of a. The same b was turned away above for its index, and that
    // leaves it fit to be added now.
    rich->insertElement(b, 0);
    ASSERT_EQ(rich->getElements().size(), 2u);
    EXPECT_EQ(rich->getElements().at(0), b);
    // With two elements the last index is 1, so 2 is the first one out of range.
    rich->removeElement(2);
    rich->removeElement(-1);
    EXPECT_EQ(rich->getElements().size(), 2u);
    rich->removeElement(0);
    EXPECT_EQ(rich->getElements().at(0), a);
    // The cast names the overload that takes an element instead of an index.
    rich->removeElement(static_cast<RichElement*>(nullptr));
    rich->removeElement(a);
    EXPECT_TRUE(rich->getElements().empty());
    // The element itself is not null, just the node inside it, so this differs from the null
    // elements above: here it is the layout that has to cope.
    rich->pushBackElement(ui::RichElementCustomNode::create(0, kRichWhite, 255, nullptr));
    rich->formatText();  // a custom element without a node lays out nothing
    EXPECT_TRUE(rich->getProtectedChildren().empty());
}

TEST_F(RichTextTest, ElementsStayAliveWhileHeld) {
    RichElementText* element = mono("kept");
    // Takes a reference for the test, which outlives the one the pool holds from create().
    element->retain();
    RichText* rich = RichText::create();
    rich->retain();
    // Drops the pool's references. Without the two retain() calls both objects would be destroyed
    // here and the pointers left dangling.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(element->getReferenceCount(), 1u);
    {
        rich->pushBackElement(element);
        // One reference is the test's, the other belongs to the widget's list.
        EXPECT_EQ(element->getReferenceCount(), 2u);
        // This was the widget's last reference, so it is destroyed here and must give back its
        // hold on the element, which takes the count from 2 to 1.
        rich->release();
    }
    EXPECT_EQ(element->getReferenceCount(), 1u);
    element->release();
}

// ---------------------------------------------------------------- layout

TEST_F(RichTextTest, IgnoreSizeRowsBreakOnlyAtNewLines) {
    RichText* rich = RichText::create();
    // This is the state create() leaves a widget in, the one wrapped() switches off. Bare nodes
    // stand in for text so that the sizes are exact and owe nothing to font metrics.
    EXPECT_TRUE(rich->isIgnoreContentAdaptWithSize());
    Node* first = Node::create();
    first->setContentSize(Size(30, 10));
    Node* second = Node::create();
    second->setContentSize(Size(40, 12));
    rich->pushBackElement(ui::RichElementCustomNode::create(0, kRichWhite, 255, first));
    rich->pushBackElement(ui::RichElementNewLine::create(0, kRichWhite, 255));
    rich->pushBackElement(ui::RichElementCustomNode::create(0, kRichWhite, 255, second));
    rich->formatText();
    // Width is 30 + 40 and height is 10 + 12, although the two nodes are on different rows.
    EXPECT_EQ(rich->getContentSize(), Size(70, 22)) << "widths of all rows add up";
    EXPECT_EQ(first->getPosition(), Vec2(0, 0));
    // Rows grow downwards from y 0 in this mode. The second row lies 10 lower, which is the height
    // of the first row and not its own 12.
    EXPECT_EQ(second->getPosition(), Vec2(0, -10));
}

TEST_F(RichTextTest, AnEmptyListHasZeroWidth) {
    RichText* rich = RichText::create();
    rich->formatText();
    EXPECT_EQ(rich->getContentSize().width, 0.0f);
    RichText* wide = wrapped(80, 40);
    wide->formatText();
    // A widget that does not ignore its size keeps the one it was given, even with nothing in it.
    EXPECT_EQ(wide->getContentSize(), Size(80, 40));
}

TEST_F(RichTextTest, ImageWidthScalesOneAxis) {
    const std::string path = uitest::uiTestPng("rich-50x20.png", 50, 20, {0, 255, 0, 255});
    RichText* rich = RichText::createWithXML("<img src=\"" + path + "\" width=\"100\"/><img src=\"missing.png\"/>");
    ASSERT_NE(rich, nullptr);
    rich->formatText();
    ASSERT_EQ(rich->getProtectedChildren().size(), 1u) << "an image that cannot load is skipped";
    // The width given replaces the image's 50 and the height stays 20. The image is not scaled in
    // proportion, which would have made it 40 high; the x scale is 100 / 50 = 2.
    EXPECT_EQ(rich->getContentSize(), Size(100, 20));
    EXPECT_FLOAT_EQ(rich->getProtectedChildren().at(0)->getScaleX(), 2.0f);
}

TEST_F(RichTextTest, WordWrapMovesTheSecondWordAndDropsTheSpace) {
    // Seven characters fit, which is room for "hello" and the first letter of the next word. Word
    // mode must move "world" down whole and not leave its "w" behind.
    RichText* rich = wrapped(monoWidth("hello w"));
    rich->pushBackElement(mono("hello world"));
    // The outer parentheses are needed: the preprocessor would take the commas inside the braces
    // as separators of macro arguments.
    EXPECT_EQ(rowsOf(rich), (std::vector<std::vector<std::string>>{{"hello"}, {"world"}}));
}

TEST_F(RichTextTest, WordWrapKeepsALongWordWholeOnAnEmptyRow) {
    // Eight letters on a row for three. Moving the word down would gain nothing, as the row is
    // still empty, so it overflows in one piece. The x finds no room behind it and starts the next
    // row.
    RichText* rich = wrapped(monoWidth("abc"));
    rich->pushBackElement(mono("abcdefgh"));
    rich->pushBackElement(mono("x"));
    EXPECT_EQ(rowsOf(rich), (std::vector<std::vector<std::string>>{{"abcdefgh"}, {"x"}}));
}

TEST_F(RichTextTest, CharWrapFillsEveryRow) {
    // The extra unit keeps rounding from pushing out the fourth letter and is far too little to
    // admit a fifth. Ten letters thus split 4, 4 and 2.
    RichText* rich = wrapped(monoWidth("abcd") + 1);
    rich->setWrapMode(RichText::WRAP_PER_CHAR);
    EXPECT_EQ(rich->getWrapMode(), RichText::WRAP_PER_CHAR);
    rich->pushBackElement(mono("abcdefghij"));
    EXPECT_EQ(rowsOf(rich), (std::vector<std::vector<std::string>>{{"abcd"}, {"efgh"}, {"ij"}}));
}

// A text element's labels are made where the text is laid out (its first
// draw): what they will hold is charged where the element is added, so that
// past the account the script is refused there, and the layout's labels
// take what was held for them.
struct RichChargeCase {
    const char* name;
    // A file path when quads is true, otherwise the name of a system font. The flag decides which
    // creator gets it, so the two must agree.
    const char* font;
    bool quads;  // a font file's quads a letter, else a system font's texture
};

void PrintTo(const RichChargeCase& c, std::ostream* out) { *out << c.name; }

class RichChargeTest : public RichTextTest, public ::testing::WithParamInterface<RichChargeCase> {
protected:
    void TearDown() override {
        // The account is shared by the whole process, so a limit left low would make later tests
        // fail. TearDown also runs when an ASSERT has ended the test early, and the limit goes
        // back up before the base class cleans up.
        ContentAccount::process().setLimitForTesting(ContentLimits::kMaxProcessBytes);
        RichTextTest::TearDown();
    }
};

// The label the layout makes of the text, made as it makes it and laid out.
Label* richChargeLabel(const RichChargeCase& c, const std::string& text) {
    Label* label = c.quads ? Label::createWithTTF(text, c.font, 20)
                           : Label::createWithSystemFont(text, c.font, 20);
    // Asking for the size makes the label build its contents, so that the bytes it really uses are
    // on the account when the caller reads it.
    if (label) label->getContentSize();
    return label;
}

// Works with two separate numbers: cost, the estimate held when an element is added, and
// asLaidOut, what a finished label of the same text really takes. The element is first refused
// with the limit one byte short, then accepted and charged cost, then laid out, after which the
// account must show asLaidOut. Finally everything is released and the account must be back where
// it started.
TEST_P(RichChargeTest, AnElementIsChargedWhereItIsAddedAndItsLabelsTakeIt) {
    const RichChargeCase& c = GetParam();
    ContentAccount& account = ContentAccount::process();
    const std::string text = "twelve chars";
    // What the font loads once (its atlas) is loaded before.
    Label* warm = richChargeLabel(c, text);
    ASSERT_NE(warm, nullptr);
    // Keeps the label past the clear() that follows, so the readings below start with it already
    // counted. It is let go in the last line of the test.
    warm->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    size_t before = account.bytes();
    Label* direct = richChargeLabel(c, text);
    ASSERT_NE(direct, nullptr);
    const size_t asLaidOut = account.bytes() - before;
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The label has to hand back exactly what it took, or asLaidOut would include bytes that
    // belong to something else.
    ASSERT_EQ(account.bytes(), before);

    const size_t cost = Label::contentBytesFor(
        text, c.quads ? Label::FontKind::TTF : Label::FontKind::SYSTEM_FONT);
    // With a cost of 0 the limit set below would fall under what is already in use, and the
    // refusal would prove nothing about the element.
    ASSERT_GT(cost, 0u);
    // Read before the widget exists and compared at the very end, while "before" is read again
    // once the widget is there. That keeps the widget's own bytes out of the element's figures.
    const size_t start = account.bytes();
    RichText* rich = RichText::create();
    rich->retain();
    before = account.bytes();
    // Leaves room for one byte less than the element needs: with 1000 bytes in use and a cost of
    // 300 the limit is 1299, where 1300 would do.
    account.setLimitForTesting(before + cost - 1);
    ::testing::internal::CaptureStdout();
    rich->pushBackElement(RichElementText::create(0, kRichWhite, 255, text, c.font, 20));
    // Capturing ends before the first expectation, because GoogleTest prints failures to the same
    // stream and they would be swallowed.
    const std::string out = ::testing::internal::GetCapturedStdout();
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    EXPECT_TRUE(rich->getElements().empty()) << "refused where it is added";
    // A refused element must leave no part of its charge behind.
    EXPECT_EQ(account.bytes(), before);
    EXPECT_NE(out.find("for all content"), std::string::npos) << out;

    // The same element now goes in through the other way of adding, which has to charge just as
    // pushBackElement() does.
    rich->insertElement(RichElementText::create(0, kRichWhite, 255, text, c.font, 20), 0);
    ASSERT_EQ(rich->getElements().size(), 1u);
    // The full estimate is on the account although no label has been made yet.
    EXPECT_EQ(account.bytes() - before, cost);
    rich->formatText();
    ASSERT_EQ(rich->getProtectedChildren().size(), 1u);
    // The label's real use replaces the amount held. Were it charged on top, the difference would
    // be cost + asLaidOut.
    EXPECT_EQ(account.bytes() - before, asLaidOut) << "the label took what was held for it";
    rich->release();
    // The elements made above are still held by the pool, so releasing the widget alone would not
    // bring the account back to its start.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), start);
    warm->release();
}

INSTANTIATE_TEST_SUITE_P(Fonts, RichChargeTest,
                         mosaic_params::Values(RichChargeCase{"font_file", kRichTextMonoFont, true},
                                               RichChargeCase{"system_font", "Arial", false}),
                         [](const ::testing::TestParamInfo<RichChargeCase>& info) {
                             return std::string(info.param.name);
                         });

// A text, a wrap mode and the rows expected from a widget half a character wide.
struct RichNarrowCase {
    const char* name;
    RichText::WrapMode mode;
    std::string text;
    std::vector<std::vector<std::string>> rows;
};

void PrintTo(const RichNarrowCase& c, std::ostream* out) { *out << c.name; }

class RichNarrowTest : public RichTextTest, public ::testing::WithParamInterface<RichNarrowCase> {};

// Rows too narrow for one character still make progress: one per row.
TEST_P(RichNarrowTest, NarrowRowsTakeAtLeastOneCharacter) {
    const RichNarrowCase& c = GetParam();
    // Not even one letter fits. A layout that waited for a fitting piece would never get past the
    // first, so it must place something on every row regardless.
    RichText* rich = wrapped(monoWidth("a") / 2);
    rich->setWrapMode(c.mode);
    rich->pushBackElement(mono(c.text));
    EXPECT_EQ(rowsOf(rich), c.rows);
}

// Word mode gives up the leading dash or space as a row of its own and then keeps "ab" whole,
// though it overflows. A space at the start of the text stays, unlike the one at the break in
// "hello world".
INSTANTIATE_TEST_SUITE_P(
    Narrow, RichNarrowTest,
    mosaic_params::Values(RichNarrowCase{"CharMode", RichText::WRAP_PER_CHAR, "abc", {{"a"}, {"b"}, {"c"}}},
                      RichNarrowCase{"WordModeLeadingDash", RichText::WRAP_PER_WORD, "-ab", {{"-"}, {"ab"}}},
                      RichNarrowCase{"WordModeLeadingSpace", RichText::WRAP_PER_WORD, " ab", {{" "}, {"ab"}}}),
    [](const ::testing::TestParamInfo<RichNarrowCase>& info) { return std::string(info.param.name); });

TEST_F(RichTextTest, WrappedRowsStackFromTheTopWithTheVerticalSpace) {
    RichText* rich = wrapped(monoWidth("aa"), 100);
    rich->setVerticalSpace(5);
    rich->pushBackElement(mono("aa bb"));
    rich->formatText();
    const float rowHeight = Label::createWithTTF("aa", kRichTextMonoFont, 20)->getContentSize().height;
    const auto& children = rich->getProtectedChildren();
    ASSERT_EQ(children.size(), 2u);
    // The vertical space is taken above the first row as well, and y is the bottom edge of a row.
    // With a row height of 24 the rows would sit at 100 - 24 - 5 = 71 and 100 - 2 * 29 = 42.
    EXPECT_FLOAT_EQ(children.at(0)->getPositionY(), 100 - rowHeight - 5);
    EXPECT_FLOAT_EQ(children.at(1)->getPositionY(), 100 - 2 * (rowHeight + 5));
    EXPECT_EQ(rich->getContentSize(), Size(monoWidth("aa"), 100));
}

TEST_F(RichTextTest, ChangesRelayoutOnlyWhenDirty) {
    RichText* rich = RichText::create();
    rich->pushBackElement(mono("one"));
    rich->formatText();
    Node* laid = rich->getProtectedChildren().at(0);
    rich->formatText();
    EXPECT_EQ(rich->getProtectedChildren().at(0), laid) << "not dirty: same nodes";
    // This widget does not wrap, so the mode changes nothing about its rows. Setting a different
    // one is still enough to mark it dirty and have new nodes made.
    rich->setWrapMode(RichText::WRAP_PER_CHAR);
    rich->formatText();
    EXPECT_NE(rich->getProtectedChildren().at(0), laid);
}

// ---------------------------------------------------------------- links and drawing

TEST_F(RichTextTest, OnlyWebAndMailLinksOpen) {
    // The widget is never told about this object. Constructing it is what makes it receive the
    // openURL() calls, so it has to exist while the taps run.
    RichTextLinkApplication app;
    RichText* rich = RichText::createWithXML(
        "<font face=\"" + std::string(kRichTextMonoFont) + "\" size=\"20\"><a href=\"https://example.org/\">AA</a>"
        "<br/><a href=\"file:///etc/passwd\">BB</a></font>");
    ASSERT_NE(rich, nullptr);
    // With the anchor at zero the position is the widget's origin, so a tap point is simply that
    // position plus an offset into a child.
    rich->setAnchorPoint(Vec2::ZERO);
    rich->setPosition(Vec2(20, 150));
    scene->addChild(rich);
    // The frame lays the widget out, which is why the children can be read without a call to
    // formatText().
    frames(1);
    const auto& children = rich->getProtectedChildren();
    ASSERT_EQ(children.size(), 2u);
    // The touch handler is a component attached to the label during layout, so it can be checked
    // before anything is tapped.
    EXPECT_NE(children.at(0)->getComponent(""), nullptr);
    EXPECT_EQ(children.at(1)->getComponent(""), nullptr) << "a file link gets no touch handler";
    const float w = monoWidth("AA");
    // Without wrapping the first row sits on the origin and the next below.
    tap(20 + w / 2, 150 + 5);
    // Five below the origin is inside the second row, on the file link. The tap must add nothing
    // to the list checked next.
    tap(20 + w / 2, 150 - 5);
    EXPECT_EQ(app.opened, (std::vector<std::string>{"https://example.org/"}));
}

TEST_F(RichTextTest, BothPartsOfAWrappedLinkOpenIt) {
    RichTextLinkApplication app;
    // Two letters wide, so "AA BB" is cut into two labels. Both come from one element, and each
    // needs a touch handler of its own carrying the URL.
    RichText* rich = wrapped(monoWidth("AA"), 60);
    rich->pushBackElement(RichElementText::create(0, kRichWhite, 255, "AA BB", kRichTextMonoFont, 20,
                                                  RichElementText::URL_FLAG, "mailto:team@example.org"));
    rich->setAnchorPoint(Vec2::ZERO);
    rich->setPosition(Vec2(20, 100));
    scene->addChild(rich);
    frames(1);
    std::size_t listening = 0;
    for (Node* node : rich->getProtectedChildren()) listening += node->getComponent("") != nullptr ? 1 : 0;
    EXPECT_EQ(rowsOf(rich), (std::vector<std::vector<std::string>>{{"AA"}, {"BB"}}));
    ASSERT_EQ(rich->getProtectedChildren().size(), 2u);
    const Node* second = rich->getProtectedChildren().at(1);
    // A child's y is relative to the widget at y 100, and 5 more lands inside the row. Reading the
    // positions is valid as nothing has made the widget dirty since the frame.
    tap(20 + 5, 100 + rich->getProtectedChildren().at(0)->getPositionY() + 5);
    tap(20 + 5, 100 + second->getPositionY() + 5);
    EXPECT_EQ(app.opened, (std::vector<std::string>{"mailto:team@example.org", "mailto:team@example.org"}));
    EXPECT_EQ(listening, 2u);
}

// What opens is decided by a short list of schemes: http, https and mailto, in any letter case. A
// scheme with nothing behind it, a leading space or text without a scheme is turned down. The
// check is static, so no scene is needed.
TEST(RichTextLinks, SchemesThatOpen) {
    for (const char* url : {"http://a.org", "HTTPS://a.org/x", "mailto:someone@example.org"})
        EXPECT_TRUE(RichText::isOpenableLinkURL(url)) << url;
    for (const char* url : {"", "https://", "javascript:alert(1)", "file:///etc/passwd", "-h", "ftp://a.org",
                            "myapp://x", " https://a.org"})
        EXPECT_FALSE(RichText::isOpenableLinkURL(url)) << url;
}

TEST_F(RichTextTest, WrappedImagesAreDrawnRowByRow) {
    const std::string path = uitest::uiTestPng("rich-green-40x20.png", 40, 20, {0, 255, 0, 255});
    // Two images take 80 of the 100 units, and a third would need 120, so it wraps. The 20 units
    // left over explain the black pixel at x 110, which is still inside the widget.
    RichText* rich = wrapped(100, 60);
    for (int i = 0; i < 3; ++i) rich->pushBackElement(ui::RichElementImage::create(i, kRichWhite, 255, path));
    rich->setAnchorPoint(Vec2::ZERO);
    rich->setPosition(Vec2(20, 100));
    scene->addChild(rich);
    frames(2);
    const uitest::UiRgba green{0, 255, 0, 255};
    const uitest::UiRgba black{0, 0, 0, 255};
    // The top row holds two images (x 20..100, y 140..160), the third wraps
    // below them (x 20..60, y 120..140).
    EXPECT_EQ(pixel(25, 150), green);
    EXPECT_EQ(pixel(95, 150), green);
    EXPECT_EQ(pixel(110, 150), black);
    EXPECT_EQ(pixel(40, 130), green);
    EXPECT_EQ(pixel(80, 130), black);
    EXPECT_EQ(pixel(40, 110), black);
}

TEST_F(RichTextTest, ColouredRunsAreDrawnSideBySide) {
    RichText* rich = RichText::create();
    // A full block fills its whole character cell, so a pixel in the run shows the text colour and
    // not a gap in a letter.
    rich->pushBackElement(mono("\xe2\x96\x88\xe2\x96\x88", Color3B(255, 0, 0)));  // full blocks
    rich->pushBackElement(mono("\xe2\x96\x88\xe2\x96\x88", Color3B(0, 0, 255)));
    rich->setAnchorPoint(Vec2::ZERO);
    rich->setPosition(Vec2(10, 100));
    scene->addChild(rich);
    frames(2);
    const float w = monoWidth("\xe2\x96\x88\xe2\x96\x88");
    // Also catches the -1 that monoWidth() gives on failure, which would put the sample points in
    // the wrong place.
    ASSERT_GT(w, 10.0f);
    const float h = rich->getContentSize().height;
    const int midY = static_cast<int>(100 + h / 2);
    // Samples the middle of each run: for a run 24 wide that is x 22 for red and x 46 for blue.
    const uitest::UiRgba red = pixel(static_cast<int>(10 + w / 2), midY);
    const uitest::UiRgba blue = pixel(static_cast<int>(10 + w + w / 2), midY);
    // The middle of a run is the seam between its two blocks, where edges may be blended, so the
    // colours are tested against thresholds and not for equality.
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[2], 60);
    EXPECT_GT(blue[2], 200);
    EXPECT_LT(blue[0], 60);
}

}  // namespace rich_text_test
}  // namespace mosaic
