/*
 * Wraps Bullet's joint classes in reference-counted objects that keep the joined bodies alive for
 * as long as the joint exists. Each create() allocates a wrapper and hands it to initAutoreleased
 * together with a matching init(), which checks the bodies, builds the Bullet constraint into the
 * shared _constraint pointer and then records the bodies. The base class handles what all joints
 * share through that pointer and tolerates its being null. The derived classes cast it back to
 * their own Bullet type and forward to it, so their accessors need an init() that succeeded first.
 * None of these methods adds the joint to a world; that is a separate step.
 */
#include "engine/physics3d/Physics3DConstraint.h"

#include <btBulletDynamicsCommon.h>

#include <new>

#include "engine/physics3d/Physics3DAllocation.h"
#include "engine/physics3d/Physics3DConversions.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace mosaic {

namespace {

// A body a Bullet constraint can be built over.
bool physics3DConstraintUsable(const Physics3DRigidBody* body) {
    // A wrapper can exist without a Bullet body behind it, so both are tested. Every init()
    // dereferences getRigidBody() straight after this check, because Bullet's constructors take
    // references.
    return body && body->getRigidBody();
}

}  // namespace

// ---- Physics3DConstraint ----

Physics3DConstraint::Physics3DConstraint() { physics3dInstallAllocation(); }

// Order matters here: the world is told first, while the Bullet constraint and both bodies are
// still there for it to unhook. Only then are the bodies and the constraint given up.
Physics3DConstraint::~Physics3DConstraint() {
    // Its bodies' lists gave it up while a world still solves it (a script
    // took it out of both by hand): the world must not keep it.
    if (_holdingWorld) _holdingWorld->forgetConstraint(this);
    // Balances the references taken in setBodies(). A joint made over a single body has null in
    // one of the two slots.
    safeRelease(_bodyA);
    safeRelease(_bodyB);
    // Bullet's constraint base has a virtual destructor, so deleting through the base pointer
    // destroys the concrete joint. If no init() succeeded the pointer is null and this does
    // nothing.
    delete _constraint;
}

// Bullet's constraint stores plain C++ references to the two btRigidBody objects and does not own
// them. Holding the wrappers here keeps those references valid, so each init() must call this with
// the same bodies it gave to Bullet. Null marks the side that Bullet fills with its own fixed
// body.
void Physics3DConstraint::setBodies(Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB) {
    setRetained(_bodyA, bodyA);
    setRetained(_bodyB, bodyB);
}

// Bullet's solver disables a joint once the impulse applied in a step reaches this threshold. With
// a threshold of 50, a step that needs 60 breaks the joint and isEnabled() turns false. Raising
// the threshold afterwards does not bring it back; setEnabled(true) does. Without a constraint the
// value is dropped, not remembered.
void Physics3DConstraint::setBreakingImpulse(float impulse) {
    if (_constraint) _constraint->setBreakingImpulseThreshold(impulse);
}

float Physics3DConstraint::getBreakingImpulse() const {
    // 0 stands in when there is no constraint, so it can't be told apart from a threshold that was
    // really set to 0.
    return _constraint ? _constraint->getBreakingImpulseThreshold() : 0.0f;
}

// A disabled joint keeps its bodies and its place in any world; the solver just skips it. This is
// also the way to restore a joint that broke on its impulse threshold.
void Physics3DConstraint::setEnabled(bool enabled) {
    if (_constraint) _constraint->setEnabled(enabled);
}

bool Physics3DConstraint::isEnabled() const {
    // False has three possible causes: no constraint was built, someone switched it off, or the
    // solver broke it.
    return _constraint && _constraint->isEnabled();
}

// Gives this joint its own number of solver passes. If the world solves with 10 iterations and
// this is 30, the solver runs on to 30 and keeps refining this joint, while joints without an
// override stop at 10.
void Physics3DConstraint::setOverrideNumSolverIterations(int overrideNumIterations) {
    if (_constraint) _constraint->setOverrideNumSolverIterations(overrideNumIterations);
}

int Physics3DConstraint::getOverrideNumSolverIterations() const {
    // -1 is also Bullet's own value for "no override", so a joint without a constraint reads the
    // same as one that uses the world's iteration count.
    return _constraint ? _constraint->getOverrideNumSolverIterations() : -1;
}

// ---- Physics3DPointToPointConstraint ----

Physics3DPointToPointConstraint::Physics3DPointToPointConstraint() {
    // The tag is inherited from the base class, so it can't go in this constructor's initializer
    // list and is assigned in the body. It is set before init(), so it holds even for a wrapper
    // whose init() fails.
    _type = POINT_TO_POINT;
}

Physics3DPointToPointConstraint* Physics3DPointToPointConstraint::create(Physics3DRigidBody* body,
                                                                         const Vec3& pivotPointInA) {
    // The nothrow form yields null instead of an exception when memory runs out. The lambda's bool
    // tells the helper whether the wrapper got its Bullet constraint. The other create() methods
    // follow the same pattern.
    return initAutoreleased(new (std::nothrow) Physics3DPointToPointConstraint(),
                            [&](Physics3DPointToPointConstraint& c) { return c.init(body, pivotPointInA); });
}

