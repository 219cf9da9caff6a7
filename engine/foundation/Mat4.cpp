/*
 * Builds, combines and takes apart 4x4 transforms stored column by column. The static create
 * functions fill a destination matrix; rotate, scale and translate build such a matrix in a local
 * and multiply it onto the right of this one. In-place overloads forward to the ones taking a
 * destination and pass this, so input and output are then the same array and the MathUtil routines
 * underneath have to cope with that. decompose and inverse go the other way, and both judge the
 * matrix by the same determinant.
 */
#include "engine/foundation/Mat4.h"

#include <cmath>
#include <cstring>

#include "engine/foundation/MathUtil.h"

namespace mosaic {

Mat4::Mat4(const float* mat) { set(mat); }

void Mat4::createLookAt(const Vec3& eyePosition, const Vec3& targetPosition, const Vec3& up, Mat4* dst) {
    createLookAt(eyePosition.x, eyePosition.y, eyePosition.z, targetPosition.x, targetPosition.y, targetPosition.z,
                 up.x, up.y, up.z, dst);
}

// Builds the inverse of the camera's placement directly, from three perpendicular axes and the
// eye. The eye must differ from the target and up must not be parallel to the line of sight, or a
// cross product or difference is zero and gives no axis.
void Mat4::createLookAt(float eyePositionX, float eyePositionY, float eyePositionZ, float targetPositionX,
                        float targetPositionY, float targetPositionZ, float upX, float upY, float upZ, Mat4* dst) {
    const Vec3 eye(eyePositionX, eyePositionY, eyePositionZ);
    const Vec3 target(targetPositionX, targetPositionY, targetPositionZ);
    Vec3 up(upX, upY, upZ);
    up.normalize();

    // z points from the target back to the eye, so the camera looks down its own negative z.
    Vec3 zaxis;
    Vec3::subtract(eye, target, &zaxis);
    zaxis.normalize();

    Vec3 xaxis;
    Vec3::cross(up, zaxis, &xaxis);
    xaxis.normalize();

    // Recomputed from the other two axes because the up passed in need not be perpendicular to the
    // line of sight.
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    // The axes fill the rows, not the columns: the transpose of a pure rotation is its inverse,
    // which is what takes world space to camera space.
    dst->m[0] = xaxis.x;
    dst->m[1] = yaxis.x;
    dst->m[2] = zaxis.x;
    dst->m[3] = 0.0f;

    dst->m[4] = xaxis.y;
    dst->m[5] = yaxis.y;
    dst->m[6] = zaxis.y;
    dst->m[7] = 0.0f;

    dst->m[8] = xaxis.z;
    dst->m[9] = yaxis.z;
    dst->m[10] = zaxis.z;
    dst->m[11] = 0.0f;

    // The eye must land on the origin, so its position is measured along the camera's axes and
    // negated. With the eye at (0, 0, 5), the target at the origin and up along y, m[14] is -5 and
    // the origin ends up 5 units in front of the camera.
    dst->m[12] = -Vec3::dot(xaxis, eye);
    dst->m[13] = -Vec3::dot(yaxis, eye);
    dst->m[14] = -Vec3::dot(zaxis, eye);
    dst->m[15] = 1.0f;
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst) {
    // Half the angle, since the tangent relates half the view's height to the distance.
    const float theta = fieldOfView * math::DEG_TO_RAD * 0.5f;
    // tan has no usable value at multiples of a right angle.
    if (std::fabs(std::fmod(theta, math::PI_OVER_2)) < math::EPSILON) return;
    // Neither would a flat depth range or a zero aspect: the result would be
    // infinite, so the destination is left as it is as well.
    if (zFarPlane == zNearPlane || aspectRatio == 0.0f) return;

    const float tanTheta = std::tan(theta);
    std::memset(dst->m, 0, sizeof(dst->m));
    dst->m[0] = 1.0f / (tanTheta * aspectRatio);
    dst->m[5] = 1.0f / tanTheta;
    // Depth runs from -1 at the near plane to 1 at the far plane after the division by w. For near
    // 1 and far 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 over w = 1, and z = -3 gives 3
    // over w = 3.
    dst->m[10] = -(zFarPlane + zNearPlane) / (zFarPlane - zNearPlane);
    // Copies -z into w, so the later division shrinks things with distance; m[15] has to stay 0
    // for this.
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFarPlane * zNearPlane / (zFarPlane - zNearPlane);
}

// A box centred on the view axis: 800 by 600 spans -400 to 400 and -300 to 300.
void Mat4::createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst) {
    const float halfWidth = width / 2.0f;
    const float halfHeight = height / 2.0f;
    createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, zNearPlane, zFarPlane, dst);
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                       float zFarPlane, Mat4* dst) {
    // An empty box has no projection (every factor would be infinite).
    if (right == left || top == bottom || zFarPlane == zNearPlane) return;

    std::memset(dst->m, 0, sizeof(dst->m));
    // Scale and offset together map the box to -1 to 1 on each axis. For left 0 and right 800,
    // m[0] is 1/400 and m[12] is -1, so x = 0 goes to -1 and x = 800 to 1.
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    // Negative when far exceeds near, because the planes are distances along negative z: z = -near
    // maps to -1 and z = -far to 1.
    dst->m[10] = 2.0f / (zNearPlane - zFarPlane);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNearPlane + zFarPlane) / (zNearPlane - zFarPlane);
    dst->m[15] = 1.0f;
}

