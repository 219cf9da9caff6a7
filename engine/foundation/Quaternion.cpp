/*
 * Builds, inverts, multiplies and interpolates rotations held as four floats, and applies them to
 * vectors. The constructors and set overloads taking a matrix or an axis and angle go through the
 * static create functions, so each conversion has one implementation. Angles are halved on the way
 * in and doubled again on the way out. The interpolators treat their inputs as unit quaternions;
 * slerp takes the shorter arc, while squad uses a separate helper that does not.
 */
#include "engine/foundation/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/MathUtil.h"

namespace mosaic {

namespace {

// The textbook slerp (no folding of the shorter arc), which squad needs so
// that its control points keep their side.
void quaternionSlerpForSquad(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    const float c = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    // Returning here keeps acos inside its domain when rounding pushes the dot product of unit
    // inputs past 1, and keeps s from being zero or the root of a negative number.
    if (std::fabs(c) >= 1.0f) {
        *dst = q1;
        return;
    }
    const float omega = std::acos(c);
    const float s = std::sqrt(1.0f - c * c);
    float r1 = 1.0f - t;
    float r2 = t;
    // Nearly parallel: the sine ratios approach the linear weights.
    if (std::fabs(s) >= 0.001f) {
        r1 = std::sin((1.0f - t) * omega) / s;
        r2 = std::sin(t * omega) / s;
    }
    dst->set(q1.x * r1 + q2.x * r2, q1.y * r1 + q2.y * r2, q1.z * r1 + q2.z * r2, q1.w * r1 + q2.w * r2);
    dst->normalize();
}

// The series of the slerp coefficients in v = 1 − cos(θ/2).
float quaternionSlerpRatio(float s, float v) {
    // s is the squared fraction of the half arc. At s = 1 the factor (s - 1) cancels the series
    // and the ratio is exactly 1; at v = 0 it is 1 too, which leaves plain linear weights.
    return 1.0f +
           (s - 1.0f) * v *
               (-0.333333333f +
                (s - 4.0f) * v * (0.0333333333f + (s - 9.0f) * v * (-0.00158730159f + (s - 16.0f) * 0.0000440917108f * v)));
}

}  // namespace

Quaternion::Quaternion(const float* array) : x(array[0]), y(array[1]), z(array[2]), w(array[3]) {}

// Starts from the identity so that a matrix without a rotation (a zero scale)
// leaves a defined value.
Quaternion::Quaternion(const Mat4& m) : x(0.0f), y(0.0f), z(0.0f), w(1.0f) { set(m); }

Quaternion::Quaternion(const Vec3& axis, float angle) : x(0.0f), y(0.0f), z(0.0f), w(1.0f) { set(axis, angle); }

const Quaternion& Quaternion::identity() {
    static const Quaternion value(0.0f, 0.0f, 0.0f, 1.0f);
    return value;
}

const Quaternion& Quaternion::zero() {
    static const Quaternion value(0.0f, 0.0f, 0.0f, 0.0f);
    return value;
}

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst) { m.getRotation(dst); }

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    // Half the angle goes into the components: pi about z gives sin(pi/2) = 1 and cos(pi/2) = 0,
    // so (0, 0, 1, 0).
    const float halfAngle = angle * 0.5f;
    const float sinHalfAngle = std::sin(halfAngle);
    Vec3 normal(axis);
    normal.normalize();
    dst->x = normal.x * sinHalfAngle;
    dst->y = normal.y * sinHalfAngle;
    dst->z = normal.z * sinHalfAngle;
    dst->w = std::cos(halfAngle);
}

bool Quaternion::inverse() {
    float n = x * x + y * y + z * z + w * w;
    // For unit length the conjugate is already the inverse, so the division is skipped.
    if (n == 1.0f) {
        x = -x;
        y = -y;
        z = -z;
        return true;
    }
    // n is the squared length here, whereas normalize() tests the length itself. A quaternion of
    // length 0.0005 is therefore refused here but still normalised there.
    if (n < math::EPSILON) return false;
    n = 1.0f / n;
    x = -x * n;
    y = -y * n;
    z = -z * n;
    w = w * n;
    return true;
}

Quaternion Quaternion::getInversed() const {
    Quaternion q(*this);
    // The result is ignored: a quaternion too short to invert comes back as an unchanged copy.
    q.inverse();
    return q;
}

void Quaternion::multiply(const Quaternion& q) { multiply(*this, q, this); }

void Quaternion::multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst) {
    // All four results are computed before dst is written, because the member multiply passes this
    // as both q1 and dst.
    const float rx = q1.w * q2.x + q1.x * q2.w + q1.y * q2.z - q1.z * q2.y;
    const float ry = q1.w * q2.y - q1.x * q2.z + q1.y * q2.w + q1.z * q2.x;
    const float rz = q1.w * q2.z + q1.x * q2.y - q1.y * q2.x + q1.z * q2.w;
    const float rw = q1.w * q2.w - q1.x * q2.x - q1.y * q2.y - q1.z * q2.z;
    dst->x = rx;
    dst->y = ry;
    dst->z = rz;
    dst->w = rw;
}

void Quaternion::normalize() {
    float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < math::EPSILON) return;
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
    w *= n;
}

