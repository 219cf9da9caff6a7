/*
 * Declares a clipping layout whose content sits in a separate inner container, so scrolling means
 * changing that container's position while the view stays put. A drag leaves samples of
 * displacement and time from which a velocity can be worked out, and a timed scroll is described
 * by a start position, a delta and an elapsed time. Both are judged against four stored
 * boundaries, with the amount of overshoot cached behind a dirty flag. Listeners hear about
 * movement through one callback slot, and scroll bars hold a link back to the view they follow.
 */
#pragma once

#include <functional>
#include <list>
#include <vector>

#include "engine/ui/Layout.h"

namespace mosaic {
namespace ui {

// A forward declaration is enough here because the class is used just through pointers; code that
// calls methods on a returned bar needs its full definition.
class ScrollViewBar;

// A clipped window onto a larger inner container that the user drags, with
// inertia, optional bouncing at the edges, scroll bars and programmatic
// scrolling to edges, corners and percentages.
class ScrollView : public Layout {
public:
    // The values work as bits: VERTICAL (1) | HORIZONTAL (2) gives BOTH (3). Being a scoped enum,
    // it has to be cast to int before masking, and renumbering would break such tests.
    enum class Direction : int { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class MoveDirection : int { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };
    // The first four values equal those of MoveDirection, and the bounce values are the same plus
    // 5: LEFT is 2, SCROLL_TO_LEFT is 2 and BOUNCE_LEFT is 7. Keep the order aligned if either
    // enum grows.
    enum class EventType : int {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        CONTAINER_MOVED = 9,
        AUTOSCROLL_ENDED = 10
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    static Ref* createInstance();
    ~ScrollView() override;

    bool init() override;
    std::string getDescription() const override { return "ScrollView"; }
    void onEnter() override;
    void update(float dt) override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    // Null until a container has been created, since the field starts as nullptr and is returned
    // unchecked.
    Layout* getInnerContainer() const { return _innerContainer; }

    virtual void stopAutoScroll();
    virtual void scrollToBottom(float timeInSec, bool attenuated);
    virtual void scrollToTop(float timeInSec, bool attenuated);
    virtual void scrollToLeft(float timeInSec, bool attenuated);
    virtual void scrollToRight(float timeInSec, bool attenuated);
    virtual void scrollToTopLeft(float timeInSec, bool attenuated);
    virtual void scrollToTopRight(float timeInSec, bool attenuated);
    virtual void scrollToBottomLeft(float timeInSec, bool attenuated);
    virtual void scrollToBottomRight(float timeInSec, bool attenuated);
    virtual void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    virtual void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    virtual void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    virtual void jumpToBottom();
    virtual void jumpToTop();
    virtual void jumpToLeft();
    virtual void jumpToRight();
    virtual void jumpToTopLeft();
    virtual void jumpToTopRight();
    virtual void jumpToBottomLeft();
    virtual void jumpToBottomRight();
    virtual void jumpToPercentVertical(float percent);
    virtual void jumpToPercentHorizontal(float percent);
    virtual void jumpToPercentBothDirection(const Vec2& percent);

    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& pos);
    const Vec2& getInnerContainerPosition() const;

    // There is a single slot, so a second call replaces the first listener, and passing nullptr
    // clears it. The callback is copied, so anything it captures by pointer or reference must
    // outlive its use here.
    virtual void addEventListener(const ccScrollViewCallback& callback) { _eventCallback = callback; }

    // Declaring one addChild overload hides the inherited ones of that name for calls made through
    // a ScrollView, which is why the variants are redeclared together.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    std::size_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    void onTouchMoved(Touch* touch, Event* unusedEvent) override;
    void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    void onTouchCancelled(Touch* touch, Event* unusedEvent) override;

    // Just sets the flag: the container is not moved and a scroll already running is not stopped
    // by this call.
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    void setTouchTotalTimeThreshold(float threshold) { _touchTotalTimeThreshold = threshold; }
    float getTouchTotalTimeThreshold() const { return _touchTotalTimeThreshold; }
    bool isAutoScrolling() const { return _autoScrolling; }

    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    void setScrollBarPositionFromCorner(const Vec2& positionFromCorner);
    void setScrollBarPositionFromCornerForVertical(const Vec2& positionFromCorner);
    Vec2 getScrollBarPositionFromCornerForVertical() const;
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& positionFromCorner);
    Vec2 getScrollBarPositionFromCornerForHorizontal() const;
    void setScrollBarWidth(float width);
    float getScrollBarWidth() const;
    void setScrollBarColor(const Color3B& color);
    const Color3B& getScrollBarColor() const;
    void setScrollBarOpacity(uint8_t opacity);
    uint8_t getScrollBarOpacity() const;
    void setScrollBarAutoHideEnabled(bool autoHideEnabled);
    bool isScrollBarAutoHideEnabled() const;
    void setScrollBarAutoHideTime(float autoHideTime);
    float getScrollBarAutoHideTime() const;
    // Check the pointer rather than isScrollBarEnabled(): a newly constructed view has the flag
    // true while both bar pointers are still null.
    ScrollViewBar* getVerticalScrollBar() const { return _verticalScrollBar; }
    ScrollViewBar* getHorizontalScrollBar() const { return _horizontalScrollBar; }

    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    void doLayout() override;
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;

