#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

// Post-step callback: takes a shape removed during a step out of the space
// and drops the reference that kept it alive.
void physicsBodyRemoveShapeLater(cpSpace* space, void* key, void* data) {
    auto* shape = static_cast<PhysicsShape*>(data);
    shape->leaveSpace(space);
    for (cpShape* cp : shape->getCpShapes()) {
        if (cpShapeGetSpace(cp) == nullptr) cpShapeSetBody(cp, nullptr);
    }
    shape->release();
}

// Post-step callback: puts a shape added during a step into the space, if
// its body is still simulated there.
void physicsBodyAddShapeLater(cpSpace* space, void* key, void* data) {
    auto* shape = static_cast<PhysicsShape*>(data);
    PhysicsBody* body = shape->getBody();
    if (body && cpBodyGetSpace(body->getCpBody()) == space) shape->enterSpace(space);
    shape->release();
}

}  // namespace

const char* const PhysicsBody::COMPONENT_NAME = "PhysicsBody";

PhysicsBody::PhysicsBody() { _name = COMPONENT_NAME; }

PhysicsBody* PhysicsBody::create(cpBody* body) {
    if (body == nullptr || cpBodyGetSpace(body) != nullptr) return nullptr;
    PhysicsBody* made = new (std::nothrow) PhysicsBody();
    if (made == nullptr) {
        cpBodyFree(body);
        return nullptr;
    }
    // Adopted before init can fail, so the Chipmunk body is freed either way.
    made->_cpBody = body;
    if (!made->_charge.charge(ContentCosts::kPhysicsBodyBytes, "physics world", "a physics body")) {
        delete made;
        return nullptr;
    }
    return initAutoreleased(made, [&](PhysicsBody& b) { return b.initWithCpBody(body); });
}

bool PhysicsBody::initWithCpBody(cpBody* body) {
    if (!Component::init()) return false;
    _cpBody = body;
    cpBodySetUserData(body, this);
    return true;
}

PhysicsBody::~PhysicsBody() {
    // Joints that outlive us (never given to a world) must not point here.
    for (PhysicsJoint* joint : _joints) {
        if (joint->_bodyA == this) joint->_bodyA = nullptr;
        if (joint->_bodyB == this) joint->_bodyB = nullptr;
    }
    _joints.clear();
    for (PhysicsShape* shape : _shapes) shape->setBody(nullptr);
    _shapes.clear();
    if (_cpBody) {
        cpSpace* space = cpBodyGetSpace(_cpBody);
        if (space && !cpSpaceIsLocked(space)) cpSpaceRemoveBody(space, _cpBody);
        cpBodyFree(_cpBody);
    }
}

// ---------------------------------------------------------------- shapes

void PhysicsBody::addShape(PhysicsShape* shape) {
    if (shape == nullptr || _shapes.contains(shape)) return;
    // A shape belongs to one body.
    if (PhysicsBody* previous = shape->getBody()) previous->removeShape(shape);
    _shapes.pushBack(shape);
    shape->setBody(this);
    if (_world == nullptr || cpBodyGetSpace(_cpBody) != _world->getSpace()) return;
    if (!cpSpaceIsLocked(_world->getSpace())) {
        _world->addShape(shape);
        return;
    }
    // Mid-step: the shape joins once the step is over.
    shape->retain();
    if (!cpSpaceAddPostStepCallback(_world->getSpace(), physicsBodyAddShapeLater, shape, shape)) shape->release();
}

void PhysicsBody::removeShape(PhysicsShape* shape) {
    if (shape == nullptr || !_shapes.contains(shape)) return;
    shape->retain();
    _shapes.eraseObject(shape);
    cpSpace* space = nullptr;
    for (cpShape* cp : shape->getCpShapes()) {
        if (cpShapeGetSpace(cp)) space = cpShapeGetSpace(cp);
    }
    if (space && cpSpaceIsLocked(space)) {
        // Mid-step: Chipmunk takes shapes out only after the step. The shape
        // stays alive (our reference) until then.
        shape->_body = nullptr;
        if (!cpSpaceAddPostStepCallback(space, physicsBodyRemoveShapeLater, shape, shape)) shape->release();
        return;
    }
    if (space) shape->leaveSpace(space);
    shape->setBody(nullptr);
    shape->release();
}

// ---------------------------------------------------------------- world and joints

void PhysicsBody::removeJoint(PhysicsJoint* joint) {
    auto it = std::find(_joints.begin(), _joints.end(), joint);
    if (it != _joints.end()) _joints.erase(it);
}

