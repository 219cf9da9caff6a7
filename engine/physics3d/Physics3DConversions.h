#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// Every hand-over between the engine's math types and Bullet's goes through
// these, so the row/column convention is decided in one place.

// (x, y, z) with Bullet's fourth component 0.
inline btVector3 vec3ToBtVector3(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

inline Vec3 btVector3ToVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}

// The upper 3x3 of the column-major matrix becomes the basis (scale included,
// unchanged); elements 12..14 become the origin. The last row is dropped.
inline btTransform mat4ToBtTransform(const Mat4& mat) {
    const float* m = mat.m;
    btMatrix3x3 basis(m[0], m[4], m[8],
                      m[1], m[5], m[9],
                      m[2], m[6], m[10]);
    return btTransform(basis, btVector3(m[12], m[13], m[14]));
}

// Basis element (row r, column c) goes to m[c * 4 + r]; the last row is
// (0, 0, 0, 1).
inline Mat4 btTransformToMat4(const btTransform& transform) {
    Mat4 result;
    const btMatrix3x3& basis = transform.getBasis();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            result.m[c * 4 + r] = basis[r][c];
        }
    }
    const btVector3& origin = transform.getOrigin();
    result.m[3] = 0.0f;
    result.m[7] = 0.0f;
    result.m[11] = 0.0f;
    result.m[12] = origin.x();
    result.m[13] = origin.y();
    result.m[14] = origin.z();
    result.m[15] = 1.0f;
    return result;
}

// Component by component, without normalising.
inline btQuaternion quaternionToBtQuaternion(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

}  // namespace mosaic
