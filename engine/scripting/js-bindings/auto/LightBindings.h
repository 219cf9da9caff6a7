#pragma once

namespace mosaic {

class BindingContext;

// The light classes: cc.BaseLight (no `new`) and its four kinds.
void js_mosaic_BaseLight_register(BindingContext& ctx);
void js_mosaic_DirectionLight_register(BindingContext& ctx);
void js_mosaic_PointLight_register(BindingContext& ctx);
void js_mosaic_SpotLight_register(BindingContext& ctx);
void js_mosaic_AmbientLight_register(BindingContext& ctx);

}  // namespace mosaic