namespace {

// Local +z points from the object to the camera (or against the camera's
// forward vector when the two coincide); the translation is the object.
void mat4CreateBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                         const Vec3* cameraForwardVector, Mat4* dst) {
    const Vec3 delta(objectPosition, cameraPosition);
    // The squared length is tested, which avoids a square root; a direction cannot be normalized
    // from a vector this short.
    const bool isSufficientDelta = delta.lengthSquared() > math::EPSILON;

    // Identity and position go in before the early return, so an object at the camera with no
    // forward vector to fall back on still gets a valid, unrotated matrix.
    dst->setIdentity();
    dst->m[12] = objectPosition.x;
    dst->m[13] = objectPosition.y;
    dst->m[14] = objectPosition.z;
    if (!isSufficientDelta && !cameraForwardVector) return;

    Vec3 zaxis = isSufficientDelta ? delta : -*cameraForwardVector;
    zaxis.normalize();
    Vec3 up(cameraUpVector);
    up.normalize();
    Vec3 xaxis;
    Vec3::cross(up, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    // Here the axes fill the columns, the reverse of createLookAt, because this matrix takes local
    // space to world space.
    dst->m[0] = xaxis.x;
    dst->m[1] = xaxis.y;
    dst->m[2] = xaxis.z;
    dst->m[4] = yaxis.x;
    dst->m[5] = yaxis.y;
    dst->m[6] = yaxis.z;
    dst->m[8] = zaxis.x;
    dst->m[9] = zaxis.y;
    dst->m[10] = zaxis.z;
}

}  // namespace

// With no forward vector, an object at the camera's position gets a plain translation.
void Mat4::createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                           Mat4* dst) {
    mat4CreateBillboard(objectPosition, cameraPosition, cameraUpVector, nullptr, dst);
}

void Mat4::createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition, const Vec3& cameraUpVector,
                           const Vec3& cameraForwardVector, Mat4* dst) {
    mat4CreateBillboard(objectPosition, cameraPosition, cameraUpVector, &cameraForwardVector, dst);
}

void Mat4::createScale(const Vec3& scale, Mat4* dst) { createScale(scale.x, scale.y, scale.z, dst); }

void Mat4::createScale(float xScale, float yScale, float zScale, Mat4* dst) {
    *dst = IDENTITY;
    dst->m[0] = xScale;
    dst->m[5] = yScale;
    dst->m[10] = zScale;
}

