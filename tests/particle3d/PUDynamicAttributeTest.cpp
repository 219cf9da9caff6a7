// Dynamic attributes, the Hermite spline and the direction helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/particle3d/system/PUDynamicAttribute.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUSimpleSpline.h"
#include "engine/particle3d/system/PUUtil.h"
#include "ParticleTestSupport.h"

namespace mosaic {
namespace {

// Attributes are owned by plain pointer; release() deletes them.
struct AttributeDeleter {
    // A unique_ptr calls its deleter just for a non-null pointer, so the call needs no check of
    // its own.
    void operator()(PUDynamicAttribute* attribute) const { attribute->release(); }
};
using AttributePtr = std::unique_ptr<PUDynamicAttribute, AttributeDeleter>;

// One row of the table: the interpolation code handed to the constructor (0 for the linear rows, 1
// for the spline rows), the points in the order they are added, and the x to read.
struct CurveCase {
    const char* name;
    int interpolation;
    std::vector<Vec2> points;
    float x;
    float expected;
};

class CurvedAttributeTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurvedAttributeTest, ValueAtX) {
    const CurveCase& c = GetParam();
    auto* curved = new PUDynamicAttributeCurved(c.interpolation);
    AttributePtr owner(curved);
    for (const Vec2& p : c.points) curved->addControlPoint(p.x, p.y);
    // This comes after the last addControlPoint because it works on the whole set of points. In
    // LinearUnsortedInput the points arrive as x = 1, 0, 0.5, and x = 0.25 must fall halfway
    // between (0, 0) and (0.5, 8), which gives 4.
    curved->prepareCurve();
    EXPECT_NEAR(curved->getValue(c.x), c.expected, 1e-5f);
    // A clone ends with the same (sorted) points and the same values.
    AttributePtr copy(curved->clone());
    // prepareCurve is not called on the copy, so clone() has to hand over a curve that can be read
    // at once.
    EXPECT_NEAR(copy->getValue(c.x), c.expected, 1e-5f);
}

// The linear curve treats its two ends differently: below the first point it extends the slope (x
// = -1 gives -10), past the last it holds 10. SplineQuarter reads x = 0.5 of a range of 2, the
// middle of the first segment. There the Hermite weights give 0.5 × 1 + 0.125 × 0.5 − 0.125 × 0 =
// 0.5625, where 0.5 and 0 are the y tangents at its two ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurvedAttributeTest,
    mosaic_params::Values(
        CurveCase{"LinearMiddle", 0, {{0, 0}, {1, 10}}, 0.5f, 5.0f},
        CurveCase{"LinearBelowFirstExtends", 0, {{0, 0}, {1, 10}}, -1.0f, -10.0f},
        CurveCase{"LinearPastLastHolds", 0, {{0, 0}, {1, 10}}, 2.0f, 10.0f},
        CurveCase{"LinearUnsortedInput", 0, {{1, 10}, {0, 0}, {0.5f, 8}}, 0.25f, 4.0f},
        CurveCase{"LinearSinglePoint", 0, {{5, 2}}, -3.0f, 2.0f},
        CurveCase{"SplineSinglePointZeroRange", 1, {{5, 2}}, 0.0f, 2.0f},
        CurveCase{"SplineStart", 1, {{0, 0}, {1, 1}, {2, 0}}, 0.0f, 0.0f},
        CurveCase{"SplinePeak", 1, {{0, 0}, {1, 1}, {2, 0}}, 1.0f, 1.0f},
        CurveCase{"SplineEnd", 1, {{0, 0}, {1, 1}, {2, 0}}, 2.0f, 0.0f},
        CurveCase{"SplineQuarter", 1, {{0, 0}, {1, 1}, {2, 0}}, 0.5f, 0.5625f},
        CurveCase{"NoPointsLinear", 0, {}, 0.3f, 0.0f},
        // A fraction of life below 0 holds the curve at its first point.
        CurveCase{"SplineBeforeStartHolds", 1, {{0, 1}, {1, 2}}, -32.0f, 1.0f},
        CurveCase{"SplineFarBeforeStartHolds", 1, {{0, 1}, {1, 2}}, -1e30f, 1.0f},
        CurveCase{"SplineNaNIsTheStart", 1, {{0, 1}, {1, 2}}, std::nanf(""), 1.0f}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST(SimpleSplineTest, TangentsOfOpenSpline) {
    PUSimpleSpline spline;
    spline.addPoint(Vec3(0, 0, 0));
    spline.addPoint(Vec3(1, 1, 0));
    spline.addPoint(Vec3(2, 0, 0));
    const auto& t = spline.getTangents();
    ASSERT_EQ(t.size(), 3u);
    // An end point has one neighbour, so its tangent is half the step to it: 0.5 × ((1, 1) − (0,
    // 0)) here, and 0.5 × ((2, 0) − (1, 1)) for the last.
    EXPECT_FLOAT_EQ(t[0].x, 0.5f);
    EXPECT_FLOAT_EQ(t[0].y, 0.5f);
    // An inner tangent is half the step between the two neighbours: 0.5 × ((2, 0) − (0, 0)) = (1,
    // 0). The point itself plays no part in it.
    EXPECT_FLOAT_EQ(t[1].x, 1.0f);
    EXPECT_FLOAT_EQ(t[1].y, 0.0f);
    EXPECT_FLOAT_EQ(t[2].x, 0.5f);
    EXPECT_FLOAT_EQ(t[2].y, -0.5f);
}

TEST(SimpleSplineTest, ClosedSplineSharesTheFirstTangent) {
    PUSimpleSpline spline;
    // The spline counts as closed because the first and last points are equal; no flag is set.
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 0, 0)}) spline.addPoint(p);
    const auto& t = spline.getTangents();
    // 0.5 (P1 − P[n−2]) for the first, the same for the last.
    EXPECT_FLOAT_EQ(t[0].x, 0.0f);
    // With n = 4, P[n−2] is (1, 1), so the tangent is 0.5 × ((1, 0) − (1, 1)) = (0, −0.5).
    EXPECT_FLOAT_EQ(t[0].y, -0.5f);
    EXPECT_FLOAT_EQ(t[3].x, t[0].x);
    EXPECT_FLOAT_EQ(t[3].y, t[0].y);
}

