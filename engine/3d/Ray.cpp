#include "engine/3d/Ray.h"

namespace mosaic {

Ray::Ray(const Ray& ray) : origin(ray.origin), direction(ray.direction) { direction.normalize(); }

Ray::Ray(const Vec3& rayOrigin, const Vec3& rayDirection) { set(rayOrigin, rayDirection); }

void Ray::set(const Vec3& rayOrigin, const Vec3& rayDirection) {
    origin = rayOrigin;
    direction = rayDirection;
    direction.normalize();
}

namespace {

// Component i (0 x, 1 y, 2 z) of a vector.
float rayComponent(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

bool Ray::intersects(const AABB& aabb, float* distance) const {
    const Vec3& lo = aabb.min;
    const Vec3& hi = aabb.max;
    if (origin.x > lo.x && origin.x < hi.x && origin.y > lo.y && origin.y < hi.y && origin.z > lo.z &&
        origin.z < hi.z)
        return true;

    bool hit = false;
    float best = 0.0f;
    // Faces in the order min-x, max-x, min-y, max-y, min-z, max-z; on equal
    // distances the earlier face keeps its value.
    for (int axis = 0; axis < 3; ++axis) {
        const float o = rayComponent(origin, axis);
        const float d = rayComponent(direction, axis);
        for (int face = 0; face < 2; ++face) {
            const float bound = rayComponent(face == 0 ? lo : hi, axis);
            const bool facing = face == 0 ? (o <= bound && d > 0.0f) : (o >= bound && d < 0.0f);
            if (!facing) continue;
            const float t = (bound - o) / d;
            if (!(t >= 0.0f)) continue;
            const Vec3 p = origin + direction * t;
            bool within = true;
            for (int other = 0; other < 3 && within; ++other) {
                if (other == axis) continue;
                const float c = rayComponent(p, other);
                within = c >= rayComponent(lo, other) && c <= rayComponent(hi, other);
            }
            if (!within) continue;
            if (!hit || t < best) best = t;
            hit = true;
        }
    }
    if (distance) *distance = best;
    return hit;
}

bool Ray::intersects(const OBB& obb, float* distance) const {
    Mat4 frame;
    frame.m[0] = obb.xAxis.x;
    frame.m[1] = obb.xAxis.y;
    frame.m[2] = obb.xAxis.z;
    frame.m[4] = obb.yAxis.x;
    frame.m[5] = obb.yAxis.y;
    frame.m[6] = obb.yAxis.z;
    frame.m[8] = obb.zAxis.x;
    frame.m[9] = obb.zAxis.y;
    frame.m[10] = obb.zAxis.z;
    frame.m[12] = obb.center.x;
    frame.m[13] = obb.center.y;
    frame.m[14] = obb.center.z;
    // A singular frame would come back uninverted and the test would run
    // in the wrong space; such a box has no volume to hit.
    if (!frame.inverse()) {
        if (distance) *distance = 0.0f;
        return false;
    }
    Ray local(*this);
    local.transform(frame);
    const AABB box(-obb.extents, obb.extents);
    return local.intersects(box, distance);
}

void Ray::transform(const Mat4& matrix) {
    matrix.transformPoint(&origin);
    matrix.transformVector(&direction);
    direction.normalize();
}

}  // namespace mosaic
