/*
 * Tests the shortcut for multiplying by a planar matrix, one that keeps x and y apart from z and
 * leaves w at 1. The shortcut must give the same floats as the general product, also when the
 * result overwrites an operand. The predicate that recognises such a matrix is tested with valid
 * entries and with one wrong entry at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/foundation/MathUtil.h"

namespace mosaic {
namespace math_test_planar_matrix {

// A 2D node's transform: rotation and scale in the plane, a translation,
// and a z that only scales and moves.
void planarRandom(std::mt19937& random, float* m) {
    std::uniform_real_distribution<float> value(-500.0f, 500.0f);
    // Clearing first leaves zeros at 2, 3, 6, 7, 8, 9 and 11, the places that must be 0 in a
    // planar matrix.
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    m[0] = value(random) / 100.0f;
    m[1] = value(random) / 100.0f;
    m[4] = value(random) / 100.0f;
    m[5] = value(random) / 100.0f;
    m[10] = value(random) / 100.0f;
    m[12] = value(random);
    m[13] = value(random);
    m[14] = value(random);
    m[15] = 1.0f;
}

TEST(MathPlanarMatrixTest, ProductMatchesTheFullProductFloatForFloat) {
    std::mt19937 random(20241217);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    for (int round = 0; round < 200; ++round) {
        float m1[16];
        for (float& v : m1) v = value(random);
        float m2[16];
        planarRandom(random, m2);
        ASSERT_TRUE(MathUtil::isPlanarMatrix(m2));
        float expected[16];
        MathUtil::multiplyMatrix(m1, m2, expected);
        float actual[16];
        MathUtil::multiplyMatrixByPlanar(m1, m2, actual);
        // Compared exactly: the terms the shortcut can leave out are products with 0, which add
        // nothing while the left matrix is finite.
        for (int i = 0; i < 16; ++i) ASSERT_EQ(actual[i], expected[i]) << "round " << round << ", element " << i;
    }
}

TEST(MathPlanarMatrixTest, ProductMayWriteIntoEitherOperand) {
    std::mt19937 random(7);
    float m1[16];
    for (int i = 0; i < 16; ++i) m1[i] = static_cast<float>(i + 1) * 0.5f;
    float m2[16];
    planarRandom(random, m2);
    float expected[16];
    MathUtil::multiplyMatrix(m1, m2, expected);

    float intoFirst[16];
    std::copy(m1, m1 + 16, intoFirst);
    MathUtil::multiplyMatrixByPlanar(intoFirst, m2, intoFirst);
    float intoSecond[16];
    std::copy(m2, m2 + 16, intoSecond);
    MathUtil::multiplyMatrixByPlanar(m1, intoSecond, intoSecond);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(intoFirst[i], expected[i]) << i;
        EXPECT_EQ(intoSecond[i], expected[i]) << i;
    }
}

// Each entry that takes z or w into the plane, or leaves w other than one,
// makes the matrix non-planar.
class MathPlanarMatrixEntryTest : public ::testing::TestWithParam<int> {};

TEST_P(MathPlanarMatrixEntryTest, AnEntryOutsideThePlanarFormIsSeen) {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_TRUE(MathUtil::isPlanarMatrix(m));
    // One entry is changed in a valid matrix, so a predicate that overlooks that index still
    // returns true and fails.
    m[GetParam()] = 0.25f;
    EXPECT_FALSE(MathUtil::isPlanarMatrix(m));
}

// The seven places that must be 0, and 15, which must be 1.
INSTANTIATE_TEST_SUITE_P(Entries, MathPlanarMatrixEntryTest, mosaic_params::Values(2, 3, 6, 7, 8, 9, 11, 15));

TEST(MathPlanarMatrixTest, ThePlanesOwnEntriesMayBeAnything) {
    float m[16] = {2, -3, 0, 0, 0.5f, 7, 0, 0, 0, 0, -4, 0, 100, -200, 30, 1};
    EXPECT_TRUE(MathUtil::isPlanarMatrix(m));
}

}  // namespace math_test_planar_matrix
}  // namespace mosaic
