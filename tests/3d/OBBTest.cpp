/*
 * Checks an oriented box against answers worked out by hand: corner order, axes and normals by
 * index, the overlap test and the projection onto an axis. Small builders make axis-aligned boxes
 * or cubes turned by 45 degrees, which keeps the expected numbers simple. The overlap cases form
 * one table, and a single test body runs each row in both directions.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/3d/OBB.h"

namespace mosaic {
namespace obb_test {

// A box with both descriptions filled consistently.
OBB obbTestBox(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents) {
    // The half sizes are stored twice, as extents and as axes scaled by them: x axis (1, 0, 0)
    // with extents.x = 2 gives extentX = (2, 0, 0). Axes are not normalised here.
    OBB box;
    box.center = center;
    box.xAxis = xAxis;
    box.yAxis = yAxis;
    box.zAxis = zAxis;
    box.extents = extents;
    box.extentX = xAxis * extents.x;
    box.extentY = yAxis * extents.y;
    box.extentZ = zAxis * extents.z;
    return box;
}

OBB obbTestAxisAligned(const Vec3& center, const Vec3& extents) {
    return obbTestBox(center, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), extents);
}

// A tolerance of 0 demands exact equality, and a NaN component fails at any tolerance.
void obbTestExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(OBBTest, CornersOfAnAxisAlignedBoxMatchTheBoxOrder) {
    const OBB box = obbTestAxisAligned(Vec3(10.0f, 20.0f, 30.0f), Vec3(1.0f, 2.0f, 3.0f));
    Vec3 corners[8];
    box.getCorners(corners);
    // With centre (10, 20, 30) and extents (1, 2, 3), the first four corners are the z = 33 face
    // and the last four the z = 27 face. The second face starts at (+x, +y), not at (-x, +y), so
    // it does not repeat the order of the first.
    const Vec3 expected[8] = {Vec3(9, 22, 33), Vec3(9, 18, 33), Vec3(11, 18, 33), Vec3(11, 22, 33),
                              Vec3(11, 22, 27), Vec3(11, 18, 27), Vec3(9, 18, 27), Vec3(9, 22, 27)};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        obbTestExpectVec(corners[i], expected[i]);
    }
}

TEST(OBBTest, EdgeAxesAndFaceNormalsAreUnitVectorsAndZeroOutsideZeroToTwo) {
    const OBB box = obbTestAxisAligned(Vec3(0.0f, 0.0f, 0.0f), Vec3(2.0f, 3.0f, 4.0f));
    obbTestExpectVec(box.getEdgeAxis(0), Vec3(1, 0, 0));
    obbTestExpectVec(box.getEdgeAxis(1), Vec3(0, 1, 0));
    obbTestExpectVec(box.getEdgeAxis(2), Vec3(0, 0, 1));
    // Face normals are numbered differently from edge axes: face 0 is +z, face 1 is +x and face 2
    // is -y.
    obbTestExpectVec(box.getFaceNormal(0), Vec3(0, 0, 1));
    obbTestExpectVec(box.getFaceNormal(1), Vec3(1, 0, 0));
    obbTestExpectVec(box.getFaceNormal(2), Vec3(0, -1, 0));
    for (int index : {-1, 3}) {
        SCOPED_TRACE(index);
        obbTestExpectVec(box.getEdgeAxis(index), Vec3(0, 0, 0), 0.0f);
        obbTestExpectVec(box.getFaceNormal(index), Vec3(0, 0, 0), 0.0f);
    }
}

TEST(OBBTest, TheAllZeroBoxSitsAtTheOriginAndMeetsOnlyBoxesHoldingIt) {
    const OBB zero;
    Vec3 corners[8];
    zero.getCorners(corners);
    for (const Vec3& corner : corners) obbTestExpectVec(corner, Vec3(0, 0, 0), 0.0f);
    for (int i = 0; i < 3; ++i) {
        obbTestExpectVec(zero.getEdgeAxis(i), Vec3(0, 0, 0), 0.0f);
        obbTestExpectVec(zero.getFaceNormal(i), Vec3(0, 0, 0), 0.0f);
    }
    // A box of no size acts as a point: x = 0 lies within -0.5 to 1.5, exactly on the face at 1 -
    // 1 = 0, and outside a box that starts at 1.5 - 1 = 0.5.
    EXPECT_TRUE(zero.intersects(obbTestAxisAligned(Vec3(0.5f, 0.0f, 0.0f), Vec3(1, 1, 1))));
    EXPECT_TRUE(zero.intersects(obbTestAxisAligned(Vec3(1.0f, 0.0f, 0.0f), Vec3(1, 1, 1)))) << "origin on a face";
    EXPECT_FALSE(zero.intersects(obbTestAxisAligned(Vec3(1.5f, 0.0f, 0.0f), Vec3(1, 1, 1))));
}

struct OBBIntersectCase {
    const char* name;
    OBB a;
    OBB b;
    bool expected;
};

// Test names in the listing, not object bytes.
void PrintTo(const OBBIntersectCase& c, std::ostream* os) { *os << c.name; }

class OBBIntersectTest : public ::testing::TestWithParam<OBBIntersectCase> {};

TEST_P(OBBIntersectTest, BothWays) {
    const OBBIntersectCase& c = GetParam();
    // The answer must not depend on which box is the receiver.
    EXPECT_EQ(c.a.intersects(c.b), c.expected);
    EXPECT_EQ(c.b.intersects(c.a), c.expected);
}

const float obbTestHalfRoot2 = std::sqrt(2.0f) / 2.0f;

// A unit-half cube turned 45 degrees about z: an edge parallel to z reaches x = sqrt(2).
OBB obbTestTurnedAboutZ(float centerX) {
    const float s = obbTestHalfRoot2;
    return obbTestBox(Vec3(centerX, 0, 0), Vec3(s, s, 0), Vec3(-s, s, 0), Vec3(0, 0, 1), Vec3(1, 1, 1));
}

// A unit-half cube turned 45 degrees about y: an edge parallel to y reaches x = centre - sqrt(2).
OBB obbTestTurnedAboutY(float centerX) {
    const float s = obbTestHalfRoot2;
    return obbTestBox(Vec3(centerX, 0, 0), Vec3(s, 0, -s), Vec3(0, 1, 0), Vec3(s, 0, s), Vec3(1, 1, 1));
}

// Touching counts as meeting: centres 2 apart equal the half sizes 1 + 1, while 2.01 is apart. On
// the cross axis each turned cube reaches sqrt(2), so the limit is about 2.83, between the 2.5 and
// 3.0 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OBBIntersectTest,
    mosaic_params::Values(
        OBBIntersectCase{"Identical", obbTestAxisAligned(Vec3(1, 2, 3), Vec3(1, 2, 3)),
                         obbTestAxisAligned(Vec3(1, 2, 3), Vec3(1, 2, 3)), true},
        OBBIntersectCase{"FacesTouch", obbTestAxisAligned(Vec3(0, 0, 0), Vec3(1, 1, 1)),
                         obbTestAxisAligned(Vec3(2, 0, 0), Vec3(1, 1, 1)), true},
        OBBIntersectCase{"FacesApart", obbTestAxisAligned(Vec3(0, 0, 0), Vec3(1, 1, 1)),
                         obbTestAxisAligned(Vec3(2.01f, 0, 0), Vec3(1, 1, 1)), false},
        OBBIntersectCase{"TurnedBoxApartOnItsOwnFace", obbTestTurnedAboutZ(0.0f),
                         obbTestAxisAligned(Vec3(0, 0, 2.5f), Vec3(1, 1, 1)), false},
        // Every face normal of both boxes overlaps; only the cross product of
        // the z edge of one and the y edge of the other (the x axis) separates.
        OBBIntersectCase{"EdgesCloseOnTheCrossAxis", obbTestTurnedAboutZ(0.0f), obbTestTurnedAboutY(2.5f), true},
        OBBIntersectCase{"ApartOnlyOnAnEdgeCrossAxis", obbTestTurnedAboutZ(0.0f), obbTestTurnedAboutY(3.0f),
                         false}),
    [](const ::testing::TestParamInfo<OBBIntersectCase>& info) { return info.param.name; });

TEST(OBBTest, ProjectionRangeScalesByTheAxisLength) {
    const OBB box = obbTestAxisAligned(Vec3(3, 0, 0), Vec3(1, 1, 1));
    float min = 0.0f, max = 0.0f;
    box.getProjectionRange(box, Vec3(1, 0, 0), min, max);
    EXPECT_FLOAT_EQ(min, 2.0f);
    EXPECT_FLOAT_EQ(max, 4.0f);
    // Doubling the axis makes the range four times as large: corners at x = 2 and x = 4 give dot
    // products 4 and 8, and the expected 8 and 16 contain the length 2 once more.
    box.getProjectionRange(box, Vec3(2, 0, 0), min, max);
    EXPECT_FLOAT_EQ(min, 8.0f);
    EXPECT_FLOAT_EQ(max, 16.0f);
    // A zero axis has to give the range 0 to 0, not NaN.
    box.getProjectionRange(box, Vec3(0, 0, 0), min, max);
    EXPECT_FLOAT_EQ(min, 0.0f);
    EXPECT_FLOAT_EQ(max, 0.0f);
}

}  // namespace obb_test
}  // namespace mosaic
