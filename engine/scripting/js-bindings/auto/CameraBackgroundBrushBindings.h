#pragma once

namespace mosaic {

class BindingContext;

// The camera background brushes: none (the base, with the makers of every
// kind), depth, colour and sky box.
void js_mosaic_CameraBackgroundBrush_register(BindingContext& ctx);
void js_mosaic_CameraBackgroundDepthBrush_register(BindingContext& ctx);
void js_mosaic_CameraBackgroundColorBrush_register(BindingContext& ctx);
void js_mosaic_CameraBackgroundSkyBoxBrush_register(BindingContext& ctx);

}  // namespace mosaic