// The doubled products assume a unit quaternion; another length would mix scaling into the result.
// A quarter turn about z has z * z = w * w = 0.5, so zz2 and wz2 are 1, which makes m[0] 0, m[1] 1
// and m[4] -1: x turns onto y.
void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    const float x2 = q.x + q.x;
    const float y2 = q.y + q.y;
    const float z2 = q.z + q.z;

    const float xx2 = q.x * x2;
    const float yy2 = q.y * y2;
    const float zz2 = q.z * z2;
    const float xy2 = q.x * y2;
    const float xz2 = q.x * z2;
    const float yz2 = q.y * z2;
    const float wx2 = q.w * x2;
    const float wy2 = q.w * y2;
    const float wz2 = q.w * z2;

    dst->m[0] = 1.0f - yy2 - zz2;
    dst->m[1] = xy2 + wz2;
    dst->m[2] = xz2 - wy2;
    dst->m[3] = 0.0f;

    dst->m[4] = xy2 - wz2;
    dst->m[5] = 1.0f - xx2 - zz2;
    dst->m[6] = yz2 + wx2;
    dst->m[7] = 0.0f;

    dst->m[8] = xz2 + wy2;
    dst->m[9] = yz2 - wx2;
    dst->m[10] = 1.0f - xx2 - yy2;
    dst->m[11] = 0.0f;

    dst->m[12] = 0.0f;
    dst->m[13] = 0.0f;
    dst->m[14] = 0.0f;
    dst->m[15] = 1.0f;
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
    float x = axis.x;
    float y = axis.y;
    float z = axis.z;

    float n = x * x + y * y + z * z;
    // The axis may have any usable length and is normalized here; one already of length 1 skips
    // the square root. A length at or below EPSILON is not divided by, as its reciprocal could be
    // infinite, so callers must pass an axis that has a direction.
    if (n != 1.0f) {
        n = std::sqrt(n);
        if (n > math::EPSILON) {
            n = 1.0f / n;
            x *= n;
            y *= n;
            z *= n;
        }
    }

    // Sum of three parts: cos on the diagonal, (1 - cos) times the products of the axis
    // components, and sin times the axis off the diagonal with opposite signs. For the z axis this
    // reduces to createRotationZ.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float tx = t * x;
    const float ty = t * y;
    const float tz = t * z;
    const float txy = tx * y;
    const float txz = tx * z;
    const float tyz = ty * z;
    const float sx = s * x;
    const float sy = s * y;
    const float sz = s * z;

    dst->m[0] = c + tx * x;
    dst->m[1] = txy + sz;
    dst->m[2] = txz - sy;
    dst->m[3] = 0.0f;

    dst->m[4] = txy - sz;
    dst->m[5] = c + ty * y;
    dst->m[6] = tyz + sx;
    dst->m[7] = 0.0f;

    dst->m[8] = txz + sy;
    dst->m[9] = tyz - sx;
    dst->m[10] = c + tz * z;
    dst->m[11] = 0.0f;

    dst->m[12] = 0.0f;
    dst->m[13] = 0.0f;
    dst->m[14] = 0.0f;
    dst->m[15] = 1.0f;
}

// A positive angle turns y towards z.
void Mat4::createRotationX(float angle, Mat4* dst) {
    *dst = IDENTITY;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    dst->m[5] = c;
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
}

// A positive angle turns z towards x, which is why the minus sign sits on m[2] here and not on the
// upper element as in the other two.
void Mat4::createRotationY(float angle, Mat4* dst) {
    *dst = IDENTITY;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    dst->m[0] = c;
    dst->m[2] = -s;
    dst->m[8] = s;
    dst->m[10] = c;
}

// A positive angle turns x towards y.
void Mat4::createRotationZ(float angle, Mat4* dst) {
    *dst = IDENTITY;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    dst->m[0] = c;
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
}

void Mat4::createTranslation(const Vec3& translation, Mat4* dst) {
    createTranslation(translation.x, translation.y, translation.z, dst);
}

void Mat4::createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst) {
    *dst = IDENTITY;
    dst->m[12] = xTranslation;
    dst->m[13] = yTranslation;
    dst->m[14] = zTranslation;
}

void Mat4::add(float scalar) { add(scalar, this); }

void Mat4::add(float scalar, Mat4* dst) const { MathUtil::addMatrix(m, scalar, dst->m); }

void Mat4::add(const Mat4& mat) { add(*this, mat, this); }

void Mat4::add(const Mat4& m1, const Mat4& m2, Mat4* dst) { MathUtil::addMatrix(m1.m, m2.m, dst->m); }

