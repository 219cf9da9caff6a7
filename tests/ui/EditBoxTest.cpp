/*
 * Drives edit boxes and their Linux control with injected text, keys and taps, and checks delegate
 * reports, stored text, labels, the caret and drawn pixels. The base fixture puts one box with a
 * recording delegate on the scene; a tap on it starts editing, injected text reaches whichever
 * client is attached to the input dispatcher, and a tap elsewhere ends editing. Recorders turn
 * delegate calls into strings, so order and content are compared together. The dispatcher is
 * shared by the whole process, so teardown detaches any client a test left behind.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/IMEDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxImplLinux.h"
#include "engine/ui/EditBoxLinuxControl.h"
#include "engine/ui/Scale9Sprite.h"
#include "ui/UiTestSupport.h"

namespace mosaic {
namespace edit_box_test {

using ui::EditBox;

const char* const kEditBoxTestBullet = "\xe2\x97\x8f";
const char* const kEditBoxTestFace = "\xf0\x9f\x98\x80";  // U+1F600, two UTF-16 units

// Counts whole characters, not bytes: the bullet is three bytes in UTF-8, so n = 2 gives a
// six-byte string.
std::string editBoxTestBullets(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kEditBoxTestBullet;
    return s;
}

// Writes down every delegate call as text.
class EditBoxTestRecorder : public ui::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox* box) override { calls.push_back("begin"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override { calls.push_back("changed:" + text); }
    // Reads the text from the box during the call, so the entry also proves that the final text is
    // already stored when the end is reported.
    void editBoxEditingDidEnd(EditBox* box) override { calls.push_back("end:" + std::string(box->getText())); }
    void editBoxReturn(EditBox* box) override { calls.push_back("return"); }

    std::vector<std::string> calls;
};

// A Linux control that also writes down the keyboard moves it is asked for.
class EditBoxTestMoveRecordingImpl : public ui::EditBoxImplLinux {
public:
    // The vector belongs to the box that creates this control; only the pointer is kept, so a test
    // can read the moves from the box.
    EditBoxTestMoveRecordingImpl(EditBox* box, std::vector<float>* moves) : EditBoxImplLinux(box), _moves(moves) {}
    // The base version is not called, so the request is recorded but the view stays where it is.
    // The duration is dropped.
    void doAnimationWhenKeyboardMove(float duration, float distance) override { _moves->push_back(distance); }

private:
    std::vector<float>* _moves;
};

class EditBoxTestMovingBox : public EditBox {
public:
    // Initialisation can refuse, so it is kept apart from construction. Until it succeeds the
    // object is not in the autorelease pool and a plain delete is right; afterwards the pool owns
    // the reference, and the caller must add the box to a parent or retain it before the pool is
    // cleared.
    static EditBoxTestMovingBox* make(const Size& size, const std::string& image) {
        auto* box = new EditBoxTestMovingBox();
        if (!box->initWithSizeAndBackgroundSprite(size, image)) {
            delete box;
            return nullptr;
        }
        box->autorelease();
        return box;
    }
    std::vector<float> moves;

protected:
    // An override is not reached from a base class constructor, so the control has to be created
    // later, during initialisation. By then the moves vector exists and its address can be handed
    // over.
    std::unique_ptr<ui::EditBoxImpl> createEditBoxImpl() override {
        return std::make_unique<EditBoxTestMoveRecordingImpl>(this, &moves);
    }
};

class EditBoxWidgetTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // A skip in the base setup does not leave this function by itself; without the check the
        // lines below would go on to build a box.
        if (IsSkipped()) return;
        background = uitest::uiTestPng("edit-box-bg.png", 16, 16, {0, 0, 80, 255});
        // The box covers x 20 to 180 and y 80 to 120. The tests rely on this: a tap at (100, 100)
        // hits its centre and one at (100, 20) misses it.
        box = makeBox(Vec2(20, 80));
        ASSERT_NE(box, nullptr);
        box->setDelegate(&recorder);
        frames(1);
    }
    void TearDown() override {
        // No text client may stay attached to the process-wide dispatcher.
        if (IMEDispatcher::sharedDispatcher()->getAttachedDelegate())
            IMEDispatcher::sharedDispatcher()->getAttachedDelegate()->detachWithIME();
        UiSceneTest::TearDown();
    }

    // The anchor at the lower left makes the position the box's corner, so pixel rectangles can be
    // read straight from it. A refused creation returns null and adds nothing to the scene.
    EditBox* makeBox(const Vec2& at) {
        EditBox* b = EditBox::create(Size(160, 40), background);
        if (!b) return nullptr;
        b->setAnchorPoint(Vec2(0, 0));
        b->setPosition(at);
        scene->addChild(b);
        return b;
    }
    // The cast is unchecked and holds only as long as the box's control is the Linux one or
    // derives from it.
    ui::EditBoxImplLinux* impl(EditBox* b) { return static_cast<ui::EditBoxImplLinux*>(b->getImpl()); }
    ui::EditBoxLinuxControl* control(EditBox* b) { return impl(b)->getControl(); }
    void type(const std::string& text) { harness().view()->injectText(text); }
    void open() {
        tap(100, 100);
        frames(1);
    }
    // Counts near-white pixels in a half-open rectangle: x1 and y1 are excluded. All three
    // channels must exceed 180, so the dark blue background (0, 0, 80) does not count and faint
    // glyph edges drop out.
    int litPixels(int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uitest::UiRgba p = pixel(x, y);
                if (p[0] > 180 && p[1] > 180 && p[2] > 180) ++lit;
            }
        return lit;
    }

    std::string background;
    EditBox* box = nullptr;
    EditBoxTestRecorder recorder;
};

TEST_F(EditBoxWidgetTest, CreationRefusesAMissingBackground) {
    EXPECT_EQ(EditBox::create(Size(50, 20), static_cast<ui::Scale9Sprite*>(nullptr)), nullptr);
    EXPECT_EQ(EditBox::create(Size(50, 20), std::string(MOSAIC_TEST_TMP_DIR) + "/no-such-image.png"), nullptr);
    EXPECT_EQ(EditBox::create(Size(50, 20), "no-such-frame", ui::Widget::TextureResType::PLIST), nullptr);
    ui::Scale9Sprite* shown = ui::Scale9Sprite::create(background);
    ASSERT_NE(shown, nullptr);
    scene->addChild(shown);
    EXPECT_EQ(EditBox::create(Size(50, 20), shown), nullptr) << "a sprite with a parent is not taken";
    EXPECT_EQ(shown->getParent(), scene);
    // create() returns null on refusal, so a box built directly is the way to query one whose
    // initialisation failed.
    EditBox plain;
    EXPECT_FALSE(plain.initWithSizeAndBackgroundSprite(Size(50, 20), nullptr));
    EXPECT_STREQ(plain.getText(), "") << "no control yet: an empty text";
    EXPECT_EQ(box->getDescription(), "EditBox");
}

// Each change report carries the whole text, not the typed piece, so deleting the "i" shows up as
// "changed:h" again.
TEST_F(EditBoxWidgetTest, TypingReportsBeginChangesEndAndReturnInOrder) {
    open();
    EXPECT_TRUE(box->getImpl()->isEditing());
    type("h");
    type("i");
    harness().view()->injectDeleteBackward();
    type("o");
    tap(100, 20);  // outside the box
    EXPECT_FALSE(box->getImpl()->isEditing());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "changed:h", "changed:hi", "changed:h", "changed:ho",
                                                        "end:ho", "return"}));
    EXPECT_STREQ(box->getText(), "ho");
}

enum class EditBoxTestEnding { ENTER_ONE_LINE, TAP_OUTSIDE, LEAVE_STAGE, OTHER_BOX_OPENS };

class EditBoxEndingTest : public EditBoxWidgetTest, public ::testing::WithParamInterface<EditBoxTestEnding> {};

// Four ways to stop editing must give the same four reports. The second box has no recorder, so
// anything it reports cannot slip into the list.
TEST_P(EditBoxEndingTest, EveryEndReportsEndThenReturnOnce) {
    // Covers y 140 to 180, so the tap at (100, 160) opens it and misses the first box, which ends
    // at 120.
    EditBox* other = makeBox(Vec2(20, 140));
    ASSERT_NE(other, nullptr);
    // A new box takes Enter as a newline, so without a one-line mode the Enter case would not end
    // editing.
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    open();
    type("ab");
    switch (GetParam()) {
        case EditBoxTestEnding::ENTER_ONE_LINE: harness().view()->injectKey(GLFW_KEY_ENTER, GLFW_PRESS); break;
        case EditBoxTestEnding::TAP_OUTSIDE: tap(100, 20); break;
        // The scene holds the only lasting reference. The retain keeps the box alive for the
        // checks after its removal and is balanced by the release at the end.
        case EditBoxTestEnding::LEAVE_STAGE: box->retain(); box->removeFromParent(); break;
        case EditBoxTestEnding::OTHER_BOX_OPENS: tap(100, 160); break;
    }
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "changed:ab", "end:ab", "return"}));
    EXPECT_FALSE(box->getImpl()->isEditing());
    EXPECT_FALSE(control(box)->isVisible()) << "the control hides when editing ends";
    if (GetParam() == EditBoxTestEnding::OTHER_BOX_OPENS) {
        EXPECT_TRUE(other->getImpl()->isEditing());
        EXPECT_TRUE(harness().view()->isKeyboardOpen()) << "the keyboard stays with the new box";
    } else {
        EXPECT_FALSE(harness().view()->isKeyboardOpen());
    }
    if (GetParam() == EditBoxTestEnding::LEAVE_STAGE) box->release();
}

INSTANTIATE_TEST_SUITE_P(Endings, EditBoxEndingTest,
                         mosaic_params::Values(EditBoxTestEnding::ENTER_ONE_LINE, EditBoxTestEnding::TAP_OUTSIDE,
                                           EditBoxTestEnding::LEAVE_STAGE, EditBoxTestEnding::OTHER_BOX_OPENS));

// Enter is tried both as a key press and as a newline inside injected text. In one insert of
// "c\nignored" the "c" is still added, then the newline ends editing and the rest is discarded.
TEST_F(EditBoxWidgetTest, ANewBoxKeepsNewlinesUntilAOneLineModeIsSet) {
    EXPECT_TRUE(control(box)->isMultiLine()) << "the box edits several lines although its own mode starts at 6";
    open();
    type("a");
    harness().view()->injectKey(GLFW_KEY_ENTER, GLFW_PRESS);
    type("b");
    EXPECT_TRUE(box->getImpl()->isEditing());
    EXPECT_STREQ(box->getText(), "a\nb");
    box->setInputMode(EditBox::InputMode::EMAIL_ADDRESS);
    EXPECT_FALSE(control(box)->isMultiLine());
    EXPECT_STREQ(box->getText(), "a\nb") << "switching the mode keeps the text";
    type("c\nignored");
    EXPECT_FALSE(box->getImpl()->isEditing());
    EXPECT_STREQ(box->getText(), "a\nbc") << "one-line Enter ends editing; nothing after it is typed";
}

struct EditBoxTestLimitCase {
    // Also used as the suffix of the generated test name, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    // Zero cannot stand for "not set", because it is a real limit that refuses every character.
    int maxLength;  // -2: never set
    // Each entry is a separate insert, which lets a case place a boundary in the middle of a
    // character.
    std::vector<std::string> typed;
    std::string expected;
};

// Makes failure output show the case name instead of raw bytes. It is found through its argument's
// namespace, so it has to stay in the same one as the struct.
void PrintTo(const EditBoxTestLimitCase& c, std::ostream* out) { *out << c.name; }

class EditBoxLimitTest : public EditBoxWidgetTest, public ::testing::WithParamInterface<EditBoxTestLimitCase> {};

TEST_P(EditBoxLimitTest, MaximumLengthCountsUtf16UnitsAndKeepsCharactersWhole) {
    const EditBoxTestLimitCase& c = GetParam();
    if (c.maxLength != -2) box->setMaxLength(c.maxLength);
    open();
    for (const std::string& t : c.typed) type(t);
    EXPECT_EQ(std::string(box->getText()), c.expected);
}

// The limit counts UTF-16 units: "ab" plus the face is 2 + 2 = 4, refused at 3 and accepted at 4.
// At limit 2, "a", face, "b" stops at the face, and the "b" is dropped too although it would fit.
// In the last case the bytes on both sides of the insert boundary would join into one valid
// character; the result "az" shows that an unfinished sequence is not carried into the next
// insert.
INSTANTIATE_TEST_SUITE_P(
    Limits, EditBoxLimitTest,
    mosaic_params::Values(
        EditBoxTestLimitCase{"unset_is_unlimited", -2, {"abcdefghij", "klm"}, "abcdefghijklm"},
        EditBoxTestLimitCase{"zero_refuses_all", 0, {"a"}, ""},
        EditBoxTestLimitCase{"cut_inside_one_insert", 2, {"abc"}, "ab"},
        EditBoxTestLimitCase{"pair_counts_two", 3, {"ab", kEditBoxTestFace}, "ab"},
        EditBoxTestLimitCase{"pair_fits_exactly", 4, {"ab", kEditBoxTestFace}, std::string("ab") + kEditBoxTestFace},
        EditBoxTestLimitCase{"pair_never_split", 2, {std::string("a") + kEditBoxTestFace + "b"}, "a"},
        EditBoxTestLimitCase{"three_byte_char_is_one_unit", 2, {"\xe4\xb8\xad\xe6\x96\x87x"}, "\xe4\xb8\xad\xe6\x96\x87"},
        EditBoxTestLimitCase{"broken_bytes_are_dropped", -2, {"a\xe4\xb8", "\x80z"}, "az"}),
    [](const ::testing::TestParamInfo<EditBoxTestLimitCase>& info) { return std::string(info.param.name); });

TEST_F(EditBoxWidgetTest, PasswordShowsBulletsButAnswersTheText) {
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    open();
    // The literal is split because a hex escape takes every hex digit that follows; joined, the
    // "1" would become part of the second escape.
    type("\xc3\xa9" "1");  // é1: two characters, three bytes
    EXPECT_STREQ(box->getText(), "\xc3\xa9" "1");
    EXPECT_EQ(control(box)->getTextLabel()->getString(), editBoxTestBullets(2)) << "one bullet a character while typing";
    tap(100, 20);
    Label* inactive = impl(box)->getTextLabel();
    EXPECT_TRUE(inactive->isVisible());
    EXPECT_EQ(inactive->getString(), editBoxTestBullets(3)) << "one bullet a byte once editing ended";
    // Changing the flag lifts the masking in both places: the inactive label shows plain text
    // again and the control leaves secure entry.
    box->setInputFlag(EditBox::InputFlag::SENSITIVE);
    box->setText("\xc3\xa9");
    EXPECT_EQ(inactive->getString(), "\xc3\xa9");
    EXPECT_FALSE(control(box)->isSecureTextEntry());
}

// Two pairs of labels are involved: the box's own, shown while inactive, and the control's, shown
// while editing. Each pair switches between text and placeholder by whether the text is empty.
TEST_F(EditBoxWidgetTest, PlaceholderShowsOnlyWhileTheTextIsEmpty) {
    Label* text = impl(box)->getTextLabel();
    Label* holder = impl(box)->getPlaceholderLabel();
    box->setPlaceHolder("name");
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(holder->getString(), "name");
    EXPECT_STREQ(box->getPlaceHolder(), "name");
    box->setText("Ann");
    EXPECT_FALSE(holder->isVisible());
    EXPECT_TRUE(text->isVisible());
    box->setPlaceHolder("other");
    EXPECT_FALSE(holder->isVisible()) << "a placeholder set while text is present stays hidden";
    box->setText(nullptr);
    box->setPlaceHolder(nullptr);
    EXPECT_STREQ(box->getText(), "Ann") << "null changes nothing";
    EXPECT_STREQ(box->getPlaceHolder(), "other");
    // Clearing takes an empty string, since null is ignored. It brings back the placeholder, which
    // was stored while hidden.
    box->setText("");
    EXPECT_TRUE(holder->isVisible());
    EXPECT_FALSE(text->isVisible());
    open();
    EXPECT_FALSE(holder->isVisible()) << "the inactive labels hide while the control edits";
    EXPECT_TRUE(control(box)->getPlaceholderLabel()->isVisible()) << "the control shows the placeholder instead";
    type("x");
    EXPECT_FALSE(control(box)->getPlaceholderLabel()->isVisible());
}

TEST_F(EditBoxWidgetTest, ALongTextIsBoundedToTheBox) {
    Label* label = impl(box)->getTextLabel();
    box->setText("short");
    // Zero dimensions mean the label is unbounded. Bounds are set only when the text is too large
    // for the box, and then they equal the box size.
    EXPECT_EQ(label->getDimensions(), Size(0, 0)) << "a text that fits keeps its natural size";
    box->setText("a text much longer than the hundred and sixty points of this box");
    EXPECT_EQ(label->getDimensions(), Size(160, 40));
}

TEST_F(EditBoxWidgetTest, FontSettingsReachTheControl) {
    box->setFont("fonts/DejaVu Sans.ttf", 18);
    EXPECT_EQ(control(box)->getFontName(), "DejaVu Sans") << "the family of a font path";
    EXPECT_FLOAT_EQ(control(box)->getFontPixelSize(), 18.0f);
    // A negative size means "not set", so the default applies: 40 * 2 / 3 = 26.67, cut to 26.
    box->setFontSize(-1);
    EXPECT_FLOAT_EQ(control(box)->getFontPixelSize(), 26.0f) << "unset: two thirds of the frame's height";
    box->setFontColor(Color3B(255, 0, 0));
    EXPECT_EQ(control(box)->getTextColor(), Color4B(255, 0, 0, 255));
    EXPECT_EQ(impl(box)->getTextLabel()->getTextColor(), Color4B(255, 0, 0, 255));
}

// The default font size is two thirds of the box's height, which a script
// gives as any number: it is held where it becomes an integer, and the
// label draws no more than a text bitmap can hold.
TEST_F(EditBoxWidgetTest, HostileBoxHeightsGiveAHeldFontSize) {
    // Converting NaN or a float outside the integer range to an integer is undefined in C++, so
    // such heights must be held before the conversion. 2147483648 is 2^31, one more than a 32-bit
    // int can hold. NaN fails every ordered comparison, so the two bounds below would catch it as
    // well.
    for (float height : {1e30f, INFINITY, NAN, -1e30f, 2147483648.0f, -5.0f}) {
        SCOPED_TRACE(height);
        EditBox* b = EditBox::create(Size(160, height), background);
        ASSERT_NE(b, nullptr);
        const float size = impl(b)->getTextLabel()->getSystemFontSize();
        EXPECT_GE(size, 0.0f);
        EXPECT_LE(size, 32767.0f);
        // A frame with real text makes the label draw at the held size. The box is removed again
        // so that it does not stay on the scene for the next height.
        b->setText("ok");
        scene->addChild(b);
        frames(1);
        b->removeFromParent();
    }
}

TEST_F(EditBoxWidgetTest, TypedTextAndTheCaretAreDrawnOverTheBox) {
    box->setFontColor(Color4B(255, 255, 255, 255));
    open();
    frames(1);
    // The caret alone is the baseline. The later check asks for 60 pixels more than this, so the
    // caret cannot satisfy it without letters.
    const int caretOnly = litPixels(20, 80, 180, 120);
    EXPECT_GT(caretOnly, 10) << "the caret shows in an empty box";
    EXPECT_LT(caretOnly, 200);
    type("WWWW");
    frames(2);
    EXPECT_GT(litPixels(20, 80, 180, 120), caretOnly + 60) << "white letters over the box";
    EXPECT_EQ(litPixels(0, 0, 200, 70), 0) << "nothing drawn outside the box";
    tap(100, 20);
    frames(2);
    EXPECT_GT(litPixels(20, 80, 180, 120), 60) << "the inactive label shows the text after editing";
}

TEST_F(EditBoxWidgetTest, AnOverlongLineStaysInsideTheFrame) {
    box->setFontColor(Color4B(255, 255, 255, 255));
    open();
    type("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    frames(2);
    EXPECT_GT(litPixels(20, 80, 180, 120), 100);
    // The strips are the 20 pixels left and right of the box at its own height, where overflowing
    // letters would land. The check above them shows that text was drawn at all.
    EXPECT_EQ(litPixels(0, 80, 20, 120) + litPixels(180, 80, 200, 120), 0) << "clipped to the frame";
}

TEST_F(EditBoxWidgetTest, TheControlFollowsTheBox) {
    open();
    box->setPosition(Vec2(30, 50));
    // The control takes its new place on the box's position tick, so a frame has to pass first.
    // The view is 200 high and the box's top edge is at 50 + 40 = 90, which gives 200 - 90 = 110
    // from the top.
    frames(1);
    EXPECT_EQ(control(box)->getFrame(), Rect(30, 110, 160, 40)) << "view pixels, origin top left";
    const Vec2 world = control(box)->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(world.x, 30.0f, 0.01f);
    EXPECT_NEAR(world.y, 50.0f, 0.01f);
}

TEST_F(EditBoxWidgetTest, ReplacingTheDelegateRedirectsTheReports) {
    EditBoxTestRecorder second;
    open();
    type("a");
    // Swapping during editing does not replay the begin report. The new delegate's first entry is
    // "changed:ab", because the report holds the full text, including the part typed before the
    // swap.
    box->setDelegate(&second);
    EXPECT_EQ(box->getDelegate(), &second);
    type("b");
    tap(100, 20);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "changed:a"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"changed:ab", "end:ab", "return"}));
}

TEST_F(EditBoxWidgetTest, ABoxDestroyedWhileEditingReportsNothingAndGivesUpTheKeyboard) {
    EditBox* loose = EditBox::create(Size(80, 30), background);
    ASSERT_NE(loose, nullptr);
    // The box is on no scene, so after the pool is cleared this is its last reference and the
    // release below destroys it at once.
    loose->retain();
    EditBoxTestRecorder own;
    loose->setDelegate(&own);
    // Opened directly, since a box that is off the scene cannot be tapped.
    loose->getImpl()->openKeyboard();
    type("a");
    ASSERT_EQ(own.calls, (std::vector<std::string>{"begin", "changed:a"}));
    EXPECT_NE(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
    loose->release();
    EXPECT_EQ(own.calls.size(), 2u) << "going away is no end of editing";
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), nullptr);
    EXPECT_FALSE(harness().view()->isKeyboardOpen());
    type("b");  // reaches nobody
    EXPECT_TRUE(recorder.calls.empty());
}

// Takes the box off stage (and so destroys it) from inside a report.
class EditBoxTestRemovingRecorder : public EditBoxTestRecorder {
public:
    // The base call comes first because the removal may destroy the box; neither argument is used
    // after it.
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        EditBoxTestRecorder::editBoxTextChanged(box, text);
        box->removeFromParent();
    }
};

TEST_F(EditBoxWidgetTest, ABoxRemovedByItsDelegateWhileTypingEndsCleanly) {
    EditBoxTestRemovingRecorder remover;
    box->setDelegate(&remover);
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    open();
    box = nullptr;  // the scene holds the only reference
    // The newline comes in the same insert, after the "a" has already caused the removal. Leaving
    // the stage reports end and return, and the newline must not report them a second time.
    type("a\n");
    EXPECT_EQ(remover.calls, (std::vector<std::string>{"begin", "changed:a", "end:a", "return"}));
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getAttachedDelegate(), nullptr);
    EXPECT_FALSE(harness().view()->isKeyboardOpen());
    frames(1);
}

TEST_F(EditBoxWidgetTest, TheCaretBlinksOnThePositionTickAndShowsAgainOnTyping) {
    // The control is hidden, not destroyed, when editing ends, so the pointer taken here can still
    // be used after the closing tap.
    open();
    ui::EditBoxLinuxControl* c = control(box);
    EXPECT_TRUE(c->getCaret()->isVisible());
    frames(42);  // 0.7 s of the box's position tick
    EXPECT_FALSE(c->getCaret()->isVisible());
    type("x");
    EXPECT_TRUE(c->getCaret()->isVisible()) << "typing shows the caret at once";
    const float x = c->getCaret()->getPositionX();
    type("xx");
    EXPECT_GT(c->getCaret()->getPositionX(), x) << "the caret follows the text";
    tap(100, 20);
    EXPECT_FALSE(c->getCaret()->isVisible());
}

TEST_F(EditBoxWidgetTest, TheCaretStartsANewLineAfterEnterInSeveralLineMode) {
    // The frame is 40 high. Two lines at the default size of 26 come to 52 or more, while two at
    // 14 are nominally 28.
    box->setFontSize(14);
    open();
    ui::EditBoxLinuxControl* c = control(box);
    type("ab");
    const Vec2 afterText = c->getCaret()->getPosition();
    harness().view()->injectKey(GLFW_KEY_ENTER, GLFW_PRESS);
    const Vec2 afterEnter = c->getCaret()->getPosition();
    EXPECT_FLOAT_EQ(afterEnter.x, 5.0f) << "back at the left inset";
    // The y axis points up, so a lower line has a smaller y. The 4.99 below is the inset of 5 with
    // room for float rounding.
    EXPECT_LT(afterEnter.y, afterText.y - 10.0f) << "one line lower";
    EXPECT_GE(afterEnter.y, 4.99f) << "the new line is scrolled into the frame, above its inset";
    type("c");
    EXPECT_GT(c->getCaret()->getPositionX(), 5.0f);
    EXPECT_FLOAT_EQ(c->getCaret()->getPositionY(), afterEnter.y);
}

// Neither box is being edited: the dispatcher's keyboard notice alone triggers the moves. The
// keyboard's top edge is at 60 and the low box starts at 10, so the overlap is 50 and the move 54
// with the margin. The high box starts at 170, well clear of the keyboard, and must stay silent on
// both show and hide.
TEST_F(EditBoxWidgetTest, OnlyTheBoxThatMovedTheViewMovesItBackOnce) {
    auto* low = EditBoxTestMovingBox::make(Size(100, 20), background);
    auto* high = EditBoxTestMovingBox::make(Size(100, 20), background);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    low->setAnchorPoint(Vec2(0, 0));
    high->setAnchorPoint(Vec2(0, 0));
    low->setPosition(Vec2(10, 10));
    high->setPosition(Vec2(10, 170));
    scene->addChild(low);
    scene->addChild(high);
    KeyboardNotificationInfo info;
    info.begin = Rect(0, -60, 200, 60);
    info.end = Rect(0, 0, 200, 60);
    info.duration = 0.25f;
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    EXPECT_EQ(low->moves, (std::vector<float>{54.0f})) << "overlap plus the 4-point margin";
    EXPECT_TRUE(high->moves.empty());
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillHide(info);
    // The first hide resets the stored height to 0, so a repeated notice finds nothing to undo.
    // Without that reset the view would be shifted down another 54.
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillHide(info);
    EXPECT_EQ(low->moves, (std::vector<float>{54.0f, -54.0f})) << "moved back once";
    EXPECT_FLOAT_EQ(low->getAdjustHeight(), 0.0f);
    EXPECT_TRUE(high->moves.empty());
}

}  // namespace edit_box_test
}  // namespace mosaic
