#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/PageView.h"

namespace mosaic {

void js_mosaic_ui_PageView_register(BindingContext& ctx) {
    using P = ui::PageView;
    ctx.cls<P>("ccui", "PageView")
        .parent<ui::ListView>()
        .constructor()
        .extendable()
        .method("setIndicatorSpaceBetweenIndexNodes", &P::setIndicatorSpaceBetweenIndexNodes)
        .method("setIndicatorSelectedIndexColor", &P::setIndicatorSelectedIndexColor)
        .method("getIndicatorSelectedIndexColor", &P::getIndicatorSelectedIndexColor)
        .method("getIndicatorPositionAsAnchorPoint", &P::getIndicatorPositionAsAnchorPoint)
        .method("setIndicatorPosition", &P::setIndicatorPosition)
        .method("getIndicatorPosition", &P::getIndicatorPosition)
        .method("insertPage", &P::insertPage)
        .method("getCurrentPageIndex", &P::getCurrentPageIndex)
        .method("removePage", &P::removePage)
        // The page-turn listener; the list and scroll listeners keep their rows.
        .method("addEventListener", [](P& p, std::function<void(Ref*, P::EventType)> callback) {
            p.addEventListener(P::ccPageViewCallback(callback));
        })
        .method("setCurrentPageIndex", &P::setCurrentPageIndex)
        .method("getIndicatorEnabled", &P::getIndicatorEnabled)
        .method("scrollToPage", &P::scrollToPage)
        .method("setIndicatorPositionAsAnchorPoint", &P::setIndicatorPositionAsAnchorPoint)
        .method("scrollToItem", [](P& p, ssize_t index) { p.scrollToItem(index); })
        .method("setIndicatorEnabled", &P::setIndicatorEnabled)
        .method("addPage", &P::addPage)
        .method("getIndicatorSpaceBetweenIndexNodes", &P::getIndicatorSpaceBetweenIndexNodes)
        .method("removeAllPages", &P::removeAllPages)
        .method("removePageAtIndex", &P::removePageAtIndex)
        .staticMethod("create", &P::create);
}

}  // namespace mosaic
