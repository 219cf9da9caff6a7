#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace mosaic {

void js_mosaic_ui_ScrollView_register(BindingContext& ctx) {
    using S = ui::ScrollView;
    ctx.cls<S>("ccui", "ScrollView")
        .parent<ui::Layout>()
        .constructor()
        .extendable()
        .method("scrollToTop", &S::scrollToTop)
        .method("scrollToPercentHorizontal", &S::scrollToPercentHorizontal)
        .method("setScrollBarOpacity", &S::setScrollBarOpacity)
        .method("setScrollBarEnabled", &S::setScrollBarEnabled)
        .method("isInertiaScrollEnabled", &S::isInertiaScrollEnabled)
        .method("scrollToBottom", &S::scrollToBottom)
        .method("getDirection", &S::getDirection)
        .method("setScrollBarColor", &S::setScrollBarColor)
        .method("scrollToBottomLeft", &S::scrollToBottomLeft)
        .method("getInnerContainer", &S::getInnerContainer)
        .method("jumpToBottom", &S::jumpToBottom)
        .method("setInnerContainerPosition", &S::setInnerContainerPosition)
        .method("setDirection", &S::setDirection)
        .method("scrollToTopLeft", &S::scrollToTopLeft)
        .method("jumpToTopRight", &S::jumpToTopRight)
        .method("scrollToPercentBothDirection", &S::scrollToPercentBothDirection)
        .method("setInnerContainerSize", &S::setInnerContainerSize)
        .method("getInnerContainerPosition", &S::getInnerContainerPosition)
        .method("getInnerContainerSize", &S::getInnerContainerSize)
        .method("isBounceEnabled", &S::isBounceEnabled)
        .method("jumpToPercentVertical", &S::jumpToPercentVertical)
        .method("addEventListener", [](S& s, std::function<void(Ref*, S::EventType)> callback) {
            // Virtual: on a list view this is still the scroll listener.
            s.addEventListener(callback);
        })
        .method("setScrollBarAutoHideTime", &S::setScrollBarAutoHideTime)
        .method("setScrollBarPositionFromCornerForHorizontal", &S::setScrollBarPositionFromCornerForHorizontal)
        .method("setInertiaScrollEnabled", &S::setInertiaScrollEnabled)
        .method("setScrollBarAutoHideEnabled", &S::setScrollBarAutoHideEnabled)
        .method("getScrollBarColor", &S::getScrollBarColor)
        .method("jumpToTopLeft", &S::jumpToTopLeft)
        .method("jumpToPercentHorizontal", &S::jumpToPercentHorizontal)
        .method("jumpToBottomRight", &S::jumpToBottomRight)
        .method("setTouchTotalTimeThreshold", &S::setTouchTotalTimeThreshold)
        .method("getTouchTotalTimeThreshold", &S::getTouchTotalTimeThreshold)
        .method("getScrollBarPositionFromCornerForHorizontal", &S::getScrollBarPositionFromCornerForHorizontal)
        .method("setScrollBarWidth", &S::setScrollBarWidth)
        .method("setBounceEnabled", &S::setBounceEnabled)
        .method("stopAutoScroll", &S::stopAutoScroll)
        .method("jumpToTop", &S::jumpToTop)
        .method("scrollToLeft", &S::scrollToLeft)
        .method("jumpToPercentBothDirection", &S::jumpToPercentBothDirection)
        .method("getScrollBarPositionFromCornerForVertical", &S::getScrollBarPositionFromCornerForVertical)
        .method("scrollToPercentVertical", &S::scrollToPercentVertical)
        .method("getScrollBarOpacity", &S::getScrollBarOpacity)
        .method("scrollToBottomRight", &S::scrollToBottomRight)
        .method("setScrollBarPositionFromCorner", &S::setScrollBarPositionFromCorner)
        .method("setScrollBarPositionFromCornerForVertical", &S::setScrollBarPositionFromCornerForVertical)
        .method("getScrollBarAutoHideTime", &S::getScrollBarAutoHideTime)
        .method("jumpToLeft", &S::jumpToLeft)
        .method("scrollToRight", &S::scrollToRight)
        .method("isScrollBarEnabled", &S::isScrollBarEnabled)
        .method("getScrollBarWidth", &S::getScrollBarWidth)
        .method("isScrollBarAutoHideEnabled", &S::isScrollBarAutoHideEnabled)
        .method("jumpToBottomLeft", &S::jumpToBottomLeft)
        .method("jumpToRight", &S::jumpToRight)
        .method("scrollToTopRight", &S::scrollToTopRight)
        .staticMethod("create", &S::create);
}

void js_mosaic_ui_ListView_register(BindingContext& ctx) {
    using L = ui::ListView;
    ctx.cls<L>("ccui", "ListView")
        .parent<ui::ScrollView>()
        .constructor()
        .extendable()
        .method("setGravity", &L::setGravity)
        .method("removeLastItem", &L::removeLastItem)
        .method("getCenterItemInCurrentView", &L::getCenterItemInCurrentView)
        .method("getCurSelectedIndex", &L::getCurSelectedIndex)
        .method("getItemsMargin", &L::getItemsMargin)
        .method("jumpToItem", &L::jumpToItem)
        .method("setMagneticType", &L::setMagneticType)
        .method("getIndex", &L::getIndex)
        .method("pushBackCustomItem", &L::pushBackCustomItem)
        .method("insertDefaultItem", &L::insertDefaultItem)
        .method("setMagneticAllowedOutOfBoundary", &L::setMagneticAllowedOutOfBoundary)
        // The item listener; the scroll listener stays with ccui.ScrollView's row.
        .method("addEventListener", [](L& l, std::function<void(Ref*, L::EventType)> callback) {
            l.addEventListener(L::ccListViewCallback(callback));
        })
        .method("doLayout", [](L& l) { l.doLayout(); })
        .method("getTopmostItemInCurrentView", &L::getTopmostItemInCurrentView)
        .method("removeAllItems", &L::removeAllItems)
        .method("getBottommostItemInCurrentView", &L::getBottommostItemInCurrentView)
        .method("getItems", [](L& l) -> const Vector<ui::Widget*>& { return l.getItems(); })
        .method("getLeftmostItemInCurrentView", &L::getLeftmostItemInCurrentView)
        .method("setItemsMargin", &L::setItemsMargin)
        .method("getMagneticType", &L::getMagneticType)
        .method("getItem", &L::getItem)
        .method("removeItem", &L::removeItem)
        .method("scrollToItem", overloads(
            [](L& l, ssize_t index, const Vec2& ratio, const Vec2& anchor) { l.scrollToItem(index, ratio, anchor); },
            [](L& l, ssize_t index, const Vec2& ratio, const Vec2& anchor, float seconds) {
                l.scrollToItem(index, ratio, anchor, seconds);
            }))
        .method("pushBackDefaultItem", &L::pushBackDefaultItem)
        .method("getMagneticAllowedOutOfBoundary", &L::getMagneticAllowedOutOfBoundary)
        .method("getClosestItemToPosition", &L::getClosestItemToPosition)
        .method("getRightmostItemInCurrentView", &L::getRightmostItemInCurrentView)
        .method("getClosestItemToPositionInCurrentView", &L::getClosestItemToPositionInCurrentView)
        .method("setItemModel", &L::setItemModel)
        .method("insertCustomItem", &L::insertCustomItem)
        .staticMethod("create", &L::create);
}

}  // namespace mosaic
