#pragma once

#include <jsapi.h>

namespace mosaic {

// What the extension tables cannot say: the asset-manager listener's create
// and init, which turn a script function into the listener's callback, and
// retain/release on cc.AssetsManager and cc.Manifest. Runs after
// js_mosaic_extension_register_all.
void js_mosaic_extension_register_manual(JSContext* cx, JS::HandleObject global);

bool js_mosaic_extension_EventListenerAssetsManagerEx_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_extension_EventListenerAssetsManagerEx_init(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
