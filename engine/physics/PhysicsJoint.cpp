#include "engine/physics/PhysicsJoint.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <limits>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace mosaic {

namespace {

// 0.85^60: the fraction of a joint's error left after one second at 60 steps.
const float kPhysicsJointErrorBias = 5.822859e-5f;

}  // namespace

PhysicsJoint::~PhysicsJoint() {
    // A joint deleted by its owner (not by a world) must not stay listed in
    // its bodies or leave constraints in a space.
    if (_bodyA) _bodyA->removeJoint(this);
    if (_bodyB) _bodyB->removeJoint(this);
    for (cpConstraint* constraint : _cpConstraints) {
        cpSpace* space = cpConstraintGetSpace(constraint);
        if (space && !cpSpaceIsLocked(space)) cpSpaceRemoveConstraint(space, constraint);
        cpConstraintFree(constraint);
    }
}

bool PhysicsJoint::init(PhysicsBody* a, PhysicsBody* b) {
    if (a == nullptr || b == nullptr || a == b) return false;
    _bodyA = a;
    _bodyB = b;
    a->_joints.push_back(this);
    b->_joints.push_back(this);
    return true;
}

bool PhysicsJoint::initJoint() {
    cpSpace* space = _world ? _world->getSpace() : nullptr;
    if (!_initDirty) {
        // Already made. A joint that left a world and came back needs its
        // constraints in the space again; one still there gets nothing added.
        if (space) {
            for (cpConstraint* constraint : _cpConstraints) {
                if (cpConstraintGetSpace(constraint) == nullptr) cpSpaceAddConstraint(space, constraint);
            }
        }
        return true;
    }
    if (space == nullptr || !createConstraints()) return false;
    for (cpConstraint* constraint : _cpConstraints) {
        cpConstraintSetMaxForce(constraint, _maxForce);
        cpConstraintSetErrorBias(constraint, kPhysicsJointErrorBias);
        cpSpaceAddConstraint(space, constraint);
    }
    _initDirty = false;
    return true;
}

}  // namespace mosaic
