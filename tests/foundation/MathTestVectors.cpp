/*
 * Pins down the results of the vector, size and rectangle types with small hand-checkable numbers.
 * Where one rule has many edge cases, a struct describes a row, a table holds the rows, and a
 * TEST_P body runs once per row under the row's name. The remaining checks are plain TESTs that
 * build their own values, so no state passes between tests and their order does not matter. Exact
 * comparison is used where bits must be kept or the arithmetic is exact, and a tolerance where
 * rounding may enter.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/MathUtil.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "foundation/MathTestSupport.h"

namespace mosaic {
namespace math_test_vectors {

using mathtest::vec3Near;

// One row of the normalize table; an input too short to normalize has itself as the expected
// value.
struct Vec2NormalizeCase {
    const char* name;
    Vec2 input;
    Vec2 expected;
};

class MathVec2NormalizeTest : public ::testing::TestWithParam<Vec2NormalizeCase> {};

TEST_P(MathVec2NormalizeTest, NormalizesOrLeavesAlone) {
    const Vec2NormalizeCase& c = GetParam();
    const Vec2 copy = c.input.getNormalized();
    EXPECT_FLOAT_EQ(copy.x, c.expected.x);
    EXPECT_FLOAT_EQ(copy.y, c.expected.y);
    // The parameter is const and shared, so the mutating form works on a copy. Comparing with the
    // exact == then requires both forms to give the same floats, not just close ones.
    Vec2 inPlace = c.input;
    inPlace.normalize();
    EXPECT_EQ(inPlace, copy);
}

// ThreeFour has length 5, so it becomes (3/5, 4/5). Small squares to about 1e-36, still above the
// smallest normal float of about 1.2e-38, whereas the square of 1e-37 underflows to zero.
const Vec2NormalizeCase kVec2NormalizeCases[] = {
    {"ThreeFour", Vec2(3, 4), Vec2(0.6f, 0.8f)},
    {"Zero", Vec2(0, 0), Vec2(0, 0)},
    {"UnitX", Vec2(1, 0), Vec2(1, 0)},
    {"Negative", Vec2(0, -5), Vec2(0, -1)},
    // Below 2e-37 the vector counts as zero.
    {"BelowTolerance", Vec2(1e-37f, 0), Vec2(1e-37f, 0)},
    // The squared length must stay a normal float for the division to happen.
    {"Small", Vec2(0, 1e-18f), Vec2(0, 1)},
};

INSTANTIATE_TEST_SUITE_P(Table, MathVec2NormalizeTest, mosaic_params::ValuesIn(kVec2NormalizeCases),
                         [](const ::testing::TestParamInfo<Vec2NormalizeCase>& info) {
                             // The row's name becomes part of the test's name, so gtest needs it
                             // to be unique within the table and made of letters, digits or
                             // underscores only.
                             return std::string(info.param.name);
                         });

TEST(MathVec2Test, ExactUnitVectorIsReturnedBitForBit) {
    // 0.6² + 0.8² rounds to exactly 1 in float, so no division happens.
    const Vec2 v(0.6f, 0.8f);
    // This is the premise of the test, hence ASSERT: if the sum were not exactly 1, the bitwise
    // comparisons below would prove nothing.
    ASSERT_EQ(v.x * v.x + v.y * v.y, 1.0f);
    const Vec2 n = v.getNormalized();
    EXPECT_EQ(n.x, v.x);
    EXPECT_EQ(n.y, v.y);
}

// FLT_EPSILON is about 1.19e-7, so a difference of 1e-8 counts as equal and 2e-7 does not. Each
// axis is tried by itself, once with each sign, so that a missing fabs or a skipped component
// shows up.
TEST(MathVec2Test, EqualsUsesFloatEpsilon) {
    EXPECT_TRUE(Vec2(0, 0).equals(Vec2(1e-8f, -1e-8f)));
    EXPECT_FALSE(Vec2(0, 0).equals(Vec2(2e-7f, 0)));
    EXPECT_FALSE(Vec2(0, 0).equals(Vec2(0, -2e-7f)));
    EXPECT_FALSE(Vec2(0, 0) == Vec2(1e-8f, 0)) << "== is exact";
    // The caller's variance applies per component: 0.05 off on both axes is within 0.1, but 0.2
    // off on x alone is enough to fail.
    EXPECT_TRUE(Vec2(1, 2).fuzzyEquals(Vec2(1.05f, 1.95f), 0.1f));
    EXPECT_FALSE(Vec2(1, 2).fuzzyEquals(Vec2(1.2f, 2), 0.1f));
}

TEST(MathVec2Test, DistanceLengthAndArithmetic) {
    // The points differ by (3, 4), which gives distance 5 and squared distance 25.
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(1, 1).getDistance(Vec2(4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distanceSquared(Vec2(4, 5)), 25.0f);
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(3, 4).getLengthSq(), 25.0f);
    EXPECT_EQ(Vec2(1, 2) + Vec2(3, 4), Vec2(4, 6));
    EXPECT_EQ(Vec2(1, 2) - Vec2(3, 4), Vec2(-2, -2));
    EXPECT_EQ(Vec2(1, 2) * 3.0f, Vec2(3, 6));
    EXPECT_EQ(3.0f * Vec2(1, 2), Vec2(3, 6));
    EXPECT_EQ(Vec2(3, 6) / 3.0f, Vec2(1, 2));
    EXPECT_EQ(-Vec2(1, -2), Vec2(-1, 2));
    EXPECT_FLOAT_EQ(Vec2(1, 2).dot(Vec2(3, 4)), 11.0f);
    // The cross product is positive when the second vector lies counterclockwise of the first;
    // swapping the operands would flip the sign.
    EXPECT_FLOAT_EQ(Vec2(1, 0).cross(Vec2(0, 1)), 1.0f);
    // getPerp is a quarter turn counterclockwise, (x, y) to (-y, x), and getRPerp is the clockwise
    // one, (y, -x).
    EXPECT_EQ(Vec2(1, 2).getPerp(), Vec2(-2, 1));
    EXPECT_EQ(Vec2(1, 2).getRPerp(), Vec2(2, -1));
    EXPECT_EQ(Vec2(0, 0).getMidpoint(Vec2(4, 2)), Vec2(2, 1));
    EXPECT_EQ(Vec2(5, -5).getClampPoint(Vec2(0, 0), Vec2(2, 2)), Vec2(2, 0));
    // The two-point constructor gives the vector from the first point to the second: (4-1, 6-1).
    EXPECT_EQ(Vec2(Vec2(1, 1), Vec2(4, 6)), Vec2(3, 5));
    // Ordering looks at x first and uses y only to break a tie, so (1, 9) sorts before (2, 0).
    EXPECT_TRUE(Vec2(2, 3) < Vec2(2, 4));
    EXPECT_TRUE(Vec2(1, 9) < Vec2(2, 0));
    // Floor, unlike truncation, takes -2.6 down to -3, which shows that the function is applied to
    // the signed component.
    EXPECT_EQ(Vec2(1.4f, -2.6f).compOp([](float v) { return std::floor(v); }), Vec2(1, -3));
    EXPECT_EQ(Vec2(0, 0).lerp(Vec2(4, 8), 0.25f), Vec2(1, 2));
}

TEST(MathVec2Test, AnglesAndRotation) {
    EXPECT_NEAR(Vec2(0, 1).getAngle(), math::PI_OVER_2, 1e-6f);
    // The angle is signed and runs from this vector to the argument, so swapping the two negates
    // it.
    EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, 1)), math::PI_OVER_2, 1e-6f);
    EXPECT_NEAR(Vec2(0, 1).getAngle(Vec2(1, 0)), -math::PI_OVER_2, 1e-6f);
    EXPECT_NEAR(Vec2::angle(Vec2(1, 0), Vec2(-1, 0)), math::PI, 1e-6f);

    // The first argument is the pivot. The offset from it, (1, 0), turns into (0, 1), and adding
    // the pivot back gives (1, 2).
    const Vec2 rotated = Vec2(2, 1).rotateByAngle(Vec2(1, 1), math::PI_OVER_2);
    EXPECT_NEAR(rotated.x, 1.0f, 1e-6f);
    EXPECT_NEAR(rotated.y, 2.0f, 1e-6f);
    Vec2 inPlace(2, 1);
    inPlace.rotate(Vec2(1, 1), math::PI_OVER_2);
    EXPECT_EQ(inPlace, rotated);

    const Vec2 unit = Vec2::forAngle(math::PI_OVER_2);
    EXPECT_NEAR(unit.x, 0.0f, 1e-6f);
    EXPECT_NEAR(unit.y, 1.0f, 1e-6f);
    // Complex multiplication and its inverse.
    const Vec2 r = Vec2(1, 1).rotate(Vec2(0, 1));
    // As complex numbers, (1+i) times i is -1+i. Unrotating multiplies by the conjugate, which
    // undoes the turn without scaling only because (0, 1) has length 1.
    EXPECT_EQ(r, Vec2(-1, 1));
    EXPECT_EQ(r.unrotate(Vec2(0, 1)), Vec2(1, 1));
    // Projection scales the target by dot / squared length, 6/4, giving (3, 0). A zero target
    // would make that a division by zero, so it has to yield zero instead.
    EXPECT_EQ(Vec2(3, 4).project(Vec2(2, 0)), Vec2(3, 0));
    EXPECT_EQ(Vec2(3, 4).project(Vec2(0, 0)), Vec2(0, 0)) << "no direction to project on";
}

// The first line runs through a and b, the second through c and d. s is the position of the
// crossing along a to b and t along c to d, with 0 at the start and 1 at the end. Both are read
// only when intersects is true.
struct Vec2LineCase {
    const char* name;
    Vec2 a, b, c, d;
    bool intersects;
    float s, t;
};

class MathVec2LineTest : public ::testing::TestWithParam<Vec2LineCase> {};

TEST_P(MathVec2LineTest, IsLineIntersect) {
    const Vec2LineCase& c = GetParam();
    // No row expects -99, so a leftover value shows that the function did not write its output.
    float s = -99.0f;
    float t = -99.0f;
    EXPECT_EQ(Vec2::isLineIntersect(c.a, c.b, c.c, c.d, &s, &t), c.intersects);
    if (c.intersects) {
        EXPECT_FLOAT_EQ(s, c.s);
        EXPECT_FLOAT_EQ(t, c.t);
    } else {
        EXPECT_EQ(s, -99.0f) << "outputs untouched";
        EXPECT_EQ(t, -99.0f);
    }
    // Null outputs are allowed.
    EXPECT_EQ(Vec2::isLineIntersect(c.a, c.b, c.c, c.d), c.intersects);
}

// The lines are infinite: OutsideTheSegments meets at (3, 0), which is s = 3 and t = -1, and still
// counts. Asymmetric meets at (1, 0), a quarter along the first and three quarters along the
// second, so swapped outputs would be noticed. Collinear lines and zero-length ones report false,
// even when the point lies on the other line as in FirstIsAPoint.
const Vec2LineCase kVec2LineCases[] = {
    {"Crossing", Vec2(0, 0), Vec2(2, 0), Vec2(1, -1), Vec2(1, 1), true, 0.5f, 0.5f},
    {"Asymmetric", Vec2(0, 0), Vec2(4, 0), Vec2(1, -3), Vec2(1, 1), true, 0.25f, 0.75f},
    {"OutsideTheSegments", Vec2(0, 0), Vec2(1, 0), Vec2(3, 1), Vec2(3, 2), true, 3.0f, -1.0f},
    {"Parallel", Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1, 2), false, 0, 0},
    {"Collinear", Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0), false, 0, 0},
    {"FirstIsAPoint", Vec2(1, 1), Vec2(1, 1), Vec2(0, 0), Vec2(2, 2), false, 0, 0},
    {"SecondIsAPoint", Vec2(0, 0), Vec2(2, 2), Vec2(5, 5), Vec2(5, 5), false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, MathVec2LineTest, mosaic_params::ValuesIn(kVec2LineCases),
                         [](const ::testing::TestParamInfo<Vec2LineCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MathVec2Test, SegmentsAndIntersectionPoint) {
    // Parallel and overlapping exclude each other: lines with the same direction are parallel only
    // if they are apart, and overlap if they are the same infinite line. The stretches 0 to 1 and
    // 2 to 3 on the x axis therefore overlap as lines without touching.
    EXPECT_TRUE(Vec2::isLineParallel(Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1, 2)));
    EXPECT_FALSE(Vec2::isLineParallel(Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0))) << "overlap, not parallel";
    EXPECT_TRUE(Vec2::isLineOverlap(Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0)));
    EXPECT_FALSE(Vec2::isLineOverlap(Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1, 2)));

    Vec2 start;
    Vec2 end;
    // The second segment is given backwards, from 6 to 2, so its ends have to be put in order
    // before the shared stretch, 2 to 4, can be found.
    EXPECT_TRUE(Vec2::isSegmentOverlap(Vec2(0, 0), Vec2(4, 0), Vec2(6, 0), Vec2(2, 0), &start, &end));
    EXPECT_EQ(start, Vec2(2, 0));
    EXPECT_EQ(end, Vec2(4, 0));
    EXPECT_FALSE(Vec2::isSegmentOverlap(Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0)));

    EXPECT_TRUE(Vec2::isSegmentIntersect(Vec2(0, 0), Vec2(2, 0), Vec2(1, -1), Vec2(1, 1)));
    EXPECT_FALSE(Vec2::isSegmentIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(3, 1), Vec2(3, 2)));
    // Collinear segments that share a stretch do intersect here, although isLineIntersect returns
    // false for collinear lines.
    EXPECT_TRUE(Vec2::isSegmentIntersect(Vec2(0, 0), Vec2(4, 0), Vec2(2, 0), Vec2(6, 0)));

    EXPECT_EQ(Vec2::getIntersectPoint(Vec2(0, 0), Vec2(4, 0), Vec2(1, -3), Vec2(1, 1)), Vec2(1, 0));
    // Parallel lines have no crossing point, and ZERO is the answer for that case.
    EXPECT_EQ(Vec2::getIntersectPoint(Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1, 2)), Vec2::ZERO);
}

TEST(MathVec2Test, NamedConstants) {
    EXPECT_EQ(Vec2::ZERO, Vec2(0, 0));
    EXPECT_EQ(Vec2::ONE, Vec2(1, 1));
    EXPECT_EQ(Vec2::ANCHOR_MIDDLE, Vec2(0.5f, 0.5f));
    EXPECT_EQ(Vec2::ANCHOR_TOP_RIGHT, Vec2(1, 1));
    // Anchors are fractions of a size with y pointing up: bottom is 0 and top is 1.
    EXPECT_EQ(Vec2::ANCHOR_MIDDLE_BOTTOM, Vec2(0.5f, 0));
    EXPECT_EQ(Vec2(), Vec2::ZERO);
}

struct Vec3NormalizeCase {
    const char* name;
    Vec3 input;
    Vec3 expected;
};

class MathVec3NormalizeTest : public ::testing::TestWithParam<Vec3NormalizeCase> {};

TEST_P(MathVec3NormalizeTest, NormalizesOrLeavesAlone) {
    const Vec3NormalizeCase& c = GetParam();
    Vec3 v = c.input;
    v.normalize();
    // This tolerance is far larger than the BelowTolerance input, so a result flushed to zero
    // would pass here. The separate bit-for-bit test below covers that.
    EXPECT_TRUE(vec3Near(v, c.expected, 1e-7f));
    EXPECT_EQ(c.input.getNormalized(), v);
}

const Vec3NormalizeCase kVec3NormalizeCases[] = {
    {"ZeroThreeFour", Vec3(0, 3, 4), Vec3(0, 0.6f, 0.8f)},
    {"Zero", Vec3(0, 0, 0), Vec3(0, 0, 0)},
    {"UnitZ", Vec3(0, 0, 1), Vec3(0, 0, 1)},
    {"General", Vec3(1, 2, 2), Vec3(1.0f / 3, 2.0f / 3, 2.0f / 3)},
    {"BelowTolerance", Vec3(1e-37f, 1e-38f, 0), Vec3(1e-37f, 1e-38f, 0)},
};

INSTANTIATE_TEST_SUITE_P(Table, MathVec3NormalizeTest, mosaic_params::ValuesIn(kVec3NormalizeCases),
                         [](const ::testing::TestParamInfo<Vec3NormalizeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MathVec3Test, BelowToleranceIsKeptBitForBit) {
    Vec3 v(1e-37f, 1e-38f, 0);
    v.normalize();
    EXPECT_EQ(v, Vec3(1e-37f, 1e-38f, 0));
}

TEST(MathVec3Test, CrossDotDistanceSubtract) {
    Vec3 out;
    Vec3::cross(Vec3(1, 0, 0), Vec3(0, 1, 0), &out);
    EXPECT_EQ(out, Vec3(0, 0, 1));
    Vec3::cross(Vec3(1, 2, 3), Vec3(4, 5, 6), &out);
    EXPECT_EQ(out, Vec3(-3, 6, -3));
    // The output may be the same object as an operand. Writing x before y and z are computed would
    // corrupt them, so the result must equal the unaliased one above.
    Vec3 aliased(1, 2, 3);
    Vec3::cross(aliased, Vec3(4, 5, 6), &aliased);
    EXPECT_EQ(aliased, Vec3(-3, 6, -3));
    Vec3 member(1, 2, 3);
    member.cross(Vec3(4, 5, 6));
    EXPECT_EQ(member, Vec3(-3, 6, -3));

    EXPECT_FLOAT_EQ(Vec3(1, 2, 3).dot(Vec3(4, 5, 6)), 32.0f);
    EXPECT_FLOAT_EQ(Vec3::dot(Vec3(1, 2, 3), Vec3(4, 5, 6)), 32.0f);
    // The differences are 2, 3 and 6, whose squares add up to 49.
    EXPECT_FLOAT_EQ(Vec3(1, 2, 3).distance(Vec3(3, 5, 9)), 7.0f);
    EXPECT_FLOAT_EQ(Vec3(1, 2, 3).distanceSquared(Vec3(3, 5, 9)), 49.0f);

    Vec3::subtract(Vec3(5, 5, 5), Vec3(1, 2, 3), &out);
    EXPECT_EQ(out, Vec3(4, 3, 2));
    EXPECT_EQ(Vec3(5, 5, 5) - Vec3(1, 2, 3), Vec3(4, 3, 2));
    EXPECT_EQ(Vec3(1, 2, 3) * 2.0f, Vec3(2, 4, 6));
    EXPECT_EQ(Vec3(Vec3(1, 1, 1), Vec3(2, 3, 4)), Vec3(1, 2, 3));
    // The second vector has length 5, so the angle must not depend on the inputs being unit
    // vectors.
    EXPECT_NEAR(Vec3::angle(Vec3(1, 0, 0), Vec3(0, 0, 5)), math::PI_OVER_2, 1e-6f);
}

// The highest of the three bytes goes to x and the lowest to z, each divided by 255.
TEST(MathVec3Test, FromHexSplitsTheBytes) {
    const Vec3 v = Vec3::fromHex(0x3366FF);
    EXPECT_FLOAT_EQ(v.x, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(v.y, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    EXPECT_EQ(Vec3::fromHex(0xFF000000u), Vec3(0, 0, 0)) << "bits above 23 are ignored";
}

// With four bytes the top one goes to x and the lowest to w, so the same number means different
// components to Vec3 and Vec4.
TEST(MathVec4Test, FromHexSplitsTheBytes) {
    const Vec4 v = Vec4::fromHex(0x11223344u);
    EXPECT_FLOAT_EQ(v.x, 0x11 / 255.0f);
    EXPECT_FLOAT_EQ(v.y, 0x22 / 255.0f);
    EXPECT_FLOAT_EQ(v.z, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(v.w, 0x44 / 255.0f);
    // A top byte of FF has to come out as 1; sign extension in the shift would make it negative.
    EXPECT_EQ(Vec4::fromHex(0xFFFFFFFFu), Vec4(1, 1, 1, 1));
}

// The order matters only when a minimum exceeds its maximum, and then the maximum wins.
TEST(MathVec4Test, ClampRaisesThenLowers) {
    Vec4 v(-1, 0.5f, 7, 5);
    v.clamp(Vec4(0, 0, 0, 10), Vec4(1, 1, 1, 2));
    // w: raised to 10, then lowered to 2.
    EXPECT_EQ(v, Vec4(0, 0.5f, 1, 2));
    Vec4 out;
    Vec4::clamp(Vec4(3, -3, 0, 0), Vec4(-1, -1, -1, -1), Vec4(1, 1, 1, 1), &out);
    EXPECT_EQ(out, Vec4(1, -1, 0, 0));
}

TEST(MathVec4Test, ArithmeticAndLength) {
    Vec4 v(1, 2, 3, 4);
    v.add(Vec4(1, 1, 1, 1));
    EXPECT_EQ(v, Vec4(2, 3, 4, 5));
    v.subtract(Vec4(2, 3, 4, 5));
    EXPECT_TRUE(v.isZero());
    v.set(1, 1, 1, 1);
    v.scale(3);
    EXPECT_EQ(v, Vec4(3, 3, 3, 3));
    // Four components of 3 give the square root of 36, and normalizing then leaves 3/6 in each.
    EXPECT_FLOAT_EQ(v.length(), 6.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(Vec4(1, 2, 3, 4).dot(Vec4(1, 1, 1, 1)), 10.0f);
    EXPECT_FLOAT_EQ(Vec4(0, 0, 0, 0).distance(Vec4(1, 1, 1, 1)), 2.0f);
    EXPECT_NEAR(Vec4::angle(Vec4(1, 0, 0, 0), Vec4(0, 0, 0, 1)), math::PI_OVER_2, 1e-6f);
    EXPECT_EQ(Vec4::angle(Vec4::ZERO, Vec4(1, 0, 0, 0)), 0.0f) << "no angle to a zero vector";
    // A default Vec4 is zero, and normalizing it must leave it so rather than divide by a zero
    // length and produce NaN.
    Vec4 zero;
    zero.normalize();
    EXPECT_TRUE(zero.isZero());
}

TEST(MathSizeTest, ArithmeticAndEquality) {
    Size s(10, 20);
    EXPECT_EQ(s + Size(1, 2), Size(11, 22));
    EXPECT_EQ(s - Size(1, 2), Size(9, 18));
    EXPECT_EQ(s * 2.0f, Size(20, 40));
    EXPECT_EQ(s / 2.0f, Size(5, 10));
    s.setSize(3, 4);
    EXPECT_EQ(s, Size(3, 4));
    EXPECT_TRUE(Size(1, 1).equals(Size(1.0f + 1e-8f, 1)));
    EXPECT_FALSE(Size(0, 0).equals(Size(0, 1e-6f)));
    EXPECT_EQ(Size(), Size::ZERO);
    // Size converts to Vec2 without a cast. The way back is tested both as construction and as
    // assignment, since these can be separate overloads.
    const Vec2 asPoint = Size(5, 6);
    EXPECT_EQ(asPoint, Vec2(5, 6));
    EXPECT_EQ(Size(Vec2(7, 8)), Size(7, 8));
    Size assigned;
    assigned = Vec2(1, 2);
    EXPECT_EQ(assigned, Size(1, 2));
}

struct RectPointCase {
    const char* name;
    Vec2 point;
    bool inside;
};

class MathRectContainsTest : public ::testing::TestWithParam<RectPointCase> {};

TEST_P(MathRectContainsTest, EdgesAreInside) {
    const Rect r(0, 0, 10, 10);
    EXPECT_EQ(r.containsPoint(GetParam().point), GetParam().inside);
}

// The rectangle spans 0 to 10 on both axes and both ends are included, so a point on the edge
// shared by two adjacent rectangles is inside both. The outside rows miss on one axis only, by as
// little as 0.001.
const RectPointCase kRectPointCases[] = {
    {"Centre", Vec2(5, 5), true},         {"Origin", Vec2(0, 0), true},
    {"FarCorner", Vec2(10, 10), true},    {"RightEdge", Vec2(10, 3), true},
    {"JustRight", Vec2(10.001f, 5), false}, {"JustBelow", Vec2(5, -0.001f), false},
    {"Above", Vec2(5, 11), false},
};

INSTANTIATE_TEST_SUITE_P(Table, MathRectContainsTest, mosaic_params::ValuesIn(kRectPointCases),
                         [](const ::testing::TestParamInfo<RectPointCase>& info) {
                             return std::string(info.param.name);
                         });

struct RectIntersectCase {
    const char* name;
    Rect other;
    bool intersects;
};

class MathRectIntersectTest : public ::testing::TestWithParam<RectIntersectCase> {};

TEST_P(MathRectIntersectTest, TouchingEdgesIntersect) {
    const Rect r(0, 0, 10, 10);
    EXPECT_EQ(r.intersectsRect(GetParam().other), GetParam().intersects);
    // Running the test both ways catches a check that only looks at one rectangle's corners: with
    // Enclosing, no corner of the larger one lies inside the smaller.
    EXPECT_EQ(GetParam().other.intersectsRect(r), GetParam().intersects) << "symmetric";
}

// A shared edge or even a single shared corner counts as intersecting. A gap on one axis is enough
// to separate: GapBelow covers y from -6 to -1 and misses by 1 although the x ranges overlap.
// GapLeftAbove misses on both axes.
const RectIntersectCase kRectIntersectCases[] = {
    {"TouchingRight", Rect(10, 0, 5, 5), true},
    {"TouchingCorner", Rect(10, 10, 1, 1), true},
    {"Overlapping", Rect(5, 5, 10, 10), true},
    {"Inside", Rect(2, 2, 1, 1), true},
    {"Enclosing", Rect(-5, -5, 20, 20), true},
    {"GapRight", Rect(10.5f, 0, 5, 5), false},
    {"GapBelow", Rect(0, -6, 5, 5), false},
    {"GapLeftAbove", Rect(-3, 11, 2, 2), false},
};

INSTANTIATE_TEST_SUITE_P(Table, MathRectIntersectTest, mosaic_params::ValuesIn(kRectIntersectCases),
                         [](const ::testing::TestParamInfo<RectIntersectCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MathRectTest, AccessorsAndEquality) {
    Rect r(1, 2, 3, 4);
    EXPECT_EQ(r.getMinX(), 1);
    // The middle is origin plus half the size, 1 + 3/2, and the maximum is origin plus size, 1 +
    // 3.
    EXPECT_EQ(r.getMidX(), 2.5f);
    EXPECT_EQ(r.getMaxX(), 4);
    EXPECT_EQ(r.getMinY(), 2);
    EXPECT_EQ(r.getMidY(), 4);
    EXPECT_EQ(r.getMaxY(), 6);
    EXPECT_EQ(Rect(Vec2(1, 2), Size(3, 4)), r);
    EXPECT_TRUE(r.equals(Rect(1 + 1e-8f, 2, 3, 4 + 1e-7f)));
    EXPECT_FALSE(r.equals(Rect(1, 2, 3, 4.00001f)));
    EXPECT_FALSE(r.equals(Rect(1.00001f, 2, 3, 4)));
    r.setRect(0, 0, 1, 1);
    EXPECT_EQ(r, Rect(0, 0, 1, 1));
    EXPECT_EQ(Rect(), Rect::ZERO);
}

TEST(MathRectTest, UnionMergeAndCircle) {
    // The union spans x 0 to 6 and y -1 to 2, stored as origin and size, hence height 3.
    EXPECT_EQ(Rect(0, 0, 2, 2).unionWithRect(Rect(5, -1, 1, 1)), Rect(0, -1, 6, 3));
    // A width of -2 from x = 0 covers -2 to 0, so the edges must be sorted before they are
    // combined with 1 to 2; the union is then 4 wide from -2.
    EXPECT_EQ(Rect(0, 0, -2, 2).unionWithRect(Rect(1, 1, 1, 1)), Rect(-2, 0, 4, 2)) << "negative widths";
    Rect merged(0, 0, 1, 1);
    merged.merge(Rect(3, 4, 1, 1));
    EXPECT_EQ(merged, Rect(0, 0, 4, 5));

    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.intersectsCircle(Vec2(5, 5), 1));
    // The centre is 2 beyond the right edge, so a radius of 2.5 reaches it and 1.5 does not.
    EXPECT_TRUE(r.intersectsCircle(Vec2(12, 5), 2.5f));
    EXPECT_FALSE(r.intersectsCircle(Vec2(12, 5), 1.5f));
    // Near a corner the distance to the corner decides.
    EXPECT_FALSE(r.intersectsCircle(Vec2(11.5f, 11.5f), 2));
    // An offset of 1.4 on both axes puts the corner about 1.98 away, within radius 2, while 1.5
    // puts it about 2.12 away. Testing each axis by itself would accept both.
    EXPECT_TRUE(r.intersectsCircle(Vec2(11.4f, 11.4f), 2));
}

}  // namespace math_test_vectors
}  // namespace mosaic
