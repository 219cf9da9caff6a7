/*
 * Keeps an ordered list of widgets inside a scrolling container, sizes that container to fit them
 * and can snap the scroll to an item. _items holds the order, while the widgets are also children
 * of the inner container, so adding and removing must update both. Edits set dirty flags; doLayout
 * later turns list positions into z orders and margins and recomputes the container size. Queries
 * find the item nearest to a point, and jumps, scrolls and snaps turn an item into a container
 * position. Touches set _curSelectedIndex, which insertions and removals keep on the same item.
 */
#include "engine/ui/ListView.h"

#include <cmath>
#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/ui/LayoutParameter.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry listViewTypeEntry("ListView", &ListView::createInstance);

namespace {
// Gives the point, as a ratio of width and height from the bottom left, that is lined up in both
// the view and the item. BOTH_END yields the top left corner, where a horizontal list and a
// vertical list both begin.
Vec2 listViewMagneticAnchor(ListView::MagneticType type) {
    switch (type) {
        case ListView::MagneticType::NONE: return Vec2::ZERO;
        case ListView::MagneticType::CENTER: return Vec2(0.5f, 0.5f);
        case ListView::MagneticType::BOTH_END: return Vec2(0.0f, 1.0f);
        case ListView::MagneticType::LEFT: return Vec2(0.0f, 0.5f);
        case ListView::MagneticType::RIGHT: return Vec2(1.0f, 0.5f);
        case ListView::MagneticType::TOP: return Vec2(0.5f, 1.0f);
        case ListView::MagneticType::BOTTOM: return Vec2(0.5f, 0.0f);
    }
    // Reached only by a value outside the enumerators.
    return Vec2::ZERO;
}
}  // namespace

ListView::ListView() { setTouchEnabled(true); }

ListView::~ListView() {
    _eventCallback = nullptr;
    // Gives back the reference that setItemModel took.
    if (_model) {
        _model->release();
        _model = nullptr;
    }
    _items.clear();
}

ListView* ListView::create() {
    return initAutoreleased(new (std::nothrow) ListView(), [](ListView& view) { return view.init(); });
}

