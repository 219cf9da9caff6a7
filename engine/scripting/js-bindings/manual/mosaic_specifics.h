#pragma once

#include <jsapi.h>

namespace mosaic {

// Hand-written functions on the bound node classes: reference counting from
// scripts, the native life-cycle methods that script overrides call as their
// super method, setters taking an object or separate numbers, world-space
// conversions with an optional point, Scene.init, the touch list of a touch
// event, and two global helpers. Installed by register_mosaic_js_core.

// retain / release on any bound Ref.
bool js_mosaic_retain(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_release(JSContext* cx, unsigned argc, JS::Value* vp);

// The node's own virtual life-cycle step, never sent back to the script.
bool js_mosaic_Node_onEnter(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Node_onExit(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Node_onEnterTransitionDidFinish(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Node_onExitTransitionDidStart(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Node_cleanup(JSContext* cx, unsigned argc, JS::Value* vp);

// (point) or (x, y); (size) or (width, height); (colour).
bool js_mosaic_CCNode_setPosition(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_setContentSize(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_setAnchorPoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_setColor(JSContext* cx, unsigned argc, JS::Value* vp);
// () for the origin, or (point).
bool js_mosaic_CCNode_convertToWorldSpace(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_convertToWorldSpaceAR(JSContext* cx, unsigned argc, JS::Value* vp);

bool js_mosaic_CCScene_init(JSContext* cx, unsigned argc, JS::Value* vp);

bool js_mosaic_EventTouch_getTouches(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_EventTouch_setTouches(JSContext* cx, unsigned argc, JS::Value* vp);

// cc.glEnableVertexAttribs(mask) and the global garbageCollect().
bool js_mosaic_ccGLEnableVertexAttribs(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_garbageCollect(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