// Reads the scales as the lengths of the first three columns, which is exact only for a matrix
// without shear. Translation and scale are written before the zero-scale check, so when it returns
// false only the rotation has been left untouched.
bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    if (translation) {
        translation->x = m[12];
        translation->y = m[13];
        translation->z = m[14];
    }
    if (!scale && !rotation) return true;

    Vec3 xaxis(m[0], m[1], m[2]);
    Vec3 yaxis(m[4], m[5], m[6]);
    Vec3 zaxis(m[8], m[9], m[10]);
    const float scaleX = xaxis.length();
    const float scaleY = yaxis.length();
    float scaleZ = zaxis.length();

    // A mirrored matrix: the z scale carries the reflection, so that what is
    // left is a proper rotation.
    if (determinant() < 0.0f) scaleZ = -scaleZ;

    if (scale) {
        scale->x = scaleX;
        scale->y = scaleY;
        scale->z = scaleZ;
    }
    if (!rotation) return true;

    // The sign of scaleZ may have been flipped above, so its size is what counts; the divisions
    // below need all three to be non-zero.
    if (scaleX < math::TOLERANCE || scaleY < math::TOLERANCE || std::fabs(scaleZ) < math::TOLERANCE) return false;

    xaxis *= 1.0f / scaleX;
    yaxis *= 1.0f / scaleY;
    // A negative scaleZ also turns the axis round, which removes the reflection. A scale of (-1,
    // 1, 1) therefore reads back as (1, 1, -1) with a half turn about y, a different split of the
    // same matrix.
    zaxis *= 1.0f / scaleZ;

    // For a pure rotation this sum equals 4 * w * w. The identity gives 4, so s is 0.25, w is 1
    // and the rest are 0. Near a half turn w approaches 0 and cannot be divided by, so the other
    // branches start from the largest of x, y and z instead.
    const float trace = xaxis.x + yaxis.y + zaxis.z + 1.0f;
    if (trace > math::EPSILON) {
        const float s = 0.5f / std::sqrt(trace);
        rotation->w = 0.25f / s;
        rotation->x = (yaxis.z - zaxis.y) * s;
        rotation->y = (zaxis.x - xaxis.z) * s;
        rotation->z = (xaxis.y - yaxis.x) * s;
    } else if (xaxis.x > yaxis.y && xaxis.x > zaxis.z) {
        const float s = 0.5f / std::sqrt(1.0f + xaxis.x - yaxis.y - zaxis.z);
        rotation->w = (yaxis.z - zaxis.y) * s;
        rotation->x = 0.25f / s;
        rotation->y = (yaxis.x + xaxis.y) * s;
        rotation->z = (zaxis.x + xaxis.z) * s;
    } else if (yaxis.y > zaxis.z) {
        // The value under the root is 4 * y * y here; for a half turn about y it is 4, so s is
        // 0.25, y is 1 and w is 0.
        const float s = 0.5f / std::sqrt(1.0f + yaxis.y - xaxis.x - zaxis.z);
        rotation->w = (zaxis.x - xaxis.z) * s;
        rotation->x = (yaxis.x + xaxis.y) * s;
        rotation->y = 0.25f / s;
        rotation->z = (zaxis.y + yaxis.z) * s;
    } else {
        const float s = 0.5f / std::sqrt(1.0f + zaxis.z - xaxis.x - yaxis.y);
        rotation->w = (xaxis.y - yaxis.x) * s;
        rotation->x = (zaxis.x + xaxis.z) * s;
        rotation->y = (zaxis.y + yaxis.z) * s;
        rotation->z = 0.25f / s;
    }
    return true;
}

namespace {

// The twelve 2x2 minors of the first two and the last two columns, shared by
// determinant and inverse so both see exactly the same value.
struct Mat4Minors {
    // From columns 0 and 1, for the row pairs 01, 02, 03, 12, 13 and 23 in that order.
    float a0, a1, a2, a3, a4, a5;
    // The same row pairs from columns 2 and 3.
    float b0, b1, b2, b3, b4, b5;

    explicit Mat4Minors(const float* m)
        : a0(m[0] * m[5] - m[1] * m[4]),
          a1(m[0] * m[6] - m[2] * m[4]),
          a2(m[0] * m[7] - m[3] * m[4]),
          a3(m[1] * m[6] - m[2] * m[5]),
          a4(m[1] * m[7] - m[3] * m[5]),
          a5(m[2] * m[7] - m[3] * m[6]),
          b0(m[8] * m[13] - m[9] * m[12]),
          b1(m[8] * m[14] - m[10] * m[12]),
          b2(m[8] * m[15] - m[11] * m[12]),
          b3(m[9] * m[14] - m[10] * m[13]),
          b4(m[9] * m[15] - m[11] * m[13]),
          b5(m[10] * m[15] - m[11] * m[14]) {}

