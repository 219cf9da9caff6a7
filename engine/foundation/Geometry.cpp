/*
 * Compares, overlaps and joins sizes and rectangles. The overlap tests and merge take the edges as
 * stored, so they expect non-negative sizes, while unionWithRect sorts each pair of edges first.
 */
#include "engine/foundation/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace mosaic {

Size Size::operator/(float a) const { return Size(width / a, height / a); }

bool Size::equals(const Size& target) const {
    // The tolerance is absolute. From 1.0 upward neighbouring floats are at least FLT_EPSILON
    // apart, so there this amounts to exact equality.
    return std::fabs(width - target.width) < FLT_EPSILON && std::fabs(height - target.height) < FLT_EPSILON;
}

bool Rect::equals(const Rect& rect) const {
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool Rect::intersectsRect(const Rect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    const float w = size.width / 2.0f;
    const float h = size.height / 2.0f;
    // Taking absolute distances from the rectangle's centre folds the four quadrants into one, so
    // a single corner is left to test.
    const float dx = std::fabs(center.x - (origin.x + w));
    const float dy = std::fabs(center.y - (origin.y + h));
    if (dx > radius + w || dy > radius + h) return false;
    // Past this line the circle's centre lies diagonally off a corner. For a 10 by 10 rectangle at
    // (0, 0) and a circle at (13, 14) with radius 5, dx is 8 and dy is 9, the corner offsets are 3
    // and 4, and 25 <= 25 counts as a hit.
    if (dx <= w || dy <= h) return true;
    const float cornerX = dx - w;
    const float cornerY = dy - h;
    return cornerX * cornerX + cornerY * cornerY <= radius * radius;
}

Rect Rect::unionWithRect(const Rect& rect) const {
    // Either rectangle may have a negative size; compare true extents.
    const float thisLeft = std::min(origin.x, origin.x + size.width);
    const float thisRight = std::max(origin.x, origin.x + size.width);
    const float thisBottom = std::min(origin.y, origin.y + size.height);
    const float thisTop = std::max(origin.y, origin.y + size.height);
    const float otherLeft = std::min(rect.origin.x, rect.origin.x + rect.size.width);
    const float otherRight = std::max(rect.origin.x, rect.origin.x + rect.size.width);
    const float otherBottom = std::min(rect.origin.y, rect.origin.y + rect.size.height);
    const float otherTop = std::max(rect.origin.y, rect.origin.y + rect.size.height);

    const float left = std::min(thisLeft, otherLeft);
    const float right = std::max(thisRight, otherRight);
    const float bottom = std::min(thisBottom, otherBottom);
    const float top = std::max(thisTop, otherTop);
    return Rect(left, bottom, right - left, top - bottom);
}

void Rect::merge(const Rect& rect) {
    const float minX = std::min(getMinX(), rect.getMinX());
    const float minY = std::min(getMinY(), rect.getMinY());
    const float maxX = std::max(getMaxX(), rect.getMaxX());
    const float maxY = std::max(getMaxY(), rect.getMaxY());
    // Written only after all four extents are known, since the getters above read the same origin
    // and size.
    setRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace mosaic
