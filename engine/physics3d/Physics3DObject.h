#pragma once

#include <functional>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"

class btRigidBody;

namespace mosaic {

class Physics3DConstraint;
class Physics3DShape;
class Physics3DWorld;
struct Physics3DCollisionInfo;

// What a 3D physics world simulates: a rigid body or a collider, with a user
// pointer, the world it was put in and an optional collision callback.
class Physics3DObject : public Ref {
public:
    enum PhysicsObjType {
        UNKNOWN = 0,
        RIGID_BODY = 1,
        COLLIDER = 2,
    };

    using CollisionCallbackFunc = std::function<void(const Physics3DCollisionInfo&)>;

    Physics3DObject();
    ~Physics3DObject() override;

    virtual PhysicsObjType getObjType() const { return _type; }
    // The object's world transform.
    virtual Mat4 getWorldTransform() const = 0;

    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    // Not retained: the world keeps its objects, not the other way round.
    void setPhysicsWorld(Physics3DWorld* world) { _physicsWorld = world; }
    // Null once that world is gone (an object taken out of a world, or one
    // given a world it was never added to, may outlive it).
    Physics3DWorld* getPhysicsWorld() const;

    void setCollisionCallback(const CollisionCallbackFunc& callback) { _collisionCallback = callback; }
    const CollisionCallbackFunc& getCollisionCallback() const { return _collisionCallback; }
    bool needCollisionCallback() const { return static_cast<bool>(_collisionCallback); }

    // Stored and returned only; the world filters with its own fixed values.
    void setMask(unsigned int mask) { _mask = mask; }
    unsigned int getMask() const { return _mask; }

    // The world whose list holds the object (null when none): an object is
    // in one world at a time, Bullet's body keeping one broadphase entry.
    Physics3DWorld* getHoldingWorld() const { return _holdingWorld; }

protected:
    friend class Physics3DWorld;
    Physics3DWorld* _holdingWorld = nullptr;
    PhysicsObjType _type = UNKNOWN;
    void* _userData = nullptr;
    Physics3DWorld* _physicsWorld = nullptr;
    CollisionCallbackFunc _collisionCallback;
    unsigned int _mask = 0xFFFFFFFFu;
};

// The creation description of a rigid body.
struct Physics3DRigidBodyDes {
    // 0 makes a static body; a dynamic body's inertia comes from its shape.
    float mass = 0.0f;
    // Used only for a static body (mass 0).
    Vec3 localInertia;
    // Required; retained by the body.
    Physics3DShape* shape = nullptr;
    // The body's first world transform.
    Mat4 originalTransform;
    bool disableSleep = false;
};

// A Bullet rigid body with its shape and the constraints attached to it.
class Physics3DRigidBody : public Physics3DObject {
public:
    // An autoreleased body, or null when the description has no shape (or a
    // negative or non-finite mass).
    static Physics3DRigidBody* create(Physics3DRigidBodyDes* info);

    Physics3DRigidBody();
    ~Physics3DRigidBody() override;

    bool init(Physics3DRigidBodyDes* info);

    // Owned by this object; null until init succeeds.
    btRigidBody* getRigidBody() const { return _btRigidBody; }
    Physics3DShape* getPhysics3DShape() const { return _physics3DShape; }

    Mat4 getWorldTransform() const override;

    void applyForce(const Vec3& force, const Vec3& relPos);
    void applyCentralForce(const Vec3& force);
    void applyCentralImpulse(const Vec3& impulse);
    void applyTorque(const Vec3& torque);
    void applyTorqueImpulse(const Vec3& torque);
    void applyImpulse(const Vec3& impulse, const Vec3& relPos);
    void applyDamping(float timeStep);

    void setLinearVelocity(const Vec3& linVel);
    Vec3 getLinearVelocity() const;
    void setAngularVelocity(const Vec3& angVel);
    Vec3 getAngularVelocity() const;
    void setLinearFactor(const Vec3& linearFactor);
    Vec3 getLinearFactor() const;
    void setAngularFactor(const Vec3& angFac);
    void setAngularFactor(float angFac);
    Vec3 getAngularFactor() const;

    void setDamping(float linDamping, float angDamping);
    float getLinearDamping() const;
    float getAngularDamping() const;

    void setGravity(const Vec3& acceleration);
    Vec3 getGravity() const;

    void setInvInertiaDiagLocal(const Vec3& diagInvInertia);
    Vec3 getInvInertiaDiagLocal() const;
    void setMassProps(float mass, const Vec3& inertia);
    float getInvMass() const;

    Vec3 getTotalForce() const;
    Vec3 getTotalTorque() const;

    void setRestitution(float rest);
    float getRestitution() const;
    void setFriction(float frict);
    float getFriction() const;
    void setRollingFriction(float frict);
    float getRollingFriction() const;
    void setHitFraction(float hitFraction);
    float getHitFraction() const;
    void setCcdMotionThreshold(float ccdMotionThreshold);
    float getCcdMotionThreshold() const;
    void setCcdSweptSphereRadius(float radius);
    float getCcdSweptSphereRadius() const;

    void setCenterOfMassTransform(const Mat4& xform);
    Mat4 getCenterOfMassTransform() const;

    // ACTIVE_TAG when true, WANTS_DEACTIVATION when false.
    void setActive(bool active);
    // Adds or removes the kinematic-object flag; a kinematic body never sleeps.
    void setKinematic(bool kinematic);
    bool isKinematic() const;

    // Appends and retains the constraint unless it is already listed.
    void addConstraint(Physics3DConstraint* constraint);
    // Releases and erases the first occurrence; nothing when not listed.
    void removeConstraint(Physics3DConstraint* constraint);
    // Nothing for an index at or past getConstraintCount().
    void removeConstraint(unsigned int index);
    // Null for an index at or past getConstraintCount().
    Physics3DConstraint* getConstraint(unsigned int index) const;
    unsigned int getConstraintCount() const { return static_cast<unsigned int>(_constraintList.size()); }
    const std::vector<Physics3DConstraint*>& getConstraintList() const { return _constraintList; }

protected:
    btRigidBody* _btRigidBody = nullptr;
    Physics3DShape* _physics3DShape = nullptr;
    std::vector<Physics3DConstraint*> _constraintList;
};

}  // namespace mosaic
