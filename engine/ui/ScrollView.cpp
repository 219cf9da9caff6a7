/*
 * Shows a clipped window onto a larger inner container and scrolls by moving that container, which
 * also holds the children added to the view. Touches come in directly or from a child through
 * interceptTouchEvent; both routes share the press, move and release logic, where a drag goes
 * through scrollChildren and a release may start a bounce back or an inertia scroll. Timed scrolls
 * only record a start, a distance and a duration, and update advances them once a frame. The moves
 * end in setInnerContainerPosition, which marks the cached out-of-boundary amount dirty and sends
 * the events, so changing the container's position by another way would leave that cache stale.
 */
#include "engine/ui/ScrollView.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "engine/actions/TweenFunction.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ObjectFactory.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/Touch.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/ui/ScrollViewBar.h"

namespace mosaic {
namespace ui {

// Constructed during static initialisation, which pairs the type name with its creator without an
// explicit registration call.
static ObjectFactory::TypeEntry scrollViewTypeEntry("ScrollView", &ScrollView::createInstance);

namespace {
// The number of latest moves a release velocity is worked out from; gatherTouchMove drops the
// older ones.
const int kScrollViewVelocitySamples = 5;
// While braking, scroll time runs 1 / 0.05 = 20 times faster and the distance past the crossing
// point shrinks to 5 percent.
const float kScrollViewOutOfBoundaryBrakingFactor = 0.05f;
// In seconds, whatever the distance to travel back.
const float kScrollViewBounceBackDuration = 1.0f;

// Both axes must be within the tolerance, so rounding left over from a finished bounce does not
// count as being outside.
bool scrollViewFltEqualZero(const Vec2& point) {
    return std::fabs(point.x) <= 0.0001f && std::fabs(point.y) <= 0.0001f;
}

// Turns points into pixels with the view's scale, then divides by the dots per inch: 80 points at
// scale 2 on a 160 dpi screen are 1 inch. With no GL view yet the scale is taken as 1.
float scrollViewPointsToInches(const Vec2& v) {
    GLView* glView = Director::getInstance()->getOpenGLView();
    const float sx = glView ? glView->getScaleX() : 1.0f;
    const float sy = glView ? glView->getScaleY() : 1.0f;
    int dpi = Device::getDPI();
    // An unknown density must not reach the divisions below as zero or a negative number.
    if (dpi <= 0) dpi = 160;
    return Vec2(v.x * sx / dpi, v.y * sy / dpi).length();
}
}  // namespace

ScrollView::ScrollView() {
    setTouchEnabled(true);
    _propagateTouchEvents = false;
}

ScrollView::~ScrollView() {
    // The bars refer back to the view by raw pointer. Clearing it keeps a bar that outlives the
    // view from following a dangling one.
    for (ScrollViewBar* bar : _followingBars) bar->_parent = nullptr;
}

ScrollView* ScrollView::create() {
    return initAutoreleased(new (std::nothrow) ScrollView(), [](ScrollView& view) { return view.init(); });
}

Ref* ScrollView::createInstance() { return create(); }

// Uses the inner container straight after the base init, so initRenderer must have made it by the
// time that returns true.
bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    // The container lies over the view's whole area; touches are meant for the view itself, which
    // moves the container in response.
    _innerContainer->setTouchEnabled(false);
    if (_scrollBarEnabled) initScrollBar();
    return true;
}

void ScrollView::initRenderer() {
    Layout::initRenderer();
    _innerContainer = Layout::create();
    // Without a container there is nothing to set up or add.
    if (!partsMade({_innerContainer})) return;
    _innerContainer->setColor(Color3B::WHITE);
    _innerContainer->setOpacity(255);
    // Colour and opacity set on the view reach the children only through the container, so it has
    // to pass them on.
    _innerContainer->setCascadeColorEnabled(true);
    _innerContainer->setCascadeOpacityEnabled(true);
    // Has to be a protected child: this class's addChild forwards to the container, which would
    // then be added to itself. Its order of 1 keeps it below the scroll bars, which use 2.
    addProtectedChild(_innerContainer, 1, 1);
}

void ScrollView::onEnter() {
    // A script that handles the event replaces the whole native step, including the scheduling of
    // update below.
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Layout::onEnter();
    // Without a scheduled update, timed scrolls, bounce backs and inertia would be started but
    // never advance.
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    if (_autoScrolling) processAutoScrolling(dt);
}

long long ScrollView::nowInMilliseconds() const {
    // The director's clock: the system clock, or the fixed step of a
    // headless run, so touch speeds and frames agree.
    return Director::getInstance()->getClockTimeInMilliseconds();
}

// ---------------------------------------------------------------- children

void ScrollView::addChild(Node* child) { ScrollView::addChild(child, child->getLocalZOrder(), child->getTag()); }
// The tag is read from the child here, so the child must not be null.
void ScrollView::addChild(Node* child, int localZOrder) { ScrollView::addChild(child, localZOrder, child->getTag()); }
// Children go to the container so that they move with it and are laid out by it.
void ScrollView::addChild(Node* child, int localZOrder, int tag) { _innerContainer->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _innerContainer->addChild(child, localZOrder, name);
}
void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }
void ScrollView::removeChild(Node* child, bool cleanup) { _innerContainer->removeChild(child, cleanup); }
// This is the container's list: the container itself and the scroll bars, being protected children
// of the view, do not appear in it.
Vector<Node*>& ScrollView::getChildren() { return _innerContainer->getChildren(); }
const Vector<Node*>& ScrollView::getChildren() const { return _innerContainer->getChildren(); }
std::size_t ScrollView::getChildrenCount() const { return _innerContainer->getChildrenCount(); }
Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }

// The layout type belongs to the container because that is where the children to arrange are.
void ScrollView::setLayoutType(Type type) { _innerContainer->setLayoutType(type); }
Layout::Type ScrollView::getLayoutType() const { return _innerContainer->getLayoutType(); }
// Only clears the flag; arranging the children is left to the container, which has the layout
// type.
void ScrollView::doLayout() { _doLayoutDirty = false; }

Widget* ScrollView::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    // In a linear layout the container knows the order of the children, so it picks the next one;
    // otherwise the plain widget search is used.
    if (getLayoutType() == Type::VERTICAL || getLayoutType() == Type::HORIZONTAL)
        return _innerContainer->findNextFocusedWidget(direction, current);
    return Widget::findNextFocusedWidget(direction, current);
}

// ---------------------------------------------------------------- inner container

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The top and right limits follow the view's size; the left and bottom ones are not touched
    // here.
    _topBoundary = _contentSize.height;
    _rightBoundary = _contentSize.width;
    const Size innerSize = _innerContainer->getContentSize();
    // Keeps the container at least as large as the view on both axes. A 300 x 200 view with a 100
    // x 500 container gets one of 300 x 500.
    _innerContainer->setContentSize(
        Size(std::max(innerSize.width, _contentSize.width), std::max(innerSize.height, _contentSize.height)));
    // Puts the container's top edge at the view's top, for a container anchored at its bottom
    // left: heights of 200 and 500 give y = -300. A resize therefore shows the start of the
    // content again.
    setInnerContainerPosition(Vec2(0.0f, _contentSize.height - _innerContainer->getContentSize().height));
    if (_verticalScrollBar) _verticalScrollBar->onScrolled(howMuchOutOfBoundary());
    if (_horizontalScrollBar) _horizontalScrollBar->onScrolled(howMuchOutOfBoundary());
}

// Resizes the container, never below the view's size. A container whose left or top edge is then
// off the view's edge is moved so that the edge lines up again, which sends scrolled content back
// to its start.
void ScrollView::setInnerContainerSize(const Size& size) {
    const float innerSizeWidth = std::max(size.width, _contentSize.width);
    const float innerSizeHeight = std::max(size.height, _contentSize.height);
    _innerContainer->setContentSize(Size(innerSizeWidth, innerSizeHeight));

    Vec2 pos = _innerContainer->getPosition();
    const Vec2& anchor = _innerContainer->getAnchorPoint();
    // The boundary is read after the resize, so it already reflects the new size. With an anchor x
    // of 0 this gives x = 0; an anchor of 0.5 and a width of 400 give 200, which also puts the
    // left edge at 0.
    if (_innerContainer->getLeftBoundary() != 0.0f) pos.x = anchor.x * innerSizeWidth;
    // Growing from 500 to 800 at y = -300 in a view 200 high moves the top edge to 500, so with an
    // anchor y of 0 the position becomes 200 - 800 = -600 and the top edge is at 200 again.
    if (_innerContainer->getTopBoundary() != _contentSize.height)
        pos.y = _contentSize.height - (1.0f - anchor.y) * innerSizeHeight;
    setInnerContainerPosition(pos);
    // Zero is right here: the container now starts at the view's top left and is at least as large
    // as the view, so no edge is out of bounds.
    if (_verticalScrollBar) _verticalScrollBar->onScrolled(Vec2::ZERO);
    if (_horizontalScrollBar) _horizontalScrollBar->onScrolled(Vec2::ZERO);
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // An unchanged position sends no events and keeps the cached out-of-boundary amount.
    if (position == _innerContainer->getPosition()) return;
    _innerContainer->setPosition(position);
    // Must come before the isOutOfBoundary calls below, which would otherwise answer for the old
    // position.
    _outOfBoundaryAmountDirty = true;
    if (_bounceEnabled) {
        // Sends a bounce event for each side that is out of bounds, and does so at every move made
        // out there, not just at the first crossing.
        for (int d = 0; d < 4; ++d) {
            const auto dir = static_cast<MoveDirection>(d);
            if (isOutOfBoundary(dir)) processScrollEvent(dir, true);
        }
    }
    dispatchEvent(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

// ---------------------------------------------------------------- events

void ScrollView::dispatchEvent(EventType event) {
    // A callback may drop the last reference to the view. Holding one here keeps the members alive
    // until both callbacks have run.
    retain();
    if (_eventCallback) _eventCallback(this, event);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(event));
    release();
}

void ScrollView::processScrollEvent(MoveDirection dir, bool bounce) {
    // Both tables are indexed by the numeric value of MoveDirection, so their order of top,
    // bottom, left, right must match the enum.
    static const EventType scrollTo[4] = {EventType::SCROLL_TO_TOP, EventType::SCROLL_TO_BOTTOM,
                                          EventType::SCROLL_TO_LEFT, EventType::SCROLL_TO_RIGHT};
    static const EventType bounceAt[4] = {EventType::BOUNCE_TOP, EventType::BOUNCE_BOTTOM, EventType::BOUNCE_LEFT,
                                          EventType::BOUNCE_RIGHT};
    dispatchEvent(bounce ? bounceAt[static_cast<int>(dir)] : scrollTo[static_cast<int>(dir)]);
}

// ---------------------------------------------------------------- boundaries

Vec2 ScrollView::howMuchOutOfBoundary(const Vec2& addition) {
    // The answer for the current position is cached until the container moves; a question about a
    // planned move is worked out afresh each time.
    if (addition.x == 0.0f && addition.y == 0.0f && !_outOfBoundaryAmountDirty) return _outOfBoundaryAmount;
    return outOfBoundaries(addition, _leftBoundary, _rightBoundary, _topBoundary, _bottomBoundary);
}

// Returns the move that would bring the container back into bounds, not the distance it has
// strayed, so the result can be added to a position or used as a scroll distance. It is zero on an
// axis where the content covers the view.
Vec2 ScrollView::outOfBoundaries(const Vec2& addition, float leftBoundary, float rightBoundary, float topBoundary,
                                 float bottomBoundary) {
    Vec2 outOfBoundaryAmount;
    const float left = _innerContainer->getLeftBoundary() + addition.x;
    const float right = _innerContainer->getRightBoundary() + addition.x;
    const float top = _innerContainer->getTopBoundary() + addition.y;
    const float bottom = _innerContainer->getBottomBoundary() + addition.y;
    // The signs for a view 200 high: a top edge at 150 gives y = +50, to be moved up, and a bottom
    // edge at 20 gives y = -20, to be moved down. The left and top edges are tested first and win
    // if both sides fall short.
    if (left > leftBoundary)
        outOfBoundaryAmount.x = leftBoundary - left;
    else if (right < rightBoundary)
        outOfBoundaryAmount.x = rightBoundary - right;
    if (top < topBoundary)
        outOfBoundaryAmount.y = topBoundary - top;
    else if (bottom > bottomBoundary)
        outOfBoundaryAmount.y = bottomBoundary - bottom;
    // Only a zero addition describes where the container is now. Storing the result for a planned
    // move would corrupt the cache.
    if (addition.x == 0.0f && addition.y == 0.0f) {
        _outOfBoundaryAmount = outOfBoundaryAmount;
        _outOfBoundaryAmountDirty = false;
    }
    return outOfBoundaryAmount;
}

// Reads the direction from the sign of the correction: y above 0 means that the top edge has sunk
// below the view's top, x below 0 that the left edge has come in from the left. Unlike the
// overload without a direction, this applies no tolerance.
bool ScrollView::isOutOfBoundary(MoveDirection dir) {
    const Vec2 outOfBoundary = howMuchOutOfBoundary();
    switch (dir) {
        case MoveDirection::TOP: return outOfBoundary.y > 0;
        case MoveDirection::BOTTOM: return outOfBoundary.y < 0;
        case MoveDirection::LEFT: return outOfBoundary.x < 0;
        case MoveDirection::RIGHT: return outOfBoundary.x > 0;
    }
    return false;
}

bool ScrollView::isOutOfBoundary() { return !scrollViewFltEqualZero(howMuchOutOfBoundary()); }

Vec2 ScrollView::flattenVectorByDirection(const Vec2& vector) const {
    switch (_direction) {
        case Direction::VERTICAL: return Vec2(0.0f, vector.y);
        case Direction::HORIZONTAL: return Vec2(vector.x, 0.0f);
        // BOTH and also NONE leave the vector as it is.
        default: return vector;
    }
}

// ---------------------------------------------------------------- moving

void ScrollView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
    // Movement on an axis the view does not scroll along is dropped here, for drags, timed scrolls
    // and jumps alike.
    const Vec2 adjustedMove = flattenVectorByDirection(deltaMove);
    setInnerContainerPosition(getInnerContainerPosition() + adjustedMove);
    const Vec2 outOfBoundary = howMuchOutOfBoundary();
    if (_verticalScrollBar) _verticalScrollBar->onScrolled(outOfBoundary);
    if (_horizontalScrollBar) _horizontalScrollBar->onScrolled(outOfBoundary);
    // Callers pass false while a finger still holds the content or a timed scroll is under way, as
    // a bounce back would then work against them.
    if (_bounceEnabled && canStartBounceBack) startBounceBackIfNeeded();
}

