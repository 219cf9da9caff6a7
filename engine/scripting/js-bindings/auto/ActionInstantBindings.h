#pragma once

namespace mosaic {

class BindingContext;

// The instant actions: cc.ActionInstant (the common parent, not
// constructible), cc.Show, cc.Hide, cc.ToggleVisibility, cc.RemoveSelf,
// cc.FlipX, cc.FlipY, cc.Place, and the two call-function classes:
// cc._CallFunc over mosaic::CallFunc and cc.CallFunc over mosaic::CallFuncN
// (whose create and initWithFunction the hand-written registration adds).
void js_mosaic_ActionInstant_register(BindingContext& ctx);
void js_mosaic_Show_register(BindingContext& ctx);
void js_mosaic_Hide_register(BindingContext& ctx);
void js_mosaic_ToggleVisibility_register(BindingContext& ctx);
void js_mosaic_RemoveSelf_register(BindingContext& ctx);
void js_mosaic_FlipX_register(BindingContext& ctx);
void js_mosaic_FlipY_register(BindingContext& ctx);
void js_mosaic_Place_register(BindingContext& ctx);
void js_mosaic_CallFunc_register(BindingContext& ctx);
void js_mosaic_CallFuncN_register(BindingContext& ctx);

}  // namespace mosaic
