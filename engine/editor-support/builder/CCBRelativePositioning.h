#pragma once

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"

namespace mosaic {

class Node;

namespace builder {

// The conversions of a document's relative positions and scales, shared by
// the node loaders and the animation manager. Position types: 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right, 4 percent of the container, 5
// times the resolution scale; any other type gives (0, 0).
Vec2 toAbsolutePosition(const Vec2& point, int positionType, const Size& containerSize,
                        const char* propertyName);

// Scale type 1 multiplies both factors by the resolution scale; then the
// node's X and Y scale are set.
void applyRelativeScale(Node* node, float scaleX, float scaleY, int scaleType, const char* propertyName);

}  // namespace builder
}  // namespace mosaic
