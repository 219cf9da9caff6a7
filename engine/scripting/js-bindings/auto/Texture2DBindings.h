#pragma once

namespace mosaic {

class BindingContext;

// cc.Texture2D: a GL texture with its size, format and filtering.
void js_mosaic_Texture2D_register(BindingContext& ctx);

}  // namespace mosaic
