#pragma once

namespace mosaic {

class BindingContext;

// cc.SpriteBatchNode: sprites sharing one texture drawn from one atlas.
void js_mosaic_SpriteBatchNode_register(BindingContext& ctx);

}  // namespace mosaic
