#pragma once

#include "engine/3d/AABB.h"
#include "engine/3d/OBB.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// A half-line for picking. Every operation that sets the direction
// normalises it.
class Ray {
public:
    Ray() = default;
    Ray(const Ray& ray);
    Ray(const Vec3& rayOrigin, const Vec3& rayDirection);
    Ray& operator=(const Ray& ray) = default;

    void set(const Vec3& rayOrigin, const Vec3& rayDirection);

    // Slab-face test. An origin strictly inside the box hits at once and
    // leaves *distance as it was; otherwise *distance (when given) receives
    // the nearest face hit, or 0 on a miss.
    bool intersects(const AABB& aabb, float* distance = nullptr) const;
    // The same test in the box's own frame (axes and extents); the distance
    // is measured in that frame. A box whose axes span no volume cannot be
    // brought into its frame and is never hit.
    bool intersects(const OBB& obb, float* distance = nullptr) const;

    // Origin as a point, direction as a vector (no division by w), then the
    // direction is normalised again.
    void transform(const Mat4& matrix);

    Vec3 origin{0.0f, 0.0f, 0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace mosaic
