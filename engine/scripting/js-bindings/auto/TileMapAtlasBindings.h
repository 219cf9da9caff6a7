#pragma once

namespace mosaic {

class BindingContext;

// cc.TileMapAtlas: a tile map laid out by a TGA image, one pixel per cell
// (constructible and extendable).
void js_mosaic_TileMapAtlas_register(BindingContext& ctx);

}  // namespace mosaic
