#pragma once

namespace mosaic {

class BindingContext;

// cc.Action, the root of the action classes (constructible and extendable),
// and its direct kinds cc.FiniteTimeAction (abstract), cc.Speed and cc.Follow.
// cc.Action registers before the other three, which take its prototype.
void js_mosaic_Action_register(BindingContext& ctx);
void js_mosaic_FiniteTimeAction_register(BindingContext& ctx);
void js_mosaic_Speed_register(BindingContext& ctx);
void js_mosaic_Follow_register(BindingContext& ctx);

}  // namespace mosaic
