#pragma once

#include "engine/foundation/Vec3.h"

namespace mosaic {

class Mat4;

// A rotation as a quaternion (x, y, z, w); the default is the identity.
class Quaternion {
public:
    float x;
    float y;
    float z;
    float w;

    constexpr Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // Reads x, y, z and w from the first four floats of the array.
    explicit Quaternion(const float* array);
    // The rotation part of the matrix.
    explicit Quaternion(const Mat4& m);
    // The rotation by angle radians about axis.
    Quaternion(const Vec3& axis, float angle);

    // The identity rotation, built on first use.
    static const Quaternion& identity();
    // All four components 0.
    static const Quaternion& zero();

    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }

    // The rotation part of m (through Mat4::decompose); dst unchanged when m
    // has a zero scale.
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
    static void fromRotationMatrix(const Mat4& m, Quaternion* dst) { createFromRotationMatrix(m, dst); }
    // The rotation by angle radians about axis (normalised as Vec3::normalize does).
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);

    void conjugate() { x = -x; y = -y; z = -z; }
    Quaternion getConjugated() const { return Quaternion(-x, -y, -z, w); }

    // Inverts in place; false (and unchanged) when the norm is below 1e-6.
    bool inverse();
    Quaternion getInversed() const;

    // This = this × q (Hamilton product).
    void multiply(const Quaternion& q);
    // dst = q1 × q2; dst may be either input.
    static void multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst);

    // Unit length in place; an exact unit or a near-zero quaternion is left alone.
    void normalize();
    Quaternion getNormalized() const;

    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    void set(const float* array);
    void set(const Mat4& m);
    void set(const Vec3& axis, float angle);
    void set(const Quaternion& q) { x = q.x; y = q.y; z = q.z; w = q.w; }
    void setIdentity() { x = y = z = 0.0f; w = 1.0f; }

    // The rotation angle in radians; axis receives the normalised rotation axis.
    float toAxisAngle(Vec3* axis) const;

    // Component-wise linear interpolation, not normalised.
    static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    // Spherical interpolation through a fast approximation that needs no division.
    static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    // Spherical cubic interpolation between q1 and q2 with the control points s1 and s2.
    static void squad(const Quaternion& q1, const Quaternion& q2, const Quaternion& s1,
                      const Quaternion& s2, float t, Quaternion* dst);

    Quaternion operator*(const Quaternion& q) const {
        Quaternion result(*this);
        result.multiply(q);
        return result;
    }
    Quaternion& operator*=(const Quaternion& q) { multiply(q); return *this; }
    // The vector rotated by this (unit) quaternion.
    Vec3 operator*(const Vec3& v) const;
    // Exact comparison.
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }

    static const Quaternion ZERO;
};

inline constexpr Quaternion Quaternion::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace mosaic