Physics3DPointToPointConstraint* Physics3DPointToPointConstraint::create(Physics3DRigidBody* bodyA,
                                                                         Physics3DRigidBody* bodyB,
                                                                         const Vec3& pivotPointInA,
                                                                         const Vec3& pivotPointInB) {
    return initAutoreleased(new (std::nothrow) Physics3DPointToPointConstraint(),
                            [&](Physics3DPointToPointConstraint& c) {
                                return c.init(bodyA, bodyB, pivotPointInA, pivotPointInB);
                            });
}

// Ties a point of one body to a fixed point in the world. Bullet takes the world point from the
// body's pose at this moment: an unrotated body at (10, 0, 0) with pivot (1, 0, 0) is pinned at
// (11, 0, 0). The body should therefore be in place before the joint is created.
bool Physics3DPointToPointConstraint::init(Physics3DRigidBody* body, const Vec3& pivotPointInA) {
    // Refusing a second init() keeps the first constraint from being overwritten and leaked, and
    // from being swapped out under a world that may already solve it. The other init() methods
    // guard the same way.
    if (_constraint || !physics3DConstraintUsable(body)) return false;
    _constraint = new btPoint2PointConstraint(*body->getRigidBody(), vec3ToBtVector3(pivotPointInA));
    setBodies(body, nullptr);
    return true;
}

// Each pivot is in the local space of its own body, and the solver pulls the two points together.
// If they don't coincide in the world when the joint starts, the bodies are drawn towards each
// other over the following steps.
bool Physics3DPointToPointConstraint::init(Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB,
                                           const Vec3& pivotPointInA, const Vec3& pivotPointInB) {
    if (_constraint || !physics3DConstraintUsable(bodyA) || !physics3DConstraintUsable(bodyB)) return false;
    _constraint = new btPoint2PointConstraint(*bodyA->getRigidBody(), *bodyB->getRigidBody(),
                                              vec3ToBtVector3(pivotPointInA), vec3ToBtVector3(pivotPointInB));
    // Comes after the checks and the construction, so a refused init() leaves the wrapper without
    // any body references.
    setBodies(bodyA, bodyB);
    return true;
}

// The cast is unchecked and rests on the init() methods of this class being the ones that fill
// _constraint. Before a successful init() it returns null, which the pivot accessors don't test
// for.
btPoint2PointConstraint* Physics3DPointToPointConstraint::p2p() const {
    return static_cast<btPoint2PointConstraint*>(_constraint);
}

void Physics3DPointToPointConstraint::setPivotPointInA(const Vec3& pivotA) {
    p2p()->setPivotA(vec3ToBtVector3(pivotA));
}

// For a joint made over one body, side B is Bullet's fixed body, so this pivot is effectively a
// world position. Moving it drags the body along.
void Physics3DPointToPointConstraint::setPivotPointInB(const Vec3& pivotB) {
    p2p()->setPivotB(vec3ToBtVector3(pivotB));
}

Vec3 Physics3DPointToPointConstraint::getPivotPointInA() const {
    return btVector3ToVec3(p2p()->getPivotInA());
}

Vec3 Physics3DPointToPointConstraint::getPivotPointInB() const {
    return btVector3ToVec3(p2p()->getPivotInB());
}

// ---- Physics3DHingeConstraint ----

Physics3DHingeConstraint::Physics3DHingeConstraint() {
    _type = HINGE;
}

Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, const Mat4& rbAFrame,
                                                           bool useReferenceFrameA) {
    return initAutoreleased(new (std::nothrow) Physics3DHingeConstraint(),
                            [&](Physics3DHingeConstraint& c) { return c.init(rbA, rbAFrame, useReferenceFrameA); });
}

Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, const Vec3& pivotInA,
                                                           const Vec3& axisInA, bool useReferenceFrameA) {
    return initAutoreleased(new (std::nothrow) Physics3DHingeConstraint(), [&](Physics3DHingeConstraint& c) {
        return c.init(rbA, pivotInA, axisInA, useReferenceFrameA);
    });
}

Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                           const Vec3& pivotInA, const Vec3& pivotInB,
                                                           const Vec3& axisInA, const Vec3& axisInB,
                                                           bool useReferenceFrameA) {
    return initAutoreleased(new (std::nothrow) Physics3DHingeConstraint(), [&](Physics3DHingeConstraint& c) {
        return c.init(rbA, rbB, pivotInA, pivotInB, axisInA, axisInB, useReferenceFrameA);
    });
}

Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                           const Mat4& rbAFrame, const Mat4& rbBFrame,
                                                           bool useReferenceFrameA) {
    return initAutoreleased(new (std::nothrow) Physics3DHingeConstraint(), [&](Physics3DHingeConstraint& c) {
        return c.init(rbA, rbB, rbAFrame, rbBFrame, useReferenceFrameA);
    });
}

