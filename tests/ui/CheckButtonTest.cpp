/*
 * Drives check boxes, radio buttons and radio groups on a live test scene with simulated touches,
 * then reads back selection state, sprite visibility and scale. Listeners on the widgets push
 * short strings into one shared log, so a single vector comparison checks both which events fired
 * and their order. The radio fixture extends the check box fixture and reuses its images and log.
 * Where setup steps may already have written entries, the log is cleared first, so the comparison
 * covers just the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/RadioButton.h"
#include "ui/UiTestSupport.h"

namespace check_button_test {

using namespace mosaic;
using namespace mosaic::ui;

class CheckButtons : public uitest::UiSceneTest {
protected:
    // Tests call these helpers again inside expectations, so the same arguments have to give the
    // same path each time.
    std::string bg() { return uitest::uiTestPng("check-bg.png", 40, 40, {255, 0, 0, 255}); }
    std::string cross() { return uitest::uiTestPng("check-cross.png", 40, 40, {0, 255, 0, 255}); }
    std::string other() { return uitest::uiTestPng("check-other.png", 40, 40, {0, 0, 255, 255}); }
    std::vector<std::string> log;
};

TEST_F(CheckButtons, ANewCheckBoxIsUnselectedWithTheCrossHidden) {
    CheckBox* box = CheckBox::create(bg(), cross());
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    EXPECT_EQ(box->getDescription(), "CheckBox");
    EXPECT_EQ(box->getContentSize(), Size(40, 40));
    EXPECT_EQ(box->getBackNormalFile().file, bg());
    EXPECT_EQ(box->getBackPressedFile().file, "");
}

// The touch listener runs before the state changes, hence "ended" ahead of "selected". The second
// touch starts on the box and lifts 80 points away on both axes, outside a 40-point box. The touch
// listener then gets CANCELED, yet the box still toggles back to unselected.
TEST_F(CheckButtons, EveryTouchEndTogglesEvenOutside) {
    CheckBox* box = CheckBox::create(bg(), cross());
    box->setPosition(Vec2(100, 100));
    scene->addChild(box);
    box->addEventListener([this](Ref*, CheckBox::EventType t) {
        log.push_back(t == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    box->addTouchEventListener([this](Ref*, Widget::TouchEventType t) {
        if (t == Widget::TouchEventType::ENDED) log.push_back("ended");
        if (t == Widget::TouchEventType::CANCELED) log.push_back("canceled");
    });
    tap(100, 100);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
    touch(TouchPhase::BEGAN, 100, 100);
    touch(TouchPhase::MOVED, 180, 180);
    touch(TouchPhase::ENDED, 180, 180);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"ended", "selected", "canceled", "unselected"}));
}

TEST_F(CheckButtons, PressingWithoutASelectedBackgroundAddsTheZoomToTheFittedScale) {
    CheckBox* box = CheckBox::create(bg(), cross());
    // With adaptation off, the content size may differ from the 40 by 40 image, and the background
    // is stretched to fit: 80/40 = 2.0 across and 20/40 = 0.5 down.
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(Size(80, 20));
    box->setPosition(Vec2(100, 100));
    scene->addChild(box);
    frames(1);
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleY(), 0.5f);
    touch(TouchPhase::BEGAN, 100, 100);
    // The zoom is an addition of 0.1 on each axis, not a factor: 2.0 becomes 2.1 and 0.5 becomes
    // 0.6. Multiplying by 1.1 would give 2.2 and 0.55.
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleX(), 2.1f);
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleY(), 0.6f);
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_FLOAT_EQ(box->getRendererBackground()->getScaleX(), 2.0f);
}

TEST_F(CheckButtons, DisabledWithoutDisabledImagesIsGreyAndShowsNoCross) {
    CheckBox* box = CheckBox::create(bg(), cross());
    // Selecting first makes the cross visible, so the hidden cross below is the result of
    // disabling. The visible flag passes to the disabled cross sprite, which was given no image
    // here.
    box->setSelected(true);
    box->setEnabled(false);
    GLProgramState* grey = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_GRAYSCALE);
    EXPECT_EQ(box->getRendererBackground()->getGLProgramState(), grey);
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    EXPECT_TRUE(box->getRendererFrontCrossDisabled()->isVisible());

    // With disabled images supplied, the normal background is hidden and the disabled one takes
    // its place, instead of the normal one turning grey.
    CheckBox* full = CheckBox::create(bg(), "", cross(), other(), other());
    full->setEnabled(false);
    EXPECT_FALSE(full->getRendererBackground()->isVisible());
    EXPECT_TRUE(full->getRendererBackgroundDisabled()->isVisible());
}

class RadioButtons : public CheckButtons {
protected:
    // Buttons share y = 100, and the x values used are 60 apart for 40-point images, so a tap at
    // one centre cannot hit a neighbour. The scene is the parent; joining a group is a separate
    // step.
    RadioButton* radio(const std::string& name, float x) {
        RadioButton* r = RadioButton::create(bg(), cross());
        r->setName(name);
        r->setPosition(Vec2(x, 100));
        scene->addChild(r);
        r->addEventListener([this](RadioButton* b, RadioButton::EventType t) {
            log.push_back(b->getName() + (t == RadioButton::EventType::SELECTED ? ":selected" : ":unselected"));
        });
        return r;
    }
    // The group logs name and index but drops its event type. A report without a button is written
    // as "none", which avoids calling getName() on null.
    RadioButtonGroup* group() {
        RadioButtonGroup* g = RadioButtonGroup::create();
        scene->addChild(g);
        g->addEventListener([this](RadioButton* b, int index, RadioButtonGroup::EventType) {
            log.push_back("group:" + (b ? b->getName() : std::string("none")) + ":" + std::to_string(index));
        });
        return g;
    }
};

// Adding the first button selects it without any event. A tap on b then reports in a fixed order:
// the new button, the old button, and last the group with the new index.
TEST_F(RadioButtons, TheFirstButtonIsSelectedSilentlyAndATouchSwitchesInOrder) {
    RadioButtonGroup* g = group();
    RadioButton* a = radio("a", 40);
    RadioButton* b = radio("b", 100);
    RadioButton* c = radio("c", 160);
    g->addRadioButton(a);
    g->addRadioButton(b);
    g->addRadioButton(c);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(g->getSelectedButtonIndex(), 0);
    EXPECT_TRUE(log.empty());

    tap(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"b:selected", "a:unselected", "group:b:1"}));
    EXPECT_EQ(g->getSelectedButtonIndex(), 1);

    log.clear();
    // Unlike a check box, a selected radio button does not toggle off when tapped.
    tap(100, 100);  // the selected button again
    EXPECT_TRUE(log.empty());

    g->setSelectedButton(b);  // the group reports even without a change
    EXPECT_EQ(log, (std::vector<std::string>{"group:b:1"}));
}

TEST_F(RadioButtons, RemovingTheSelectedButtonSelectsTheFirstSilently) {
    RadioButtonGroup* g = group();
    RadioButton* a = radio("a", 40);
    RadioButton* b = radio("b", 100);
    g->addRadioButton(a);
    g->addRadioButton(b);
    // Suppresses the group's report only; a button that loses its selection still logs that
    // itself, as the entry after the removal shows. Clearing the log drops whatever this setup
    // step wrote.
    g->setSelectedButtonWithoutEvent(b);
    log.clear();
    g->removeRadioButton(b);
    EXPECT_EQ(b->getGroup(), nullptr);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(log, (std::vector<std::string>{"b:unselected"}));
    // One button is left, so index 1 is just past the end and -1 just before the start; both give
    // null.
    EXPECT_EQ(g->getRadioButtonByIndex(1), nullptr);
    EXPECT_EQ(g->getRadioButtonByIndex(-1), nullptr);
}

TEST_F(RadioButtons, AnEmptySelectionWhenAllowed) {
    RadioButtonGroup* g = group();
    // Has to come before the first add, which would otherwise select the button.
    g->setAllowedNoSelection(true);
    RadioButton* a = radio("a", 40);
    g->addRadioButton(a);
    EXPECT_FALSE(a->isSelected());
    g->setSelectedButtonWithoutEvent(a);
    log.clear();
    g->setSelectedButtonWithoutEvent(nullptr);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(g->getSelectedButtonIndex(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:unselected"}));
    g->setAllowedNoSelection(false);  // selects the first, with events
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(log.back(), "group:a:0");
}

TEST_F(RadioButtons, IndicesOutsideTheListAreIgnored) {
    RadioButtonGroup* g = group();
    RadioButton* a = radio("a", 40);
    g->addRadioButton(a);
    log.clear();
    // With one button the valid index is 0. The calls try far past the end, below zero, and 1, the
    // first invalid index; the selection stays where it was.
    g->setSelectedButton(5);
    g->setSelectedButton(-1);
    g->setSelectedButtonWithoutEvent(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g->getSelectedButtonIndex(), 0);
}

TEST_F(RadioButtons, AButtonOutlivingItsGroupNeverCallsIntoIt) {
    RadioButton* a = radio("a", 40);
    RadioButton* b = radio("b", 100);
    {
        RadioButtonGroup* g = RadioButtonGroup::create();
        // This group is not put on the scene, so the retain and the pool hold it. Clearing the
        // pool drops one reference and the release drops the last, destroying the group right
        // here. Without the clear it would still be alive during the checks below. The buttons
        // survive the clear because the scene holds them.
        g->retain();
        g->addRadioButton(a);
        g->addRadioButton(b);
        EXPECT_EQ(b->getGroup(), g);
        PoolManager::getInstance()->getCurrentPool()->clear();
        g->release();  // the group dies, the buttons stay on stage
    }
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_EQ(b->getGroup(), nullptr);
    tap(100, 100);  // would call the destroyed group
    EXPECT_TRUE(b->isSelected());
    // No group is left to deselect a, so b's own event is the single entry.
    EXPECT_EQ(log, (std::vector<std::string>{"b:selected"}));
}

// A clone takes over the selected state but not the membership, so the group's count stays at 1.
TEST_F(RadioButtons, ACloneStartsWithoutAGroup) {
    RadioButtonGroup* g = group();
    RadioButton* a = radio("a", 40);
    g->addRadioButton(a);
    auto* copy = dynamic_cast<RadioButton*>(a->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getGroup(), nullptr);
    EXPECT_TRUE(copy->isSelected());
    EXPECT_EQ(g->getNumberOfRadioButtons(), 1);
}

}  // namespace check_button_test
