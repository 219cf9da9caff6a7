#include <string>

#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace mosaic {

// Static functions only: scripts never make a helper object.
void js_mosaic_ui_Helper_register(BindingContext& ctx) {
    using H = ui::Helper;
    ctx.cls<H>("ccui", "Helper")
        .noConstructor()
        .staticMethod("getSubStringOfUTF8String", &H::getSubStringOfUTF8String)
        .staticMethod("convertBoundingBoxToScreen", &H::convertBoundingBoxToScreen)
        .staticMethod("changeLayoutSystemActiveState", &H::changeLayoutSystemActiveState)
        .staticMethod("seekActionWidgetByActionTag", &H::seekActionWidgetByActionTag)
        .staticMethod("seekWidgetByName", &H::seekWidgetByName)
        .staticMethod("seekWidgetByTag", &H::seekWidgetByTag)
        .staticMethod("restrictCapInsetRect", &H::restrictCapInsetRect)
        .staticMethod("doLayout", &H::doLayout);
}

}  // namespace mosaic
