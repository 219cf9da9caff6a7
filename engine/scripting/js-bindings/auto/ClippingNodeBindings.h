#pragma once

namespace mosaic {

class BindingContext;

// cc.ClippingNode: draws its children only where its stencil draws (or
// only where it does not, inverted).
void js_mosaic_ClippingNode_register(BindingContext& ctx);

}  // namespace mosaic
