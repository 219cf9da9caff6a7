#pragma once

namespace mosaic {

// Tolerances and conversion factors shared by the math types.
namespace math {
// Lengths and determinants below this count as zero.
constexpr float TOLERANCE = 2e-37f;
// Quaternion norms and rotation axes below this count as zero.
constexpr float EPSILON = 0.000001f;
constexpr float PI = 3.14159265358979323846f;
constexpr float PI_OVER_2 = 1.57079632679489661923f;
// The factor that turns a field of view in degrees into radians.
constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float RAD_TO_DEG = 57.29577951f;
}  // namespace math

inline float degreesToRadians(float degrees) { return degrees * 0.01745329252f; }
inline float radiansToDegrees(float radians) { return radians * 57.29577951f; }

// The matrix and vector kernels behind Mat4 and Vec3. Matrices are 16 floats,
// column-major. Every kernel reads all of its inputs before it writes, so dst
// may be one of the inputs.
class MathUtil {
public:
    // Moves *x towards target as a first-order lag with the given response time.
    static void smooth(float* x, float target, float elapsedTime, float responseTime);
    // As above with separate times for rising and falling.
    static void smooth(float* x, float target, float elapsedTime, float riseTime, float fallTime);
    static float lerp(float from, float to, float alpha) { return from * (1.0f - alpha) + to * alpha; }

    static void addMatrix(const float* m, float scalar, float* dst);
    static void addMatrix(const float* m1, const float* m2, float* dst);
    static void subtractMatrix(const float* m1, const float* m2, float* dst);
    static void multiplyMatrix(const float* m, float scalar, float* dst);
    // dst = m1 × m2.
    static void multiplyMatrix(const float* m1, const float* m2, float* dst);
    // Whether m keeps the xy plane to itself: x and y map within it and z
    // only scales and moves (m[2], m[3], m[6], m[7], m[8], m[9] and m[11]
    // are 0, m[15] is 1). A 2D node's transform has this form.
    static bool isPlanarMatrix(const float* m) {
        return m[2] == 0.0f && m[3] == 0.0f && m[6] == 0.0f && m[7] == 0.0f && m[8] == 0.0f && m[9] == 0.0f &&
               m[11] == 0.0f && m[15] == 1.0f;
    }
    // dst = m1 × m2 for a planar m2, with the terms of its zeros left out:
    // for finite m1 the same floats as multiplyMatrix (up to the sign of a
    // zero), at 28 multiplications instead of 64.
    static void multiplyMatrixByPlanar(const float* m1, const float* m2, float* dst);
    static void negateMatrix(const float* m, float* dst);
    static void transposeMatrix(const float* m, float* dst);
    // The first three components of m × (x, y, z, w).
    static void transformVec4(const float* m, float x, float y, float z, float w, float* dst);
    // m × v for a four-float v into a four-float dst.
    static void transformVec4(const float* m, const float* v, float* dst);
    // dst = v1 × v2 for three-float vectors.
    static void crossVec3(const float* v1, const float* v2, float* dst);

private:
    MathUtil() = delete;
};

}  // namespace mosaic