// Applies one finger move and sends the events for it. With bounce on, the content may be dragged
// past its edges; with bounce off, it stops at them.
bool ScrollView::scrollChildren(const Vec2& deltaMove) {
    Vec2 realMove = deltaMove;
    if (_bounceEnabled) {
        const Vec2 outOfBoundary = howMuchOutOfBoundary();
        // Past an edge the content follows at half speed on that axis: 10 points of finger travel
        // move it by 5.
        realMove.x *= (outOfBoundary.x == 0.0f ? 1.0f : 0.5f);
        realMove.y *= (outOfBoundary.y == 0.0f ? 1.0f : 0.5f);
    } else {
        // Adds the correction for the planned move, which cuts it at the edge. With 15 points left
        // and a move of 20 the correction is -5, so it moves 15.
        realMove += howMuchOutOfBoundary(realMove);
    }
    // The flags are worked out before the move because they add realMove to the present edges;
    // after it, the move would be counted twice.
    bool scrolledToLeft = false, scrolledToRight = false, scrolledToTop = false, scrolledToBottom = false;
    if (realMove.y > 0.0f) {
        // Content moving up uncovers its lower end, so a positive y can only reach the bottom.
        if (_innerContainer->getBottomBoundary() + realMove.y >= _bottomBoundary) scrolledToBottom = true;
    } else if (realMove.y < 0.0f) {
        if (_innerContainer->getTopBoundary() + realMove.y <= _topBoundary) scrolledToTop = true;
    }
    if (realMove.x < 0.0f) {
        if (_innerContainer->getRightBoundary() + realMove.x <= _rightBoundary) scrolledToRight = true;
    } else if (realMove.x > 0.0f) {
        if (_innerContainer->getLeftBoundary() + realMove.x >= _leftBoundary) scrolledToLeft = true;
    }
    // No bounce back while the finger is down; handleReleaseLogic starts it.
    moveInnerContainer(realMove, false);
    // A drag cut to zero at an edge sends no SCROLLING event and no edge event. Otherwise
    // SCROLLING comes before the edge events.
    if (realMove.x != 0.0f || realMove.y != 0.0f) dispatchEvent(EventType::SCROLLING);
    if (scrolledToBottom) processScrollEvent(MoveDirection::BOTTOM, false);
    if (scrolledToTop) processScrollEvent(MoveDirection::TOP, false);
    if (scrolledToLeft) processScrollEvent(MoveDirection::LEFT, false);
    if (scrolledToRight) processScrollEvent(MoveDirection::RIGHT, false);
    return true;
}

