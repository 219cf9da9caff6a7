#pragma once

namespace mosaic {

class BindingContext;

// cc.ProgressTo and cc.ProgressFromTo (run on a progress timer) and
// cc.ActionTween (moves a named property of an ActionTweenDelegate). On a
// target of another kind they run without effect.
void js_mosaic_ProgressTo_register(BindingContext& ctx);
void js_mosaic_ProgressFromTo_register(BindingContext& ctx);
void js_mosaic_ActionTween_register(BindingContext& ctx);

}  // namespace mosaic
