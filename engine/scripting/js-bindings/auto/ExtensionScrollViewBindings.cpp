#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "extensions/GUI/ScrollView.h"
#include "extensions/GUI/TableView.h"
#include "extensions/GUI/TableViewCell.h"

namespace mosaic {

namespace {

using extension::ScrollView;
using extension::TableView;
using extension::TableViewCell;

// The rows that lay cells out ask the data source and place the cells in the
// container: a table view without either (no data source set yet, or made
// with new and never initialised) does nothing.
bool extensionTableReady(TableView& t) { return t.getDataSource() && t.getContainer(); }

}  // namespace

void js_mosaic_extension_ScrollView_register(BindingContext& ctx) {
    using V = ScrollView;
    ctx.cls<V>("cc", "ScrollView")
        .parent<Layer>()
        .constructor()
        .extendable()
        .method("isClippingToBounds", &V::isClippingToBounds)
        .method("setContainer", &V::setContainer)
        .method("setContentOffsetInDuration", &V::setContentOffsetInDuration)
        .method("setZoomScaleInDuration", &V::setZoomScaleInDuration)
        .method("updateTweenAction", &V::updateTweenAction)
        .method("setMaxScale", &V::setMaxScale)
        .method("hasVisibleParents", &V::hasVisibleParents)
        .method("getDirection", &V::getDirection)
        .method("getContainer", &V::getContainer)
        .method("setMinScale", &V::setMinScale)
        .method("getZoomScale", &V::getZoomScale)
        .method("updateInset", &V::updateInset)
        .method("initWithViewSize", defaults([](V& v, const Size& size, Node* container) {
            return v.initWithViewSize(size, container);
        }, static_cast<Node*>(nullptr)))
        .method("pause", static_cast<void (V::*)(Ref*)>(&V::pause))
        .method("setDirection", &V::setDirection)
        .method("stopAnimatedContentOffset", &V::stopAnimatedContentOffset)
        .method("setContentOffset", defaults(&V::setContentOffset, false))
        .method("isDragging", &V::isDragging)
        .method("isTouchEnabled", &V::isTouchEnabled)
        .method("isBounceable", &V::isBounceable)
        .method("setTouchEnabled", &V::setTouchEnabled)
        .method("getContentOffset", &V::getContentOffset)
        .method("resume", static_cast<void (V::*)(Ref*)>(&V::resume))
        .method("setClippingToBounds", &V::setClippingToBounds)
        .method("setViewSize", &V::setViewSize)
        .method("getViewSize", &V::getViewSize)
        .method("maxContainerOffset", &V::maxContainerOffset)
        .method("setBounceable", &V::setBounceable)
        .method("isTouchMoved", &V::isTouchMoved)
        // The node is measured at once: null is refused.
        .method("isNodeVisible", [](V& v, JsbNonNull<Node> node) { return v.isNodeVisible(node); })
        .method("minContainerOffset", &V::minContainerOffset)
        .method("setZoomScale", overloads([](V& v, float scale) { v.setZoomScale(scale); },
                                          [](V& v, float scale, bool animated) { v.setZoomScale(scale, animated); }))
        .staticMethod("create", overloads(
            [](const Size& size, Node* container) { return V::create(size, container); },
            [](const Size& size) { return V::create(size); },
            [] { return V::create(); }));
}

void js_mosaic_extension_TableViewCell_register(BindingContext& ctx) {
    using C = TableViewCell;
    ctx.cls<C>("cc", "TableViewCell")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("reset", &C::reset)
        .method("getIdx", &C::getIdx)
        .method("setIdx", &C::setIdx)
        .staticMethod("create", &C::create);
}

void js_mosaic_extension_TableView_register(BindingContext& ctx) {
    using T = TableView;
    ctx.cls<T>("cc", "TableView")
        .parent<ScrollView>()
        .constructor()
        .extendable()
        .method("updateCellAtIndex", [](T& t, long i) { if (extensionTableReady(t)) t.updateCellAtIndex(i); })
        .method("setVerticalFillOrder", &T::setVerticalFillOrder)
        .method("scrollViewDidZoom", &T::scrollViewDidZoom)
        .method("_updateContentSize", [](T& t) { if (extensionTableReady(t)) t._updateContentSize(); })
        .method("getVerticalFillOrder", &T::getVerticalFillOrder)
        .method("removeCellAtIndex", [](T& t, long i) { if (extensionTableReady(t)) t.removeCellAtIndex(i); })
        .method("initWithViewSize", defaults([](T& t, const Size& size, Node* container) {
            return t.initWithViewSize(size, container);
        }, static_cast<Node*>(nullptr)))
        .method("scrollViewDidScroll",
                [](T& t, ScrollView* view) { if (extensionTableReady(t)) t.scrollViewDidScroll(view); })
        .method("reloadData", [](T& t) { if (extensionTableReady(t)) t.reloadData(); })
        .method("insertCellAtIndex", [](T& t, long i) { if (extensionTableReady(t)) t.insertCellAtIndex(i); })
        .method("cellAtIndex", &T::cellAtIndex)
        .method("dequeueCell", &T::dequeueCell);
}

}  // namespace mosaic