// The frame is in the body's local space, and its Z axis is the hinge axis. The other side is
// Bullet's fixed body, with its anchor taken from where the body is now.
bool Physics3DHingeConstraint::init(Physics3DRigidBody* rbA, const Mat4& rbAFrame, bool useReferenceFrameA) {
    if (_constraint || !physics3DConstraintUsable(rbA)) return false;
    // useReferenceFrameA selects the sign of the measured angle: the same physical rotation reads
    // as 0.5 with one setting and -0.5 with the other. Limits and motor targets follow that sign
    // too.
    _constraint = new btHingeConstraint(*rbA->getRigidBody(), mat4ToBtTransform(rbAFrame), useReferenceFrameA);
    setBodies(rbA, nullptr);
    return true;
}

// Takes a pivot and an axis, both local to the body, and leaves Bullet to work out the rest of the
// frame around that axis. Use the Mat4 form when the direction that counts as angle zero has to be
// chosen.
bool Physics3DHingeConstraint::init(Physics3DRigidBody* rbA, const Vec3& pivotInA, const Vec3& axisInA,
                                    bool useReferenceFrameA) {
    if (_constraint || !physics3DConstraintUsable(rbA)) return false;
    _constraint = new btHingeConstraint(*rbA->getRigidBody(), vec3ToBtVector3(pivotInA), vec3ToBtVector3(axisInA),
                                        useReferenceFrameA);
    setBodies(rbA, nullptr);
    return true;
}

// Each pivot and axis is local to its own body. The two axes should describe the same line in the
// world at the start, or the solver will turn the bodies until they do.
bool Physics3DHingeConstraint::init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Vec3& pivotInA,
                                    const Vec3& pivotInB, const Vec3& axisInA, const Vec3& axisInB,
                                    bool useReferenceFrameA) {
    if (_constraint || !physics3DConstraintUsable(rbA) || !physics3DConstraintUsable(rbB)) return false;
    _constraint = new btHingeConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), vec3ToBtVector3(pivotInA),
                                        vec3ToBtVector3(pivotInB), vec3ToBtVector3(axisInA),
                                        vec3ToBtVector3(axisInB), useReferenceFrameA);
    setBodies(rbA, rbB);
    return true;
}

// With both frames given, the caller fixes the zero angle as well: the hinge reads 0 where the two
// frames line up in the world.
bool Physics3DHingeConstraint::init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& rbAFrame,
                                    const Mat4& rbBFrame, bool useReferenceFrameA) {
    if (_constraint || !physics3DConstraintUsable(rbA) || !physics3DConstraintUsable(rbB)) return false;
    _constraint = new btHingeConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), mat4ToBtTransform(rbAFrame),
                                        mat4ToBtTransform(rbBFrame), useReferenceFrameA);
    setBodies(rbA, rbB);
    return true;
}

// As with p2p(), this is null until an init() has succeeded, and the hinge methods below
// dereference it directly.
btHingeConstraint* Physics3DHingeConstraint::hinge() const {
    return static_cast<btHingeConstraint*>(_constraint);
}

// Bullet hands back the same stored frame here as through getAFrame(). It is local to body A and
// not a world transform.
Mat4 Physics3DHingeConstraint::getFrameOffsetA() const {
    return btTransformToMat4(hinge()->getFrameOffsetA());
}

Mat4 Physics3DHingeConstraint::getFrameOffsetB() const {
    return btTransformToMat4(hinge()->getFrameOffsetB());
}

Mat4 Physics3DHingeConstraint::getAFrame() const {
    return btTransformToMat4(hinge()->getAFrame());
}

Mat4 Physics3DHingeConstraint::getBFrame() const {
    return btTransformToMat4(hinge()->getBFrame());
}

// Both frames are replaced together, which also moves the zero angle that limits and motor targets
// are measured from.
void Physics3DHingeConstraint::setFrames(const Mat4& frameA, const Mat4& frameB) {
    hinge()->setFrames(mat4ToBtTransform(frameA), mat4ToBtTransform(frameB));
}

// With this on, the joint constrains only rotation and no longer holds the two pivots together.
void Physics3DHingeConstraint::setAngularOnly(bool angularOnly) {
    hinge()->setAngularOnly(angularOnly);
}

bool Physics3DHingeConstraint::getAngularOnly() const {
    return hinge()->getAngularOnly();
}

// Sets the switch, the speed in radians per second and the strength in one call. enableMotor()
// changes only the switch and keeps the other two values.
void Physics3DHingeConstraint::enableAngularMotor(bool enableMotor, float targetVelocity, float maxMotorImpulse) {
    hinge()->enableAngularMotor(enableMotor, targetVelocity, maxMotorImpulse);
}

void Physics3DHingeConstraint::enableMotor(bool enableMotor) {
    hinge()->enableMotor(enableMotor);
}

bool Physics3DHingeConstraint::getEnableAngularMotor() const {
    return hinge()->getEnableAngularMotor();
}

void Physics3DHingeConstraint::setMaxMotorImpulse(float maxMotorImpulse) {
    hinge()->setMaxMotorImpulse(maxMotorImpulse);
}

float Physics3DHingeConstraint::getMaxMotorImpulse() const {
    return hinge()->getMaxMotorImpulse();
}

float Physics3DHingeConstraint::getMotorTargetVelosity() const {
    return hinge()->getMotorTargetVelocity();
}

