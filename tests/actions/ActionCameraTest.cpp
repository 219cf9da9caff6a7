/*
 * Checks the camera actions, which move an eye point and hand the node a look-at matrix as its
 * additional transform. Eye distances are tiny: an orbit radius is multiplied by
 * kCameraTestEpsilon, so radius 1 puts the eye about 1.19e-7 from the center, and tolerances on
 * eye coordinates are chosen to match. Orbits are started on a node and stepped, first with 0 to
 * reach progress 0, and then either the eye or the node's matrix is compared. Two small subclasses
 * expose protected state of the node and the orbit for that purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/actions/ActionCamera.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Mat4.h"
#include "engine/scene/Node.h"

namespace mosaic {
namespace action_camera_test {

// Scale between an orbit's radius and the real distance of the eye: distance = radius * this
// value.
constexpr float kCameraTestEpsilon = 1.1920929e-7f;
constexpr float kCameraTestPi = 3.14159265f;

// A node that shows the additional transform it was given.
class CameraTestNode : public Node {
public:
    // The returned node belongs to the autorelease pool, so whoever needs it beyond the next pool
    // clear must retain it, as the fixture does.
    static CameraTestNode* create() {
        auto* node = new CameraTestNode();
        node->init();
        node->autorelease();
        return node;
    }
    const Mat4& additional() const { return _additionalTransform; }
    bool usesAdditional() const { return _useAdditionalTransform; }
};

// Compares element by element with a tolerance, since the two matrices are built along different
// routes and may round differently. A failure names the element.
void expectMat4Near(const Mat4& actual, const Mat4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

class CameraTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        node = CameraTestNode::create();
        node->retain();
    }
    // Drops the fixture's own reference first; clearing the pool then drops the pool's reference
    // to the node and to the autoreleased actions of the test.
    void TearDown() override {
        node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    CameraTestNode* node = nullptr;
};

// An orbit whose eye can be set before it measures it.
class CameraTestOrbit : public OrbitCamera {
public:
    // The arguments come in pairs of start value and change: radius and dr, z angle and dz, x
    // angle and dx, with angles in degrees.
    static CameraTestOrbit* create(float t, float radius, float dr, float z, float dz, float x, float dx) {
        auto* orbit = new CameraTestOrbit();
        orbit->initWithDuration(t, radius, dr, z, dz, x, dx);
        orbit->autorelease();
        return orbit;
    }
    float radius() const { return _radius; }
    float angleZ() const { return _angleZ; }
    float angleX() const { return _angleX; }
};

TEST_F(CameraTestFixture, InitialEyeMeasuresRadiusOneAtTheZenith) {
    OrbitCamera* orbit = OrbitCamera::create(1, 0, 0, 0, 0, 0, 0);
    // Starts from -1 so that an output that was not written would show up in the checks.
    float r = -1, zenith = -1, azimuth = -1;
    orbit->sphericalRadius(&r, &zenith, &azimuth);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(zenith, 0.0f);
    EXPECT_FLOAT_EQ(azimuth, 0.0f);
}

// An arctangent of y / x alone stays within a quarter turn of zero and cannot tell -x from +x. For
// x = -2 the azimuth must lie between a quarter and three quarter turns: y = 0 gives pi, and y = 3
// about 2.16.
TEST_F(CameraTestFixture, NegativeXEyeMeasuresAnAzimuthOnTheFarSide) {
    OrbitCamera* orbit = OrbitCamera::create(1, 0, 0, 0, 0, 0, 0);
    for (float y : {-3.0f, 0.0f, 3.0f}) {
        orbit->setEye(-2.0f, y, 1.0f);
        float r, zenith, azimuth;
        orbit->sphericalRadius(&r, &zenith, &azimuth);
        EXPECT_GT(azimuth, kCameraTestPi / 2) << y;
        EXPECT_LT(azimuth, 3 * kCameraTestPi / 2) << y;
        // The measured radius is in scaled units, so multiplying by the epsilon gives back the
        // distance: for y = 0 that is sqrt(5), about 2.236.
        EXPECT_NEAR(r * kCameraTestEpsilon, std::sqrt(4.0f + y * y + 1.0f), 1e-5) << y;
    }
}

TEST_F(CameraTestFixture, HalfTurnOrbitPutsTheEyeOnTheXAxisThenBehind) {
    OrbitCamera* orbit = OrbitCamera::create(1, 1, 0, 0, 180, 0, 0);
    orbit->startWithTarget(node);
    orbit->step(0);
    // The coordinates here are about 1e-7 in size, so a usual tolerance such as 1e-5 would accept
    // any eye position; 1e-12 can still tell them apart.
    EXPECT_NEAR(orbit->getEye().z, kCameraTestEpsilon, 1e-12);
    // Half of the 180 degree sweep is 90 degrees, which moves the eye from +z onto +x.
    orbit->step(0.5f);
    EXPECT_NEAR(orbit->getEye().x, kCameraTestEpsilon, 1e-12);
    EXPECT_NEAR(orbit->getEye().y, 0.0f, 1e-12);
    EXPECT_NEAR(orbit->getEye().z, 0.0f, 1e-12);
    orbit->step(0.5f);
    EXPECT_NEAR(orbit->getEye().x, 0.0f, 1e-12);
    EXPECT_NEAR(orbit->getEye().z, -kCameraTestEpsilon, 1e-12);
    EXPECT_TRUE(orbit->isDone());
    EXPECT_TRUE(node->usesAdditional());
}

// A NaN start value means "take it from where the eye is now", and this is decided for each value
// separately: the second orbit measures its z angle but keeps the given radius 5 and x angle 30.
TEST_F(CameraTestFixture, NotANumberStartValuesAreMeasuredFromTheEye) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CameraTestOrbit* orbit = CameraTestOrbit::create(1, nan, 0, nan, 0, nan, 0);
    orbit->startWithTarget(node);
    EXPECT_FLOAT_EQ(orbit->radius(), 1.0f);
    EXPECT_FLOAT_EQ(orbit->angleZ(), 0.0f);
    EXPECT_FLOAT_EQ(orbit->angleX(), 0.0f);

    CameraTestOrbit* tilted = CameraTestOrbit::create(1, 5, 0, nan, 0, 30, 0);
    // The eye must be set before the start, because that is when the missing values are measured.
    tilted->setEye(0.0f, 1.0f, 1.0f);  // 45 degrees from +z
    tilted->startWithTarget(node);
    EXPECT_NEAR(tilted->angleZ(), 45.0f, 1e-3);
    EXPECT_FLOAT_EQ(tilted->radius(), 5.0f);
    EXPECT_FLOAT_EQ(tilted->angleX(), 30.0f);
}

// With the anchor at the origin no translation is wrapped around the view, so the node's matrix
// has to equal the look-at matrix from the eye to the origin.
TEST_F(CameraTestFixture, ZeroAnchorGetsTheBareLookAtMatrix) {
    OrbitCamera* orbit = OrbitCamera::create(1, 1, 0, 0, 90, 0, 0);
    orbit->startWithTarget(node);
    orbit->step(0);
    orbit->step(1.0f);
    Mat4 expected;
    const Vec3 eye = orbit->getEye();
    Mat4::createLookAt(eye.x, eye.y, eye.z, 0, 0, 0, 0, 1, 0, &expected);
    expectMat4Near(node->additional(), expected, 1e-5f);
}

TEST_F(CameraTestFixture, TheViewTurnsAboutTheAnchorPoint) {
    // The anchor in points is 0.5 * 100 = 50 and 0.5 * 50 = 25, the offsets used in the
    // translations below.
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    OrbitCamera* orbit = OrbitCamera::create(1, 1, 0, 0, 90, 0, 0);
    orbit->startWithTarget(node);
    orbit->step(0);
    orbit->step(1.0f);

    const Vec3 eye = orbit->getEye();
    Mat4 look, to, back;
    Mat4::createLookAt(eye.x, eye.y, eye.z, 0, 0, 0, 0, 1, 0, &look);
    Mat4::createTranslation(50, 25, 0, &to);
    Mat4::createTranslation(-50, -25, 0, &back);
    // Read from right to left: move the anchor to the origin, apply the view there, move it back.
    // Swapping the two translations would turn the view about another point.
    expectMat4Near(node->additional(), to * look * back, 1e-4f);
    // The anchor point itself stays where it is.
    Vec3 anchor;
    node->additional().transformPoint(Vec3(50, 25, 0), &anchor);
    EXPECT_NEAR(anchor.x, 50.0f, 1e-3);
    EXPECT_NEAR(anchor.y, 25.0f, 1e-3);
}

TEST_F(CameraTestFixture, SettersWithoutTargetOnlyStore) {
    ActionCamera camera;
    camera.setEye(Vec3(1, 2, 3));
    camera.setCenter(Vec3(4, 5, 6));
    camera.setUp(Vec3(0, 0, 1));
    EXPECT_EQ(camera.getEye(), Vec3(1, 2, 3));
    EXPECT_EQ(camera.getCenter(), Vec3(4, 5, 6));
    EXPECT_EQ(camera.getUp(), Vec3(0, 0, 1));
    EXPECT_FALSE(node->usesAdditional());
}

// The clone does not take over the duration 3 or the eye (1, 2, 3); it has the default eye on +z
// and the epsilon duration.
TEST_F(CameraTestFixture, CloneOfTheBaseCameraCopiesNothing) {
    ActionCamera camera;
    camera.initWithDuration(3);
    camera.setEye(Vec3(1, 2, 3));
    ActionCamera* copy = camera.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getEye(), Vec3(0, 0, kCameraTestEpsilon));
    EXPECT_EQ(copy->getDuration(), 1.1920929e-7f);
}

TEST_F(CameraTestFixture, ReversePlaysTheOrbitBackwards) {
    OrbitCamera* orbit = OrbitCamera::create(1, 1, 0, 0, 180, 0, 0);
    // The result is a general interval action without an eye to read, so the test compares the
    // node's matrix with look-at matrices built for the expected eye positions.
    ActionInterval* reversed = orbit->reverse();
    ASSERT_NE(reversed, nullptr);
    reversed->startWithTarget(node);
    reversed->step(0);  // the orbit at t = 1: eye behind
    Mat4 behind;
    Mat4::createLookAt(0, 0, -kCameraTestEpsilon, 0, 0, 0, 0, 1, 0, &behind);
    expectMat4Near(node->additional(), behind, 1e-4f);
    reversed->step(1.0f);  // back at t = 0: eye in front
    Mat4 front;
    Mat4::createLookAt(0, 0, kCameraTestEpsilon, 0, 0, 0, 0, 1, 0, &front);
    expectMat4Near(node->additional(), front, 1e-4f);
}

}  // namespace action_camera_test
}  // namespace mosaic
