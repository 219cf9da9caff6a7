/*
 * Checks rays, planes and view frustums against values that can be worked out by hand. Rays are
 * shot at an axis-aligned box and at oriented boxes, with one rule for the distance output shared
 * by both tables. Planes are built from unscaled normals and asked on which side a point lies.
 * Frustums are built from a camera first and then asked whether a box is outside, with the near
 * and far planes switched on and off. The frustum tests share a fixture that empties the
 * autorelease pool after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/3d/AABB.h"
#include "engine/3d/Frustum.h"
#include "engine/3d/OBB.h"
#include "engine/3d/Plane.h"
#include "engine/3d/Ray.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Mat4.h"
#include "engine/scene/Camera.h"

namespace mosaic {
namespace ray_plane_frustum_test {

void rayTestExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ------------------------------------------------------------------ Ray

TEST(RayTest, DefaultsAndEverySetterNormalise) {
    Ray ray;
    EXPECT_EQ(ray.origin, Vec3(0, 0, 0));
    EXPECT_EQ(ray.direction, Vec3(0, 0, 1));

    ray.set(Vec3(1, 2, 3), Vec3(0, 0, 10));
    EXPECT_EQ(ray.origin, Vec3(1, 2, 3));
    rayTestExpectVec(ray.direction, Vec3(0, 0, 1));

    // Writing the member directly skips the normalising, so the copy constructor has to do it: (3,
    // 4, 0) has length 5 and becomes (0.6, 0.8, 0).
    Ray unnormalised;
    unnormalised.direction = Vec3(3, 4, 0);
    const Ray copy(unnormalised);
    rayTestExpectVec(copy.direction, Vec3(0.6f, 0.8f, 0));

    const Ray built(Vec3(0, 0, 0), Vec3(0, -2, 0));
    rayTestExpectVec(built.direction, Vec3(0, -1, 0));
}

TEST(RayTest, TransformMovesTheOriginAndTurnsTheDirection) {
    // The origin (1, 0, 0) is scaled to (3, 0, 0), turned to (0, 3, 0) and moved to (0, 8, 0). The
    // direction takes the turn but not the translation, and comes out at unit length.
    Ray ray(Vec3(1, 0, 0), Vec3(1, 0, 0));
    Mat4 m;
    Mat4::createTranslation(Vec3(0, 5, 0), &m);
    Mat4 rotation;
    Mat4::createRotationZ(static_cast<float>(M_PI) / 2.0f, &rotation);
    Mat4 scale;
    Mat4::createScale(3, 3, 3, &scale);
    m = m * rotation * scale;  // scale, then rotate, then translate
    ray.transform(m);
    rayTestExpectVec(ray.origin, Vec3(0, 8, 0));
    rayTestExpectVec(ray.direction, Vec3(0, 1, 0));  // the scale does not survive
}

// A hit from outside reports the distance to the entry point, a miss reports 0, and a hit from
// inside leaves the output alone.
struct RayBoxCase {
    // gtest makes this part of the test name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool hit;
    float distance;  // expected output; kRayUntouched: left as it was
};

// Preset for the output. It is negative, unlike the distances expected in the tables, so an
// unwritten output cannot pass for a result.
constexpr float kRayUntouched = -42.0f;

void PrintTo(const RayBoxCase& c, std::ostream* out) { *out << c.name; }

class RayAabbTest : public ::testing::TestWithParam<RayBoxCase> {};

TEST_P(RayAabbTest, HitsTheNearestFace) {
    const RayBoxCase& c = GetParam();
    const AABB box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    const Ray ray(c.origin, c.direction);
    float distance = kRayUntouched;
    EXPECT_EQ(ray.intersects(box, &distance), c.hit);
    EXPECT_NEAR(distance, c.distance, 1e-4f);
    EXPECT_EQ(ray.intersects(box, nullptr), c.hit) << "the distance is optional";
}

const float kRaySqrt3 = std::sqrt(3.0f);

// The ray normalises its direction, so the diagonal row expects world length: 4 along each axis is
// 4 * sqrt(3), about 6.93. The oblique row climbs 2 in y for each 1 in x and passes y = 1 at x =
// -3, before the box begins at x = -1. A ray starting on a face hits at distance 0 when it points
// in and misses when it points out.
INSTANTIATE_TEST_SUITE_P(
    Ray, RayAabbTest,
    mosaic_params::Values(
        RayBoxCase{"originInside", Vec3(0, 0, 0), Vec3(0, 0, 1), true, kRayUntouched},
        RayBoxCase{"inFrontMinZ", Vec3(0, 0, -5), Vec3(0, 0, 1), true, 4.0f},
        RayBoxCase{"inFrontMaxX", Vec3(7, 0.5f, 0.5f), Vec3(-1, 0, 0), true, 6.0f},
        RayBoxCase{"inFrontMaxY", Vec3(0, 3, 0), Vec3(0, -1, 0), true, 2.0f},
        RayBoxCase{"behindOrigin", Vec3(0, 0, 5), Vec3(0, 0, 1), false, 0.0f},
        RayBoxCase{"pointingAway", Vec3(0, 0, -5), Vec3(0, 0, -1), false, 0.0f},
        RayBoxCase{"parallelOutsideSlab", Vec3(-5, 2, 0), Vec3(1, 0, 0), false, 0.0f},
        RayBoxCase{"parallelInsideSlab", Vec3(-5, 0.5f, 0.5f), Vec3(1, 0, 0), true, 4.0f},
        RayBoxCase{"originOnFacePointingIn", Vec3(-1, 0, 0), Vec3(1, 0, 0), true, 0.0f},
        RayBoxCase{"originOnFacePointingOut", Vec3(-1, 0, 0), Vec3(-1, 0, 0), false, 0.0f},
        RayBoxCase{"grazesTheMaxYEdge", Vec3(-5, 1, 0), Vec3(1, 0, 0), true, 4.0f},
        RayBoxCase{"passesJustAbove", Vec3(-5, 1.001f, 0), Vec3(1, 0, 0), false, 0.0f},
        RayBoxCase{"diagonalIntoTheCorner", Vec3(-5, -5, -5), Vec3(1, 1, 1), true, 4.0f * kRaySqrt3},
        RayBoxCase{"obliqueMissesPastTheCorner", Vec3(-5, -3, 0), Vec3(1, 2, 0), false, 0.0f}),
    [](const ::testing::TestParamInfo<RayBoxCase>& info) { return std::string(info.param.name); });

// Fills the axes with extents and also the scaled half-axis vectors, so both descriptions agree.
// Axes are not normalised, which lets one row below use axes of length 2.
OBB rayTestObb(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents) {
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

struct RayObbCase {
    const char* name;
    OBB box;
    Vec3 origin;
    Vec3 direction;
    bool hit;
    float distance;
};

void PrintTo(const RayObbCase& c, std::ostream* out) { *out << c.name; }

// Oriented boxes follow the same output rule as the axis-aligned one; here each row brings its own
// box.
class RayObbTest : public ::testing::TestWithParam<RayObbCase> {};

TEST_P(RayObbTest, TestsInTheBoxFrame) {
    const RayObbCase& c = GetParam();
    const Ray ray(c.origin, c.direction);
    float distance = kRayUntouched;
    EXPECT_EQ(ray.intersects(c.box, &distance), c.hit);
    EXPECT_NEAR(distance, c.distance, 1e-4f);
}

const float kRayHalfSqrt2 = std::sqrt(0.5f);
const Vec3 kRayX(1, 0, 0), kRayY(0, 1, 0), kRayZ(0, 0, 1);

INSTANTIATE_TEST_SUITE_P(
    Ray, RayObbTest,
    mosaic_params::Values(
        RayObbCase{"axisAlignedAhead", rayTestObb(Vec3(10, 0, 0), kRayX, kRayY, kRayZ, Vec3(1, 2, 3)), Vec3(0, 0, 0),
                   Vec3(1, 0, 0), true, 9.0f},
        RayObbCase{"axisAlignedBehind", rayTestObb(Vec3(-10, 0, 0), kRayX, kRayY, kRayZ, Vec3(1, 2, 3)),
                   Vec3(0, 0, 0), Vec3(1, 0, 0), false, 0.0f},
        // Turned 45 degrees about z: the diamond reaches y = 1.2 near x = 0,
        // which the unturned box of the same extents does not.
        RayObbCase{"turnedBoxReachesFarther",
                   rayTestObb(Vec3(0, 0, 0), Vec3(kRayHalfSqrt2, kRayHalfSqrt2, 0), Vec3(-kRayHalfSqrt2, kRayHalfSqrt2, 0),
                              kRayZ, Vec3(1, 1, 1)),
                   Vec3(-5, 1.2f, 0), Vec3(1, 0, 0), true, 5.0f - (std::sqrt(2.0f) - 1.2f)},
        RayObbCase{"unturnedBoxMisses", rayTestObb(Vec3(0, 0, 0), kRayX, kRayY, kRayZ, Vec3(1, 1, 1)),
                   Vec3(-5, 1.2f, 0), Vec3(1, 0, 0), false, 0.0f},
        RayObbCase{"originInsideTurnedBox",
                   rayTestObb(Vec3(3, 3, 3), Vec3(kRayHalfSqrt2, kRayHalfSqrt2, 0), Vec3(-kRayHalfSqrt2, kRayHalfSqrt2, 0),
                              kRayZ, Vec3(1, 1, 1)),
                   Vec3(3, 3.5f, 3), Vec3(0, 0, 1), true, kRayUntouched},
        // Axes of length 2: the distance is measured in the box's own units.
        RayObbCase{"distanceInTheLocalFrame", rayTestObb(Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(0, 2, 0), Vec3(0, 0, 2),
                                                         Vec3(1, 1, 1)),
                   Vec3(-10, 0, 0), Vec3(1, 0, 0), true, 4.0f},
        // A flat box has no inverse frame; far away from the ray it must
        // not count as hit.
        RayObbCase{"flatBoxFarAway", rayTestObb(Vec3(100, 0, 0), kRayX, kRayY, Vec3(0, 0, 0), Vec3(1, 1, 1)),
                   Vec3(-100, 0, -5), Vec3(0, 0, 1), false, 0.0f},
        RayObbCase{"allZeroBox", OBB(), Vec3(0, 0, -5), Vec3(0, 0, 1), false, 0.0f}),
    [](const ::testing::TestParamInfo<RayObbCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ Plane

TEST(PlaneTest, InitScalesNormalAndDistanceTogether) {
    Plane plane;
    EXPECT_EQ(plane.normal, Vec3(0, 0, 1));
    EXPECT_EQ(plane.dist, 0.0f);
    // Normal and distance are both divided by the normal's length: (0, 0, 2) with 4 becomes (0, 0,
    // 1) with 2, which is still the plane z = 2. In the next call the length is 5, so 10 becomes
    // 2.
    plane.initPlane(Vec3(0, 0, 2), 4);
    EXPECT_EQ(plane.normal, Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(plane.dist, 2.0f);
    plane.initPlane(Vec3(3, 0, 4), 10);
    rayTestExpectVec(plane.normal, Vec3(0.6f, 0, 0.8f));
    EXPECT_FLOAT_EQ(plane.dist, 2.0f);
}

TEST(PlaneTest, ZeroNormalLeavesAPlaneThatClassifiesNothing) {
    Plane plane;
    // A zero normal has no unit form, and dividing by its length would give NaN. The plane must
    // stay free of NaN and answer ON_PLANE for both points.
    plane.initPlane(Vec3(0, 0, 0), 5);
    EXPECT_FALSE(std::isnan(plane.normal.x) || std::isnan(plane.dist));
    EXPECT_EQ(plane.getSide(Vec3(100, -100, 7)), PlaneSide::ON_PLANE);
    EXPECT_EQ(plane.getSide(Vec3(0, 0, 0)), PlaneSide::ON_PLANE);
}

struct PlaneSideCase {
    const char* name;
    Vec3 normal;
    float dist;
    Vec3 point;
    PlaneSide side;
};

void PrintTo(const PlaneSideCase& c, std::ostream* out) { *out << c.name; }

class PlaneSideTest : public ::testing::TestWithParam<PlaneSideCase> {};

TEST_P(PlaneSideTest, ClassifiesBySignedDistance) {
    const PlaneSideCase& c = GetParam();
    Plane plane;
    plane.initPlane(c.normal, c.dist);
    EXPECT_EQ(plane.getSide(c.point), c.side);
}

// The side follows the sign of normal . point - dist after scaling. In the negativeNormal row (-1,
// 0, 0) . (-4, 0, 0) = 4, and 4 - 3 = 1 is in front. A NaN coordinate gives a distance neither
// above nor below zero, which has to count as on the plane.
INSTANTIATE_TEST_SUITE_P(
    Plane, PlaneSideTest,
    mosaic_params::Values(PlaneSideCase{"aboveScaledPlane", Vec3(0, 0, 2), 4, Vec3(0, 0, 3), PlaneSide::IN_FRONT},
                      PlaneSideCase{"onScaledPlane", Vec3(0, 0, 2), 4, Vec3(0, 0, 2), PlaneSide::ON_PLANE},
                      PlaneSideCase{"belowScaledPlane", Vec3(0, 0, 2), 4, Vec3(0, 0, 0), PlaneSide::BEHIND},
                      PlaneSideCase{"offAxisStillOn", Vec3(0, 0, 2), 4, Vec3(50, -50, 2), PlaneSide::ON_PLANE},
                      PlaneSideCase{"obliqueInFront", Vec3(1, 1, 0), 0, Vec3(1, 0, 0), PlaneSide::IN_FRONT},
                      PlaneSideCase{"obliqueBehind", Vec3(1, 1, 0), 0, Vec3(-1, -0.5f, 0), PlaneSide::BEHIND},
                      PlaneSideCase{"obliqueOn", Vec3(1, 1, 0), 0, Vec3(1, -1, 9), PlaneSide::ON_PLANE},
                      PlaneSideCase{"negativeNormal", Vec3(-1, 0, 0), 3, Vec3(-4, 0, 0), PlaneSide::IN_FRONT},
                      PlaneSideCase{"nanPointIsOn", Vec3(0, 1, 0), 0, Vec3(0, NAN, 0), PlaneSide::ON_PLANE}),
    [](const ::testing::TestParamInfo<PlaneSideCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ Frustum

// Cameras are nodes: they need the director and the autorelease pool.
class FrustumCameraTest : public ::testing::Test {
protected:
    // The tests hold plain camera pointers and do not delete them; the pool lets go of the cameras
    // here, so no pointer may be kept for a later test.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(FrustumCameraTest, UninitialisedFrustumCullsNothing) {
    const Frustum frustum;
    EXPECT_FALSE(frustum.isInitialized());
    EXPECT_TRUE(frustum.isClipZ());
    // With no planes to test against, the answer must be to keep the box, however far away it is.
    EXPECT_FALSE(frustum.isOutOfFrustum(AABB(Vec3(1e6f, 1e6f, 1e6f), Vec3(2e6f, 2e6f, 2e6f))));
    EXPECT_FALSE(frustum.isOutOfFrustum(AABB(Vec3(-1e6f, 0, 0), Vec3(-1e5f, 1, 1))));
}

TEST_F(FrustumCameraTest, InitWithoutACameraChangesNothing) {
    Frustum frustum;
    EXPECT_FALSE(frustum.initFrustum(nullptr));
    // After a refused call the frustum still counts as uninitialised.
    EXPECT_FALSE(frustum.isInitialized());
}

TEST_F(FrustumCameraTest, OrthographicPlanesAreTheBoxFaces) {
    Camera* camera = Camera::createOrthographic(100, 50, 1, 100);
    ASSERT_NE(camera, nullptr);
    Frustum frustum;
    ASSERT_TRUE(frustum.initFrustum(camera));
    EXPECT_TRUE(frustum.isInitialized());
    // Outward normals; the camera sits at the origin looking down -z.
    const struct {
        int index;
        Vec3 normal;
        float dist;
    } expected[] = {{Frustum::LEFT, Vec3(-1, 0, 0), 0},       {Frustum::RIGHT, Vec3(1, 0, 0), 100},
                    {Frustum::BOTTOM, Vec3(0, -1, 0), 0},     {Frustum::TOP, Vec3(0, 1, 0), 50},
                    {Frustum::NEAR_PLANE, Vec3(0, 0, 1), -1}, {Frustum::FAR_PLANE, Vec3(0, 0, -1), 100}};
    // A point is outside where normal . point > dist. For the near plane, (0, 0, 1) with -1, the
    // eye at z = 0 gives 0 > -1 and is outside, while z = -2 is not. The volume starts at x = 0
    // and y = 0 and is not centred on the camera.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        rayTestExpectVec(frustum.getPlane(e.index).normal, e.normal);
        EXPECT_NEAR(frustum.getPlane(e.index).dist, e.dist, 1e-3f);
    }
}

// One box with the expected answer for both clip-Z settings. Switching it off takes the near and
// far planes out of the test, so a box can only change from out to kept.
struct FrustumBoxCase {
    const char* name;
    AABB box;
    bool outWithClipZ;
    bool outWithoutClipZ;
};

void PrintTo(const FrustumBoxCase& c, std::ostream* out) { *out << c.name; }

// FrustumCameraTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FrustumPerspectiveTest : public FrustumCameraTest, public ::testing::WithParamInterface<FrustumBoxCase> {};

// 60 degrees, square, near 1, far 100, at the origin looking down -z: at
// depth d the volume reaches d * tan(30 degrees) (0.577 d) to each side.
TEST_P(FrustumPerspectiveTest, CullsBoxesWhollyBeyondOnePlane) {
    const FrustumBoxCase& c = GetParam();
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    Frustum frustum;
    ASSERT_TRUE(frustum.initFrustum(camera));
    EXPECT_EQ(frustum.isOutOfFrustum(c.box), c.outWithClipZ) << "clip-Z on";
    // The switch must work on the planes already built, without another initFrustum.
    frustum.setClipZ(false);
    EXPECT_EQ(frustum.isOutOfFrustum(c.box), c.outWithoutClipZ) << "clip-Z off";
}

// At depth 11 the sides reach 0.577 * 11 = 6.35, so x = -10 is beyond the left plane. The box
// between eye and near is 0.1 to each side where the volume allows 0.23, so only the near plane
// rejects it. In pastTheLeftFarEdge the corner at x = -58 and depth 105 is within the left reach
// of 60.6, and the side at depth 95 is short of the far plane.
INSTANTIATE_TEST_SUITE_P(
    Frustum, FrustumPerspectiveTest,
    mosaic_params::Values(
        FrustumBoxCase{"inside", AABB(Vec3(-1, -1, -11), Vec3(1, 1, -9)), false, false},
        FrustumBoxCase{"wholeVolumeInsideTheBox", AABB(Vec3(-500, -500, -500), Vec3(500, 500, 500)), false, false},
        FrustumBoxCase{"leftOfLeft", AABB(Vec3(-20, -1, -11), Vec3(-10, 1, -9)), true, true},
        FrustumBoxCase{"rightOfRight", AABB(Vec3(10, -1, -11), Vec3(20, 1, -9)), true, true},
        FrustumBoxCase{"belowBottom", AABB(Vec3(-1, -20, -11), Vec3(1, -10, -9)), true, true},
        FrustumBoxCase{"aboveTop", AABB(Vec3(-1, 10, -11), Vec3(1, 20, -9)), true, true},
        FrustumBoxCase{"betweenEyeAndNear", AABB(Vec3(-0.1f, -0.1f, -0.6f), Vec3(0.1f, 0.1f, -0.4f)), true, false},
        FrustumBoxCase{"beyondFar", AABB(Vec3(-1, -1, -200), Vec3(1, 1, -150)), true, false},
        // Behind the eye the side planes cross, so even without clip-Z the
        // box is beyond one of them.
        FrustumBoxCase{"behindTheEye", AABB(Vec3(-1, -1, 5), Vec3(1, 1, 10)), true, true},
        FrustumBoxCase{"straddlesLeft", AABB(Vec3(-10, -1, -11), Vec3(0, 1, -9)), false, false},
        FrustumBoxCase{"straddlesFar", AABB(Vec3(-1, -1, -120), Vec3(1, 1, -90)), false, false},
        FrustumBoxCase{"straddlesNear", AABB(Vec3(-0.1f, -0.1f, -2), Vec3(0.1f, 0.1f, 0)), false, false},
        // Outside, beyond the edge where the left and far planes meet, but
        // not wholly beyond either: kept, as the test is per plane.
        FrustumBoxCase{"pastTheLeftFarEdge", AABB(Vec3(-70, -1, -105), Vec3(-58, 1, -95)), false, false}),
    [](const ::testing::TestParamInfo<FrustumBoxCase>& info) { return std::string(info.param.name); });

class FrustumOrthographicTest : public FrustumCameraTest, public ::testing::WithParamInterface<FrustumBoxCase> {};

// Over x 0..100, y 0..50 and depths 1..100.
TEST_P(FrustumOrthographicTest, CullsBoxesWhollyBeyondOnePlane) {
    const FrustumBoxCase& c = GetParam();
    Camera* camera = Camera::createOrthographic(100, 50, 1, 100);
    Frustum frustum;
    ASSERT_TRUE(frustum.initFrustum(camera));
    EXPECT_EQ(frustum.isOutOfFrustum(c.box), c.outWithClipZ) << "clip-Z on";
    frustum.setClipZ(false);
    EXPECT_EQ(frustum.isOutOfFrustum(c.box), c.outWithoutClipZ) << "clip-Z off";
}

// The side planes are parallel here, so a box behind the eye is rejected by the near plane alone
// and is kept with clip-Z off, unlike in perspective. A box that ends at x = 0, exactly on the
// left plane, is not wholly beyond it and is kept.
INSTANTIATE_TEST_SUITE_P(
    Frustum, FrustumOrthographicTest,
    mosaic_params::Values(FrustumBoxCase{"inside", AABB(Vec3(40, 20, -50), Vec3(60, 30, -40)), false, false},
                      FrustumBoxCase{"leftOfLeft", AABB(Vec3(-20, 20, -50), Vec3(-10, 30, -40)), true, true},
                      FrustumBoxCase{"rightOfRight", AABB(Vec3(110, 20, -50), Vec3(120, 30, -40)), true, true},
                      FrustumBoxCase{"belowBottom", AABB(Vec3(40, -20, -50), Vec3(60, -5, -40)), true, true},
                      FrustumBoxCase{"aboveTop", AABB(Vec3(40, 60, -50), Vec3(60, 70, -40)), true, true},
                      FrustumBoxCase{"behindTheEye", AABB(Vec3(40, 20, 5), Vec3(60, 30, 10)), true, false},
                      FrustumBoxCase{"beyondFar", AABB(Vec3(40, 20, -200), Vec3(60, 30, -150)), true, false},
                      FrustumBoxCase{"touchesLeftFace", AABB(Vec3(-10, 20, -50), Vec3(0, 30, -40)), false, false},
                      FrustumBoxCase{"straddlesRight", AABB(Vec3(90, 20, -50), Vec3(110, 30, -40)), false, false},
                      FrustumBoxCase{"straddlesNear", AABB(Vec3(40, 20, -5), Vec3(60, 30, 5)), false, false}),
    [](const ::testing::TestParamInfo<FrustumBoxCase>& info) { return std::string(info.param.name); });

TEST_F(FrustumCameraTest, PlanesFollowTheCameraPlacement) {
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    // At depth 10 the volume now spans x from about 994 to 1006, so the box around 0 is out and
    // the one around 1000 is in.
    camera->setPosition3D(Vec3(1000, 0, 0));
    Frustum frustum;
    ASSERT_TRUE(frustum.initFrustum(camera));
    EXPECT_TRUE(frustum.isOutOfFrustum(AABB(Vec3(-1, -1, -11), Vec3(1, 1, -9))));
    EXPECT_FALSE(frustum.isOutOfFrustum(AABB(Vec3(999, -1, -11), Vec3(1001, 1, -9))));

    // Rebuilding replaces every plane.
    camera->setPosition3D(Vec3(0, 0, 0));
    // Both answers must swap. A left plane kept from the first placement would still reject the
    // box around x = 0.
    ASSERT_TRUE(frustum.initFrustum(camera));
    EXPECT_FALSE(frustum.isOutOfFrustum(AABB(Vec3(-1, -1, -11), Vec3(1, 1, -9))));
    EXPECT_TRUE(frustum.isOutOfFrustum(AABB(Vec3(999, -1, -11), Vec3(1001, 1, -9))));
}

}  // namespace ray_plane_frustum_test
}  // namespace mosaic