TEST(SimpleSplineTest, OnePointKeepsNoTangentsAndInterpolatesToIt) {
    PUSimpleSpline spline;
    spline.addPoint(Vec3(3, 4, 5));
    EXPECT_TRUE(spline.getTangents().empty());
    // With no tangents stored, interpolate has to return the point without reading any, whatever t
    // is.
    const Vec3 p = spline.interpolate(0.7f);
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
}

// Whatever t or index a caller passes, the spline answers one of its points
// or a point between two of them: never a read outside the points.
struct HeldCase {
    const char* name;
    float t;
    unsigned int fromIndex;  // for the segment form; kWhole for the whole spline
    float expectedX;
};
// The largest unsigned value marks the whole-spline rows. It differs from the indices under test,
// so 4000000000 still reaches the segment form.
constexpr unsigned int kWhole = ~0u;

class SplineHeldToItsPoints : public ::testing::TestWithParam<HeldCase> {};

TEST_P(SplineHeldToItsPoints, AnswersAnEndPoint) {
    PUSimpleSpline spline;
    for (float x : {10.0f, 20.0f, 30.0f}) spline.addPoint(Vec3(x, 0, 0));
    const HeldCase& c = GetParam();
    const Vec3 p = c.fromIndex == kWhole ? spline.interpolate(c.t) : spline.interpolate(c.fromIndex, c.t);
    EXPECT_FLOAT_EQ(p.x, c.expectedX);
}

