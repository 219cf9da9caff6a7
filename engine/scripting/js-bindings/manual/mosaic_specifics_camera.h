#pragma once

#include <jsapi.h>

namespace mosaic {

// Hand-written cc.Camera methods: unprojecting with or without a viewport
// size, and the frustum test of an {min, max} box.

bool js_mosaic_Camera_unproject(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_Camera_isVisibleInFrustum(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
