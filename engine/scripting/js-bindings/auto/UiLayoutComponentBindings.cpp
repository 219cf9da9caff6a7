#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/UiBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/LayoutComponent.h"

namespace mosaic {

void js_mosaic_ui_LayoutComponent_register(BindingContext& ctx) {
    using LC = ui::LayoutComponent;
    ctx.cls<LC>("ccui", "LayoutComponent")
        .parent<Component>()
        .constructor()
        .extendable()
        .method("setStretchWidthEnabled", &LC::setStretchWidthEnabled)
        .method("setPercentWidth", &LC::setPercentWidth)
        .method("getAnchorPosition", &LC::getAnchorPosition)
        .method("setPositionPercentXEnabled", &LC::setPositionPercentXEnabled)
        .method("setStretchHeightEnabled", &LC::setStretchHeightEnabled)
        .method("setActiveEnabled", &LC::setActiveEnabled)
        .method("getRightMargin", &LC::getRightMargin)
        .method("getSize", &LC::getSize)
        .method("setAnchorPosition", [](LC& c, const UiPointArg& p) { c.setAnchorPosition(p.value); })
        .method("refreshLayout", &LC::refreshLayout)
        .method("isPercentWidthEnabled", &LC::isPercentWidthEnabled)
        .method("setVerticalEdge", &LC::setVerticalEdge)
        .method("getTopMargin", &LC::getTopMargin)
        .method("setSizeWidth", &LC::setSizeWidth)
        .method("getPercentContentSize", &LC::getPercentContentSize)
        .method("getVerticalEdge", &LC::getVerticalEdge)
        .method("setPercentWidthEnabled", &LC::setPercentWidthEnabled)
        .method("isStretchWidthEnabled", &LC::isStretchWidthEnabled)
        .method("setLeftMargin", &LC::setLeftMargin)
        .method("getSizeWidth", &LC::getSizeWidth)
        .method("setPositionPercentYEnabled", &LC::setPositionPercentYEnabled)
        .method("getSizeHeight", &LC::getSizeHeight)
        .method("getPositionPercentY", &LC::getPositionPercentY)
        .method("getPositionPercentX", &LC::getPositionPercentX)
        .method("setTopMargin", &LC::setTopMargin)
        .method("getPercentHeight", &LC::getPercentHeight)
        .method("getUsingPercentContentSize", &LC::getUsingPercentContentSize)
        .method("setPositionPercentY", &LC::setPositionPercentY)
        .method("setPositionPercentX", &LC::setPositionPercentX)
        .method("setRightMargin", &LC::setRightMargin)
        .method("isPositionPercentYEnabled", &LC::isPositionPercentYEnabled)
        .method("setPercentHeight", &LC::setPercentHeight)
        .method("setPercentOnlyEnabled", &LC::setPercentOnlyEnabled)
        .method("setHorizontalEdge", &LC::setHorizontalEdge)
        .method("setPosition", [](LC& c, const UiPointArg& p) { c.setPosition(p.value); })
        .method("setUsingPercentContentSize", &LC::setUsingPercentContentSize)
        .method("getLeftMargin", &LC::getLeftMargin)
        .method("getPosition", &LC::getPosition)
        .method("setSizeHeight", &LC::setSizeHeight)
        .method("isPositionPercentXEnabled", &LC::isPositionPercentXEnabled)
        .method("getBottomMargin", &LC::getBottomMargin)
        .method("setPercentHeightEnabled", &LC::setPercentHeightEnabled)
        .method("setPercentContentSize", &LC::setPercentContentSize)
        .method("isPercentHeightEnabled", &LC::isPercentHeightEnabled)
        .method("getPercentWidth", &LC::getPercentWidth)
        .method("getHorizontalEdge", &LC::getHorizontalEdge)
        .method("isStretchHeightEnabled", &LC::isStretchHeightEnabled)
        .method("setBottomMargin", &LC::setBottomMargin)
        .method("setSize", &LC::setSize)
        .staticMethod("create", &LC::create)
        // A node without a component gets one; null has none to give.
        .staticMethod("bindLayoutComponent", &LC::bindLayoutComponent);
}

}  // namespace mosaic
