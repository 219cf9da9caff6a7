#pragma once

namespace mosaic {

class BindingContext;

// cc.GLView: the engine's view (design resolution, viewport, scissor),
// reached through cc.director.getOpenGLView(); scripts never make one.
void js_mosaic_GLView_register(BindingContext& ctx);

}  // namespace mosaic
