#pragma once

#include <jsapi.h>

namespace mosaic {

// Hand-written methods the core registration puts on bound node, sprite,
// texture and scene prototypes: arguments that may be null, overloads chosen
// by the arguments' shape, and results that are engine objects.

bool js_mosaic_NodeGrid_setGrid(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Node_setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCTexture2D_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCLayer_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Sprite_textureLoaded(JSContext* cx, unsigned argc, JS::Value* vp);
// A sprite drawn from a jsb.PolygonInfo (the sprite copies it).
bool js_mosaic_Sprite_initWithPolygon(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Sprite_setPolygonInfo(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_SpriteBatchNode_getDescendants(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ClippingNode_init(JSContext* cx, unsigned argc, JS::Value* vp);

bool js_mosaic_Scene_setPhysics3DDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Scene_initWithPhysics(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Scene_getPhysics3DWorld(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Scene_getNavMesh(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Scene_setNavMeshDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Scene_setNavMesh(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
