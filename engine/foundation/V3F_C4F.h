#pragma once

#include "engine/foundation/Color.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// A debug-draw vertex: position then float colour, seven floats (28 bytes),
// the layout "ShaderPositionColor" reads as attributes 0 and 1.
struct V3F_C4F {
    Vec3 position;
    Color4F color;
};

static_assert(sizeof(V3F_C4F) == 28, "debug vertices are uploaded as seven packed floats");

}  // namespace mosaic
