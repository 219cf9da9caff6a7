#pragma once

namespace mosaic {

class BindingContext;

// cc.Sprite: a textured quad showing a texture, a rectangle of one or a
// sprite frame; made with `new` (or "ctor") and its init functions.
void js_mosaic_Sprite_register(BindingContext& ctx);

}  // namespace mosaic
