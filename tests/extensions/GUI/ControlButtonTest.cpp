/*
 * Checks how a ControlButton sizes itself, which events a touch makes it send, how its states pick
 * titles and which parts it can be created from. The usual path is a button from fixedButton(),
 * centred at (100, 100) with the fixture's log subscribed to its events, then touches or setter
 * calls, then a comparison of the logged numbers in order. Since the title has a fixed size
 * instead of one measured from a font, sizes and touch positions are exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Protocols.h"
#include "engine/ui/Scale9Sprite.h"
#include "extensions/GUI/ControlButton.h"
#include "ui/UiTestSupport.h"

namespace control_button_test {

using namespace mosaic;
using namespace mosaic::extension;
using ET = Control::EventType;

// A title of a fixed size, so that the sizing rules can be checked exactly.
class FixedLabel : public Node, public LabelProtocol {
public:
    // The label is autoreleased, so the caller has no reference to release, and it lives on only
    // if something such as a button retains it.
    static FixedLabel* create(const std::string& text, const Size& size) {
        auto* label = new FixedLabel();
        label->init();
        label->_text = text;
        label->setContentSize(size);
        label->autorelease();
        return label;
    }
    // New text leaves the content size alone, so a button that switches titles still works with
    // the same numbers.
    void setString(const std::string& text) override { _text = text; }
    const std::string& getString() const override { return _text; }

private:
    std::string _text;
};

class EventLog : public Ref {
public:
    void record(Ref*, ET e) { events.push_back(static_cast<int>(e)); }
    std::string joined() const {
        std::string out;
        for (int e : events) out += (out.empty() ? "" : ",") + std::to_string(e);
        return out;
    }
    std::vector<int> events;
};

// With this wide a mask an unwanted event shows up in the log as an extra number instead of going
// unnoticed.
const ET kAllButtonEvents = ET::TOUCH_DOWN | ET::DRAG_INSIDE | ET::DRAG_OUTSIDE | ET::DRAG_ENTER | ET::DRAG_EXIT |
                            ET::TOUCH_UP_INSIDE | ET::TOUCH_UP_OUTSIDE | ET::TOUCH_CANCEL | ET::VALUE_CHANGED;

class ControlButtons : public uitest::UiSceneTest {
protected:
    ControlButton* placed(ControlButton* b) {
        b->setPosition(Vec2(100, 100));
        b->addTargetWithActionForControlEvents(&log, controlSelector(&EventLog::record), kAllButtonEvents);
        scene->addChild(b);
        return b;
    }
    ControlButton* fixedButton() {
        return placed(ControlButton::create(FixedLabel::create("go", Size(50, 20)), ui::Scale9Sprite::create()));
    }
    EventLog log;
};

// A preferred size of 0 x 0 means that setPreferredSize() is not called.
struct SizeCase {
    const char* name;
    Size preferred;
    Size wantBackground;
    Size wantButton;
};

class ControlButtonSizing : public ControlButtons, public ::testing::WithParamInterface<SizeCase> {};

// Background and button can differ, because the button must cover the title as well: a preferred
// 30 x 10 shrinks the background to that, while the button stays at the title's 50 x 20.
TEST_P(ControlButtonSizing, FitsTheBackgroundAroundTheTitle) {
    const SizeCase& c = GetParam();
    ControlButton* b = fixedButton();
    // Without a preferred size the default margins widen the title on both sides: 50 + 2 * 8 = 66
    // and 20 + 2 * 2 = 24.
    if (c.preferred.width != 0 || c.preferred.height != 0) b->setPreferredSize(c.preferred);
    EXPECT_EQ(b->getBackgroundSprite()->getContentSize(), c.wantBackground);
    EXPECT_EQ(b->getContentSize(), c.wantButton);
    EXPECT_EQ(b->getTitleLabel()->getPosition(), Vec2(c.wantButton.width / 2, c.wantButton.height / 2));
}

// In preferredWidthOnly the missing height is the title's own 20, with no margins added.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlButtonSizing,
    mosaic_params::Values(SizeCase{"adjusted", Size(0, 0), Size(66, 24), Size(66, 24)},
                      SizeCase{"preferredWidthOnly", Size(100, 0), Size(100, 20), Size(100, 20)},
                      SizeCase{"preferredBoth", Size(100, 40), Size(100, 40), Size(100, 40)},
                      SizeCase{"preferredSmallerThanTitle", Size(30, 10), Size(30, 10), Size(50, 20)}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Margins count twice, once for each side: 50 + 2 * 3 = 56 and 20 + 2 * 5 = 30.
TEST_F(ControlButtons, MarginsWidenTheAdjustedBackground) {
    ControlButton* b = fixedButton();
    b->setMargins(3, 5);
    EXPECT_EQ(b->getBackgroundSprite()->getContentSize(), Size(56, 30));
    EXPECT_EQ(b->getHorizontalOrigin(), 3);
    EXPECT_EQ(b->getVerticalMargin(), 5);
}

struct ButtonTouchStep {
    TouchPhase phase;
    float x, y;
};
struct ButtonTouchCase {
    const char* name;
    std::vector<ButtonTouchStep> steps;
    const char* want;
};

class ControlButtonTouches : public ControlButtons, public ::testing::WithParamInterface<ButtonTouchCase> {};

// The 66 x 24 button covers (67..133, 88..112).
TEST_P(ControlButtonTouches, SendTheTouchEventsInOrder) {
    fixedButton();
    for (const ButtonTouchStep& s : GetParam().steps) touch(s.phase, s.x, s.y);
    EXPECT_EQ(log.joined(), GetParam().want);
}

// outAndBack reads as down 1, move inside 2, the move that leaves 16, a move outside 4, the move
// that returns 8, a move inside 2 and release inside 32; a crossing move sends exit or enter in
// place of a drag event. edgeIncluded touches the very corner, 100 + 66 / 2 = 133 and 100 + 24 / 2
// = 112, so the bounds are inclusive.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlButtonTouches,
    mosaic_params::Values(
        ButtonTouchCase{"tap", {{TouchPhase::BEGAN, 100, 100}, {TouchPhase::ENDED, 100, 100}}, "1,32"},
        ButtonTouchCase{"outAndBack",
                        {{TouchPhase::BEGAN, 100, 100},
                         {TouchPhase::MOVED, 102, 100},
                         {TouchPhase::MOVED, 180, 100},
                         {TouchPhase::MOVED, 185, 100},
                         {TouchPhase::MOVED, 110, 100},
                         {TouchPhase::MOVED, 112, 100},
                         {TouchPhase::ENDED, 112, 100}},
                        "1,2,16,4,8,2,32"},
        ButtonTouchCase{"releaseOutside",
                        {{TouchPhase::BEGAN, 100, 100}, {TouchPhase::MOVED, 180, 100}, {TouchPhase::ENDED, 180, 100}},
                        "1,16,64"},
        ButtonTouchCase{"cancelled", {{TouchPhase::BEGAN, 100, 100}, {TouchPhase::CANCELLED, 100, 100}}, "1,128"},
        ButtonTouchCase{"edgeIncluded", {{TouchPhase::BEGAN, 133, 112}, {TouchPhase::ENDED, 133, 112}}, "1,32"},
        ButtonTouchCase{"beganOutside", {{TouchPhase::BEGAN, 140, 100}, {TouchPhase::ENDED, 100, 100}}, ""}),
    [](const ::testing::TestParamInfo<ButtonTouchCase>& info) { return std::string(info.param.name); });

// State and pushed flag switch at once, but the zoom is animated, so the scale is read only after
// some frames.
TEST_F(ControlButtons, ZoomsWhilePressedAndBack) {
    ControlButton* b = fixedButton();
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_TRUE(b->isPushed());
    EXPECT_EQ(b->getState(), Control::State::HIGHLIGHTED);
    frames(6);
    EXPECT_NEAR(b->getScale(), 1.1f, 1e-4);
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_FALSE(b->isPushed());
    EXPECT_EQ(b->getState(), Control::State::NORMAL);
    frames(6);
    EXPECT_NEAR(b->getScale(), 1.0f, 1e-4);
}

TEST_F(ControlButtons, ADisabledButtonRefusesTheTouch) {
    ControlButton* b = fixedButton();
    b->setEnabled(false);
    EXPECT_EQ(b->getState(), Control::State::DISABLED);
    tap(100, 100);
    EXPECT_EQ(log.joined(), "");
}

// Only the grandparent is hidden, so looking at the button's own visibility or its parent's would
// not be enough.
TEST_F(ControlButtons, AHiddenAncestorKeepsTheTouch) {
    Node* holder = Node::create();
    scene->addChild(holder);
    ControlButton* b = ControlButton::create(FixedLabel::create("go", Size(50, 20)), ui::Scale9Sprite::create());
    b->addTargetWithActionForControlEvents(&log, controlSelector(&EventLog::record), kAllButtonEvents);
    b->setPosition(Vec2(100, 100));
    Node* inner = Node::create();
    holder->addChild(inner);
    inner->addChild(b);
    holder->setVisible(false);
    tap(100, 100);
    EXPECT_EQ(log.joined(), "");
}

// Selecting the button in mid-touch ends its highlight. Later moves inside it neither bring the
// highlight back nor send a drag event, yet the release still counts as inside and adds 32.
TEST_F(ControlButtons, ASelectedButtonStaysUnhighlightedWhileTheTouchMoves) {
    ControlButton* b = fixedButton();
    touch(TouchPhase::BEGAN, 100, 100);
    b->setSelected(true);
    touch(TouchPhase::MOVED, 105, 100);
    EXPECT_FALSE(b->isHighlighted());
    touch(TouchPhase::MOVED, 110, 100);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(log.joined(), "1");
    frames(6);
    EXPECT_NEAR(b->getScale(), 1.0f, 1e-4);
    touch(TouchPhase::ENDED, 110, 100);
    EXPECT_EQ(log.joined(), "1,32");
}

// A state with no entry of its own answers with the NORMAL one: SELECTED gives the title from
// creation, and DISABLED gives the normal colour and even the same label object.
TEST_F(ControlButtons, StatesFallBackToTheNormalEntries) {
    ControlButton* b = fixedButton();
    b->setTitleForState("pressed", Control::State::HIGHLIGHTED);
    b->setTitleColorForState(Color3B(10, 20, 30), Control::State::NORMAL);
    EXPECT_EQ(b->getTitleForState(Control::State::HIGHLIGHTED), "pressed");
    EXPECT_EQ(b->getTitleForState(Control::State::SELECTED), "go");
    EXPECT_EQ(b->getTitleColorForState(Control::State::DISABLED), Color3B(10, 20, 30));
    b->setTitleForState("", Control::State::HIGHLIGHTED);
    EXPECT_EQ(b->getTitleForState(Control::State::HIGHLIGHTED), "go");
    b->setTitleForState("", Control::State::NORMAL);
    EXPECT_EQ(b->getTitleForState(Control::State::HIGHLIGHTED), "");
    EXPECT_EQ(b->getTitleLabelForState(Control::State::DISABLED), b->getTitleLabelForState(Control::State::NORMAL));
    EXPECT_NE(b->getTitleLabelForState(Control::State::NORMAL), nullptr);
}

TEST_F(ControlButtons, TheHighlightedTitleShowsWhilePressed) {
    ControlButton* b = fixedButton();
    b->setTitleForState("down", Control::State::HIGHLIGHTED);
    b->setTitleColorForState(Color3B(200, 0, 0), Control::State::HIGHLIGHTED);
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_EQ(b->getState(), Control::State::HIGHLIGHTED);
    EXPECT_TRUE(b->isPushed());
    EXPECT_EQ(b->getCurrentTitle(), "down");
    // The text is reached by a cast across to LabelProtocol, which checks the label in use and not
    // just the stored title.
    EXPECT_EQ(dynamic_cast<LabelProtocol*>(b->getTitleLabel())->getString(), "down");
    EXPECT_EQ(b->getTitleLabel()->getColor(), Color3B(200, 0, 0));
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_EQ(b->getCurrentTitle(), "go");
    EXPECT_EQ(b->getCurrentTitleColor(), Color3B::WHITE);
}

TEST_F(ControlButtons, TheSamePreferredSizeAppliesToANewBackground) {
    ControlButton* b = fixedButton();
    b->setPreferredSize(Size(90, 30));
    ui::Scale9Sprite* next = ui::Scale9Sprite::create();
    next->setPreferredSize(Size(90, 30));
    b->setBackgroundSpriteForState(next, Control::State::NORMAL);
    EXPECT_EQ(b->getBackgroundSprite(), next);
    EXPECT_EQ(next->getContentSize(), Size(90, 30));
    EXPECT_EQ(b->getContentSize(), Size(90, 30));
}

TEST_F(ControlButtons, TitleFromFontNameAndSize) {
    ControlButton* b = placed(ControlButton::create("Play", "Arial", 20));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTitleTTFForState(Control::State::NORMAL), "Arial");
    EXPECT_FLOAT_EQ(b->getTitleTTFSizeForState(Control::State::HIGHLIGHTED), 20.0f);
    // The font decides this size, so it is measured here, and the default margins are added below:
    // 2 * 8 = 16 and 2 * 2 = 4.
    const Size title = b->getTitleLabel()->getBoundingBox().size;
    EXPECT_GT(title.width, 0.0f);
    EXPECT_FLOAT_EQ(b->getContentSize().width, title.width + 16);
    EXPECT_FLOAT_EQ(b->getContentSize().height, title.height + 4);
    tap(100, 100);
    EXPECT_EQ(log.joined(), "1,32");
}

// A plain Node is refused because the title must implement LabelProtocol. The cast selects the
// overload that takes just a background.
TEST_F(ControlButtons, CreateRefusesMissingOrWrongParts) {
    EXPECT_EQ(ControlButton::create(nullptr, ui::Scale9Sprite::create()), nullptr);
    EXPECT_EQ(ControlButton::create(FixedLabel::create("x", Size(5, 5)), nullptr), nullptr);
    EXPECT_EQ(ControlButton::create(Node::create(), ui::Scale9Sprite::create(), false), nullptr);
    EXPECT_EQ(ControlButton::create(static_cast<ui::Scale9Sprite*>(nullptr)), nullptr);
    EXPECT_NE(ControlButton::create(), nullptr);
}

// The pressed background is not in use while the button is in its normal state, but it must take
// colour and opacity all the same, or a press would change the button's look.
TEST_F(ControlButtons, ColourAndOpacityReachEveryStatePart) {
    ControlButton* b = fixedButton();
    ui::Scale9Sprite* pressed = ui::Scale9Sprite::create();
    b->setBackgroundSpriteForState(pressed, Control::State::HIGHLIGHTED);
    b->setColor(Color3B(1, 2, 3));
    b->setOpacity(77);
    EXPECT_EQ(pressed->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(pressed->getOpacity(), 77);
    EXPECT_EQ(b->getTitleLabelForState(Control::State::NORMAL)->getOpacity(), 77);
}

}  // namespace control_button_test