Quaternion Quaternion::getNormalized() const {
    Quaternion q(*this);
    q.normalize();
    return q;
}

void Quaternion::set(const float* array) {
    x = array[0];
    y = array[1];
    z = array[2];
    w = array[3];
}

void Quaternion::set(const Mat4& m) { createFromRotationMatrix(m, this); }

void Quaternion::set(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }

float Quaternion::toAxisAngle(Vec3* axis) const {
    Quaternion q(*this);
    q.normalize();
    axis->x = q.x;
    axis->y = q.y;
    axis->z = q.z;
    axis->normalize();
    // Rounding can leave |w| a hair above 1, where acos has no value.
    return 2.0f * std::acos(std::max(-1.0f, std::min(1.0f, q.w)));
}

void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    if (t == 0.0f) {
        *dst = q1;
        return;
    }
    if (t == 1.0f) {
        *dst = q2;
        return;
    }
    const float t1 = 1.0f - t;
    // Each component reads just its own counterpart, so dst may be either input. Signs are not
    // folded: q and -q at t = 0.5 give zero.
    dst->x = t1 * q1.x + t * q2.x;
    dst->y = t1 * q1.y + t * q2.y;
    dst->z = t1 * q1.z + t * q2.z;
    dst->w = t1 * q1.w + t * q2.w;
}

void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    if (t == 0.0f) {
        *dst = q1;
        return;
    }
    if (t == 1.0f) {
        *dst = q2;
        return;
    }
    if (q1 == q2) {
        *dst = q1;
        return;
    }

    // Fold onto the shorter arc.
    const float cosTheta = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    // The sign goes onto q1, so with a negative dot product small t yields values near -q1, the
    // same rotation as q1.
    float alpha = cosTheta >= 0.0f ? 1.0f : -1.0f;
    const float halfY = 1.0f + alpha * cosTheta;

    // Bisect the interval, folding t with it.
    float f2b = t - 0.5f;
    // The result mixes the arc's midpoint (weight f1) with the nearer end. For t = 0.25: u = 0.5,
    // f1 = 0.5, f2a = 0.5, f2b = 0; for t = 0.75, f2a and f2b swap.
    float u = std::fabs(f2b);
    float f2a = u - f2b;
    f2b += u;
    u += u;
    float f1 = 1.0f - u;

    // One Newton step gives 1 − cos(θ/2) accurately enough.
    float halfSecHalfTheta = 1.09f - (0.476537f - 0.0903321f * halfY) * halfY;
    // Converges on 1 / (2 cos(θ/2)), the factor that makes the sum of the two ends a unit
    // midpoint. With perpendicular inputs halfY is 1 and the estimate 0.7038 becomes 0.7071.
    halfSecHalfTheta *= 1.5f - halfY * halfSecHalfTheta * halfSecHalfTheta;
    const float versHalfTheta = 1.0f - halfY * halfSecHalfTheta;

    const float ratio1 = quaternionSlerpRatio(f1 * f1, versHalfTheta);
    const float ratio2 = quaternionSlerpRatio(u * u, versHalfTheta);

    f1 *= ratio1 * halfSecHalfTheta;
    f2a *= ratio2;
    f2b *= ratio2;
    alpha *= f1 + f2a;
    const float beta = f1 + f2b;

    const float rx = alpha * q1.x + beta * q2.x;
    const float ry = alpha * q1.y + beta * q2.y;
    const float rz = alpha * q1.z + beta * q2.z;
    const float rw = alpha * q1.w + beta * q2.w;

    // Corrects the small length error of the approximation and of the inputs.
    const float k = 1.5f - 0.5f * (rx * rx + ry * ry + rz * rz + rw * rw);
    // k approximates 1 / sqrt(n) near n = 1 without a root: a squared length of 0.99 gives 1.005.
    dst->x = rx * k;
    dst->y = ry * k;
    dst->z = rz * k;
    dst->w = rw * k;
}

void Quaternion::squad(const Quaternion& q1, const Quaternion& q2, const Quaternion& s1, const Quaternion& s2,
                       float t, Quaternion* dst) {
    Quaternion dstQ;
    Quaternion dstS;
    quaternionSlerpForSquad(q1, q2, t, &dstQ);
    quaternionSlerpForSquad(s1, s2, t, &dstS);
    // The weight is 0 at both ends and 0.5 at t = 0.5, so the control points bend the middle of
    // the curve and leave its ends alone.
    quaternionSlerpForSquad(dstQ, dstS, 2.0f * t * (1.0f - t), dst);
}

Vec3 Quaternion::operator*(const Vec3& v) const {
    const Vec3 qvec(x, y, z);
    Vec3 uv;
    Vec3 uuv;
    Vec3::cross(qvec, v, &uv);
    // Must precede the scaling of uv, which would otherwise carry into uuv. A quarter turn about z
    // on (1, 0, 0) gives uv = (0, 0.707, 0) and uuv = (-0.5, 0, 0); scaled and added to v they
    // make (0, 1, 0).
    Vec3::cross(qvec, uv, &uuv);
    uv *= 2.0f * w;
    uuv *= 2.0f;
    return v + uv + uuv;
}

}  // namespace mosaic
