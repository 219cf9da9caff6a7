/*
 * Wraps a Bullet rigid body in a reference-counted engine object. create runs init, which checks
 * the description, builds the motion state and the btRigidBody and retains the shape; after that
 * the accessors convert engine math types and forward to Bullet. The Bullet body and its motion
 * state belong to this object, while the shape and the listed constraints are shared through
 * retain and release. The destructor undoes this in dependency order: world and constraints first,
 * then the Bullet body, then the shape.
 */
#include "engine/physics3d/Physics3DObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "engine/physics3d/Physics3DAllocation.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DConversions.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace mosaic {

Physics3DObject::Physics3DObject() = default;

Physics3DObject::~Physics3DObject() = default;

Physics3DWorld* Physics3DObject::getPhysicsWorld() const {
    // The world is not held by this object, so the stored pointer may outlive it; it is handed out
    // only while isAlive confirms it.
    return Physics3DWorld::isAlive(_physicsWorld) ? _physicsWorld : nullptr;
}

Physics3DRigidBody* Physics3DRigidBody::create(Physics3DRigidBodyDes* info) {
    return initAutoreleased(new (std::nothrow) Physics3DRigidBody(),
                            [&](Physics3DRigidBody& body) { return body.init(info); });
}

Physics3DRigidBody::Physics3DRigidBody() { physics3dInstallAllocation(); }

Physics3DRigidBody::~Physics3DRigidBody() {
    // A world holds what it lists, so none lists this body now; a world
    // that did and is gone cleared the mark. Kept for a world freed while
    // it stepped.
    if (_holdingWorld) _holdingWorld->forgetObject(this);
    // A constraint in the list normally holds this body alive, so the list is
    // empty here unless constraints of other bodies were listed by hand. The
    // world each was added to (not the one this body was given, which may be
    // gone) takes it out.
    const std::vector<Physics3DConstraint*> constraints = _constraintList;
    // Walks a copy, because taking a constraint out of its world may also take it out of
    // _constraintList and invalidate iterators into it.
    for (Physics3DConstraint* constraint : constraints) {
        if (Physics3DWorld* world = constraint->getHoldingWorld())
            world->removePhysics3DConstraint(constraint);
    }
    // Whatever the world did not take out is still ours to release.
    for (Physics3DConstraint* constraint : _constraintList) {
        constraint->release();
    }
    _constraintList.clear();

    if (_btRigidBody) {
        // btRigidBody does not delete its motion state. The pointer is read from the body, so this
        // has to come before the body is deleted.
        delete _btRigidBody->getMotionState();
        delete _btRigidBody;
        _btRigidBody = nullptr;
    }
    // Released last because the Bullet body points at the shape's btCollisionShape for as long as
    // it exists.
    safeRelease(_physics3DShape);
}

bool Physics3DRigidBody::init(Physics3DRigidBodyDes* info) {
    // A second init on a built body fails and leaves the existing body as it was.
    if (_btRigidBody || !info || !info->shape || !info->shape->getbtShape()) return false;
    // A negative mass makes Bullet's inverse mass negative: the body would
    // accelerate against every force.
    if (!std::isfinite(info->mass) || info->mass < 0.0f) return false;

    btCollisionShape* shape = info->shape->getbtShape();
    btVector3 inertia = vec3ToBtVector3(info->localInertia);
    // For a nonzero mass the shape overwrites the inertia taken from the description: a box with
    // half extents of 1 and mass 12 gets (8, 8, 8). With mass 0, which Bullet treats as a static
    // body, the description's value is passed on.
    if (info->mass != 0.0f) {
        shape->calculateLocalInertia(info->mass, inertia);
    }
    // Bullet's allocations throw when memory runs out: the motion state is
    // not left behind by a body that could not be made.
    std::unique_ptr<btDefaultMotionState> motionState(
        new btDefaultMotionState(mat4ToBtTransform(info->originalTransform)));
    // The starting pose reaches the body through the motion state, from which Bullet reads it
    // during construction.
    btRigidBody::btRigidBodyConstructionInfo construction(info->mass, motionState.get(), shape,
                                                          inertia);
    _btRigidBody = new btRigidBody(construction);
    // From here the destructor deletes the motion state through the body, so the unique_ptr has to
    // give it up.
    motionState.release();
    _type = RIGID_BODY;
    setRetained(_physics3DShape, info->shape);
    if (info->disableSleep) {
        _btRigidBody->setActivationState(DISABLE_DEACTIVATION);
    }
    return true;
}

