#pragma once

#include <jsapi.h>

namespace mosaic {

// TMXLayer.prototype.getTileFlagsAt: the flip flags of the tile at a tile
// coordinate (the top three bits of its stored GID), 0 for an unflipped
// tile and for a coordinate the layer does not hold.
bool js_mosaic_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned argc, JS::Value* vp);

// TMXLayer.prototype.getTiles: a Uint32Array of layer width x height GIDs
// (flags included) in the layer's row order. Entries the tile array does
// not hold (after releaseMap, or past a grown nominal size) read 0.
bool js_mosaic_CCTMXLayer_getTiles(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