// Bullet reduces the rotation of A relative to B to its part about the hinge axis and then
// proceeds as the angle overload does.
void Physics3DHingeConstraint::setMotorTarget(const Quaternion& qAinB, float dt) {
    hinge()->setMotorTarget(quaternionToBtQuaternion(qAinB), dt);
}

// This is not a lasting goal. Bullet clamps the angle to the limits and turns it into a motor
// speed once: from 0.5 to 1.0 radians with dt 0.1 gives 5 radians per second. Call it again each
// step to settle on the angle. dt is a divisor and must not be zero, and the motor must be enabled
// separately.
void Physics3DHingeConstraint::setMotorTarget(float targetAngle, float dt) {
    hinge()->setMotorTarget(targetAngle, dt);
}

// Angles are in radians. A low above high leaves the hinge free to turn, and equal values lock it.
// So -0.5 and 1.5 allow a range of 2 radians, while 1 and -1 mean no limit at all.
void Physics3DHingeConstraint::setLimit(float low, float high, float softness, float biasFactor,
                                        float relaxationFactor) {
    hinge()->setLimit(low, high, softness, biasFactor, relaxationFactor);
}

float Physics3DHingeConstraint::getLowerLimit() const {
    return hinge()->getLowerLimit();
}

float Physics3DHingeConstraint::getUpperLimit() const {
    return hinge()->getUpperLimit();
}

void Physics3DHingeConstraint::setAxis(const Vec3& axisInA) {
    // Bullet's setAxis() takes a non-const reference, which can't bind to the temporary that the
    // conversion returns, so the value needs a named local.
    btVector3 axis = vec3ToBtVector3(axisInA);
    hinge()->setAxis(axis);
}

// Worked out from the current poses of the two bodies, as a signed angle in radians between -pi
// and pi. It wraps after half a turn, so full revolutions are not counted.
float Physics3DHingeConstraint::getHingeAngle() const {
    return hinge()->getHingeAngle();
}

// Answers what the angle would be if the bodies stood at these world transforms, without moving
// them. The joint's own frames are still applied on top.
float Physics3DHingeConstraint::getHingeAngle(const Mat4& transA, const Mat4& transB) const {
    return hinge()->getHingeAngle(mat4ToBtTransform(transA), mat4ToBtTransform(transB));
}

void Physics3DHingeConstraint::setUseFrameOffset(bool frameOffsetOnOff) {
    hinge()->setUseFrameOffset(frameOffsetOnOff);
}

bool Physics3DHingeConstraint::getUseFrameOffset() const {
    return hinge()->getUseFrameOffset();
}

// ---- Physics3DSliderConstraint ----

Physics3DSliderConstraint::Physics3DSliderConstraint() {
    _type = SLIDER;
}

Physics3DSliderConstraint* Physics3DSliderConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                             const Mat4& frameInA, const Mat4& frameInB,
                                                             bool useLinearReferenceFrameA) {
    return initAutoreleased(new (std::nothrow) Physics3DSliderConstraint(), [&](Physics3DSliderConstraint& c) {
        return c.init(rbA, rbB, frameInA, frameInB, useLinearReferenceFrameA);
    });
}

// The X axis of each frame is the line the bodies slide along and twist about. Bullet starts a
// slider with free travel and locked rotation, so a plain rail needs no angular limits, but its
// end stops must be set.
bool Physics3DSliderConstraint::init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameInA,
                                     const Mat4& frameInB, bool useLinearReferenceFrameA) {
    if (_constraint || !physics3DConstraintUsable(rbA) || !physics3DConstraintUsable(rbB)) return false;
    // The flag decides which body's frame the linear motion is measured in, and with it the
    // direction that counts as positive.
    _constraint = new btSliderConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), mat4ToBtTransform(frameInA),
                                         mat4ToBtTransform(frameInB), useLinearReferenceFrameA);
    setBodies(rbA, rbB);
    return true;
}

// Null until init() succeeds; all the slider accessors below go through it without a test.
btSliderConstraint* Physics3DSliderConstraint::slider() const {
    return static_cast<btSliderConstraint*>(_constraint);
}

Mat4 Physics3DSliderConstraint::getFrameOffsetA() const {
    return btTransformToMat4(slider()->getFrameOffsetA());
}

Mat4 Physics3DSliderConstraint::getFrameOffsetB() const {
    return btTransformToMat4(slider()->getFrameOffsetB());
}

void Physics3DSliderConstraint::setFrames(const Mat4& frameA, const Mat4& frameB) {
    slider()->setFrames(mat4ToBtTransform(frameA), mat4ToBtTransform(frameB));
}

bool Physics3DSliderConstraint::getUseLinearReferenceFrameA() const {
    return slider()->getUseLinearReferenceFrameA();
}

// Reads the offset that Bullet stored when it last evaluated the joint. After a body is moved by
// hand it can lag until the joint is evaluated again.
float Physics3DSliderConstraint::getLinearPos() const {
    return slider()->getLinearPos();
}

float Physics3DSliderConstraint::getAngularPos() const {
    return slider()->getAngularPos();
}

void Physics3DSliderConstraint::setUseFrameOffset(bool frameOffsetOnOff) {
    slider()->setUseFrameOffset(frameOffsetOnOff);
}

