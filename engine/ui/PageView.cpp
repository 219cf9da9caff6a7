/*
 * Builds paging on the list view by giving each item the size of the view and bringing one page to
 * the centre. As the inner container moves, the page nearest the centre becomes _currentPageIndex,
 * and the optional dot indicator is marked to match. On release, a slow drag is left to the
 * magnetic snap, while a fast flick may turn to the neighbouring page. The indicator's place is
 * stored as a fraction of the view's size so that it can be worked out again after a resize or a
 * change of direction.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/PageViewIndicator.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry pageViewTypeEntry("PageView", &PageView::createInstance);

namespace {
// Compared with the length of the release velocity along the scroll direction; anything slower
// counts as a drag and not as a flick.
const float kPageViewFlickSpeedThreshold = 500.0f;
const float kPageViewAutoScrollStopEpsilon = 0.001f;
const int kPageViewIndicatorZOrder = 10000;
const Color3B kPageViewSelectedDotColor(100, 100, 255);
// What the indicator getters answer while there is no indicator.
const float kPageViewDefaultDotSpacing = 23.0f;
}  // namespace

PageView* PageView::create() {
    return initAutoreleased(new (std::nothrow) PageView(), [](PageView& view) { return view.init(); });
}

Ref* PageView::createInstance() { return create(); }

bool PageView::init() {
    if (!ListView::init()) return false;
    // Goes through this class's own override, which also sets the indicator's default place for a
    // horizontal view.
    setDirection(Direction::HORIZONTAL);
    setMagneticType(MagneticType::CENTER);
    setScrollBarEnabled(false);
    return true;
}

void PageView::doLayout() {
    if (!_innerContainerDoLayoutDirty) return;
    ListView::doLayout();
    // Comes after the list layout, because the page at the centre is known only once the pages
    // have their positions.
    if (_indicator) _indicator->markCurrentPage(getIndex(getCenterItemInCurrentView()));
    _innerContainerDoLayoutDirty = false;
}

void PageView::setDirection(Direction direction) {
    ListView::setDirection(direction);
    // A horizontal view has its dots centred near the bottom, for example at (400, 60) in an 800
    // by 600 view; a vertical one has them near the left edge. Other directions keep the previous
    // place. A place set by the caller is overwritten, so it should be set after the direction.
    if (direction == Direction::HORIZONTAL)
        _indicatorPositionAsAnchorPoint = Vec2(0.5f, 0.1f);
    else if (direction == Direction::VERTICAL)
        _indicatorPositionAsAnchorPoint = Vec2(0.1f, 0.5f);
    if (_indicator) {
        _indicator->setDirection(direction);
        refreshIndicatorPosition();
    }
}

void PageView::addPage(Widget* page) { pushBackCustomItem(page); }

void PageView::insertPage(Widget* page, int idx) { insertCustomItem(page, idx); }

void PageView::removePage(Widget* page) {
    if (!page) return;
    removeItem(getIndex(page));
}

void PageView::removePageAtIndex(ssize_t index) { removeItem(index); }

void PageView::removeAllPages() { removeAllItems(); }

// Aligns the centre of the page with the centre of the view. The index is not stored here;
// moveInnerContainer derives it from the page at the centre.
void PageView::setCurrentPageIndex(ssize_t index) { jumpToItem(index, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)); }

void PageView::scrollToPage(ssize_t idx) { scrollToItem(idx); }

void PageView::scrollToItem(ssize_t itemIndex) {
    ListView::scrollToItem(itemIndex, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

void PageView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
    ListView::moveInnerContainer(deltaMove, canStartBounceBack);
    // Read after the move, so the index changes during a drag as soon as another page becomes the
    // centre one, not just when scrolling ends.
    _currentPageIndex = getIndex(getCenterItemInCurrentView());
    if (_indicator) _indicator->markCurrentPage(_currentPageIndex);
}

void PageView::onSizeChanged() {
    ListView::onSizeChanged();
    refreshIndicatorPosition();
}

void PageView::remedyLayoutParameter(Widget* item) {
    if (!item) return;
    // The page takes the view's size before the list works out its layout parameter, so a size the
    // caller gave the page is replaced.
    item->setContentSize(getContentSize());
    ListView::remedyLayoutParameter(item);
}

void PageView::requestRefreshView() {
    ListView::requestRefreshView();
    if (_indicator) _indicator->resetPageCount(static_cast<ssize_t>(_items.size()));
}

float PageView::getAutoScrollStopEpsilon() const { return kPageViewAutoScrollStopEpsilon; }

void PageView::handleReleaseLogic(Touch* touch) {
    // The scroll view's release, not the list view's: the snap is decided here.
    ScrollView::handleReleaseLogic(touch);
    if (_items.empty()) return;
    // Movement across the scroll direction is dropped first, so a fast sideways swipe in a
    // vertical view does not count as a flick.
    const Vec2 touchMoveVelocity = flattenVectorByDirection(calculateTouchMoveVelocity());
    if (touchMoveVelocity.length() < kPageViewFlickSpeedThreshold) {
        startMagneticScroll();
        return;
    }
    Widget* currentPage = getItem(_currentPageIndex);
    // The index may not name a page, for example before one has been centred, and then the snap
    // chooses the target.
    if (!currentPage) {
        startMagneticScroll();
        return;
    }
    const Vec2 destination = calculateItemDestination(Vec2(0.5f, 0.5f), currentPage, Vec2(0.5f, 0.5f));
    // The distance the container still has to travel to centre the current page.
    const Vec2 deltaToCurrentPage = flattenVectorByDirection(destination - getInnerContainerPosition());
    // A positive product means the flick already heads towards the current page, so no page is
    // turned. With -100 left to go and a velocity of -600 the view snaps; with +100 left and the
    // same velocity it has passed the page and turns to the next.
    if (touchMoveVelocity.x * deltaToCurrentPage.x > 0 || touchMoveVelocity.y * deltaToCurrentPage.y > 0) {
        startMagneticScroll();
        return;
    }
    // Content moving left or up brings later pages into view, so those directions raise the index.
    if (touchMoveVelocity.x < 0 || touchMoveVelocity.y > 0)
        ++_currentPageIndex;
    else
        --_currentPageIndex;
    // Keeps the target within the list: on the last of five pages, a forward flick gives 5, cut
    // back to 4. The early return for an empty list ensures that there is a valid index to clamp
    // to.
    _currentPageIndex = std::min(_currentPageIndex, static_cast<ssize_t>(_items.size()) - 1);
    _currentPageIndex = std::max(_currentPageIndex, static_cast<ssize_t>(0));
    scrollToItem(_currentPageIndex);
}

void PageView::addEventListener(const ccPageViewCallback& callback) {
    // This callback takes the page view's own event type, the one with TURNING, so it is held
    // apart from the scroll view's listener that feeds it.
    _eventCallback = callback;
    // Through the sender, not a captured pointer: a clone copies this bridge.
    ScrollView::addEventListener([](Ref* ref, ScrollView::EventType type) {
        auto* view = dynamic_cast<PageView*>(ref);
        // The event marks the end of an auto scroll and is sent without comparing page indices, so
        // it also arrives when the view settles back on the same page. An empty callback is
        // skipped.
        if (type == ScrollView::EventType::AUTOSCROLL_ENDED && view && view->_eventCallback)
            view->_eventCallback(ref, EventType::TURNING);
    });
}

// ---------------------------------------------------------------- indicator

void PageView::setIndicatorEnabled(bool enabled) {
    if (enabled == (_indicator != nullptr)) return;
    if (enabled) {
        _indicator = PageViewIndicator::create();
        // If creation fails the pointer stays null, and the view goes on as if the indicator were
        // disabled.
        if (!_indicator) return;
        _indicator->setDirection(getDirection());
        addProtectedChild(_indicator, kPageViewIndicatorZOrder);
        // Has to follow the assignment of _indicator, because the setter does nothing without one.
        setIndicatorSelectedIndexColor(kPageViewSelectedDotColor);
        refreshIndicatorPosition();
    } else {
        removeProtectedChild(_indicator);
        // The other methods take a null pointer to mean that there is no indicator, so it must not
        // outlast the removal.
        _indicator = nullptr;
    }
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2& positionAsAnchorPoint) {
    // The fraction is kept even while the indicator is disabled and is used once it is enabled,
    // unlike setIndicatorPosition, which then does nothing.
    _indicatorPositionAsAnchorPoint = positionAsAnchorPoint;
    refreshIndicatorPosition();
}

void PageView::setIndicatorPosition(const Vec2& position) {
    if (!_indicator) return;
    const Size& contentSize = getContentSize();
    // Turns the position into a fraction of the view, so a later resize keeps the relative place:
    // (400, 30) in an 800 by 600 view is stored as (0.5, 0.05). A side of zero length gives 0
    // instead of a division by zero.
    _indicatorPositionAsAnchorPoint.x = contentSize.width > 0.0f ? position.x / contentSize.width : 0.0f;
    _indicatorPositionAsAnchorPoint.y = contentSize.height > 0.0f ? position.y / contentSize.height : 0.0f;
    _indicator->setPosition(position);
}

Vec2 PageView::getIndicatorPosition() const { return _indicator ? _indicator->getPosition() : Vec2::ZERO; }

void PageView::setIndicatorSpaceBetweenIndexNodes(float spaceBetweenIndexNodes) {
    if (_indicator) _indicator->setSpaceBetweenIndexNodes(spaceBetweenIndexNodes);
}

float PageView::getIndicatorSpaceBetweenIndexNodes() const {
    return _indicator ? _indicator->getSpaceBetweenIndexNodes() : kPageViewDefaultDotSpacing;
}

void PageView::setIndicatorSelectedIndexColor(const Color3B& color) {
    if (_indicator) _indicator->setSelectedIndexColor(color);
}

Color3B PageView::getIndicatorSelectedIndexColor() const {
    return _indicator ? _indicator->getSelectedIndexColor() : kPageViewSelectedDotColor;
}

void PageView::refreshIndicatorPosition() {
    if (!_indicator) return;
    const Size& contentSize = getContentSize();
    _indicator->setPosition(Vec2(contentSize.width * _indicatorPositionAsAnchorPoint.x,
                                 contentSize.height * _indicatorPositionAsAnchorPoint.y));
}

// ---------------------------------------------------------------- cloning

Widget* PageView::createCloneInstance() { return PageView::create(); }

void PageView::copySpecialProperties(Widget* widget) {
    auto* pageView = dynamic_cast<PageView*>(widget);
    if (!pageView) return;
    ListView::copySpecialProperties(widget);
    // Both callbacks are needed for a clone to report page turns: the copied bridge looks up
    // _eventCallback on the view that sent the event, which is then the clone itself.
    _eventCallback = pageView->_eventCallback;
    _ccEventCallback = pageView->_ccEventCallback;
}

}  // namespace ui
}  // namespace mosaic
