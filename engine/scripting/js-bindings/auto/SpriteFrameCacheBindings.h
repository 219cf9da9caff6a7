#pragma once

namespace mosaic {

class BindingContext;

// cc.SpriteFrameCache: the named sprite frames of the loaded sheets
// (singleton, reached through getInstance).
void js_mosaic_SpriteFrameCache_register(BindingContext& ctx);

}  // namespace mosaic
