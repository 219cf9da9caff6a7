#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The extension module's generated tables, under the names
// js_mosaic_extension_*: the hot update's manager, manifest, event and
// listener (cc.AssetsManager, cc.Manifest, cc.EventAssetsManager,
// cc.EventListenerAssetsManager), the target-action controls (cc.Control
// and its eight subclasses) and the scroll and table views with their cells.
void js_mosaic_extension_register_all(JSContext* cx, JS::HandleObject global);

void js_mosaic_extension_AssetsManagerEx_register(BindingContext& ctx);
void js_mosaic_extension_Manifest_register(BindingContext& ctx);
void js_mosaic_extension_EventAssetsManagerEx_register(BindingContext& ctx);
void js_mosaic_extension_EventListenerAssetsManagerEx_register(BindingContext& ctx);
void js_mosaic_extension_Control_register(BindingContext& ctx);
void js_mosaic_extension_ControlButton_register(BindingContext& ctx);
void js_mosaic_extension_ControlHuePicker_register(BindingContext& ctx);
void js_mosaic_extension_ControlSaturationBrightnessPicker_register(BindingContext& ctx);
void js_mosaic_extension_ControlColourPicker_register(BindingContext& ctx);
void js_mosaic_extension_ControlPotentiometer_register(BindingContext& ctx);
void js_mosaic_extension_ControlSlider_register(BindingContext& ctx);
void js_mosaic_extension_ControlStepper_register(BindingContext& ctx);
void js_mosaic_extension_ControlSwitch_register(BindingContext& ctx);
void js_mosaic_extension_ScrollView_register(BindingContext& ctx);
void js_mosaic_extension_TableViewCell_register(BindingContext& ctx);
void js_mosaic_extension_TableView_register(BindingContext& ctx);

}  // namespace mosaic
