/*
 * Drives a text field widget in a headless scene through its public calls, the view's injected
 * keyboard input and injected touches, then checks the stored text, the displayed text and the
 * reported events. Input changes the text at once but only raises flags, and the next frame turns
 * those flags into listener calls. So a test calls frames(1) before it reads the recorded events,
 * while it can read the text straight away. The fixture owns the field pointer and the event list
 * that the tests share. Most length checks count characters, not UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UICCTextField.h"
#include "ui/UiTestSupport.h"

namespace mosaic {
namespace text_field_test {

using ui::TextField;

const char* const kTextFieldTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// One mask character takes three bytes in UTF-8, so byte offsets into a masked string go in steps
// of three.
const char* const kBullet = "\xe2\x97\x8f";

// Turns an event into a short word, so that a failed comparison of event lists is readable. A
// value outside the four cases gives "?" and so matches none of the expected lists.
std::string textFieldEventName(TextField::EventType type) {
    switch (type) {
        case TextField::EventType::ATTACH_WITH_IME: return "attach";
        case TextField::EventType::DETACH_WITH_IME: return "detach";
        case TextField::EventType::INSERT_TEXT: return "insert";
        case TextField::EventType::DELETE_BACKWARD: return "delete";
    }
    return "?";
}

class TextFieldWidgetTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // A skip inside the base SetUp only returns from that function. Without this check the
        // code below would go on with a harness that has no GL context.
        if (IsSkipped()) return;
        if (!FileUtils::getInstance()->isFileExist(kTextFieldTestFont)) GTEST_SKIP() << "fonts-dejavu-core missing";
        field = TextField::create("type here", kTextFieldTestFont, 20);
        ASSERT_NE(field, nullptr);
        field->setPosition(Vec2(100, 100));
        // The listener compares the sender with the member, so field has to be assigned before any
        // event can arrive. It captures the fixture, whose list it fills.
        field->addEventListener([this](Ref* sender, TextField::EventType type) {
            EXPECT_EQ(sender, field);
            events.push_back(textFieldEventName(type));
        });
        scene->addChild(field);
        // One frame puts the field through a first layout and draw before the test body begins.
        frames(1);
    }
    void TearDown() override {
        // Closes the keyboard session while the view still exists, since the base class destroys
        // the harness next. The pointer is null when SetUp was skipped before the field was made.
        if (field) field->didNotSelectSelf();
        UiSceneTest::TearDown();
    }
    ui::UICCTextField* renderer() { return static_cast<ui::UICCTextField*>(field->getVirtualRenderer()); }
    // The qualified call bypasses the text field's own getString and reads what the label
    // displays: the masks of a password field, or the text with the cursor character in it.
    std::string shown() { return renderer()->Label::getString(); }
    void type(const std::string& text) { harness().view()->injectText(text); }

    TextField* field = nullptr;
    std::vector<std::string> events;
};

// The first frame delivers attach and insert together, although they were caused by two separate
// calls. Deleting adds a third event, and one more idle frame must leave the count at three.
TEST_F(TextFieldWidgetTest, TypedTextReachesTheCallbackOneFrameLate) {
    field->attachWithIME();
    ASSERT_TRUE(harness().view()->isKeyboardOpen());
    type("hi");
    EXPECT_EQ(field->getString(), "hi");
    EXPECT_TRUE(events.empty()) << "no event from inside the keyboard call";
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"attach", "insert"}));
    harness().view()->injectDeleteBackward();
    frames(1);
    EXPECT_EQ(field->getString(), "h");
    EXPECT_EQ(events.back(), "delete");
    frames(1);
    EXPECT_EQ(events.size(), 3u) << "each flag is cleared after its event";
}

// A newline acts as the command to close the keyboard and is not stored. The attach event is
// delivered and cleared first, so only the effect of the newline remains in the list.
TEST_F(TextFieldWidgetTest, ReturnDetachesAndRaisesNoInsertEvent) {
    field->attachWithIME();
    frames(1);
    events.clear();
    type("\n");
    EXPECT_FALSE(harness().view()->isKeyboardOpen());
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"detach"}));
    EXPECT_EQ(field->getString(), "");
}

// Three calls leave two events, because a flag records that something happened and not how often.
// The order within a frame is fixed too: detach is reported before attach, whatever the order of
// the calls.
TEST_F(TextFieldWidgetTest, DetachComesBeforeAttachInOneFrame) {
    field->attachWithIME();
    field->didNotSelectSelf();
    field->attachWithIME();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"detach", "attach"}));
}

// One row of the limit table: the text already present, the limit in characters, the text typed at
// its end, and the outcome. The last flag tells whether typing may raise an insert event.
struct TextFieldLimitCase {
    const char* name;
    std::string before;
    int maxLength;
    std::string typed;
    std::string expectText;
    bool expectInsertEvent;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// a dump of its bytes.
void PrintTo(const TextFieldLimitCase& c, std::ostream* out) { *out << c.name; }

class TextFieldLimitTest : public TextFieldWidgetTest, public ::testing::WithParamInterface<TextFieldLimitCase> {};

TEST_P(TextFieldLimitTest, TypingStopsAtTheMaximumInCharacters) {
    const TextFieldLimitCase& c = GetParam();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(c.maxLength);
    field->setString(c.before);
    field->attachWithIME();
    frames(1);
    // Drops the attach event, so whatever is in the list later comes from the typing.
    events.clear();
    type(c.typed);
    EXPECT_EQ(field->getString(), c.expectText);
    frames(1);
    // The list is empty when the field was full, and back() on an empty vector is undefined, so
    // the emptiness test has to come first.
    const bool inserted = !events.empty() && events.back() == "insert";
    EXPECT_EQ(inserted, c.expectInsertEvent);
}

// With "abc" and a limit of 5 there is room for two, so "defgh" adds only "de". Three characters
// of three bytes each under a limit of 2 leave six bytes, with no character split. A four-byte
// character uses up one place: after "a" it fills a limit of 2 and the "z" is dropped. The names
// become test names, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Limits, TextFieldLimitTest,
    mosaic_params::Values(TextFieldLimitCase{"ThreePlusFiveKeepsTwo", "abc", 5, "defgh", "abcde", true},
                      TextFieldLimitCase{"FullFieldTakesNothing", "abcde", 5, "x", "abcde", false},
                      TextFieldLimitCase{"ThreeByteCharactersStayWhole", "", 2, "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97",
                                         "\xe4\xb8\xad\xe6\x96\x87", true},
                      TextFieldLimitCase{"FourByteCharacterCountsOnce", "a", 2, "\xf0\x9f\x98\x80z",
                                         "a\xf0\x9f\x98\x80", true},
                      TextFieldLimitCase{"RoomLeftTakesAll", "a", 5, "bc", "abc", true}),
    [](const ::testing::TestParamInfo<TextFieldLimitCase>& info) { return std::string(info.param.name); });

// The limit applies to text already present as well as to later setString calls. The three
// characters kept here take five bytes, so a cut by bytes would give a different result.
TEST_F(TextFieldWidgetTest, SetMaxLengthCutsTheTextAtOnce) {
    field->setString("\xc3\xa9t\xc3\xa9 long");
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    EXPECT_EQ(field->getString(), "\xc3\xa9t\xc3\xa9");
    field->setString("abcdef");
    EXPECT_EQ(field->getString(), "abc");
}

TEST_F(TextFieldWidgetTest, PasswordShowsMasksButAnswersTheText) {
    field->setPasswordEnabled(true);
    field->attachWithIME();
    // The literal is split because a hex escape takes in every hex digit that follows, and the "c"
    // would become part of it. The text has six characters in seven bytes, hence six masks.
    type("s\xc3\xa9" "cret");
    EXPECT_EQ(field->getString(), "s\xc3\xa9" "cret");
    std::string sixBullets;
    for (int i = 0; i < 6; ++i) sixBullets += kBullet;
    EXPECT_EQ(shown(), sixBullets);
    harness().view()->injectDeleteBackward();
    EXPECT_EQ(field->getString(), "s\xc3\xa9" "cre");
    // Deleting removes one character and one mask: five masks of three bytes are the first 15
    // bytes.
    EXPECT_EQ(shown(), sixBullets.substr(0, 15));

    field->setPasswordStyleText("*");
    EXPECT_EQ(std::string(field->getPasswordStyleText()), "*");
    // A new mask text redraws the existing characters at once, without a frame and without
    // touching the stored text.
    EXPECT_EQ(shown(), "*****");
    EXPECT_EQ(field->getString(), "s\xc3\xa9" "cre");
}

TEST_F(TextFieldWidgetTest, PasswordMaskIsLimitedByTheMaximum) {
    field->setPasswordEnabled(true);
    field->setPasswordStyleText("*");
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    // Goes straight to the renderer with six characters, past the widget's own cut, so the limit
    // of three must be applied when the mask is built.
    renderer()->setPasswordText("abcdef");
    EXPECT_EQ(shown(), "***");
}

TEST_F(TextFieldWidgetTest, SetStringRaisesAnInsertEventOnlyOnAPasswordField) {
    field->setString("plain");
    frames(1);
    // The frame has already run, so an empty list shows that no flag was raised, not that an event
    // is still waiting.
    EXPECT_TRUE(events.empty());
    field->setPasswordEnabled(true);
    field->setString("secret");
    EXPECT_EQ(field->getString(), "secret");
    EXPECT_EQ(shown(), "\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f");
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"insert"}));
}

TEST_F(TextFieldWidgetTest, TouchAttachesAndATouchElsewhereDetaches) {
    field->setString("tap");
    frames(1);
    tap(100, 100);
    EXPECT_TRUE(harness().view()->isKeyboardOpen());
    tap(10, 10);
    EXPECT_FALSE(harness().view()->isKeyboardOpen());
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"detach", "attach"}))
        << "both happened before the frame: detach is reported first";
}

TEST_F(TextFieldWidgetTest, TouchAreaReplacesTheContentForHits) {
    field->setString("x");
    field->setTouchAreaEnabled(true);
    field->setTouchSize(Size(120, 60));
    frames(1);
    const Size content = field->getContentSize();
    // The field is centred on x = 100, so content narrower than 50 ends before x = 125. A hit at
    // 150 can then come only from the touch area, which spans 40 to 160.
    ASSERT_LT(content.width, 50.0f);
    tap(100 + 50, 100);  // outside the content, inside the touch area
    EXPECT_TRUE(harness().view()->isKeyboardOpen());
    tap(100 + 70, 100);  // outside both
    EXPECT_FALSE(harness().view()->isKeyboardOpen());
}

TEST_F(TextFieldWidgetTest, ACloneShowsTheModelsTextAndPlaceholder) {
    field->setString("model");
    field->setMaxLengthEnabled(true);
    field->setMaxLength(9);
    auto* copy = dynamic_cast<TextField*>(field->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "model");
    EXPECT_EQ(copy->getPlaceHolder(), "type here");
    EXPECT_EQ(copy->getFontName(), kTextFieldTestFont);
    EXPECT_EQ(copy->getFontSize(), 20);
    EXPECT_TRUE(copy->isMaxLengthEnabled());
    EXPECT_EQ(copy->getMaxLength(), 9);
}

TEST_F(TextFieldWidgetTest, StudioCallbackGetsTheEventAsNumber) {
    std::vector<int> codes;
    field->addCCSEventListener([&codes](Ref*, int code) { codes.push_back(code); });
    field->attachWithIME();
    type("a");
    harness().view()->injectDeleteBackward();
    frames(1);
    // The codes are written as plain numbers, so renumbering the events, or changing the order in
    // which one frame reports them, fails here.
    EXPECT_EQ(codes, (std::vector<int>{0, 3, 2}));
}

TEST_F(TextFieldWidgetTest, TheRegistryMakesTextFields) {
    Ref* made = ObjectFactory::getInstance()->createObject("TextField");
    auto* widget = dynamic_cast<TextField*>(made);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getDescription(), "TextField");
    EXPECT_TRUE(widget->isTouchEnabled());
}

// A null camera must give a miss for the content and for the touch area alike, and placing the
// cursor from a point must leave the text unchanged.
TEST_F(TextFieldWidgetTest, WithoutACameraNothingIsHit) {
    field->setString("abc");
    EXPECT_FALSE(field->hitTest(Vec2(100, 100), nullptr, nullptr));
    field->setTouchAreaEnabled(true);
    field->setTouchSize(Size(100, 100));
    EXPECT_FALSE(field->hitTest(Vec2(100, 100), nullptr, nullptr));
    field->setCursorEnabled(true);
    field->setCursorFromPoint(Vec2(100, 100), nullptr);
    EXPECT_EQ(field->getString(), "abc");
}

TEST_F(TextFieldWidgetTest, TheCursorShowsWhereTypingGoes) {
    field->setCursorEnabled(true);
    field->setCursorChar('_');
    field->attachWithIME();
    type("ac");
    // Position 1 lies between "a" and "c", so the next character goes in there and not at the end.
    // The cursor character shows up only in the displayed text, never in getString.
    field->setCursorPosition(1);
    type("b");
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_NE(shown().find('_'), std::string::npos);
}

TEST_F(TextFieldWidgetTest, AlignmentChangesOneAxisAtATime) {
    field->setTextHorizontalAlignment(TextHAlignment::RIGHT);
    field->setTextVerticalAlignment(TextVAlignment::BOTTOM);
    EXPECT_EQ(field->getTextHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(field->getTextVerticalAlignment(), TextVAlignment::BOTTOM);
    field->setTextHorizontalAlignment(TextHAlignment::CENTER);
    EXPECT_EQ(field->getTextVerticalAlignment(), TextVAlignment::BOTTOM);
}

TEST_F(TextFieldWidgetTest, FixedAreaSizesTheRenderer) {
    field->ignoreContentAdaptWithSize(false);
    field->setTextAreaSize(Size(150, 40));
    frames(1);
    EXPECT_EQ(field->getContentSize(), Size(150, 40));
    EXPECT_EQ(renderer()->getDimensions(), Size(150, 40));
    // The renderer sits at the middle of the fixed area: half of 150 by 40.
    EXPECT_EQ(renderer()->getPosition(), Vec2(75, 20));
    // Measuring the natural size has to lift the fixed dimensions for a moment, which is why they
    // are checked again afterwards.
    const Size natural = field->getAutoRenderSize();
    EXPECT_LT(natural.width, 150.0f);
    EXPECT_EQ(renderer()->getDimensions(), Size(150, 40)) << "the dimensions are put back";
}

TEST_F(TextFieldWidgetTest, TypedTextIsDrawn) {
    field->setTextColor(Color4B(255, 255, 255, 255));
    field->attachWithIME();
    // Counts nearly white pixels in a 120 by 40 box around the field's centre. All three channels
    // must exceed 200, which leaves out the grey placeholder.
    auto litPixels = [this]() {
        int lit = 0;
        for (int y = 80; y < 120; ++y) {
            for (int x = 40; x < 160; ++x) {
                const uitest::UiRgba p = pixel(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++lit;
            }
        }
        return lit;
    };
    frames(1);
    const int placeholderWhite = litPixels();
    // A count of zero before typing means that the pixels counted later come from the typed
    // letters.
    EXPECT_EQ(placeholderWhite, 0) << "the placeholder is grey";
    type("WWW");
    frames(2);
    EXPECT_GT(litPixels(), 30) << "white letters at the field";
}

}  // namespace text_field_test
}  // namespace mosaic
