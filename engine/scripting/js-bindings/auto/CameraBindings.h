#pragma once

namespace mosaic {

class BindingContext;

// cc.Camera: the camera node, its matrices, projection, depth, flag, brush,
// frame buffer and scene.
void js_mosaic_Camera_register(BindingContext& ctx);

}  // namespace mosaic