void PhysicsBody::removeFromWorld() {
    if (_world == nullptr) return;
    _world->removeBody(this);
    _world = nullptr;
}

// ---------------------------------------------------------------- placement

void PhysicsBody::setPosition(float x, float y) {
    cpBodySetPosition(_cpBody, cpv(x + _positionOffset.x, y + _positionOffset.y));
    // Chipmunk does not move the shapes of a static body by itself.
    cpSpace* space = cpBodyGetSpace(_cpBody);
    if (space && !cpSpaceIsLocked(space) && cpBodyGetType(_cpBody) == CP_BODY_TYPE_STATIC)
        cpSpaceReindexShapesForBody(space, _cpBody);
}

void PhysicsBody::setRotation(float degrees) {
    _recordedRotation = degrees;
    _recordedAngle = -(double(degrees) + _rotationOffset) * (M_PI / 180.0);
    cpBodySetAngle(_cpBody, _recordedAngle);
    cpSpace* space = cpBodyGetSpace(_cpBody);
    if (space && !cpSpaceIsLocked(space) && cpBodyGetType(_cpBody) == CP_BODY_TYPE_STATIC)
        cpSpaceReindexShapesForBody(space, _cpBody);
}

void PhysicsBody::setScale(float scaleX, float scaleY) {
    for (PhysicsShape* shape : _shapes) shape->setScale(scaleX, scaleY);
}

float PhysicsBody::getRotation() {
    const double angle = cpBodyGetAngle(_cpBody);
    if (angle != _recordedAngle) {
        _recordedAngle = angle;
        _recordedRotation = static_cast<float>(angle * -180.0 / M_PI - _rotationOffset);
    }
    return _recordedRotation;
}

void PhysicsBody::beforeSimulation(const Mat4& parentToWorld, const Mat4& nodeToWorld, float scaleX, float scaleY,
                                   float rotation) {
    if (scaleX != _recordedScaleX || scaleY != _recordedScaleY) {
        _recordedScaleX = scaleX;
        _recordedScaleY = scaleY;
        setScale(scaleX, scaleY);
    }
    if (_recordedRotation != rotation) setRotation(rotation);

    Vec3 p;
    nodeToWorld.transformPoint(_ownerCenterOffset, &p);
    setPosition(p.x, p.y);
    _recordedPosX = p.x;
    _recordedPosY = p.y;

    if (_owner && _owner->getAnchorPoint() != Vec2(0.5f, 0.5f)) {
        Vec3 q;
        parentToWorld.getInversed().transformPoint(p, &q);
        _offset = Vec2(q.x - _owner->getPositionX(), q.y - _owner->getPositionY());
    }
}

void PhysicsBody::afterSimulation(const Mat4& parentToWorld, float parentRotation) {
    if (_owner == nullptr) return;
    const cpVect position = cpBodyGetPosition(_cpBody);
    const Vec3 p(float(position.x) - _positionOffset.x, float(position.y) - _positionOffset.y, 0.0f);
    if (p.x != _recordedPosX || p.y != _recordedPosY) {
        Vec3 q;
        parentToWorld.getInversed().transformPoint(p, &q);
        _owner->setPosition(q.x - _offset.x, q.y - _offset.y);
    }
    _owner->setRotation(getRotation() - parentRotation);
}

// ---------------------------------------------------------------- component hooks

void PhysicsBody::joinSceneWorld() {
    if (_world || _owner == nullptr) return;
    Scene* scene = _owner->getScene();
    if (PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) world->addBody(this);
}

void PhysicsBody::onAdd() {
    Component::onAdd();
    _owner->_physicsBody = this;
    // The body's centre is the centre of the node's content.
    const Size& size = _owner->getContentSize();
    _ownerCenterOffset = Vec3(size.width * 0.5f, size.height * 0.5f, 0.0f);
    // Added to a node already on stage: onEnter will not come.
    if (_owner->isRunning()) joinSceneWorld();
}

void PhysicsBody::onRemove() {
    if (_owner && _owner->_physicsBody == this) _owner->_physicsBody = nullptr;
    // A body without a node has nothing to move: it leaves the simulation.
    removeFromWorld();
    Component::onRemove();
}

void PhysicsBody::onEnter() {
    Component::onEnter();
    // The node's components enter before the node counts as running.
    joinSceneWorld();
}

void PhysicsBody::onExit() {
    removeFromWorld();
    Component::onExit();
}

}  // namespace mosaic
