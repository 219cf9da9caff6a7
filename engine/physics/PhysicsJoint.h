#pragma once

#include <limits>
#include <vector>

struct cpConstraint;

namespace mosaic {

class PhysicsBody;
class PhysicsWorld;

// A link between two bodies over one or more Chipmunk constraints. A joint is
// not reference counted: the world that holds it deletes it when it leaves
// with the destroy flag set. Subclasses make the constraints.
class PhysicsJoint {
public:
    virtual ~PhysicsJoint();

    PhysicsJoint(const PhysicsJoint&) = delete;
    PhysicsJoint& operator=(const PhysicsJoint&) = delete;

    PhysicsBody* getBodyA() const { return _bodyA; }
    PhysicsBody* getBodyB() const { return _bodyB; }
    PhysicsWorld* getWorld() const { return _world; }
    const std::vector<cpConstraint*>& getCpConstraints() const { return _cpConstraints; }

    // Whether the two bodies may still collide with each other.
    bool isCollisionEnabled() const { return _collisionEnable; }
    void setCollisionEnable(bool enable) { _collisionEnable = enable; }

    float getMaxForce() const { return _maxForce; }
    void setMaxForce(float force) { _maxForce = force; }

    // Puts the constraints into the space of the joint's world, once; true
    // when they are there.
    bool initJoint();

protected:
    PhysicsJoint() = default;
    // Records the two bodies and enters both bodies' joint lists. False for a
    // missing body or a body joined to itself.
    bool init(PhysicsBody* a, PhysicsBody* b);
    // Makes the Chipmunk constraints into _cpConstraints (owned); false on failure.
    virtual bool createConstraints() = 0;

    friend class PhysicsWorld;
    friend class PhysicsBody;

    std::vector<cpConstraint*> _cpConstraints;  // owned
    PhysicsBody* _bodyA = nullptr;              // not retained
    PhysicsBody* _bodyB = nullptr;              // not retained
    PhysicsWorld* _world = nullptr;
    bool _collisionEnable = true;
    bool _destroyMark = false;
    float _maxForce = std::numeric_limits<float>::infinity();
    bool _initDirty = true;
};

}  // namespace mosaic