Mat4 Physics3DRigidBody::getWorldTransform() const {
    if (!_btRigidBody) return Mat4();
    // This is the body's simulated transform, not the interpolated one that Bullet writes to the
    // motion state between fixed steps.
    return btTransformToMat4(_btRigidBody->getWorldTransform());
}

// The forwarders below mirror btRigidBody; each is a no-op (or returns zero)
// on a body whose init failed or never ran.

void Physics3DRigidBody::applyForce(const Vec3& force, const Vec3& relPos) {
    // relPos is the offset from the centre of mass along world axes. A force of (0, 10, 0) at (1,
    // 0, 0) also adds a torque of (0, 0, 10).
    if (_btRigidBody) _btRigidBody->applyForce(vec3ToBtVector3(force), vec3ToBtVector3(relPos));
}

void Physics3DRigidBody::applyCentralForce(const Vec3& force) {
    // Forces accumulate and act during the next step, unlike impulses, which change the velocity
    // at once.
    if (_btRigidBody) _btRigidBody->applyCentralForce(vec3ToBtVector3(force));
}

void Physics3DRigidBody::applyCentralImpulse(const Vec3& impulse) {
    // The velocity changes by impulse times inverse mass: an impulse of 10 on a mass of 2 adds 5.
    if (_btRigidBody) _btRigidBody->applyCentralImpulse(vec3ToBtVector3(impulse));
}

void Physics3DRigidBody::applyTorque(const Vec3& torque) {
    if (_btRigidBody) _btRigidBody->applyTorque(vec3ToBtVector3(torque));
}

void Physics3DRigidBody::applyTorqueImpulse(const Vec3& torque) {
    if (_btRigidBody) _btRigidBody->applyTorqueImpulse(vec3ToBtVector3(torque));
}

void Physics3DRigidBody::applyImpulse(const Vec3& impulse, const Vec3& relPos) {
    if (_btRigidBody) _btRigidBody->applyImpulse(vec3ToBtVector3(impulse), vec3ToBtVector3(relPos));
}

void Physics3DRigidBody::applyDamping(float timeStep) {
    // Scales each velocity by (1 - damping) to the power timeStep, so damping 0.5 over 2 seconds
    // leaves a quarter. Bullet's step already does this, so a call here damps additionally.
    if (_btRigidBody) _btRigidBody->applyDamping(timeStep);
}

void Physics3DRigidBody::setLinearVelocity(const Vec3& linVel) {
    // Setting a velocity does not wake a sleeping body in Bullet.
    if (_btRigidBody) _btRigidBody->setLinearVelocity(vec3ToBtVector3(linVel));
}

Vec3 Physics3DRigidBody::getLinearVelocity() const {
    return _btRigidBody ? btVector3ToVec3(_btRigidBody->getLinearVelocity()) : Vec3();
}

void Physics3DRigidBody::setAngularVelocity(const Vec3& angVel) {
    if (_btRigidBody) _btRigidBody->setAngularVelocity(vec3ToBtVector3(angVel));
}

Vec3 Physics3DRigidBody::getAngularVelocity() const {
    return _btRigidBody ? btVector3ToVec3(_btRigidBody->getAngularVelocity()) : Vec3();
}

void Physics3DRigidBody::setLinearFactor(const Vec3& linearFactor) {
    // Scales the effect of forces and impulses per world axis; (1, 0, 1) keeps them from moving
    // the body along y.
    if (_btRigidBody) _btRigidBody->setLinearFactor(vec3ToBtVector3(linearFactor));
}

Vec3 Physics3DRigidBody::getLinearFactor() const {
    return _btRigidBody ? btVector3ToVec3(_btRigidBody->getLinearFactor()) : Vec3();
}

void Physics3DRigidBody::setAngularFactor(const Vec3& angFac) {
    if (_btRigidBody) _btRigidBody->setAngularFactor(vec3ToBtVector3(angFac));
}

