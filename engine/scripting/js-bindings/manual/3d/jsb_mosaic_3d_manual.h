#pragma once

#include <jsapi.h>

namespace mosaic {

// The 3D functions the tables cannot say: asynchronous sprite creation with
// a script callback, bounding boxes and vertex attributes as plain objects,
// cube-texture parameters, terrains from plain descriptions, height data and
// triangle lists as arrays, and animations with an optional name. Runs right
// after js_mosaic_3d_register_all, whose classes it extends.
void js_mosaic_3d_register_manual(JSContext* cx, JS::HandleObject global);

bool js_mosaic_Sprite3D_createAsync(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Sprite3D_getAABB(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Mesh_getMeshVertexAttribute(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCTextureCube_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Terrain_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Terrain_getHeightData(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Bundle3D_getTrianglesList(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_3d_Animation3D_create(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
