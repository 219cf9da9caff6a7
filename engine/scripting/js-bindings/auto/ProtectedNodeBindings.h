#pragma once

namespace mosaic {

class BindingContext;

// cc.ProtectedNode: a node with a second, protected list of children.
void js_mosaic_ProtectedNode_register(BindingContext& ctx);

}  // namespace mosaic
