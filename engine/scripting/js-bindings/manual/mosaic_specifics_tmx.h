#pragma once

#include <jsapi.h>

namespace mosaic {

// TMXLayer.prototype.getTileFlagsAt: the flip flags of the tile at a tile
// coordinate (the top three bits of its stored GID), 0 for an unflipped
// tile and for a coordinate the layer does not hold.
bool js_mosaic_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
