/*
 * Declares a paging widget on top of ListView. The public methods add, remove and turn pages,
 * while the protected overrides step into the list's layout, inner scrolling, size changes and
 * touch release. The current page is held as an index rather than a pointer, and the row of dots
 * is an optional helper object reached through one pointer that may be null.
 */
#pragma once

#include <functional>

#include "engine/ui/ListView.h"

namespace mosaic {
namespace ui {

class PageViewIndicator;

// A list view of view-sized pages shown one at a time: a release snaps to
// the nearest page, a fast flick turns to the next one.
class PageView : public ListView {
public:
    enum class EventType : int { TURNING = 0 };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    static PageView* create();
    static Ref* createInstance();

    bool init() override;
    std::string getDescription() const override { return "PageView"; }

    void addPage(Widget* page);
    void insertPage(Widget* page, int idx);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    void scrollToPage(ssize_t idx);
    void scrollToItem(ssize_t itemIndex);
    ssize_t getCurrentPageIndex() const { return _currentPageIndex; }
    void setCurrentPageIndex(ssize_t index);
    // Declaring this overload hides the ones inherited from ListView, so the using declaration
    // below is needed to keep them callable on a PageView.
    void addEventListener(const ccPageViewCallback& callback);
    using ListView::addEventListener;

    void setDirection(Direction direction) override;

    void setIndicatorEnabled(bool enabled);
    // There is no separate flag: the indicator counts as enabled exactly while the pointer is set.
    bool getIndicatorEnabled() const { return _indicator != nullptr; }
    void setIndicatorPositionAsAnchorPoint(const Vec2& positionAsAnchorPoint);
    const Vec2& getIndicatorPositionAsAnchorPoint() const { return _indicatorPositionAsAnchorPoint; }
    void setIndicatorPosition(const Vec2& position);
    Vec2 getIndicatorPosition() const;
    void setIndicatorSpaceBetweenIndexNodes(float spaceBetweenIndexNodes);
    float getIndicatorSpaceBetweenIndexNodes() const;
    void setIndicatorSelectedIndexColor(const Color3B& color);
    Color3B getIndicatorSelectedIndexColor() const;
    PageViewIndicator* getIndicator() const { return _indicator; }

    void doLayout() override;

protected:
    PageView() = default;

    void requestRefreshView() override;
    void remedyLayoutParameter(Widget* item) override;
    void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) override;
    void onSizeChanged() override;
    void handleReleaseLogic(Touch* touch) override;
    float getAutoScrollStopEpsilon() const override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void refreshIndicatorPosition();

    // Null until an indicator exists, so code that uses it has to check first.
    PageViewIndicator* _indicator = nullptr;
    Vec2 _indicatorPositionAsAnchorPoint = Vec2(0.5f, 0.1f);
    // Starts at -1, which is no valid page index, so callers must be ready for a negative value.
    ssize_t _currentPageIndex = -1;
    ccPageViewCallback _eventCallback;
};

}  // namespace ui
}  // namespace mosaic