// On the whole spline t = 0.5 lands on the second of three points, 20. In the segment form t is
// held within its own segment: NaN from index 1 gives that segment's start, 20, and t = 7 from
// index 0 gives its end, also 20. Index 2 is the last point and has no segment after it, so t no
// longer matters and the answer is 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplineHeldToItsPoints,
    mosaic_params::Values(HeldCase{"Negative", -0.5f, kWhole, 10.0f}, HeldCase{"FarNegative", -1e30f, kWhole, 10.0f},
                      HeldCase{"MinusInfinity", -INFINITY, kWhole, 10.0f},
                      HeldCase{"NaN", std::nanf(""), kWhole, 10.0f}, HeldCase{"PastOne", 32.0f, kWhole, 30.0f},
                      HeldCase{"Infinity", INFINITY, kWhole, 30.0f}, HeldCase{"Half", 0.5f, kWhole, 20.0f},
                      HeldCase{"SegmentPastTheLast", 0.5f, 2, 30.0f},
                      HeldCase{"SegmentFarPast", 0.5f, 4000000000u, 30.0f},
                      HeldCase{"SegmentNegativeT", -3.0f, 0, 10.0f}, HeldCase{"SegmentNaN", std::nanf(""), 1, 20.0f},
                      HeldCase{"SegmentPastOne", 7.0f, 0, 20.0f}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

TEST(SimpleSplineTest, AnEmptySplineAnswersTheOrigin) {
    PUSimpleSpline spline;
    for (float t : {-1.0f, 0.0f, 0.5f, 2.0f}) {
        EXPECT_EQ(spline.interpolate(t), Vec3()) << t;
        // Index 3 lies past the end of an empty spline, so the emptiness must be dealt with before
        // any point is indexed.
        EXPECT_EQ(spline.interpolate(3u, t), Vec3()) << t;
    }
}

// The fraction of life every affector reads, from a life that a script can
// make negative, NaN or grown past its total.
struct FractionCase {
    const char* name;
    float age;
    float total;
    float expected;
};

class LifeFractions : public ::testing::TestWithParam<FractionCase> {};

TEST_P(LifeFractions, StayWithinZeroAndOne) {
    PUParticle3D particle;
    particle.totalTimeToLive = GetParam().total;
    EXPECT_FLOAT_EQ(particle.lifeFraction(GetParam().age), GetParam().expected);
}

// The plain quotients would be 1 / 4 = 0.25, −128 / 4 = −32, 0.05 / −0.001 = −50 and 9 / 4 = 2.25;
// those outside the range are held to 0 or 1. A total of zero counts as a life already over and
// gives 1, while a NaN age counts as the start and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeFractions,
    mosaic_params::Values(FractionCase{"Middle", 1.0f, 4.0f, 0.25f}, FractionCase{"Born", 0.0f, 4.0f, 0.0f},
                      FractionCase{"LifeGrownPastItsTotal", -128.0f, 4.0f, 0.0f},
                      FractionCase{"NegativeLife", 0.05f, -0.001f, 0.0f}, FractionCase{"PastTheEnd", 9.0f, 4.0f, 1.0f},
                      FractionCase{"NoLife", 3.0f, 0.0f, 1.0f}, FractionCase{"NaNAge", std::nanf(""), 4.0f, 0.0f},
                      FractionCase{"InfiniteAge", INFINITY, 4.0f, 1.0f}),
    [](const ::testing::TestParamInfo<FractionCase>& info) { return std::string(info.param.name); });

TEST(SimpleSplineTest, HoldsAtMostSixteenBitsOfPoints) {
    PUSimpleSpline spline;
    // ASSERT rather than EXPECT, so that a refused point ends the test at once instead of
    // reporting thousands of failures.
    for (unsigned int i = 0; i < PUSimpleSpline::MAX_POINTS; ++i) ASSERT_TRUE(spline.addPoint(Vec3(float(i), 0, 0)));
    EXPECT_FALSE(spline.addPoint(Vec3(-1, -1, -1)));
    EXPECT_EQ(spline.getNumPoints(), 0xFFFF);
    // Point i has x = i, so the last of 65535 points is at 65534. Had the refused point been
    // stored, the end would read −1.
    EXPECT_FLOAT_EQ(spline.interpolate(1.0f).x, 65534.0f);
    EXPECT_EQ(spline.getTangents().size(), 0xFFFFu);
}

TEST(DynamicAttributeTest, RandomUsesTheEngineDrawScaled) {
    PUDynamicAttributeRandom random;
    random.setMin(2.0f);
    random.setMax(6.0f);
    // The draw is scaled by 2^32, so 0x80000000 gives 0.5 and the value is 2 + 0.5 × (6 − 2) = 4.
    // The x passed to getValue has no influence.
    PURandom::setEngineSource([] { return 0x80000000u; });  // u = 0.5
    EXPECT_FLOAT_EQ(random.getValue(123.0f), 4.0f);
    // The source is static and outlives this test, so the lambda is taken out again. The bounds
    // that follow are equal, which makes the result independent of the draw.
    PURandom::setEngineSource({});
    random.setMin(3.0f);
    random.setMax(3.0f);
    EXPECT_FLOAT_EQ(random.getValue(), 3.0f);
    PUDynamicAttributeRandom unset;
    EXPECT_FLOAT_EQ(unset.getValue(), 0.0f);
}

