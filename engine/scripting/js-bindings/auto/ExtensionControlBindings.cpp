#include "engine/foundation/Touch.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/Scale9Sprite.h"
#include "extensions/GUI/ControlButton.h"

namespace mosaic {

void js_mosaic_extension_Control_register(BindingContext& ctx) {
    using C = extension::Control;
    using ET = C::EventType;
    // The touch rows read the touch at once: null is refused.
    ctx.cls<C>("cc", "Control")
        .parent<Layer>()
        .constructor()
        .method("setEnabled", &C::setEnabled)
        .method("getState", &C::getState)
        .method("sendActionsForControlEvents", [](C& c, ET events) { c.sendActionsForControlEvents(events); })
        .method("setSelected", &C::setSelected)
        .method("isEnabled", &C::isEnabled)
        .method("needsLayout", &C::needsLayout)
        .method("hasVisibleParents", &C::hasVisibleParents)
        .method("isSelected", &C::isSelected)
        .method("isTouchInside", [](C& c, JsbNonNull<Touch> t) { return c.isTouchInside(t); })
        .method("setHighlighted", &C::setHighlighted)
        .method("getTouchLocation", [](C& c, JsbNonNull<Touch> t) { return c.getTouchLocation(t); })
        .method("isHighlighted", &C::isHighlighted)
        .staticMethod("create", &C::create);
}

void js_mosaic_extension_ControlButton_register(BindingContext& ctx) {
    using B = extension::ControlButton;
    using Bg = ui::Scale9Sprite;
    ctx.cls<B>("cc", "ControlButton")
        .parent<extension::Control>()
        .constructor()
        .extendable()
        .method("isPushed", &B::isPushed)
        .method("setTitleLabelForState", &B::setTitleLabelForState)
        .method("setAdjustBackgroundImage", &B::setAdjustBackgroundImage)
        .method("setTitleForState", &B::setTitleForState)
        .method("setLabelAnchorPoint", &B::setLabelAnchorPoint)
        .method("getLabelAnchorPoint", &B::getLabelAnchorPoint)
        .method("initWithBackgroundSprite",
                [](B& b, JsbNonNull<Bg> background) { return b.initWithBackgroundSprite(background); })
        .method("getTitleTTFSizeForState", &B::getTitleTTFSizeForState)
        .method("setTitleTTFForState", &B::setTitleTTFForState)
        .method("setTitleTTFSizeForState", &B::setTitleTTFSizeForState)
        .method("setTitleLabel", &B::setTitleLabel)
        .method("setPreferredSize", &B::setPreferredSize)
        .method("getCurrentTitleColor", &B::getCurrentTitleColor)
        .method("setZoomOnTouchDown", &B::setZoomOnTouchDown)
        .method("setBackgroundSprite", &B::setBackgroundSprite)
        .method("getBackgroundSpriteForState", &B::getBackgroundSpriteForState)
        .method("getHorizontalOrigin", &B::getHorizontalOrigin)
        .method("initWithTitleAndFontNameAndFontSize", &B::initWithTitleAndFontNameAndFontSize)
        .method("setTitleBMFontForState", &B::setTitleBMFontForState)
        .method("getScaleRatio", &B::getScaleRatio)
        .method("getTitleTTFForState", &B::getTitleTTFForState)
        .method("getBackgroundSprite", &B::getBackgroundSprite)
        .method("getTitleColorForState", &B::getTitleColorForState)
        .method("setTitleColorForState", &B::setTitleColorForState)
        .method("doesAdjustBackgroundImage", &B::doesAdjustBackgroundImage)
        .method("setBackgroundSpriteFrameForState", &B::setBackgroundSpriteFrameForState)
        .method("setBackgroundSpriteForState", &B::setBackgroundSpriteForState)
        .method("setScaleRatio", &B::setScaleRatio)
        .method("getTitleBMFontForState", &B::getTitleBMFontForState)
        .method("getTitleLabel", &B::getTitleLabel)
        .method("getPreferredSize", &B::getPreferredSize)
        .method("getVerticalMargin", &B::getVerticalMargin)
        .method("getTitleLabelForState", &B::getTitleLabelForState)
        .method("setMargins", &B::setMargins)
        .method("getCurrentTitle", &B::getCurrentTitle)
        .method("initWithLabelAndBackgroundSprite",
                [](B& b, JsbNonNull<Node> label, JsbNonNull<Bg> background, bool adjust) {
                    return b.initWithLabelAndBackgroundSprite(label, background, adjust);
                })
        .method("getZoomOnTouchDown", &B::getZoomOnTouchDown)
        .method("getTitleForState", &B::getTitleForState)
        .staticMethod("create", overloads(
            [] { return B::create(); },
            [](Bg* background) { return B::create(background); },
            [](Node* label, Bg* background) { return B::create(label, background); },
            [](const std::string& title, const std::string& font, float size) { return B::create(title, font, size); },
            [](Node* label, Bg* background, bool adjust) { return B::create(label, background, adjust); }));
}

}  // namespace mosaic
