#pragma once

#include <jsapi.h>

namespace mosaic {

// Script classes registered by hand because their constructors or
// finalizers are their own: jsb.FinalizeHook (the collection of a hook
// releases its owner's native), jsb.PolygonInfo and jsb.AutoPolygon (value
// objects owned by their script objects) and cc.EventKeyboard (its key code
// comes from the scripts' parseKeyCode). Each takes (context, namespace).
void js_register_mosaic_FinalizeHook(JSContext* cx, JS::HandleObject ns);
void js_register_mosaic_PolygonInfo(JSContext* cx, JS::HandleObject ns);
void js_register_mosaic_AutoPolygon(JSContext* cx, JS::HandleObject ns);
void js_register_mosaic_EventKeyboard(JSContext* cx, JS::HandleObject ns);

bool js_mosaic_EventKeyboard_constructor(JSContext* cx, unsigned argc, JS::Value* vp);


// cc.ComponentJS.create(file), its getScriptObject() and ctor(file).
bool js_mosaic_ComponentJS_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ComponentJS_getScriptObject(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ComponentJS_ctor(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