void Physics3DRigidBody::setAngularFactor(float angFac) {
    // The single factor applies to all three axes; 0 stops torques from turning the body.
    if (_btRigidBody) _btRigidBody->setAngularFactor(angFac);
}

Vec3 Physics3DRigidBody::getAngularFactor() const {
    return _btRigidBody ? btVector3ToVec3(_btRigidBody->getAngularFactor()) : Vec3();
}

void Physics3DRigidBody::setDamping(float linDamping, float angDamping) {
    // Bullet clamps both values to 0..1, so 1.5 reads back as 1.
    if (_btRigidBody) _btRigidBody->setDamping(linDamping, angDamping);
}

float Physics3DRigidBody::getLinearDamping() const {
    return _btRigidBody ? _btRigidBody->getLinearDamping() : 0.0f;
}

float Physics3DRigidBody::getAngularDamping() const {
    return _btRigidBody ? _btRigidBody->getAngularDamping() : 0.0f;
}

void Physics3DRigidBody::setGravity(const Vec3& acceleration) {
    // An acceleration, not a force. Bullet's world normally replaces it with its own gravity when
    // a non-static body is added, so a custom value has to be set after that.
    if (_btRigidBody) _btRigidBody->setGravity(vec3ToBtVector3(acceleration));
}

Vec3 Physics3DRigidBody::getGravity() const {
    return _btRigidBody ? btVector3ToVec3(_btRigidBody->getGravity()) : Vec3();
}

void Physics3DRigidBody::setInvInertiaDiagLocal(const Vec3& diagInvInertia) {
    // Holds reciprocals in the body's own axes: an inertia of 8 is stored as 0.125, and 0 means
    // torques cannot turn the body about that axis.
    if (_btRigidBody) _btRigidBody->setInvInertiaDiagLocal(vec3ToBtVector3(diagInvInertia));
}

Vec3 Physics3DRigidBody::getInvInertiaDiagLocal() const {
    return _btRigidBody ? btVector3ToVec3(_btRigidBody->getInvInertiaDiagLocal()) : Vec3();
}

void Physics3DRigidBody::setMassProps(float mass, const Vec3& inertia) {
    // Unlike init, this takes the inertia as given instead of computing it from the shape. A mass
    // of 0 makes the body static.
    if (_btRigidBody) _btRigidBody->setMassProps(mass, vec3ToBtVector3(inertia));
}

float Physics3DRigidBody::getInvMass() const {
    // A mass of 4 gives 0.25; static bodies give 0, the same as a body that was never built.
    return _btRigidBody ? _btRigidBody->getInvMass() : 0.0f;
}

Vec3 Physics3DRigidBody::getTotalForce() const {
    // The sum gathered since Bullet last cleared the forces, already scaled by the linear factor.
    return _btRigidBody ? btVector3ToVec3(_btRigidBody->getTotalForce()) : Vec3();
}

Vec3 Physics3DRigidBody::getTotalTorque() const {
    return _btRigidBody ? btVector3ToVec3(_btRigidBody->getTotalTorque()) : Vec3();
}

void Physics3DRigidBody::setRestitution(float rest) {
    if (_btRigidBody) _btRigidBody->setRestitution(rest);
}

float Physics3DRigidBody::getRestitution() const {
    return _btRigidBody ? _btRigidBody->getRestitution() : 0.0f;
}

void Physics3DRigidBody::setFriction(float frict) {
    // By default Bullet multiplies the frictions of the two touching bodies: 0.5 against 0.4 acts
    // as 0.2. Restitution is combined the same way.
    if (_btRigidBody) _btRigidBody->setFriction(frict);
}

float Physics3DRigidBody::getFriction() const {
    return _btRigidBody ? _btRigidBody->getFriction() : 0.0f;
}

void Physics3DRigidBody::setRollingFriction(float frict) {
    if (_btRigidBody) _btRigidBody->setRollingFriction(frict);
}

float Physics3DRigidBody::getRollingFriction() const {
    return _btRigidBody ? _btRigidBody->getRollingFriction() : 0.0f;
}

void Physics3DRigidBody::setHitFraction(float hitFraction) {
    if (_btRigidBody) _btRigidBody->setHitFraction(hitFraction);
}

