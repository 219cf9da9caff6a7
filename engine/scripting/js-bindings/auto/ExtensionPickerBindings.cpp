#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "extensions/GUI/ControlColourPicker.h"
#include "extensions/GUI/ControlHuePicker.h"
#include "extensions/GUI/ControlPotentiometer.h"
#include "extensions/GUI/ControlSaturationBrightnessPicker.h"

namespace mosaic {

// The pickers place their sprites on the target at once: a null target is
// refused, never handed on.
void js_mosaic_extension_ControlHuePicker_register(BindingContext& ctx) {
    using H = extension::ControlHuePicker;
    ctx.cls<H>("cc", "ControlHuePicker")
        .parent<extension::Control>()
        .constructor()
        .method("initWithTargetAndPos",
                [](H& h, JsbNonNull<Node> target, const Vec2& pos) { return h.initWithTargetAndPos(target, pos); })
        .method("setHue", &H::setHue)
        .method("getStartPos", &H::getStartPos)
        .method("getHue", &H::getHue)
        .method("getSlider", &H::getSlider)
        .method("setBackground", &H::setBackground)
        .method("setHuePercentage", &H::setHuePercentage)
        .method("getBackground", &H::getBackground)
        .method("getHuePercentage", &H::getHuePercentage)
        .method("setSlider", &H::setSlider)
        .staticMethod("create", [](JsbNonNull<Node> target, const Vec2& pos) { return H::create(target, pos); });
}

void js_mosaic_extension_ControlSaturationBrightnessPicker_register(BindingContext& ctx) {
    using P = extension::ControlSaturationBrightnessPicker;
    ctx.cls<P>("cc", "ControlSaturationBrightnessPicker")
        .parent<extension::Control>()
        .constructor()
        .method("getShadow", &P::getShadow)
        .method("initWithTargetAndPos",
                [](P& p, JsbNonNull<Node> target, const Vec2& pos) { return p.initWithTargetAndPos(target, pos); })
        .method("getStartPos", &P::getStartPos)
        .method("getOverlay", &P::getOverlay)
        .method("getSlider", &P::getSlider)
        .method("getBackground", &P::getBackground)
        .method("getSaturation", &P::getSaturation)
        .method("getBrightness", &P::getBrightness)
        .staticMethod("create", [](JsbNonNull<Node> target, const Vec2& pos) { return P::create(target, pos); });
}

void js_mosaic_extension_ControlColourPicker_register(BindingContext& ctx) {
    using C = extension::ControlColourPicker;
    using ET = extension::Control::EventType;
    // The value-changed handlers read their sender as the picker of their
    // kind and update both parts: a sender of another class, or a picker
    // without its parts (made with new, never initialised), is refused.
    ctx.cls<C>("cc", "ControlColourPicker")
        .parent<extension::Control>()
        .constructor()
        .extendable()
        .method("hueSliderValueChanged",
                [](C& c, JsbNonNull<extension::ControlHuePicker> sender, ET event) {
                    if (!c.getHuePicker() || !c.getcolourPicker()) return JsbRefusal{true};
                    c.hueSliderValueChanged(sender, event);
                    return JsbRefusal{false};
                })
        .method("getHuePicker", &C::getHuePicker)
        .method("getcolourPicker", &C::getcolourPicker)
        .method("setBackground", &C::setBackground)
        .method("setcolourPicker", &C::setcolourPicker)
        .method("colourSliderValueChanged",
                [](C& c, JsbNonNull<extension::ControlSaturationBrightnessPicker> sender, ET event) {
                    if (!c.getHuePicker() || !c.getcolourPicker()) return JsbRefusal{true};
                    c.colourSliderValueChanged(sender, event);
                    return JsbRefusal{false};
                })
        .method("setHuePicker", &C::setHuePicker)
        .method("getBackground", &C::getBackground)
        .staticMethod("create", &C::create);
}

void js_mosaic_extension_ControlPotentiometer_register(BindingContext& ctx) {
    using P = extension::ControlPotentiometer;
    ctx.cls<P>("cc", "ControlPotentiometer")
        .parent<extension::Control>()
        .constructor()
        .extendable()
        .method("setPreviousLocation", &P::setPreviousLocation)
        .method("setValue", &P::setValue)
        .method("getProgressTimer", &P::getProgressTimer)
        .method("getMaximumValue", &P::getMaximumValue)
        .method("angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint",
                &P::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint)
        .method("potentiometerBegan", &P::potentiometerBegan)
        .method("setMaximumValue", &P::setMaximumValue)
        .method("getMinimumValue", &P::getMinimumValue)
        .method("setThumbSprite", &P::setThumbSprite)
        .method("getValue", &P::getValue)
        .method("getPreviousLocation", &P::getPreviousLocation)
        .method("distanceBetweenPointAndPoint", &P::distanceBetweenPointAndPoint)
        .method("potentiometerEnded", &P::potentiometerEnded)
        .method("setProgressTimer", &P::setProgressTimer)
        .method("setMinimumValue", &P::setMinimumValue)
        .method("getThumbSprite", &P::getThumbSprite)
        .method("initWithTrackSprite_ProgressTimer_ThumbSprite",
                [](P& p, JsbNonNull<Sprite> track, JsbNonNull<ProgressTimer> progress, JsbNonNull<Sprite> thumb) {
                    return p.initWithTrackSprite_ProgressTimer_ThumbSprite(track, progress, thumb);
                })
        .method("potentiometerMoved", &P::potentiometerMoved)
        .staticMethod("create", &P::create);
}

}  // namespace mosaic
