/*
 * Checks the quaternion class against matrices, against products worked by hand and against a
 * slerp computed here in double precision. Quaternions are written x, y, z, w, and a product a * b
 * rotates by b first, in step with the matrix product. Since q and -q describe the same rotation,
 * results that may come back with either sign are compared through sameRotation or have their sign
 * aligned first. Other tests expect exact equality where values are copied or left untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/MathUtil.h"
#include "engine/foundation/Quaternion.h"
#include "foundation/MathTestSupport.h"

namespace mosaic {
namespace math_test_quaternion {

using mathtest::mat4Near;
using mathtest::sameRotation;
using mathtest::vec3Near;

// Takes an angle in radians and an axis of any usable length, since createFromAxisAngle normalises
// it.
Quaternion quaternionTestAxisAngle(float x, float y, float z, float angle) {
    Quaternion q;
    Quaternion::createFromAxisAngle(Vec3(x, y, z), angle, &q);
    return q;
}

// The textbook slerp in double precision along the shorter arc.
Quaternion quaternionTestExactSlerp(const Quaternion& a, const Quaternion& b, double t) {
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double c = static_cast<double>(a.x) * bx + static_cast<double>(a.y) * by + static_cast<double>(a.z) * bz +
               static_cast<double>(a.w) * bw;
    // A negative dot product means that b lies more than a quarter circle from a on the unit
    // sphere. Negating b keeps its rotation and turns the path to the shorter side.
    if (c < 0) {
        c = -c;
        bx = -bx;
        by = -by;
        bz = -bz;
        bw = -bw;
    }
    // Rounding can lift the dot product of two unit quaternions slightly above 1, where acos
    // returns NaN.
    const double theta = std::acos(std::min(1.0, c));
    const double s = std::sin(theta);
    double wa = 1.0 - t;
    double wb = t;
    // For nearly equal inputs the sine goes to 0 and the quotients to 0 / 0. The linear weights
    // set above are the limit of the formula and are kept in that case.
    if (s > 1e-12) {
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(static_cast<float>(wa * a.x + wb * bx), static_cast<float>(wa * a.y + wb * by),
                      static_cast<float>(wa * a.z + wb * bz), static_cast<float>(wa * a.w + wb * bw));
}

TEST(MathQuaternionTest, DefaultAndIdentity) {
    const Quaternion q;
    EXPECT_EQ(q, Quaternion(0, 0, 0, 1));
    EXPECT_TRUE(q.isIdentity());
    EXPECT_FALSE(q.isZero());
    EXPECT_EQ(Quaternion::identity(), Quaternion(0, 0, 0, 1));
    EXPECT_EQ(&Quaternion::identity(), &Quaternion::identity()) << "one shared instance";
    EXPECT_TRUE(Quaternion::zero().isZero());
    EXPECT_TRUE(Quaternion::ZERO.isZero());
}

TEST(MathQuaternionTest, AxisAngleHalvesTheAngle) {
    const Quaternion q = quaternionTestAxisAngle(0, 0, 2, 1.0f);  // the axis is normalised
    EXPECT_NEAR(q.x, 0.0f, 1e-7f);
    EXPECT_NEAR(q.y, 0.0f, 1e-7f);
    // An angle of 1 is stored as sin(0.5) on the axis and cos(0.5) in w. The axis length of 2 must
    // not show up here.
    EXPECT_NEAR(q.z, std::sin(0.5f), 1e-7f);
    EXPECT_NEAR(q.w, std::cos(0.5f), 1e-7f);

    Vec3 axis;
    // Returns the full angle and writes the unit axis, not the axis of length 2 that was passed
    // in.
    EXPECT_NEAR(q.toAxisAngle(&axis), 1.0f, 1e-5f);
    EXPECT_TRUE(vec3Near(axis, Vec3(0, 0, 1), 1e-6f));

    const Quaternion viaConstructor(Vec3(0, 0, 2), 1.0f);
    EXPECT_EQ(viaConstructor, q);
}

struct QuaternionRotationCase {
    const char* name;
    Vec3 axis;
    float angle;
    Vec3 v;
};

class MathQuaternionRotationTest : public ::testing::TestWithParam<QuaternionRotationCase> {};

// Starts from one axis and angle and checks three conversions against the matrix built directly
// from them: quaternion to matrix, quaternion applied to a vector, and matrix back to quaternion.
TEST_P(MathQuaternionRotationTest, AgreesWithTheAxisAngleMatrix) {
    const QuaternionRotationCase& c = GetParam();
    Quaternion q;
    Quaternion::createFromAxisAngle(c.axis, c.angle, &q);
    Mat4 fromQuaternion;
    Mat4::createRotation(q, &fromQuaternion);
    Mat4 fromAxis;
    Mat4::createRotation(c.axis, c.angle, &fromAxis);
    EXPECT_TRUE(mat4Near(fromQuaternion, fromAxis, 2e-6f));

    Vec3 expected;
    fromAxis.transformVector(c.v, &expected);
    EXPECT_TRUE(vec3Near(q * c.v, expected, 2e-5f));

    // Back from the matrix: the same rotation.
    EXPECT_TRUE(sameRotation(Quaternion(fromAxis), q, 2e-6f));
}

// In AlmostFullTurn the half angle is 3.1, so w is about -0.999. The quaternion read back from the
// matrix may have the opposite sign, which is why that check compares rotations and not
// components.
const QuaternionRotationCase kQuaternionRotationCases[] = {
    {"QuarterTurnZ", Vec3(0, 0, 1), 1.5707963f, Vec3(1, 0, 0)},
    {"Oblique", Vec3(1, 2, 3), 0.7f, Vec3(-2, 0.5f, 4)},
    {"NegativeAngle", Vec3(-1, 0, 1), -2.2f, Vec3(0, 3, 0)},
    {"Small", Vec3(0, 1, 0), 1e-3f, Vec3(1, 1, 1)},
    {"AlmostFullTurn", Vec3(0.3f, -0.4f, 0.5f), 6.2f, Vec3(5, -1, 2)},
};

INSTANTIATE_TEST_SUITE_P(Table, MathQuaternionRotationTest, mosaic_params::ValuesIn(kQuaternionRotationCases),
                         [](const ::testing::TestParamInfo<QuaternionRotationCase>& info) {
                             return std::string(info.param.name);
                         });

// The units i, j and k fix the order of the factors, since swapping them flips the sign. In the
// numeric example x is 4 * 5 + 1 * 8 + 2 * 7 - 3 * 6 = 24 and w is 4 * 8 - 1 * 5 - 2 * 6 - 3 * 7 =
// -6.
TEST(MathQuaternionTest, MultiplyIsTheHamiltonProduct) {
    const Quaternion i(1, 0, 0, 0);
    const Quaternion j(0, 1, 0, 0);
    const Quaternion k(0, 0, 1, 0);
    EXPECT_EQ(i * j, k);
    EXPECT_EQ(j * i, Quaternion(0, 0, -1, 0));
    EXPECT_EQ(j * k, i);
    EXPECT_EQ(k * i, j);
    EXPECT_EQ(i * i, Quaternion(0, 0, 0, -1));
    // Worked by hand: (1, 2, 3, 4) × (5, 6, 7, 8).
    EXPECT_EQ(Quaternion(1, 2, 3, 4) * Quaternion(5, 6, 7, 8), Quaternion(24, 48, 48, -6));

    Quaternion inPlace(1, 2, 3, 4);
    inPlace.multiply(Quaternion(5, 6, 7, 8));
    EXPECT_EQ(inPlace, Quaternion(24, 48, 48, -6));
    Quaternion aliased(1, 2, 3, 4);
    // Both operands and the destination are one object, so the product has to be complete before
    // the first component is stored.
    Quaternion::multiply(aliased, aliased, &aliased);
    EXPECT_EQ(aliased, Quaternion(1, 2, 3, 4) * Quaternion(1, 2, 3, 4));
}

TEST(MathQuaternionTest, ProductComposesRotationsLikeMatrices) {
    const Quaternion a = quaternionTestAxisAngle(1, 2, 3, 0.7f);
    const Quaternion b = quaternionTestAxisAngle(-2, 0, 1, 1.9f);
    Mat4 ma;
    Mat4 mb;
    Mat4 mab;
    Mat4::createRotation(a, &ma);
    Mat4::createRotation(b, &mb);
    Mat4::createRotation(a * b, &mab);
    // a × b rotates by b first, as the matrix product does.
    EXPECT_TRUE(mat4Near(mab, ma * mb, 2e-6f));

    // Successive member calls multiply on the right, so rotating by a and then by b builds the
    // matrix of a * b.
    Mat4 rotated;
    rotated.rotate(a);
    rotated.rotate(b);
    EXPECT_TRUE(mat4Near(rotated, mab, 2e-6f));
}

TEST(MathQuaternionTest, InverseCases) {
    Quaternion unit = quaternionTestAxisAngle(0, 0, 1, 0.0f);
    unit.set(0.0f, 0.6f, 0.0f, 0.8f);  // 0.36 + 0.64 is exactly 1 in float
    ASSERT_EQ(unit.x * unit.x + unit.y * unit.y + unit.z * unit.z + unit.w * unit.w, 1.0f);
    ASSERT_TRUE(unit.inverse());
    EXPECT_EQ(unit, Quaternion(-0.0f, -0.6f, -0.0f, 0.8f)) << "a unit quaternion is only conjugated";

    // The inverse is the conjugate divided by the squared length: (0, 0, -2, 0) / 4 = (0, 0, -0.5,
    // 0).
    Quaternion scaled(0, 0, 2, 0);  // norm² 4
    ASSERT_TRUE(scaled.inverse());
    EXPECT_EQ(scaled, Quaternion(0, 0, -0.5f, 0));

    const Quaternion general(1, 2, 3, 4);
    const Quaternion product = general * general.getInversed();
    EXPECT_TRUE(sameRotation(product, Quaternion::identity(), 1e-6f));

    Quaternion tiny(1e-4f, 0, 0, 1e-4f);  // norm² 2e-8
    const Quaternion before(tiny);
    // The squared length is treated as too small to divide by. The call reports failure and keeps
    // the old components, as it does for the zero quaternion below.
    EXPECT_FALSE(tiny.inverse());
    EXPECT_EQ(tiny, before);
    Quaternion zero(Quaternion::ZERO);
    EXPECT_FALSE(zero.inverse());
    EXPECT_TRUE(zero.isZero());
}

TEST(MathQuaternionTest, NormalizeCases) {
    // The length is 5, from 3² + 4² = 25, so the components become 3 / 5 and 4 / 5.
    Quaternion q(0, 3, 0, 4);
    q.normalize();
    EXPECT_NEAR(q.y, 0.6f, 1e-7f);
    EXPECT_NEAR(q.w, 0.8f, 1e-7f);
    EXPECT_EQ(Quaternion(0, 3, 0, 4).getNormalized(), q);

    Quaternion unit(1, 0, 0, 0);
    unit.normalize();
    EXPECT_EQ(unit, Quaternion(1, 0, 0, 0));

    // A length of 1e-7 is below 1e-6: left alone rather than blown up.
    Quaternion tiny(0, 0, 1e-7f, 0);
    tiny.normalize();
    EXPECT_EQ(tiny, Quaternion(0, 0, 1e-7f, 0));
    Quaternion small(0, 0, 1e-5f, 0);
    small.normalize();
    EXPECT_NEAR(small.z, 1.0f, 1e-6f);
}

TEST(MathQuaternionTest, LerpIsComponentWiseAndExactAtTheEnds) {
    const Quaternion a(0.1f, 0.2f, 0.3f, 0.9f);
    const Quaternion b(-0.5f, 0.5f, 0.5f, 0.5f);
    Quaternion r;
    Quaternion::lerp(a, b, 0.0f, &r);
    EXPECT_EQ(r, a);
    Quaternion::lerp(a, b, 1.0f, &r);
    EXPECT_EQ(r, b);
    Quaternion::lerp(Quaternion(1, 0, 0, 0), Quaternion(0, 1, 0, 0), 0.5f, &r);
    // Halfway between the two units the length is only about 0.707; a caller that needs a rotation
    // has to normalise the result.
    EXPECT_EQ(r, Quaternion(0.5f, 0.5f, 0, 0)) << "not normalised";
    Quaternion::lerp(a, b, 0.25f, &r);
    EXPECT_FLOAT_EQ(r.x, 0.75f * a.x + 0.25f * b.x);
    EXPECT_FLOAT_EQ(r.w, 0.75f * a.w + 0.25f * b.w);
}

TEST(MathQuaternionTest, SlerpEndsAndEqualInputsAreExact) {
    const Quaternion a = quaternionTestAxisAngle(1, 2, 3, 0.7f);
    const Quaternion b = quaternionTestAxisAngle(-1, 0, 2, 2.1f);
    // Starts with values that occur in neither input, so an untouched destination cannot pass for
    // a result.
    Quaternion r(9, 9, 9, 9);
    Quaternion::slerp(a, b, 0.0f, &r);
    EXPECT_EQ(r, a);
    Quaternion::slerp(a, b, 1.0f, &r);
    EXPECT_EQ(r, b);
    Quaternion::slerp(a, a, 0.3f, &r);
    EXPECT_EQ(r, a);
    // Non-unit inputs too: the ends are copies.
    const Quaternion odd(3, 0, 0, 0);
    // This input has length 3, and a result that went through normalisation would come back as (1,
    // 0, 0, 0).
    Quaternion::slerp(odd, b, 0.0f, &r);
    EXPECT_EQ(r, odd);
}

TEST(MathQuaternionTest, SlerpStaysCloseToTheExactArc) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    float worstComponent = 0.0f;
    float worstLength = 0.0f;
    for (int round = 0; round < 300; ++round) {
        Quaternion a(component(rng), component(rng), component(rng), component(rng));
        Quaternion b(component(rng), component(rng), component(rng), component(rng));
        a.normalize();
        b.normalize();
        // The steps run from 0.05 to 0.95. The two ends are left out because they are covered by
        // the exact comparison in the test above.
        for (int step = 1; step < 20; ++step) {
            const float t = static_cast<float>(step) / 20.0f;
            Quaternion approx;
            Quaternion::slerp(a, b, t, &approx);
            const Quaternion exact = quaternionTestExactSlerp(a, b, t);
            // Folding may land on -q, the same rotation.
            const float sign =
                approx.x * exact.x + approx.y * exact.y + approx.z * exact.z + approx.w * exact.w < 0 ? -1.0f : 1.0f;
            // Without a common sign, a correct result on the opposite side of the sphere would
            // show component errors of up to 2.
            approx.set(approx.x * sign, approx.y * sign, approx.z * sign, approx.w * sign);
            worstComponent = std::max(worstComponent, std::fabs(approx.x - exact.x));
            worstComponent = std::max(worstComponent, std::fabs(approx.y - exact.y));
            worstComponent = std::max(worstComponent, std::fabs(approx.z - exact.z));
            worstComponent = std::max(worstComponent, std::fabs(approx.w - exact.w));
            const float length =
                std::sqrt(approx.x * approx.x + approx.y * approx.y + approx.z * approx.z + approx.w * approx.w);
            // Tracked apart from the components, because callers may use the result as a rotation
            // without normalising it again.
            worstLength = std::max(worstLength, std::fabs(length - 1.0f));
        }
    }
    // The approximation is good to about 1e-5 over the whole range.
    EXPECT_LT(worstComponent, 5e-5f);
    EXPECT_LT(worstLength, 1e-5f);
    // Puts the measured errors into the test report even when the limits hold. to_string prints
    // six decimals, so an error of 1e-5 appears as 0.000010.
    RecordProperty("worst_component_error", std::to_string(worstComponent));
    RecordProperty("worst_length_error", std::to_string(worstLength));
}

TEST(MathQuaternionTest, SlerpTakesTheShorterArc) {
    const Quaternion a = quaternionTestAxisAngle(0, 0, 1, 0.2f);
    const Quaternion b = quaternionTestAxisAngle(0, 0, 1, 1.4f);
    // The half angles 0.1 and 0.7 give a dot product of cos(0.6), about 0.83, for a and b. With b
    // negated it is -0.83, and the interpolation has to fold back to the short side to reach the
    // same middle at angle 0.8.
    const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    Quaternion r1;
    Quaternion r2;
    Quaternion::slerp(a, b, 0.5f, &r1);
    Quaternion::slerp(a, negatedB, 0.5f, &r2);
    EXPECT_TRUE(sameRotation(r1, quaternionTestAxisAngle(0, 0, 1, 0.8f), 1e-4f));
    EXPECT_TRUE(sameRotation(r2, r1, 1e-5f)) << "-b is the same rotation as b";
}

TEST(MathQuaternionTest, SquadPassesThroughItsEnds) {
    const Quaternion a = quaternionTestAxisAngle(0, 1, 0, 0.3f);
    const Quaternion b = quaternionTestAxisAngle(0, 1, 0, 1.3f);
    Quaternion r;
    Quaternion::squad(a, b, a, b, 0.0f, &r);
    EXPECT_TRUE(sameRotation(r, a, 1e-6f));
    Quaternion::squad(a, b, a, b, 1.0f, &r);
    EXPECT_TRUE(sameRotation(r, b, 1e-6f));
    // With the ends as control points squad is the plain slerp.
    Quaternion::squad(a, b, a, b, 0.5f, &r);
    // Both inner interpolations reach the same point, so blending them changes nothing: halfway
    // from 0.3 to 1.3 is 0.8.
    EXPECT_TRUE(sameRotation(r, quaternionTestAxisAngle(0, 1, 0, 0.8f), 1e-5f));
}

TEST(MathQuaternionTest, FromMatrixWithoutRotationStaysDefined) {
    // A zero scale has no rotation: the quaternion keeps the identity
    // instead of whatever the memory held.
    const Quaternion q(Mat4::ZERO);
    EXPECT_EQ(q, Quaternion::identity());
    Quaternion kept(0, 1, 0, 0);
    // The static function leaves its destination alone when the matrix has no rotation. The
    // constructor above therefore has to set the identity before it asks.
    Quaternion::createFromRotationMatrix(Mat4::ZERO, &kept);
    EXPECT_EQ(kept, Quaternion(0, 1, 0, 0));
}

TEST(MathQuaternionTest, ConjugateAndSet) {
    Quaternion q(1, 2, 3, 4);
    EXPECT_EQ(q.getConjugated(), Quaternion(-1, -2, -3, 4));
    q.conjugate();
    EXPECT_EQ(q, Quaternion(-1, -2, -3, 4));
    const float array[4] = {5, 6, 7, 8};
    q.set(array);
    EXPECT_EQ(q, Quaternion(5, 6, 7, 8));
    EXPECT_EQ(Quaternion(array), q);
    q.setIdentity();
    EXPECT_TRUE(q.isIdentity());
    Mat4 rotation;
    Mat4::createRotationX(0.5f, &rotation);
    // set is overloaded: an array is taken as x, y, z, w, while a matrix is converted into its
    // rotation.
    q.set(rotation);
    EXPECT_TRUE(sameRotation(q, quaternionTestAxisAngle(1, 0, 0, 0.5f), 1e-6f));
}

}  // namespace math_test_quaternion
}  // namespace mosaic
