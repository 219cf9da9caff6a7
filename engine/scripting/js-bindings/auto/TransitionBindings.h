#pragma once

namespace mosaic {

class BindingContext;

// The transition bases: cc.TransitionScene, cc.TransitionSceneOriented and
// the easing interface cc.TransitionEaseScene (not constructible; reached
// through the dynamic type of the transition it is called on).
void js_mosaic_TransitionScene_register(BindingContext& ctx);
void js_mosaic_TransitionSceneOriented_register(BindingContext& ctx);
void js_mosaic_TransitionEaseScene_register(BindingContext& ctx);

// The concrete kinds.
void js_mosaic_TransitionRotoZoom_register(BindingContext& ctx);
void js_mosaic_TransitionJumpZoom_register(BindingContext& ctx);
void js_mosaic_TransitionMoveInL_register(BindingContext& ctx);
void js_mosaic_TransitionMoveInR_register(BindingContext& ctx);
void js_mosaic_TransitionMoveInT_register(BindingContext& ctx);
void js_mosaic_TransitionMoveInB_register(BindingContext& ctx);
void js_mosaic_TransitionSlideInL_register(BindingContext& ctx);
void js_mosaic_TransitionSlideInR_register(BindingContext& ctx);
void js_mosaic_TransitionSlideInB_register(BindingContext& ctx);
void js_mosaic_TransitionSlideInT_register(BindingContext& ctx);
void js_mosaic_TransitionShrinkGrow_register(BindingContext& ctx);
void js_mosaic_TransitionFlipX_register(BindingContext& ctx);
void js_mosaic_TransitionFlipY_register(BindingContext& ctx);
void js_mosaic_TransitionFlipAngular_register(BindingContext& ctx);
void js_mosaic_TransitionZoomFlipX_register(BindingContext& ctx);
void js_mosaic_TransitionZoomFlipY_register(BindingContext& ctx);
void js_mosaic_TransitionZoomFlipAngular_register(BindingContext& ctx);
void js_mosaic_TransitionFade_register(BindingContext& ctx);
void js_mosaic_TransitionCrossFade_register(BindingContext& ctx);
void js_mosaic_TransitionTurnOffTiles_register(BindingContext& ctx);
void js_mosaic_TransitionSplitCols_register(BindingContext& ctx);
void js_mosaic_TransitionSplitRows_register(BindingContext& ctx);
void js_mosaic_TransitionFadeTR_register(BindingContext& ctx);
void js_mosaic_TransitionFadeBL_register(BindingContext& ctx);
void js_mosaic_TransitionFadeUp_register(BindingContext& ctx);
void js_mosaic_TransitionFadeDown_register(BindingContext& ctx);
void js_mosaic_TransitionPageTurn_register(BindingContext& ctx);
void js_mosaic_TransitionProgress_register(BindingContext& ctx);
void js_mosaic_TransitionProgressRadialCCW_register(BindingContext& ctx);
void js_mosaic_TransitionProgressRadialCW_register(BindingContext& ctx);
void js_mosaic_TransitionProgressHorizontal_register(BindingContext& ctx);
void js_mosaic_TransitionProgressVertical_register(BindingContext& ctx);
void js_mosaic_TransitionProgressInOut_register(BindingContext& ctx);
void js_mosaic_TransitionProgressOutIn_register(BindingContext& ctx);

}  // namespace mosaic
