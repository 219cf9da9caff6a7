#pragma once

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// An axis-aligned box. The empty box is the sentinel pair min (99999, ...)
// and max (-99999, ...): every merge and point update replaces it, so no
// emptiness flag is kept.
class AABB {
public:
    static constexpr float EMPTY_MIN = 99999.0f;
    static constexpr float EMPTY_MAX = -99999.0f;

    AABB() { reset(); }
    // The corners are taken as given, not reordered.
    AABB(const Vec3& minCorner, const Vec3& maxCorner) : min(minCorner), max(maxCorner) {}
    AABB(const AABB& box) = default;
    AABB& operator=(const AABB& box) = default;

    Vec3 getCenter() const;

    // Writes eight corners into dst[0..7]: the max-z face (min.x,max.y),
    // (min.x,min.y), (max.x,min.y), (max.x,max.y), then the min-z face
    // (max.x,max.y), (max.x,min.y), (min.x,min.y), (min.x,max.y).
    void getCorners(Vec3* dst) const;

    // Overlap on all three axes; touching boxes intersect.
    bool intersects(const AABB& aabb) const;
    // Boundaries included.
    bool containPoint(const Vec3& point) const;

    void merge(const AABB& box);
    void set(const Vec3& minCorner, const Vec3& maxCorner);
    void reset();
    // Grows the box to hold each point; a count of 0 or less changes nothing.
    void updateMinMax(const Vec3* point, int num);
    // The axis-aligned box around the eight corners transformed as points.
    // An empty box is transformed like any other.
    void transform(const Mat4& mat);

    Vec3 min;
    Vec3 max;
};

}  // namespace mosaic