bool Physics3DSliderConstraint::getUseFrameOffset() const {
    return slider()->getUseFrameOffset();
}

float Physics3DSliderConstraint::getLowerLinLimit() const {
    return slider()->getLowerLinLimit();
}

// The two ends are set separately and only their relation matters: -2 and 3 allow 5 units of
// travel, equal values lock the slide, and a lower end above the upper one removes the limit. A
// change to both ends should be finished before the next step, because a half-made change may read
// as free.
void Physics3DSliderConstraint::setLowerLinLimit(float lowerLinLimit) {
    slider()->setLowerLinLimit(lowerLinLimit);
}

float Physics3DSliderConstraint::getUpperLinLimit() const {
    return slider()->getUpperLinLimit();
}

void Physics3DSliderConstraint::setUpperLinLimit(float upperLinLimit) {
    slider()->setUpperLinLimit(upperLinLimit);
}

float Physics3DSliderConstraint::getLowerAngLimit() const {
    return slider()->getLowerAngLimit();
}

// In radians, under the same lower and upper rule as the linear limits. Bullet wraps the value
// into -pi to pi, so 4.0 is stored as about -2.28 and the getter returns that.
void Physics3DSliderConstraint::setLowerAngLimit(float lowerAngLimit) {
    slider()->setLowerAngLimit(lowerAngLimit);
}

float Physics3DSliderConstraint::getUpperAngLimit() const {
    return slider()->getUpperAngLimit();
}

void Physics3DSliderConstraint::setUpperAngLimit(float upperAngLimit) {
    slider()->setUpperAngLimit(upperAngLimit);
}

// The tuning values come in three groups, each with a linear and an angular member. Dir applies to
// motion along or about the slide axis inside the limits, Lim applies when a limit is hit, and
// Ortho applies to the directions the joint holds fixed.
float Physics3DSliderConstraint::getSoftnessDirLin() const {
    return slider()->getSoftnessDirLin();
}

void Physics3DSliderConstraint::setSoftnessDirLin(float softnessDirLin) {
    slider()->setSoftnessDirLin(softnessDirLin);
}

float Physics3DSliderConstraint::getSoftnessDirAng() const {
    return slider()->getSoftnessDirAng();
}

void Physics3DSliderConstraint::setSoftnessDirAng(float softnessDirAng) {
    slider()->setSoftnessDirAng(softnessDirAng);
}

float Physics3DSliderConstraint::getSoftnessLimLin() const {
    return slider()->getSoftnessLimLin();
}

void Physics3DSliderConstraint::setSoftnessLimLin(float softnessLimLin) {
    slider()->setSoftnessLimLin(softnessLimLin);
}

float Physics3DSliderConstraint::getSoftnessLimAng() const {
    return slider()->getSoftnessLimAng();
}

void Physics3DSliderConstraint::setSoftnessLimAng(float softnessLimAng) {
    slider()->setSoftnessLimAng(softnessLimAng);
}

float Physics3DSliderConstraint::getSoftnessOrthoLin() const {
    return slider()->getSoftnessOrthoLin();
}

void Physics3DSliderConstraint::setSoftnessOrthoLin(float softnessOrthoLin) {
    slider()->setSoftnessOrthoLin(softnessOrthoLin);
}

float Physics3DSliderConstraint::getSoftnessOrthoAng() const {
    return slider()->getSoftnessOrthoAng();
}

void Physics3DSliderConstraint::setSoftnessOrthoAng(float softnessOrthoAng) {
    slider()->setSoftnessOrthoAng(softnessOrthoAng);
}

// Restitution uses the same Dir, Lim and Ortho groups. The Lim pair is the one that governs the
// bounce at an end stop: 0 stops the body there, and larger values send it back faster.
float Physics3DSliderConstraint::getRestitutionDirLin() const {
    return slider()->getRestitutionDirLin();
}

void Physics3DSliderConstraint::setRestitutionDirLin(float restitutionDirLin) {
    slider()->setRestitutionDirLin(restitutionDirLin);
}

float Physics3DSliderConstraint::getRestitutionDirAng() const {
    return slider()->getRestitutionDirAng();
}

void Physics3DSliderConstraint::setRestitutionDirAng(float restitutionDirAng) {
    slider()->setRestitutionDirAng(restitutionDirAng);
}

float Physics3DSliderConstraint::getRestitutionLimLin() const {
    return slider()->getRestitutionLimLin();
}

void Physics3DSliderConstraint::setRestitutionLimLin(float restitutionLimLin) {
    slider()->setRestitutionLimLin(restitutionLimLin);
}

float Physics3DSliderConstraint::getRestitutionLimAng() const {
    return slider()->getRestitutionLimAng();
}

void Physics3DSliderConstraint::setRestitutionLimAng(float restitutionLimAng) {
    slider()->setRestitutionLimAng(restitutionLimAng);
}

float Physics3DSliderConstraint::getRestitutionOrthoLin() const {
    return slider()->getRestitutionOrthoLin();
}