// ---------------------------------------------------------------- auto scroll

float ScrollView::getAutoScrollStopEpsilon() const { return FLT_EPSILON; }

void ScrollView::startAutoScrollToDestination(const Vec2& des, float timeInSec, bool attenuated) {
    // The rest of the code works with distances, so the destination becomes an offset from the
    // present position.
    startAutoScroll(des - _innerContainer->getPosition(), timeInSec, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated) {
    const Vec2 adjustedDeltaMove = flattenVectorByDirection(deltaMove);
    // A scroll of no duration (scripts may ask for one) arrives at once
    // instead of dividing by zero.
    if (!(timeInSec > 0.0f)) {
        // The negated comparison above lets NaN in here too. The state is cleared before the move
        // below, which can start a bounce back that sets it anew.
        _autoScrolling = false;
        _autoScrollTotalTime = 0.0f;
        _autoScrollAccumulatedTime = 0.0f;
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        moveInnerContainer(adjustedDeltaMove, true);
        return;
    }
    _autoScrolling = true;
    _autoScrollTargetDelta = adjustedDeltaMove;
    _autoScrollAttenuate = attenuated;
    // Each frame works out its position from this start and the full distance rather than from the
    // previous frame, so rounding does not build up.
    _autoScrollStartPosition = _innerContainer->getPosition();
    _autoScrollTotalTime = timeInSec;
    _autoScrollAccumulatedTime = 0.0f;
    _autoScrollBraking = false;
    _autoScrollBrakingStartPosition = Vec2::ZERO;

    const Vec2 currentOutOfBoundary = howMuchOutOfBoundary();
    if (!scrollViewFltEqualZero(currentOutOfBoundary)) {
        // Marks the scroll as starting outside. Otherwise isNecessaryAutoScrollBrake would take
        // the first frame for a fresh crossing and brake the very scroll that brings the content
        // back.
        _autoScrollCurrentlyOutOfBoundary = true;
        const Vec2 afterOutOfBoundary = howMuchOutOfBoundary(adjustedDeltaMove);
        // A positive product means the scroll ends beyond the same edge it starts beyond, as with
        // corrections of 30 now and 80 at the end. A bounce back ends at 0, so its product is 0
        // and it runs unbraked.
        if (currentOutOfBoundary.x * afterOutOfBoundary.x > 0.0f ||
            currentOutOfBoundary.y * afterOutOfBoundary.y > 0.0f)
            _autoScrollBraking = true;
    }
}

void ScrollView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
    // The fourth root of a fifth of the speed: 80 points per second scroll for 2 seconds, 1280 for
    // 4. A speed 16 times higher only doubles the time.
    const float time = std::sqrt(std::sqrt(initialVelocity.length() / 5.0f));
    startAutoScroll(deltaMove, time, true);
}

// Leaves the container where it is: no AUTOSCROLL_ENDED event is sent and no bounce back starts.
void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
    _autoScrollAttenuate = true;
    _autoScrollTotalTime = 0.0f;
    _autoScrollAccumulatedTime = 0.0f;
}

// Tells whether this frame has to brake, and notes the moment a scroll crosses from inside the
// bounds to outside.
bool ScrollView::isNecessaryAutoScrollBrake() {
    // Once braking starts it lasts until the next startAutoScroll, even if the content comes back
    // into bounds.
    if (_autoScrollBraking) return true;
    if (isOutOfBoundary()) {
        if (!_autoScrollCurrentlyOutOfBoundary) {
            _autoScrollCurrentlyOutOfBoundary = true;
            _autoScrollBraking = true;
            // Braked movement is measured from this point, so the content slows down from where it
            // crossed the edge instead of jumping.
            _autoScrollBrakingStartPosition = getInnerContainerPosition();
            return true;
        }
    } else {
        _autoScrollCurrentlyOutOfBoundary = false;
    }
    return false;
}

void ScrollView::processAutoScrolling(float deltaTime) {
    const float brakingFactor = isNecessaryAutoScrollBrake() ? kScrollViewOutOfBoundaryBrakingFactor : 1.0f;
    // Braking uses up the remaining time quickly: a frame of 0.016 s counts as 0.32 s.
    _autoScrollAccumulatedTime += deltaTime * (1.0f / brakingFactor);
    // The total time is above zero here, as startAutoScroll does not set a scroll running without
    // a positive duration. The cap keeps a late frame from overshooting the target.
    float percentage = std::min(1.0f, _autoScrollAccumulatedTime / _autoScrollTotalTime);
    // Turns the share of time gone by into a share of distance that is large at first and levels
    // off towards the end.
    if (_autoScrollAttenuate) percentage = easing::quintEaseOut(percentage);

    Vec2 newPosition = _autoScrollStartPosition + _autoScrollTargetDelta * percentage;
    bool reachedEnd = std::fabs(percentage - 1.0f) <= getAutoScrollStopEpsilon();

    if (_bounceEnabled) {
        // With a factor of 1 this yields the planned position itself. While braking, a position
        // planned 100 points past the crossing point comes out 5 points past it.
        newPosition = _autoScrollBrakingStartPosition + (newPosition - _autoScrollBrakingStartPosition) * brakingFactor;
    } else {
        const Vec2 moveDelta = newPosition - getInnerContainerPosition();
        // With bounce off, the step is cut at the edge and the scroll ends there, even if time
        // remains.
        const Vec2 outOfBoundary = howMuchOutOfBoundary(moveDelta);
        if (!scrollViewFltEqualZero(outOfBoundary)) {
            newPosition += outOfBoundary;
            reachedEnd = true;
        }
    }
    if (reachedEnd) {
        // Has to be cleared before the final move: that move may start a bounce back, which sets
        // the flag again and would be cancelled by a later reset.
        _autoScrolling = false;
        // Listeners are told before the last step is applied, so the position they read is still
        // that of the previous frame.
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
    }
    moveInnerContainer(newPosition - getInnerContainerPosition(), reachedEnd);
}

