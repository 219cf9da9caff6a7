/*
 * Checks the engine's rigid body wrapper against the Bullet body inside it, from creation out of a
 * description to the release of the last reference. Objects made by the create functions start
 * with one reference owned by the autorelease pool, which the fixture clears after each test;
 * tests about lifetime retain what has to outlast the pool and clear it themselves. Setters are
 * driven from a table whose rows call the wrapper and then inspect the Bullet body behind it,
 * while sleep is tested by stepping a private Bullet world. The last tests follow constraints held
 * in body lists, up to a body whose end takes a constraint out of its world.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DConversions.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace mosaic {
namespace physics3_d_rigid_body_test {

void rigidBodyTestExpectVec(const btVector3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x(), expected.x, tolerance);
    EXPECT_NEAR(actual.y(), expected.y, tolerance);
    EXPECT_NEAR(actual.z(), expected.z, tolerance);
}

// Serves the wrapper's getters: the actual value is converted to Bullet's type and handed to the
// overload above, so both sides are judged by the same rule.
void rigidBodyTestExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    rigidBodyTestExpectVec(vec3ToBtVector3(actual), expected, tolerance);
}

// Base of the plain tests and of both parameterised fixtures, so the pool is cleared after those
// as well.
class Physics3DRigidBodyTest : public ::testing::Test {
protected:
    // The tests leave created bodies and shapes to the pool, which owns their first reference;
    // without this clear they would live on into the next test.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // The box has sides of 1, so a mass m gives an inertia of m / 12 * (1 + 1) = m / 6 on each
    // axis, for example 1/3 for the mass of 2 used by the setter tests.
    static Physics3DRigidBody* makeBody(float mass, const Vec3& position = Vec3()) {
        Physics3DRigidBodyDes des;
        des.mass = mass;
        des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
        Mat4::createTranslation(position, &des.originalTransform);
        return Physics3DRigidBody::create(&des);
    }
};

// Three ways to come without a usable shape, each one layer deeper: no description, a description
// with no shape, and a shape object that holds no Bullet shape. Each must give null rather than a
// half-built body.
TEST_F(Physics3DRigidBodyTest, CreateRefusesADescriptionWithoutAUsableShape) {
    EXPECT_EQ(Physics3DRigidBody::create(nullptr), nullptr);

    Physics3DRigidBodyDes des;
    des.mass = 1.0f;
    EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr);

    // A shape whose initialiser never ran has no Bullet shape to build from.
    Physics3DShape* empty = new Physics3DShape();
    des.shape = empty;
    EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr);
    // Made with new and so outside the pool: the count starts at 1, must be 1 again after the
    // refusal, and the test gives up that reference itself.
    EXPECT_EQ(empty->getReferenceCount(), 1u);
    empty->release();
}

TEST_F(Physics3DRigidBodyTest, CreateRefusesANegativeOrNonFiniteMass) {
    Physics3DRigidBodyDes des;
    des.shape = Physics3DShape::createSphere(1.0f);
    des.mass = -1.0f;
    EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr);
    // NaN needs its own case because ordered comparisons with it are false: a check written as
    // mass < 0 alone would let it through.
    des.mass = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr);
    // The refused bodies did not keep the shape.
    EXPECT_EQ(des.shape->getReferenceCount(), 1u);
}

TEST_F(Physics3DRigidBodyTest, ZeroMassMakesAStaticBodyWithTheGivenInertia) {
    Physics3DRigidBodyDes des;
    des.mass = 0.0f;
    des.localInertia = Vec3(2, 4, 5);
    des.shape = Physics3DShape::createBox(Vec3(2, 4, 6));
    Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->getRigidBody(), nullptr);
    EXPECT_EQ(body->getObjType(), Physics3DObject::RIGID_BODY);
    EXPECT_TRUE(body->getRigidBody()->isStaticObject());
    EXPECT_EQ(body->getInvMass(), 0.0f);
    // With mass 0 the inertia comes from the description and not from the shape. Bullet stores the
    // inverse of each component: (2, 4, 5) becomes (1/2, 1/4, 1/5).
    rigidBodyTestExpectVec(body->getRigidBody()->getInvInertiaDiagLocal(), Vec3(0.5f, 0.25f, 0.2f));
    // Bullet only points at its shape and does not own it, so the pointer must be the one
    // belonging to the shape that the wrapper retains.
    EXPECT_EQ(body->getRigidBody()->getCollisionShape(), des.shape->getbtShape());
    EXPECT_EQ(body->getPhysics3DShape(), des.shape);
}

TEST_F(Physics3DRigidBodyTest, PositiveMassMakesADynamicBodyWithTheShapesInertia) {
    Physics3DRigidBodyDes des;
    des.mass = 2.0f;
    des.localInertia = Vec3(100, 100, 100);  // ignored for a dynamic body
    des.shape = Physics3DShape::createBox(Vec3(2, 4, 6));
    Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
    ASSERT_NE(body, nullptr);
    const btRigidBody* rb = body->getRigidBody();
    EXPECT_FALSE(rb->isStaticOrKinematicObject());
    EXPECT_FLOAT_EQ(rb->getInvMass(), 0.5f);

    // A solid box of mass m and sides a, b, c: I = m / 12 * (b² + c², a² + c², a² + b²).
    const float a = 2.0f, b = 4.0f, c = 6.0f;
    // For mass 2 and sides 2, 4, 6 this is (52/6, 40/6, 20/6), about (8.67, 6.67, 3.33). It also
    // pins down that createBox takes full side lengths: read as half extents they would give four
    // times these values.
    const Vec3 inertia(2.0f / 12 * (b * b + c * c), 2.0f / 12 * (a * a + c * c), 2.0f / 12 * (a * a + b * b));
    // Bullet keeps the inverses, here about (0.115, 0.15, 0.3), so the expected values are
    // inverted before comparing.
    rigidBodyTestExpectVec(rb->getInvInertiaDiagLocal(), Vec3(1 / inertia.x, 1 / inertia.y, 1 / inertia.z), 1e-6f);
}

TEST_F(Physics3DRigidBodyTest, OriginalTransformBecomesTheWorldTransform) {
    Physics3DRigidBodyDes des;
    des.mass = 1.0f;
    des.shape = Physics3DShape::createSphere(0.5f);
    Mat4::createTranslation(Vec3(3, -2, 7), &des.originalTransform);
    // Turning after the translation leaves the origin at (3, -2, 7), which the last check relies
    // on. The rotation is needed because a pure translation would hide a transposed basis in the
    // conversion to Bullet and back.
    des.originalTransform.rotate(Vec3(0, 1, 1), 0.8f);
    Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
    ASSERT_NE(body, nullptr);
    const Mat4 world = body->getWorldTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(world.m[i], des.originalTransform.m[i], 1e-6f) << i;

    // The motion state starts there too, so a world stepping the body starts from it.
    btTransform fromMotionState;
    body->getRigidBody()->getMotionState()->getWorldTransform(fromMotionState);
    rigidBodyTestExpectVec(fromMotionState.getOrigin(), Vec3(3, -2, 7));
}

TEST_F(Physics3DRigidBodyTest, BodyRetainsItsShapeUntilItGoes) {
    Physics3DShape* shape = Physics3DShape::createBox(Vec3(1, 1, 1));
    // Holds the shape beyond the pool, so its count can still be read once the body is gone.
    shape->retain();
    Physics3DRigidBodyDes des;
    des.mass = 1.0f;
    des.shape = shape;
    Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
    ASSERT_NE(body, nullptr);
    // Before the clear the shape has three references, from the pool, the test and the body. The
    // clear destroys the body, which must give back its own.
    PoolManager::getInstance()->getCurrentPool()->clear();  // body and shape leave the pool
    // Only the test's reference is left once the body is gone.
    EXPECT_EQ(shape->getReferenceCount(), 1u);
    shape->release();
}

TEST_F(Physics3DRigidBodyTest, BodyKeepsItsShapeAliveAfterTheCallerDropsIt) {
    Physics3DShape* shape = Physics3DShape::createBox(Vec3(1, 1, 1));
    Physics3DRigidBodyDes des;
    des.mass = 1.0f;
    des.shape = shape;
    Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
    ASSERT_NE(body, nullptr);
    // Only the body is retained, so the single reference the shape has after the clear is the
    // body's.
    body->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(shape->getReferenceCount(), 1u);
    EXPECT_EQ(body->getRigidBody()->getCollisionShape(), shape->getbtShape());
    // Frees the body and the shape with it, so the shape pointer must not be used past this line.
    body->release();
}

// Stepping a body alone in a gravity-free Bullet world: it comes to rest and,
// unless sleep is disabled, falls asleep after Bullet's deactivation time.
int rigidBodyTestStateAfterResting(Physics3DRigidBody* body) {
    // The Bullet world keeps pointers to these four objects; declared before it, they are
    // destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    // Without gravity the body stays still, and Bullet counts time towards sleep only while a body
    // is slow. Falling, it would soon be too fast to qualify.
    world.setGravity(btVector3(0, 0, 0));
    world.addRigidBody(body->getRigidBody());
    // 300 steps of 1/60 s make 5 s, well past Bullet's default deactivation time of 2 s. With the
    // fixed step equal to the time passed and one substep allowed, each call advances one step.
    for (int i = 0; i < 300; ++i) world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    const int state = body->getRigidBody()->getActivationState();
    // The local world ends with this function while the body lives on, so the body is taken out
    // first.
    world.removeRigidBody(body->getRigidBody());
    return state;
}

// The expected state is the one after the rest period in the Bullet world, not the one at
// creation, which the test checks separately.
struct RigidBodySleepCase {
    const char* name;
    bool disableSleep;
    int expectedState;
};

// The base fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Physics3DRigidBodySleepTest : public Physics3DRigidBodyTest,
                                    public ::testing::WithParamInterface<RigidBodySleepCase> {};

TEST_P(Physics3DRigidBodySleepTest, DisableSleepKeepsTheBodyAwake) {
    Physics3DRigidBodyDes des;
    des.mass = 1.0f;
    des.shape = Physics3DShape::createSphere(0.5f);
    des.disableSleep = GetParam().disableSleep;
    Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
    ASSERT_NE(body, nullptr);
    // The flag must show before the first step. Bullet's ordinary state changes do not move a body
    // out of DISABLE_DEACTIVATION, so setting it once at creation is enough to last through the
    // stepping below.
    EXPECT_EQ(body->getRigidBody()->getActivationState(), GetParam().disableSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    EXPECT_EQ(rigidBodyTestStateAfterResting(body), GetParam().expectedState);
}

INSTANTIATE_TEST_SUITE_P(Sleep, Physics3DRigidBodySleepTest,
                         mosaic_params::Values(RigidBodySleepCase{"sleepAllowed", false, ISLAND_SLEEPING},
                                           RigidBodySleepCase{"sleepDisabled", true, DISABLE_DEACTIVATION}),
                         [](const ::testing::TestParamInfo<RigidBodySleepCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs the names within the suite to be unique, so a new row has to
                             // keep to both rules.
                             return std::string(info.param.name);
                         });

// Each setter must reach the Bullet body: read back through Bullet's own getter.
struct RigidBodySetterCase {
    const char* name;
    // Works through the wrapper alone, so what check finds on the Bullet body has passed through
    // the wrapper's own method.
    std::function<void(Physics3DRigidBody&)> set;
    // Gets both sides as const: the Bullet body shows that the value arrived, the wrapper that its
    // getter reads the same value back. Rows that leave the wrapper unnamed judge the effect on
    // Bullet's side only.
    std::function<void(const btRigidBody&, const Physics3DRigidBody&)> check;
};

class Physics3DRigidBodySetterTest : public Physics3DRigidBodyTest,
                                     public ::testing::WithParamInterface<RigidBodySetterCase> {};

TEST_P(Physics3DRigidBodySetterTest, ReachesTheBulletBody) {
    // A fresh body of mass 2 for each row, in no world, so no step runs between set and check. The
    // expected velocities in the impulse rows depend on this mass.
    Physics3DRigidBody* body = makeBody(2.0f);
    ASSERT_NE(body, nullptr);
    GetParam().set(*body);
    GetParam().check(*body->getRigidBody(), *body);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, Physics3DRigidBodySetterTest,
    mosaic_params::Values(
        RigidBodySetterCase{"linearVelocity", [](Physics3DRigidBody& b) { b.setLinearVelocity(Vec3(1, -2, 3)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                rigidBodyTestExpectVec(rb.getLinearVelocity(), Vec3(1, -2, 3));
                                rigidBodyTestExpectVec(b.getLinearVelocity(), Vec3(1, -2, 3));
                            }},
        RigidBodySetterCase{"angularVelocity", [](Physics3DRigidBody& b) { b.setAngularVelocity(Vec3(0.5f, 0, -1)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                rigidBodyTestExpectVec(rb.getAngularVelocity(), Vec3(0.5f, 0, -1));
                                rigidBodyTestExpectVec(b.getAngularVelocity(), Vec3(0.5f, 0, -1));
                            }},
        RigidBodySetterCase{"linearFactor", [](Physics3DRigidBody& b) { b.setLinearFactor(Vec3(1, 0, 0.5f)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                // The 0 locks movement along y and the 0.5 halves it along z;
                                // three different values would also reveal swapped components.
                                rigidBodyTestExpectVec(rb.getLinearFactor(), Vec3(1, 0, 0.5f));
                                rigidBodyTestExpectVec(b.getLinearFactor(), Vec3(1, 0, 0.5f));
                            }},
        RigidBodySetterCase{"angularFactorVector", [](Physics3DRigidBody& b) { b.setAngularFactor(Vec3(0, 1, 0)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                rigidBodyTestExpectVec(rb.getAngularFactor(), Vec3(0, 1, 0));
                                rigidBodyTestExpectVec(b.getAngularFactor(), Vec3(0, 1, 0));
                            }},
        RigidBodySetterCase{"angularFactorScalar", [](Physics3DRigidBody& b) { b.setAngularFactor(0.25f); },
                            [](const btRigidBody& rb, const Physics3DRigidBody&) {
                                // The single number is spread over all three axes.
                                rigidBodyTestExpectVec(rb.getAngularFactor(), Vec3(0.25f, 0.25f, 0.25f));
                            }},
        RigidBodySetterCase{"damping", [](Physics3DRigidBody& b) { b.setDamping(0.3f, 0.6f); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                EXPECT_FLOAT_EQ(rb.getLinearDamping(), 0.3f);
                                EXPECT_FLOAT_EQ(rb.getAngularDamping(), 0.6f);
                                EXPECT_FLOAT_EQ(b.getLinearDamping(), 0.3f);
                                EXPECT_FLOAT_EQ(b.getAngularDamping(), 0.6f);
                            }},
        RigidBodySetterCase{"gravity", [](Physics3DRigidBody& b) { b.setGravity(Vec3(0, -3, 1)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                // Bullet's getGravity reports an acceleration, not a force: with
                                // mass 2 the force would read (0, -6, 2).
                                rigidBodyTestExpectVec(rb.getGravity(), Vec3(0, -3, 1));
                                rigidBodyTestExpectVec(b.getGravity(), Vec3(0, -3, 1));
                            }},
        RigidBodySetterCase{"invInertiaDiagLocal",
                            [](Physics3DRigidBody& b) { b.setInvInertiaDiagLocal(Vec3(0.1f, 0.2f, 0.3f)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                // These values go in as inverses already and come back unchanged,
                                // unlike the inertia given to setMassProps in the next row.
                                rigidBodyTestExpectVec(rb.getInvInertiaDiagLocal(), Vec3(0.1f, 0.2f, 0.3f));
                                rigidBodyTestExpectVec(b.getInvInertiaDiagLocal(), Vec3(0.1f, 0.2f, 0.3f));
                            }},
        RigidBodySetterCase{"massProps", [](Physics3DRigidBody& b) { b.setMassProps(4.0f, Vec3(2, 4, 8)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                EXPECT_FLOAT_EQ(rb.getInvMass(), 0.25f);
                                EXPECT_FLOAT_EQ(b.getInvMass(), 0.25f);
                                // Here the inertia goes in plain and is stored inverted: (2, 4, 8)
                                // becomes (0.5, 0.25, 0.125), just as the mass of 4 becomes 0.25.
                                rigidBodyTestExpectVec(rb.getInvInertiaDiagLocal(), Vec3(0.5f, 0.25f, 0.125f));
                            }},
        RigidBodySetterCase{"restitution", [](Physics3DRigidBody& b) { b.setRestitution(0.7f); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                EXPECT_FLOAT_EQ(rb.getRestitution(), 0.7f);
                                EXPECT_FLOAT_EQ(b.getRestitution(), 0.7f);
                            }},
        RigidBodySetterCase{"friction", [](Physics3DRigidBody& b) { b.setFriction(0.45f); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                EXPECT_FLOAT_EQ(rb.getFriction(), 0.45f);
                                EXPECT_FLOAT_EQ(b.getFriction(), 0.45f);
                            }},
        RigidBodySetterCase{"rollingFriction", [](Physics3DRigidBody& b) { b.setRollingFriction(0.05f); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                EXPECT_FLOAT_EQ(rb.getRollingFriction(), 0.05f);
                                EXPECT_FLOAT_EQ(b.getRollingFriction(), 0.05f);
                            }},
        RigidBodySetterCase{"hitFraction", [](Physics3DRigidBody& b) { b.setHitFraction(0.4f); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                EXPECT_FLOAT_EQ(rb.getHitFraction(), 0.4f);
                                EXPECT_FLOAT_EQ(b.getHitFraction(), 0.4f);
                            }},
        RigidBodySetterCase{"ccdMotionThreshold", [](Physics3DRigidBody& b) { b.setCcdMotionThreshold(0.2f); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                EXPECT_FLOAT_EQ(rb.getCcdMotionThreshold(), 0.2f);
                                EXPECT_FLOAT_EQ(b.getCcdMotionThreshold(), 0.2f);
                            }},
        RigidBodySetterCase{"ccdSweptSphereRadius", [](Physics3DRigidBody& b) { b.setCcdSweptSphereRadius(0.15f); },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                EXPECT_FLOAT_EQ(rb.getCcdSweptSphereRadius(), 0.15f);
                                EXPECT_FLOAT_EQ(b.getCcdSweptSphereRadius(), 0.15f);
                            }},
        RigidBodySetterCase{"centerOfMassTransform",
                            [](Physics3DRigidBody& b) {
                                Mat4 m;
                                Mat4::createRotationZ(0.5f, &m);
                                // Mat4 stores its columns one after another, so the translation
                                // sits in elements 12 to 14 and the entry at row 1, column 0 is
                                // m[1].
                                m.m[12] = 4;
                                m.m[13] = 5;
                                m.m[14] = 6;
                                b.setCenterOfMassTransform(m);
                            },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                rigidBodyTestExpectVec(rb.getCenterOfMassTransform().getOrigin(), Vec3(4, 5, 6));
                                // Row 1, column 0 of a turn about z is sin(0.5), about 0.479. A
                                // transposed conversion would give the negative, so the sign
                                // matters here.
                                EXPECT_NEAR(rb.getCenterOfMassTransform().getBasis()[1][0], std::sin(0.5f), 1e-6f);
                                const Mat4 back = b.getCenterOfMassTransform();
                                EXPECT_NEAR(back.m[1], std::sin(0.5f), 1e-6f);
                                EXPECT_FLOAT_EQ(back.m[14], 6.0f);
                            }},
        RigidBodySetterCase{"centralImpulseChangesVelocityByImpulseOverMass",
                            [](Physics3DRigidBody& b) { b.applyCentralImpulse(Vec3(4, 0, -2)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody&) {
                                // The velocity changes by J / m = (4, 0, -2) / 2. An impulse
                                // through the centre of mass has no lever arm and so adds no spin.
                                rigidBodyTestExpectVec(rb.getLinearVelocity(), Vec3(2, 0, -1));
                                rigidBodyTestExpectVec(rb.getAngularVelocity(), Vec3(0, 0, 0));
                            }},
        RigidBodySetterCase{"offCentreImpulseAlsoSpins",
                            [](Physics3DRigidBody& b) { b.applyImpulse(Vec3(0, 0, 2), Vec3(1, 0, 0)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody&) {
                                // The linear part is (0, 0, 2) / 2 wherever the impulse acts. The
                                // impulse is the first argument and the offset the second;
                                // swapped, the body would move along x.
                                rigidBodyTestExpectVec(rb.getLinearVelocity(), Vec3(0, 0, 1));
                                // r x J = (1, 0, 0) x (0, 0, 2) = (0, -2, 0).
                                EXPECT_LT(rb.getAngularVelocity().y(), 0.0f);
                                EXPECT_NEAR(rb.getAngularVelocity().x(), 0.0f, 1e-6f);
                            }},
        RigidBodySetterCase{"forcesAndTorquesAccumulate",
                            [](Physics3DRigidBody& b) {
                                // Bullet clears its totals at the end of a step or on request, and
                                // neither happens here, so the two forces add up: (1, 2, 3) + (1,
                                // 0, 0) = (2, 2, 3).
                                b.applyCentralForce(Vec3(1, 2, 3));
                                b.applyForce(Vec3(1, 0, 0), Vec3(0, 1, 0));
                                b.applyTorque(Vec3(0, 0, 5));
                            },
                            [](const btRigidBody& rb, const Physics3DRigidBody& b) {
                                rigidBodyTestExpectVec(rb.getTotalForce(), Vec3(2, 2, 3));
                                rigidBodyTestExpectVec(b.getTotalForce(), Vec3(2, 2, 3));
                                // (0, 1, 0) x (1, 0, 0) = (0, 0, -1), plus (0, 0, 5).
                                rigidBodyTestExpectVec(b.getTotalTorque(), Vec3(0, 0, 4));
                            }},
        RigidBodySetterCase{"torqueImpulseSpins",
                            [](Physics3DRigidBody& b) { b.applyTorqueImpulse(Vec3(0, 3, 0)); },
                            [](const btRigidBody& rb, const Physics3DRigidBody&) {
                                // An inertia of 1/3 turns the impulse of 3 into a spin of about 9,
                                // but only the direction is checked.
                                EXPECT_GT(rb.getAngularVelocity().y(), 0.0f);
                            }},
        RigidBodySetterCase{"dampingSlowsTheBody",
                            [](Physics3DRigidBody& b) {
                                b.setDamping(0.5f, 0.0f);
                                b.setLinearVelocity(Vec3(10, 0, 0));
                                // Bullet keeps (1 - damping) raised to the time step of the
                                // velocity: 10 * (1 - 0.5)^1 = 5. The damping has to be set before
                                // this call to have an effect.
                                b.applyDamping(1.0f);
                            },
                            [](const btRigidBody& rb, const Physics3DRigidBody&) {
                                EXPECT_NEAR(rb.getLinearVelocity().x(), 5.0f, 1e-4f);
                            }},
        RigidBodySetterCase{"deactivate", [](Physics3DRigidBody& b) { b.setActive(false); },
                            [](const btRigidBody& rb, const Physics3DRigidBody&) {
                                // This state only asks for sleep; Bullet moves a body on to
                                // ISLAND_SLEEPING during a step, once its whole island is ready.
                                EXPECT_EQ(rb.getActivationState(), WANTS_DEACTIVATION);
                            }},
        RigidBodySetterCase{"reactivate",
                            [](Physics3DRigidBody& b) {
                                // A new body is already in ACTIVE_TAG, so it is first moved out of
                                // that state; otherwise the row would pass with a setter that does
                                // nothing.
                                b.setActive(false);
                                b.setActive(true);
                            },
                            [](const btRigidBody& rb, const Physics3DRigidBody&) {
                                EXPECT_EQ(rb.getActivationState(), ACTIVE_TAG);
                            }}),
    [](const ::testing::TestParamInfo<RigidBodySetterCase>& info) { return std::string(info.param.name); });

TEST_F(Physics3DRigidBodyTest, KinematicFlagComesAndGoes) {
    Physics3DRigidBody* body = makeBody(1.0f);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());

    body->setKinematic(true);
    EXPECT_TRUE(body->isKinematic());
    // The flag is one bit among others, so it is masked out rather than compared with the whole
    // value.
    EXPECT_NE(body->getRigidBody()->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT, 0);
    // A kinematic body is moved from outside and not by the solver, so Bullet expects it to be
    // kept from falling asleep.
    EXPECT_EQ(body->getRigidBody()->getActivationState(), DISABLE_DEACTIVATION);

    body->setKinematic(false);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->getRigidBody()->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT, 0);
    // Bullet's setActivationState does nothing to a body in DISABLE_DEACTIVATION; getting back to
    // ACTIVE_TAG takes forceActivationState. A body left in the old state would never sleep again.
    EXPECT_EQ(body->getRigidBody()->getActivationState(), ACTIVE_TAG);
}

// A wrapper built with new and never initialised has no Bullet body. Its setters must return
// without touching the null pointer, and its getters must answer with neutral values such as zero
// velocity and the identity transform.
TEST_F(Physics3DRigidBodyTest, UninitialisedBodyIgnoresEverything) {
    Physics3DRigidBody* body = new Physics3DRigidBody();
    EXPECT_EQ(body->getObjType(), Physics3DObject::UNKNOWN);
    EXPECT_EQ(body->getRigidBody(), nullptr);
    body->setActive(true);
    body->setKinematic(true);
    body->setLinearVelocity(Vec3(1, 1, 1));
    body->applyCentralImpulse(Vec3(1, 1, 1));
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->getLinearVelocity(), Vec3());
    EXPECT_TRUE(body->getWorldTransform().isIdentity());
    // The body is not in the pool, so the test gives up the only reference itself.
    body->release();
}

TEST_F(Physics3DRigidBodyTest, ObjectFieldsStartEmptyAndAreKept) {
    Physics3DRigidBody* body = makeBody(1.0f);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getUserData(), nullptr);
    EXPECT_EQ(body->getPhysicsWorld(), nullptr);
    EXPECT_EQ(body->getMask(), 0xFFFFFFFFu);
    EXPECT_FALSE(body->needCollisionCallback());

    int marker = 0;
    // A stack address serves as an opaque value here: the test compares it and never reads through
    // it.
    body->setUserData(&marker);
    EXPECT_EQ(body->getUserData(), &marker);
    body->setMask(0x5u);
    EXPECT_EQ(body->getMask(), 0x5u);

    Physics3DWorldDes worldDes;
    Physics3DWorld* world = Physics3DWorld::create(&worldDes);
    ASSERT_NE(world, nullptr);
    // The body is marked without a call to addPhysics3DObject, so the test also takes the mark
    // back itself before the pool lets go of the body and the world.
    body->setPhysicsWorld(world);
    EXPECT_EQ(body->getPhysicsWorld(), world);
    body->setPhysicsWorld(nullptr);
}

TEST_F(Physics3DRigidBodyTest, CollisionCallbackIsStoredAndCallable) {
    Physics3DRigidBody* body = makeBody(1.0f);
    ASSERT_NE(body, nullptr);
    int calls = 0;
    Physics3DObject* seenA = nullptr;
    // The callback captures locals by reference and must not run after the test returns. The body
    // lives until TearDown, so the reset at the end drops the callback while those locals still
    // exist.
    body->setCollisionCallback([&](const Physics3DCollisionInfo& info) {
        ++calls;
        seenA = info.objA;
    });
    EXPECT_TRUE(body->needCollisionCallback());

    Physics3DCollisionInfo info;
    info.objA = body;
    // Called by hand with a filled-in record, so storing the callback is tested apart from any
    // world or contact.
    body->getCollisionCallback()(info);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenA, body);

    body->setCollisionCallback(nullptr);
    EXPECT_FALSE(body->needCollisionCallback());
}

TEST_F(Physics3DRigidBodyTest, ConstraintListKeepsOneEntryAndOneReferencePerConstraint) {
    Physics3DRigidBody* body = makeBody(1.0f);
    Physics3DRigidBody* other = makeBody(1.0f, Vec3(2, 0, 0));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(other, nullptr);
    auto* first = Physics3DPointToPointConstraint::create(body, other, Vec3(1, 0, 0), Vec3(-1, 0, 0));
    auto* second = Physics3DPointToPointConstraint::create(body, Vec3(0, 1, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Creating a constraint does not list it in its bodies: the count below is 1 after adding this
    // one, although the second already exists. Later counts are compared with this starting value,
    // not with a fixed number.
    const unsigned int firstRefs = first->getReferenceCount();

    body->addConstraint(first);
    // The repeat and the null must both be ignored. A second entry would take a second reference
    // and need a second removal.
    body->addConstraint(first);
    body->addConstraint(nullptr);
    EXPECT_EQ(body->getConstraintCount(), 1u);
    EXPECT_EQ(first->getReferenceCount(), firstRefs + 1);

    body->addConstraint(second);
    ASSERT_EQ(body->getConstraintCount(), 2u);
    EXPECT_EQ(body->getConstraint(0), first);
    EXPECT_EQ(body->getConstraint(1), second);
    // An index past the end answers null instead of reading beyond the list.
    EXPECT_EQ(body->getConstraint(2), nullptr);
    EXPECT_EQ(body->getConstraintList().size(), 2u);

    // An unsigned argument picks the overload that removes by index, a constraint pointer the one
    // that removes by identity. A plain 0 would match both equally and not compile, hence the 0u
    // further down.
    body->removeConstraint(7u);  // out of range: nothing
    EXPECT_EQ(body->getConstraintCount(), 2u);

    body->removeConstraint(first);
    EXPECT_EQ(first->getReferenceCount(), firstRefs);
    body->removeConstraint(first);  // no longer listed: nothing
    EXPECT_EQ(first->getReferenceCount(), firstRefs);
    ASSERT_EQ(body->getConstraintCount(), 1u);
    // The list closes up after a removal, so the second constraint moves from index 1 to index 0.
    EXPECT_EQ(body->getConstraint(0), second);

    const unsigned int secondRefs = second->getReferenceCount();
    body->removeConstraint(0u);
    EXPECT_EQ(body->getConstraintCount(), 0u);
    EXPECT_EQ(second->getReferenceCount(), secondRefs - 1);
}

TEST_F(Physics3DRigidBodyTest, BodyReleasesConstraintsLeftInItsList) {
    Physics3DRigidBody* a = makeBody(1.0f);
    Physics3DRigidBody* b = makeBody(1.0f, Vec3(2, 0, 0));
    auto* constraint = Physics3DPointToPointConstraint::create(a, b, Vec3(1, 0, 0), Vec3(-1, 0, 0));
    ASSERT_NE(constraint, nullptr);
    // Lets the count be read after the pool has dropped its own reference.
    constraint->retain();
    const unsigned int refs = constraint->getReferenceCount();

    // A third body lists the constraint without being part of it.
    Physics3DRigidBody* bystander = makeBody(1.0f, Vec3(5, 0, 0));
    // Now held by the test as well as by the pool, so it takes both the release and the clear
    // below to end it.
    bystander->retain();
    bystander->addConstraint(constraint);
    EXPECT_EQ(constraint->getReferenceCount(), refs + 1);
    bystander->release();
    PoolManager::getInstance()->getCurrentPool()->clear();  // the bystander goes
    // Only the test's reference is left: the pool's went with the clear, the bystander's with it.
    EXPECT_EQ(constraint->getReferenceCount(), 1u);
    constraint->release();
}

TEST_F(Physics3DRigidBodyTest, BodyLeavingWithAWorldTakesItsListedConstraintsOutOfThatWorld) {
    Physics3DWorldDes worldDes;
    Physics3DWorld* world = Physics3DWorld::create(&worldDes);
    ASSERT_NE(world, nullptr);
    Physics3DRigidBody* a = makeBody(1.0f);
    Physics3DRigidBody* b = makeBody(1.0f, Vec3(2, 0, 0));
    world->addPhysics3DObject(a);
    world->addPhysics3DObject(b);
    auto* constraint = Physics3DPointToPointConstraint::create(a, b, Vec3(1, 0, 0), Vec3(-1, 0, 0));
    ASSERT_NE(constraint, nullptr);
    world->addPhysics3DConstraint(constraint, false);
    ASSERT_EQ(world->getBtWorld()->getNumConstraints(), 1);
    // Adding the constraint to the world also enters it in the lists of both its bodies, so taking
    // it out later has to undo all three entries.
    ASSERT_EQ(a->getConstraintCount(), 1u);

    // A body of that world that lists the constraint goes away.
    Physics3DRigidBody* bystander = makeBody(1.0f, Vec3(5, 0, 0));
    bystander->retain();
    // The bystander is marked with the world but not passed to addPhysics3DObject. Its own end,
    // and not a removal by the world, must therefore take the constraint out.
    bystander->setPhysicsWorld(world);
    bystander->addConstraint(constraint);
    world->retain();
    a->retain();
    b->retain();
    // Drops the creation references first, so that the release below is the bystander's last and
    // destroys it there. The world and the two joined bodies were retained to survive this clear.
    PoolManager::getInstance()->getCurrentPool()->clear();
    bystander->release();

    // The test never retained the constraint, so its pointer must not be used from here on; that
    // it is gone is read from the world and the two bodies.
    EXPECT_EQ(world->getBtWorld()->getNumConstraints(), 0);
    EXPECT_EQ(a->getConstraintCount(), 0u);
    EXPECT_EQ(b->getConstraintCount(), 0u);
    world->release();  // the world releases the bodies; the test holds the last references
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
}

}  // namespace physics3_d_rigid_body_test
}  // namespace mosaic
