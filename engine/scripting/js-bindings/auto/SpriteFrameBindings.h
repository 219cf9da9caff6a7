#pragma once

namespace mosaic {

class BindingContext;

// cc.SpriteFrame: a rectangle of a texture with offset, original size,
// rotation and an optional anchor point.
void js_mosaic_SpriteFrame_register(BindingContext& ctx);

}  // namespace mosaic
