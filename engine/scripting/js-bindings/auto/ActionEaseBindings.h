/*
 * Declares one registration function per ease class, each taking the binding context to fill in.
 * The declarations list every base ahead of the classes that name it as parent, so calling them
 * from top to bottom, once cc.ActionInterval is registered, meets the order the parent rows need.
 */
#pragma once

namespace mosaic {

// A forward declaration is enough because the context is only passed by reference, which keeps the
// binding toolkit out of files that just call these functions.
class BindingContext;

// The ease actions: the bases cc.ActionEase, cc.EaseRateAction, cc.EaseElastic
// and cc.EaseBounce (not constructible by scripts) and every concrete ease,
// each with its "ctor" row and a static create around an inner action.
void js_mosaic_ActionEase_register(BindingContext& ctx);
// Parent of the next three classes, which inherit its rate accessors.
void js_mosaic_EaseRateAction_register(BindingContext& ctx);
void js_mosaic_EaseIn_register(BindingContext& ctx);
void js_mosaic_EaseOut_register(BindingContext& ctx);
void js_mosaic_EaseInOut_register(BindingContext& ctx);
void js_mosaic_EaseExponentialIn_register(BindingContext& ctx);
void js_mosaic_EaseExponentialOut_register(BindingContext& ctx);
void js_mosaic_EaseExponentialInOut_register(BindingContext& ctx);
void js_mosaic_EaseSineIn_register(BindingContext& ctx);
void js_mosaic_EaseSineOut_register(BindingContext& ctx);
void js_mosaic_EaseSineInOut_register(BindingContext& ctx);
// Must run before the three elastic kinds below, which inherit its period accessors.
void js_mosaic_EaseElastic_register(BindingContext& ctx);
void js_mosaic_EaseElasticIn_register(BindingContext& ctx);
void js_mosaic_EaseElasticOut_register(BindingContext& ctx);
void js_mosaic_EaseElasticInOut_register(BindingContext& ctx);
// Must run before the three bounce kinds below, even though it registers no methods itself.
void js_mosaic_EaseBounce_register(BindingContext& ctx);
void js_mosaic_EaseBounceIn_register(BindingContext& ctx);
void js_mosaic_EaseBounceOut_register(BindingContext& ctx);
void js_mosaic_EaseBounceInOut_register(BindingContext& ctx);
void js_mosaic_EaseBackIn_register(BindingContext& ctx);
void js_mosaic_EaseBackOut_register(BindingContext& ctx);
void js_mosaic_EaseBackInOut_register(BindingContext& ctx);
// Needs only cc.ActionEase before it, as do the polynomial and circle eases that follow.
void js_mosaic_EaseBezierAction_register(BindingContext& ctx);
void js_mosaic_EaseQuadraticActionIn_register(BindingContext& ctx);
void js_mosaic_EaseQuadraticActionOut_register(BindingContext& ctx);
void js_mosaic_EaseQuadraticActionInOut_register(BindingContext& ctx);
void js_mosaic_EaseQuarticActionIn_register(BindingContext& ctx);
void js_mosaic_EaseQuarticActionOut_register(BindingContext& ctx);
void js_mosaic_EaseQuarticActionInOut_register(BindingContext& ctx);
void js_mosaic_EaseQuinticActionIn_register(BindingContext& ctx);
void js_mosaic_EaseQuinticActionOut_register(BindingContext& ctx);
void js_mosaic_EaseQuinticActionInOut_register(BindingContext& ctx);
void js_mosaic_EaseCircleActionIn_register(BindingContext& ctx);
void js_mosaic_EaseCircleActionOut_register(BindingContext& ctx);
void js_mosaic_EaseCircleActionInOut_register(BindingContext& ctx);
void js_mosaic_EaseCubicActionIn_register(BindingContext& ctx);
void js_mosaic_EaseCubicActionOut_register(BindingContext& ctx);
void js_mosaic_EaseCubicActionInOut_register(BindingContext& ctx);

}  // namespace mosaic
