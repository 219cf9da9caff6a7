#pragma once

namespace mosaic {

class BindingContext;

// The parsed records of a TMX map: cc.TMXObjectGroup, cc.TMXLayerInfo and
// cc.TMXTilesetInfo (constructible records), and cc.TMXMapInfo, the parser
// and parsed map (constructible and extendable).
void js_mosaic_TMXObjectGroup_register(BindingContext& ctx);
void js_mosaic_TMXLayerInfo_register(BindingContext& ctx);
void js_mosaic_TMXTilesetInfo_register(BindingContext& ctx);
void js_mosaic_TMXMapInfo_register(BindingContext& ctx);

}  // namespace mosaic
