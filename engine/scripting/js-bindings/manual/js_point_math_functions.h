#pragma once

#include <jsapi.h>

namespace mosaic {

// Point arithmetic on plain {x, y} objects (on cc) and matrix, quaternion
// and oriented-box helpers (on cc.math). Each converts its arguments, works
// with the engine's math types and returns a new plain value; an argument
// count other than the function's gives "wrong number of arguments: %d, was
// expecting %d", a failed conversion the logged "Error processing arguments".
// Installed by register_mosaic_js_core.

bool js_mosaic_ccpAdd(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpSub(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpNeg(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpMult(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpMidpoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpDot(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpCross(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpPerp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpRPerp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpProject(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpRotate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpNormalize(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpClamp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpLengthSQ(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpLength(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpDistanceSQ(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccpDistance(JSContext* cx, unsigned argc, JS::Value* vp);

bool js_mosaic_ccobbGetCorners(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccobbIntersects(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccrayIntersectsObb(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccmat4CreateTranslation(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccmat4CreateRotation(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccmat4Multiply(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccmat4MultiplyVec3(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccmat4GetInversed(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccmat4TransformVector(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccmat4TransformPoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_ccquatMultiply(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