Ref* ListView::createInstance() { return create(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setItemModel(Widget* model) {
    if (!model) return;
    if (_model) _model->release();
    _model = model;
    _model->retain();
}

// Marks the stored out-of-boundary amount as stale, so howMuchOutOfBoundary does not return it for
// a zero addition.
void ListView::requestRefreshView() { _outOfBoundaryAmountDirty = true; }

void ListView::remedyVerticalLayoutParameter(LinearLayoutParameter* layoutParameter, ssize_t itemIndex) {
    switch (_gravity) {
        case Gravity::LEFT: layoutParameter->setGravity(LinearLayoutParameter::LinearGravity::LEFT); break;
        case Gravity::RIGHT: layoutParameter->setGravity(LinearLayoutParameter::LinearGravity::RIGHT); break;
        case Gravity::CENTER_HORIZONTAL:
            layoutParameter->setGravity(LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL);
            break;
        // A gravity that belongs to the horizontal direction leaves the parameter's own gravity as
        // it was.
        default: break;
    }
    // The spacing sits before an item, so the first has none: with _itemsMargin 10, item 0 gets
    // top 0 and items 1, 2 and so on get top 10. An index of -1, meaning not in the list yet, also
    // gets 10 until doLayout runs with the real index.
    if (itemIndex == 0)
        layoutParameter->setMargin(Margin());
    else
        layoutParameter->setMargin(Margin(0.0f, _itemsMargin, 0.0f, 0.0f));
}

void ListView::remedyHorizontalLayoutParameter(LinearLayoutParameter* layoutParameter, ssize_t itemIndex) {
    switch (_gravity) {
        case Gravity::TOP: layoutParameter->setGravity(LinearLayoutParameter::LinearGravity::TOP); break;
        case Gravity::BOTTOM: layoutParameter->setGravity(LinearLayoutParameter::LinearGravity::BOTTOM); break;
        case Gravity::CENTER_VERTICAL:
            layoutParameter->setGravity(LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
            break;
        default: break;
    }
    // Same rule as in the vertical case, with the spacing on the left side.
    if (itemIndex == 0)
        layoutParameter->setMargin(Margin());
    else
        layoutParameter->setMargin(Margin(_itemsMargin, 0.0f, 0.0f, 0.0f));
}

// Finds the item's list position, trying _itemIndexHint first so that a full layout pass does not
// search the list once per item. The hint is used only if it is in range and that slot really
// holds this item, so an outdated hint costs a search and not a wrong margin.
ssize_t ListView::indexForRemedy(Widget* item) const {
    const ssize_t hint = _itemIndexHint;
    if (hint >= 0 && hint < static_cast<ssize_t>(_items.size()) &&
        _items.at(static_cast<std::size_t>(hint)) == item) {
        return hint;
    }
    // Items are children of the inner container: a widget without a parent
    // is none (yet).
    if (!item->getParent()) return -1;
    return getIndex(item);
}

// Brings the item's parameter in line with the list's gravity, spacing and direction. An existing
// linear parameter is changed in place, which overwrites its margin; a missing one or one of
// another kind is replaced.
void ListView::remedyLayoutParameter(Widget* item) {
    if (!item) return;
    auto* linearLayoutParameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    const bool isLayoutParameterExists = linearLayoutParameter != nullptr;
    if (!isLayoutParameterExists) linearLayoutParameter = LinearLayoutParameter::create();
    const ssize_t itemIndex = indexForRemedy(item);
    switch (_direction) {
        case Direction::VERTICAL: remedyVerticalLayoutParameter(linearLayoutParameter, itemIndex); break;
        case Direction::HORIZONTAL: remedyHorizontalLayoutParameter(linearLayoutParameter, itemIndex); break;
        // With direction NONE or BOTH, neither gravity nor margin is touched.
        default: break;
    }
    if (!isLayoutParameterExists) item->setLayoutParameter(linearLayoutParameter);
}

void ListView::pushBackDefaultItem() {
    if (!_model) return;
    Widget* newItem = _model->clone();
    // The clone has no parent at this point, so it is treated as index -1; the layout requested
    // below sets its final margin.
    remedyLayoutParameter(newItem);
    addChild(newItem);
    requestDoLayout();
}

void ListView::insertDefaultItem(ssize_t index) {
    if (!_model) return;
    insertCustomItem(_model->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) {
    if (!item) return;
    remedyLayoutParameter(item);
    addChild(item);
    requestDoLayout();
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // Null items and indices outside 0..count (scripts pass both on) are ignored.
    if (!item || index < 0 || index > static_cast<ssize_t>(_items.size())) return;
    // The selection follows its item: with item 2 selected, an insert at 2 or below moves it to 3,
    // while an insert at 3 leaves it.
    if (_curSelectedIndex != -1 && index <= _curSelectedIndex) _curSelectedIndex += 1;
    _items.insert(static_cast<std::size_t>(index), item);
    requestRefreshView();
    // Calls the base version directly, because ListView::addChild would append the item to _items
    // a second time.
    ScrollView::addChild(item);
    // The item already sits at this index in _items, so the hint lets the call below find it
    // without a search. It is reset afterwards to keep it from outliving the insert.
    _itemIndexHint = index;
    remedyLayoutParameter(item);
    _itemIndexHint = -1;
    requestDoLayout();
}

// The child must not be null, since its z order and name are read before anything else.
void ListView::addChild(Node* child) { ListView::addChild(child, child->getLocalZOrder(), child->getName()); }

void ListView::addChild(Node* child, int zOrder) { ListView::addChild(child, zOrder, child->getName()); }

void ListView::addChild(Node* child, int zOrder, int tag) {
    ScrollView::addChild(child, zOrder, tag);
    // A node that is not a Widget becomes a child but no item: it gets no index and adds nothing
    // to the container size.
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        _items.pushBack(widget);
        requestRefreshView();
    }
}

void ListView::addChild(Node* child, int zOrder, const std::string& name) {
    ScrollView::addChild(child, zOrder, name);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        _items.pushBack(widget);
        requestRefreshView();
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        if (_curSelectedIndex != -1) {
            // The index has to be looked up before the erase below. With item 3 selected, removing
            // item 1 moves the selection to 2, and removing item 3 itself clears it to -1.
            const ssize_t removedIndex = getIndex(widget);
            if (removedIndex >= 0) {
                if (_curSelectedIndex > removedIndex)
                    _curSelectedIndex -= 1;
                else if (_curSelectedIndex == removedIndex)
                    _curSelectedIndex = -1;
            }
        }
        _items.eraseObject(widget);
        requestRefreshView();
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    _curSelectedIndex = -1;
    _items.clear();
    requestRefreshView();
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    removeChild(item, true);
    requestDoLayout();
}

// On an empty list the index is -1, which getItem answers with null, so nothing happens.
void ListView::removeLastItem() { removeItem(static_cast<ssize_t>(_items.size()) - 1); }

void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return nullptr;
    return _items.at(static_cast<std::size_t>(index));
}

ssize_t ListView::getIndex(Widget* item) const {
    if (!item) return -1;
    return static_cast<ssize_t>(_items.getIndex(item));
}

void ListView::setGravity(Gravity gravity) {
    if (_gravity == gravity) return;
    _gravity = gravity;
    requestDoLayout();
}

void ListView::setMagneticType(MagneticType magneticType) {
    _magneticType = magneticType;
    // The allowed range depends on the magnetic type, so the stored amount is outdated before the
    // snap begins.
    _outOfBoundaryAmountDirty = true;
    startMagneticScroll();
}

void ListView::setItemsMargin(float margin) {
    if (_itemsMargin == margin) return;
    _itemsMargin = margin;
    requestDoLayout();
}

void ListView::setDirection(Direction dir) {
    switch (dir) {
        case Direction::VERTICAL: setLayoutType(Type::VERTICAL); break;
        case Direction::HORIZONTAL: setLayoutType(Type::HORIZONTAL); break;
        case Direction::NONE:
        // These two directions keep the current layout type but are still passed to the base
        // class; a value outside the enum is dropped altogether.
        case Direction::BOTH: break;
        default: return;
    }
    ScrollView::setDirection(dir);
}

// Only sets a flag, so a run of edits costs one layout pass, done when doLayout is next called.
void ListView::requestDoLayout() { _innerContainerDoLayoutDirty = true; }

void ListView::updateInnerContainerSize() {
    const std::size_t length = _items.size();
    // The length is unsigned, so an empty list needs its own case: 0 - 1 would wrap to a huge
    // number. Three items of height 40 with a margin of 10 give 2 * 10 + 120 = 140.
    const float totalMargin = length >= 1 ? static_cast<float>(length - 1) * _itemsMargin : 0.0f;
    switch (_direction) {
        case Direction::VERTICAL: {
            float totalHeight = totalMargin;
            for (Widget* item : _items) totalHeight += item->getContentSize().height;
            // Across the scroll direction the container takes the view's own size.
            setInnerContainerSize(Size(_contentSize.width, totalHeight));
            break;
        }
        case Direction::HORIZONTAL: {
            float totalWidth = totalMargin;
            for (Widget* item : _items) totalWidth += item->getContentSize().width;
            setInnerContainerSize(Size(totalWidth, _contentSize.height));
            break;
        }
        default: break;
    }
}

// Applies the pending edits: renumbers the items, refreshes their parameters, resizes the inner
// container and then has it place its children. The order matters, as the placing depends on the
// margins and the size set before it.
void ListView::doLayout() {
    if (!_innerContainerDoLayoutDirty) return;
    int index = 0;
    // Walks a copy, so a change to _items during the loop cannot disturb the iteration.
    for (Widget* item : Vector<Widget*>(_items)) {
        // The z order equals the list position. An item inserted at 1 joins the container after
        // the older children, and this numbering puts it back between items 0 and 2.
        item->setLocalZOrder(index);
        _itemIndexHint = index++;
        remedyLayoutParameter(item);
    }
    _itemIndexHint = -1;
    updateInnerContainerSize();
    _innerContainer->forceDoLayout();
    // Cleared last, so a request raised while the pass runs is dropped along with the one being
    // served.
    _innerContainerDoLayoutDirty = false;
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    // The container's size across the scroll direction is taken from the view, so it has to be
    // computed again.
    requestDoLayout();
}

// ---------------------------------------------------------------- jumps

void ListView::jumpToBottom() {
    doLayout();
    ScrollView::jumpToBottom();
}
void ListView::jumpToTop() {
    doLayout();
    ScrollView::jumpToTop();
}
void ListView::jumpToLeft() {
    doLayout();
    ScrollView::jumpToLeft();
}
void ListView::jumpToRight() {
    doLayout();
    ScrollView::jumpToRight();
}
void ListView::jumpToTopLeft() {
    doLayout();
    ScrollView::jumpToTopLeft();
}
void ListView::jumpToTopRight() {
    doLayout();
    ScrollView::jumpToTopRight();
}
void ListView::jumpToBottomLeft() {
    doLayout();
    ScrollView::jumpToBottomLeft();
}
void ListView::jumpToBottomRight() {
    doLayout();
    ScrollView::jumpToBottomRight();
}
void ListView::jumpToPercentVertical(float percent) {
    doLayout();
    ScrollView::jumpToPercentVertical(percent);
}
void ListView::jumpToPercentHorizontal(float percent) {
    doLayout();
    ScrollView::jumpToPercentHorizontal(percent);
}
void ListView::jumpToPercentBothDirection(const Vec2& percent) {
    doLayout();
    ScrollView::jumpToPercentBothDirection(percent);
}

// ---------------------------------------------------------------- item queries

Vec2 ListView::calculateItemPositionWithAnchor(Widget* item, const Vec2& itemAnchorPoint) const {
    const Vec2 origin(item->getLeftBoundary(), item->getBottomBoundary());
    const Size& size = item->getContentSize();
    return origin + Vec2(size.width * itemAnchorPoint.x, size.height * itemAnchorPoint.y);
}

// Bisects the index range, keeping the half next to the nearer end; it relies on items lying in
// order and fairly evenly spaced. With items at 0, 100, 200, 300 and 400 and a target of 130, the
// ends are 130 and 270 away, so 0..2 remains; then item 2 is nearer than item 0, so 1..2 remains,
// and item 1 wins with 30 against 70. Equal distances favour the lower index.
Widget* ListView::findClosestItem(const Vec2& targetPosition, const Vector<Widget*>& items,
                                  const Vec2& itemAnchorPoint, ssize_t firstIndex, float distanceFromFirst,
                                  ssize_t lastIndex, float distanceFromLast) const {
    // The range must start with at least two items: with equal indices this test would not hold
    // and the recursion would not end.
    if (lastIndex - firstIndex == 1) {
        if (distanceFromFirst <= distanceFromLast) return items.at(static_cast<std::size_t>(firstIndex));
        return items.at(static_cast<std::size_t>(lastIndex));
    }
    const ssize_t midIndex = (firstIndex + lastIndex) / 2;
    Widget* midItem = items.at(static_cast<std::size_t>(midIndex));
    const float distanceFromMid =
        (targetPosition - calculateItemPositionWithAnchor(midItem, itemAnchorPoint)).length();
    if (distanceFromFirst <= distanceFromLast)
        return findClosestItem(targetPosition, items, itemAnchorPoint, firstIndex, distanceFromFirst, midIndex,
                               distanceFromMid);
    return findClosestItem(targetPosition, items, itemAnchorPoint, midIndex, distanceFromMid, lastIndex,
                           distanceFromLast);
}

Widget* ListView::getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const {
    if (_items.empty()) return nullptr;
    const ssize_t firstIndex = 0;
    const ssize_t lastIndex = static_cast<ssize_t>(_items.size()) - 1;
    // A single item is returned whatever its distance, as findClosestItem needs two different
    // indices.
    if (firstIndex == lastIndex) return _items.at(0);
    const float distanceFromFirst =
        (targetPosition - calculateItemPositionWithAnchor(_items.at(0), itemAnchorPoint)).length();
    const float distanceFromLast =
        (targetPosition -
         calculateItemPositionWithAnchor(_items.at(static_cast<std::size_t>(lastIndex)), itemAnchorPoint))
            .length();
    return findClosestItem(targetPosition, _items, itemAnchorPoint, firstIndex, distanceFromFirst, lastIndex,
                           distanceFromLast);
}

Widget* ListView::getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView,
                                                        const Vec2& itemAnchorPoint) const {
    const Size& contentSize = getContentSize();
    // The negated container position is the view's bottom left corner in container coordinates.
    // With the container at y -200, a view height of 300 and a ratio of 0.5, the target is 200 +
    // 150 = 350.
    Vec2 targetPosition = -_innerContainer->getPosition();
    targetPosition.x += contentSize.width * positionRatioInView.x;
    targetPosition.y += contentSize.height * positionRatioInView.y;
    return getClosestItemToPosition(targetPosition, itemAnchorPoint);
}

Widget* ListView::getCenterItemInCurrentView() const {
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

// Picks the item whose centre is nearest to the middle of the view's left edge, so it may be
// partly cut off. The three methods below do the same for the other edges; they return null if the
// list does not scroll that way.
Widget* ListView::getLeftmostItemInCurrentView() const {
    if (_direction != Direction::HORIZONTAL) return nullptr;
    return getClosestItemToPositionInCurrentView(Vec2(0.0f, 0.5f), Vec2(0.5f, 0.5f));
}

Widget* ListView::getRightmostItemInCurrentView() const {
    if (_direction != Direction::HORIZONTAL) return nullptr;
    return getClosestItemToPositionInCurrentView(Vec2(1.0f, 0.5f), Vec2(0.5f, 0.5f));
}

Widget* ListView::getTopmostItemInCurrentView() const {
    if (_direction != Direction::VERTICAL) return nullptr;
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 1.0f), Vec2(0.5f, 0.5f));
}

