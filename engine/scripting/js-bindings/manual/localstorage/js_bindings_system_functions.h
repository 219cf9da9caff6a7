#pragma once

#include <jsapi.h>

namespace mosaic {

// Defines sys.localStorage (getItem, setItem, removeItem, clear) on the
// global object and opens the store in the writable folder.
void jsb_register_system(JSContext* cx, JS::HandleObject global);

bool JSB_localStorageGetItem(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_localStorageSetItem(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_localStorageRemoveItem(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_localStorageClear(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
