#pragma once

namespace mosaic {

class BindingContext;

// cc.AtlasNode: a grid of equal items drawn from one texture.
void js_mosaic_AtlasNode_register(BindingContext& ctx);

}  // namespace mosaic
