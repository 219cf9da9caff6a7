#pragma once

#include <jsapi.h>

namespace mosaic {

// What the extension tables cannot say: the asset-manager listener's create
// and init, which turn a script function into the listener's callback,
// retain/release on cc.AssetsManager and cc.Manifest, the delegates and data
// sources of cc.ScrollView and cc.TableView (with cc.TableView.create and
// _init), the script targets of cc.Control, and jsb.loadRemoteImg. Runs
// after js_mosaic_extension_register_all.
void js_mosaic_extension_register_manual(JSContext* cx, JS::HandleObject global);

bool js_mosaic_extension_EventListenerAssetsManagerEx_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_extension_EventListenerAssetsManagerEx_init(JSContext* cx, unsigned argc, JS::Value* vp);

bool js_mosaic_CCScrollView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCTableView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCTableView_setDataSource(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCTableView_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCTableView_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCControl_addTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCControl_removeTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