    // Each product joins a minor with the one over the two remaining rows, such as a0 (rows 0 and
    // 1) with b5 (rows 2 and 3). For the identity only those two are non-zero, giving 1.
    float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

}  // namespace

float Mat4::determinant() const { return Mat4Minors(m).determinant(); }

// Without a rotation to extract, decompose cannot fail, so there is no result to report; a
// mirrored matrix shows up as a negative z.
void Mat4::getScale(Vec3* scale) const { decompose(scale, nullptr, nullptr); }

bool Mat4::getRotation(Quaternion* rotation) const { return decompose(nullptr, rotation, nullptr); }

void Mat4::getTranslation(Vec3* translation) const { decompose(nullptr, nullptr, translation); }

// This and the five direction getters below read a column as it stands, so a scaled matrix gives a
// vector of that scaled length. On a matrix from createLookAt they do not give the camera's axes,
// which lie in its rows; use its inverse for that.
void Mat4::getUpVector(Vec3* dst) const { dst->set(m[4], m[5], m[6]); }

void Mat4::getDownVector(Vec3* dst) const { dst->set(-m[4], -m[5], -m[6]); }

void Mat4::getLeftVector(Vec3* dst) const { dst->set(-m[0], -m[1], -m[2]); }

void Mat4::getRightVector(Vec3* dst) const { dst->set(m[0], m[1], m[2]); }

// Forward is negative z, matching createLookAt.
void Mat4::getForwardVector(Vec3* dst) const { dst->set(-m[8], -m[9], -m[10]); }

void Mat4::getBackVector(Vec3* dst) const { dst->set(m[8], m[9], m[10]); }

bool Mat4::inverse() {
    const Mat4Minors k(m);
    const float det = k.determinant();
    // The threshold is absolute, while the determinant is the product of the scales: 0.01 on all
    // three axes gives about 0.000001.
    if (std::fabs(det) <= math::TOLERANCE) return false;

    // The adjugate (transposed cofactors), then scaled by 1 / det.
    Mat4 adj;
    // Filled in a separate matrix because the elements of m are still read down to the last line.
    // For a scale of (2, 4, 5), det is 40 and adj.m[0] is 4 * 5 = 20, which becomes 0.5.
    adj.m[0] = m[5] * k.b5 - m[6] * k.b4 + m[7] * k.b3;
    adj.m[1] = -m[1] * k.b5 + m[2] * k.b4 - m[3] * k.b3;
    adj.m[2] = m[13] * k.a5 - m[14] * k.a4 + m[15] * k.a3;
    adj.m[3] = -m[9] * k.a5 + m[10] * k.a4 - m[11] * k.a3;

    adj.m[4] = -m[4] * k.b5 + m[6] * k.b2 - m[7] * k.b1;
    adj.m[5] = m[0] * k.b5 - m[2] * k.b2 + m[3] * k.b1;
    adj.m[6] = -m[12] * k.a5 + m[14] * k.a2 - m[15] * k.a1;
    adj.m[7] = m[8] * k.a5 - m[10] * k.a2 + m[11] * k.a1;

    adj.m[8] = m[4] * k.b4 - m[5] * k.b2 + m[7] * k.b0;
    adj.m[9] = -m[0] * k.b4 + m[1] * k.b2 - m[3] * k.b0;
    adj.m[10] = m[12] * k.a4 - m[13] * k.a2 + m[15] * k.a0;
    adj.m[11] = -m[8] * k.a4 + m[9] * k.a2 - m[11] * k.a0;

    adj.m[12] = -m[4] * k.b3 + m[5] * k.b1 - m[6] * k.b0;
    adj.m[13] = m[0] * k.b3 - m[1] * k.b1 + m[2] * k.b0;
    adj.m[14] = -m[12] * k.a3 + m[13] * k.a1 - m[14] * k.a0;
    adj.m[15] = m[8] * k.a3 - m[9] * k.a1 + m[10] * k.a0;

    multiply(adj, 1.0f / det, this);
    return true;
}

Mat4 Mat4::getInversed() const {
    Mat4 mat(*this);
    mat.inverse();
    return mat;
}

// An exact test: a matrix turned one way and back again may fail it through rounding.
bool Mat4::isIdentity() const { return *this == IDENTITY; }

void Mat4::multiply(float scalar) { multiply(scalar, this); }

void Mat4::multiply(float scalar, Mat4* dst) const { multiply(*this, scalar, dst); }

void Mat4::multiply(const Mat4& mat, float scalar, Mat4* dst) { MathUtil::multiplyMatrix(mat.m, scalar, dst->m); }

void Mat4::multiply(const Mat4& mat) { multiply(*this, mat, this); }

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) { MathUtil::multiplyMatrix(m1.m, m2.m, dst->m); }

// Flips the sign of all sixteen elements, m[15] included, so it does not undo a transform.
void Mat4::negate() { MathUtil::negateMatrix(m, m); }

Mat4 Mat4::getNegated() const {
    Mat4 mat(*this);
    mat.negate();
    return mat;
}

void Mat4::rotate(const Quaternion& q) { rotate(q, this); }

