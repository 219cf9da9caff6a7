#pragma once

namespace mosaic {

class BindingContext;

// cc.TextureCache: constructible by scripts (a cache of its own, apart from
// the director's).
void js_mosaic_TextureCache_register(BindingContext& ctx);

}  // namespace mosaic
