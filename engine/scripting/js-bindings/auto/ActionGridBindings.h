/*
 * Declares one registration function per grid action class, each adding its class to the
 * BindingContext it is given. The declarations stand in a valid call order, with each parent above
 * its children. ActionInterval and ActionInstant come from outside this group and must be
 * registered before the classes that build on them.
 */
#pragma once

namespace mosaic {

// A forward declaration is enough, since the context is passed by reference; includers need not
// pull in the toolkit.
class BindingContext;

// The grid actions: the bases cc.GridAction, cc.Grid3DAction and
// cc.TiledGrid3DAction (not constructible), the instants cc.StopGrid and
// cc.ReuseGrid, the 3D effects and the tiled effects.
void js_mosaic_GridAction_register(BindingContext& ctx);
void js_mosaic_Grid3DAction_register(BindingContext& ctx);
void js_mosaic_TiledGrid3DAction_register(BindingContext& ctx);
void js_mosaic_StopGrid_register(BindingContext& ctx);
void js_mosaic_ReuseGrid_register(BindingContext& ctx);
void js_mosaic_Waves3D_register(BindingContext& ctx);
void js_mosaic_FlipX3D_register(BindingContext& ctx);
void js_mosaic_FlipY3D_register(BindingContext& ctx);
void js_mosaic_Lens3D_register(BindingContext& ctx);
void js_mosaic_Ripple3D_register(BindingContext& ctx);
void js_mosaic_Shaky3D_register(BindingContext& ctx);
void js_mosaic_Liquid_register(BindingContext& ctx);
void js_mosaic_Waves_register(BindingContext& ctx);
void js_mosaic_Twirl_register(BindingContext& ctx);
void js_mosaic_PageTurn3D_register(BindingContext& ctx);

// The tiled effects start here and need TiledGrid3DAction registered. FadeOutUpTiles has to stay
// ahead of FadeOutDownTiles.
void js_mosaic_ShakyTiles3D_register(BindingContext& ctx);
void js_mosaic_ShatteredTiles3D_register(BindingContext& ctx);
void js_mosaic_ShuffleTiles_register(BindingContext& ctx);
void js_mosaic_FadeOutTRTiles_register(BindingContext& ctx);
void js_mosaic_FadeOutBLTiles_register(BindingContext& ctx);
void js_mosaic_FadeOutUpTiles_register(BindingContext& ctx);
void js_mosaic_FadeOutDownTiles_register(BindingContext& ctx);
void js_mosaic_TurnOffTiles_register(BindingContext& ctx);
void js_mosaic_WavesTiles3D_register(BindingContext& ctx);
void js_mosaic_JumpTiles3D_register(BindingContext& ctx);
void js_mosaic_SplitRows_register(BindingContext& ctx);
void js_mosaic_SplitCols_register(BindingContext& ctx);

}  // namespace mosaic