TEST(DynamicAttributeTest, OscillateSineAndSquare) {
    PUDynamicAttributeOscillate sine;
    EXPECT_NEAR(sine.getValue(0.0f), 0.0f, 1e-6f);
    // With the default settings one full wave spans x = 0 to 1, so a quarter gives sin(π / 2) = 1.
    EXPECT_NEAR(sine.getValue(0.25f), 1.0f, 1e-6f);
    PUDynamicAttributeOscillate square;
    square.setOscillationType(PUDynamicAttributeOscillate::OSCT_SQUARE);
    square.setBase(10.0f);
    square.setAmplitude(2.0f);
    // Where the sine is exactly 0 the square wave takes −1.
    EXPECT_FLOAT_EQ(square.getValue(0.0f), 8.0f);
    // A type that is neither sine nor square yields plain 0; the base of 10 is not added.
    square.setOscillationType(7);
    EXPECT_FLOAT_EQ(square.getValue(0.1f), 0.0f);
}

TEST(DynamicAttributeTest, CopyToAnotherKindChangesNothing) {
    PUDynamicAttributeFixed fixed(5.0f);
    PUDynamicAttributeRandom random;
    // Equal bounds make the value 1 without a pinned source, so a 5 written by the copy would
    // show.
    random.setMin(1.0f);
    random.setMax(1.0f);
    fixed.copyAttributesTo(&random);
    EXPECT_FLOAT_EQ(random.getValue(), 1.0f);
    AttributePtr clone(fixed.clone());
    EXPECT_EQ(clone->getType(), PUDynamicAttribute::DAT_FIXED);
    EXPECT_FLOAT_EQ(clone->getValue(), 5.0f);
    PUDynamicAttributeHelper helper;
    // The third argument is the fallback for a missing attribute. When one is given, as in the
    // next call, its value wins and 42 is ignored.
    EXPECT_FLOAT_EQ(helper.evaluate(nullptr, 1.0f, 42.0f), 42.0f);
    EXPECT_FLOAT_EQ(helper.evaluate(&fixed, 1.0f, 42.0f), 5.0f);
}

struct PerpendicularCase {
    Vec3 in;
    Vec3 expected;
};

class PerpendicularTest : public ::testing::TestWithParam<PerpendicularCase> {};

TEST_P(PerpendicularTest, UnitAndOrthogonal) {
    const Vec3 p = PUUtil::perpendicular(GetParam().in);
    EXPECT_NEAR(p.x, GetParam().expected.x, 1e-6f);
    EXPECT_NEAR(p.y, GetParam().expected.y, 1e-6f);
    EXPECT_NEAR(p.z, GetParam().expected.z, 1e-6f);
}

// The expected vectors equal the cross product of the input with the x axis, scaled to unit
// length: (0, 0, 2) × (1, 0, 0) = (0, 2, 0), which becomes (0, 1, 0). For the x axis itself that
// product is zero, and the expected vector is its product with the y axis.
INSTANTIATE_TEST_SUITE_P(Axes, PerpendicularTest,
                         mosaic_params::Values(PerpendicularCase{Vec3(1, 0, 0), Vec3(0, 0, 1)},
                                           PerpendicularCase{Vec3(0, 1, 0), Vec3(0, 0, -1)},
                                           PerpendicularCase{Vec3(0, 0, 2), Vec3(0, 1, 0)}));

TEST(PUUtilTest, RandomDeviationTurnsByTheAngle) {
    testing::PinnedRand rand({0, 1 << 29});
    const Vec3 direction(0, 1, 0);
    EXPECT_FLOAT_EQ(PUUtil::randomDeviation(direction, Vec3(), 0.0f).y, 1.0f);
    // A zero up falls back to the perpendicular; the result keeps the length
    // and makes exactly the angle with the direction.
    const Vec3 turned = PUUtil::randomDeviation(direction * 3.0f, Vec3(), 0.5f);
    EXPECT_NEAR(turned.length(), 3.0f, 1e-5f);
    // The turned vector has length 3, so it must be normalised first: 3 × cos 0.5 ≈ 2.63 is
    // outside the domain of acos and would give NaN.
    EXPECT_NEAR(std::acos(turned.getNormalized().dot(direction)), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace mosaic