// Ends a running scroll without its ended event and moves in one step. With bounce on, a
// destination past the edges is followed by a bounce back.
void ScrollView::jumpToDestination(const Vec2& des) {
    _autoScrolling = false;
    moveInnerContainer(des - getInnerContainerPosition(), true);
}

// Returns true when a bounce back has been started, which tells the release logic to leave out
// inertia.
bool ScrollView::startBounceBackIfNeeded() {
    if (!_bounceEnabled) return false;
    const Vec2 bounceBackAmount = howMuchOutOfBoundary();
    if (scrollViewFltEqualZero(bounceBackAmount)) return false;
    // The correction is already the exact distance back to the edge, so it serves as the scroll
    // distance unchanged.
    startAutoScroll(bounceBackAmount, kScrollViewBounceBackDuration, true);
    return true;
}

// ---------------------------------------------------------------- destinations

void ScrollView::scrollToBottom(float timeInSec, bool attenuated) {
    // At y = 0 the container's bottom edge rests on the view's bottom edge.
    startAutoScrollToDestination(Vec2(_innerContainer->getPosition().x, 0.0f), timeInSec, attenuated);
}

void ScrollView::scrollToTop(float timeInSec, bool attenuated) {
    // A view 200 high with a container 500 high gives y = -300, where the two top edges meet.
    startAutoScrollToDestination(
        Vec2(_innerContainer->getPosition().x, _contentSize.height - _innerContainer->getContentSize().height),
        timeInSec, attenuated);
}