    // How far the content would lie outside the window after moving by
    // `addition`: x > 0 its right side inside the right edge, y > 0 its top
    // below the top edge.
    virtual Vec2 howMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO);

protected:
    ScrollView();

    // How far the inner container, moved by `addition`, stands outside the
    // given boundaries; remembered while the addition is zero.
    Vec2 outOfBoundaries(const Vec2& addition, float leftBoundary, float rightBoundary, float topBoundary,
                         float bottomBoundary);

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void onSizeChanged() override;
    void initRenderer() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    virtual void initScrollBar();
    virtual void removeScrollBar();
    virtual void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack);
    virtual void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity);
    virtual bool scrollChildren(const Vec2& deltaMove);
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    virtual float getAutoScrollStopEpsilon() const;

    // Takes a relative move, whereas startAutoScrollToDestination takes a position. From (100, 0)
    // to the destination (100, 50) the matching delta is (0, 50).
    void startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated);
    void startAutoScrollToDestination(const Vec2& des, float timeInSec, bool attenuated);
    void jumpToDestination(const Vec2& des);
    void processAutoScrolling(float deltaTime);
    bool isNecessaryAutoScrollBrake();
    bool startBounceBackIfNeeded();
    // Being const, it can't empty the sample lists, so old samples have to be dropped elsewhere or
    // they would count towards a later drag.
    Vec2 calculateTouchMoveVelocity() const;
    void gatherTouchMove(const Vec2& delta);
    // Both points come back through the pointers, so look at the returned bool before using them.
    bool calculateCurrAndPrevTouchPoints(Touch* touch, Vec3* currPt, Vec3* prevPt);
    Vec2 flattenVectorByDirection(const Vec2& vector) const;
    bool isOutOfBoundary(MoveDirection dir);
    bool isOutOfBoundary();
    void processScrollEvent(MoveDirection dir, bool bounce);
    void dispatchEvent(EventType event);
    long long nowInMilliseconds() const;

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    float _topBoundary = 0.0f;
    float _bottomBoundary = 0.0f;
    float _leftBoundary = 0.0f;
    float _rightBoundary = 0.0f;
    bool _pressed = false;
    // Works out to 0.04375 inch. Being a physical length, it needs converting before it is
    // compared with distances in points or pixels.
    float _childFocusCancelOffsetInInch = 7.0f / 160.0f;
    std::list<Vec2> _touchMoveDisplacements;
    std::list<float> _touchMoveTimeDeltas;
    // Kept as an integer because a float counts whole milliseconds exactly only up to 16,777,216,
    // about 4.7 hours. Subtract two timestamps first, then convert the small difference to float.
    long long _touchMovePreviousTimestamp = 0;
    float _touchTotalTimeThreshold = 0.5f;
    // The auto-scroll fields from here to the braking start position hold one scroll at a time, so
    // starting another overwrites the one in progress.
    bool _autoScrolling = false;
    bool _autoScrollAttenuate = true;
    Vec2 _autoScrollStartPosition;
    // Relative to _autoScrollStartPosition, so the end point is the sum of the two.
    Vec2 _autoScrollTargetDelta;
    float _autoScrollTotalTime = 0.0f;
    // Progress is this value over the total: 0.5 of 2.0 means a quarter of the time has passed. A
    // total of zero must not reach that division.
    float _autoScrollAccumulatedTime = 0.0f;
    bool _autoScrollCurrentlyOutOfBoundary = false;
    bool _autoScrollBraking = false;
    Vec2 _autoScrollBrakingStartPosition;
    bool _inertiaScrollEnabled = true;
    bool _bounceEnabled = false;
    Vec2 _outOfBoundaryAmount;
    // Starts true so that the zero in _outOfBoundaryAmount isn't taken for a computed result. Code
    // that moves or resizes the container, or changes a boundary, has to set it again, or the next
    // query with no addition would see a stale amount.
    bool _outOfBoundaryAmountDirty = true;
    bool _scrollBarEnabled = true;
    ScrollViewBar* _verticalScrollBar = nullptr;
    ScrollViewBar* _horizontalScrollBar = nullptr;
    ccScrollViewCallback _eventCallback;

private:
    // Gives the bar access to protected and private members, including the list below. Friendship
    // isn't inherited, so a class derived from the bar doesn't get it.
    friend class ScrollViewBar;
    // Every bar made for this view, its own and others': the view tells
    // them when it goes, so none reads a freed view.
    std::vector<ScrollViewBar*> _followingBars;
};

}  // namespace ui
}  // namespace mosaic
