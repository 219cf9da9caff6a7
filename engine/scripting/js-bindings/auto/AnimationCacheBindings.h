#pragma once

namespace mosaic {

class BindingContext;

// cc.AnimationCache: named animations from property lists or scripts; the
// shared one through getInstance, separate empty ones through `new`.
void js_mosaic_AnimationCache_register(BindingContext& ctx);

}  // namespace mosaic
