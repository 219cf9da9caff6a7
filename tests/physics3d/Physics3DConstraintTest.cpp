/*
 * Checks that the engine's constraint wrappers build the right Bullet constraint over one or two
 * rigid bodies and pass settings through to it. Most tests set a value through the wrapper, then
 * read it back from both the wrapper and the underlying Bullet object, so a value stored on one
 * side alone is caught. Parameterised suites run one test body over tables of constraint kinds,
 * absent bodies, motor targets, slider values and axes. The rest follow reference counts: a
 * constraint retains the bodies it joins, and a body retains the constraints listed on it. No
 * physics world is stepped, so anything Bullet computes during a step has to be triggered by hand.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DConversions.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"

namespace mosaic {
namespace physics3_d_constraint_test {

// Used for angles that Bullet folds into -pi..pi by adding or subtracting a full turn.
constexpr float kConstraintTestPi = 3.14159265f;

// Takes Bullet's vector first and the engine's second, so raw Bullet values can be compared
// without converting them at each call.
void constraintTestExpectVec(const btVector3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x(), expected.x, tolerance);
    EXPECT_NEAR(actual.y(), expected.y, tolerance);
    EXPECT_NEAR(actual.z(), expected.z, tolerance);
}

// Converts the engine vector and forwards to the overload above; the btVector3 argument selects
// that one, so this does not call itself.
void constraintTestExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    constraintTestExpectVec(vec3ToBtVector3(actual), expected, tolerance);
}

// Compares all sixteen elements and names the index that differs, which tells a wrong rotation
// column from a wrong translation in elements 12 to 14.
void constraintTestExpectMat(const Mat4& actual, const Mat4& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

// Builds a joint frame from a rotation and an origin, in the local space of the body it will be
// attached to.
Mat4 constraintTestFrame(const Vec3& axis, float angle, const Vec3& origin) {
    Mat4 m;
    Mat4::createTranslation(origin, &m);
    m.rotate(axis, angle);
    return m;
}

// Gives each test two dynamic bodies, A at the origin and B two units along X. Pivots at +1 on A
// and -1 on B therefore meet at (1, 0, 0), so the joints built that way start out satisfied.
class Physics3DConstraintTest : public ::testing::Test {
protected:
    void SetUp() override {
        _bodyA = makeBody(Vec3(0, 0, 0));
        _bodyB = makeBody(Vec3(2, 0, 0));
        ASSERT_NE(_bodyA, nullptr);
        ASSERT_NE(_bodyB, nullptr);
    }
    // Bodies, shapes and constraints made with create belong to the pool, which is why most tests
    // release nothing themselves.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // originalTransform sets the body's starting pose, so a test can rely on world positions
    // without a simulation step.
    static Physics3DRigidBody* makeBody(const Vec3& position) {
        Physics3DRigidBodyDes des;
        des.mass = 1.0f;
        des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
        Mat4::createTranslation(position, &des.originalTransform);
        return Physics3DRigidBody::create(&des);
    }

    // Both pointers are borrowed from the pool. A test that clears the pool itself must first make
    // sure something else holds a reference, and should null these afterwards.
    Physics3DRigidBody* _bodyA = nullptr;
    Physics3DRigidBody* _bodyB = nullptr;
};

// ---- kinds and bodies ----

struct ConstraintKindCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits or underscores.
    const char* name;
    // Receives both bodies even for one-body kinds, so a single signature serves the whole table;
    // such a lambda ignores the body it does not need.
    std::function<Physics3DConstraint*(Physics3DRigidBody*, Physics3DRigidBody*)> create;
    // The wrapper's own type value and Bullet's enumerator are separate numberings, so each is
    // checked on its own.
    int kind;
    int bulletType;
    // These two say which sides the wrapper should report and retain. They choose the branch of
    // checks in the test.
    bool hasBodyA;
    bool hasBodyB;
};

class Physics3DConstraintKindTest : public Physics3DConstraintTest,
                                    public ::testing::WithParamInterface<ConstraintKindCase> {};

// Creates one constraint, checks its type on both levels, checks which bodies it joins and how
// their counts changed, then destroys it and checks that the counts go back.
TEST_P(Physics3DConstraintKindTest, BuildsTheBulletConstraintOverTheBodies) {
    const ConstraintKindCase& c = GetParam();
    // Counts are taken before creation, so the checks measure the constraint's own effect and not
    // an absolute number.
    const unsigned int refsA = _bodyA->getReferenceCount();
    const unsigned int refsB = _bodyB->getReferenceCount();

    Physics3DConstraint* constraint = c.create(_bodyA, _bodyB);
    ASSERT_NE(constraint, nullptr);
    EXPECT_EQ(constraint->getConstraintType(), c.kind);
    btTypedConstraint* bt = constraint->getbtContraint();
    ASSERT_NE(bt, nullptr);
    EXPECT_EQ(bt->getConstraintType(), c.bulletType);
    EXPECT_EQ(constraint->getUserData(), nullptr);

    // The wrapper's bodies, their references, and the Bullet bodies the constraint joins.
    if (c.hasBodyA && c.hasBodyB) {
        EXPECT_EQ(constraint->getBodyA(), _bodyA);
        EXPECT_EQ(constraint->getBodyB(), _bodyB);
        // Bullet returns a reference, so comparing addresses proves that it is the very same body
        // object and not an equal one.
        EXPECT_EQ(&bt->getRigidBodyA(), _bodyA->getRigidBody());
        EXPECT_EQ(&bt->getRigidBodyB(), _bodyB->getRigidBody());
        EXPECT_EQ(_bodyA->getReferenceCount(), refsA + 1);
        EXPECT_EQ(_bodyB->getReferenceCount(), refsB + 1);
    } else if (c.hasBodyA) {
        EXPECT_EQ(constraint->getBodyA(), _bodyA);
        // With one body the wrapper reports no partner, although Bullet itself joins the body to
        // an internal fixed one.
        EXPECT_EQ(constraint->getBodyB(), nullptr);
        EXPECT_EQ(&bt->getRigidBodyA(), _bodyA->getRigidBody());
        EXPECT_EQ(_bodyA->getReferenceCount(), refsA + 1);
        // The ignored body must keep its count; a rise here would mean the creator touched a body
        // it was not given.
        EXPECT_EQ(_bodyB->getReferenceCount(), refsB);
    } else {
        // The one-body six-degrees-of-freedom constraint: its body is body B.
        EXPECT_EQ(constraint->getBodyA(), nullptr);
        EXPECT_EQ(constraint->getBodyB(), _bodyB);
        EXPECT_EQ(&bt->getRigidBodyB(), _bodyB->getRigidBody());
        EXPECT_EQ(_bodyA->getReferenceCount(), refsA);
        EXPECT_EQ(_bodyB->getReferenceCount(), refsB + 1);
    }

    // Releasing the constraint gives the bodies their references back.
    constraint->retain();
    // The bodies need references of their own to outlive the pool. For a joined body the count
    // goes 1, 2 with the constraint, 3 here, 2 after the clear, and 1 once the constraint is gone.
    _bodyA->retain();
    _bodyB->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Read after the pool has been cleared, so that the only change left to observe is the one
    // made by the constraint's last release.
    const unsigned int heldA = _bodyA->getReferenceCount();
    const unsigned int heldB = _bodyB->getReferenceCount();
    constraint->release();
    // A body the constraint did not join keeps its count, so both outcomes are covered by the same
    // pair of lines.
    EXPECT_EQ(_bodyA->getReferenceCount(), c.hasBodyA ? heldA - 1 : heldA);
    EXPECT_EQ(_bodyB->getReferenceCount(), c.hasBodyB ? heldB - 1 : heldB);
    _bodyA->release();
    _bodyB->release();
    // The releases above dropped the last references, so the fixture must not keep the addresses.
    _bodyA = _bodyB = nullptr;
}

// Frame A lies one unit along X from body A, and frame B one unit back from body B, with the same
// turn of 0.3 about Y. In the world both coincide at (1, 0, 0).
const Mat4 kConstraintTestFrameA = constraintTestFrame(Vec3::UNIT_Y, 0.3f, Vec3(1, 0, 0));
const Mat4 kConstraintTestFrameB = constraintTestFrame(Vec3::UNIT_Y, 0.3f, Vec3(-1, 0, 0));

// Each entry covers one create overload, pairing it with the expected type values and with the
// sides that should hold a body.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Physics3DConstraintKindTest,
    mosaic_params::Values(
        ConstraintKindCase{"pointToPointOneBody",
                           [](Physics3DRigidBody* a, Physics3DRigidBody*) -> Physics3DConstraint* {
                               return Physics3DPointToPointConstraint::create(a, Vec3(0, 1, 0));
                           },
                           Physics3DConstraint::POINT_TO_POINT, POINT2POINT_CONSTRAINT_TYPE, true, false},
        ConstraintKindCase{"pointToPointTwoBodies",
                           [](Physics3DRigidBody* a, Physics3DRigidBody* b) -> Physics3DConstraint* {
                               return Physics3DPointToPointConstraint::create(a, b, Vec3(1, 0, 0), Vec3(-1, 0, 0));
                           },
                           Physics3DConstraint::POINT_TO_POINT, POINT2POINT_CONSTRAINT_TYPE, true, true},
        ConstraintKindCase{"hingeOneBodyFrame",
                           [](Physics3DRigidBody* a, Physics3DRigidBody*) -> Physics3DConstraint* {
                               return Physics3DHingeConstraint::create(a, kConstraintTestFrameA);
                           },
                           Physics3DConstraint::HINGE, HINGE_CONSTRAINT_TYPE, true, false},
        ConstraintKindCase{"hingeOneBodyPivotAxis",
                           [](Physics3DRigidBody* a, Physics3DRigidBody*) -> Physics3DConstraint* {
                               return Physics3DHingeConstraint::create(a, Vec3(0, 1, 0), Vec3(0, 0, 1));
                           },
                           Physics3DConstraint::HINGE, HINGE_CONSTRAINT_TYPE, true, false},
        ConstraintKindCase{"hingeTwoBodiesPivotAxis",
                           [](Physics3DRigidBody* a, Physics3DRigidBody* b) -> Physics3DConstraint* {
                               return Physics3DHingeConstraint::create(a, b, Vec3(1, 0, 0), Vec3(-1, 0, 0),
                                                                       Vec3(0, 1, 0), Vec3(0, 1, 0));
                           },
                           Physics3DConstraint::HINGE, HINGE_CONSTRAINT_TYPE, true, true},
        ConstraintKindCase{"hingeTwoBodiesFrames",
                           [](Physics3DRigidBody* a, Physics3DRigidBody* b) -> Physics3DConstraint* {
                               return Physics3DHingeConstraint::create(a, b, kConstraintTestFrameA,
                                                                       kConstraintTestFrameB, true);
                           },
                           Physics3DConstraint::HINGE, HINGE_CONSTRAINT_TYPE, true, true},
        ConstraintKindCase{"slider",
                           [](Physics3DRigidBody* a, Physics3DRigidBody* b) -> Physics3DConstraint* {
                               return Physics3DSliderConstraint::create(a, b, kConstraintTestFrameA,
                                                                        kConstraintTestFrameB, true);
                           },
                           Physics3DConstraint::SLIDER, SLIDER_CONSTRAINT_TYPE, true, true},
        ConstraintKindCase{"coneTwistOneBody",
                           [](Physics3DRigidBody* a, Physics3DRigidBody*) -> Physics3DConstraint* {
                               return Physics3DConeTwistConstraint::create(a, kConstraintTestFrameA);
                           },
                           Physics3DConstraint::CONE_TWIST, CONETWIST_CONSTRAINT_TYPE, true, false},
        ConstraintKindCase{"coneTwistTwoBodies",
                           [](Physics3DRigidBody* a, Physics3DRigidBody* b) -> Physics3DConstraint* {
                               return Physics3DConeTwistConstraint::create(a, b, kConstraintTestFrameA,
                                                                           kConstraintTestFrameB);
                           },
                           Physics3DConstraint::CONE_TWIST, CONETWIST_CONSTRAINT_TYPE, true, true},
        ConstraintKindCase{"sixDofOneBodyIsBodyB",
                           [](Physics3DRigidBody*, Physics3DRigidBody* b) -> Physics3DConstraint* {
                               // The single body is passed as the first argument yet ends up as
                               // Bullet's body B, so the flags are reversed compared with the
                               // other one-body kinds.
                               return Physics3D6DofConstraint::create(b, kConstraintTestFrameB, false);
                           },
                           Physics3DConstraint::SIX_DOF, D6_CONSTRAINT_TYPE, false, true},
        ConstraintKindCase{"sixDofTwoBodies",
                           [](Physics3DRigidBody* a, Physics3DRigidBody* b) -> Physics3DConstraint* {
                               return Physics3D6DofConstraint::create(a, b, kConstraintTestFrameA,
                                                                      kConstraintTestFrameB, true);
                           },
                           Physics3DConstraint::SIX_DOF, D6_CONSTRAINT_TYPE, true, true}),
    [](const ::testing::TestParamInfo<ConstraintKindCase>& info) { return std::string(info.param.name); });

// ---- missing bodies ----

struct ConstraintMissingBodyCase {
    // Goes into the test name, under the same uniqueness and character rules as in the table of
    // kinds.
    const char* name;
    // Creates with the body argument(s) given; `valid` is a usable body.
    std::function<Physics3DConstraint*(Physics3DRigidBody* valid, Physics3DRigidBody* missing)> create;
};

class Physics3DConstraintMissingBodyTest : public Physics3DConstraintTest,
                                           public ::testing::WithParamInterface<ConstraintMissingBodyCase> {};

// Runs each creator twice, once with a null body and once with a body that was constructed but not
// initialised. Both must give null, so checking the pointer alone would not be enough.
TEST_P(Physics3DConstraintMissingBodyTest, GivesNullAndKeepsNoReference) {
    const unsigned int refs = _bodyA->getReferenceCount();
    // A body whose init never ran has no Bullet body to join.
    Physics3DRigidBody* hollow = new Physics3DRigidBody();
    EXPECT_EQ(GetParam().create(_bodyA, nullptr), nullptr);
    EXPECT_EQ(GetParam().create(_bodyA, hollow), nullptr);
    // A creator that retained the valid body before finding the other one unusable would leave
    // this count one too high.
    EXPECT_EQ(_bodyA->getReferenceCount(), refs);
    // The 1 is the reference from `new`; a failed creation must not leave another one behind.
    EXPECT_EQ(hollow->getReferenceCount(), 1u);
    // Built with `new` and not placed in the pool, so it has to be released here.
    hollow->release();
}

// The unusable body is passed as A in some two-body entries and as B in others. Point-to-point and
// slider have an entry for each side, so checking just one argument would not pass.
INSTANTIATE_TEST_SUITE_P(
    MissingBodies, Physics3DConstraintMissingBodyTest,
    mosaic_params::Values(
        ConstraintMissingBodyCase{"pointToPointOneBody",
                                  [](Physics3DRigidBody*, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DPointToPointConstraint::create(m, Vec3());
                                  }},
        ConstraintMissingBodyCase{"pointToPointBodyB",
                                  [](Physics3DRigidBody* v, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DPointToPointConstraint::create(v, m, Vec3(), Vec3());
                                  }},
        ConstraintMissingBodyCase{"pointToPointBodyA",
                                  [](Physics3DRigidBody* v, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DPointToPointConstraint::create(m, v, Vec3(), Vec3());
                                  }},
        ConstraintMissingBodyCase{"hingeFrame",
                                  [](Physics3DRigidBody*, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DHingeConstraint::create(m, Mat4());
                                  }},
        ConstraintMissingBodyCase{"hingePivotAxis",
                                  [](Physics3DRigidBody*, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DHingeConstraint::create(m, Vec3(), Vec3::UNIT_Z);
                                  }},
        ConstraintMissingBodyCase{"hingeTwoBodiesPivotAxis",
                                  [](Physics3DRigidBody* v, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DHingeConstraint::create(v, m, Vec3(), Vec3(), Vec3::UNIT_Z,
                                                                              Vec3::UNIT_Z);
                                  }},
        ConstraintMissingBodyCase{"hingeTwoBodiesFrames",
                                  [](Physics3DRigidBody* v, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DHingeConstraint::create(m, v, Mat4(), Mat4());
                                  }},
        ConstraintMissingBodyCase{"sliderBodyB",
                                  [](Physics3DRigidBody* v, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DSliderConstraint::create(v, m, Mat4(), Mat4(), true);
                                  }},
        ConstraintMissingBodyCase{"sliderBodyA",
                                  [](Physics3DRigidBody* v, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DSliderConstraint::create(m, v, Mat4(), Mat4(), true);
                                  }},
        ConstraintMissingBodyCase{"coneTwistOneBody",
                                  [](Physics3DRigidBody*, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DConeTwistConstraint::create(m, Mat4());
                                  }},
        ConstraintMissingBodyCase{"coneTwistTwoBodies",
                                  [](Physics3DRigidBody* v, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3DConeTwistConstraint::create(v, m, Mat4(), Mat4());
                                  }},
        ConstraintMissingBodyCase{"sixDofOneBody",
                                  [](Physics3DRigidBody*, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3D6DofConstraint::create(m, Mat4(), false);
                                  }},
        ConstraintMissingBodyCase{"sixDofTwoBodies",
                                  [](Physics3DRigidBody* v, Physics3DRigidBody* m) -> Physics3DConstraint* {
                                      return Physics3D6DofConstraint::create(m, v, Mat4(), Mat4(), true);
                                  }}),
    [](const ::testing::TestParamInfo<ConstraintMissingBodyCase>& info) { return std::string(info.param.name); });

// ---- base class ----

TEST_F(Physics3DConstraintTest, BaseSettersReachTheBulletConstraint) {
    // The setters shared by all constraint kinds are exercised through a point-to-point
    // constraint, since a bare base object has no Bullet constraint for them to reach.
    auto* constraint = Physics3DPointToPointConstraint::create(_bodyA, _bodyB, Vec3(1, 0, 0), Vec3(-1, 0, 0));
    ASSERT_NE(constraint, nullptr);
    btTypedConstraint* bt = constraint->getbtContraint();

    constraint->setBreakingImpulse(12.5f);
    EXPECT_FLOAT_EQ(bt->getBreakingImpulseThreshold(), 12.5f);
    EXPECT_FLOAT_EQ(constraint->getBreakingImpulse(), 12.5f);

    // A new constraint starts enabled, so the later false can only come from the setter.
    EXPECT_TRUE(constraint->isEnabled());
    constraint->setEnabled(false);
    EXPECT_FALSE(bt->isEnabled());
    EXPECT_FALSE(constraint->isEnabled());

    // Any value other than -1, Bullet's default, would do; 17 shows that the number itself arrived
    // and not merely a switch.
    constraint->setOverrideNumSolverIterations(17);
    EXPECT_EQ(bt->getOverrideNumSolverIterations(), 17);
    EXPECT_EQ(constraint->getOverrideNumSolverIterations(), 17);

    // User data is handed back as the same address. Nothing here dereferences or frees it, so the
    // pointed-to object remains the caller's.
    int marker = 0;
    constraint->setUserData(&marker);
    EXPECT_EQ(constraint->getUserData(), &marker);
}

TEST_F(Physics3DConstraintTest, NewConstraintHasNoKindAndNoBulletConstraint) {
    // The base class can be constructed alone and then wraps nothing. Its getters must answer with
    // neutral values instead of reaching through a null Bullet pointer.
    auto* constraint = new Physics3DConstraint();
    EXPECT_EQ(constraint->getConstraintType(), Physics3DConstraint::UNKNOWN);
    EXPECT_EQ(constraint->getbtContraint(), nullptr);
    EXPECT_EQ(constraint->getBodyA(), nullptr);
    EXPECT_FALSE(constraint->isEnabled());
    constraint->setBreakingImpulse(3.0f);  // nothing to reach; must not crash
    // Comes from `new`, so this release ends it; the pool does not know about it.
    constraint->release();
}

// ---- point to point ----

TEST_F(Physics3DConstraintTest, PointToPointPivotsReachBullet) {
    auto* constraint = Physics3DPointToPointConstraint::create(_bodyA, _bodyB, Vec3(1, 0, 0), Vec3(-1, 0, 0));
    ASSERT_NE(constraint, nullptr);
    // The accessor returns Bullet's base type. The downcast depends on the creator having built
    // exactly this kind, which the table of kinds checks through the type value.
    auto* bt = static_cast<btPoint2PointConstraint*>(constraint->getbtContraint());
    constraintTestExpectVec(bt->getPivotInA(), Vec3(1, 0, 0));
    constraintTestExpectVec(bt->getPivotInB(), Vec3(-1, 0, 0));

    // The old `bt` pointer is read again after these calls, so the setters must change the
    // existing Bullet constraint and not replace it.
    constraint->setPivotPointInA(Vec3(0.5f, 1, 2));
    constraint->setPivotPointInB(Vec3(-3, 0.25f, 0));
    constraintTestExpectVec(bt->getPivotInA(), Vec3(0.5f, 1, 2));
    constraintTestExpectVec(bt->getPivotInB(), Vec3(-3, 0.25f, 0));
    constraintTestExpectVec(constraint->getPivotPointInA(), Vec3(0.5f, 1, 2));
    constraintTestExpectVec(constraint->getPivotPointInB(), Vec3(-3, 0.25f, 0));
}

TEST_F(Physics3DConstraintTest, OneBodyPointToPointPinsTheBodysPointWhereItIsInTheWorld) {
    // Body B at (2, 0, 0); its local point (0, 1, 0) is pinned at (2, 1, 0).
    auto* constraint = Physics3DPointToPointConstraint::create(_bodyB, Vec3(0, 1, 0));
    ASSERT_NE(constraint, nullptr);
    // With a single body the second pivot is in world space: the body's x of 2 plus the local
    // point (0, 1, 0) gives (2, 1, 0).
    constraintTestExpectVec(constraint->getPivotPointInB(), Vec3(2, 1, 0));
}

// ---- hinge ----

TEST_F(Physics3DConstraintTest, HingeFramesReachBullet) {
    // The frames are read back through two pairs of getters, AFrame/BFrame and
    // FrameOffsetA/FrameOffsetB, which must agree.
    auto* hinge = Physics3DHingeConstraint::create(_bodyA, _bodyB, kConstraintTestFrameA, kConstraintTestFrameB);
    ASSERT_NE(hinge, nullptr);
    auto* bt = static_cast<btHingeConstraint*>(hinge->getbtContraint());
    constraintTestExpectMat(btTransformToMat4(bt->getAFrame()), kConstraintTestFrameA);
    constraintTestExpectMat(hinge->getAFrame(), kConstraintTestFrameA);
    constraintTestExpectMat(hinge->getBFrame(), kConstraintTestFrameB);
    constraintTestExpectMat(hinge->getFrameOffsetA(), kConstraintTestFrameA);
    constraintTestExpectMat(hinge->getFrameOffsetB(), kConstraintTestFrameB);

    // The new frames differ from each other in axis, angle and origin, so swapping A and B inside
    // setFrames would show up.
    const Mat4 newA = constraintTestFrame(Vec3::UNIT_X, 1.0f, Vec3(0, 2, 0));
    const Mat4 newB = constraintTestFrame(Vec3::UNIT_Z, -0.5f, Vec3(0, -2, 0));
    hinge->setFrames(newA, newB);
    constraintTestExpectMat(btTransformToMat4(bt->getAFrame()), newA);
    constraintTestExpectMat(btTransformToMat4(bt->getBFrame()), newB);
}

TEST_F(Physics3DConstraintTest, HingeSwitchesAndMotorReachBullet) {
    // Uses the one-body overload with a pivot at the body's centre and Z as the axis; the switches
    // below do not depend on either.
    auto* hinge = Physics3DHingeConstraint::create(_bodyA, Vec3(0, 0, 0), Vec3(0, 0, 1));
    ASSERT_NE(hinge, nullptr);
    auto* bt = static_cast<btHingeConstraint*>(hinge->getbtContraint());

    hinge->setAngularOnly(true);
    EXPECT_TRUE(bt->getAngularOnly());
    EXPECT_TRUE(hinge->getAngularOnly());

    // The arguments are target velocity, then maximum impulse. Using 2 and 3 makes an exchanged
    // order visible.
    hinge->enableAngularMotor(true, 2.0f, 3.0f);
    EXPECT_TRUE(bt->getEnableAngularMotor());
    EXPECT_FLOAT_EQ(bt->getMotorTargetVelocity(), 2.0f);
    EXPECT_FLOAT_EQ(bt->getMaxMotorImpulse(), 3.0f);
    EXPECT_FLOAT_EQ(hinge->getMotorTargetVelosity(), 2.0f);

    // enableMotor changes just the on/off state, while the impulse limit has a setter of its own,
    // so the two are checked one after the other.
    hinge->enableMotor(false);
    EXPECT_FALSE(bt->getEnableAngularMotor());
    EXPECT_FALSE(hinge->getEnableAngularMotor());
    hinge->setMaxMotorImpulse(7.5f);
    EXPECT_FLOAT_EQ(bt->getMaxMotorImpulse(), 7.5f);
    EXPECT_FLOAT_EQ(hinge->getMaxMotorImpulse(), 7.5f);

    // The current setting is read and inverted, so the check proves a change whatever Bullet's
    // default is.
    const bool offset = bt->getUseFrameOffset();
    hinge->setUseFrameOffset(!offset);
    EXPECT_EQ(bt->getUseFrameOffset(), !offset);
    EXPECT_EQ(hinge->getUseFrameOffset(), !offset);
}

TEST_F(Physics3DConstraintTest, HingeLimitReachesBullet) {
    auto* hinge = Physics3DHingeConstraint::create(_bodyA, Mat4());
    ASSERT_NE(hinge, nullptr);
    auto* bt = static_cast<btHingeConstraint*>(hinge->getbtContraint());
    // The order is lower, upper, softness, bias, relaxation. Five different numbers make sure that
    // none of them lands in another's place.
    hinge->setLimit(-0.5f, 1.2f, 0.8f, 0.2f, 0.9f);
    // Limits are angles that Bullet may normalise, so they are compared with a small tolerance
    // instead of exactly.
    EXPECT_NEAR(bt->getLowerLimit(), -0.5f, 1e-5f);
    EXPECT_NEAR(bt->getUpperLimit(), 1.2f, 1e-5f);
    EXPECT_NEAR(bt->getLimitSoftness(), 0.8f, 1e-6f);
    EXPECT_NEAR(bt->getLimitBiasFactor(), 0.2f, 1e-6f);
    EXPECT_NEAR(bt->getLimitRelaxationFactor(), 0.9f, 1e-6f);
    EXPECT_NEAR(hinge->getLowerLimit(), -0.5f, 1e-5f);
    EXPECT_NEAR(hinge->getUpperLimit(), 1.2f, 1e-5f);
}

TEST_F(Physics3DConstraintTest, HingeAxisBecomesFrameAsZAxis) {
    auto* hinge = Physics3DHingeConstraint::create(_bodyA, Vec3(0, 0, 0), Vec3(0, 0, 1));
    ASSERT_NE(hinge, nullptr);
    // The hinge was created about Z. Changing the axis to X must therefore turn the frame, and the
    // check cannot pass on the initial state.
    hinge->setAxis(Vec3(1, 0, 0));
    auto* bt = static_cast<btHingeConstraint*>(hinge->getbtContraint());
    // Bullet hinges turn about the Z axis of their frame, so the new axis has to appear as the
    // third basis column.
    constraintTestExpectVec(bt->getAFrame().getBasis().getColumn(2), Vec3(1, 0, 0));
    // Column 2 of the frame is m[8..10].
    const Mat4 frame = hinge->getAFrame();
    constraintTestExpectVec(Vec3(frame.m[8], frame.m[9], frame.m[10]), Vec3(1, 0, 0));
}

TEST_F(Physics3DConstraintTest, HingeAngleBetweenTwoTransforms) {
    // Identity frames on two unrotated bodies give an angle of 0. The distance of 2 between the
    // bodies plays no part, since only their orientations enter the angle.
    auto* hinge = Physics3DHingeConstraint::create(_bodyA, _bodyB, Mat4(), Mat4());
    ASSERT_NE(hinge, nullptr);
    EXPECT_NEAR(hinge->getHingeAngle(), 0.0f, 1e-6f);
    Mat4 turned;
    Mat4::createRotationZ(0.5f, &turned);
    // The size of the angle is fixed by the 0.5 rotation, but its sign depends on which transform
    // is taken as A, hence the absolute value.
    EXPECT_NEAR(std::fabs(hinge->getHingeAngle(Mat4(), turned)), 0.5f, 1e-5f);
    // Exchanging the two transforms must flip the sign. This pins the direction as consistent
    // without stating which way is positive.
    EXPECT_NEAR(hinge->getHingeAngle(Mat4(), turned), -hinge->getHingeAngle(turned, Mat4()), 1e-5f);
}

// One motor-target request and the velocity it should produce. A callable is stored because
// setMotorTarget has overloads for a plain angle and for a quaternion.
struct HingeMotorTargetCase {
    const char* name;
    std::function<void(Physics3DHingeConstraint&)> setTarget;
    float expectedVelocity;
};

class Physics3DHingeMotorTargetTest : public Physics3DConstraintTest,
                                      public ::testing::WithParamInterface<HingeMotorTargetCase> {};

TEST_P(Physics3DHingeMotorTargetTest, TargetBecomesAMotorVelocity) {
    // Identity frames on a body at rest: the hinge angle is 0 and its axis is Z,
    // so a target angle t reached in dt needs a velocity of t / dt.
    auto* hinge = Physics3DHingeConstraint::create(_bodyA, Mat4());
    ASSERT_NE(hinge, nullptr);
    GetParam().setTarget(*hinge);
    auto* bt = static_cast<btHingeConstraint*>(hinge->getbtContraint());
    // The looser tolerance allows for rounding in turning a quaternion into an angle and then
    // dividing by the time step.
    EXPECT_NEAR(bt->getMotorTargetVelocity(), GetParam().expectedVelocity, 1e-3f);
}

// Angle over time gives each expected value: 0.5 / 0.1 = 5 for the first two, which must agree
// although one passes a quaternion, and -0.25 / 0.5 = -0.5 for the last, which keeps its
// direction.
INSTANTIATE_TEST_SUITE_P(
    Targets, Physics3DHingeMotorTargetTest,
    mosaic_params::Values(
        HingeMotorTargetCase{"angle", [](Physics3DHingeConstraint& h) { h.setMotorTarget(0.5f, 0.1f); }, 5.0f},
        HingeMotorTargetCase{"quaternionAboutTheAxis",
                             [](Physics3DHingeConstraint& h) {
                                 h.setMotorTarget(Quaternion(Vec3::UNIT_Z, 0.5f), 0.1f);
                             },
                             5.0f},
        HingeMotorTargetCase{"quaternionTheOtherWay",
                             [](Physics3DHingeConstraint& h) {
                                 h.setMotorTarget(Quaternion(Vec3::UNIT_Z, -0.25f), 0.5f);
                             },
                             -0.5f}),
    [](const ::testing::TestParamInfo<HingeMotorTargetCase>& info) { return std::string(info.param.name); });

// ---- slider ----

struct SliderFloatCase {
    // Filled by the macro below from the property's name, so a failing test names the property at
    // fault.
    const char* name;
    // Pointers to members let one test body serve every float property: the wrapper's setter, its
    // getter, and Bullet's getter of the same name.
    void (Physics3DSliderConstraint::*set)(float);
    float (Physics3DSliderConstraint::*get)() const;
    // Not const, unlike the wrapper's getter, because the pointer type has to match how Bullet
    // declares these accessors.
    btScalar (btSliderConstraint::*btGet)();
};

class Physics3DSliderFloatTest : public Physics3DConstraintTest,
                                 public ::testing::WithParamInterface<SliderFloatCase> {};

TEST_P(Physics3DSliderFloatTest, ReachesBullet) {
    // Each property gets its own new slider, so no earlier setter can have left the expected value
    // behind.
    auto* slider = Physics3DSliderConstraint::create(_bodyA, _bodyB, kConstraintTestFrameA, kConstraintTestFrameB, true);
    ASSERT_NE(slider, nullptr);
    auto* bt = static_cast<btSliderConstraint*>(slider->getbtContraint());
    // A value no Bullet default has, inside -pi..pi so angular limits keep it.
    const float value = 0.4375f;
    (slider->*GetParam().set)(value);
    // The value, 7/16, is exact in binary floating point, so passing through the setter and both
    // getters costs no precision. Calling through a member pointer needs the inner parentheses,
    // because the call operator binds tighter than ->*.
    EXPECT_FLOAT_EQ((bt->*GetParam().btGet)(), value);
    EXPECT_FLOAT_EQ((slider->*GetParam().get)(), value);
}

// From one property name this builds the test name and three member pointers by joining set or get
// to it. It works only where wrapper and Bullet spell the property alike; a mismatch fails to
// compile.
#define MOSAIC_SLIDER_CASE(Name) \
    SliderFloatCase{#Name, &Physics3DSliderConstraint::set##Name, &Physics3DSliderConstraint::get##Name, \
                    &btSliderConstraint::get##Name}

// A new slider property with a float setter and getter needs just one more entry here. The macro
// is undefined after the table, so it does not reach the code below.
INSTANTIATE_TEST_SUITE_P(
    Values, Physics3DSliderFloatTest,
    mosaic_params::Values(MOSAIC_SLIDER_CASE(LowerLinLimit), MOSAIC_SLIDER_CASE(UpperLinLimit),
                      MOSAIC_SLIDER_CASE(LowerAngLimit), MOSAIC_SLIDER_CASE(UpperAngLimit),
                      MOSAIC_SLIDER_CASE(SoftnessDirLin), MOSAIC_SLIDER_CASE(RestitutionDirLin),
                      MOSAIC_SLIDER_CASE(DampingDirLin), MOSAIC_SLIDER_CASE(SoftnessDirAng),
                      MOSAIC_SLIDER_CASE(RestitutionDirAng), MOSAIC_SLIDER_CASE(DampingDirAng),
                      MOSAIC_SLIDER_CASE(SoftnessLimLin), MOSAIC_SLIDER_CASE(RestitutionLimLin),
                      MOSAIC_SLIDER_CASE(DampingLimLin), MOSAIC_SLIDER_CASE(SoftnessLimAng),
                      MOSAIC_SLIDER_CASE(RestitutionLimAng), MOSAIC_SLIDER_CASE(DampingLimAng),
                      MOSAIC_SLIDER_CASE(SoftnessOrthoLin), MOSAIC_SLIDER_CASE(RestitutionOrthoLin),
                      MOSAIC_SLIDER_CASE(DampingOrthoLin), MOSAIC_SLIDER_CASE(SoftnessOrthoAng),
                      MOSAIC_SLIDER_CASE(RestitutionOrthoAng), MOSAIC_SLIDER_CASE(DampingOrthoAng),
                      MOSAIC_SLIDER_CASE(TargetLinMotorVelocity), MOSAIC_SLIDER_CASE(MaxLinMotorForce),
                      MOSAIC_SLIDER_CASE(TargetAngMotorVelocity), MOSAIC_SLIDER_CASE(MaxAngMotorForce)),
    [](const ::testing::TestParamInfo<SliderFloatCase>& info) { return std::string(info.param.name); });

#undef MOSAIC_SLIDER_CASE

TEST_F(Physics3DConstraintTest, SliderSwitchesAndFramesReachBullet) {
    // Passes false for the reference-frame flag, where the other slider tests pass true, so the
    // checks below show that the argument is honoured in this direction as well.
    auto* slider = Physics3DSliderConstraint::create(_bodyA, _bodyB, kConstraintTestFrameA, kConstraintTestFrameB, false);
    ASSERT_NE(slider, nullptr);
    auto* bt = static_cast<btSliderConstraint*>(slider->getbtContraint());
    EXPECT_FALSE(bt->getUseLinearReferenceFrameA());
    EXPECT_FALSE(slider->getUseLinearReferenceFrameA());
    constraintTestExpectMat(slider->getFrameOffsetA(), kConstraintTestFrameA);
    constraintTestExpectMat(slider->getFrameOffsetB(), kConstraintTestFrameB);

    // The linear and angular motors have separate switches. Both are turned on first, so turning
    // the angular one off later is a visible change.
    slider->setPoweredLinMotor(true);
    slider->setPoweredAngMotor(true);
    EXPECT_TRUE(bt->getPoweredLinMotor());
    EXPECT_TRUE(bt->getPoweredAngMotor());
    EXPECT_TRUE(slider->getPoweredLinMotor());
    slider->setPoweredAngMotor(false);
    EXPECT_FALSE(bt->getPoweredAngMotor());

    const bool offset = bt->getUseFrameOffset();
    slider->setUseFrameOffset(!offset);
    EXPECT_EQ(bt->getUseFrameOffset(), !offset);
    EXPECT_EQ(slider->getUseFrameOffset(), !offset);

    const Mat4 newA = constraintTestFrame(Vec3::UNIT_Z, 0.2f, Vec3(0, 1, 0));
    // Only frame A is new. Frame B is passed again because setFrames takes the pair.
    slider->setFrames(newA, kConstraintTestFrameB);
    constraintTestExpectMat(btTransformToMat4(bt->getFrameOffsetA()), newA);
}

TEST_F(Physics3DConstraintTest, SliderAngularLimitsAreBroughtIntoRange) {
    auto* slider = Physics3DSliderConstraint::create(_bodyA, _bodyB, Mat4(), Mat4(), true);
    ASSERT_NE(slider, nullptr);
    // An angle of 4 lies beyond pi, so a full turn is subtracted: 4 - 6.28319 = -2.28319. Code
    // that sets such a limit must not expect to read back the number it passed.
    slider->setUpperAngLimit(4.0f);
    EXPECT_NEAR(slider->getUpperAngLimit(), 4.0f - 2 * kConstraintTestPi, 1e-5f);
}

TEST_F(Physics3DConstraintTest, SliderPositionsFollowTheBodies) {
    // Frames at both body centres: body B sits 2 along A's X axis.
    auto* slider = Physics3DSliderConstraint::create(_bodyA, _bodyB, Mat4(), Mat4(), true);
    ASSERT_NE(slider, nullptr);
    auto* bt = static_cast<btSliderConstraint*>(slider->getbtContraint());
    // Bullet works these values out while solving a step. Since nothing is stepped here, the
    // transforms are computed by hand from the bodies' current poses.
    bt->calculateTransforms(_bodyA->getRigidBody()->getCenterOfMassTransform(),
                            _bodyB->getRigidBody()->getCenterOfMassTransform());
    // These two calls derive the linear and angular positions from the transforms just computed,
    // so they must come after calculateTransforms and before the getters.
    bt->testLinLimits();
    bt->testAngLimits();
    EXPECT_NEAR(slider->getLinearPos(), 2.0f, 1e-5f);
    EXPECT_NEAR(slider->getAngularPos(), 0.0f, 1e-5f);
}

// ---- cone twist ----

TEST_F(Physics3DConstraintTest, ConeTwistLimitReachesBullet) {
    auto* cone = Physics3DConeTwistConstraint::create(_bodyA, _bodyB, kConstraintTestFrameA, kConstraintTestFrameB);
    ASSERT_NE(cone, nullptr);
    // Pins the numeric value of this kind as well, so renumbering the enumeration would be noticed
    // here.
    EXPECT_EQ(cone->getConstraintType(), 4);
    auto* bt = static_cast<btConeTwistConstraint*>(cone->getbtContraint());
    // The order is first swing span, second swing span, twist span, softness, bias, relaxation.
    // All six values differ, so an exchanged pair would be caught.
    cone->setLimit(0.6f, 0.4f, 0.3f, 0.9f, 0.25f, 0.8f);
    EXPECT_FLOAT_EQ(bt->getSwingSpan1(), 0.6f);
    EXPECT_FLOAT_EQ(bt->getSwingSpan2(), 0.4f);
    EXPECT_FLOAT_EQ(bt->getTwistSpan(), 0.3f);
    EXPECT_FLOAT_EQ(bt->getLimitSoftness(), 0.9f);
    EXPECT_FLOAT_EQ(bt->getBiasFactor(), 0.25f);
    EXPECT_FLOAT_EQ(bt->getRelaxationFactor(), 0.8f);
    EXPECT_FLOAT_EQ(cone->getSwingSpan1(), 0.6f);
    EXPECT_FLOAT_EQ(cone->getSwingSpan2(), 0.4f);
    EXPECT_FLOAT_EQ(cone->getTwistSpan(), 0.3f);
    // The twist angle is a computed state and not a setting, so the wrapper is compared with
    // Bullet instead of with a fixed number.
    EXPECT_FLOAT_EQ(cone->getTwistAngle(), bt->getTwistAngle());
}

TEST_F(Physics3DConstraintTest, ConeTwistMotorAndSettingsReachBullet) {
    // The motor and damping settings are exercised on the one-body form, while the limit test
    // above uses two bodies.
    auto* cone = Physics3DConeTwistConstraint::create(_bodyA, kConstraintTestFrameA);
    ASSERT_NE(cone, nullptr);
    auto* bt = static_cast<btConeTwistConstraint*>(cone->getbtContraint());

    cone->setDamping(0.35f);
    EXPECT_FLOAT_EQ(bt->getDamping(), 0.35f);
    cone->enableMotor(true);
    EXPECT_TRUE(bt->isMotorEnabled());
    cone->setFixThresh(0.125f);
    EXPECT_FLOAT_EQ(bt->getFixThresh(), 0.125f);
    EXPECT_FLOAT_EQ(cone->getFixThresh(), 0.125f);

    // Both impulse setters write the same limit but leave the normalised flag in opposite states.
    // Calling the normalised one first lets the plain one prove that it clears the flag.
    cone->setMaxMotorImpulseNormalized(2.0f);
    EXPECT_TRUE(bt->isMaxMotorImpulseNormalized());
    EXPECT_FLOAT_EQ(bt->getMaxMotorImpulse(), 2.0f);
    cone->setMaxMotorImpulse(3.0f);
    EXPECT_FALSE(bt->isMaxMotorImpulseNormalized());
    EXPECT_FLOAT_EQ(bt->getMaxMotorImpulse(), 3.0f);
}

TEST_F(Physics3DConstraintTest, ConeTwistFramesAndConePoints) {
    auto* cone = Physics3DConeTwistConstraint::create(_bodyA, _bodyB, kConstraintTestFrameA, kConstraintTestFrameB);
    ASSERT_NE(cone, nullptr);
    auto* bt = static_cast<btConeTwistConstraint*>(cone->getbtContraint());
    constraintTestExpectMat(cone->getAFrame(), kConstraintTestFrameA);
    constraintTestExpectMat(cone->getBFrame(), kConstraintTestFrameB);
    constraintTestExpectMat(cone->getFrameOffsetA(), kConstraintTestFrameA);
    constraintTestExpectMat(cone->getFrameOffsetB(), kConstraintTestFrameB);

    // Opposite angles and opposite origins keep the two frames distinguishable after setFrames.
    const Mat4 newA = constraintTestFrame(Vec3::UNIT_X, 0.7f, Vec3(0, 0, 1));
    const Mat4 newB = constraintTestFrame(Vec3::UNIT_X, -0.7f, Vec3(0, 0, -1));
    Physics3DConeTwistConstraint* asBase = cone;
    asBase->setFrames(newA, newB);
    constraintTestExpectMat(btTransformToMat4(bt->getAFrame()), newA);
    constraintTestExpectMat(btTransformToMat4(bt->getBFrame()), newB);

    // The last three arguments are left to their defaults. The spans have to be set first, because
    // GetPointForAngle works from the swing limits.
    cone->setLimit(0.5f, 0.5f, 0.2f);
    // A point on the cone's rim lies `length` from the pivot.
    const Vec3 point = cone->GetPointForAngle(0.3f, 2.0f);
    EXPECT_NEAR(point.length(), 2.0f, 1e-4f);
    // The length alone would accept a point in the wrong direction, so the full vector is compared
    // with Bullet's own answer too.
    constraintTestExpectVec(point, btVector3ToVec3(bt->GetPointForAngle(0.3f, 2.0f)));
}

// ---- six degrees of freedom ----

TEST_F(Physics3DConstraintTest, SixDofLimitsReachBullet) {
    // Identity frames are enough here, since limits are stored per axis and do not depend on where
    // the frames lie.
    auto* dof = Physics3D6DofConstraint::create(_bodyA, _bodyB, Mat4(), Mat4(), true);
    ASSERT_NE(dof, nullptr);
    auto* bt = static_cast<btGeneric6DofConstraint*>(dof->getbtContraint());

    // Every axis gets its own number, so mixed-up components or an exchange of lower and upper
    // would show.
    dof->setLinearLowerLimit(Vec3(-1, -2, -3));
    dof->setLinearUpperLimit(Vec3(1, 2, 3));
    dof->setAngularLowerLimit(Vec3(-0.5f, -0.25f, 0));
    // The Y value of 4 is deliberately beyond pi, to show how the upper limit is folded when it is
    // read back.
    dof->setAngularUpperLimit(Vec3(0.5f, 4.0f, 0));

    // Bullet's getters for these limits fill an output argument, so one vector is reused and
    // overwritten by each call.
    btVector3 v;
    bt->getLinearLowerLimit(v);
    constraintTestExpectVec(v, Vec3(-1, -2, -3));
    bt->getLinearUpperLimit(v);
    constraintTestExpectVec(v, Vec3(1, 2, 3));
    bt->getAngularLowerLimit(v);
    constraintTestExpectVec(v, Vec3(-0.5f, -0.25f, 0));
    constraintTestExpectVec(dof->getLinearLowerLimit(), Vec3(-1, -2, -3));
    constraintTestExpectVec(dof->getLinearUpperLimit(), Vec3(1, 2, 3));
    constraintTestExpectVec(dof->getAngularLowerLimit(), Vec3(-0.5f, -0.25f, 0));
    // 4 rad comes back as 4 - 2 pi.
    constraintTestExpectVec(dof->getAngularUpperLimit(), Vec3(0.5f, 4.0f - 2 * kConstraintTestPi, 0));

    const bool offset = bt->getUseFrameOffset();
    dof->setUseFrameOffset(!offset);
    EXPECT_EQ(bt->getUseFrameOffset(), !offset);
    EXPECT_EQ(dof->getUseFrameOffset(), !offset);
}

// One query to isLimited. Indices 0 to 2 are the linear axes X, Y and Z, and 3 to 5 the angular
// ones.
struct SixDofLimitedCase {
    const char* name;
    int index;
    bool expected;
};

class Physics3DSixDofLimitedTest : public Physics3DConstraintTest,
                                   public ::testing::WithParamInterface<SixDofLimitedCase> {};

// Every case sets the same limits and asks about one index. An axis counts as limited when its
// lower value is not above its upper: linear X has 1 over -1 and is free, Y has -1 to 1 and is
// limited, and Z has 0 to 0, which is locked and still counts as limited.
TEST_P(Physics3DSixDofLimitedTest, ReportsEachAxis) {
    auto* dof = Physics3D6DofConstraint::create(_bodyB, Mat4(), false);
    ASSERT_NE(dof, nullptr);
    // X free (lower above upper), Y limited, Z locked; angular X limited, Y free, Z locked.
    dof->setLinearLowerLimit(Vec3(1, -1, 0));
    dof->setLinearUpperLimit(Vec3(-1, 1, 0));
    dof->setAngularLowerLimit(Vec3(-0.5f, 1, 0));
    dof->setAngularUpperLimit(Vec3(0.5f, -1, 0));
    EXPECT_EQ(dof->isLimited(GetParam().index), GetParam().expected);
}

// Besides the six axes, the table asks for -1, 6 and 1000. Such indices must answer false instead
// of reading outside the axis data.
INSTANTIATE_TEST_SUITE_P(Axes, Physics3DSixDofLimitedTest,
                         mosaic_params::Values(SixDofLimitedCase{"linearXFree", 0, false},
                                           SixDofLimitedCase{"linearYLimited", 1, true},
                                           SixDofLimitedCase{"linearZLocked", 2, true},
                                           SixDofLimitedCase{"angularXLimited", 3, true},
                                           SixDofLimitedCase{"angularYFree", 4, false},
                                           SixDofLimitedCase{"angularZLocked", 5, true},
                                           SixDofLimitedCase{"negativeIndex", -1, false},
                                           SixDofLimitedCase{"indexPastTheAxes", 6, false},
                                           SixDofLimitedCase{"farIndex", 1000, false}),
                         [](const ::testing::TestParamInfo<SixDofLimitedCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- life cycle with the bodies ----

TEST_F(Physics3DConstraintTest, ConstraintListedByItsBodiesLivesUntilRemoved) {
    // Builds a reference cycle on purpose: the constraint retains both bodies, and each body's
    // list retains the constraint.
    auto* constraint = Physics3DHingeConstraint::create(_bodyA, _bodyB, Vec3(1, 0, 0), Vec3(-1, 0, 0),
                                                        Vec3::UNIT_Y, Vec3::UNIT_Y);
    ASSERT_NE(constraint, nullptr);
    _bodyA->addConstraint(constraint);
    _bodyB->addConstraint(constraint);
    // Unlike in the kinds test, nothing is retained by hand before this clear. The lists have to
    // keep the constraint alive, and the constraint has to keep the bodies alive.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The pool's references are gone; the bodies and the constraint hold each other.
    EXPECT_EQ(constraint->getReferenceCount(), 2u);
    // This single reference is the constraint's. Because the constraint is in turn held by the
    // bodies, dropping outside references cannot end the cycle; it has to be taken out of the
    // lists.
    EXPECT_EQ(_bodyA->getReferenceCount(), 1u);
    EXPECT_EQ(_bodyB->getReferenceCount(), 1u);

    // Taking it out of both lists frees the constraint, which frees the bodies.
    _bodyA->retain();
    // Both bodies need an outside reference before the removal. Otherwise the last removal would
    // free the constraint, and with it the body whose method is still running.
    _bodyB->retain();
    // Removes by pointer. Body B's list still holds the constraint afterwards, so it stays valid
    // for the next step.
    _bodyA->removeConstraint(constraint);
    // Removes by index, the other overload; the unsigned suffix keeps the zero from also matching
    // a null pointer. This drops the last reference, so `constraint` must not be used below this
    // line.
    _bodyB->removeConstraint(0u);
    // Each count went from 1 to 2 with the retain above and back to 1 when the destroyed
    // constraint let go of its bodies.
    EXPECT_EQ(_bodyA->getReferenceCount(), 1u);
    EXPECT_EQ(_bodyB->getReferenceCount(), 1u);
    _bodyA->release();
    _bodyB->release();
    _bodyA = _bodyB = nullptr;
}

}  // namespace physics3_d_constraint_test
}  // namespace mosaic
