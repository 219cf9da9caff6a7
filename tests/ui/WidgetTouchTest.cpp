/*
 * Sends touches into a scene and checks which callbacks a widget gives, in which order, and what
 * keeps them from coming. The fixture's makeTarget builds a widget that writes each touch event
 * and click to a shared log, and joined turns that log into one string to compare. The tests vary
 * the surroundings: disabled, hidden or clipping ancestors, a parent that listens in, and a
 * callback that removes the widget.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "ui/UiTestSupport.h"

namespace widget_touch_test {

using namespace mosaic;
using namespace mosaic::ui;

const char* widgetTouchEventName(Widget::TouchEventType t) {
    switch (t) {
        case Widget::TouchEventType::BEGAN: return "began";
        case Widget::TouchEventType::MOVED: return "moved";
        case Widget::TouchEventType::ENDED: return "ended";
        case Widget::TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

// Records what reaches it from the widgets below.
class InterceptRecorder : public Widget {
public:
    static InterceptRecorder* create() {
        auto* w = new InterceptRecorder();
        w->init();
        w->autorelease();
        return w;
    }
    // Records the event and then calls the base version, so the normal handling of an intercepted
    // event still runs.
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override {
        seen.push_back(static_cast<int>(event));
        Widget::interceptTouchEvent(event, sender, touch);
    }
    std::vector<int> seen;
};

class WidgetTouch : public uitest::UiSceneTest {
protected:
    // A 100 x 100 touch widget centred at (100, 100) that logs its events.
    Widget* makeTarget(Node* parent) {
        Widget* w = Widget::create();
        w->ignoreContentAdaptWithSize(false);
        w->setContentSize(Size(100, 100));
        // The position is in the parent's space, so the centre is at world (100, 100) only while
        // the parent sits at the origin. The tests that use another parent place it there or move
        // the target afterwards.
        w->setPosition(Vec2(100, 100));
        w->setTouchEnabled(true);
        w->addTouchEventListener([this](Ref*, Widget::TouchEventType t) { log.push_back(widgetTouchEventName(t)); });
        w->addClickEventListener([this](Ref*) { log.push_back("click"); });
        parent->addChild(w);
        return w;
    }
    std::string joined() const {
        std::string out;
        // The comma goes in front of every entry but the first, and an empty log gives an empty
        // string.
        for (const std::string& s : log) out += (out.empty() ? "" : ",") + s;
        return out;
    }
    std::vector<std::string> log;
};

struct TouchStep {
    TouchPhase phase;
    float x, y;
};
// A touch sequence and the joined log expected from it; an empty string means that no callback
// ran.
struct TouchCase {
    const char* name;
    std::vector<TouchStep> steps;
    const char* want;
};

class WidgetTouchSequence : public WidgetTouch, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(WidgetTouchSequence, GivesTheCallbacksInOrder) {
    makeTarget(scene);
    for (const TouchStep& s : GetParam().steps) touch(s.phase, s.x, s.y);
    EXPECT_EQ(joined(), GetParam().want);
}

// The target covers 50..150 both ways, so x 190 is outside and 51 just inside. Where the finger
// lifts decides the ending: outside it gives canceled and no click, while coming back in before
// lifting still clicks. A touch that begins outside is never picked up, even if it ends on the
// widget.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetTouchSequence,
    mosaic_params::Values(
        TouchCase{"tap", {{TouchPhase::BEGAN, 100, 100}, {TouchPhase::ENDED, 100, 100}}, "began,ended,click"},
        TouchCase{"endOutside",
                  {{TouchPhase::BEGAN, 100, 100}, {TouchPhase::MOVED, 190, 100}, {TouchPhase::ENDED, 190, 100}},
                  "began,moved,canceled"},
        TouchCase{"backInside",
                  {{TouchPhase::BEGAN, 100, 100},
                   {TouchPhase::MOVED, 190, 100},
                   {TouchPhase::MOVED, 120, 100},
                   {TouchPhase::ENDED, 120, 100}},
                  "began,moved,moved,ended,click"},
        TouchCase{"beginOutside", {{TouchPhase::BEGAN, 10, 10}, {TouchPhase::ENDED, 100, 100}}, ""},
        TouchCase{"cancelled", {{TouchPhase::BEGAN, 100, 100}, {TouchPhase::CANCELLED, 100, 100}}, "began,canceled"},
        TouchCase{"nearTheCorner", {{TouchPhase::BEGAN, 51, 51}, {TouchPhase::ENDED, 51, 51}}, "began,ended,click"}));

TEST_F(WidgetTouch, ADisabledAncestorWidgetBlocksTouchesThroughPlainNodes) {
    Widget* outer = Widget::create();
    scene->addChild(outer);
    Node* plain = Node::create();
    outer->addChild(plain);
    outer->setPosition(Vec2::ZERO);
    makeTarget(plain);
    // The plain node between the two has no enabled state of its own, so the check must look past
    // it to the outer widget.
    outer->setEnabled(false);
    tap(100, 100);
    EXPECT_EQ(joined(), "");
    outer->setEnabled(true);
    // The same tap now works, which shows that the silence before came from the disabled ancestor
    // and not from a missed target.
    tap(100, 100);
    EXPECT_EQ(joined(), "began,ended,click");
}

TEST_F(WidgetTouch, AnInvisibleAncestorNodeBlocksTouches) {
    Node* plain = Node::create();
    scene->addChild(plain);
    makeTarget(plain);
    plain->setVisible(false);
    tap(100, 100);
    EXPECT_EQ(joined(), "");
}

TEST_F(WidgetTouch, ATouchOutsideAClippingLayoutAncestorIsNotClaimed) {
    Layout* clip = Layout::create();
    clip->setContentSize(Size(60, 60));
    clip->setPosition(Vec2(50, 50));  // covers (50..110, 50..110)
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    Widget* w = makeTarget(clip);
    // Replaces the position set by makeTarget, as this parent does not sit at the origin.
    w->setPosition(Vec2(50, 50));  // (0..100) in the layout: world 50..150
    tap(130, 130);                 // inside the widget, outside the layout
    EXPECT_EQ(joined(), "");
    // World (80, 80) lies in both the layout's 50..110 and the widget's 50..150, so this tap is
    // claimed.
    tap(80, 80);
    EXPECT_EQ(joined(), "began,ended,click");
}

TEST_F(WidgetTouch, SwallowingIsOnWhenTouchIsTurnedOnAfterAnEarlierRequest) {
    Widget* w = Widget::create();
    w->setSwallowTouches(false);  // no listener yet: not kept
    w->setTouchEnabled(true);
    // Turning touch on switches swallowing on, whatever was asked for before. To let touches
    // through, a caller has to clear the flag afterwards, as the next call does.
    EXPECT_TRUE(w->isSwallowTouches());
    w->setSwallowTouches(false);
    EXPECT_FALSE(w->isSwallowTouches());
    w->setTouchEnabled(false);
    EXPECT_FALSE(w->isSwallowTouches());
}

TEST_F(WidgetTouch, EventsClimbToTheParentWidgetOnlyWhilePropagating) {
    InterceptRecorder* parent = InterceptRecorder::create();
    parent->setPosition(Vec2::ZERO);
    scene->addChild(parent);
    Widget* w = makeTarget(parent);
    touch(TouchPhase::BEGAN, 100, 100);
    touch(TouchPhase::MOVED, 110, 100);
    touch(TouchPhase::ENDED, 110, 100);
    // The numbers are the enum values of began, moved and ended. The parent sees them although the
    // touch hit only its child.
    EXPECT_EQ(parent->seen, (std::vector<int>{0, 1, 2}));

    parent->seen.clear();
    w->setPropagateTouchEvents(false);
    tap(100, 100);
    // The list was cleared before the tap, so being empty means that nothing climbed up this time.
    EXPECT_TRUE(parent->seen.empty());
}

TEST_F(WidgetTouch, ACallbackMayRemoveTheWidget) {
    Widget* w = makeTarget(scene);
    // This takes the place of the click callback from makeTarget, so the log expected below ends
    // without a click entry.
    w->addClickEventListener([](Ref* sender) { static_cast<Node*>(sender)->removeFromParent(); });
    tap(100, 100);
    EXPECT_EQ(joined(), "began,ended");
    EXPECT_EQ(w->getParent(), nullptr);
}

}  // namespace widget_touch_test
