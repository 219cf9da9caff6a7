#pragma once

#include <jsapi.h>

namespace mosaic {

// The hand-written part of "ccs": the armature event and loading callbacks,
// the JSON form of the UI actions, the easing parameters of timeline frames
// and the field properties of the armature data records. Adds to the
// prototypes js_mosaic_studio_register_all made, so it runs after it; a
// class that is not registered is skipped.
void js_mosaic_studio_register_manual(JSContext* cx, JS::HandleObject global);

bool js_mosaic_studio_ColliderBody_getCalculatedVertexList(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ArmatureAnimation_setMovementEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ArmatureAnimation_setFrameEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_Animation_addArmatureFileInfoAsyncCallFunc(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_studio_ActionManagerEx_initWithDictionaryEx(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_studio_Frame_setEasingParams(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_studio_Frame_getEasingParams(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
