#pragma once

namespace mosaic {

class BindingContext;

// The layers: cc.Layer, cc.LayerRGBA (mosaic::__LayerRGBA), cc.LayerColor,
// cc.LayerGradient and cc.LayerMultiplex.
void js_mosaic_Layer_register(BindingContext& ctx);
void js_mosaic___LayerRGBA_register(BindingContext& ctx);
void js_mosaic_LayerColor_register(BindingContext& ctx);
void js_mosaic_LayerGradient_register(BindingContext& ctx);
void js_mosaic_LayerMultiplex_register(BindingContext& ctx);

}  // namespace mosaic