Widget* ListView::getBottommostItemInCurrentView() const {
    if (_direction != Direction::VERTICAL) return nullptr;
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.5f));
}

// Gives the container position that puts the item's anchor on the chosen point of the view. For an
// item point at y 350, a view height of 300 and a ratio of 0.5, that is 150 - 350 = -200.
Vec2 ListView::calculateItemDestination(const Vec2& positionRatioInView, Widget* item,
                                        const Vec2& itemAnchorPoint) const {
    const Size& contentSize = getContentSize();
    Vec2 positionInView;
    positionInView.x += contentSize.width * positionRatioInView.x;
    positionInView.y += contentSize.height * positionRatioInView.y;
    const Vec2 itemPosition = calculateItemPositionWithAnchor(item, itemAnchorPoint);
    return -(itemPosition - positionInView);
}

void ListView::jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    Widget* item = getItem(itemIndex);
    if (!item) return;
    // The destination is computed from the item's boundaries, so pending edits have to be laid out
    // first.
    doLayout();
    Vec2 destination = calculateItemDestination(positionRatioInView, item, itemAnchorPoint);
    // Without bouncing, the jump must end inside the range: the overshoot that the move would
    // cause is measured and added as a correction.
    if (!_bounceEnabled) {
        const Vec2 delta = destination - getInnerContainerPosition();
        const Vec2 outOfBoundary = howMuchOutOfBoundary(delta);
        destination += outOfBoundary;
    }
    jumpToDestination(destination);
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    scrollToItem(itemIndex, positionRatioInView, itemAnchorPoint, 1.0f);
}