void ScrollView::scrollToLeft(float timeInSec, bool attenuated) {
    startAutoScrollToDestination(Vec2(0.0f, _innerContainer->getPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToRight(float timeInSec, bool attenuated) {
    // A view 300 wide with a container 800 wide gives x = -500, where the two right edges meet.
    startAutoScrollToDestination(
        Vec2(_contentSize.width - _innerContainer->getContentSize().width, _innerContainer->getPosition().y),
        timeInSec, attenuated);
}

void ScrollView::scrollToTopLeft(float timeInSec, bool attenuated) {
    // The corner scrolls need both axes free; in any other direction the call is ignored rather
    // than done halfway.
    if (_direction != Direction::BOTH) return;
    startAutoScrollToDestination(Vec2(0.0f, _contentSize.height - _innerContainer->getContentSize().height),
                                 timeInSec, attenuated);
}

void ScrollView::scrollToTopRight(float timeInSec, bool attenuated) {
    if (_direction != Direction::BOTH) return;
    startAutoScrollToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width,
                                      _contentSize.height - _innerContainer->getContentSize().height),
                                 timeInSec, attenuated);
}

void ScrollView::scrollToBottomLeft(float timeInSec, bool attenuated) {
    if (_direction != Direction::BOTH) return;
    startAutoScrollToDestination(Vec2::ZERO, timeInSec, attenuated);
}

void ScrollView::scrollToBottomRight(float timeInSec, bool attenuated) {
    if (_direction != Direction::BOTH) return;
    startAutoScrollToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width, 0.0f), timeInSec,
                                 attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float timeInSec, bool attenuated) {
    // Percentages count from the top: with heights of 200 and 500, 0 gives y = -300, 25 gives -225
    // and 100 gives 0. A container no higher than the view has h = 0, so each percentage gives the
    // same place.
    const float minY = _contentSize.height - _innerContainer->getContentSize().height;
    const float h = -minY;
    startAutoScrollToDestination(Vec2(_innerContainer->getPosition().x, minY + percent * h / 100.0f), timeInSec,
                                 attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated) {
    // Counts from the left, and x runs negative as the content moves left: with 500 points of
    // hidden width, 40 percent gives x = -200.
    const float w = _innerContainer->getContentSize().width - _contentSize.width;
    startAutoScrollToDestination(Vec2(-(percent * w / 100.0f), _innerContainer->getPosition().y), timeInSec,
                                 attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated) {
    if (_direction != Direction::BOTH) return;
    const float minY = _contentSize.height - _innerContainer->getContentSize().height;
    const float h = -minY;
    const float w = _innerContainer->getContentSize().width - _contentSize.width;
    // The two axes differ in form because x starts at 0 and falls, while y starts at minY and
    // rises to 0.
    startAutoScrollToDestination(Vec2(-(percent.x * w / 100.0f), minY + percent.y * h / 100.0f), timeInSec,
                                 attenuated);
}

// The jumps use the same destinations as the scrolls above, but arrive at once and without an
// ended event.
void ScrollView::jumpToBottom() { jumpToDestination(Vec2(_innerContainer->getPosition().x, 0.0f)); }

void ScrollView::jumpToTop() {
    jumpToDestination(
        Vec2(_innerContainer->getPosition().x, _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToLeft() { jumpToDestination(Vec2(0.0f, _innerContainer->getPosition().y)); }

void ScrollView::jumpToRight() {
    jumpToDestination(
        Vec2(_contentSize.width - _innerContainer->getContentSize().width, _innerContainer->getPosition().y));
}

void ScrollView::jumpToTopLeft() {
    if (_direction != Direction::BOTH) return;
    jumpToDestination(Vec2(0.0f, _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToTopRight() {
    if (_direction != Direction::BOTH) return;
    jumpToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width,
                           _contentSize.height - _innerContainer->getContentSize().height));
}

void ScrollView::jumpToBottomLeft() {
    if (_direction != Direction::BOTH) return;
    jumpToDestination(Vec2::ZERO);
}

void ScrollView::jumpToBottomRight() {
    if (_direction != Direction::BOTH) return;
    jumpToDestination(Vec2(_contentSize.width - _innerContainer->getContentSize().width, 0.0f));
}

void ScrollView::jumpToPercentVertical(float percent) {
    // As in scrollToPercentVertical, 0 is the top and 100 the bottom.
    const float minY = _contentSize.height - _innerContainer->getContentSize().height;
    const float h = -minY;
    jumpToDestination(Vec2(_innerContainer->getPosition().x, minY + percent * h / 100.0f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    const float w = _innerContainer->getContentSize().width - _contentSize.width;
    jumpToDestination(Vec2(-(percent * w / 100.0f), _innerContainer->getPosition().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    if (_direction != Direction::BOTH) return;
    const float minY = _contentSize.height - _innerContainer->getContentSize().height;
    const float h = -minY;
    const float w = _innerContainer->getContentSize().width - _contentSize.width;
    jumpToDestination(Vec2(-(percent.x * w / 100.0f), minY + percent.y * h / 100.0f));
}

// ---------------------------------------------------------------- touches

bool ScrollView::calculateCurrAndPrevTouchPoints(Touch* touch, Vec3* currPt, Vec3* prevPt) {
    // Needs the camera that the touch was hit with. Both points must pass hitTest; callers use the
    // results only on true, since after a failure prevPt may never have been looked up.
    if (!_hittedByCamera) return false;
    if (!hitTest(touch->getLocation(), _hittedByCamera, currPt)) return false;
    if (!hitTest(touch->getPreviousLocation(), _hittedByCamera, prevPt)) return false;
    return true;
}

void ScrollView::gatherTouchMove(const Vec2& delta) {
    // Keeps a sliding window over the latest moves. The two queues are trimmed and filled
    // together, so their sums always cover the same samples.
    while (_touchMoveDisplacements.size() >= static_cast<std::size_t>(kScrollViewVelocitySamples)) {
        _touchMoveDisplacements.pop_front();
        _touchMoveTimeDeltas.pop_front();
    }
    _touchMoveDisplacements.push_back(delta);
    const long long timestamp = nowInMilliseconds();
    // Milliseconds to seconds. The first sample is measured from the press, where handlePressLogic
    // sets the timestamp.
    _touchMoveTimeDeltas.push_back((timestamp - _touchMovePreviousTimestamp) / 1000.0f);
    _touchMovePreviousTimestamp = timestamp;
}

void ScrollView::handlePressLogic(Touch*) {
    _pressed = true;
    // Touching the content catches a running scroll or bounce back in place.
    _autoScrolling = false;
    _touchMovePreviousTimestamp = nowInMilliseconds();
    // Samples from an earlier drag would distort the velocity of this one.
    _touchMoveDisplacements.clear();
    _touchMoveTimeDeltas.clear();
    if (_verticalScrollBar) _verticalScrollBar->onTouchBegan();
    if (_horizontalScrollBar) _horizontalScrollBar->onTouchBegan();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    Vec3 currPt, prevPt;
    // A move that cannot be mapped neither scrolls nor counts as a sample; its time goes into the
    // next sample.
    if (!calculateCurrAndPrevTouchPoints(touch, &currPt, &prevPt)) return;
    const Vec2 delta(currPt.x - prevPt.x, currPt.y - prevPt.y);
    scrollChildren(delta);
    // Records the finger's own movement, not the halved or cut one, so the release velocity
    // matches the gesture.
    gatherTouchMove(delta);
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    Vec3 currPt, prevPt;
    // The last sample also carries the time since the last move, so holding still before letting
    // go lowers the velocity.
    if (calculateCurrAndPrevTouchPoints(touch, &currPt, &prevPt))
        gatherTouchMove(Vec2(currPt.x - prevPt.x, currPt.y - prevPt.y));
    _pressed = false;
    // Bringing content back into bounds takes precedence: inertia would overwrite the scroll state
    // the bounce back has just set.
    const bool bounceBackStarted = startBounceBackIfNeeded();
    if (!bounceBackStarted && _inertiaScrollEnabled) {
        const Vec2 touchMoveVelocity = calculateTouchMoveVelocity();
        // Coasts for 0.7 times the velocity: 405 points per second give 283.5 points over 3
        // seconds.
        if (touchMoveVelocity != Vec2::ZERO) startAttenuatingAutoScroll(touchMoveVelocity * 0.7f, touchMoveVelocity);
    }
    if (_verticalScrollBar) _verticalScrollBar->onTouchEnded();
    if (_horizontalScrollBar) _horizontalScrollBar->onTouchEnded();
}

Vec2 ScrollView::calculateTouchMoveVelocity() const {
    float totalTime = 0.0f;
    for (float t : _touchMoveTimeDeltas) totalTime += t;
    // No samples or no elapsed time would mean dividing by zero, and a window that took as long as
    // the threshold counts as a slow drag without inertia.
    if (totalTime == 0.0f || totalTime >= _touchTotalTimeThreshold) return Vec2::ZERO;
    Vec2 totalMovement;
    for (const Vec2& displacement : _touchMoveDisplacements) totalMovement += displacement;
    // Five samples of 0.016 s covering 40 points together give 40 / 0.08 = 500 points per second.
    return totalMovement / totalTime;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* unusedEvent) {
    const bool pass = Layout::onTouchBegan(touch, unusedEvent);
    // The base call comes first because _hitted is read here. A touch already taken over from a
    // child has had its press handled in interceptTouchEvent.
    if (!_isInterceptTouch && _hitted) handlePressLogic(touch);
    return pass;
}

void ScrollView::onTouchMoved(Touch* touch, Event* unusedEvent) {
    Layout::onTouchMoved(touch, unusedEvent);
    // While a child's touch is intercepted, its moves arrive through interceptTouchEvent; handling
    // them here too would scroll twice.
    if (!_isInterceptTouch) handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* unusedEvent) {
    Layout::onTouchEnded(touch, unusedEvent);
    // The release was already handled on the intercept route, so only the flag is reset for the
    // next touch.
    if (_isInterceptTouch) {
        _isInterceptTouch = false;
        return;
    }
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    Layout::onTouchCancelled(touch, unusedEvent);
    if (_isInterceptTouch) {
        _isInterceptTouch = false;
        return;
    }
    // A cancelled touch is treated like a release: content left out of bounds still has to bounce
    // back, and inertia may follow.
    handleReleaseLogic(touch);
}

// Lets a drag that begins on a child scroll the view. The child keeps the touch until the finger
// has travelled far enough along a scrolling axis.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!_touchEnabled) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    // A view without a direction neither scrolls nor passes the event on.
    if (_direction == Direction::NONE) return;
    const Vec2 touchPoint = touch->getLocation();
    switch (event) {
        case TouchEventType::BEGAN:
            _isInterceptTouch = true;
            _touchBeganPosition = touchPoint;
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED: {
            _touchMovePosition = touchPoint;
            // Measured from where the child was first touched, not from the previous move, so slow
            // drags add up to the threshold too.
            const Vec2 d = sender->getTouchBeganPosition() - touchPoint;
            float offsetInInch = 0.0f;
            switch (_direction) {
                case Direction::HORIZONTAL: offsetInInch = scrollViewPointsToInches(Vec2(std::fabs(d.x), 0.0f)); break;
                case Direction::VERTICAL: offsetInInch = scrollViewPointsToInches(Vec2(0.0f, std::fabs(d.y))); break;
                case Direction::BOTH: offsetInInch = scrollViewPointsToInches(d); break;
                default: break;
            }
            // The limit is in inches so that it means the same finger travel on screens of
            // different density. Moves below it are ignored, and the content does not jump
            // afterwards, since handleMoveLogic uses only the step from the previous touch point.
            if (offsetInInch > _childFocusCancelOffsetInInch) {
                sender->setHighlighted(false);
                handleMoveLogic(touch);
            }
            break;
        }
        case TouchEventType::CANCELED:
        case TouchEventType::ENDED:
            _touchEndPosition = touchPoint;
            handleReleaseLogic(touch);
            // A child that swallows touches leaves the view without an end event of its own, so
            // the flag is cleared here. Otherwise it stays set for onTouchEnded, which clears it
            // and skips a second release.
            if (sender->isSwallowTouches()) _isInterceptTouch = false;
            break;
    }
}

// ---------------------------------------------------------------- direction and bars

void ScrollView::setDirection(Direction dir) {
    _direction = dir;
    if (_scrollBarEnabled) {
        // Which bars exist depends on the direction, so they are rebuilt. Width, colour and other
        // settings made on the old bars go with them.
        removeScrollBar();
        initScrollBar();
    }
}

void ScrollView::initScrollBar() {
    // Each test excludes just the opposite axis, so BOTH and NONE get two bars. A bar that already
    // exists is kept.
    if (_direction != Direction::HORIZONTAL && !_verticalScrollBar) {
        _verticalScrollBar = ScrollViewBar::create(this, Direction::VERTICAL);
        // A protected child stays fixed to the view, whereas addChild would put the bar into the
        // moving container. Order 2 draws it above the content.
        if (_verticalScrollBar) addProtectedChild(_verticalScrollBar, 2);
    }
    if (_direction != Direction::VERTICAL && !_horizontalScrollBar) {
        _horizontalScrollBar = ScrollViewBar::create(this, Direction::HORIZONTAL);
        if (_horizontalScrollBar) addProtectedChild(_horizontalScrollBar, 2);
    }
}

void ScrollView::removeScrollBar() {
    if (_verticalScrollBar) {
        removeProtectedChild(_verticalScrollBar);
        // A null pointer is what the rest of the class takes as having no such bar, and it lets
        // initScrollBar make a new one.
        _verticalScrollBar = nullptr;
    }
    if (_horizontalScrollBar) {
        removeProtectedChild(_horizontalScrollBar);
        _horizontalScrollBar = nullptr;
    }
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    // Returning early on an unchanged value keeps the present bars and their settings.
    if (_scrollBarEnabled == enabled) return;
    if (_scrollBarEnabled) removeScrollBar();
    _scrollBarEnabled = enabled;
    if (_scrollBarEnabled) initScrollBar();
}

// A bar the view does not have (bars off, or not on that axis) is left
// alone; its getters answer the defaults.
void ScrollView::setScrollBarPositionFromCorner(const Vec2& positionFromCorner) {
    if (_direction != Direction::HORIZONTAL) setScrollBarPositionFromCornerForVertical(positionFromCorner);
    if (_direction != Direction::VERTICAL) setScrollBarPositionFromCornerForHorizontal(positionFromCorner);
}

void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& positionFromCorner) {
    if (_verticalScrollBar) _verticalScrollBar->setPositionFromCorner(positionFromCorner);
}

Vec2 ScrollView::getScrollBarPositionFromCornerForVertical() const {
    return _verticalScrollBar ? _verticalScrollBar->getPositionFromCorner() : Vec2::ZERO;
}

void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& positionFromCorner) {
    if (_horizontalScrollBar) _horizontalScrollBar->setPositionFromCorner(positionFromCorner);
}

Vec2 ScrollView::getScrollBarPositionFromCornerForHorizontal() const {
    return _horizontalScrollBar ? _horizontalScrollBar->getPositionFromCorner() : Vec2::ZERO;
}

void ScrollView::setScrollBarWidth(float width) {
    if (_verticalScrollBar) _verticalScrollBar->setWidth(width);
    if (_horizontalScrollBar) _horizontalScrollBar->setWidth(width);
}

float ScrollView::getScrollBarWidth() const {
    // The setters write to both bars, so either can answer; the vertical one is asked first.
    if (_verticalScrollBar) return _verticalScrollBar->getWidth();
    if (_horizontalScrollBar) return _horizontalScrollBar->getWidth();
    return 0.0f;
}

void ScrollView::setScrollBarColor(const Color3B& color) {
    if (_verticalScrollBar) _verticalScrollBar->setColor(color);
    if (_horizontalScrollBar) _horizontalScrollBar->setColor(color);
}

const Color3B& ScrollView::getScrollBarColor() const {
    if (_verticalScrollBar) return _verticalScrollBar->getColor();
    if (_horizontalScrollBar) return _horizontalScrollBar->getColor();
    // The result is a reference, so the default has to be an object that outlives the call.
    return Color3B::WHITE;
}

void ScrollView::setScrollBarOpacity(uint8_t opacity) {
    if (_verticalScrollBar) _verticalScrollBar->setOpacity(opacity);
    if (_horizontalScrollBar) _horizontalScrollBar->setOpacity(opacity);
}

uint8_t ScrollView::getScrollBarOpacity() const {
    if (_verticalScrollBar) return _verticalScrollBar->getOpacity();
    if (_horizontalScrollBar) return _horizontalScrollBar->getOpacity();
    return 255;
}

void ScrollView::setScrollBarAutoHideEnabled(bool autoHideEnabled) {
    if (_verticalScrollBar) _verticalScrollBar->setAutoHideEnabled(autoHideEnabled);
    if (_horizontalScrollBar) _horizontalScrollBar->setAutoHideEnabled(autoHideEnabled);
}

bool ScrollView::isScrollBarAutoHideEnabled() const {
    if (_verticalScrollBar) return _verticalScrollBar->isAutoHideEnabled();
    if (_horizontalScrollBar) return _horizontalScrollBar->isAutoHideEnabled();
    return false;
}

void ScrollView::setScrollBarAutoHideTime(float autoHideTime) {
    if (_verticalScrollBar) _verticalScrollBar->setAutoHideTime(autoHideTime);
    if (_horizontalScrollBar) _horizontalScrollBar->setAutoHideTime(autoHideTime);
}

float ScrollView::getScrollBarAutoHideTime() const {
    if (_verticalScrollBar) return _verticalScrollBar->getAutoHideTime();
    if (_horizontalScrollBar) return _horizontalScrollBar->getAutoHideTime();
    return 0.0f;
}

// ---------------------------------------------------------------- cloning

Widget* ScrollView::createCloneInstance() { return ScrollView::create(); }

void ScrollView::copyClonedWidgetChildren(Widget* model) { Layout::copyClonedWidgetChildren(model); }

void ScrollView::copySpecialProperties(Widget* widget) {
    auto* scrollView = dynamic_cast<ScrollView*>(widget);
    // A widget of another type is ignored altogether, before even the layout properties are
    // copied.
    if (!scrollView) return;
    Layout::copySpecialProperties(widget);
    // Comes well before the bar settings below, because it may rebuild the bars and lose what was
    // set on them.
    setDirection(scrollView->_direction);
    setInnerContainerPosition(scrollView->getInnerContainerPosition());
    setInnerContainerSize(scrollView->getInnerContainerSize());
    _topBoundary = scrollView->_topBoundary;
    _bottomBoundary = scrollView->_bottomBoundary;
    _leftBoundary = scrollView->_leftBoundary;
    _rightBoundary = scrollView->_rightBoundary;
    _pressed = scrollView->_pressed;
    _childFocusCancelOffsetInInch = scrollView->_childFocusCancelOffsetInInch;
    _touchMoveDisplacements = scrollView->_touchMoveDisplacements;
    _touchMoveTimeDeltas = scrollView->_touchMoveTimeDeltas;
    _touchMovePreviousTimestamp = scrollView->_touchMovePreviousTimestamp;
    // The scroll in progress is copied with its start, distance and elapsed time, so a clone of a
    // moving view carries on from the same point.
    _autoScrolling = scrollView->_autoScrolling;
    _autoScrollAttenuate = scrollView->_autoScrollAttenuate;
    _autoScrollStartPosition = scrollView->_autoScrollStartPosition;
    _autoScrollTargetDelta = scrollView->_autoScrollTargetDelta;
    _autoScrollTotalTime = scrollView->_autoScrollTotalTime;
    _autoScrollAccumulatedTime = scrollView->_autoScrollAccumulatedTime;
    _autoScrollCurrentlyOutOfBoundary = scrollView->_autoScrollCurrentlyOutOfBoundary;
    _autoScrollBraking = scrollView->_autoScrollBraking;
    _autoScrollBrakingStartPosition = scrollView->_autoScrollBrakingStartPosition;
    setInertiaScrollEnabled(scrollView->_inertiaScrollEnabled);
    setBounceEnabled(scrollView->_bounceEnabled);
    // Events from the clone reach the same listeners as the model's, with the clone as the sender.
    _eventCallback = scrollView->_eventCallback;
    _ccEventCallback = scrollView->_ccEventCallback;
    // Must precede the settings below: the setters do nothing for a bar that does not exist.
    setScrollBarEnabled(scrollView->isScrollBarEnabled());
    if (isScrollBarEnabled()) {
        if (_direction != Direction::HORIZONTAL)
            setScrollBarPositionFromCornerForVertical(scrollView->getScrollBarPositionFromCornerForVertical());
        if (_direction != Direction::VERTICAL)
            setScrollBarPositionFromCornerForHorizontal(scrollView->getScrollBarPositionFromCornerForHorizontal());
        setScrollBarWidth(scrollView->getScrollBarWidth());
        setScrollBarColor(scrollView->getScrollBarColor());
        setScrollBarAutoHideEnabled(scrollView->isScrollBarAutoHideEnabled());
        setScrollBarAutoHideTime(scrollView->getScrollBarAutoHideTime());
    }
}

}  // namespace ui
}  // namespace mosaic
