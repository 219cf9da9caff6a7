/*
 * Runs a Physics3DWorld against a live Bullet world, reading the same state through the engine's
 * getters and through getBtWorld() so that the two can be compared. Fixtures build the world and
 * its bodies, tests add them, step, and then look at heights, velocities, reference counts or
 * recorded callbacks. Objects come from create() held by the current autorelease pool, so a test
 * that clears the pool early must first retain what it still needs. Bodies that a test builds
 * directly in Bullet live on the stack and have to leave the Bullet world before the test returns.
 * Parameterised suites cover descriptions, step lengths, the linked-collision flag and rays.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Mat4.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DConversions.h"
#include "engine/physics3d/Physics3DDebugDrawer.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace mosaic {
namespace physics3_d_world_test {

// A box body (full size `extent`) at `position`; mass 0 makes it static.
Physics3DRigidBody* p3wMakeBox(float mass, const Vec3& position, const Vec3& extent = Vec3(1.0f, 1.0f, 1.0f)) {
    // The description lives on this stack frame, and the body returned belongs to the autorelease
    // pool: a caller that clears the pool without a retain, or a world holding the body, loses it.
    Physics3DRigidBodyDes des;
    des.mass = mass;
    des.shape = Physics3DShape::createBox(extent);
    Mat4::createTranslation(position, &des.originalTransform);
    return Physics3DRigidBody::create(&des);
}

// Element 13 is the y of the translation in a column-major 4×4 matrix, so this gives the height of
// the body's centre, not of its underside.
float p3wHeight(Physics3DObject* object) { return object->getWorldTransform().m[13]; }

class Physics3DWorldTest : public ::testing::Test {
protected:
    // The extra retain keeps the world alive when a test clears the pool halfway, as the
    // callback-removal test does.
    void SetUp() override {
        Physics3DWorldDes des;
        world = Physics3DWorld::create(&des);
        ASSERT_NE(world, nullptr);
        world->retain();
    }
    // The fixture's own reference goes first, then the pool drops what it still holds: the world,
    // if the pool was not cleared before, and the bodies and joints of the test.
    void TearDown() override {
        safeRelease(world);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    Physics3DWorld* world = nullptr;
};

// A tolerance of 0 asks for exact equality, since EXPECT_NEAR passes when the difference is at
// most the tolerance. Tests use it where a value should come back unchanged, and a small one where
// floats have been computed with.
void p3wExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---------------------------------------------------------------- creation

TEST_F(Physics3DWorldTest, TheDefaultDescriptionGivesEarthGravityAndNoDebugDrawing) {
    const Physics3DWorldDes des;
    EXPECT_FALSE(des.isDebugDrawEnabled);
    // Exact, because nothing has been computed yet; the world's own gravity below is allowed 1e-6.
    p3wExpectVec(des.gravity, Vec3(0.0f, -9.8f, 0.0f), 0.0f);

    p3wExpectVec(world->getGravity(), Vec3(0.0f, -9.8f, 0.0f), 1e-6f);
    EXPECT_FALSE(world->isDebugDrawEnabled());
    EXPECT_EQ(world->getDebugDrawer(), nullptr);
    ASSERT_NE(world->getBtWorld(), nullptr);
    EXPECT_EQ(world->getBtWorld()->getNumCollisionObjects(), 0);
}

struct P3WDescriptionCase {
    const char* name;
    bool debug;
    Vec3 gravity;
};

// Does not build on the main fixture, because each case creates its world from its own
// description. That world is held by the pool alone, so clearing the pool is the whole clean-up.
class Physics3DWorldDescriptionTest : public ::testing::TestWithParam<P3WDescriptionCase> {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_P(Physics3DWorldDescriptionTest, TheGettersReportTheDescription) {
    Physics3DWorldDes des;
    des.isDebugDrawEnabled = GetParam().debug;
    des.gravity = GetParam().gravity;
    Physics3DWorld* created = Physics3DWorld::create(&des);
    ASSERT_NE(created, nullptr);
    // One reference, the pool's: create() leaves no further one for the caller to release.
    EXPECT_EQ(created->getReferenceCount(), 1u);
    EXPECT_EQ(created->isDebugDrawEnabled(), GetParam().debug);
    // The drawer exists exactly when drawing was asked for, so a world made without it reports
    // null here.
    EXPECT_EQ(created->getDebugDrawer() != nullptr, GetParam().debug);
    p3wExpectVec(created->getGravity(), GetParam().gravity, 1e-6f);
    // Reads Bullet's own gravity as well, so a getter that merely echoed the description would not
    // be enough to pass.
    p3wExpectVec(btVector3ToVec3(created->getBtWorld()->getGravity()), GetParam().gravity, 1e-6f);
}

// The cases cross the debug flag with gravity: zero gravity must be kept as given and not replaced
// by the default, and a sideways one shows that x and z are carried too. The name becomes part of
// the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Descriptions, Physics3DWorldDescriptionTest,
                         mosaic_params::Values(P3WDescriptionCase{"Default", false, Vec3(0.0f, -9.8f, 0.0f)},
                                           P3WDescriptionCase{"DebugOn", true, Vec3(0.0f, -9.8f, 0.0f)},
                                           P3WDescriptionCase{"Sideways", false, Vec3(3.0f, 0.0f, -1.5f)},
                                           P3WDescriptionCase{"Weightless", true, Vec3(0.0f, 0.0f, 0.0f)}),
                         [](const ::testing::TestParamInfo<P3WDescriptionCase>& info) { return info.param.name; });

// The second world lives beside the fixture's and is left to the pool.
TEST_F(Physics3DWorldTest, ANullDescriptionMeansTheDefaults) {
    Physics3DWorld* created = Physics3DWorld::create(nullptr);
    ASSERT_NE(created, nullptr);
    p3wExpectVec(created->getGravity(), Vec3(0.0f, -9.8f, 0.0f), 1e-6f);
    EXPECT_FALSE(created->isDebugDrawEnabled());
}

TEST_F(Physics3DWorldTest, SetGravityReachesBullet) {
    world->setGravity(Vec3(1.0f, 2.0f, 3.0f));
    p3wExpectVec(btVector3ToVec3(world->getBtWorld()->getGravity()), Vec3(1.0f, 2.0f, 3.0f), 0.0f);
    p3wExpectVec(world->getGravity(), Vec3(1.0f, 2.0f, 3.0f), 0.0f);
}

// Switching off detaches the drawer from Bullet but the world keeps it, so switching on again
// attaches the same object. A pointer taken from getDebugDrawer() therefore stays good across the
// switch.
TEST_F(Physics3DWorldTest, DebugDrawingOnOffOnReusesTheSameDrawer) {
    world->setDebugDrawEnable(true);
    Physics3DDebugDrawer* drawer = world->getDebugDrawer();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(world->isDebugDrawEnabled());
    EXPECT_EQ(world->getBtWorld()->getDebugDrawer(), drawer);

    world->setDebugDrawEnable(false);
    EXPECT_FALSE(world->isDebugDrawEnabled());
    EXPECT_EQ(world->getBtWorld()->getDebugDrawer(), nullptr);
    EXPECT_EQ(world->getDebugDrawer(), drawer);

    world->setDebugDrawEnable(true);
    EXPECT_TRUE(world->isDebugDrawEnabled());
    EXPECT_EQ(world->getDebugDrawer(), drawer);
    EXPECT_EQ(world->getBtWorld()->getDebugDrawer(), drawer);
}

TEST(Physics3DWorldUninitialisedTest, AWorldThatWasNeverInitialisedIsSafeToUse) {
    // Scripts can construct a world without its init; nothing may reach the
    // missing Bullet world.
    Physics3DWorld* bare = new Physics3DWorld();
    Physics3DRigidBody* body = p3wMakeBox(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(body, nullptr);
    // Taken before the add, so that the later comparison shows the refused body was not retained.
    const unsigned before = body->getReferenceCount();
    bare->setGravity(Vec3(0.0f, 1.0f, 0.0f));
    p3wExpectVec(bare->getGravity(), Vec3(), 0.0f);
    bare->setDebugDrawEnable(true);
    EXPECT_FALSE(bare->isDebugDrawEnabled());
    bare->addPhysics3DObject(body);
    EXPECT_EQ(body->getReferenceCount(), before);
    EXPECT_TRUE(bare->getPhysicsObjects().empty());
    bare->stepSimulate(1.0f / 60.0f);
    Physics3DWorld::HitResult hit;
    // Preset to a real body so that the null check below proves rayCast cleared the field, rather
    // than finding it null from the start.
    hit.hitObj = body;
    EXPECT_FALSE(bare->rayCast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -5.0f, 0.0f), &hit));
    EXPECT_EQ(hit.hitObj, nullptr);
    bare->collisionChecking();
    bare->removeAllPhysics3DObjects();
    // Made with new and not through create(), so this reference is given back by hand; the body is
    // the pool's.
    bare->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// ---------------------------------------------------------------- stepping

TEST_F(Physics3DWorldTest, ARawBulletBodyFallsThroughTheSteps) {
    // The Bullet world is a plain btDiscreteDynamicsWorld underneath.
    btSphereShape shape(0.5f);
    // The motion state supplies the starting transform, so the body begins at y = 10 without being
    // placed again.
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(0.0f, 10.0f, 0.0f));
    btDefaultMotionState motion(start);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // A dynamic body needs an inertia from its shape and mass; the static bodies elsewhere in
    // these tests can leave it at zero.
    shape.calculateLocalInertia(1.0f, inertia);
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &shape, inertia));
    world->getBtWorld()->addRigidBody(&body);

    float last = body.getWorldTransform().getOrigin().y();
    for (int i = 0; i < 20; ++i) {
        world->stepSimulate(1.0f / 60.0f);
        const float now = body.getWorldTransform().getOrigin().y();
        // Strictly lower each time: a delta of 1/60 s yields one fixed step per call, so no call
        // may pass without motion.
        EXPECT_LT(now, last) << "step " << i;
        last = now;
    }
    // The body, its motion state and its shape are locals, while the world lives until TearDown.
    // Left in, Bullet would hold pointers to dead stack objects.
    world->getBtWorld()->removeRigidBody(&body);
}

TEST_F(Physics3DWorldTest, ADynamicBodyFallsEveryStepAndAStaticBodyStays) {
    Physics3DRigidBody* falling = p3wMakeBox(1.0f, Vec3(0.0f, 10.0f, 0.0f));
    // Ten units to the side of the falling box, so the two never touch and the static one is
    // tested for staying put by itself.
    Physics3DRigidBody* fixed = p3wMakeBox(0.0f, Vec3(10.0f, 5.0f, 0.0f));
    ASSERT_NE(falling, nullptr);
    ASSERT_NE(fixed, nullptr);
    world->addPhysics3DObject(falling);
    world->addPhysics3DObject(fixed);

    float last = p3wHeight(falling);
    for (int i = 0; i < 30; ++i) {
        world->stepSimulate(1.0f / 60.0f);
        const float now = p3wHeight(falling);
        EXPECT_LT(now, last) << "step " << i;
        last = now;
        EXPECT_FLOAT_EQ(p3wHeight(fixed), 5.0f);
    }
    // Thirty steps of 9.8 / 60 give about -4.9 m/s, so -4 leaves room while still ruling out a
    // body that missed several steps.
    EXPECT_LT(falling->getLinearVelocity().y, -4.0f);
    p3wExpectVec(fixed->getLinearVelocity(), Vec3(), 0.0f);
}

struct P3WSubStepCase {
    const char* name;
    float dt;
    int expectedSubSteps;
};

// Joins the world fixture with a parameter, so each case gets a fresh world and with it an empty
// Bullet clock. Time left over from another case would change the count of steps.
class Physics3DWorldSubStepTest : public Physics3DWorldTest,
                                  public ::testing::WithParamInterface<P3WSubStepCase> {};

TEST_P(Physics3DWorldSubStepTest, OneCallTakesTheFixedStepsOfItsDeltaUpToTheBound) {
    // High up and with nothing below, so that no contact can alter the velocity during the longest
    // case.
    Physics3DRigidBody* body = p3wMakeBox(1.0f, Vec3(0.0f, 100.0f, 0.0f));
    world->addPhysics3DObject(body);
    world->stepSimulate(GetParam().dt);
    // No damping: each internal step adds gravity × 1/60 to the velocity.
    const float expected = -9.8f * float(GetParam().expectedSubSteps) * Physics3DWorld::FIXED_TIME_STEP;
    // Velocity counts the steps: TwoAndAHalf takes two, so -9.8 × 2 / 60 = -0.327 m/s, and
    // HalfAStep takes none and stays at 0. The tolerance is far below the 0.163 m/s that one step
    // adds, so being off by one fails.
    EXPECT_NEAR(body->getLinearVelocity().y, expected, 1e-4f);
}

// Time that fills no whole step waits in Bullet for the next call, as in HalfAStep. TenSeconds
// would need about 600 steps and is cut off at the bound, which is what keeps one very long frame
// from stalling the caller.
INSTANTIATE_TEST_SUITE_P(
    Deltas, Physics3DWorldSubStepTest,
    mosaic_params::Values(P3WSubStepCase{"HalfAStep", 0.5f / 60.0f, 0},
                          P3WSubStepCase{"OneStep", 1.0f / 60.0f, 1},
                          P3WSubStepCase{"TwoAndAHalf", 2.5f / 60.0f, 2},
                          P3WSubStepCase{"ATenthOfASecond", 0.1f, 6},
                          // 1/60 s in float is a little more than
                          // 1/60: the last step of a second comes
                          // with the next call.
                          P3WSubStepCase{"OneSecond", 1.0f, 59},
                          P3WSubStepCase{"TwoSeconds", 2.0f, Physics3DWorld::MAX_SUB_STEPS - 1},
                          P3WSubStepCase{"TenSeconds", 10.0f, Physics3DWorld::MAX_SUB_STEPS}),
    [](const ::testing::TestParamInfo<P3WSubStepCase>& info) { return info.param.name; });

// Two seconds of free fall fall as far whatever the frames' length (Bullet's
// fixed steps of 1/60 s, semi-implicit: 19.76 m), where a clamp of three
// steps a call fell 4.98 m at 1/10 s and 0.21 m at 1/2 s.
TEST_F(Physics3DWorldTest, TwoSecondsOfFallFallAsFarAtEveryFrameLength) {
    // The expected distance is the sum of the steps: after step k the speed is k × 9.8 / 60, so
    // 120 steps cover 9.8 / 3600 × (1 + 2 + ... + 120) = 9.8 / 3600 × 7260 = 19.76 m. The loop
    // reaches the same two seconds in 120, 20, 4 and 1 calls.
    for (float frame : {1.0f / 60.0f, 0.1f, 0.5f, 2.0f}) {
        Physics3DRigidBody* body = p3wMakeBox(1.0f, Vec3(0.0f, 100.0f, 0.0f));
        // Keeps Bullet from putting the body to sleep, which would stop its fall and spoil the
        // distance.
        body->getRigidBody()->setActivationState(DISABLE_DEACTIVATION);
        world->addPhysics3DObject(body);
        // Rounded and not truncated: 1/60 is inexact in float, and a quotient just under 120 would
        // otherwise lose a whole frame.
        const int frames = int(std::lround(2.0f / frame));
        for (int i = 0; i < frames; ++i) world->stepSimulate(frame);
        // Within the one internal step (0.33 m at this speed) that a delta
        // short of 1/60 s in float leaves to the next call.
        EXPECT_NEAR(100.0f - p3wHeight(body), 19.76f, 0.34f) << "frames of " << frame << " s";
        // Each frame length starts with its own body in an otherwise empty world. The world itself
        // is shared, so a fraction of a step left in Bullet's clock passes to the next round; the
        // one-step tolerance covers that too.
        world->removePhysics3DObject(body);
    }
}

TEST_F(Physics3DWorldTest, ABadDeltaLeavesTheSimulationAlone) {
    Physics3DRigidBody* body = p3wMakeBox(1.0f, Vec3(0.0f, 10.0f, 0.0f));
    world->addPhysics3DObject(body);
    // NaN compares false with every number, so a plain test for a negative delta would let it
    // through; infinity passes such a test as well. The three run one after another on the same
    // body, so any effect would add up and show.
    for (float dt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
        world->stepSimulate(dt);
        EXPECT_FLOAT_EQ(p3wHeight(body), 10.0f) << dt;
        EXPECT_EQ(body->getLinearVelocity().y, 0.0f) << dt;
    }
    // Bullet's clock was not wound back: the next good step moves the body.
    world->stepSimulate(1.0f / 60.0f);
    EXPECT_LT(p3wHeight(body), 10.0f);
}

// ---------------------------------------------------------------- objects

TEST_F(Physics3DWorldTest, AddingTwiceAndRemovingTwiceAreHarmless) {
    Physics3DRigidBody* body = p3wMakeBox(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    const unsigned base = body->getReferenceCount();
    world->addPhysics3DObject(body);
    world->addPhysics3DObject(body);
    EXPECT_EQ(body->getReferenceCount(), base + 1);
    EXPECT_EQ(world->getPhysicsObjects().size(), 1u);
    EXPECT_EQ(world->getBtWorld()->getNumCollisionObjects(), 1);
    // Maps a Bullet body back to its engine object. The same lookup gives null once the object is
    // out of the world, and null for a null argument.
    EXPECT_EQ(world->getPhysicsObject(body->getRigidBody()), body);

    world->removePhysics3DObject(body);
    world->removePhysics3DObject(body);
    EXPECT_EQ(body->getReferenceCount(), base);
    EXPECT_TRUE(world->getPhysicsObjects().empty());
    EXPECT_EQ(world->getBtWorld()->getNumCollisionObjects(), 0);
    EXPECT_EQ(world->getPhysicsObject(body->getRigidBody()), nullptr);

    world->addPhysics3DObject(nullptr);
    world->removePhysics3DObject(nullptr);
    EXPECT_EQ(world->getPhysicsObject(nullptr), nullptr);
    EXPECT_EQ(world->getBtWorld()->getNumCollisionObjects(), 0);
}

TEST_F(Physics3DWorldTest, RemoveAllReleasesEveryObject) {
    std::vector<Physics3DRigidBody*> bodies;
    for (int i = 0; i < 3; ++i) {
        // Spaced 3 apart with unit size, at x = 0, 3 and 6, so the boxes do not overlap.
        bodies.push_back(p3wMakeBox(1.0f, Vec3(float(i) * 3.0f, 0.0f, 0.0f)));
        world->addPhysics3DObject(bodies.back());
    }
    EXPECT_EQ(world->getBtWorld()->getNumCollisionObjects(), 3);
    world->removeAllPhysics3DObjects();
    EXPECT_EQ(world->getBtWorld()->getNumCollisionObjects(), 0);
    EXPECT_TRUE(world->getPhysicsObjects().empty());
    for (Physics3DRigidBody* body : bodies) EXPECT_EQ(body->getReferenceCount(), 1u);  // the pool's
}

// What was taken out holds nothing up: a body dropped where the ground was
// falls through its place, whichever road took the ground out.
TEST_F(Physics3DWorldTest, ABodyFallsThroughWhereTheGroundWasTakenOut) {
    for (const bool all : {true, false}) {
        Physics3DRigidBody* ground = p3wMakeBox(0.0f, Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
        world->addPhysics3DObject(ground);
        // One step with the ground in place, so it has taken part in the simulation before it is
        // removed.
        world->stepSimulate(1.0f / 60.0f);
        if (all) world->removeAllPhysics3DObjects();
        else world->removePhysics3DObject(ground);
        Physics3DRigidBodyDes des;
        des.mass = 1.0f;
        des.shape = Physics3DShape::createSphere(0.5f);
        Mat4::createTranslation(Vec3(0, 3, 0), &des.originalTransform);
        Physics3DRigidBody* ball = Physics3DRigidBody::create(&des);
        world->addPhysics3DObject(ball);
        world->stepSimulate(1.0f);
        // The ground's top was at y = 0, so a ball held up would rest at 0.5. Falling freely for
        // about a second from 3 it drops some 4.8 to 5 m, to nearly -2, well past the limit of -1.
        EXPECT_LT(p3wHeight(ball), -1.0f)
            << (all ? "removeAllPhysics3DObjects" : "removePhysics3DObject");
        // Takes the ball out, so the second round again starts with nothing but its own ground.
        world->removeAllPhysics3DObjects();
    }
}

// Works without the fixture because the test itself must drop the last reference to the world and
// then look at what survives.
TEST(Physics3DWorldLifetimeTest, DestroyingTheWorldReleasesItsObjectsAndConstraints) {
    Physics3DWorld* world = Physics3DWorld::create(nullptr);
    world->retain();
    Physics3DRigidBody* a = p3wMakeBox(1.0f, Vec3(0.0f, 0.0f, 0.0f));
    Physics3DRigidBody* b = p3wMakeBox(1.0f, Vec3(3.0f, 0.0f, 0.0f));
    // Gives each body its back pointer to the world, which must be null again after the world is
    // gone, or it would point at freed memory.
    a->setPhysicsWorld(world);
    b->setPhysicsWorld(world);
    world->addPhysics3DObject(a);
    world->addPhysics3DObject(b);
    // The pivots are in each body's own frame and meet at one world point: 0 + 1.5 = 3 - 1.5 =
    // 1.5. The joint therefore starts satisfied and pulls on neither body.
    auto* joint = Physics3DPointToPointConstraint::create(a, b, Vec3(1.5f, 0.0f, 0.0f), Vec3(-1.5f, 0.0f, 0.0f));
    ASSERT_NE(joint, nullptr);
    world->addPhysics3DConstraint(joint, false);
    // The retains let the bodies and the joint outlive both the pool and the world; without them
    // the checks below would read freed objects.
    a->retain();
    b->retain();
    joint->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Before this call body a is held by the world, the joint and the test. Destroying the world
    // takes its own reference and the joint's two added ones, which leaves the counts checked
    // below.
    world->release();  // the last reference

    EXPECT_EQ(a->getConstraintCount(), 0u);
    EXPECT_EQ(b->getConstraintCount(), 0u);
    EXPECT_EQ(a->getPhysicsWorld(), nullptr);
    EXPECT_EQ(b->getPhysicsWorld(), nullptr);
    EXPECT_EQ(joint->getReferenceCount(), 1u);
    EXPECT_EQ(a->getReferenceCount(), 2u);  // ours and the joint's
    // The joint's last reference: destroying it gives back its hold on the bodies, so a falls from
    // 2 to 1.
    joint->release();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
}

// ---------------------------------------------------------------- constraints

class Physics3DWorldConstraintTest : public Physics3DWorldTest {
protected:
    // The base SetUp must run first, since the bodies are added to its world. The joint is created
    // but not added, so each test picks its own collision flag and can compare with the joint's
    // earlier count.
    void SetUp() override {
        Physics3DWorldTest::SetUp();
        a = p3wMakeBox(1.0f, Vec3(0.0f, 0.0f, 0.0f));
        b = p3wMakeBox(1.0f, Vec3(3.0f, 0.0f, 0.0f));
        world->addPhysics3DObject(a);
        world->addPhysics3DObject(b);
        joint = Physics3DPointToPointConstraint::create(a, b, Vec3(1.5f, 0.0f, 0.0f), Vec3(-1.5f, 0.0f, 0.0f));
        ASSERT_NE(joint, nullptr);
        // The baseline: adding raises the count by two and removing has to bring it back to this
        // value.
        jointBase = joint->getReferenceCount();
    }

    Physics3DRigidBody* a = nullptr;
    Physics3DRigidBody* b = nullptr;
    Physics3DConstraint* joint = nullptr;
    unsigned jointBase = 0;
};

TEST_F(Physics3DWorldConstraintTest, AddingPutsTheConstraintInBothBodiesAndInBulletOnce) {
    world->addPhysics3DConstraint(joint, true);
    // The repeat must change nothing: still one constraint in Bullet, one entry in each body and
    // two references in all.
    world->addPhysics3DConstraint(joint, true);
    EXPECT_EQ(world->getBtWorld()->getNumConstraints(), 1);
    EXPECT_EQ(a->getConstraintCount(), 1u);
    EXPECT_EQ(b->getConstraintCount(), 1u);
    EXPECT_EQ(joint->getReferenceCount(), jointBase + 2);

    world->removePhysics3DConstraint(joint);
    EXPECT_EQ(world->getBtWorld()->getNumConstraints(), 0);
    EXPECT_EQ(a->getConstraintCount(), 0u);
    EXPECT_EQ(b->getConstraintCount(), 0u);
    EXPECT_EQ(joint->getReferenceCount(), jointBase);
    // Steps once more so that Bullet would run into the joint here if some part of it had stayed
    // in the world.
    world->stepSimulate(1.0f / 60.0f);
}

TEST_F(Physics3DWorldConstraintTest, RemovingABodyTakesItsConstraintsOutOfTheWorld) {
    world->addPhysics3DConstraint(joint, false);
    ASSERT_EQ(world->getBtWorld()->getNumConstraints(), 1);
    // Removing one end is enough: b, still in the world, must drop the joint from its own list as
    // well.
    world->removePhysics3DObject(a);
    EXPECT_EQ(world->getBtWorld()->getNumConstraints(), 0);
    EXPECT_EQ(a->getConstraintCount(), 0u);
    EXPECT_EQ(b->getConstraintCount(), 0u);
    EXPECT_EQ(joint->getReferenceCount(), jointBase);
    // The remaining body steps on its own, with no constraint left pointing
    // at a body outside the Bullet world.
    for (int i = 0; i < 5; ++i) world->stepSimulate(1.0f / 60.0f);
    // Five steps of free fall take b about 0.04 m down, while a, out of the world, keeps its
    // height.
    EXPECT_LT(p3wHeight(b), 0.0f);
    EXPECT_FLOAT_EQ(p3wHeight(a), 0.0f);
}

TEST_F(Physics3DWorldConstraintTest, RemoveAllConstraintsGivesBackBothReferences) {
    world->addPhysics3DConstraint(joint, false);
    world->removeAllPhysics3DConstraints();
    EXPECT_EQ(world->getBtWorld()->getNumConstraints(), 0);
    EXPECT_EQ(a->getConstraintCount(), 0u);
    EXPECT_EQ(b->getConstraintCount(), 0u);
    EXPECT_EQ(joint->getReferenceCount(), jointBase);
}

// Each local pivot is carried to world space by its own body's transform, and the two results must
// nearly coincide. The height check rules out a pass with bodies that never moved: 60 steps of
// free fall are nearly 5 m.
TEST_F(Physics3DWorldConstraintTest, TheJointHoldsTheBodiesTogetherWhileTheyFall) {
    world->addPhysics3DConstraint(joint, false);
    for (int i = 0; i < 60; ++i) world->stepSimulate(1.0f / 60.0f);
    const Mat4 ta = a->getWorldTransform();
    const Mat4 tb = b->getWorldTransform();
    Vec3 worldPivotA, worldPivotB;
    ta.transformPoint(Vec3(1.5f, 0.0f, 0.0f), &worldPivotA);
    tb.transformPoint(Vec3(-1.5f, 0.0f, 0.0f), &worldPivotB);
    EXPECT_LT(worldPivotA.distance(worldPivotB), 0.05f);
    EXPECT_LT(p3wHeight(a), -1.0f);
}

class Physics3DWorldLinkedCollisionTest : public Physics3DWorldConstraintTest,
                                          public ::testing::WithParamInterface<bool> {};

TEST_P(Physics3DWorldLinkedCollisionTest, TheFlagDecidesWhetherLinkedBodiesCollide) {
    const bool disable = GetParam();
    world->addPhysics3DConstraint(joint, disable);
    // Asks Bullet's own pair filter: with the flag true the pair is exempt from collision, with
    // false it still collides. Removing the joint must lift the exemption, or the two bodies would
    // pass through each other from then on.
    EXPECT_EQ(a->getRigidBody()->checkCollideWith(b->getRigidBody()), !disable);
    world->removePhysics3DConstraint(joint);
    EXPECT_TRUE(a->getRigidBody()->checkCollideWith(b->getRigidBody()));
}

INSTANTIATE_TEST_SUITE_P(Flags, Physics3DWorldLinkedCollisionTest, mosaic_params::Bool());

// ---------------------------------------------------------------- ray casts

struct P3WRayCase {
    const char* name;
    Vec3 from;
    Vec3 to;
    int hitIndex;  // -1: miss
    Vec3 position;
    Vec3 normal;
};

// The near box spans z from -1 to 1 and the far one from -11 to -9, and both reach up to y = 1.
// The expected hit points below follow from these faces.
class Physics3DWorldRayTest : public Physics3DWorldTest, public ::testing::WithParamInterface<P3WRayCase> {
protected:
    void SetUp() override {
        Physics3DWorldTest::SetUp();
        // Two 2×2×2 static boxes on the z axis, one at the origin, one at z = -10.
        boxes.push_back(p3wMakeBox(0.0f, Vec3(0.0f, 0.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f)));
        boxes.push_back(p3wMakeBox(0.0f, Vec3(0.0f, 0.0f, -10.0f), Vec3(2.0f, 2.0f, 2.0f)));
        for (Physics3DRigidBody* box : boxes) world->addPhysics3DObject(box);
    }
    std::vector<Physics3DRigidBody*> boxes;
};

TEST_P(Physics3DWorldRayTest, TheNearestBodyIsReported) {
    const P3WRayCase& ray = GetParam();
    Physics3DWorld::HitResult result;
    // Values no ray here can produce, so a write to the result on a miss is noticed. The object is
    // the exception: a miss clears it, and it is preset to a real box to prove that.
    const Vec3 sentinel(123.0f, 456.0f, 789.0f);
    result.hitPosition = sentinel;
    result.hitNormal = sentinel;
    result.hitObj = boxes[0];
    const bool hit = world->rayCast(ray.from, ray.to, &result);
    if (ray.hitIndex < 0) {
        EXPECT_FALSE(hit);
        EXPECT_EQ(result.hitObj, nullptr);
        p3wExpectVec(result.hitPosition, sentinel, 0.0f);
        p3wExpectVec(result.hitNormal, sentinel, 0.0f);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(result.hitObj, boxes[size_t(ray.hitIndex)]);
    p3wExpectVec(result.hitPosition, ray.position, 1e-3f);
    p3wExpectVec(result.hitNormal, ray.normal, 1e-3f);
}

// The two rays along the axis cross both boxes from opposite ends, so the answer depends on
// distance and not on the order of adding: from z = 10 the first face is at 1, from z = -20 it is
// at -11. StoppingShortMisses ends at z = 2, one unit before the face. For a miss the position and
// normal are not read.
INSTANTIATE_TEST_SUITE_P(
    Rays, Physics3DWorldRayTest,
    mosaic_params::Values(
        P3WRayCase{"DownTheAxisHitsTheNearBox", Vec3(0, 0, 10), Vec3(0, 0, -20), 0, Vec3(0, 0, 1), Vec3(0, 0, 1)},
        P3WRayCase{"UpTheAxisHitsTheFarBox", Vec3(0, 0, -20), Vec3(0, 0, 10), 1, Vec3(0, 0, -11), Vec3(0, 0, -1)},
        P3WRayCase{"SidewaysThroughTheFarBox", Vec3(-10, 0, -10), Vec3(10, 0, -10), 1, Vec3(-1, 0, -10),
                   Vec3(-1, 0, 0)},
        P3WRayCase{"FromAboveOntoTheNearBox", Vec3(0.5f, 8, 0.5f), Vec3(0.5f, -8, 0.5f), 0, Vec3(0.5f, 1, 0.5f),
                   Vec3(0, 1, 0)},
        P3WRayCase{"AboveBothMisses", Vec3(0, 5, 10), Vec3(0, 5, -20), -1, Vec3(), Vec3()},
        P3WRayCase{"StoppingShortMisses", Vec3(0, 0, 10), Vec3(0, 0, 2), -1, Vec3(), Vec3()}),
    [](const ::testing::TestParamInfo<P3WRayCase>& info) { return info.param.name; });

// A hit and a known object are separate answers: the call returns true with a null hitObj, so
// callers must check the pointer before using it. The sphere of radius 1 at the origin is met from
// above at y = 1.
TEST_F(Physics3DWorldTest, ARayHitOnABodyThatIsNotAnEngineObjectHasNoObject) {
    btSphereShape shape(1.0f);
    btDefaultMotionState motion;
    btRigidBody raw(btRigidBody::btRigidBodyConstructionInfo(0.0f, &motion, &shape));
    world->getBtWorld()->addRigidBody(&raw);
    Physics3DWorld::HitResult result;
    EXPECT_TRUE(world->rayCast(Vec3(0, 10, 0), Vec3(0, -10, 0), &result));
    EXPECT_EQ(result.hitObj, nullptr);
    p3wExpectVec(result.hitPosition, Vec3(0, 1, 0), 1e-3f);
    p3wExpectVec(result.hitNormal, Vec3(0, 1, 0), 1e-3f);
    // The result is optional; a caller that needs just yes or no may pass null.
    EXPECT_TRUE(world->rayCast(Vec3(0, 10, 0), Vec3(0, -10, 0), nullptr));
    world->getBtWorld()->removeRigidBody(&raw);
}

// ---------------------------------------------------------------- collision callbacks

// A 2×2×2 static ground block whose top is y = 0 and a unit box resting a hair
// into it, so the first step already has contact points.
class Physics3DWorldCollisionTest : public Physics3DWorldTest {
protected:
    // The ground spans 20 × 20 in x and z and y from -2 to 0. The box's underside is at 0.49 - 0.5
    // = -0.01, so the two overlap by 0.01. Neither is added here, because a callback has to be set
    // before adding for the world to take notice of it.
    void SetUp() override {
        Physics3DWorldTest::SetUp();
        ground = p3wMakeBox(0.0f, Vec3(0.0f, -1.0f, 0.0f), Vec3(20.0f, 2.0f, 20.0f));
        box = p3wMakeBox(1.0f, Vec3(0.0f, 0.49f, 0.0f));
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(box, nullptr);
    }

    // Holds a copy of the info, so a test can read it after the step has ended, along with whose
    // callback received it.
    struct Call {
        Physics3DObject* self;
        Physics3DCollisionInfo info;
    };

    // The callback keeps the fixture's this pointer and the raw object pointer, and retains
    // neither.
    void record(Physics3DObject* object) {
        object->setCollisionCallback([this, object](const Physics3DCollisionInfo& info) {
            calls.push_back(Call{object, info});
        });
    }

    Physics3DRigidBody* ground = nullptr;
    Physics3DRigidBody* box = nullptr;
    std::vector<Call> calls;
};

TEST_F(Physics3DWorldCollisionTest, TouchingBodiesReportTheirContactPointsOncePerStep) {
    record(box);
    world->addPhysics3DObject(ground);
    world->addPhysics3DObject(box);
    EXPECT_TRUE(world->needCollisionChecking());
    for (int step = 0; step < 10; ++step) {
        // Emptied before each step, so the count below is that of one step: one call for the pair,
        // however many contact points it has.
        calls.clear();
        world->stepSimulate(1.0f / 60.0f);
        ASSERT_EQ(calls.size(), 1u) << "step " << step;
        const Physics3DCollisionInfo& info = calls[0].info;
        EXPECT_EQ(calls[0].self, box);
        // Which body becomes A is Bullet's choice, so both orders are accepted and the sign of the
        // normal is worked out from the order found.
        EXPECT_TRUE((info.objA == box && info.objB == ground) || (info.objA == ground && info.objB == box));
        ASSERT_FALSE(info.collisionPointList.empty());
        const float normalSign = info.objB == ground ? 1.0f : -1.0f;  // the normal points from B towards A
        for (const auto& point : info.collisionPointList) {
            EXPECT_NEAR(point.worldPositionOnA.y, 0.0f, 0.05f);
            EXPECT_NEAR(point.worldPositionOnB.y, 0.0f, 0.05f);
            // Half the box's width is 0.5, with 0.01 of slack: contacts must lie under the box,
            // not out on the wide ground.
            EXPECT_LE(std::fabs(point.worldPositionOnA.x), 0.51f);
            EXPECT_LE(std::fabs(point.worldPositionOnA.z), 0.51f);
            p3wExpectVec(point.worldNormalOnB, Vec3(0.0f, normalSign, 0.0f), 1e-3f);
            // The local points are the world points in each body's own frame.
            Physics3DObject* objA = info.objA;
            Physics3DObject* objB = info.objB;
            Vec3 backToWorldA, backToWorldB;
            objA->getWorldTransform().transformPoint(point.localPositionOnA, &backToWorldA);
            objB->getWorldTransform().transformPoint(point.localPositionOnB, &backToWorldB);
            // Looser than the normal's check, because the body may move after its contact points
            // were found within the same step.
            p3wExpectVec(backToWorldA, point.worldPositionOnA, 0.05f);
            p3wExpectVec(backToWorldB, point.worldPositionOnB, 0.05f);
        }
    }
}

// The pair is described once and told to A's callback and then to B's, so each receiver must
// compare objA and objB with itself to learn which side it is on.
TEST_F(Physics3DWorldCollisionTest, BothCallbacksGetTheSameRecordAFirst) {
    record(box);
    record(ground);
    world->addPhysics3DObject(ground);
    world->addPhysics3DObject(box);
    world->stepSimulate(1.0f / 60.0f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].self, calls[0].info.objA);
    EXPECT_EQ(calls[1].self, calls[1].info.objB);
    EXPECT_EQ(calls[0].info.objA, calls[1].info.objA);
    EXPECT_EQ(calls[0].info.collisionPointList.size(), calls[1].info.collisionPointList.size());
}

// Without a callback on any object, the contact pass is skipped although the two bodies do touch.
TEST_F(Physics3DWorldCollisionTest, NoCallbacksMeansNoCheckingAtAll) {
    world->addPhysics3DObject(ground);
    world->addPhysics3DObject(box);
    EXPECT_FALSE(world->needCollisionChecking());
    world->stepSimulate(1.0f / 60.0f);
    EXPECT_TRUE(calls.empty());
}

// Both bodies have callbacks, so checking is on, but they are 50 apart and the ground was not
// added. The silence comes from the lack of contact.
TEST_F(Physics3DWorldCollisionTest, BodiesApartAreNotReported) {
    Physics3DRigidBody* far = p3wMakeBox(0.0f, Vec3(50.0f, 0.0f, 0.0f));
    record(far);
    record(box);
    world->addPhysics3DObject(far);
    world->addPhysics3DObject(box);
    for (int i = 0; i < 5; ++i) world->stepSimulate(1.0f / 60.0f);
    EXPECT_TRUE(calls.empty());
}

// Whether checking is needed is decided when the list of objects changes, not when a callback is
// set. Setting one on a body already in the world therefore has no effect until something is
// added.
TEST_F(Physics3DWorldCollisionTest, ACallbackSetAfterAddingWaitsForTheNextChangeOfTheList) {
    world->addPhysics3DObject(ground);
    world->addPhysics3DObject(box);
    world->stepSimulate(1.0f / 60.0f);
    record(box);
    for (int i = 0; i < 3; ++i) world->stepSimulate(1.0f / 60.0f);
    EXPECT_TRUE(calls.empty());

    // Static and 50 units away, it touches nothing; adding it serves just to make the world look
    // at its objects again. The one call is for box, the sole body with a callback.
    Physics3DRigidBody* unrelated = p3wMakeBox(0.0f, Vec3(50.0f, 0.0f, 0.0f));
    world->addPhysics3DObject(unrelated);
    world->stepSimulate(1.0f / 60.0f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Physics3DWorldCollisionTest, ACallbackMayRemoveTheObjectsItIsToldAbout) {
    // Each callback takes the other body out of the world; the world holds
    // the only references, so the objects must be kept alive until every
    // callback of the step has run.
    int called = 0;
    // Each call removes both bodies of the pair, so the second finds them already gone and its
    // removals do nothing. It must still be called, which is why the count is 2.
    auto removeOther = [this, &called](const Physics3DCollisionInfo& info) {
        ++called;
        world->removePhysics3DObject(info.objA);
        world->removePhysics3DObject(info.objB);
    };
    box->setCollisionCallback(removeOther);
    ground->setCollisionCallback(removeOther);
    world->addPhysics3DObject(ground);
    world->addPhysics3DObject(box);
    PoolManager::getInstance()->getCurrentPool()->clear();  // the world holds them alone now
    world->stepSimulate(1.0f / 60.0f);
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(world->getPhysicsObjects().empty());
    EXPECT_EQ(world->getBtWorld()->getNumCollisionObjects(), 0);
    // Nothing is left to collide, so a further step must not call back for the removed pair.
    world->stepSimulate(1.0f / 60.0f);
    EXPECT_EQ(called, 2);
}

}  // namespace physics3_d_world_test
}  // namespace mosaic