// Turns about the matrix's own origin: the first three columns change and m[12] to m[14] keep
// their values for an ordinary transform.
void Mat4::rotate(const Quaternion& q, Mat4* dst) const {
    Mat4 r;
    createRotation(q, &r);
    multiply(*this, r, dst);
}

void Mat4::rotate(const Vec3& axis, float angle) { rotate(axis, angle, this); }

void Mat4::rotate(const Vec3& axis, float angle, Mat4* dst) const {
    Mat4 r;
    createRotation(axis, angle, &r);
    multiply(*this, r, dst);
}

void Mat4::rotateX(float angle) { rotateX(angle, this); }

void Mat4::rotateX(float angle, Mat4* dst) const {
    Mat4 r;
    createRotationX(angle, &r);
    multiply(*this, r, dst);
}

void Mat4::rotateY(float angle) { rotateY(angle, this); }

void Mat4::rotateY(float angle, Mat4* dst) const {
    Mat4 r;
    createRotationY(angle, &r);
    multiply(*this, r, dst);
}

void Mat4::rotateZ(float angle) { rotateZ(angle, this); }

void Mat4::rotateZ(float angle, Mat4* dst) const {
    Mat4 r;
    createRotationZ(angle, &r);
    multiply(*this, r, dst);
}

void Mat4::scale(float value) { scale(value, value, value, this); }

void Mat4::scale(float value, Mat4* dst) const { scale(value, value, value, dst); }

void Mat4::scale(float xScale, float yScale, float zScale) { scale(xScale, yScale, zScale, this); }

// Multiplies the first three columns and leaves the translation alone. After translate(10, 0, 0)
// and scale(2, 2, 2), the point (1, 0, 0) goes to (12, 0, 0), not (22, 0, 0).
void Mat4::scale(float xScale, float yScale, float zScale, Mat4* dst) const {
    Mat4 s;
    createScale(xScale, yScale, zScale, &s);
    multiply(*this, s, dst);
}

void Mat4::scale(const Vec3& s) { scale(s.x, s.y, s.z, this); }

void Mat4::scale(const Vec3& s, Mat4* dst) const { scale(s.x, s.y, s.z, dst); }

// Goes through the constructor, which reorders rows into columns: m14 lands in m[12].
void Mat4::set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
               float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
    *this = Mat4(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

// A straight copy with no reordering, so an array laid out row by row would arrive transposed; mat
// must hold sixteen floats.
void Mat4::set(const float* mat) { std::memcpy(m, mat, sizeof(m)); }

void Mat4::set(const Mat4& mat) { std::memcpy(m, mat.m, sizeof(m)); }

void Mat4::setIdentity() { *this = IDENTITY; }

void Mat4::setZero() { std::memset(m, 0, sizeof(m)); }

void Mat4::subtract(const Mat4& mat) { subtract(*this, mat, this); }

void Mat4::subtract(const Mat4& m1, const Mat4& m2, Mat4* dst) { MathUtil::subtractMatrix(m1.m, m2.m, dst->m); }

// The components come by value, so dst may be the vector they were read from. The result goes out
// through the address of x, which relies on x, y and z lying next to each other. There is no
// division by w, so a perspective matrix gives undivided coordinates.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    MathUtil::transformVec4(m, x, y, z, w, &dst->x);
}

void Mat4::transformVector(const Vec4& vector, Vec4* dst) const { MathUtil::transformVec4(m, &vector.x, &dst->x); }

void Mat4::translate(float x, float y, float z) { translate(x, y, z, this); }

// Moves along the matrix's own axes, not the parent's: after a quarter turn about z, translate(1,
// 0, 0) adds 1 to m[13].
void Mat4::translate(float x, float y, float z, Mat4* dst) const {
    Mat4 t;
    createTranslation(x, y, z, &t);
    multiply(*this, t, dst);
}

void Mat4::translate(const Vec3& t) { translate(t.x, t.y, t.z, this); }

void Mat4::translate(const Vec3& t, Mat4* dst) const { translate(t.x, t.y, t.z, dst); }

// For a pure rotation this is also the inverse; with a translation it is not, as that moves into
// the bottom row.
void Mat4::transpose() { MathUtil::transposeMatrix(m, m); }

Mat4 Mat4::getTransposed() const {
    Mat4 mat(*this);
    mat.transpose();
    return mat;
}

// Compares as floats, not bytes: 0 equals -0, and a matrix holding a NaN is unequal even to
// itself.
bool Mat4::operator==(const Mat4& mat) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != mat.m[i]) return false;
    }
    return true;
}

}  // namespace mosaic
