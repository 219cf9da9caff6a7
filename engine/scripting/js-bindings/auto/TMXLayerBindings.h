#pragma once

namespace mosaic {

class BindingContext;

// The scene-graph classes of TMX maps: cc.TMXLayer (a sprite batch of one
// tile layer) and cc.TMXTiledMap (the map node), both constructible and
// extendable.
void js_mosaic_TMXLayer_register(BindingContext& ctx);
void js_mosaic_TMXTiledMap_register(BindingContext& ctx);

}  // namespace mosaic
