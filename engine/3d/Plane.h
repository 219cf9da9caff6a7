#pragma once

#include "engine/foundation/Vec3.h"

namespace mosaic {

// Which side of a plane a point lies on, by the sign of dot(normal, p) - dist.
enum class PlaneSide { ON_PLANE = 0, IN_FRONT = 1, BEHIND = 2 };

// The points p with dot(normal, p) = dist, normal of unit length.
class Plane {
public:
    Plane() = default;

    // Scales normal and dist by the same factor so the stored normal is unit.
    // A zero normal describes no plane: it leaves (0, 0, 0) and 0, which puts
    // every point ON_PLANE instead of filling the plane with NaN.
    void initPlane(const Vec3& planeNormal, float planeDist);

    // IN_FRONT for a positive distance, BEHIND for a negative one, ON_PLANE
    // otherwise (zero, or NaN).
    PlaneSide getSide(const Vec3& point) const;

    // Signed distance of the point from the plane.
    float dist2Plane(const Vec3& point) const { return Vec3::dot(normal, point) - dist; }

    const Vec3& getNormal() const { return normal; }
    float getDist() const { return dist; }

    Vec3 normal{0.0f, 0.0f, 1.0f};
    float dist = 0.0f;
};

}  // namespace mosaic
