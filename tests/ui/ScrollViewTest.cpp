/*
 * Drives a ScrollView and its bars with simulated touches and stepped frames, and compares
 * container positions, event lists and bar geometry with numbers worked out by hand. The base
 * fixture builds a view that records its events in a shared list, which take() reads and empties
 * between steps. In a vertical view the container's y is view height minus inner height while the
 * top is shown, and 0 while the bottom is. Touch samples are spaced with advance(), and frames()
 * lets auto scrolls and fades run at 60 frames per second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"
#include "ui/UiTestSupport.h"

namespace scroll_view_test {

using namespace mosaic;
using namespace mosaic::ui;
using EV = ScrollView::EventType;

class ScrollViews : public uitest::UiSceneTest {
protected:
    // A vertical view 100 wide at (50, y0) with the given heights.
    ScrollView* view(float height, float innerHeight, float y0 = 50.0f) {
        ScrollView* v = ScrollView::create();
        v->setContentSize(Size(100, height));
        v->setPosition(Vec2(50, y0));
        v->setInnerContainerSize(Size(100, innerHeight));
        // Attached after the sizes are set, so those calls leave nothing in the list. With the
        // default y0 a view 100 high covers x 50 to 150 and y 50 to 150, which is where the
        // touches are aimed.
        v->addEventListener([this](Ref*, EV e) { events.push_back(e); });
        scene->addChild(v);
        return v;
    }
    // Swaps the list out, so a call returns what was recorded since the one before. Called bare,
    // it drops earlier events that would otherwise mix with those of the step under test.
    std::vector<EV> take() {
        std::vector<EV> out;
        out.swap(events);
        return out;
    }
    std::vector<EV> events;
};

TEST_F(ScrollViews, ANewScrollViewIsVerticalClippedWithOneBar) {
    ScrollView* v = ScrollView::create();
    EXPECT_EQ(v->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_TRUE(v->isInertiaScrollEnabled());
    EXPECT_FALSE(v->isBounceEnabled());
    EXPECT_TRUE(v->isClippingEnabled());
    EXPECT_FLOAT_EQ(v->getTouchTotalTimeThreshold(), 0.5f);
    EXPECT_NE(v->getVerticalScrollBar(), nullptr);
    EXPECT_EQ(v->getHorizontalScrollBar(), nullptr);
    Layout* inner = v->getInnerContainer();
    EXPECT_EQ(inner->getColor(), Color3B::WHITE);
    EXPECT_FALSE(inner->isTouchEnabled());
    EXPECT_EQ(inner->getLocalZOrder(), 1);
    EXPECT_EQ(inner->getTag(), 1);
    EXPECT_EQ(v->getDescription(), "ScrollView");
}

TEST_F(ScrollViews, TheInnerSizeIsRaisedToTheViewAndItsTopMeetsTheWindowTop) {
    // An inner height of 10 is below the view's 100 and is raised to it. Growing it to 300 puts
    // the container at 100 - 300 = -200, so the added length hangs below the window.
    ScrollView* v = view(100, 10);
    EXPECT_EQ(v->getInnerContainerSize(), Size(100, 100));
    v->setInnerContainerSize(Size(100, 300));
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -200));
}

TEST_F(ScrollViews, MovingTheContainerSendsOneEventAndTheSamePositionNone) {
    ScrollView* v = view(100, 300);
    take();
    v->setInnerContainerPosition(v->getInnerContainerPosition());
    EXPECT_TRUE(take().empty());
    v->setInnerContainerPosition(Vec2(0, -100));
    EXPECT_EQ(take(), (std::vector<EV>{EV::CONTAINER_MOVED}));
}

TEST_F(ScrollViews, PercentDestinationsAndCornerOperationsOnlyForBoth) {
    ScrollView* v = view(100, 300);
    // Percent counts from the top down: y is -200 * (1 - percent / 100), so 100 gives 0 and 0
    // gives -200.
    v->jumpToPercentVertical(100);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0.0f);
    v->jumpToPercentVertical(0);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -200.0f);
    v->jumpToBottomLeft();  // not a two-axis view: ignored
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -200.0f);
    v->jumpToBottom();
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0.0f);

    v->scrollToTopLeft(1.0f, true);
    EXPECT_FALSE(v->isAutoScrolling());
    v->setDirection(ScrollView::Direction::BOTH);
    // With 300 against 100 on both axes, x runs from -200 (right edge shown) to 0 and y from -200
    // (top shown) to 0. The bottom right is therefore (-200, 0) and the top left (0, -200).
    v->setInnerContainerSize(Size(300, 300));
    v->jumpToBottomRight();
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(-200, 0));
    v->scrollToTopLeft(0.5f, true);
    EXPECT_TRUE(v->isAutoScrolling());
    frames(40);
    EXPECT_NEAR(v->getInnerContainerPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(v->getInnerContainerPosition().y, -200.0f, 0.01f);
}

TEST_F(ScrollViews, AZeroDurationScrollArrivesAtOnce) {
    ScrollView* v = view(100, 300);
    take();
    // Progress as elapsed time over duration would be 0 / 0 here. The end event comes first, ahead
    // of any event for the move, and the two frames run later would expose a leftover step as NaN.
    v->scrollToBottom(0.0f, true);
    EXPECT_FALSE(v->isAutoScrolling());
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0.0f);
    const std::vector<EV> got = take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), EV::AUTOSCROLL_ENDED);
    frames(2);
    EXPECT_FALSE(std::isnan(v->getInnerContainerPosition().y));
}

TEST_F(ScrollViews, StoppingAnAutoScrollLeavesTheContentWithoutAnEnd) {
    ScrollView* v = view(100, 300);
    v->scrollToBottom(1.0f, false);
    frames(10);
    v->stopAutoScroll();
    // Emptied after the stop, so the check below covers the ten frames that follow it: neither a
    // move nor an end may arrive in them.
    take();
    const Vec2 at = v->getInnerContainerPosition();
    frames(10);
    EXPECT_EQ(v->getInnerContainerPosition(), at);
    EXPECT_TRUE(take().empty());
}

TEST_F(ScrollViews, ChildrenGoIntoTheInnerContainer) {
    ScrollView* v = view(100, 300);
    Widget* child = Widget::create();
    child->setTag(42);
    // Adding, counting and finding children all go to the inner container. The container itself
    // and the bars are not counted, so the count stays 1 even when the NONE direction shows both
    // bars.
    v->addChild(child);
    EXPECT_EQ(child->getParent(), v->getInnerContainer());
    EXPECT_EQ(v->getChildrenCount(), 1u);
    EXPECT_EQ(v->getChildByTag(42), child);
    v->setDirection(ScrollView::Direction::NONE);
    EXPECT_NE(v->getVerticalScrollBar(), nullptr);
    EXPECT_NE(v->getHorizontalScrollBar(), nullptr);
    EXPECT_EQ(v->getChildrenCount(), 1u);
}

TEST_F(ScrollViews, WithoutBarsTheAccessorsAnswerDefaultsAndSettersDoNothing) {
    ScrollView* v = view(100, 300);
    // From here the view has no bar to ask, so setters must pass over the missing bar and getters
    // answer fixed values. The opacity of 255 is one of these; a real bar starts at 102.
    v->setScrollBarEnabled(false);
    EXPECT_EQ(v->getVerticalScrollBar(), nullptr);
    v->setScrollBarPositionFromCorner(Vec2(5, 5));
    v->setScrollBarPositionFromCornerForVertical(Vec2(5, 5));
    v->setScrollBarPositionFromCornerForHorizontal(Vec2(5, 5));
    v->setScrollBarWidth(3);
    EXPECT_EQ(v->getScrollBarPositionFromCornerForVertical(), Vec2::ZERO);
    EXPECT_EQ(v->getScrollBarPositionFromCornerForHorizontal(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(v->getScrollBarWidth(), 0.0f);
    EXPECT_EQ(v->getScrollBarColor(), Color3B::WHITE);
    EXPECT_EQ(v->getScrollBarOpacity(), 255);
    EXPECT_FALSE(v->isScrollBarAutoHideEnabled());
    EXPECT_FLOAT_EQ(v->getScrollBarAutoHideTime(), 0.0f);
    // A vertical view has no horizontal bar even with bars on.
    v->setScrollBarEnabled(true);
    EXPECT_EQ(v->getScrollBarPositionFromCornerForHorizontal(), Vec2::ZERO);
}

TEST_F(ScrollViews, ACloneKeepsDirectionSizesFlagsAndBarSettings) {
    ScrollView* v = view(100, 300);
    v->setBounceEnabled(true);
    v->setInertiaScrollEnabled(false);
    v->setScrollBarPositionFromCorner(Vec2(7, 9));
    v->setScrollBarWidth(6);
    v->setScrollBarOpacity(10);
    v->jumpToPercentVertical(50);
    auto* copy = dynamic_cast<ScrollView*>(v->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_EQ(copy->getInnerContainerSize(), Size(100, 300));
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_FALSE(copy->isInertiaScrollEnabled());
    EXPECT_EQ(copy->getScrollBarPositionFromCornerForVertical(), Vec2(7, 9));
    EXPECT_NEAR(copy->getScrollBarWidth(), 6.0f, 1e-4);
    EXPECT_EQ(copy->getScrollBarOpacity(), 102);  // the opacity is not copied
}

// ---------------------------------------------------------------- touch

TEST_F(ScrollViews, ADragStopsAtTheBottomAndSendsTheEdgeEventOnce) {
    ScrollView* v = view(100, 150);  // inner y from -50 (top shown) to 0
    take();
    // The content follows the finger one to one: from -50, moves of 20 give -30, -10 and then 10,
    // which is cut to 0 and adds the edge event. The fourth move finds the container already at 0,
    // so nothing is sent.
    touch(TouchPhase::BEGAN, 100, 60);
    const float ys[] = {80, 100, 120, 140};
    std::vector<std::vector<EV>> steps;
    for (float y : ys) {
        advance(0.02);
        touch(TouchPhase::MOVED, 100, y);
        steps.push_back(take());
    }
    EXPECT_EQ(steps[0], (std::vector<EV>{EV::CONTAINER_MOVED, EV::SCROLLING}));
    EXPECT_EQ(steps[1], (std::vector<EV>{EV::CONTAINER_MOVED, EV::SCROLLING}));
    EXPECT_EQ(steps[2], (std::vector<EV>{EV::CONTAINER_MOVED, EV::SCROLLING, EV::SCROLL_TO_BOTTOM}));
    EXPECT_TRUE(steps[3].empty());
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0.0f);
    touch(TouchPhase::ENDED, 100, 140);
}

TEST_F(ScrollViews, AFlingKeepsGoingWithTheVelocityForItsEasedTime) {
    // The container starts at 180 - 5000 = -4820, which leaves the throw room to run out without
    // meeting an edge.
    ScrollView* v = view(180, 5000, 10);
    const float startY = v->getInnerContainerPosition().y;
    touch(TouchPhase::BEGAN, 100, 20);
    for (float y : {45.0f, 70.0f, 95.0f, 120.0f}) {
        advance(0.025);
        touch(TouchPhase::MOVED, 100, y);
    }
    touch(TouchPhase::ENDED, 100, 120);  // 100 points in 0.1 s: 1000 points per second
    EXPECT_TRUE(v->isAutoScrolling());
    take();
    int endedAt = -1;
    // endedAt stays -1 until the end event arrives. The cap of 300 frames stops the loop if it
    // never does, and -1 then fails the lower bound.
    for (int frame = 1; frame <= 300 && endedAt < 0; ++frame) {
        frames(1);
        for (EV e : take())
            if (e == EV::AUTOSCROLL_ENDED) endedAt = frame;
    }
    // sqrt(sqrt(1000 / 5)) = 3.76 s; the eased progress comes within the
    // stop epsilon of its end somewhat before that.
    EXPECT_GE(endedAt, 200);
    // 3.76 s at 60 frames per second is about 226 frames; the lower bound of 200 leaves room for
    // the early stop.
    EXPECT_LE(endedAt, 227);
    // 100 points dragged, then 0.7 x 1000 thrown.
    EXPECT_NEAR(v->getInnerContainerPosition().y, startY + 100.0f + 700.0f, 8.0f);
}

TEST_F(ScrollViews, SlowSamplesGiveNoInertia) {
    ScrollView* v = view(180, 5000, 10);
    touch(TouchPhase::BEGAN, 100, 20);
    // The two samples span 0.6 s, more than the 0.5 a new view reports as its touch time
    // threshold, so the release starts no throw.
    advance(0.3);
    touch(TouchPhase::MOVED, 100, 60);
    advance(0.3);
    touch(TouchPhase::MOVED, 100, 100);
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_FALSE(v->isAutoScrolling());
}

TEST_F(ScrollViews, DraggingPastTheTopWithBounceMovesAtHalfSpeedAndBouncesBack) {
    ScrollView* v = view(100, 150);
    v->setBounceEnabled(true);
    take();
    // The pauses of 0.3 s keep the gesture too slow for a throw, so the release starts the bounce
    // back alone. The first 20 points count in full because the content is still at its limit of
    // -50 when they begin; the next 20 begin outside and count as 10, from -70 to -80.
    touch(TouchPhase::BEGAN, 100, 140);
    advance(0.3);
    touch(TouchPhase::MOVED, 100, 120);  // 20 down: the content's top leaves the window's top
    EXPECT_NEAR(v->getInnerContainerPosition().y, -70.0f, 0.2f);
    advance(0.3);
    touch(TouchPhase::MOVED, 100, 100);  // outside: half speed
    EXPECT_NEAR(v->getInnerContainerPosition().y, -80.0f, 0.2f);
    std::vector<EV> dragged = take();
    EXPECT_NE(std::find(dragged.begin(), dragged.end(), EV::BOUNCE_TOP), dragged.end());
    advance(0.3);
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_TRUE(v->isAutoScrolling());
    frames(70);
    const std::vector<EV> back = take();
    EXPECT_FALSE(v->isAutoScrolling());
    EXPECT_NEAR(v->getInnerContainerPosition().y, -50.0f, 0.01f);
    ASSERT_FALSE(back.empty());
    EXPECT_NE(std::find(back.begin(), back.end(), EV::BOUNCE_TOP), back.end());
    EXPECT_EQ(std::count(back.begin(), back.end(), EV::AUTOSCROLL_ENDED), 1);
    // No bounce event after the end.
    auto ended = std::find(back.begin(), back.end(), EV::AUTOSCROLL_ENDED);
    EXPECT_EQ(std::find(ended, back.end(), EV::BOUNCE_TOP), back.end());
}

TEST_F(ScrollViews, AThrowPastTheEdgeBrakesAndBouncesBack) {
    ScrollView* v = view(100, 150);  // content y from -50 (top shown) to 0
    v->setBounceEnabled(true);
    v->jumpToTop();
    // Three moves of 10 points bring the content from -50 to -20, still inside its range, so the
    // throw and not the drag crosses the edge.
    touch(TouchPhase::BEGAN, 100, 60);
    for (float y : {70.0f, 80.0f, 90.0f}) {
        advance(0.01);
        touch(TouchPhase::MOVED, 100, y);
    }
    touch(TouchPhase::ENDED, 100, 90);  // 3000 points per second upwards
    ASSERT_TRUE(v->isAutoScrolling());
    take();
    float highest = v->getInnerContainerPosition().y;
    int ended = 0;
    // The throw and the bounce back are two auto scrolls, each with its own end event. The loop
    // goes on until nothing scrolls and both ends are counted, or gives up after 400 frames.
    for (int frame = 0; frame < 400 && (v->isAutoScrolling() || ended < 2); ++frame) {
        frames(1);
        highest = std::max(highest, v->getInnerContainerPosition().y);
        for (EV e : take())
            if (e == EV::AUTOSCROLL_ENDED) ++ended;
    }
    // Past the bottom edge, but braked to a small part of the 2100-point throw.
    EXPECT_GT(highest, 0.0f);
    EXPECT_LT(highest, 150.0f);
    // The throw ends, then the bounce back ends with the content's bottom on the edge.
    EXPECT_EQ(ended, 2);
    EXPECT_NEAR(v->getInnerContainerPosition().y, 0.0f, 0.01f);
}

// Puts a clickable child into the view to show when the view takes a touch away from it: the
// button keeps its highlight until then, and afterwards the release no longer clicks.
class ScrollViewButtons : public ScrollViews {
protected:
    Button* buttonIn(ScrollView* v) {
        const std::string file = uitest::uiTestPng("scroll-button.png", 40, 60, {255, 0, 0, 255});
        Button* b = Button::create(file);
        b->setPosition(Vec2(50, 250));  // world (100, 100) while the top is shown
        v->addChild(b);
        b->addClickEventListener([this](Ref*) { ++clicks; });
        return b;
    }
    // How far a finger may move before the view takes over a child's touch. It varies with the
    // device's DPI and the window scale, so the tests derive their moves from it. At a DPI of 160
    // and a scale of 1 it is 7 points: a move of 5.6 (0.8 of it) stays a press, one of 9 scrolls.
    float thresholdPoints() const {
        return 7.0f / 160.0f * static_cast<float>(Device::getDPI()) / harnessPtr->view()->getScaleY();
    }
    int clicks = 0;
};

TEST_F(ScrollViewButtons, ATapStillClicksAndADragPastTheThresholdDoesNot) {
    ScrollView* v = view(100, 300);
    Button* b = buttonIn(v);
    tap(100, 100);
    EXPECT_EQ(clicks, 1);

    // Sideways moves do not count in a vertical view.
    touch(TouchPhase::BEGAN, 100, 100);
    touch(TouchPhase::MOVED, 115, 100);
    EXPECT_TRUE(b->isHighlighted());
    touch(TouchPhase::ENDED, 115, 100);
    EXPECT_EQ(clicks, 2);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -200.0f);

    const float t = thresholdPoints();
    touch(TouchPhase::BEGAN, 100, 100);
    touch(TouchPhase::MOVED, 100, 100 + t * 0.8f);
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -200.0f);
    touch(TouchPhase::MOVED, 100, 100 + t + 2.0f);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_GT(v->getInnerContainerPosition().y, -200.0f);
    touch(TouchPhase::ENDED, 100, 100 + t + 2.0f);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollViewButtons, ANoneDirectionNeverTakesOverAChildsTouch) {
    ScrollView* v = view(100, 300);
    v->setDirection(ScrollView::Direction::NONE);
    Button* b = buttonIn(v);
    touch(TouchPhase::BEGAN, 100, 100);
    // The move is past the threshold, yet the button keeps the touch, since without a direction
    // there is no axis along which a drag could count.
    touch(TouchPhase::MOVED, 100, 100 + thresholdPoints() + 5.0f);
    EXPECT_TRUE(b->isHighlighted());
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- bars

class ScrollBars : public ScrollViews {};

TEST_F(ScrollBars, LengthAndPositionFollowTheWindow) {
    ScrollView* v = view(300, 900, 0);  // 300 high in a 200 high window: only numbers matter
    ScrollViewBar* bar = v->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    v->jumpToTop();
    // The track is 300 - 2 * 20 = 260 long, with 20 kept free at either end. The bar's length is
    // 260 * 300 / 900 = 86.67, and at the top it sits at 20 + 260 - 86.67 = 193.33.
    EXPECT_NEAR(bar->getLength(), 86.67f, 0.01f);
    EXPECT_NEAR(bar->getPositionY(), 193.33f, 0.01f);
    EXPECT_FLOAT_EQ(bar->getPositionX(), 100.0f - 20.0f);
    v->jumpToBottom();
    EXPECT_NEAR(bar->getPositionY(), 20.0f, 0.01f);
    bar->onScrolled(Vec2(0, 10));  // dragged 10 past an edge
    // This matches 260 * 300 / 1100: the 10 points past the edge weigh as much as 200 more points
    // of content.
    EXPECT_NEAR(bar->getLength(), 70.9f, 0.05f);
}

TEST_F(ScrollBars, TheBarFadesOutLinearlyAndStaysWhileTouched) {
    ScrollView* v = view(100, 300);
    ScrollViewBar* bar = v->getVerticalScrollBar();
    frames(30);
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);
    v->jumpToPercentVertical(50);
    EXPECT_EQ(bar->getDisplayedOpacity(), 102);
    frames(6);  // 0.1 s of 0.2
    EXPECT_NEAR(bar->getDisplayedOpacity(), 51, 2);
    // Thirteen frames in all make 0.217 s, just past the hide time.
    frames(7);
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);

    touch(TouchPhase::BEGAN, 100, 60);
    advance(0.5);
    touch(TouchPhase::MOVED, 100, 80);
    // Half a second is well over the hide time, but the fade must wait for the finger to lift.
    frames(30);
    EXPECT_EQ(bar->getDisplayedOpacity(), 102);
    touch(TouchPhase::ENDED, 100, 80);
    frames(30);
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);
}

// A script may change the hide time while the bar fades: whatever number it
// sets (0 makes the fraction left no number), the opacity is the bar's or
// none, never an undefined conversion. A time the countdown never reaches
// (below zero, or no number) keeps the bar as it is.
TEST_F(ScrollBars, HideTimesSetWhileFadingGiveAnOpacity) {
    const struct {
        float hideTime;
        int opacity;
    } cases[] = {{0.0f, 0}, {1e30f, 0}, {INFINITY, 0}, {-1.0f, 102}, {-1e30f, 102}, {NAN, 102}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hideTime);
        ScrollView* v = view(100, 300);
        ScrollViewBar* bar = v->getVerticalScrollBar();
        ASSERT_NE(bar, nullptr);
        v->jumpToPercentVertical(50);
        EXPECT_EQ(bar->getDisplayedOpacity(), 102);
        // Set after the jump, so the countdown is already running from the default time. With 1e30
        // the time left is next to nothing as a fraction of the hide time, which gives opacity 0.
        bar->setAutoHideTime(c.hideTime);
        frames(30);
        EXPECT_EQ(bar->getDisplayedOpacity(), c.opacity);
    }
}

TEST_F(ScrollBars, CornerPositionsWidthAndTheHorizontalBar) {
    ScrollView* v = view(100, 300);
    ScrollViewBar* bar = v->getVerticalScrollBar();
    bar->setPositionFromCorner(Vec2(10, 30));
    EXPECT_EQ(bar->getPositionFromCorner(), Vec2(10, 30));
    v->jumpToBottom();
    EXPECT_FLOAT_EQ(bar->getPositionX(), 90.0f);
    EXPECT_NEAR(bar->getPositionY(), 30.0f, 1e-4);
    bar->setWidth(6);
    EXPECT_NEAR(bar->getWidth(), 6.0f, 1e-4);

    // The new direction drops the vertical bar and brings a horizontal one, turned by 90 degrees.
    // It sits at the default distance of 20 from the bottom, not at the 30 set on the old bar.
    v->setDirection(ScrollView::Direction::HORIZONTAL);
    v->setContentSize(Size(400, 100));
    ScrollViewBar* h = v->getHorizontalScrollBar();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(v->getVerticalScrollBar(), nullptr);
    EXPECT_FLOAT_EQ(h->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(h->getPositionY(), 20.0f);
}

TEST_F(ScrollBars, AnEmptyViewGivesABarOfNoLengthNotNaN) {
    ScrollView* v = ScrollView::create();
    ScrollViewBar* bar = v->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);  // hidden until the first scroll
    // Neither the view nor its container has been given a size, so a length taken from their ratio
    // would be 0 / 0.
    EXPECT_FLOAT_EQ(bar->getLength(), 0.0f);
    EXPECT_FALSE(std::isnan(bar->getPositionY()));
}

// What scripts can make with `new`: a bar constructed but not initialised,
// or initialised without a view. Its operations keep to what it has.
struct ScrollViewTestLooseBar : ScrollViewBar {
    ScrollViewTestLooseBar() : ScrollViewBar(nullptr, ScrollView::Direction::VERTICAL) {}
};

TEST_F(ScrollBars, ABarWithoutImagesOrViewStaysStill) {
    // Made with new, the bar is in no autorelease pool; its one reference is given back by the
    // release() at the end.
    auto* bar = new ScrollViewTestLooseBar();
    EXPECT_FALSE(bar->hasImages());
    bar->setWidth(6);
    EXPECT_FLOAT_EQ(bar->getWidth(), 0.0f);
    bar->onScrolled(Vec2(0, 10));
    EXPECT_FLOAT_EQ(bar->getLength(), 0.0f);
    EXPECT_EQ(bar->getPosition(), Vec2::ZERO);

    ASSERT_TRUE(bar->init()) << "no view to measure is no reason to fail";
    EXPECT_TRUE(bar->hasImages());
    // Now that the images exist a width takes hold, while the position stays at zero for want of a
    // view to follow.
    bar->setWidth(6);
    EXPECT_NEAR(bar->getWidth(), 6.0f, 1e-4);
    bar->onScrolled(Vec2(0, 10));
    EXPECT_EQ(bar->getPosition(), Vec2::ZERO);
    EXPECT_EQ(bar->getDisplayedOpacity(), 102) << "a scroll still shows the bar";
    bar->release();
}

TEST_F(ScrollBars, ABarOutlivingItsViewForgetsIt) {
    ScrollView* v = ScrollView::create();
    // Adds a reference to the one the autorelease pool gives up in clear(), so the view lives
    // until the explicit release().
    v->retain();
    v->setContentSize(Size(100, 100));
    v->setInnerContainerSize(Size(100, 300));
    ScrollViewBar* bar = ScrollViewBar::create(v, ScrollView::Direction::VERTICAL);
    ASSERT_NE(bar, nullptr);
    bar->retain();
    bar->onScrolled(Vec2::ZERO);
    const Vec2 followed = bar->getPosition();
    EXPECT_FLOAT_EQ(followed.x, 80.0f);
    PoolManager::getInstance()->getCurrentPool()->clear();
    // A count of 1 shows that the bar holds no reference to its view. The check is fatal because
    // with a higher count the release() would not destroy the view, and the rest would prove
    // nothing.
    ASSERT_EQ(v->getReferenceCount(), 1u);
    v->release();  // the view goes; the bar made for it stays
    // The bar must have dropped its pointer to the view by now, since following it would read
    // freed memory.
    bar->onScrolled(Vec2(0, 10));
    EXPECT_EQ(bar->getPosition(), followed);
    bar->release();
}

}  // namespace scroll_view_test
