#include "engine/foundation/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "extensions/GUI/ControlSlider.h"
#include "extensions/GUI/ControlStepper.h"
#include "extensions/GUI/ControlSwitch.h"

namespace mosaic {

void js_mosaic_extension_ControlSlider_register(BindingContext& ctx) {
    using S = extension::ControlSlider;
    using Files = const std::string&;
    ctx.cls<S>("cc", "ControlSlider")
        .parent<extension::Control>()
        .constructor()
        .extendable()
        .method("setBackgroundSprite", &S::setBackgroundSprite)
        .method("getMaximumAllowedValue", &S::getMaximumAllowedValue)
        .method("initWithSprites", overloads(
            [](S& s, Sprite* background, Sprite* progress, Sprite* thumb, Sprite* selected) {
                return s.initWithSprites(background, progress, thumb, selected);
            },
            [](S& s, Sprite* background, Sprite* progress, Sprite* thumb) {
                return s.initWithSprites(background, progress, thumb);
            }))
        .method("getMinimumAllowedValue", &S::getMinimumAllowedValue)
        .method("getMaximumValue", &S::getMaximumValue)
        .method("getSelectedThumbSprite", &S::getSelectedThumbSprite)
        .method("setProgressSprite", &S::setProgressSprite)
        .method("setMaximumValue", &S::setMaximumValue)
        .method("getMinimumValue", &S::getMinimumValue)
        .method("setThumbSprite", &S::setThumbSprite)
        .method("getValue", &S::getValue)
        .method("getBackgroundSprite", &S::getBackgroundSprite)
        .method("getThumbSprite", &S::getThumbSprite)
        .method("setValue", &S::setValue)
        .method("locationFromTouch", [](S& s, JsbNonNull<Touch> t) { return s.locationFromTouch(t); })
        .method("setMinimumValue", &S::setMinimumValue)
        .method("setMinimumAllowedValue", &S::setMinimumAllowedValue)
        .method("getProgressSprite", &S::getProgressSprite)
        .method("setSelectedThumbSprite", &S::setSelectedThumbSprite)
        .method("setMaximumAllowedValue", &S::setMaximumAllowedValue)
        .staticMethod("create", overloads(
            [](Sprite* background, Sprite* progress, Sprite* thumb) { return S::create(background, progress, thumb); },
            [](Files background, Files progress, Files thumb) {
                return S::create(background.c_str(), progress.c_str(), thumb.c_str());
            },
            [](Files background, Files progress, Files thumb, Files selected) {
                return S::create(background.c_str(), progress.c_str(), thumb.c_str(), selected.c_str());
            },
            [](Sprite* background, Sprite* progress, Sprite* thumb, Sprite* selected) {
                return S::create(background, progress, thumb, selected);
            }));
}

void js_mosaic_extension_ControlStepper_register(BindingContext& ctx) {
    using S = extension::ControlStepper;
    // Both halves are measured at once: null sprites are refused.
    ctx.cls<S>("cc", "ControlStepper")
        .parent<extension::Control>()
        .constructor()
        .extendable()
        .method("getMinusSprite", &S::getMinusSprite)
        .method("setValue", &S::setValue)
        .method("setStepValue", &S::setStepValue)
        .method("initWithMinusSpriteAndPlusSprite",
                [](S& s, JsbNonNull<Sprite> minus, JsbNonNull<Sprite> plus) {
                    return s.initWithMinusSpriteAndPlusSprite(minus, plus);
                })
        .method("setValueWithSendingEvent", &S::setValueWithSendingEvent)
        .method("setMaximumValue", &S::setMaximumValue)
        .method("getMinusLabel", &S::getMinusLabel)
        .method("getPlusLabel", &S::getPlusLabel)
        .method("setWraps", &S::setWraps)
        .method("setMinusLabel", &S::setMinusLabel)
        .method("startAutorepeat", &S::startAutorepeat)
        .method("updateLayoutUsingTouchLocation", &S::updateLayoutUsingTouchLocation)
        .method("isContinuous", &S::isContinuous)
        .method("stopAutorepeat", &S::stopAutorepeat)
        .method("setMinimumValue", &S::setMinimumValue)
        .method("setPlusLabel", &S::setPlusLabel)
        .method("getValue", &S::getValue)
        .method("getPlusSprite", &S::getPlusSprite)
        .method("setPlusSprite", &S::setPlusSprite)
        .method("setMinusSprite", &S::setMinusSprite)
        .staticMethod("create",
                      [](JsbNonNull<Sprite> minus, JsbNonNull<Sprite> plus) { return S::create(minus, plus); });
}

void js_mosaic_extension_ControlSwitch_register(BindingContext& ctx) {
    using W = extension::ControlSwitch;
    ctx.cls<W>("cc", "ControlSwitch")
        .parent<extension::Control>()
        .constructor()
        .extendable()
        .method("setOn", overloads([](W& w, bool on, bool animated) { w.setOn(on, animated); },
                                   [](W& w, bool on) { w.setOn(on); }))
        .method("locationFromTouch", [](W& w, JsbNonNull<Touch> t) { return w.locationFromTouch(t); })
        .method("isOn", &W::isOn)
        .method("initWithMaskSprite", overloads(
            [](W& w, Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel) {
                return w.initWithMaskSprite(mask, on, off, thumb, onLabel, offLabel);
            },
            [](W& w, Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
                return w.initWithMaskSprite(mask, on, off, thumb);
            }))
        .method("hasMoved", &W::hasMoved)
        .staticMethod("create", overloads(
            [](Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) { return W::create(mask, on, off, thumb); },
            [](Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel) {
                return W::create(mask, on, off, thumb, onLabel, offLabel);
            }));
}

}  // namespace mosaic
