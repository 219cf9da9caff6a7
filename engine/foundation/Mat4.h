#pragma once

#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"

namespace mosaic {

// A 4x4 float matrix stored column by column: element (row r, column c) is
// m[c * 4 + r] and the translation sits in m[12], m[13], m[14]. Vectors are
// columns (M × v). multiply, rotate, scale and translate multiply on the
// right (this = this × other), so the other transform applies first.
class Mat4 {
public:
    float m[16];

    // The identity.
    constexpr Mat4() : m{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                         0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
    // Elements given row by row, as the matrix is written on paper.
    constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                   float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
        : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44} {}
    // Sixteen floats in column-major order.
    explicit Mat4(const float* mat);

    // A view matrix at eye looking at target.
    static void createLookAt(const Vec3& eyePosition, const Vec3& targetPosition, const Vec3& up, Mat4* dst);
    static void createLookAt(float eyePositionX, float eyePositionY, float eyePositionZ,
                             float targetCenterX, float targetCenterY, float targetCenterZ,
                             float upX, float upY, float upZ, Mat4* dst);
    // A right-handed perspective projection; fieldOfView in degrees (vertical).
    // dst is left untouched for a field of view that makes tan undefined.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst);
    static void createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top,
                                            float zNearPlane, float zFarPlane, Mat4* dst);
    // A matrix at objectPosition that faces cameraPosition.
    static void createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition,
                                const Vec3& cameraUpVector, Mat4* dst);
    // As above; cameraForwardVector is used when the object sits at the camera.
    static void createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition,
                                const Vec3& cameraUpVector, const Vec3& cameraForwardVector, Mat4* dst);
    static void createScale(const Vec3& scale, Mat4* dst);
    static void createScale(float xScale, float yScale, float zScale, Mat4* dst);
    // The rotation of a unit quaternion.
    static void createRotation(const Quaternion& quat, Mat4* dst);
    // The rotation by angle radians about axis.
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    static void createTranslation(const Vec3& translation, Mat4* dst);
    static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);

    // Adds scalar to every element.
    void add(float scalar);
    void add(float scalar, Mat4* dst) const;
    void add(const Mat4& mat);
    static void add(const Mat4& m1, const Mat4& m2, Mat4* dst);

    // Splits into scale, rotation and translation; any pointer may be null.
    // False when a rotation is asked for and a scale is (nearly) zero.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;

    float determinant() const;

    void getScale(Vec3* scale) const;
    // The rotation part; false when the matrix has a zero scale.
    bool getRotation(Quaternion* rotation) const;
    void getTranslation(Vec3* translation) const;
    void getUpVector(Vec3* dst) const;
    void getDownVector(Vec3* dst) const;
    void getLeftVector(Vec3* dst) const;
    void getRightVector(Vec3* dst) const;
    void getForwardVector(Vec3* dst) const;
    void getBackVector(Vec3* dst) const;

    // Inverts in place; false (and unchanged) when the determinant is (nearly) 0.
    bool inverse();
    // An inverted copy; an unchanged copy when the matrix cannot be inverted.
    Mat4 getInversed() const;

    bool isIdentity() const;

    void multiply(float scalar);
    void multiply(float scalar, Mat4* dst) const;
    static void multiply(const Mat4& mat, float scalar, Mat4* dst);
    // This = this × mat.
    void multiply(const Mat4& mat);
    // dst = m1 × m2; dst may be either input.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);

    void negate();
    Mat4 getNegated() const;

    // This = this × the rotation.
    void rotate(const Quaternion& q);
    void rotate(const Quaternion& q, Mat4* dst) const;
    void rotate(const Vec3& axis, float angle);
    void rotate(const Vec3& axis, float angle, Mat4* dst) const;
    void rotateX(float angle);
    void rotateX(float angle, Mat4* dst) const;
    void rotateY(float angle);
    void rotateY(float angle, Mat4* dst) const;
    void rotateZ(float angle);
    void rotateZ(float angle, Mat4* dst) const;

    // This = this × the scale.
    void scale(float value);
    void scale(float value, Mat4* dst) const;
    void scale(float xScale, float yScale, float zScale);
    void scale(float xScale, float yScale, float zScale, Mat4* dst) const;
    void scale(const Vec3& s);
    void scale(const Vec3& s, Mat4* dst) const;

    // Elements given row by row.
    void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
             float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44);
    // Sixteen floats in column-major order.
    void set(const float* mat);
    void set(const Mat4& mat);
    void setIdentity();
    void setZero();

    void subtract(const Mat4& mat);
    static void subtract(const Mat4& m1, const Mat4& m2, Mat4* dst);

    // Points (w = 1).
    void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }
    void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); }
    // Directions (w = 0).
    void transformVector(Vec3* vector) const { transformVector(vector->x, vector->y, vector->z, 0.0f, vector); }
    void transformVector(const Vec3& vector, Vec3* dst) const { transformVector(vector.x, vector.y, vector.z, 0.0f, dst); }
    // The first three components of M × (x, y, z, w).
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec4& vector, Vec4* dst) const;

    // This = this × the translation.
    void translate(float x, float y, float z);
    void translate(float x, float y, float z, Mat4* dst) const;
    void translate(const Vec3& t);
    void translate(const Vec3& t, Mat4* dst) const;

    void transpose();
    Mat4 getTransposed() const;

    Mat4 operator+(const Mat4& mat) const { Mat4 r(*this); r.add(mat); return r; }
    Mat4& operator+=(const Mat4& mat) { add(mat); return *this; }
    Mat4 operator-(const Mat4& mat) const { Mat4 r(*this); r.subtract(mat); return r; }
    Mat4& operator-=(const Mat4& mat) { subtract(mat); return *this; }
    Mat4 operator-() const { return getNegated(); }
    // This × mat: mat applies first.
    Mat4 operator*(const Mat4& mat) const { Mat4 r(*this); r.multiply(mat); return r; }
    Mat4& operator*=(const Mat4& mat) { multiply(mat); return *this; }
    Mat4 operator*(float scalar) const { Mat4 r(*this); r.multiply(scalar); return r; }
    Mat4& operator*=(float scalar) { multiply(scalar); return *this; }
    // Exact element comparison.
    bool operator==(const Mat4& mat) const;
    bool operator!=(const Mat4& mat) const { return !(*this == mat); }

    static const Mat4 ZERO;
    static const Mat4 IDENTITY;
};

inline constexpr Mat4 Mat4::ZERO{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Mat4 Mat4::IDENTITY{};

// M × (v, 0): the direction transformed.
inline Vec3 operator*(const Mat4& m, const Vec3& v) {
    Vec3 r;
    m.transformVector(v, &r);
    return r;
}
inline Vec3& operator*=(Vec3& v, const Mat4& m) {
    m.transformVector(&v);
    return v;
}
inline Vec4 operator*(const Mat4& m, const Vec4& v) {
    Vec4 r;
    m.transformVector(v, &r);
    return r;
}
inline Vec4& operator*=(Vec4& v, const Mat4& m) {
    m.transformVector(&v);
    return v;
}

}  // namespace mosaic