// Works from the item positions of the last layout pass, so run doLayout first if the list has
// just changed.
void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float timeInSec) {
    Widget* item = getItem(itemIndex);
    if (!item) return;
    const Vec2 destination = calculateItemDestination(positionRatioInView, item, itemAnchorPoint);
    startAutoScrollToDestination(destination, timeInSec, true);
}

// ---------------------------------------------------------------- magnetic snapping

void ListView::startMagneticScroll() {
    if (_items.empty() || _magneticType == MagneticType::NONE) return;
    const Vec2 magneticAnchorPoint = listViewMagneticAnchor(_magneticType);
    Vec2 magneticPosition = -_innerContainer->getPosition();
    magneticPosition.x += getContentSize().width * magneticAnchorPoint.x;
    magneticPosition.y += getContentSize().height * magneticAnchorPoint.y;
    Widget* pTargetItem = getClosestItemToPosition(magneticPosition, magneticAnchorPoint);
    scrollToItem(getIndex(pTargetItem), magneticAnchorPoint, magneticAnchorPoint);
}

void ListView::handleReleaseLogic(Touch* touch) {
    ScrollView::handleReleaseLogic(touch);
    // The base class may have started a scroll on release; snapping now would compete with it, so
    // this waits for a release that leaves the view at rest.
    if (!_autoScrolling) startMagneticScroll();
}

