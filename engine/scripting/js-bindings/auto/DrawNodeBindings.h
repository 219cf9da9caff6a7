#pragma once

namespace mosaic {

class BindingContext;

// cc.DrawNode: the primitive-drawing node.
void js_mosaic_DrawNode_register(BindingContext& ctx);

}  // namespace mosaic
