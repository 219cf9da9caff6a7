/*
 * Keeps a box as two corners and grows it by comparing one axis at a time. An empty box has its
 * corners reversed, so the first point or box added replaces both without a special case.
 * Transforming relies on this: it takes the corners out, empties the box and grows it again around
 * the moved corners.
 */
#include "engine/3d/AABB.h"

namespace mosaic {

Vec3 AABB::getCenter() const {
    return Vec3((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
}

void AABB::getCorners(Vec3* dst) const {
    dst[0].set(min.x, max.y, max.z);
    dst[1].set(min.x, min.y, max.z);
    dst[2].set(max.x, min.y, max.z);
    dst[3].set(max.x, max.y, max.z);
    dst[4].set(max.x, max.y, min.z);
    dst[5].set(max.x, min.y, min.z);
    dst[6].set(min.x, min.y, min.z);
    dst[7].set(min.x, max.y, min.z);
}

bool AABB::intersects(const AABB& aabb) const {
    const auto overlaps = [](float aMin, float aMax, float bMin, float bMax) {
        // Two ranges overlap when either one starts inside the other: 0..2 and 2..5 pass by the
        // second test.
        return (aMin >= bMin && aMin <= bMax) || (bMin >= aMin && bMin <= aMax);
    };
    return overlaps(min.x, max.x, aabb.min.x, aabb.max.x) &&
           overlaps(min.y, max.y, aabb.min.y, aabb.max.y) &&
           overlaps(min.z, max.z, aabb.min.z, aabb.max.z);
}

bool AABB::containPoint(const Vec3& point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
           point.z >= min.z && point.z <= max.z;
}

void AABB::merge(const AABB& box) {
    min.x = box.min.x < min.x ? box.min.x : min.x;
    min.y = box.min.y < min.y ? box.min.y : min.y;
    min.z = box.min.z < min.z ? box.min.z : min.z;
    max.x = box.max.x > max.x ? box.max.x : max.x;
    max.y = box.max.y > max.y ? box.max.y : max.y;
    max.z = box.max.z > max.z ? box.max.z : max.z;
}

void AABB::set(const Vec3& minCorner, const Vec3& maxCorner) {
    min = minCorner;
    max = maxCorner;
}

void AABB::reset() {
    min.set(EMPTY_MIN, EMPTY_MIN, EMPTY_MIN);
    max.set(EMPTY_MAX, EMPTY_MAX, EMPTY_MAX);
}

void AABB::updateMinMax(const Vec3* point, int num) {
    for (int i = 0; i < num; ++i) {
        const Vec3& p = point[i];
        // Both bounds are tested for each point, because the first point after a reset must become
        // the minimum and the maximum.
        if (min.x > p.x) min.x = p.x;
        if (min.y > p.y) min.y = p.y;
        if (min.z > p.z) min.z = p.z;
        if (max.x < p.x) max.x = p.x;
        if (max.y < p.y) max.y = p.y;
        if (max.z < p.z) max.z = p.z;
    }
}

void AABB::transform(const Mat4& mat) {
    Vec3 corners[8];
    getCorners(corners);
    // All eight corners are needed, since a rotation can make any of them the new extreme.
    for (Vec3& corner : corners) mat.transformPoint(&corner);
    reset();
    updateMinMax(corners, 8);
}

}  // namespace mosaic