void ListView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
    Vec2 adjustedDeltaMove = deltaMove;
    if (!_items.empty() && _magneticType != MagneticType::NONE) {
        adjustedDeltaMove = flattenVectorByDirection(adjustedDeltaMove);
        // The throw ends inside the boundary: shorten or lengthen it so an
        // item lands on the magnetic anchor (outside, the bounce back handles it).
        if (howMuchOutOfBoundary(adjustedDeltaMove) == Vec2::ZERO) {
            MagneticType magType = _magneticType;
            if (magType == MagneticType::BOTH_END) {
                // Content moving right or up travels towards the list's left or bottom end, so
                // that end of the view takes the snap.
                if (_direction == Direction::HORIZONTAL)
                    magType = adjustedDeltaMove.x > 0 ? MagneticType::LEFT : MagneticType::RIGHT;
                else if (_direction == Direction::VERTICAL)
                    magType = adjustedDeltaMove.y > 0 ? MagneticType::BOTTOM : MagneticType::TOP;
            }
            const Vec2 magneticAnchorPoint = listViewMagneticAnchor(magType);
            Vec2 magneticPosition = -_innerContainer->getPosition();
            magneticPosition.x += getContentSize().width * magneticAnchorPoint.x;
            magneticPosition.y += getContentSize().height * magneticAnchorPoint.y;
            // Moving the container by the delta shifts the view the opposite way over the items,
            // hence the minus. With the view's top at 500 and a delta of 80, the search is around
            // 420; if an item's top lies at 400, the delta becomes 500 - 400 = 100.
            Widget* pTargetItem = getClosestItemToPosition(magneticPosition - adjustedDeltaMove, magneticAnchorPoint);
            const Vec2 itemPosition = calculateItemPositionWithAnchor(pTargetItem, magneticAnchorPoint);
            adjustedDeltaMove = magneticPosition - itemPosition;
        }
    }
    ScrollView::startAttenuatingAutoScroll(adjustedDeltaMove, initialVelocity);
}

