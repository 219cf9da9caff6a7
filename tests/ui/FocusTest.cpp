/*
 * Moves the input focus between widgets laid out in rows and columns, and checks where it lands
 * and how many change events go out. The fixture registers a focus listener that counts into
 * focusEvents; the tests build boxes with its button helper, focus one widget, then either call
 * findNextFocusedWidget directly or send a key through the event dispatcher. The focused widget
 * and the d-pad switch are reached through static Widget calls, so they are shared state and not
 * part of a scene. The last two tests destroy widgets that this state may still refer to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventListenerFocus.h"
#include "engine/ui/HBox.h"
#include "engine/ui/VBox.h"
#include "ui/UiTestSupport.h"

namespace focus_test {

using namespace mosaic;
using namespace mosaic::ui;
using Dir = Widget::FocusDirection;

class Focus : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        uitest::UiSceneTest::SetUp();
        // When the base set-up skips the test, listener stays null, which is why TearDown tests it
        // before removing it.
        if (IsSkipped()) return;
        listener = EventListenerFocus::create();
        listener->onFocusChanged = [this](Widget*, Widget*) { ++focusEvents; };
        harness().director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override {
        // Taken off the dispatcher before the base tears down, because the callback captures this
        // and writes to focusEvents.
        if (listener) harness().director()->getEventDispatcher()->removeEventListener(listener);
        uitest::UiSceneTest::TearDown();
    }
    Widget* button(Layout* parent, float x, float y) {
        Widget* w = Widget::create();
        w->ignoreContentAdaptWithSize(false);
        w->setContentSize(Size(20, 20));
        w->setPosition(Vec2(x, y));
        parent->addChild(w);
        return w;
    }
    void press(EventKeyboard::KeyCode key) {
        // The false makes this a key release. The d-pad tests step the focus with the release
        // alone, without sending a press first.
        EventKeyboard released(key, false);
        harness().director()->getEventDispatcher()->dispatchEvent(&released);
    }
    EventListenerFocus* listener = nullptr;
    int focusEvents = 0;
};

TEST_F(Focus, RequestingTheFocusTwiceSendsOneEvent) {
    HBox* row = HBox::create(Size(100, 20));
    scene->addChild(row);
    Widget* a = button(row, 10, 10);
    a->requestFocus();
    a->requestFocus();
    EXPECT_EQ(focusEvents, 1);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), a);
    EXPECT_TRUE(a->isFocused());
}

struct LoopCase {
    bool loop;
    int wantIndex;
};

class FocusLoop : public Focus, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(FocusLoop, RightOnTheLastButtonWrapsOnlyWithLoopFocus) {
    HBox* row = HBox::create(Size(100, 20));
    row->setLoopFocus(GetParam().loop);
    scene->addChild(row);
    // A braced list is evaluated left to right, so the index in the vector is also the order in
    // which the row received its children.
    std::vector<Widget*> buttons = {button(row, 10, 10), button(row, 40, 10), button(row, 70, 10)};
    buttons[2]->requestFocus();
    // The call both returns the widget found and moves the focus to it, so both are checked. From
    // index 2 a looping row wraps to 0, and without looping the search ends where it began, at 2.
    Widget* next = buttons[2]->findNextFocusedWidget(Dir::RIGHT, buttons[2]);
    EXPECT_EQ(next, buttons[GetParam().wantIndex]);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), buttons[GetParam().wantIndex]);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusLoop, mosaic_params::Values(LoopCase{true, 0}, LoopCase{false, 2}));

TEST_F(Focus, AFocusDisabledButtonIsSkippedWithoutAnEvent) {
    HBox* row = HBox::create(Size(100, 20));
    scene->addChild(row);
    Widget* a = button(row, 10, 10);
    Widget* b = button(row, 40, 10);
    Widget* c = button(row, 70, 10);
    b->setFocusEnabled(false);
    a->requestFocus();
    // Drops the event sent by requestFocus, so the count covers the move alone: going straight
    // from a to c gives 1, while a stop at b would add another.
    focusEvents = 0;
    EXPECT_EQ(a->findNextFocusedWidget(Dir::RIGHT, a), c);
    EXPECT_EQ(focusEvents, 1);
    EXPECT_FALSE(b->isFocused());
}

TEST_F(Focus, DownInASingleRowKeepsTheFocus) {
    HBox* row = HBox::create(Size(100, 20));
    scene->addChild(row);
    Widget* a = button(row, 10, 10);
    button(row, 40, 10);
    a->requestFocus();
    // A row steps sideways, and there is no enclosing box to take a downward step, so the search
    // answers the widget it started from.
    EXPECT_EQ(a->findNextFocusedWidget(Dir::DOWN, a), a);
}

TEST_F(Focus, MovingIntoAColumnPicksTheNearestChild) {
    HBox* root = HBox::create(Size(200, 200));
    scene->addChild(root);
    Widget* left = Widget::create();
    left->ignoreContentAdaptWithSize(false);
    left->setContentSize(Size(20, 20));
    root->addChild(left);
    VBox* column = VBox::create(Size(40, 200));
    root->addChild(column);
    button(column, 0, 0);
    button(column, 0, 0);
    Widget* third = button(column, 0, 0);
    // The column's children need their final places before the third one's world position is read.
    // The lone button is moved after the layout, so that the layout does not overwrite its height.
    root->forceDoLayout();
    column->forceDoLayout();
    // Place the lone button level with the column's third child.
    left->setPosition(Vec2(left->getPositionX(), third->getWorldPosition().y));
    left->requestFocus();
    // The third child wins by distance; entering at the first child would fail here.
    EXPECT_EQ(left->findNextFocusedWidget(Dir::RIGHT, left), third);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), third);
}

TEST_F(Focus, DpadKeysStepAndOtherKeysDoNothing) {
    HBox* row = HBox::create(Size(100, 20));
    scene->addChild(row);
    Widget* a = button(row, 10, 10);
    Widget* b = button(row, 40, 10);
    a->requestFocus();
    Widget::enableDpadNavigation(true);
    press(EventKeyboard::KeyCode::KEY_A);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), a);
    press(EventKeyboard::KeyCode::KEY_DPAD_RIGHT);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), b);
    press(EventKeyboard::KeyCode::KEY_DPAD_LEFT);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), a);
}

TEST_F(Focus, ADestroyedFirstFocusedWidgetIsNeverSteppedFrom) {
    // A layout that keeps the focus for itself becomes the widget the next
    // key steps from, while another widget stays focused; destroying that
    // layout must not leave the controller pointing at it.
    HBox* outer = HBox::create(Size(200, 20));
    outer->setPassFocusToChild(false);
    scene->addChild(outer);
    Widget* a = button(outer, 10, 10);
    HBox* empty = HBox::create(Size(50, 20));
    outer->addChild(empty);
    a->requestFocus();
    Widget::enableDpadNavigation(true);
    press(EventKeyboard::KeyCode::KEY_DPAD_RIGHT);  // the search ends on `outer`
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), a);

    // Keeps the widget alive between leaving one parent and joining the next. The release follows
    // once the scene holds it.
    a->retain();
    outer->removeChild(a);
    scene->addChild(a);
    a->release();
    scene->removeChild(outer);
    // Objects from create() may still be held by the autorelease pool, so clearing it makes the
    // removed layout go away now and not at some later point.
    PoolManager::getInstance()->getCurrentPool()->clear();
    press(EventKeyboard::KeyCode::KEY_DPAD_RIGHT);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), a);
}

TEST_F(Focus, DestroyingTheFocusedWidgetClearsIt) {
    HBox* row = HBox::create(Size(100, 20));
    scene->addChild(row);
    Widget* a = button(row, 10, 10);
    a->requestFocus();
    Widget::enableDpadNavigation(true);
    row->removeChild(a);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr);
    // Nothing is asserted after this key: the step has to cope with there being no focused widget.
    press(EventKeyboard::KeyCode::KEY_DPAD_RIGHT);
}

}  // namespace focus_test