void Physics3DSliderConstraint::setRestitutionOrthoLin(float restitutionOrthoLin) {
    slider()->setRestitutionOrthoLin(restitutionOrthoLin);
}

float Physics3DSliderConstraint::getRestitutionOrthoAng() const {
    return slider()->getRestitutionOrthoAng();
}

void Physics3DSliderConstraint::setRestitutionOrthoAng(float restitutionOrthoAng) {
    slider()->setRestitutionOrthoAng(restitutionOrthoAng);
}

// Damping follows the grouping of softness and restitution too. The Dir pair acts on free sliding
// and turning, so it is the one that slows a body between its stops.
float Physics3DSliderConstraint::getDampingDirLin() const {
    return slider()->getDampingDirLin();
}

void Physics3DSliderConstraint::setDampingDirLin(float dampingDirLin) {
    slider()->setDampingDirLin(dampingDirLin);
}

float Physics3DSliderConstraint::getDampingDirAng() const {
    return slider()->getDampingDirAng();
}

void Physics3DSliderConstraint::setDampingDirAng(float dampingDirAng) {
    slider()->setDampingDirAng(dampingDirAng);
}

float Physics3DSliderConstraint::getDampingLimLin() const {
    return slider()->getDampingLimLin();
}

void Physics3DSliderConstraint::setDampingLimLin(float dampingLimLin) {
    slider()->setDampingLimLin(dampingLimLin);
}

float Physics3DSliderConstraint::getDampingLimAng() const {
    return slider()->getDampingLimAng();
}

void Physics3DSliderConstraint::setDampingLimAng(float dampingLimAng) {
    slider()->setDampingLimAng(dampingLimAng);
}

float Physics3DSliderConstraint::getDampingOrthoLin() const {
    return slider()->getDampingOrthoLin();
}

void Physics3DSliderConstraint::setDampingOrthoLin(float dampingOrthoLin) {
    slider()->setDampingOrthoLin(dampingOrthoLin);
}

float Physics3DSliderConstraint::getDampingOrthoAng() const {
    return slider()->getDampingOrthoAng();
}

void Physics3DSliderConstraint::setDampingOrthoAng(float dampingOrthoAng) {
    slider()->setDampingOrthoAng(dampingOrthoAng);
}

// The speed has no effect by itself. The linear motor also needs setPoweredLinMotor(true) and a
// maximum force above zero, which Bullet starts at 0.
float Physics3DSliderConstraint::getTargetLinMotorVelocity() const {
    return slider()->getTargetLinMotorVelocity();
}

void Physics3DSliderConstraint::setTargetLinMotorVelocity(float targetLinMotorVelocity) {
    slider()->setTargetLinMotorVelocity(targetLinMotorVelocity);
}

float Physics3DSliderConstraint::getMaxLinMotorForce() const {
    return slider()->getMaxLinMotorForce();
}

void Physics3DSliderConstraint::setMaxLinMotorForce(float maxLinMotorForce) {
    slider()->setMaxLinMotorForce(maxLinMotorForce);
}

// The angular motor is independent of the linear one and has the same three parts: speed, maximum
// force and switch.
float Physics3DSliderConstraint::getTargetAngMotorVelocity() const {
    return slider()->getTargetAngMotorVelocity();
}

void Physics3DSliderConstraint::setTargetAngMotorVelocity(float targetAngMotorVelocity) {
    slider()->setTargetAngMotorVelocity(targetAngMotorVelocity);
}

float Physics3DSliderConstraint::getMaxAngMotorForce() const {
    return slider()->getMaxAngMotorForce();
}

void Physics3DSliderConstraint::setMaxAngMotorForce(float maxAngMotorForce) {
    slider()->setMaxAngMotorForce(maxAngMotorForce);
}

bool Physics3DSliderConstraint::getPoweredLinMotor() const {
    return slider()->getPoweredLinMotor();
}

// Switching the motor off leaves its speed and maximum force stored, so it can be switched on
// again without setting them anew.
void Physics3DSliderConstraint::setPoweredLinMotor(bool onOff) {
    slider()->setPoweredLinMotor(onOff);
}

bool Physics3DSliderConstraint::getPoweredAngMotor() const {
    return slider()->getPoweredAngMotor();
}

void Physics3DSliderConstraint::setPoweredAngMotor(bool onOff) {
    slider()->setPoweredAngMotor(onOff);
}

// ---- Physics3DConeTwistConstraint ----

Physics3DConeTwistConstraint::Physics3DConeTwistConstraint() {
    _type = CONE_TWIST;
}

Physics3DConeTwistConstraint* Physics3DConeTwistConstraint::create(Physics3DRigidBody* rbA, const Mat4& frameA) {
    return initAutoreleased(new (std::nothrow) Physics3DConeTwistConstraint(),
                            [&](Physics3DConeTwistConstraint& c) { return c.init(rbA, frameA); });
}

Physics3DConeTwistConstraint* Physics3DConeTwistConstraint::create(Physics3DRigidBody* rbA,
                                                                   Physics3DRigidBody* rbB, const Mat4& frameA,
                                                                   const Mat4& frameB) {
    return initAutoreleased(new (std::nothrow) Physics3DConeTwistConstraint(),
                            [&](Physics3DConeTwistConstraint& c) { return c.init(rbA, rbB, frameA, frameB); });
}