// Measures how far the container would leave its range after moving by addition. The magnetic
// types narrow or widen that range so the first and last items can reach the anchor too; the other
// cases use the plain range of the base class.
Vec2 ListView::howMuchOutOfBoundary(const Vec2& addition) {
    if (!_magneticAllowedOutOfBoundary || _items.empty() || _magneticType == MagneticType::NONE ||
        _magneticType == MagneticType::BOTH_END)
        return ScrollView::howMuchOutOfBoundary(addition);
    // Without a move, the stored amount is reused until something marks it dirty.
    if (addition.x == 0.0f && addition.y == 0.0f && !_outOfBoundaryAmountDirty) return _outOfBoundaryAmount;

    const ssize_t lastItemIndex = static_cast<ssize_t>(_items.size()) - 1;
    const Size contentSize = getContentSize();
    const Size firstItemSize = _items.at(0)->getContentSize();
    const Size lastItemSize = _items.at(static_cast<std::size_t>(lastItemIndex))->getContentSize();
    Vec2 firstItemAdjustment, lastItemAdjustment;
    switch (_magneticType) {
        case MagneticType::CENTER:
            // With a view 300 wide and a first item 100 wide, the adjustment is 100: the left
            // limit moves in by that much, which leaves room for the item in the middle.
            firstItemAdjustment = Vec2(contentSize.width - firstItemSize.width, contentSize.height - firstItemSize.height) / 2.0f;
            lastItemAdjustment = Vec2(contentSize.width - lastItemSize.width, contentSize.height - lastItemSize.height) / 2.0f;
            break;
        case MagneticType::LEFT:
        case MagneticType::TOP:
            // The first item can reach the left or top edge anyway; it is the last one that needs
            // extra room behind it. RIGHT and BOTTOM are the mirror image.
            lastItemAdjustment = Vec2(contentSize.width - lastItemSize.width, contentSize.height - lastItemSize.height);
            break;
        case MagneticType::RIGHT:
        case MagneticType::BOTTOM:
            firstItemAdjustment = Vec2(contentSize.width - firstItemSize.width, contentSize.height - firstItemSize.height);
            break;
        default: break;
    }
    return outOfBoundaries(addition, _leftBoundary + firstItemAdjustment.x, _rightBoundary - lastItemAdjustment.x,
                           _topBoundary - firstItemAdjustment.y, _bottomBoundary + lastItemAdjustment.y);
}