float Physics3DRigidBody::getHitFraction() const {
    return _btRigidBody ? _btRigidBody->getHitFraction() : 0.0f;
}

void Physics3DRigidBody::setCcdMotionThreshold(float ccdMotionThreshold) {
    // Bullet sweeps the body for continuous collision only when it moves farther than this in one
    // step; 0 turns the sweep off.
    if (_btRigidBody) _btRigidBody->setCcdMotionThreshold(ccdMotionThreshold);
}

float Physics3DRigidBody::getCcdMotionThreshold() const {
    return _btRigidBody ? _btRigidBody->getCcdMotionThreshold() : 0.0f;
}

void Physics3DRigidBody::setCcdSweptSphereRadius(float radius) {
    // Radius of the sphere used for that sweep; it should fit inside the shape, or the sweep
    // reports hits too early.
    if (_btRigidBody) _btRigidBody->setCcdSweptSphereRadius(radius);
}

float Physics3DRigidBody::getCcdSweptSphereRadius() const {
    return _btRigidBody ? _btRigidBody->getCcdSweptSphereRadius() : 0.0f;
}

void Physics3DRigidBody::setCenterOfMassTransform(const Mat4& xform) {
    // Places the body directly without changing its velocities. Any scale in xform would pass
    // unchanged into the basis, which Bullet expects to be a pure rotation.
    if (_btRigidBody) _btRigidBody->setCenterOfMassTransform(mat4ToBtTransform(xform));
}

Mat4 Physics3DRigidBody::getCenterOfMassTransform() const {
    return _btRigidBody ? btTransformToMat4(_btRigidBody->getCenterOfMassTransform()) : Mat4();
}

void Physics3DRigidBody::setActive(bool active) {
    if (!_btRigidBody) return;
    // WANTS_DEACTIVATION only makes the body ready to sleep; Bullet puts it to sleep together with
    // its island. Neither state takes hold while the body is in DISABLE_DEACTIVATION, as kinematic
    // bodies and those made with disableSleep are.
    _btRigidBody->setActivationState(active ? ACTIVE_TAG : WANTS_DEACTIVATION);
}

void Physics3DRigidBody::setKinematic(bool kinematic) {
    if (!_btRigidBody) return;
    const int flags = _btRigidBody->getCollisionFlags();
    if (kinematic) {
        _btRigidBody->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A sleeping kinematic body would no longer have its moves picked up from the motion
        // state, so it is kept awake.
        _btRigidBody->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Clears this one bit and keeps the other collision flags.
        _btRigidBody->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // setActivationState leaves a DISABLE_DEACTIVATION body alone; force it.
        _btRigidBody->forceActivationState(ACTIVE_TAG);
    }
}

bool Physics3DRigidBody::isKinematic() const {
    return _btRigidBody && _btRigidBody->isKinematicObject();
}

void Physics3DRigidBody::addConstraint(Physics3DConstraint* constraint) {
    if (!constraint) return;
    // A duplicate is ignored, so each entry stands for exactly one retain, which removeConstraint
    // later gives back.
    if (std::find(_constraintList.begin(), _constraintList.end(), constraint) != _constraintList.end()) return;
    constraint->retain();
    _constraintList.push_back(constraint);
}

void Physics3DRigidBody::removeConstraint(Physics3DConstraint* constraint) {
    auto it = std::find(_constraintList.begin(), _constraintList.end(), constraint);
    if (it == _constraintList.end()) return;
    _constraintList.erase(it);
    // Comes last, after the entry is gone: it may free the constraint, which lets go of its
    // bodies, possibly this one.
    constraint->release();
}

void Physics3DRigidBody::removeConstraint(unsigned int index) {
    if (index >= _constraintList.size()) return;
    Physics3DConstraint* constraint = _constraintList[index];
    // Later entries move down by one, so a caller removing several by index should go from the
    // highest to the lowest.
    _constraintList.erase(_constraintList.begin() + index);
    constraint->release();
}

Physics3DConstraint* Physics3DRigidBody::getConstraint(unsigned int index) const {
    // The pointer is returned without an extra retain; a caller that keeps it past its removal
    // from the list has to retain it.
    return index < _constraintList.size() ? _constraintList[index] : nullptr;
}

}  // namespace mosaic
