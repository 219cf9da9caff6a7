/*
 * Derives directions by axis-angle rotation, with one random draw per deviation deciding which way
 * it leans.
 */
#include "engine/particle3d/system/PUUtil.h"

#include <cmath>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

namespace {

Vec3 rotateAbout(const Vec3& v, const Vec3& axis, float angle) {
    Quaternion q;
    Quaternion::createFromAxisAngle(axis.getNormalized(), angle, &q);
    Mat4 m;
    Mat4::createRotation(q, &m);
    Vec3 out;
    m.transformVector(v, &out);
    return out;
}

}  // namespace

Vec3 PUUtil::perpendicular(const Vec3& v) {
    Vec3 c;
    Vec3::cross(v, Vec3(1.0f, 0.0f, 0.0f), &c);
    // The test is on absolute length, so a v shorter than about 1e-6 also lands here, whatever its
    // direction.
    if (c.lengthSquared() < 1e-12f) Vec3::cross(v, Vec3(0.0f, 1.0f, 0.0f), &c);
    c.normalize();
    return c;
}

Vec3 PUUtil::randomDeviation(const Vec3& direction, const Vec3& up, float angle) {
    Vec3 newUp = up;
    if (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f) newUp = perpendicular(direction);
    const float spin = static_cast<float>(2.0 * M_PI * static_cast<double>(PURandom::rand01()));
    newUp = rotateAbout(newUp, direction, spin);
    // The result leans by the full angle only when newUp is perpendicular to direction; an up
    // parallel to it leaves direction unturned.
    return rotateAbout(direction, newUp, angle);
}

}  // namespace mosaic