// ---------------------------------------------------------------- selection

void ListView::selectedItemEvent(TouchEventType event) {
    // A callback may drop the last outside reference to this view; the extra one keeps it alive
    // until both callbacks are done.
    retain();
    // Every event other than BEGAN is reported as the end of a selection; interceptTouchEvent has
    // already filtered out MOVED.
    const EventType type =
        event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START : EventType::ON_SELECTED_ITEM_END;
    if (_eventCallback) _eventCallback(this, type);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(type));
    release();
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (!_touchEnabled) return;
    if (event != TouchEventType::MOVED) {
        Widget* parent = sender;
        // The sender may be nested inside an item, such as a button in a row. The walk climbs to
        // the ancestor directly below the inner container, which is the item; if there is none,
        // the selection stays as it was.
        while (parent) {
            if (parent->getParent() == _innerContainer) {
                _curSelectedIndex = getIndex(parent);
                break;
            }
            parent = dynamic_cast<Widget*>(parent->getParent());
        }
        // Tests the touched widget itself and not the item found above.
        if (sender->isHighlighted()) selectedItemEvent(event);
    }
}

// ---------------------------------------------------------------- cloning

Widget* ListView::createCloneInstance() { return ListView::create(); }

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* listView = dynamic_cast<ListView*>(model);
    if (!listView) return;
    // The clones join through pushBackCustomItem, which enters them in _items and requests a
    // layout.
    for (Widget* item : Vector<Widget*>(listView->getItems())) pushBackCustomItem(item->clone());
}

void ListView::copySpecialProperties(Widget* widget) {
    auto* listView = dynamic_cast<ListView*>(widget);
    if (!listView) return;
    ScrollView::copySpecialProperties(widget);
    // The model is shared and retained, not cloned; if the source has none, the current model
    // stays.
    setItemModel(listView->_model);
    setItemsMargin(listView->_itemsMargin);
    setGravity(listView->_gravity);
    _eventCallback = listView->_eventCallback;
}

}  // namespace ui
}  // namespace mosaic
