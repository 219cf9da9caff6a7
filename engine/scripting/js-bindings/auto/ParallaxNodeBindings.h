#pragma once

namespace mosaic {

class BindingContext;

// cc.ParallaxNode: children moved by their own ratio of the node's movement.
void js_mosaic_ParallaxNode_register(BindingContext& ctx);

}  // namespace mosaic
