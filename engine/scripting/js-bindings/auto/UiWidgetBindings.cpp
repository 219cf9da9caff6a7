/*
 * Exposes ui::Widget, the base of the ccui controls, to scripts as ccui.Widget. Layout, touch,
 * focus and callback methods are mostly forwarded to the native class unchanged. Lambdas stand in
 * where the script form differs from the native one: init under a second name, hitTest without its
 * output pointer, and updateSizeAndPosition with two argument lists. Bindings that name ui::Widget
 * as their parent, such as those of Slider and TextField, build on what is registered here, so a
 * change to a row reaches their scripts too.
 */
#include "engine/scene/Camera.h"
#include "engine/foundation/Touch.h"
#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/Widget.h"

namespace mosaic {

// Places the class under ProtectedNode and gives it both a script constructor and extend support.
// Focus lookup and D-pad navigation are bound as static methods because they belong to the class
// as a whole, not to one widget.
void js_mosaic_ui_Widget_register(BindingContext& ctx) {
    using W = ui::Widget;
    // The init row carries two names, "_init" and "init", and returns the native result so a
    // script can see whether initialisation worked. updateSizeAndPosition is chosen by argument
    // count: with none the native version without a parent size runs, with one the given Size is
    // used. create goes through a lambda with no parameters, so a script gets the plain form of
    // the native factory.
    ctx.cls<W>("ccui", "Widget")
        .parent<ProtectedNode>()
        .constructor()
        .extendable()
        .method("setLayoutComponentEnabled", &W::setLayoutComponentEnabled)
        .method("setSizePercent", &W::setSizePercent)
        .method("getCustomSize", &W::getCustomSize)
        .method("getLeftBoundary", &W::getLeftBoundary)
        .method("setFlippedX", &W::setFlippedX)
        .method("setCallbackName", &W::setCallbackName)
        .method("getVirtualRenderer", &W::getVirtualRenderer)
        .method("setPropagateTouchEvents", &W::setPropagateTouchEvents)
        .method("isUnifySizeEnabled", &W::isUnifySizeEnabled)
        .method("getSizePercent", &W::getSizePercent)
        .method("setPositionPercent", &W::setPositionPercent)
        .method("setSwallowTouches", &W::setSwallowTouches)
        .method("getLayoutSize", &W::getLayoutSize)
        .method("setHighlighted", &W::setHighlighted)
        .method("setPositionType", &W::setPositionType)
        .method("isIgnoreContentAdaptWithSize", &W::isIgnoreContentAdaptWithSize)
        .method("getVirtualRendererSize", &W::getVirtualRendererSize)
        .method("isHighlighted", &W::isHighlighted)
        .method("getLayoutParameter", &W::getLayoutParameter)
        .method("addCCSEventListener", &W::addCCSEventListener)
        .method("getPositionType", &W::getPositionType)
        .method("getTopBoundary", &W::getTopBoundary)
        .method("ignoreContentAdaptWithSize", &W::ignoreContentAdaptWithSize)
        .method("findNextFocusedWidget", &W::findNextFocusedWidget)
        .method("isEnabled", &W::isEnabled)
        .method("isFocused", &W::isFocused)
        .method("getTouchBeganPosition", &W::getTouchBeganPosition)
        .method("isTouchEnabled", &W::isTouchEnabled)
        .method("getCallbackName", &W::getCallbackName)
        .method("getActionTag", &W::getActionTag)
        .method("getWorldPosition", &W::getWorldPosition)
        .method("isFocusEnabled", &W::isFocusEnabled)
        .method("setFocused", &W::setFocused)
        .method("setActionTag", &W::setActionTag)
        .method("setTouchEnabled", &W::setTouchEnabled)
        .method("setFlippedY", &W::setFlippedY)
        .method("_init", "init", [](W& w) { return w.init(); })
        .method("setEnabled", &W::setEnabled)
        .method("getRightBoundary", &W::getRightBoundary)
        .method("setBrightStyle", &W::setBrightStyle)
        .method("setLayoutParameter", &W::setLayoutParameter)
        .method("clone", &W::clone)
        .method("setFocusEnabled", &W::setFocusEnabled)
        .method("getBottomBoundary", &W::getBottomBoundary)
        .method("isBright", &W::isBright)
        .method("dispatchFocusEvent", &W::dispatchFocusEvent)
        .method("setUnifySizeEnabled", &W::setUnifySizeEnabled)
        .method("isPropagateTouchEvents", &W::isPropagateTouchEvents)
        .method("hitTest", [](W& w, const Vec2& pt, const Camera* camera, UiBindingsNoHitPoint) {
            // The native function can write the hit point through its last pointer, and a script
            // has no such pointer to give. The third script argument is therefore an unnamed
            // placeholder whose value is unused, and nullptr tells the native that no point is
            // wanted. The script receives just the hit result.
            return w.hitTest(pt, camera, nullptr);
        })
        .method("isLayoutComponentEnabled", &W::isLayoutComponentEnabled)
        .method("requestFocus", &W::requestFocus)
        .method("updateSizeAndPosition", overloads(
            [](W& w) { w.updateSizeAndPosition(); },
            [](W& w, const Size& parentSize) { w.updateSizeAndPosition(parentSize); }))
        .method("onFocusChange", &W::onFocusChange)
        .method("getTouchMovePosition", &W::getTouchMovePosition)
        .method("getSizeType", &W::getSizeType)
        .method("getCallbackType", &W::getCallbackType)
        .method("addTouchEventListener", &W::addTouchEventListener)
        .method("getTouchEndPosition", &W::getTouchEndPosition)
        .method("getPositionPercent", &W::getPositionPercent)
        .method("propagateTouchEvent", &W::propagateTouchEvent)
        .method("addClickEventListener", &W::addClickEventListener)
        .method("isFlippedX", &W::isFlippedX)
        .method("isFlippedY", &W::isFlippedY)
        .method("isClippingParentContainsPoint", &W::isClippingParentContainsPoint)
        .method("setSizeType", &W::setSizeType)
        .method("interceptTouchEvent", &W::interceptTouchEvent)
        .method("setBright", &W::setBright)
        .method("setCallbackType", &W::setCallbackType)
        .method("isSwallowTouches", &W::isSwallowTouches)
        .staticMethod("enableDpadNavigation", &W::enableDpadNavigation)
        .staticMethod("getCurrentFocusedWidget", &W::getCurrentFocusedWidget)
        .staticMethod("create", [] { return W::create(); });
}

}  // namespace mosaic
