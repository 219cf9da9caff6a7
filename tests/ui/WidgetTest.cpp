/*
 * Tests the base Widget on its own: defaults, size and position rules, flipping, layout
 * parameters, cloning and the press state hooks. ProbeWidget stands in where a test needs a known
 * renderer size or must see which hooks ran; the other tests use a plain Widget. Size and position
 * percentages are measured against the parent widget, so those tests size the parent first and
 * then attach or move the child. Two parameterised suites run tables of cases, one for the size
 * policy and one for sequences of state changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"
#include "ui/UiTestSupport.h"

namespace widget_test {

using namespace mosaic;
using namespace mosaic::ui;

// A widget whose renderer has a fixed size, and that records its hooks.
class ProbeWidget : public Widget {
public:
    // Returns an autoreleased object, so a caller that wants to keep it has to attach it to a
    // parent or retain it. When init fails the object is deleted and the result is null.
    static ProbeWidget* create() {
        auto* w = new ProbeWidget();
        if (w->init()) {
            w->autorelease();
            return w;
        }
        delete w;
        return nullptr;
    }
    // This is the size the widget takes while it ignores the content size set on it; the size
    // cases expect 30 x 20 there.
    Size getVirtualRendererSize() const override { return rendererSize; }
    void onSizeChanged() override {
        // Counts the call and then passes it on, so the normal reaction to a size change still
        // happens.
        ++sizeChanges;
        Widget::onSizeChanged();
    }
    // Each hook appends one letter, which keeps the order and the repeats: a press and release
    // reads PN.
    void onPressStateChangedToNormal() override { hooks += "N"; }
    void onPressStateChangedToPressed() override { hooks += "P"; }
    void onPressStateChangedToDisabled() override { hooks += "D"; }

    Size rendererSize = Size(30.0f, 20.0f);
    int sizeChanges = 0;
    std::string hooks;
};

class WidgetBasics : public uitest::UiSceneTest {};

TEST_F(WidgetBasics, ANewWidgetHasTheDocumentedDefaults) {
    Widget* w = Widget::create();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isTouchEnabled());
    EXPECT_TRUE(w->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(w->getBrightStyle(), Widget::BrightStyle::NORMAL);
    EXPECT_EQ(w->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(w->isSwallowTouches());
    EXPECT_TRUE(w->isPropagateTouchEvents());
    EXPECT_EQ(w->getDescription(), "Widget");
}

TEST_F(WidgetBasics, SettingTheSameContentSizeTwiceReportsOneChange) {
    ProbeWidget* w = ProbeWidget::create();
    w->ignoreContentAdaptWithSize(false);
    // Creation and the call above may already have reported changes, so the test compares against
    // this count and not against zero.
    const int before = w->sizeChanges;
    w->setContentSize(Size(40, 40));
    w->setContentSize(Size(40, 40));
    EXPECT_EQ(w->sizeChanges, before + 1);
}

// One row of the size table: the inputs, then the content size, custom size and percent expected
// after the widget has joined its parent.
struct SizeCase {
    Widget::SizeType type;
    bool ignore;
    Size parent;
    Vec2 percent;       // used with the percent type
    Size custom;        // used with the absolute type
    Size wantContent;
    Size wantCustom;
    Vec2 wantPercent;
};

class WidgetSizePolicy : public uitest::UiSceneTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WidgetSizePolicy, EnteringTheStageAppliesTheParentSize) {
    const SizeCase& c = GetParam();
    Widget* parent = Widget::create();
    parent->ignoreContentAdaptWithSize(false);
    parent->setContentSize(c.parent);
    scene->addChild(parent);

    ProbeWidget* w = ProbeWidget::create();
    w->ignoreContentAdaptWithSize(false);
    // The custom size is set only for the absolute type; percent cases must get theirs from the
    // parent.
    if (c.type == Widget::SizeType::ABSOLUTE) w->setContentSize(c.custom);
    w->setSizeType(c.type);
    w->setSizePercent(c.percent);
    // Set after the size inputs and before the widget is attached, so the case's own flag is in
    // force when the parent size is applied.
    w->ignoreContentAdaptWithSize(c.ignore);
    // The parent is already in the scene with its final size, so this call is what applies it. For
    // the first case 400 x 0.5 = 200 and 200 x 0.25 = 50; for the absolute case 80 / 400 and 40 /
    // 200 both give 0.2.
    parent->addChild(w);

    EXPECT_FLOAT_EQ(w->getContentSize().width, c.wantContent.width);
    EXPECT_FLOAT_EQ(w->getContentSize().height, c.wantContent.height);
    EXPECT_FLOAT_EQ(w->getCustomSize().width, c.wantCustom.width);
    EXPECT_FLOAT_EQ(w->getCustomSize().height, c.wantCustom.height);
    EXPECT_FLOAT_EQ(w->getSizePercent().x, c.wantPercent.x);
    EXPECT_FLOAT_EQ(w->getSizePercent().y, c.wantPercent.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetSizePolicy,
    mosaic_params::Values(
        // percent of a 400 x 200 parent
        SizeCase{Widget::SizeType::PERCENT, false, Size(400, 200), Vec2(0.5f, 0.25f), Size(), Size(200, 50),
                 Size(200, 50), Vec2(0.5f, 0.25f)},
        // ignore size keeps the renderer's size, the custom size still follows
        SizeCase{Widget::SizeType::PERCENT, true, Size(400, 200), Vec2(0.5f, 0.25f), Size(), Size(30, 20),
                 Size(200, 50), Vec2(0.5f, 0.25f)},
        // a parent 0 wide gives width 0
        SizeCase{Widget::SizeType::PERCENT, false, Size(0, 200), Vec2(0.5f, 0.25f), Size(), Size(0, 50), Size(0, 50),
                 Vec2(0.5f, 0.25f)},
        // absolute sizes report their percent of the parent
        SizeCase{Widget::SizeType::ABSOLUTE, false, Size(400, 200), Vec2(), Size(80, 40), Size(80, 40), Size(80, 40),
                 Vec2(0.2f, 0.2f)},
        // a zero parent gives a zero percent, never a division by zero
        SizeCase{Widget::SizeType::ABSOLUTE, false, Size(0, 0), Vec2(), Size(80, 40), Size(80, 40), Size(80, 40),
                 Vec2(0, 0)}));

TEST_F(WidgetBasics, PositionPercentFollowsTheParentWidgetAndIsZeroForAZeroWideParent) {
    Widget* parent = Widget::create();
    parent->ignoreContentAdaptWithSize(false);
    parent->setContentSize(Size(200, 100));
    scene->addChild(parent);
    Widget* w = Widget::create();
    parent->addChild(w);
    w->setPosition(Vec2(50, 25));
    // 50 of 200 across and 25 of 100 up are both a quarter.
    EXPECT_EQ(w->getPositionPercent(), Vec2(0.25f, 0.25f));

    parent->setContentSize(Size(0, 100));
    w->setPosition(Vec2(10, 10));
    // One zero side is enough to clear both parts: the height is still 100, yet y reads 0 and not
    // 0.1.
    EXPECT_EQ(w->getPositionPercent(), Vec2(0, 0));

    parent->setContentSize(Size(200, 100));
    w->setPositionType(Widget::PositionType::PERCENT);
    w->setPositionPercent(Vec2(0.5f, 0.5f));
    // Here the position is derived from the percent: half of 200 x 100 is (100, 50).
    EXPECT_EQ(w->getPosition(), Vec2(100, 50));
}

TEST_F(WidgetBasics, FlippingKeepsTheReportedScaleAndNegatesTheNodeScale) {
    Widget* w = Widget::create();
    w->setScaleX(2.0f);
    w->setFlippedX(true);
    EXPECT_FLOAT_EQ(w->getScaleX(), 2.0f);
    // The qualified call reads the scale stored in the node, where the flip is kept as a minus
    // sign. The widget's own getter hides that sign.
    EXPECT_FLOAT_EQ(w->Node::getScaleX(), -2.0f);
    w->setScaleY(3.0f);
    w->setFlippedY(true);
    EXPECT_FLOAT_EQ(w->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(w->Node::getScaleY(), -3.0f);
    w->setFlippedX(false);
    EXPECT_FLOAT_EQ(w->Node::getScaleX(), 2.0f);
}

TEST_F(WidgetBasics, ASecondLayoutParameterOfTheSameTypeReplacesTheFirst) {
    Widget* w = Widget::create();
    LinearLayoutParameter* first = LinearLayoutParameter::create();
    LinearLayoutParameter* second = LinearLayoutParameter::create();
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    w->setLayoutParameter(first);
    w->setLayoutParameter(relative);
    // With parameters of two types set, the getter gives the one set last.
    EXPECT_EQ(w->getLayoutParameter(), relative);
    w->setLayoutParameter(second);
    EXPECT_EQ(w->getLayoutParameter(), second);
    w->setLayoutParameter(nullptr);
    // Passing null is ignored and does not clear the parameter.
    EXPECT_EQ(w->getLayoutParameter(), second);
}

TEST_F(WidgetBasics, CloneCopiesWidgetChildrenAndTheTouchCallbacksOnly) {
    Widget* model = Widget::create();
    model->addChild(Widget::create());
    model->addChild(Widget::create());
    model->addChild(Node::create());
    model->setTouchEnabled(true);
    // Made different from what a freshly touch-enabled widget has, so the check on the copy can
    // tell a copied flag from a default one.
    model->setSwallowTouches(false);
    model->setTag(7);
    model->setName("model");
    // Both counters are captured by reference, and a copied callback would still add to the same
    // counter.
    int touches = 0;
    int studio = 0;
    model->addTouchEventListener([&](Ref*, Widget::TouchEventType) { ++touches; });
    model->addCCSEventListener([&](Ref*, int) { ++studio; });
    auto* parameter = LinearLayoutParameter::create();
    parameter->setMargin(Margin(1, 2, 3, 4));
    model->setLayoutParameter(parameter);

    Widget* copy = model->clone();
    ASSERT_NE(copy, nullptr);
    // The model has three children, but the plain Node is left out of the copy.
    EXPECT_EQ(copy->getChildrenCount(), 2u);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getName(), "model");
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_TRUE(copy->isSwallowTouches());  // the flag is not copied
    auto* copiedParameter = dynamic_cast<LinearLayoutParameter*>(copy->getLayoutParameter());
    ASSERT_NE(copiedParameter, nullptr);
    // The parameter is duplicated, not shared: another object with the same margins.
    EXPECT_NE(copiedParameter, parameter);
    EXPECT_EQ(copiedParameter->getMargin().bottom, 4.0f);

    // The touch callback came along, the studio callback did not: a tap on
    // the copy reaches the first only.
    scene->addChild(copy);
    copy->setContentSize(Size(50, 50));
    copy->setPosition(Vec2(100, 100));
    tap(100, 100);
    // A tap gives two touch events, began and ended. The model is not in the scene, so both come
    // from the copy.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(studio, 0);
}

TEST_F(WidgetBasics, WithTheLayoutComponentPercentsGoThroughIt) {
    Widget* parent = Widget::create();
    parent->ignoreContentAdaptWithSize(false);
    parent->setContentSize(Size(400, 200));
    scene->addChild(parent);
    Widget* w = Widget::create();
    w->ignoreContentAdaptWithSize(false);
    parent->addChild(w);
    w->setLayoutComponentEnabled(true);
    w->setSizePercent(Vec2(0.25f, 0.5f));
    // A quarter of 400 and half of 200 both come to 100.
    EXPECT_EQ(w->getContentSize(), Size(100, 100));
    EXPECT_EQ(w->getSizePercent(), Vec2(0.25f, 0.5f));
    w->setPositionType(Widget::PositionType::PERCENT);
    w->setPositionPercent(Vec2(0.5f, 0.5f));
    EXPECT_EQ(w->getPosition(), Vec2(200, 100));
    // The component can be found on the widget under this fixed name once it has been enabled.
    EXPECT_NE(w->getComponent("__ui_layout"), nullptr);
}

struct StateCase {
    const char* name;
    std::vector<int> steps;  // 0 bright off, 1 bright on, 2 highlight on, 3 highlight off, 4 disable, 5 enable
    const char* hooks;
};

class WidgetStates : public uitest::UiSceneTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(WidgetStates, PressStateHooksFollowBrightAndHighlight) {
    ProbeWidget* w = ProbeWidget::create();
    // Drops whatever creation recorded, so the string holds only the hooks caused by the steps.
    w->hooks.clear();
    for (int step : GetParam().steps) {
        switch (step) {
            case 0: w->setBright(false); break;
            case 1: w->setBright(true); break;
            case 2: w->setHighlighted(true); break;
            case 3: w->setHighlighted(false); break;
            case 4: w->setEnabled(false); break;
            case 5: w->setEnabled(true); break;
        }
    }
    EXPECT_EQ(w->hooks, GetParam().hooks);
}

// Highlighting twice gives one P, because an unchanged highlight is ignored, but setting bright
// twice gives NN, as each call runs the hook again. While the widget is disabled, switching the
// highlight on or off reports D, so the steps 4, 2, 3 read DDD.
INSTANTIATE_TEST_SUITE_P(Cases, WidgetStates,
                         mosaic_params::Values(StateCase{"press", {2, 3}, "PN"},
                                           StateCase{"pressTwice", {2, 2, 3}, "PN"},
                                           StateCase{"brightAgain", {1, 1}, "NN"},
                                           StateCase{"disabledPress", {4, 2, 3}, "DDD"},
                                           StateCase{"reenable", {4, 5}, "DN"},
                                           StateCase{"dimmed", {0}, "D"}));

}  // namespace widget_test
