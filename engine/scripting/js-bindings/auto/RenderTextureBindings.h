#pragma once

namespace mosaic {

class BindingContext;

// cc.RenderTexture: a node drawing into an off-screen texture.
void js_mosaic_RenderTexture_register(BindingContext& ctx);

}  // namespace mosaic
