/*
 * Builds six clipping planes from a camera's view-projection matrix and tests boxes against them.
 * A point is inside when x, y and z lie between -w and w in clip space, so a plane is the matrix's
 * fourth row plus or minus another row.
 */
#include "engine/3d/Frustum.h"

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec4.h"
#include "engine/scene/Camera.h"

namespace mosaic {

bool Frustum::initFrustum(const Camera* camera) {
    if (!camera) return false;
    initialized = true;
    createPlane(camera);
    return true;
}

void Frustum::createPlane(const Camera* camera) {
    const Mat4& m = camera->getViewProjectionMatrix();
    // Row r of the column-major matrix.
    const auto row = [&m](int r) { return Vec4(m.m[r], m.m[4 + r], m.m[8 + r], m.m[12 + r]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 combined[PLANE_COUNT] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < PLANE_COUNT; ++i) {
        const Vec4& c = combined[i];
        // Negated to point outwards. An identity matrix gives (1, 0, 0, 1) for the left side,
        // passed on as normal (-1, 0, 0) and distance 1: the plane x = -1.
        planes[i].initPlane(Vec3(-c.x, -c.y, -c.z), c.w);
    }
}

bool Frustum::isOutOfFrustum(const AABB& aabb) const {
    if (!initialized) return false;
    // Near and far come last, so stopping at index 4 leaves the four sides.
    const int count = clipNearFar ? PLANE_COUNT : NEAR_PLANE;
    for (int i = 0; i < count; ++i) {
        const Vec3& n = planes[i].normal;
        // The corner deepest inside this plane's half-space.
        const Vec3 p(n.x < 0.0f ? aabb.max.x : aabb.min.x, n.y < 0.0f ? aabb.max.y : aabb.min.y,
                     n.z < 0.0f ? aabb.max.z : aabb.min.z);
        if (planes[i].getSide(p) == PlaneSide::IN_FRONT) return true;
    }
    return false;
}

}  // namespace mosaic
