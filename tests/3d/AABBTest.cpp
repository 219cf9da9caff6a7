#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/foundation/Mat4.h"

namespace mosaic {
namespace aabb_test {

void aabbTestExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 0.0f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(AABBTest, ANewBoxIsTheSentinelBoxAndMergingIntoItGivesTheOtherBox) {
    AABB empty;
    aabbTestExpectVec(empty.min, Vec3(99999.0f, 99999.0f, 99999.0f));
    aabbTestExpectVec(empty.max, Vec3(-99999.0f, -99999.0f, -99999.0f));

    const AABB other(Vec3(-1.0f, 2.0f, -3.0f), Vec3(4.0f, 5.0f, 6.0f));
    empty.merge(other);
    aabbTestExpectVec(empty.min, other.min);
    aabbTestExpectVec(empty.max, other.max);
}

TEST(AABBTest, OnePointMakesTheEmptyBoxDegenerateAtThatPoint) {
    AABB box;
    const Vec3 point(1.5f, -2.0f, 3.25f);
    box.updateMinMax(&point, 1);
    aabbTestExpectVec(box.min, point);
    aabbTestExpectVec(box.max, point);
}

TEST(AABBTest, PointsGrowTheBoxWithoutResettingIt) {
    AABB box(Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f));
    const Vec3 points[] = {Vec3(0.5f, 0.5f, 0.5f), Vec3(-2.0f, 0.5f, 3.0f), Vec3(0.5f, 7.0f, -1.0f)};
    box.updateMinMax(points, 3);
    aabbTestExpectVec(box.min, Vec3(-2.0f, 0.0f, -1.0f));
    aabbTestExpectVec(box.max, Vec3(1.0f, 7.0f, 3.0f));
}

class AABBNonPositiveCountTest : public ::testing::TestWithParam<int> {};

TEST_P(AABBNonPositiveCountTest, LeavesTheBoxUnchanged) {
    AABB box(Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f));
    const Vec3 far(100.0f, 100.0f, 100.0f);
    box.updateMinMax(&far, GetParam());
    aabbTestExpectVec(box.min, Vec3(0.0f, 0.0f, 0.0f));
    aabbTestExpectVec(box.max, Vec3(1.0f, 1.0f, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(Counts, AABBNonPositiveCountTest, mosaic_params::Values(0, -1, -8));

TEST(AABBTest, CornersFollowTheMaxZFaceThenTheMinZFace) {
    const AABB box(Vec3(1.0f, 2.0f, 3.0f), Vec3(4.0f, 5.0f, 6.0f));
    Vec3 corners[8];
    box.getCorners(corners);
    const Vec3 expected[8] = {Vec3(1, 5, 6), Vec3(1, 2, 6), Vec3(4, 2, 6), Vec3(4, 5, 6),
                              Vec3(4, 5, 3), Vec3(4, 2, 3), Vec3(1, 2, 3), Vec3(1, 5, 3)};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        aabbTestExpectVec(corners[i], expected[i]);
    }
    aabbTestExpectVec(box.getCenter(), Vec3(2.5f, 3.5f, 4.5f));
}

TEST(AABBTest, CornersAreTakenAsGivenWithoutReordering) {
    AABB box(Vec3(1.0f, 1.0f, 1.0f), Vec3(0.0f, 0.0f, 0.0f));
    aabbTestExpectVec(box.min, Vec3(1.0f, 1.0f, 1.0f));
    box.set(Vec3(5.0f, 5.0f, 5.0f), Vec3(-5.0f, -5.0f, -5.0f));
    aabbTestExpectVec(box.min, Vec3(5.0f, 5.0f, 5.0f));
    aabbTestExpectVec(box.max, Vec3(-5.0f, -5.0f, -5.0f));
    box.reset();
    aabbTestExpectVec(box.min, Vec3(99999.0f, 99999.0f, 99999.0f));
}

struct AABBIntersectCase {
    const char* name;
    AABB other;
    bool expected;
};

// Test names in the listing, not object bytes.
void PrintTo(const AABBIntersectCase& c, std::ostream* os) { *os << c.name; }

class AABBIntersectTest : public ::testing::TestWithParam<AABBIntersectCase> {};

TEST_P(AABBIntersectTest, AgainstTheUnitBoxBothWays) {
    const AABB unit(Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f));
    const AABBIntersectCase& c = GetParam();
    EXPECT_EQ(unit.intersects(c.other), c.expected);
    EXPECT_EQ(c.other.intersects(unit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AABBIntersectTest,
    mosaic_params::Values(
        AABBIntersectCase{"Overlapping", AABB(Vec3(0.5f, 0.5f, 0.5f), Vec3(2.0f, 2.0f, 2.0f)), true},
        AABBIntersectCase{"Inside", AABB(Vec3(0.25f, 0.25f, 0.25f), Vec3(0.75f, 0.75f, 0.75f)), true},
        AABBIntersectCase{"SharingAFace", AABB(Vec3(1.0f, 0.0f, 0.0f), Vec3(2.0f, 1.0f, 1.0f)), true},
        AABBIntersectCase{"SharingAnEdge", AABB(Vec3(1.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 1.0f)), true},
        AABBIntersectCase{"SharingACorner", AABB(Vec3(1.0f, 1.0f, 1.0f), Vec3(2.0f, 2.0f, 2.0f)), true},
        AABBIntersectCase{"ApartInX", AABB(Vec3(1.01f, 0.0f, 0.0f), Vec3(2.0f, 1.0f, 1.0f)), false},
        AABBIntersectCase{"ApartInYOnly", AABB(Vec3(0.0f, -3.0f, 0.0f), Vec3(1.0f, -0.01f, 1.0f)), false},
        AABBIntersectCase{"ApartInZOnly", AABB(Vec3(0.0f, 0.0f, 1.5f), Vec3(1.0f, 1.0f, 2.0f)), false}),
    [](const ::testing::TestParamInfo<AABBIntersectCase>& info) { return info.param.name; });

struct AABBContainCase {
    const char* name;
    Vec3 point;
    bool expected;
};

// Test names in the listing, not object bytes.
void PrintTo(const AABBContainCase& c, std::ostream* os) { *os << c.name; }

class AABBContainTest : public ::testing::TestWithParam<AABBContainCase> {};

TEST_P(AABBContainTest, BoundariesBelongToTheBox) {
    const AABB box(Vec3(-1.0f, 0.0f, 2.0f), Vec3(1.0f, 3.0f, 4.0f));
    EXPECT_EQ(box.containPoint(GetParam().point), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AABBContainTest,
                         mosaic_params::Values(AABBContainCase{"Inside", Vec3(0.0f, 1.0f, 3.0f), true},
                                           AABBContainCase{"OnAFace", Vec3(1.0f, 1.0f, 3.0f), true},
                                           AABBContainCase{"OnTheMinCorner", Vec3(-1.0f, 0.0f, 2.0f), true},
                                           AABBContainCase{"PastX", Vec3(1.001f, 1.0f, 3.0f), false},
                                           AABBContainCase{"BelowY", Vec3(0.0f, -0.001f, 3.0f), false},
                                           AABBContainCase{"PastZ", Vec3(0.0f, 1.0f, 4.5f), false}),
                         [](const ::testing::TestParamInfo<AABBContainCase>& info) { return info.param.name; });

TEST(AABBTest, TranslationMovesTheBox) {
    AABB box(Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f));
    Mat4 move;
    Mat4::createTranslation(5.0f, 0.0f, 0.0f, &move);
    box.transform(move);
    aabbTestExpectVec(box.min, Vec3(5.0f, 0.0f, 0.0f), 1e-6f);
    aabbTestExpectVec(box.max, Vec3(6.0f, 1.0f, 1.0f), 1e-6f);
}

TEST(AABBTest, RotationWidensTheBoxToHoldTheRotatedCorners) {
    AABB box(Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f));
    Mat4 turn;
    Mat4::createRotationY(static_cast<float>(M_PI / 4.0), &turn);
    box.transform(turn);
    const float diagonal = std::sqrt(2.0f);
    // Whichever way the rotation turns, x and z each span the face diagonal
    // and y is untouched.
    EXPECT_NEAR(box.max.x - box.min.x, diagonal, 1e-5f);
    EXPECT_NEAR(box.max.z - box.min.z, diagonal, 1e-5f);
    EXPECT_NEAR(box.min.y, 0.0f, 1e-6f);
    EXPECT_NEAR(box.max.y, 1.0f, 1e-6f);
    // One of the two horizontal ranges starts at the origin corner, the other is centred on it.
    const bool xFromOrigin = std::fabs(box.min.x) < 1e-5f;
    if (xFromOrigin) {
        EXPECT_NEAR(box.min.z, -diagonal / 2.0f, 1e-5f);
    } else {
        EXPECT_NEAR(box.min.x, -diagonal / 2.0f, 1e-5f);
        EXPECT_NEAR(box.min.z, 0.0f, 1e-5f);
    }
}

TEST(AABBTest, TransformingTheEmptyBoxDoesNotKeepItEmpty) {
    AABB box;
    box.transform(Mat4::IDENTITY);
    // The sentinel corners are swapped round by the rebuild.
    aabbTestExpectVec(box.min, Vec3(-99999.0f, -99999.0f, -99999.0f));
    aabbTestExpectVec(box.max, Vec3(99999.0f, 99999.0f, 99999.0f));
}

}  // namespace aabb_test
}  // namespace mosaic
