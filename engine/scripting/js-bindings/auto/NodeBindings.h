#pragma once

namespace mosaic {

class BindingContext;

// cc.Node, the scene-graph base every script scene is built from, and
// cc.NodeRGBA (mosaic::__NodeRGBA), which adds nothing of its own.
void js_mosaic_Node_register(BindingContext& ctx);
void js_mosaic___NodeRGBA_register(BindingContext& ctx);

}  // namespace mosaic
