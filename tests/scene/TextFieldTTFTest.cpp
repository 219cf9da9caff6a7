/*
 * Drives a text field through a simulated keyboard and compares two strings: the input the field
 * stores, and what its label shows, which may instead be the placeholder, masks or text with a
 * cursor in it. The fixture holds the harness and a retained field; the parameterised suites build
 * on it with tables of typing sessions and control keys. Text injected through the view reaches
 * the field only while it is attached, whereas direct calls such as insertText work either way.
 * Character counts and cursor positions are in characters, not UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/IMEDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextFieldTTF.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace text_field_ttf_test {

using testing::Rgba;
using testing::SceneRenderHarness;

// SetUp skips the test when this file is absent, because a name that is no font file would produce
// a system font label, which has no cursor.
const char* const kTextFieldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Records what reaches it and refuses what it is told to refuse.
class TextFieldTestDelegate : public TextFieldDelegate {
public:
    // In the attach, detach, insert and delete callbacks true means refusal: the field then leaves
    // its state as it was.
    bool onTextFieldAttachWithIME(TextFieldTTF*) override { return refuseAttach; }
    bool onTextFieldDetachWithIME(TextFieldTTF*) override { return refuseDetach; }
    bool onTextFieldInsertText(TextFieldTTF*, const char* text, size_t length) override {
        // The length is passed along, so the copy does not depend on a terminator. Text is
        // recorded before the answer is given, here and in the delete callback, so refused edits
        // are in the lists too.
        inserted.emplace_back(text, length);
        return refuseInsert;
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char* text, size_t length) override {
        deleted.emplace_back(text, length);
        return refuseDelete;
    }
    // True tells the field that the delegate has done the drawing, and the label is then left out
    // of the frame.
    bool onTextFieldVisit(TextFieldTTF*, Renderer*, const Mat4&, uint32_t) override { return drawsItself; }

    // With every flag false the delegate only listens.
    bool refuseAttach = false;
    bool refuseDetach = false;
    bool refuseInsert = false;
    bool refuseDelete = false;
    bool drawsItself = false;
    std::vector<std::string> inserted;
    std::vector<std::string> deleted;
};

class TextFieldTTFTest : public ::testing::Test {
protected:
    void SetUp() override {
        // On this exit and the next, the field is still null and the test body does not run, but
        // TearDown does.
        if (!harness.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        if (!FileUtils::getInstance()->isFileExist(kTextFieldFont)) GTEST_SKIP() << "fonts-dejavu-core missing";
        field = TextFieldTTF::textFieldWithPlaceHolder("name", kTextFieldFont, 20);
        ASSERT_NE(field, nullptr);
        // Keeps the field alive when a scene drops it or the autorelease pool is emptied; TearDown
        // gives the reference back.
        field->retain();
    }
    void TearDown() override {
        if (field) {
            // Must come before detachWithIME, which asks the delegate. The delegates are locals of
            // the test bodies and are already destroyed here, and one left refusing would also
            // block the detach.
            field->setDelegate(nullptr);
            field->detachWithIME();
            field->release();
        }
        // Drops the remaining autoreleased objects while the harness, a member destroyed after
        // TearDown, still exists.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // What the label shows (the field's own getString answers the input).
    std::string shown() const { return field->Label::getString(); }

    // Built before SetUp runs, so the GL context is there when the field is created.
    SceneRenderHarness harness{200, 60};
    TextFieldTTF* field = nullptr;
};

TEST_F(TextFieldTTFTest, EmptyFieldShowsThePlaceholderInGrey) {
    EXPECT_EQ(field->getLabelType(), Label::FontKind::TTF);
    EXPECT_EQ(field->getPlaceHolder(), "name");
    EXPECT_EQ(shown(), "name");
    // The placeholder is display only: four letters are shown, yet the stored text has none and
    // the count is 0.
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getCharCount(), 0);
    EXPECT_EQ(field->getTextColor(), Color4B(127, 127, 127, 255));

    // Takes effect at once because the placeholder is on display. The three-component colour gets
    // alpha 255.
    field->setColorSpaceHolder(Color3B(10, 20, 30));
    EXPECT_EQ(field->getColorSpaceHolder(), Color4B(10, 20, 30, 255));
    EXPECT_EQ(field->getTextColor(), Color4B(10, 20, 30, 255));

    // The text colour waits for text.
    field->setTextColor(Color4B(255, 0, 0, 255));
    EXPECT_EQ(field->getTextColor(), Color4B(10, 20, 30, 255));
    // The first real text brings in the colour stored above.
    field->setString("hi");
    EXPECT_EQ(field->getTextColor(), Color4B(255, 0, 0, 255));
    EXPECT_EQ(shown(), "hi");
    field->setString("");
    EXPECT_EQ(shown(), "name");
}

TEST_F(TextFieldTTFTest, UnknownFontFileFallsBackToTheSystemFont) {
    TextFieldTTF* system = TextFieldTTF::textFieldWithPlaceHolder("p", "DejaVu Sans", 14);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getLabelType(), Label::FontKind::SYSTEM_FONT);
    EXPECT_EQ(system->getSystemFontName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(system->getSystemFontSize(), 14.0f);
    // The request is ignored without an error, so callers have to ask isCursorEnabled to learn the
    // outcome.
    system->setCursorEnabled(true);  // cursors need a TrueType font
    EXPECT_FALSE(system->isCursorEnabled());
}

TEST_F(TextFieldTTFTest, LongFormSetsDimensionsAndCentresVertically) {
    TextFieldTTF* boxed =
        TextFieldTTF::textFieldWithPlaceHolder("p", Size(120, 30), TextHAlignment::RIGHT, kTextFieldFont, 14);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getDimensions(), Size(120, 30));
    EXPECT_EQ(boxed->getHorizontalAlignment(), TextHAlignment::RIGHT);
    // No argument sets this; the long form centres vertically by itself.
    EXPECT_EQ(boxed->getVerticalAlignment(), TextVAlignment::CENTER);
    EXPECT_EQ(boxed->getPlaceHolder(), "p");
}

// A typing session: "t:" types the text, "<" is one backspace.
struct TextFieldTypingCase {
    const char* name;
    std::vector<std::string> steps;
    std::string expectText;
    // In characters: "\xc3\xa9" is two bytes but counts as 1.
    int expectCount;
    // Also the expected state of the on-screen keyboard, which opens and closes with the
    // attachment.
    bool expectAttached;
};

void PrintTo(const TextFieldTypingCase& c, std::ostream* out) { *out << c.name; }

// The fixture supplies the field and the harness, the second base supplies GetParam.
class TextFieldTypingTest : public TextFieldTTFTest, public ::testing::WithParamInterface<TextFieldTypingCase> {};

TEST_P(TextFieldTypingTest, TypesThroughTheKeyboard) {
    const TextFieldTypingCase& c = GetParam();
    ASSERT_TRUE(field->attachWithIME());
    ASSERT_TRUE(harness.view()->isKeyboardOpen());
    for (const std::string& step : c.steps) {
        if (step == "<") {
            harness.view()->injectDeleteBackward();
        } else {
            // Cuts off the two characters "t:", so "t:\n" delivers a lone newline.
            harness.view()->injectText(step.substr(2));
        }
    }
    EXPECT_EQ(field->getString(), c.expectText);
    EXPECT_EQ(field->getContentText(), c.expectText);
    EXPECT_EQ(field->getCharCount(), c.expectCount);
    EXPECT_EQ(field->isAttached(), c.expectAttached);
    EXPECT_EQ(harness.view()->isKeyboardOpen(), c.expectAttached);
    // The cursor is off in these sessions, so an empty field shows its placeholder even while
    // attached.
    EXPECT_EQ(shown(), c.expectText.empty() ? std::string("name") : c.expectText);
}

// A newline ends input: it is not stored, the field detaches, and what follows it is lost, so
// "abc\ndef" leaves "abc". One backspace removes a whole character, be it two, three or four bytes
// long. On empty text a backspace changes nothing and the field stays attached, as the third "<"
// after "xy" shows.
INSTANTIATE_TEST_SUITE_P(
    Sessions, TextFieldTypingTest,
    mosaic_params::Values(
        TextFieldTypingCase{"TwoLettersThenReturn", {"t:a", "t:b", "t:\n"}, "ab", 2, false},
        TextFieldTypingCase{"TwoByteAndThreeByteThenBackspace", {"t:\xc3\xa9", "t:\xe4\xb8\xad", "<"}, "\xc3\xa9", 1,
                            true},
        TextFieldTypingCase{"FourByteCharacterGoesWhole", {"t:a\xf0\x9f\x98\x80", "<"}, "a", 1, true},
        TextFieldTypingCase{"PasteKeepsTheTextBeforeANewline", {"t:abc\ndef"}, "abc", 3, false},
        TextFieldTypingCase{"BackspaceToEmptyBringsThePlaceholderBack", {"t:xy", "<", "<", "<"}, "", 0, true},
        TextFieldTypingCase{"BackspaceOnEmptyDoesNothing", {"<"}, "", 0, true}),
    [](const ::testing::TestParamInfo<TextFieldTypingCase>& info) { return std::string(info.param.name); });

TEST_F(TextFieldTTFTest, TextReachesOnlyTheAttachedField) {
    // Nothing is attached yet, so the text has no receiver.
    harness.view()->injectText("lost");
    EXPECT_EQ(field->getString(), "");
    ASSERT_TRUE(field->attachWithIME());
    harness.view()->injectText("kept");
    ASSERT_TRUE(field->detachWithIME());
    EXPECT_FALSE(harness.view()->isKeyboardOpen());
    harness.view()->injectText("lost");
    EXPECT_EQ(field->getString(), "kept");

    // Programmatic edits need no attachment: "kept" plus "!" makes five characters.
    field->appendString("!");
    EXPECT_EQ(field->getString(), "kept!");
    EXPECT_EQ(field->getCharCount(), 5);
}

TEST_F(TextFieldTTFTest, SecureEntryShowsOneMaskPerCharacter) {
    field->setSecureTextEntry(true);
    // Four bytes but three characters, hence three masks. The default mask is itself one character
    // of three bytes.
    field->setString("ab\xc3\xa9");
    EXPECT_EQ(field->getString(), "ab\xc3\xa9");
    EXPECT_EQ(shown(), "\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f");
    // A new mask shows at once, without setting the text again; the stored text is not touched by
    // masking.
    field->setPasswordTextStyle("*");
    EXPECT_EQ(shown(), "***");
    field->setPasswordTextStyle("");
    EXPECT_EQ(field->getPasswordTextStyle(), "*");
    field->setSecureTextEntry(false);
    EXPECT_EQ(shown(), "ab\xc3\xa9");
}

// The steps share one field and one delegate, so text, attachment and recorded calls carry over
// from each step to the next.
TEST_F(TextFieldTTFTest, DelegateCanRefuseEveryStep) {
    TextFieldTestDelegate delegate;
    field->setDelegate(&delegate);

    delegate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_FALSE(harness.view()->isKeyboardOpen());
    delegate.refuseAttach = false;
    ASSERT_TRUE(field->attachWithIME());

    delegate.refuseInsert = true;
    // The delegate is offered "abc" without the newline. Its refusal drops the whole input, the
    // newline included, so the field does not detach.
    harness.view()->injectText("abc\n");
    EXPECT_EQ(field->getString(), "");
    EXPECT_TRUE(field->isAttached());  // the newline was not processed either
    EXPECT_EQ(delegate.inserted, (std::vector<std::string>{"abc"}));

    delegate.refuseInsert = false;
    harness.view()->injectText("ab");
    EXPECT_EQ(field->getString(), "ab");

    delegate.refuseDelete = true;
    // The delegate hears which character is about to go, "b", and by refusing keeps it in the
    // text.
    harness.view()->injectDeleteBackward();
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(delegate.deleted, (std::vector<std::string>{"b"}));

    delegate.refuseDetach = true;
    // A refused detach returns false and leaves the keyboard open.
    EXPECT_FALSE(field->detachWithIME());
    EXPECT_TRUE(harness.view()->isKeyboardOpen());

    // The delegate may also keep the return key from ending input.
    delegate.refuseDetach = false;
    delegate.refuseInsert = true;
    // The list still holds "abc" and "ab" from the earlier steps.
    delegate.inserted.clear();
    // A newline on its own is offered to the delegate as text, unlike the one at the end of
    // "abc\n". Detaching is allowed again by now, so it is the refused insert that keeps the field
    // attached.
    field->insertText("\n", 1);
    EXPECT_TRUE(field->isAttached());
    EXPECT_EQ(delegate.inserted, (std::vector<std::string>{"\n"}));
}

TEST_F(TextFieldTTFTest, DelegateThatDrawsTheFieldKeepsTheLabelOffScreen) {
    Scene* scene = Scene::create();
    field->setString("HHHH");
    field->setPosition(100, 30);
    scene->addChild(field);
    TextFieldTestDelegate delegate;
    field->setDelegate(&delegate);
    // Counts pixels by their red byte, the first of every four. The threshold leaves out the faint
    // edges of the letters.
    auto litPixels = [&]() {
        int lit = 0;
        const std::vector<uint8_t>& pixels = harness.pixels();
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            if (pixels[i] > 128) ++lit;
        }
        return lit;
    };
    harness.run(scene);
    EXPECT_GT(litPixels(), 20);
    // The answer is asked for while the frame is drawn, so the next step picks it up with no
    // change to the scene.
    delegate.drawsItself = true;
    harness.step(1);
    EXPECT_EQ(litPixels(), 0);
    // Takes the field out of the scene before the local delegate is destroyed, so that no later
    // frame can call it. The fixture's reference keeps the field alive.
    field->removeFromParent();
}

TEST_F(TextFieldTTFTest, AttachedEmptyFieldWithCursorShowsOnlyTheCursor) {
    field->setCursorEnabled(true);
    ASSERT_TRUE(field->isCursorEnabled());
    // Enabling the cursor changes nothing on screen until the field is attached.
    EXPECT_EQ(shown(), "name");
    ASSERT_TRUE(field->attachWithIME());
    // The cursor is part of the label's string: "\b" followed by the cursor character, put in at
    // the cursor position. It takes the placeholder's place while the field is attached.
    EXPECT_EQ(shown(), "\b|");
    field->insertText("ab", 2);
    EXPECT_EQ(shown(), "ab\b|");
    EXPECT_EQ(field->getCursorPosition(), 2u);
    // Replaces only the character after "\b", and the label is updated at once.
    field->setCursorChar('_');
    EXPECT_EQ(shown(), "ab\b_");
    field->detachWithIME();
    EXPECT_EQ(shown(), "ab");
}

TEST_F(TextFieldTTFTest, CursorEditsInTheMiddle) {
    field->setCursorEnabled(true);
    ASSERT_TRUE(field->attachWithIME());
    field->insertText("ac", 2);
    // The cursor goes from 2 to 1, between "a" and "c".
    field->controlKey(EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(shown(), "a\b|c");
    // Two bytes but one character, so the cursor moves from 1 to 2.
    field->insertText("\xc3\xa9", 2);  // typed at the cursor
    // The literal is split before "c" because a hex escape takes in every hex digit that follows,
    // and "c" is one.
    EXPECT_EQ(field->getString(), "a\xc3\xa9""c");
    EXPECT_EQ(field->getCursorPosition(), 2u);
    EXPECT_EQ(shown(), "a\xc3\xa9\b|c");

    // Backspace takes the character before the cursor, although the delegate
    // is told the text's last one.
    TextFieldTestDelegate delegate;
    field->setDelegate(&delegate);
    // The cursor at 2 has the two-byte character before it; removing that puts the cursor at 1.
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "ac");
    EXPECT_EQ(field->getCharCount(), 2);
    EXPECT_EQ(field->getCursorPosition(), 1u);
    EXPECT_EQ(delegate.deleted, (std::vector<std::string>{"c"}));

    field->controlKey(EventKeyboard::KeyCode::KEY_HOME);
    field->deleteBackward();  // at the start nothing goes
    EXPECT_EQ(field->getString(), "ac");
}

struct TextFieldKeyCase {
    const char* name;
    // Where the cursor stands in "abc" before the key, from 0 (before "a") to 3 (after "c").
    std::size_t cursor;
    EventKeyboard::KeyCode key;
    std::string expectText;
    std::size_t expectCursor;
};

void PrintTo(const TextFieldKeyCase& c, std::ostream* out) { *out << c.name; }

class TextFieldKeyTest : public TextFieldTTFTest, public ::testing::WithParamInterface<TextFieldKeyCase> {};

TEST_P(TextFieldKeyTest, ControlKeyMovesOrDeletes) {
    const TextFieldKeyCase& c = GetParam();
    field->setCursorEnabled(true);
    ASSERT_TRUE(field->attachWithIME());
    field->insertText("abc", 3);
    // Has to follow the insert, which leaves the cursor at 3: a position beyond the end of the
    // text is ignored.
    field->setCursorPosition(c.cursor);
    // A rejected position would leave the cursor elsewhere without any error, and the case would
    // then test something else.
    ASSERT_EQ(field->getCursorPosition(), c.cursor);
    field->controlKey(c.key);
    EXPECT_EQ(field->getString(), c.expectText);
    EXPECT_EQ(field->getCursorPosition(), c.expectCursor);
    // Byte size equals character count here because the expected texts are plain ASCII.
    EXPECT_EQ(field->getCharCount(), static_cast<int>(c.expectText.size()));
}

using Key = EventKeyboard::KeyCode;
// The cursor stays within 0..3 and does not wrap around. Delete removes the character after the
// cursor and leaves the cursor in place: at 1 in "abc" it takes "b" and gives "ac" with the cursor
// still at 1. The keypad variants act like the main keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextFieldKeyTest,
    mosaic_params::Values(TextFieldKeyCase{"LeftMovesBack", 3, Key::KEY_LEFT_ARROW, "abc", 2},
                      TextFieldKeyCase{"LeftStopsAtTheStart", 0, Key::KEY_LEFT_ARROW, "abc", 0},
                      TextFieldKeyCase{"RightMovesOn", 1, Key::KEY_RIGHT_ARROW, "abc", 2},
                      TextFieldKeyCase{"RightStopsAtTheEnd", 3, Key::KEY_RIGHT_ARROW, "abc", 3},
                      TextFieldKeyCase{"HomeGoesToTheStart", 2, Key::KEY_HOME, "abc", 0},
                      TextFieldKeyCase{"KeypadHomeToo", 2, Key::KEY_KP_HOME, "abc", 0},
                      TextFieldKeyCase{"EndGoesToTheEnd", 1, Key::KEY_END, "abc", 3},
                      TextFieldKeyCase{"DeleteTakesTheNextCharacter", 1, Key::KEY_DELETE, "ac", 1},
                      TextFieldKeyCase{"KeypadDeleteToo", 0, Key::KEY_KP_DELETE, "bc", 0},
                      TextFieldKeyCase{"DeleteAtTheEndDoesNothing", 3, Key::KEY_DELETE, "abc", 3},
                      TextFieldKeyCase{"OtherKeysDoNothing", 1, Key::KEY_A, "abc", 1}),
    [](const ::testing::TestParamInfo<TextFieldKeyCase>& info) { return std::string(info.param.name); });

TEST_F(TextFieldTTFTest, EscapeEndsInputAndKeysNeedTheCursor) {
    // A direct call, so the text arrives although the field is not attached.
    field->insertText("abc", 3);
    field->setCursorPosition(1);  // no cursor yet: ignored
    EXPECT_EQ(field->getCursorPosition(), 0u);
    ASSERT_TRUE(field->attachWithIME());
    field->controlKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(field->isAttached());  // controlKey needs the cursor

    // Enabling the cursor puts it at the end of the existing text, here after three characters.
    field->setCursorEnabled(true);
    EXPECT_EQ(field->getCursorPosition(), 3u);
    field->setCursorPosition(4);  // past the end: ignored
    EXPECT_EQ(field->getCursorPosition(), 3u);
    // The same key that was ignored above now detaches the field and closes the keyboard.
    field->controlKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(harness.view()->isKeyboardOpen());
}

TEST_F(TextFieldTTFTest, CursorBlinksAfterOneSecondThenHalfSecondSteps) {
    field->setCursorEnabled(true);
    ASSERT_TRUE(field->attachWithIME());
    field->insertText("ab", 2);
    ASSERT_FLOAT_EQ(field->getCursorShowingTime(), 1.0f);
    // The label holds "ab\b|" and the cursor position is 2, the index of "\b", so the visible mark
    // is the letter at 3. A missing letter yields -1, which matches no expected opacity.
    auto cursorOpacity = [&]() {
        LabelLetter* cursor = field->getLetter(static_cast<int>(field->getCursorPosition()) + 1);
        return cursor ? int(cursor->getOpacity()) : -1;
    };
    struct Step {
        float dt;
        int opacity;
    };
    // The times add up to 0.6, 1.2, 1.4, 1.6, 2.0 and 2.2 seconds. The cursor is lit for the first
    // second, dark at 1.2 and 1.4, lit again at 1.6 and 2.0, and dark at 2.2.
    const std::vector<Step> steps = {{0.6f, 255}, {0.6f, 0}, {0.2f, 0}, {0.2f, 255}, {0.4f, 255}, {0.2f, 0}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        field->update(steps[i].dt);
        EXPECT_EQ(cursorOpacity(), steps[i].opacity) << "after step " << i;
    }

    field->detachWithIME();
    // Once detached, update no longer advances the blink timer.
    const float frozen = field->getCursorShowingTime();
    field->update(0.3f);
    EXPECT_FLOAT_EQ(field->getCursorShowingTime(), frozen);
}

TEST_F(TextFieldTTFTest, TouchPutsTheCursorBeforeTheLetterUnderIt) {
    Scene* scene = Scene::create();
    field->setCursorEnabled(true);
    field->setString("abcd");
    field->setPosition(100, 30);
    scene->addChild(field);
    // A frame has to run first: it lays out the letters and readies the camera that the touch is
    // converted with.
    harness.run(scene);
    ASSERT_TRUE(field->attachWithIME());
    const Camera* camera = scene->getDefaultCamera();
    ASSERT_NE(camera, nullptr);

    field->detachWithIME();  // lay the letters out without the cursor to find 'c'
    LabelLetter* c = field->getLetter(2);
    ASSERT_NE(c, nullptr);
    // The middle of the letter, taken from its own coordinates into world space, so the point does
    // not depend on font metrics.
    const Vec2 onC = c->convertToWorldSpace(Vec2(c->getContentSize().width / 2, c->getContentSize().height / 2));
    ASSERT_TRUE(field->attachWithIME());

    // Index 2 means before "c", the third letter. A touch inside the field leaves it attached.
    field->setCursorFromPoint(onC, camera);
    EXPECT_EQ(field->getCursorPosition(), 2u);
    EXPECT_TRUE(field->isAttached());
    EXPECT_EQ(shown(), "ab\b|cd");

    // The field is centred at (100, 30) and four letters do not reach this corner, so the cursor
    // stays where it was.
    field->setCursorFromPoint(Vec2(5, 5), camera);  // outside the field: unchanged
    EXPECT_EQ(field->getCursorPosition(), 2u);
    field->removeFromParent();
}

}  // namespace text_field_ttf_test
}  // namespace mosaic
