/*
 * Builds a plane with a unit normal and sorts points by the sign of their distance to it.
 */
#include "engine/3d/Plane.h"

#include <cmath>

namespace mosaic {

void Plane::initPlane(const Vec3& planeNormal, float planeDist) {
    const float lengthSquared = Vec3::dot(planeNormal, planeNormal);
    // Negated so that a NaN length also ends here.
    if (!(lengthSquared > 0.0f)) {
        normal = Vec3(0.0f, 0.0f, 0.0f);
        dist = 0.0f;
        return;
    }
    // Normal (0, 0, 2) with distance 6 becomes (0, 0, 1) with 3, the same points.
    const float f = 1.0f / std::sqrt(lengthSquared);
    normal = planeNormal * f;
    dist = planeDist * f;
}

PlaneSide Plane::getSide(const Vec3& point) const {
    const float d = dist2Plane(point);
    if (d > 0.0f) return PlaneSide::IN_FRONT;
    if (d < 0.0f) return PlaneSide::BEHIND;
    return PlaneSide::ON_PLANE;
}

}  // namespace mosaic
