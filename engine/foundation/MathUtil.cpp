/*
 * Plain float-array arithmetic for easing a value towards a target, for 4×4 column-major matrices
 * and for vectors. No state is kept between calls, so the methods can be called in any order.
 * Results go through the caller's dst, and no pointer is checked for null. Element-wise methods
 * write straight into dst, while those that mix elements first gather their results or inputs in
 * locals, so that a write cannot disturb a later read.
 */
#include "engine/foundation/MathUtil.h"

#include <cstring>

namespace mosaic {

// The step is the fraction elapsedTime / (elapsedTime + responseTime) of the remaining gap, so
// with a non-negative response time it never overshoots. From 0 towards 10 with 1 elapsed and a
// response time of 3, *x becomes 2.5. A zero response time lands on the target at once.
void MathUtil::smooth(float* x, float target, float elapsedTime, float responseTime) {
    if (elapsedTime > 0) *x += (target - *x) * elapsedTime / (elapsedTime + responseTime);
}

void MathUtil::smooth(float* x, float target, float elapsedTime, float riseTime, float fallTime) {
    // Without elapsed time *x stays as it is, which also keeps 0 / 0 out of the division when the
    // response time is zero too.
    if (elapsedTime > 0) {
        // The sign of the gap picks the time: riseTime when the target lies above *x, fallTime
        // otherwise.
        const float delta = target - *x;
        *x += delta * elapsedTime / (elapsedTime + (delta > 0 ? riseTime : fallTime));
    }
}

void MathUtil::addMatrix(const float* m, float scalar, float* dst) {
    for (int i = 0; i < 16; ++i) dst[i] = m[i] + scalar;
}

// Element i depends on element i of the inputs alone, so dst may be m1 or m2 itself, but not an
// array that overlaps one of them at an offset.
void MathUtil::addMatrix(const float* m1, const float* m2, float* dst) {
    for (int i = 0; i < 16; ++i) dst[i] = m1[i] + m2[i];
}

void MathUtil::subtractMatrix(const float* m1, const float* m2, float* dst) {
    for (int i = 0; i < 16; ++i) dst[i] = m1[i] - m2[i];
}

void MathUtil::multiplyMatrix(const float* m, float scalar, float* dst) {
    for (int i = 0; i < 16; ++i) dst[i] = m[i] * scalar;
}

void MathUtil::multiplyMatrix(const float* m1, const float* m2, float* dst) {
    // Built in a temporary so that dst may alias m1 or m2.
    float product[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Column c of the result is m1 applied to column c of m2, so m2 acts first on a vector
            // and m1 second.
            product[c * 4 + r] = m1[r] * m2[c * 4] + m1[4 + r] * m2[c * 4 + 1] + m1[8 + r] * m2[c * 4 + 2] +
                                 m1[12 + r] * m2[c * 4 + 3];
        }
    }
    std::memcpy(dst, product, sizeof(product));
}

void MathUtil::multiplyMatrixByPlanar(const float* m1, const float* m2, float* dst) {
    // multiplyMatrix's sums in its order, less the products with m2's
    // zeros (adding a zero leaves a sum as it was) and its m[15] of one.
    const float a = m2[0], b = m2[1], c = m2[4], d = m2[5], e = m2[10];
    const float tx = m2[12], ty = m2[13], tz = m2[14];
    float product[16];
    // Nothing here tests that m2 is planar; its skipped elements are never read, so for another
    // matrix the result is not the product. isPlanarMatrix is the test to make beforehand.
    for (int r = 0; r < 4; ++r) {
        const float x = m1[r], y = m1[4 + r], z = m1[8 + r], w = m1[12 + r];
        product[r] = x * a + y * b;
        product[4 + r] = x * c + y * d;
        product[8 + r] = z * e;
        product[12 + r] = x * tx + y * ty + z * tz + w;
    }
    std::memcpy(dst, product, sizeof(product));
}

void MathUtil::negateMatrix(const float* m, float* dst) {
    for (int i = 0; i < 16; ++i) dst[i] = -m[i];
}

void MathUtil::transposeMatrix(const float* m, float* dst) {
    const float t[16] = {m[0], m[4], m[8],  m[12], m[1], m[5], m[9],  m[13],
                         m[2], m[6], m[10], m[14], m[3], m[7], m[11], m[15]};
    std::memcpy(dst, t, sizeof(t));
}

// Only three floats are written, so dst may be a three-float vector, and a fourth component keeps
// its old value.
void MathUtil::transformVec4(const float* m, float x, float y, float z, float w, float* dst) {
    // x, y, z, w are copies, so dst may be the source vector.
    dst[0] = x * m[0] + y * m[4] + z * m[8] + w * m[12];
    dst[1] = x * m[1] + y * m[5] + z * m[9] + w * m[13];
    dst[2] = x * m[2] + y * m[6] + z * m[10] + w * m[14];
}

void MathUtil::transformVec4(const float* m, const float* v, float* dst) {
    const float x = v[0];
    const float y = v[1];
    const float z = v[2];
    const float w = v[3];
    dst[0] = x * m[0] + y * m[4] + z * m[8] + w * m[12];
    dst[1] = x * m[1] + y * m[5] + z * m[9] + w * m[13];
    dst[2] = x * m[2] + y * m[6] + z * m[10] + w * m[14];
    dst[3] = x * m[3] + y * m[7] + z * m[11] + w * m[15];
}

// The order of the operands matters: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them gives
// (0,0,-1).
void MathUtil::crossVec3(const float* v1, const float* v2, float* dst) {
    const float x = (v1[1] * v2[2]) - (v1[2] * v2[1]);
    const float y = (v1[2] * v2[0]) - (v1[0] * v2[2]);
    const float z = (v1[0] * v2[1]) - (v1[1] * v2[0]);
    dst[0] = x;
    dst[1] = y;
    dst[2] = z;
}

}  // namespace mosaic
