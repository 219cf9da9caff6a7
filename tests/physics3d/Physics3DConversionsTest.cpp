/*
 * Checks the conversions between the engine's Mat4, Vec3 and Quaternion and their Bullet
 * counterparts. One set of matrices runs through three tests: a round trip, a comparison of moved
 * points, and an element-by-element look at the basis and origin. The plain tests start from a
 * Bullet transform or cover the vector and quaternion copies. Values that are merely copied are
 * compared exactly, while those that come out of arithmetic get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics3d/Physics3DConversions.h"

namespace mosaic {
namespace physics3_d_conversions_test {

struct ConversionsMatrixCase {
    const char* name;
    Mat4 matrix;
};

// The axis need not have unit length: callers pass (1, 2, 3) and (0.3, -1, 0.7) as they are.
Mat4 conversionsRotationTranslation(const Vec3& axis, float angle, const Vec3& translation) {
    Mat4 m;
    Mat4::createTranslation(translation, &m);
    m.rotate(axis, angle);
    return m;
}

// The uneven scale leaves a basis that is not a pure rotation, so a conversion that went through a
// quaternion would lose it and break the exact comparisons.
Mat4 conversionsScaledRotation() {
    Mat4 m = conversionsRotationTranslation(Vec3(1.0f, 2.0f, 3.0f), 1.1f, Vec3(-4.0f, 5.5f, 0.25f));
    m.scale(2.0f, 3.0f, 0.5f);
    return m;
}

class Physics3DConversionsMatrixTest : public ::testing::TestWithParam<ConversionsMatrixCase> {};

TEST_P(Physics3DConversionsMatrixTest, Mat4RoundTripsThroughBtTransform) {
    const Mat4& original = GetParam().matrix;
    const Mat4 back = btTransformToMat4(mat4ToBtTransform(original));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back.m[i], original.m[i]) << "element " << i;
    }
}

TEST_P(Physics3DConversionsMatrixTest, BtTransformMovesPointsAsTheMatrixDoes) {
    const Mat4& original = GetParam().matrix;
    const btTransform transform = mat4ToBtTransform(original);
    // The origin isolates the translation, the three unit points add one basis column each, and
    // the last point mixes them all.
    const Vec3 points[] = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(-2.5f, 3.0f, 7.0f)};
    for (const Vec3& p : points) {
        Vec3 expected;
        original.transformPoint(p, &expected);
        const btVector3 actual = transform * btVector3(p.x, p.y, p.z);
        EXPECT_NEAR(actual.x(), expected.x, 1e-4f);
        EXPECT_NEAR(actual.y(), expected.y, 1e-4f);
        EXPECT_NEAR(actual.z(), expected.z, 1e-4f);
    }
}

TEST_P(Physics3DConversionsMatrixTest, BasisRowsAreTheMatrixRows) {
    const float* m = GetParam().matrix.m;
    const btTransform transform = mat4ToBtTransform(GetParam().matrix);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Bullet indexes its basis by row and then column, while Mat4 stores columns one after
            // another, so row 0, column 1 is m[4]. A round trip alone would still pass if both
            // directions transposed the basis.
            EXPECT_EQ(transform.getBasis()[r][c], m[c * 4 + r]) << "row " << r << " column " << c;
        }
    }
    EXPECT_EQ(transform.getOrigin().x(), m[12]);
    EXPECT_EQ(transform.getOrigin().y(), m[13]);
    EXPECT_EQ(transform.getOrigin().z(), m[14]);
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, Physics3DConversionsMatrixTest,
    mosaic_params::Values(
        ConversionsMatrixCase{"identity", Mat4()},
        ConversionsMatrixCase{"translation", conversionsRotationTranslation(Vec3::UNIT_Y, 0.0f, Vec3(1, -2, 3))},
        ConversionsMatrixCase{"rotationXAndTranslation",
                              conversionsRotationTranslation(Vec3::UNIT_X, 0.5235988f, Vec3(10, 0, -3))},
        ConversionsMatrixCase{"rotationAboutSkewAxis",
                              conversionsRotationTranslation(Vec3(0.3f, -1.0f, 0.7f), 2.4f, Vec3(0.5f, 8, 2))},
        ConversionsMatrixCase{"scaleIsCarriedIntoTheBasis", conversionsScaledRotation()}),
    [](const ::testing::TestParamInfo<ConversionsMatrixCase>& info) { return std::string(info.param.name); });

TEST(Physics3DConversionsTest, BtTransformToMat4FillsTheLastRow) {
    btTransform transform(btQuaternion(btVector3(0, 0, 1), 0.7f), btVector3(4, 5, 6));
    const Mat4 m = btTransformToMat4(transform);
    EXPECT_EQ(m.m[3], 0.0f);
    EXPECT_EQ(m.m[7], 0.0f);
    EXPECT_EQ(m.m[11], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
    EXPECT_EQ(m.m[12], 4.0f);
    EXPECT_EQ(m.m[13], 5.0f);
    EXPECT_EQ(m.m[14], 6.0f);
    // A rotation of 0.7 about Z: the first column is (cos, sin, 0).
    EXPECT_NEAR(m.m[0], std::cos(0.7f), 1e-6f);
    EXPECT_NEAR(m.m[1], std::sin(0.7f), 1e-6f);
    // The signs fix the direction of the turn: a transposed basis would swap m[1] and m[4].
    EXPECT_NEAR(m.m[4], -std::sin(0.7f), 1e-6f);

    const btTransform back = mat4ToBtTransform(m);
    EXPECT_TRUE(back.getBasis() == transform.getBasis());
    EXPECT_TRUE(back.getOrigin() == transform.getOrigin());
}

TEST(Physics3DConversionsTest, VectorsKeepTheirComponentsAndBulletsFourthIsZero) {
    const btVector3 v = vec3ToBtVector3(Vec3(1.5f, -2.0f, 3.25f));
    EXPECT_EQ(v.x(), 1.5f);
    EXPECT_EQ(v.y(), -2.0f);
    EXPECT_EQ(v.z(), 3.25f);
    EXPECT_EQ(v.w(), 0.0f);
    EXPECT_EQ(btVector3ToVec3(btVector3(-7.0f, 0.5f, 9.0f)), Vec3(-7.0f, 0.5f, 9.0f));
}

// The length of (1, 2, 3, 4) is about 5.48, so normalising would turn x into about 0.18. Callers
// that need a unit quaternion must supply one.
TEST(Physics3DConversionsTest, QuaternionIsCopiedWithoutNormalising) {
    const btQuaternion q = quaternionToBtQuaternion(Quaternion(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(q.x(), 1.0f);
    EXPECT_EQ(q.y(), 2.0f);
    EXPECT_EQ(q.z(), 3.0f);
    EXPECT_EQ(q.w(), 4.0f);
}

}  // namespace physics3_d_conversions_test
}  // namespace mosaic
