#pragma once

namespace mosaic {

class BindingContext;

// The material system: cc.RenderState (the common base), cc.Pass,
// cc.Technique and cc.Material. Scripts get them from the creation
// functions and getters, never from `new`.
void js_mosaic_RenderState_register(BindingContext& ctx);
void js_mosaic_Material_register(BindingContext& ctx);
void js_mosaic_Technique_register(BindingContext& ctx);
void js_mosaic_Pass_register(BindingContext& ctx);

}  // namespace mosaic
