/*
 * Keeps its items in _items, separate from the general child list, and leaves positions to a
 * deferred layout. The virtual hooks are where a subclass steps in: PageView resizes each item in
 * remedyLayoutParameter, recounts its dots in requestRefreshView and replaces the snapping in
 * handleReleaseLogic. The flag _innerContainerDoLayoutDirty ties changes to layout, since
 * PageView::doLayout does nothing while it is false and clears it after the base layout has run.
 */
#pragma once

#include <functional>

#include "engine/foundation/Vector.h"
#include "engine/ui/ScrollView.h"

namespace mosaic {
namespace ui {

// A scroll view whose widget children are laid out one after another along
// the scroll direction, with a margin between them; it reports selections,
// finds items by position and can snap an item onto an anchor.
class ListView : public ScrollView {
public:
    // One enum serves both axes: values 0 to 2 are placements along x, values 3 to 5 placements
    // along y.
    enum class Gravity : int { LEFT = 0, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType : int { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };
    enum class MagneticType : int { NONE = 0, CENTER, BOTH_END, LEFT, RIGHT, TOP, BOTTOM };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    static Ref* createInstance();
    ~ListView() override;

    bool init() override;
    std::string getDescription() const override { return "ListView"; }

    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    // Hands out the live container by reference, so a caller's edits change the list itself
    // without passing through the insert and remove methods.
    Vector<Widget*>& getItems() { return _items; }
    ssize_t getIndex(Widget* item) const;

    void setGravity(Gravity gravity);
    void setMagneticType(MagneticType magneticType);
    MagneticType getMagneticType() const { return _magneticType; }
    void setMagneticAllowedOutOfBoundary(bool magneticAllowedOutOfBoundary) {
        _magneticAllowedOutOfBoundary = magneticAllowedOutOfBoundary;
    }
    bool getMagneticAllowedOutOfBoundary() const { return _magneticAllowedOutOfBoundary; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }

    // Declaring one overload in a derived class hides the inherited ones of the same name, so each
    // signature is declared again here.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // A default argument is picked by the static type of the caller's pointer, not by the override
    // that runs, so this value should agree with the base declaration.
    void removeChild(Node* child, bool cleanup = true) override;

    Widget* getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const;
    Widget* getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView,
                                                  const Vec2& itemAnchorPoint) const;
    Widget* getCenterItemInCurrentView() const;
    Widget* getLeftmostItemInCurrentView() const;
    Widget* getRightmostItemInCurrentView() const;
    Widget* getTopmostItemInCurrentView() const;
    Widget* getBottommostItemInCurrentView() const;

    void jumpToBottom() override;
    void jumpToTop() override;
    void jumpToLeft() override;
    void jumpToRight() override;
    void jumpToTopLeft() override;
    void jumpToTopRight() override;
    void jumpToBottomLeft() override;
    void jumpToBottomRight() override;
    void jumpToPercentVertical(float percent) override;
    void jumpToPercentHorizontal(float percent) override;
    void jumpToPercentBothDirection(const Vec2& percent) override;
    // The ratio names a point in the view and the anchor a point in the item; the two are brought
    // together. PageView passes (0.5, 0.5) for both, which puts the middle of a page in the middle
    // of the view.
    void jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                      float timeInSec);

    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }
    // Holds a single callback, so a second call replaces the first. The using declaration that
    // follows keeps the base overload callable, which this one would otherwise hide.
    void addEventListener(const ccListViewCallback& callback) { _eventCallback = callback; }
    using ScrollView::addEventListener;

    void setDirection(Direction dir) override;
    void requestDoLayout() override;
    void doLayout() override;
    Vec2 howMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO) override;

protected:
    ListView();

    // PageView extends this to match its number of dots to the size of _items, so a change to the
    // items has to reach it.
    virtual void requestRefreshView();
    // An override that changes the item's size should do so before calling this version, as
    // PageView does.
    virtual void remedyLayoutParameter(Widget* item);
    // The item's index for remedyLayoutParameter without a search of all
    // items where the caller knows it (_itemIndexHint) or the widget is no
    // item yet: a search per item made building and laying out a list cost
    // its items squared.
    ssize_t indexForRemedy(Widget* item) const;
    void remedyVerticalLayoutParameter(LinearLayoutParameter* layoutParameter, ssize_t itemIndex);
    void remedyHorizontalLayoutParameter(LinearLayoutParameter* layoutParameter, ssize_t itemIndex);
    void updateInnerContainerSize();
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void selectedItemEvent(TouchEventType event);
    void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) override;
    // PageView bypasses this version and calls the scroll view's directly, because it decides
    // itself between a snap and a page turn.
    void handleReleaseLogic(Touch* touch) override;
    void startMagneticScroll();
    Vec2 calculateItemPositionWithAnchor(Widget* item, const Vec2& itemAnchorPoint) const;
    // The result is a position for the inner container, not for the item: PageView subtracts
    // getInnerContainerPosition() from it to get the distance still to travel.
    Vec2 calculateItemDestination(const Vec2& positionRatioInView, Widget* item, const Vec2& itemAnchorPoint) const;
    Widget* findClosestItem(const Vec2& targetPosition, const Vector<Widget*>& items, const Vec2& itemAnchorPoint,
                            ssize_t firstIndex, float distanceFromFirst, ssize_t lastIndex,
                            float distanceFromLast) const;

    Widget* _model = nullptr;
    // The order here defines the item indices, and PageView uses the size as its page count.
    Vector<Widget*> _items;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    MagneticType _magneticType = MagneticType::NONE;
    bool _magneticAllowedOutOfBoundary = true;
    float _itemsMargin = 0.0f;
    // Starts at -1, which is no valid index, so a caller must check before passing it to getItem.
    ssize_t _curSelectedIndex = -1;
    // Where the item being remedied sits, when the caller knows; -1 else.
    ssize_t _itemIndexHint = -1;
    // Starts true so that the first layout is not skipped.
    bool _innerContainerDoLayoutDirty = true;
    ccListViewCallback _eventCallback;
};

}  // namespace ui
}  // namespace mosaic
