/*
 * Runs a scene's physics over one Chipmunk space: it lists the bodies and joints, steps the space
 * and turns Chipmunk's collision callbacks into contact events. A full update moves queued bodies
 * into or out of the space, walks the node tree to hand transforms to the bodies, flushes queued
 * joints, steps, and walks the tree again. Chipmunk forbids adding to or removing from a locked
 * space, so additions wait for a flush, and removals wait too when asked for during a step. The
 * callbacks find the world in the handler's user data and the pair's contact in the arbiter's user
 * data.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
// The hasty-space header, unlike chipmunk.h, has no C++ linkage guard.
extern "C" {
#include <chipmunk/cpHastySpace.h>
}

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <new>
#include <thread>

#include "engine/foundation/Color.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

// ---- collision callbacks: the world is the handler's user data.

cpBool physicsWorldBegin(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    // The macro declares the locals a and b, the two Chipmunk shapes of the pair.
    CP_ARBITER_GET_SHAPES(arb, a, b);
    // The cast holds because PhysicsShape::addCpShape stores its own PhysicsShape pointer in this
    // slot.
    auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    PhysicsContact* contact = PhysicsContact::construct(shapeA, shapeB);
    // Stored even when null: the other three callbacks read this slot and take null to mean a pair
    // without events.
    cpArbiterSetUserData(arb, contact);
    // Shapes put into the space by hand have no PhysicsShape: they collide
    // as Chipmunk decides, without events.
    if (contact == nullptr) return cpTrue;
    // Must come before onContactBegin, which may read the contact points through this arbiter.
    contact->setContactInfo(arb);
    return static_cast<PhysicsWorld*>(data)->onContactBegin(*contact) ? cpTrue : cpFalse;
}

// Runs for each step in which the pair still touches. A false result drops the collision for that
// step only, while a false result from begin drops it until the shapes separate.
cpBool physicsWorldPreSolve(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arb));
    if (contact == nullptr) return cpTrue;
    return static_cast<PhysicsWorld*>(data)->onContactPreSolve(*contact) ? cpTrue : cpFalse;
}

void physicsWorldPostSolve(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arb));
    if (contact == nullptr) return;
    static_cast<PhysicsWorld*>(data)->onContactPostSolve(*contact);
}

// Ends the contact made in physicsWorldBegin. Chipmunk also calls this when a touching shape is
// removed from the space, so removing a body frees its contacts by the same path.
void physicsWorldSeparate(cpArbiter* arb, cpSpace* space, cpDataPointer data) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arb));
    if (contact == nullptr) return;
    // Cleared first: Chipmunk reuses cached arbiters, and a later begin must
    // never see the freed contact.
    cpArbiterSetUserData(arb, nullptr);
    static_cast<PhysicsWorld*>(data)->onContactSeparate(*contact);
    // Listeners got the contact by reference to this one object, so a pointer kept past the
    // separate event dangles.
    delete contact;
}

// ---- debug drawing into the world's draw node.

Color4F physicsWorldColor(cpSpaceDebugColor c) { return Color4F(c.r, c.g, c.b, c.a); }

// Approximates the circle with 12 corners, 30 degrees apart. For i = 3, theta is 3 * pi / 12 * 2 =
// pi / 2, which puts that corner at (pos.x, pos.y + radius).
void physicsWorldDrawCircle(cpVect pos, cpFloat angle, cpFloat radius, cpSpaceDebugColor outline,
                            cpSpaceDebugColor fill, cpDataPointer data) {
    const int kSegments = 12;
    Vec2 verts[kSegments];
    for (int i = 0; i < kSegments; ++i) {
        const double theta = i * M_PI / kSegments * 2.0;
        verts[i] = Vec2(float(pos.x + std::cos(theta) * radius), float(pos.y + std::sin(theta) * radius));
    }
    static_cast<DrawNode*>(data)->drawPolygon(verts, kSegments, physicsWorldColor(fill), 1.0f,
                                              physicsWorldColor(outline));
}

void physicsWorldDrawFatSegment(cpVect a, cpVect b, cpFloat radius, cpSpaceDebugColor outline,
                                cpSpaceDebugColor fill, cpDataPointer data) {
    // Plain segments arrive through physicsWorldDrawSegment with radius 0 and would have no
    // thickness, so they are drawn with 1.
    const float r = radius == 0.0 ? 1.0f : float(radius);
    static_cast<DrawNode*>(data)->drawSegment(Vec2(float(a.x), float(a.y)), Vec2(float(b.x), float(b.y)), r,
                                              physicsWorldColor(outline));
}

void physicsWorldDrawSegment(cpVect a, cpVect b, cpSpaceDebugColor color, cpDataPointer data) {
    physicsWorldDrawFatSegment(a, b, 0.0, color, color, data);
}

void physicsWorldDrawPolygon(int count, const cpVect* verts, cpFloat radius, cpSpaceDebugColor outline,
                             cpSpaceDebugColor fill, cpDataPointer data) {
    // Guards the conversion to size_t below, where a negative count would become a huge size.
    if (count <= 0) return;
    std::vector<Vec2> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) points[i] = Vec2(float(verts[i].x), float(verts[i].y));
    static_cast<DrawNode*>(data)->drawPolygon(points.data(), count, physicsWorldColor(fill), 1.0f,
                                              physicsWorldColor(outline));
}

void physicsWorldDrawDot(cpFloat size, cpVect pos, cpSpaceDebugColor color, cpDataPointer data) {
    static_cast<DrawNode*>(data)->drawDot(Vec2(float(pos.x), float(pos.y)), 2.0f, physicsWorldColor(color));
}

// The first match wins, so the order matters: a sensor keeps its white tint even when its body
// sleeps, and a sleeping body is dark grey whatever its type.
cpSpaceDebugColor physicsWorldShapeColor(cpShape* shape, cpDataPointer data) {
    if (cpShapeGetSensor(shape)) return cpSpaceDebugColor{1.0f, 1.0f, 1.0f, 0.3f};
    cpBody* body = cpShapeGetBody(shape);
    if (body == nullptr) return cpSpaceDebugColor{0.75f, 0.0f, 0.0f, 0.3f};
    if (cpBodyIsSleeping(body)) return cpSpaceDebugColor{0.2f, 0.2f, 0.2f, 0.3f};
    cpSpace* space = cpShapeGetSpace(shape);
    // Lighter grey marks a body idle for longer than the sleep threshold but not asleep.
    // Chipmunk's default threshold is infinite, so this colour shows only once a finite one is
    // set.
    if (space && body->sleeping.idleTime > cpSpaceGetSleepTimeThreshold(space))
        return cpSpaceDebugColor{0.66f, 0.66f, 0.66f, 0.3f};
    if (cpBodyGetType(body) == CP_BODY_TYPE_STATIC) return cpSpaceDebugColor{0.15f, 0.0f, 0.0f, 0.3f};
    return cpSpaceDebugColor{0.75f, 0.0f, 0.0f, 0.3f};
}

// Erases the first match and keeps the order of the rest. The result tells callers whether the
// item was listed, which addJoint and removeJoint use to detect a request that is still pending.
template <class T>
bool physicsWorldErase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

// ------------------------------------------------------------------ set-up

PhysicsWorld* PhysicsWorld::construct(Scene* scene) {
    // A null scene is allowed: the world then sends no events and update skips both node walks,
    // but the space still steps.
    PhysicsWorld* world = new (std::nothrow) PhysicsWorld();
    if (world == nullptr) return nullptr;
    if (!world->init()) {
        // The destructor copes with a half-made world, since it touches the space only when there
        // is one.
        delete world;
        return nullptr;
    }
    world->_scene = scene;
    world->_eventDispatcher = scene ? scene->getEventDispatcher() : nullptr;
    // This reference is given back in the destructor. The scene itself is stored without a retain
    // here.
    if (world->_eventDispatcher) world->_eventDispatcher->retain();
    return world;
}

bool PhysicsWorld::init() {
    _space = cpHastySpaceNew();
    if (_space == nullptr) return false;
    // The processor count, at most 2 solver threads (Chipmunk's own limit).
    // Chipmunk only detects it by itself on Apple systems, so count here.
    unsigned long threads = std::min(2u, std::max(1u, std::thread::hardware_concurrency()));
    // hardware_concurrency() may return 0 when the count is unknown. The clamp turns 0 into 1 and
    // 8 into 2, so Chipmunk is never passed 0, which would leave the choice to it.
    cpHastySpaceSetThreads(_space, threads);
    cpSpaceSetGravity(_space, cpv(_gravity.x, _gravity.y));

    // The default handler serves every pair of collision types that has no handler of its own.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = physicsWorldBegin;
    handler->preSolveFunc = physicsWorldPreSolve;
    handler->postSolveFunc = physicsWorldPostSolve;
    handler->separateFunc = physicsWorldSeparate;
    // The callbacks cast this back to PhysicsWorld, so the world must outlive the space; the
    // destructor frees the space first.
    handler->userData = this;
    return true;
}

PhysicsWorld::~PhysicsWorld() {
    // Contacts that end because the world goes away are deleted without
    // events: listeners must not reach into a world being torn down.
    safeRelease(_eventDispatcher);
    // Joints go before bodies, as their constraints point at the Chipmunk bodies, and the space
    // goes last, when nothing in it should still refer to it.
    if (_space) {
        removeAllJoints(true);
        // Joints still waiting to enter the space belong to this world too.
        std::vector<PhysicsJoint*> pending = _pendingAddJoints;
        // Walks a copy because removeJoint erases each joint from _pendingAddJoints.
        for (PhysicsJoint* joint : pending) removeJoint(joint, true);
        removeAllBodies();
        // Bodies whose removal waited for an unlocked space leave it now, so
        // no Chipmunk object keeps a pointer to the freed space.
        flushPendingBodies();
        flushPendingJoints();
        cpHastySpaceFree(_space);
        _space = nullptr;
    }
    safeRelease(_debugDrawNode);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    _gravity = gravity;
    if (_space) cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y));
}

// Finds the first body with the tag in the order they were added. With duplicate tags,
// removeBody(int) therefore removes only that first one.
PhysicsBody* PhysicsWorld::getBody(int tag) const {
    for (PhysicsBody* body : _bodies) {
        if (body->getTag() == tag) return body;
    }
    return nullptr;
}

// ------------------------------------------------------------------ stepping

void PhysicsWorld::stepSpace(float dt) { cpHastySpaceStep(_space, dt); }

// With userCall the space advances by exactly delta, ignoring speed, rates and substeps. Otherwise
// the time is gathered in _updateTime and spent by the fixed rate or, when that is 0, by the
// update rate.
void PhysicsWorld::update(float delta, bool userCall) {
    if (!_pendingAddBodies.empty() || !_pendingRemoveBodies.empty()) flushPendingBodies();

    Mat4 sceneToWorld;
    if (_scene) {
        sceneToWorld = _scene->getNodeToParentTransform();
        beforeSimulation(_scene, sceneToWorld, 1.0f, 1.0f, 0.0f);
    }

    // Comes after the body flush, so the bodies of a new joint have had their turn to enter the
    // space before its constraints are made.
    if (!_pendingAddJoints.empty() || !_pendingRemoveJoints.empty()) flushPendingJoints();

    // A zero or negative delta still applies queued changes and hands node transforms to the
    // bodies, but nothing is stepped, drawn or written back.
    if (delta < FLT_EPSILON) return;

    if (userCall) {
        stepSpace(delta);
    } else {
        _updateTime += delta;
        if (_fixedRate != 0) {
            const float step = 1.0f / _fixedRate;
            // Spends whole steps and carries the rest over. At a fixed rate of 60, a delta of 0.04
            // on an empty _updateTime gives two steps of about 0.0167 and leaves about 0.0067 for
            // the next update. Speed scales the simulated time of a step, not the number of steps.
            while (_updateTime > step) {
                _updateTime -= step;
                stepSpace(step * _speed);
            }
        } else if (++_updateRateCount >= _updateRate) {
            if (_substeps >= 1) {
                // The time of all skipped updates is shared out. With an update rate of 2, deltas
                // of 0.02, speed 1 and 4 substeps, the second update has 0.04 gathered and steps 4
                // times by 0.01.
                const float dt = _updateTime * _speed / _substeps;
                for (int i = 0; i < _substeps; ++i) {
                    stepSpace(dt);
                    // A body's update may remove bodies: walk a retained copy.
                    Vector<PhysicsBody*> bodies = _bodies;
                    for (PhysicsBody* body : bodies) body->update(dt);
                }
            }
            _updateRateCount = 0;
            _updateTime = 0.0f;
        }
    }

    if (_debugDrawMask != 0) debugDraw();

    if (_scene) afterSimulation(_scene, sceneToWorld, 0.0f);
}

// Scales multiply and rotations add on the way down. Under an unscaled, unrotated scene, a node
// with scale 2 and rotation 30 whose child has 0.5 and 15 gives the child's body scale 1 and
// rotation 45. Nodes without a body still pass their share on.
void PhysicsWorld::beforeSimulation(Node* node, const Mat4& parentToWorld, float scaleX, float scaleY,
                                    float rotation) {
    scaleX *= node->getScaleX();
    scaleY *= node->getScaleY();
    rotation += node->getRotation();
    const Mat4 nodeToWorld = parentToWorld * node->getNodeToParentTransform();
    if (PhysicsBody* body = node->getPhysicsBody())
        body->beforeSimulation(parentToWorld, nodeToWorld, scaleX, scaleY, rotation);
    for (Node* child : node->getChildren()) beforeSimulation(child, nodeToWorld, scaleX, scaleY, rotation);
}

void PhysicsWorld::afterSimulation(Node* node, const Mat4& parentToWorld, float parentRotation) {
    const Mat4 nodeToWorld = parentToWorld * node->getNodeToParentTransform();
    if (PhysicsBody* body = node->getPhysicsBody()) body->afterSimulation(parentToWorld, parentRotation);
    const float rotation = node->getRotation() + parentRotation;
    for (Node* child : node->getChildren()) afterSimulation(child, nodeToWorld, rotation);
}

// ------------------------------------------------------------------ bodies

void PhysicsWorld::addBody(PhysicsBody* body) {
    // Adding a body twice changes nothing. One that belongs to another world leaves it first, so a
    // body is listed in one world at a time.
    if (body == nullptr || body->_world == this) return;
    if (body->_world) body->removeFromWorld();
    // Only queued: the body enters the space at the next flush, though it is listed and found by
    // tag at once.
    queueBodyAdd(body);
    _bodies.pushBack(body);
    body->_world = this;
}

void PhysicsWorld::queueBodyAdd(PhysicsBody* body) {
    // The body was removed during a step and is now back before the flush. It is still in the
    // space, so cancelling the removal is enough.
    if (_pendingRemoveBodies.contains(body)) {
        _pendingRemoveBodies.eraseObject(body);
        return;
    }
    if (!_pendingAddBodies.contains(body)) _pendingAddBodies.pushBack(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (body == nullptr || body->_world != this) return;
    // The last reference may be ours: keep the body until we are done with it.
    body->retain();
    // A copy, because removeJoint can change the body's own joint list while this loop runs.
    std::vector<PhysicsJoint*> joints = body->_joints;
    for (PhysicsJoint* joint : joints) removeJoint(joint, true);
    body->_joints.clear();
    queueBodyRemove(body);
    body->_world = nullptr;
    _bodies.eraseObject(body);
    body->release();
}

void PhysicsWorld::removeBody(int tag) {
    if (PhysicsBody* body = getBody(tag)) removeBody(body);
}

void PhysicsWorld::queueBodyRemove(PhysicsBody* body) {
    // The body is still waiting to enter, so dropping the request is the whole removal.
    if (_pendingAddBodies.contains(body)) {
        _pendingAddBodies.eraseObject(body);
        return;
    }
    if (!cpSpaceIsLocked(_space)) {
        removeBodyFromSpace(body);
        return;
    }
    // The pending list keeps its own reference, so the body outlives its removal from _bodies
    // until the flush takes it out of the space.
    if (!_pendingRemoveBodies.contains(body)) _pendingRemoveBodies.pushBack(body);
}

void PhysicsWorld::removeAllBodies() {
    Vector<PhysicsBody*> bodies = _bodies;
    for (PhysicsBody* body : bodies) {
        // Joints go with their bodies: a constraint left in the space would
        // point at a Chipmunk body that is freed with its PhysicsBody.
        std::vector<PhysicsJoint*> joints = body->_joints;
        for (PhysicsJoint* joint : joints) removeJoint(joint, true);
        body->_joints.clear();
        queueBodyRemove(body);
        body->_world = nullptr;
    }
    _bodies.clear();
}

void PhysicsWorld::flushPendingBodies() {
    // In a locked space both lists stay as they are for a later flush.
    if (cpSpaceIsLocked(_space)) return;
    Vector<PhysicsBody*> adds;
    // Swapped out before the walk because addBodyToSpace may queue a body again. It then lands in
    // the fresh list and waits for the next flush instead of changing the one being walked.
    std::swap(adds, _pendingAddBodies);
    for (PhysicsBody* body : adds) addBodyToSpace(body);
    Vector<PhysicsBody*> removes;
    std::swap(removes, _pendingRemoveBodies);
    for (PhysicsBody* body : removes) removeBodyFromSpace(body);
}

void PhysicsWorld::addBodyToSpace(PhysicsBody* body) {
    // A disabled body stays listed in the world but does not enter the space here.
    if (!body->isEnabled()) return;
    cpBody* cp = body->getCpBody();
    cpSpace* current = cpBodyGetSpace(cp);
    if (current != nullptr && current != _space) {
        // Still leaving another world's space (its removal waits for an
        // unlocked moment there): try again at our next flush.
        queueBodyAdd(body);
        return;
    }
    if (current == nullptr) cpSpaceAddBody(_space, cp);
    // Safe to repeat for a body already in this space: enterSpace skips shapes that are in a space
    // and adds only the missing ones.
    for (PhysicsShape* shape : body->getShapes()) addShape(shape);
}

void PhysicsWorld::removeBodyFromSpace(PhysicsBody* body) {
    // Shapes leave before their body, which ends their contacts while the body is still there, and
    // leaveSpace returns what their pairs were charged.
    for (PhysicsShape* shape : body->getShapes()) removeShape(shape);
    cpBody* cp = body->getCpBody();
    // The body may never have entered, for example because it was disabled, and Chipmunk asserts
    // when asked to remove a body it does not hold.
    if (cpSpaceContainsBody(_space, cp)) cpSpaceRemoveBody(_space, cp);
}

void PhysicsWorld::addShape(PhysicsShape* shape) {
    if (shape == nullptr) return;
    // Past the account's room for its pairs a shape stays out (said once).
    shape->enterSpace(_space);
}

void PhysicsWorld::removeShape(PhysicsShape* shape) {
    if (shape == nullptr) return;
    shape->leaveSpace(_space);
}

// ------------------------------------------------------------------ joints

void PhysicsWorld::addJoint(PhysicsJoint* joint) {
    if (joint == nullptr) return;
    joint->_world = this;
    // A joint that left a world also left its bodies' lists; it is theirs again.
    for (PhysicsBody* body : {joint->_bodyA, joint->_bodyB}) {
        if (body && std::find(body->_joints.begin(), body->_joints.end(), joint) == body->_joints.end())
            body->_joints.push_back(joint);
    }
    // The joint was waiting to leave, so its constraints are still in the space and cancelling the
    // removal restores it.
    if (physicsWorldErase(_pendingRemoveJoints, joint)) return;
    // Already in the space: queueing it again would put a joint whose
    // constraints are in the space on the pending list.
    if (std::find(_joints.begin(), _joints.end(), joint) != _joints.end()) return;
    if (std::find(_pendingAddJoints.begin(), _pendingAddJoints.end(), joint) == _pendingAddJoints.end())
        _pendingAddJoints.push_back(joint);
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint, bool destroy) {
    if (joint == nullptr) return;
    // Only the world holding a joint may destroy it. A joint already taken out has a null _world,
    // so a destroy request for it is ignored.
    if (joint->_world != this && destroy) return;
    // A joint of another world is that world's to remove, destroy or not.
    if (joint->_world != nullptr && joint->_world != this) return;
    // Set on every accepted call, even if the joint is already queued, so the latest call before
    // the flush decides whether it is deleted.
    joint->_destroyMark = destroy;
    const bool wasPending = physicsWorldErase(_pendingAddJoints, joint);
    // A joint that never entered the space has nothing in it to take out, so
    // it can leave at once even during a step (else it would be lost).
    if (!cpSpaceIsLocked(_space) || wasPending) {
        removeJointFromSpace(joint);
        return;
    }
    auto it = std::find(_pendingRemoveJoints.rbegin(), _pendingRemoveJoints.rend(), joint);
    if (it == _pendingRemoveJoints.rend()) _pendingRemoveJoints.push_back(joint);
}

void PhysicsWorld::removeAllJoints(bool destroy) {
    std::vector<PhysicsJoint*> joints(_joints.begin(), _joints.end());
    for (PhysicsJoint* joint : joints) removeJoint(joint, destroy);
}

void PhysicsWorld::flushPendingJoints() {
    if (cpSpaceIsLocked(_space)) return;
    std::vector<PhysicsJoint*> adds;
    std::swap(adds, _pendingAddJoints);
    for (PhysicsJoint* joint : adds) {
        joint->_world = this;
        if (joint->initJoint()) {
            if (std::find(_joints.begin(), _joints.end(), joint) == _joints.end()) _joints.push_back(joint);
        } else {
            // A joint that cannot make its constraints is deleted here, so a pointer kept since
            // addJoint may be dead after the next flush.
            delete joint;
        }
    }
    std::vector<PhysicsJoint*> removes;
    std::swap(removes, _pendingRemoveJoints);
    for (PhysicsJoint* joint : removes) removeJointFromSpace(joint);
}

// Called with a locked space only for a joint that was still pending, which has no constraints
// there; that is why skipping the loop loses nothing.
void PhysicsWorld::removeJointFromSpace(PhysicsJoint* joint) {
    if (!cpSpaceIsLocked(_space)) {
        for (cpConstraint* constraint : joint->_cpConstraints) {
            if (cpSpaceContainsConstraint(_space, constraint)) cpSpaceRemoveConstraint(_space, constraint);
        }
    }
    _joints.remove(joint);
    // No list may keep a joint that is about to be deleted.
    physicsWorldErase(_pendingAddJoints, joint);
    physicsWorldErase(_pendingRemoveJoints, joint);
    joint->_world = nullptr;
    if (joint->_bodyA) joint->_bodyA->removeJoint(joint);
    if (joint->_bodyB) joint->_bodyB->removeJoint(joint);
    // Without the destroy mark the joint survives with its constraints made, and after another
    // addJoint initJoint puts the same ones back. The delete must stay last, as every line above
    // uses the joint.
    if (joint->_destroyMark) delete joint;
}

// ------------------------------------------------------------------ contacts

void PhysicsWorld::dispatchContact(PhysicsContact& contact) {
    if (_eventDispatcher == nullptr) return;
    // One contact object is dispatched up to four times; a stop in one event
    // must not silence the next.
    contact.resetStopped();
    _eventDispatcher->dispatchEvent(&contact);
}

// Decides once per touch whether the pair collides and whether it is reported. The two answers are
// separate: a pair the bit sets keep apart can still send a begin event.
bool PhysicsWorld::onContactBegin(PhysicsContact& contact) {
    PhysicsShape* shapeA = contact.getShapeA();
    PhysicsShape* shapeB = contact.getShapeB();
    PhysicsBody* bodyA = shapeA->getBody();
    PhysicsBody* bodyB = shapeB->getBody();

    if (bodyA && bodyB) {
        std::vector<PhysicsJoint*> joints = bodyA->getJoints();
        for (PhysicsJoint* joint : joints) {
            // A joint still waiting to enter the space does not yet stop its bodies from
            // colliding.
            if (std::find(_joints.begin(), _joints.end(), joint) == _joints.end()) continue;
            if (joint->isCollisionEnabled()) continue;
            PhysicsBody* other = joint->getBodyA() == bodyA ? joint->getBodyB() : joint->getBodyA();
            if (other == bodyB) {
                // Silences the separate event too, so a pair held apart by a joint sends no events
                // at all.
                contact._notificationEnable = false;
                return false;
            }
        }
    }

    // Both directions must match for events. With the default bits, category -1 & contact test 0
    // is 0, so new shapes collide without being reported.
    if ((shapeA->getCategoryBitmask() & shapeB->getContactTestBitmask()) == 0 ||
        (shapeA->getContactTestBitmask() & shapeB->getCategoryBitmask()) == 0)
        contact._notificationEnable = false;

    bool collide;
    // A shared non-zero group overrides the bit sets: 3 and 3 always collide, -3 and -3 never do,
    // while 3 and 5 fall through to the bit sets.
    if (shapeA->getGroup() != 0 && shapeA->getGroup() == shapeB->getGroup()) {
        collide = shapeA->getGroup() > 0;
    } else {
        // Each shape must accept the other's category; one refusal is enough to let them pass
        // through.
        collide = (shapeA->getCategoryBitmask() & shapeB->getCollisionBitmask()) != 0 &&
                  (shapeB->getCategoryBitmask() & shapeA->getCollisionBitmask()) != 0;
    }

    if (contact._notificationEnable) {
        contact._eventCode = PhysicsContact::EventCode::BEGIN;
        contact._world = this;
        contact.updateContactData();
        dispatchContact(contact);
    }

    if (!collide) return false;
    const bool result = contact._result;
    // Reset so that a refusal in one event does not carry over into the next.
    contact._result = true;
    return result;
}

// A listener that wants to keep refusing the pair must clear the result at every pre-solve, since
// it is set back to true after each one.
bool PhysicsWorld::onContactPreSolve(PhysicsContact& contact) {
    if (!contact._notificationEnable) return true;
    contact._eventCode = PhysicsContact::EventCode::PRESOLVE;
    contact._world = this;
    contact.updateContactData();
    dispatchContact(contact);
    const bool result = contact._result;
    contact._result = true;
    return result;
}

// The contact data is not read again here or at separate, so listeners see the points of the
// latest begin or pre-solve.
void PhysicsWorld::onContactPostSolve(PhysicsContact& contact) {
    if (!contact._notificationEnable) return;
    contact._eventCode = PhysicsContact::EventCode::POSTSOLVE;
    contact._world = this;
    dispatchContact(contact);
}

void PhysicsWorld::onContactSeparate(PhysicsContact& contact) {
    if (!contact._notificationEnable) return;
    contact._eventCode = PhysicsContact::EventCode::SEPARATE;
    contact._world = this;
    dispatchContact(contact);
}

// ------------------------------------------------------------------ debug drawing

void PhysicsWorld::debugDraw() {
    if (_debugDrawNode == nullptr) {
        _debugDrawNode = DrawNode::create(2);
        if (_debugDrawNode == nullptr) return;
        // The world's own reference, given back in the destructor; it keeps the node alive when
        // the scene it was added to goes away.
        _debugDrawNode->retain();
        Director* director = Director::peekInstance();
        if (Scene* running = director ? director->getRunningScene() : nullptr) running->addChild(_debugDrawNode);
    }

    cpSpaceDebugDrawOptions options;
    options.drawCircle = physicsWorldDrawCircle;
    options.drawSegment = physicsWorldDrawSegment;
    options.drawFatSegment = physicsWorldDrawFatSegment;
    options.drawPolygon = physicsWorldDrawPolygon;
    options.drawDot = physicsWorldDrawDot;
    options.flags = static_cast<cpSpaceDebugDrawFlags>(_debugDrawMask);
    options.shapeOutlineColor = cpSpaceDebugColor{1.0f, 0.0f, 0.0f, 1.0f};
    options.colorForShape = physicsWorldShapeColor;
    options.constraintColor = cpSpaceDebugColor{0.0f, 0.75f, 0.0f, 1.0f};
    options.collisionPointColor = cpSpaceDebugColor{0.0f, 0.0f, 1.0f, 1.0f};
    // Must be the DrawNode pointer itself, since the drawing callbacks cast it back from a void
    // pointer.
    options.data = _debugDrawNode;

    // The node keeps what was drawn into it, so without this each update would draw over the last
    // one.
    _debugDrawNode->clear();
    cpSpaceDebugDraw(_space, &options);
}

}  // namespace mosaic
