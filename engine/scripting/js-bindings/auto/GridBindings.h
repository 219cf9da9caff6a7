#pragma once

namespace mosaic {

class BindingContext;

// The grids the grid actions draw through: cc.GridBase (not constructible,
// extendable), cc.Grid3D and cc.TiledGrid3D (both constructible).
void js_mosaic_GridBase_register(BindingContext& ctx);
void js_mosaic_Grid3D_register(BindingContext& ctx);
void js_mosaic_TiledGrid3D_register(BindingContext& ctx);

}  // namespace mosaic
