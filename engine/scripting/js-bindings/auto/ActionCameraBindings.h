#pragma once

namespace mosaic {

class BindingContext;

// cc.ActionCamera (after cc.ActionInterval) and cc.OrbitCamera (after
// cc.ActionCamera).
void js_mosaic_ActionCamera_register(BindingContext& ctx);
void js_mosaic_OrbitCamera_register(BindingContext& ctx);

}  // namespace mosaic
