#pragma once

namespace mosaic {

class BindingContext;

// The timed actions: cc.ActionInterval (abstract base) and the composition
// and motion actions (cc.Sequence, cc.Spawn, cc.Repeat, cc.RepeatForever,
// rotate, move, skew, jump, Bezier), then scale, blink, fade, tint, delay,
// reverse time, animate, targeted action and cc.ActionFloat. Parents before
// children: cc.FiniteTimeAction first, then cc.ActionInterval, then the rest
// in the order of the declarations below.
void js_mosaic_ActionInterval_register(BindingContext& ctx);
void js_mosaic_Sequence_register(BindingContext& ctx);
void js_mosaic_Repeat_register(BindingContext& ctx);
void js_mosaic_RepeatForever_register(BindingContext& ctx);
void js_mosaic_Spawn_register(BindingContext& ctx);
void js_mosaic_RotateTo_register(BindingContext& ctx);
void js_mosaic_RotateBy_register(BindingContext& ctx);
void js_mosaic_MoveBy_register(BindingContext& ctx);
void js_mosaic_MoveTo_register(BindingContext& ctx);
void js_mosaic_SkewTo_register(BindingContext& ctx);
void js_mosaic_SkewBy_register(BindingContext& ctx);
void js_mosaic_JumpBy_register(BindingContext& ctx);
void js_mosaic_JumpTo_register(BindingContext& ctx);
void js_mosaic_BezierBy_register(BindingContext& ctx);
void js_mosaic_BezierTo_register(BindingContext& ctx);
void js_mosaic_ScaleTo_register(BindingContext& ctx);
void js_mosaic_ScaleBy_register(BindingContext& ctx);
void js_mosaic_Blink_register(BindingContext& ctx);
void js_mosaic_FadeTo_register(BindingContext& ctx);
void js_mosaic_FadeIn_register(BindingContext& ctx);
void js_mosaic_FadeOut_register(BindingContext& ctx);
void js_mosaic_TintTo_register(BindingContext& ctx);
void js_mosaic_TintBy_register(BindingContext& ctx);
void js_mosaic_DelayTime_register(BindingContext& ctx);
void js_mosaic_ReverseTime_register(BindingContext& ctx);
void js_mosaic_Animate_register(BindingContext& ctx);
void js_mosaic_TargetedAction_register(BindingContext& ctx);
void js_mosaic_ActionFloat_register(BindingContext& ctx);

}  // namespace mosaic
