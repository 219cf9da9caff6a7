/*
 * Gives gtest predicates that compare matrices, vectors and quaternions within a tolerance. Each
 * returns an AssertionResult for use in EXPECT_TRUE, so a mismatch prints the values and not just
 * "false". The functions are inline so that several test sources can include them.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {
namespace mathtest {

// Element-wise comparison with a tolerance relative to the larger magnitude
// (never tighter than the absolute tolerance).
inline ::testing::AssertionResult mat4Near(const Mat4& actual, const Mat4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        // The floor of 1 keeps small elements on the absolute tolerance. With tolerance 1e-6, an
        // expected 200 allows 2e-4, while an expected 0.01 still allows 1e-6.
        const float scale = std::max(1.0f, std::fabs(expected.m[i]));
        // The negated <= makes a NaN difference fail; a plain > would let it pass.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance * scale)) {
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            // Storage is column by column: element 13 is row 1, column 3.
            failure << "element " << i << " (row " << i % 4 << ", column " << i / 4 << "): " << actual.m[i]
                    << " vs expected " << expected.m[i] << "\nactual:  ";
            for (float v : actual.m) failure << v << ' ';
            failure << "\nexpected:";
            for (float v : expected.m) failure << ' ' << v;
            return failure;
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult vec3Near(const Vec3& actual, const Vec3& expected, float tolerance) {
    // The tolerance is absolute here, and a NaN component fails its comparison.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") vs expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// q and -q are the same rotation.
inline ::testing::AssertionResult sameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance) {
    const float d = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    // A negative dot product means the two lie in opposite hemispheres, so expected is flipped
    // first: (0,0,0,1) against (0,0,0,-1) gives d = -1 and then matches.
    const float s = d < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(actual.x - s * expected.x) <= tolerance && std::fabs(actual.y - s * expected.y) <= tolerance &&
        std::fabs(actual.z - s * expected.z) <= tolerance && std::fabs(actual.w - s * expected.w) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                         << actual.w << ") vs expected (" << expected.x << ", " << expected.y
                                         << ", " << expected.z << ", " << expected.w << ")";
}

}  // namespace mathtest
}  // namespace mosaic
