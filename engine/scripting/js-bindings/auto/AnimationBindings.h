#pragma once

namespace mosaic {

class BindingContext;

// cc.Animation (frames, delay per unit, loops) and cc.AnimationFrame (a
// sprite frame, its delay units and a user-info map).
void js_mosaic_Animation_register(BindingContext& ctx);
void js_mosaic_AnimationFrame_register(BindingContext& ctx);

}  // namespace mosaic
