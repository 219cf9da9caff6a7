#pragma once

#include <jsapi.h>

namespace mosaic {

bool jsb_mosaic_skeletal_findBone(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_skeletal_findSlot(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_skeletal_setDebugBones(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_skeletal_setDebugSolots(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_skeletal_getAttachment(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_skeletal_getCurrent(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_skeletal_setAnimation(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_skeletal_addAnimation(JSContext* cx, unsigned argc, JS::Value* vp);

// Adds the hand-written lookups and animation calls to the prototypes
// js_mosaic_skeletal_register_all made: run it after.
void js_mosaic_skeletal_register_manual(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