// Side B becomes Bullet's fixed body, so this hangs a single body from the world. The X axis of
// the frame is the twist axis.
bool Physics3DConeTwistConstraint::init(Physics3DRigidBody* rbA, const Mat4& frameA) {
    if (_constraint || !physics3DConstraintUsable(rbA)) return false;
    _constraint = new btConeTwistConstraint(*rbA->getRigidBody(), mat4ToBtTransform(frameA));
    setBodies(rbA, nullptr);
    return true;
}

// Each frame is local to its body. The swing and twist angles measure how far the two frames have
// turned from each other.
bool Physics3DConeTwistConstraint::init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameA,
                                        const Mat4& frameB) {
    if (_constraint || !physics3DConstraintUsable(rbA) || !physics3DConstraintUsable(rbB)) return false;
    _constraint = new btConeTwistConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), mat4ToBtTransform(frameA),
                                            mat4ToBtTransform(frameB));
    setBodies(rbA, rbB);
    return true;
}

// Null before a successful init(), like the other typed accessors, and the methods below rely on
// it being set.
btConeTwistConstraint* Physics3DConeTwistConstraint::coneTwist() const {
    return static_cast<btConeTwistConstraint*>(_constraint);
}

// The spans are in radians and reach to both sides of the rest pose: a twistSpan of 0.5 allows
// twisting from -0.5 to 0.5. The two swing spans can differ, which makes the cone elliptical.
void Physics3DConeTwistConstraint::setLimit(float swingSpan1, float swingSpan2, float twistSpan, float softness,
                                            float biasFactor, float relaxationFactor) {
    coneTwist()->setLimit(swingSpan1, swingSpan2, twistSpan, softness, biasFactor, relaxationFactor);
}

float Physics3DConeTwistConstraint::getSwingSpan1() const {
    return coneTwist()->getSwingSpan1();
}

float Physics3DConeTwistConstraint::getSwingSpan2() const {
    return coneTwist()->getSwingSpan2();
}

float Physics3DConeTwistConstraint::getTwistSpan() const {
    return coneTwist()->getTwistSpan();
}

// The angle Bullet kept from its last evaluation of the joint, so it is refreshed by stepping and
// not by this call.
float Physics3DConeTwistConstraint::getTwistAngle() const {
    return coneTwist()->getTwistAngle();
}

Mat4 Physics3DConeTwistConstraint::getAFrame() const {
    return btTransformToMat4(coneTwist()->getAFrame());
}

Mat4 Physics3DConeTwistConstraint::getBFrame() const {
    return btTransformToMat4(coneTwist()->getBFrame());
}

Mat4 Physics3DConeTwistConstraint::getFrameOffsetA() const {
    return btTransformToMat4(coneTwist()->getFrameOffsetA());
}

Mat4 Physics3DConeTwistConstraint::getFrameOffsetB() const {
    return btTransformToMat4(coneTwist()->getFrameOffsetB());
}

void Physics3DConeTwistConstraint::setFrames(const Mat4& frameA, const Mat4& frameB) {
    coneTwist()->setFrames(mat4ToBtTransform(frameA), mat4ToBtTransform(frameB));
}

void Physics3DConeTwistConstraint::setDamping(float damping) {
    coneTwist()->setDamping(damping);
}

void Physics3DConeTwistConstraint::enableMotor(bool b) {
    coneTwist()->enableMotor(b);
}

// Shares one stored maximum with setMaxMotorImpulseNormalized(). The later call wins, both for the
// value and for whether Bullet treats it as normalized.
void Physics3DConeTwistConstraint::setMaxMotorImpulse(float maxMotorImpulse) {
    coneTwist()->setMaxMotorImpulse(maxMotorImpulse);
}

void Physics3DConeTwistConstraint::setMaxMotorImpulseNormalized(float maxMotorImpulse) {
    coneTwist()->setMaxMotorImpulseNormalized(maxMotorImpulse);
}

// Spans below this threshold are treated as locked and not as a very narrow cone. With 0.05, a
// swing span of 0.02 allows no swing on that axis.
void Physics3DConeTwistConstraint::setFixThresh(float fixThresh) {
    coneTwist()->setFixThresh(fixThresh);
}

float Physics3DConeTwistConstraint::getFixThresh() const {
    return coneTwist()->getFixThresh();
}

// Gives a point on the surface of the swing cone, mainly useful for drawing it. The angle runs
// around the cone, so 0 to 2 pi traces the whole rim, and length is the distance from the tip.
Vec3 Physics3DConeTwistConstraint::GetPointForAngle(float angleInRadians, float length) const {
    return btVector3ToVec3(coneTwist()->GetPointForAngle(angleInRadians, length));
}

// ---- Physics3D6DofConstraint ----

Physics3D6DofConstraint::Physics3D6DofConstraint() {
    _type = SIX_DOF;
}

