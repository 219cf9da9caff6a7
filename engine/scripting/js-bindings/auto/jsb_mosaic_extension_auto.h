#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The extension module's generated tables: the hot update's manager,
// manifest, event and listener (cc.AssetsManager, cc.Manifest,
// cc.EventAssetsManager, cc.EventListenerAssetsManager), under the names
// js_mosaic_extension_*.
void js_mosaic_extension_register_all(JSContext* cx, JS::HandleObject global);

void js_mosaic_extension_AssetsManagerEx_register(BindingContext& ctx);
void js_mosaic_extension_Manifest_register(BindingContext& ctx);
void js_mosaic_extension_EventAssetsManagerEx_register(BindingContext& ctx);
void js_mosaic_extension_EventListenerAssetsManagerEx_register(BindingContext& ctx);

}  // namespace mosaic