Physics3D6DofConstraint* Physics3D6DofConstraint::create(Physics3DRigidBody* rbB, const Mat4& frameInB,
                                                         bool useLinearReferenceFrameB) {
    return initAutoreleased(new (std::nothrow) Physics3D6DofConstraint(), [&](Physics3D6DofConstraint& c) {
        return c.init(rbB, frameInB, useLinearReferenceFrameB);
    });
}

Physics3D6DofConstraint* Physics3D6DofConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                         const Mat4& frameInA, const Mat4& frameInB,
                                                         bool useLinearReferenceFrameA) {
    return initAutoreleased(new (std::nothrow) Physics3D6DofConstraint(), [&](Physics3D6DofConstraint& c) {
        return c.init(rbA, rbB, frameInA, frameInB, useLinearReferenceFrameA);
    });
}

// Here the single body is side B, unlike in the other joints, because Bullet puts its fixed body
// on side A. Frame A is then in world space, taken from the body's current pose: an unrotated body
// at (0, 5, 0) with a frame at (0, 1, 0) is anchored at (0, 6, 0).
bool Physics3D6DofConstraint::init(Physics3DRigidBody* rbB, const Mat4& frameInB, bool useLinearReferenceFrameB) {
    if (_constraint || !physics3DConstraintUsable(rbB)) return false;
    _constraint = new btGeneric6DofConstraint(*rbB->getRigidBody(), mat4ToBtTransform(frameInB),
                                              useLinearReferenceFrameB);
    // The null goes first to match Bullet's sides, so code that reads the bodies back must expect
    // body A to be missing.
    setBodies(nullptr, rbB);
    return true;
}

bool Physics3D6DofConstraint::init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameInA,
                                   const Mat4& frameInB, bool useLinearReferenceFrameA) {
    if (_constraint || !physics3DConstraintUsable(rbA) || !physics3DConstraintUsable(rbB)) return false;
    _constraint = new btGeneric6DofConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(),
                                              mat4ToBtTransform(frameInA), mat4ToBtTransform(frameInB),
                                              useLinearReferenceFrameA);
    setBodies(rbA, rbB);
    return true;
}

// Null until init() succeeds, and used unchecked by the limit accessors.
btGeneric6DofConstraint* Physics3D6DofConstraint::sixDof() const {
    return static_cast<btGeneric6DofConstraint*>(_constraint);
}

// Each axis is judged separately against the upper limit: lower below upper gives a range, equal
// values lock the axis, and lower above upper frees it. Limits of (0, -1, 1) and (0, 1, -1) lock
// X, give Y 2 units of travel and leave Z free.
void Physics3D6DofConstraint::setLinearLowerLimit(const Vec3& linearLower) {
    sixDof()->setLinearLowerLimit(vec3ToBtVector3(linearLower));
}

Vec3 Physics3D6DofConstraint::getLinearLowerLimit() const {
    // Bullet returns the limits through a reference parameter, so the vector is declared empty and
    // filled by the call. The other three limit getters work the same way.
    btVector3 v;
    sixDof()->getLinearLowerLimit(v);
    return btVector3ToVec3(v);
}

void Physics3D6DofConstraint::setLinearUpperLimit(const Vec3& linearUpper) {
    sixDof()->setLinearUpperLimit(vec3ToBtVector3(linearUpper));
}

Vec3 Physics3D6DofConstraint::getLinearUpperLimit() const {
    btVector3 v;
    sixDof()->getLinearUpperLimit(v);
    return btVector3ToVec3(v);
}

// One angle in radians per axis, with the same lock and free rule as the linear limits. Bullet
// wraps each value into -pi to pi, so the getter may return a different number from the one passed
// in.
void Physics3D6DofConstraint::setAngularLowerLimit(const Vec3& angularLower) {
    sixDof()->setAngularLowerLimit(vec3ToBtVector3(angularLower));
}

Vec3 Physics3D6DofConstraint::getAngularLowerLimit() const {
    btVector3 v;
    sixDof()->getAngularLowerLimit(v);
    return btVector3ToVec3(v);
}

void Physics3D6DofConstraint::setAngularUpperLimit(const Vec3& angularUpper) {
    sixDof()->setAngularUpperLimit(vec3ToBtVector3(angularUpper));
}

Vec3 Physics3D6DofConstraint::getAngularUpperLimit() const {
    btVector3 v;
    sixDof()->getAngularUpperLimit(v);
    return btVector3ToVec3(v);
}

// Indices 0 to 2 are the linear X, Y and Z axes, and 3 to 5 the angular ones, so 4 asks about
// rotation on Y. An index outside that range reports false, the same answer as a free axis.
bool Physics3D6DofConstraint::isLimited(int limitIndex) const {
    // Bullet indexes its limit arrays with this unchecked.
    if (limitIndex < 0 || limitIndex > 5) return false;
    // True also for a locked axis: Bullet counts an axis as limited whenever its lower limit is
    // not above its upper one.
    return sixDof()->isLimited(limitIndex);
}

void Physics3D6DofConstraint::setUseFrameOffset(bool frameOffsetOnOff) {
    sixDof()->setUseFrameOffset(frameOffsetOnOff);
}

bool Physics3D6DofConstraint::getUseFrameOffset() const {
    return sixDof()->getUseFrameOffset();
}

}  // namespace mosaic
