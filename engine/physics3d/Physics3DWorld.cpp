#include "engine/physics3d/Physics3DWorld.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DConversions.h"
#include "engine/physics3d/Physics3DDebugDrawer.h"
#include "engine/physics3d/Physics3DObject.h"

// The component (node <-> physics synchronisation) is a separate piece; the
// world drives it wherever it is part of the build.
#if __has_include("engine/physics3d/Physics3DComponent.h")
#include "engine/physics3d/Physics3DComponent.h"
#define MOSAIC_PHYSICS3D_WORLD_HAS_COMPONENT 1
#else
#define MOSAIC_PHYSICS3D_WORLD_HAS_COMPONENT 0
#endif

namespace mosaic {

Physics3DWorld* Physics3DWorld::create(Physics3DWorldDes* info) {
    return initAutoreleased(new (std::nothrow) Physics3DWorld(), [&](Physics3DWorld& world) { return world.init(info); });
}

namespace {

// Main thread only, as the worlds are.
std::unordered_set<const Physics3DWorld*>& physics3DLiveWorlds() {
    static std::unordered_set<const Physics3DWorld*> worlds;
    return worlds;
}

}  // namespace

Physics3DWorld::Physics3DWorld() { physics3DLiveWorlds().insert(this); }

bool Physics3DWorld::isAlive(const Physics3DWorld* world) {
    return world && physics3DLiveWorlds().count(world) != 0;
}

bool Physics3DWorld::init(Physics3DWorldDes* info) {
    if (_btWorld) return true;  // already set up; a second init must not leak the first world
    const Physics3DWorldDes defaults;
    if (!info) info = const_cast<Physics3DWorldDes*>(&defaults);

    btDefaultCollisionConstructionInfo constructionInfo;
    constructionInfo.m_persistentManifoldPool = nullptr;
    constructionInfo.m_collisionAlgorithmPool = nullptr;
    constructionInfo.m_defaultMaxPersistentManifoldPoolSize = 4096;
    constructionInfo.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    constructionInfo.m_customCollisionAlgorithmMaxElementSize = 0;
    constructionInfo.m_useEpaPenetrationAlgorithm = true;
    _collisionConfiguration = new btDefaultCollisionConfiguration(constructionInfo);
    _dispatcher = new btCollisionDispatcher(_collisionConfiguration);
    _broadphase = new btDbvtBroadphase();
    _solver = new btSequentialImpulseConstraintSolver();
    _ghostPairCallback = new btGhostPairCallback();
    _btWorld = new btDiscreteDynamicsWorld(_dispatcher, _broadphase, _solver, _collisionConfiguration);
    _btWorld->setGravity(vec3ToBtVector3(info->gravity));
    if (info->isDebugDrawEnabled) setDebugDrawEnable(true);
    return true;
}

Physics3DWorld::~Physics3DWorld() {
    // An object that outlives the world must not reach back into it.
    for (Physics3DObject* object : _objects) {
        if (object->getPhysicsWorld() == this) object->setPhysicsWorld(nullptr);
    }
    removeAllPhysics3DConstraints();
    removeAllPhysics3DObjects();

    // Torn down in the reverse order of construction: the Bullet world still
    // talks to the broadphase and the dispatcher while it cleans up anything
    // that was put into it behind our back, and the dispatcher's manifolds
    // live in the collision configuration's pools.
    if (_btWorld) _btWorld->setDebugDrawer(nullptr);
    delete _btWorld;
    _btWorld = nullptr;
    delete _solver;
    _solver = nullptr;
    delete _broadphase;
    _broadphase = nullptr;
    delete _ghostPairCallback;
    _ghostPairCallback = nullptr;
    delete _dispatcher;
    _dispatcher = nullptr;
    delete _collisionConfiguration;
    _collisionConfiguration = nullptr;
    delete _debugDrawer;
    _debugDrawer = nullptr;

#if MOSAIC_PHYSICS3D_WORLD_HAS_COMPONENT
    std::vector<Physics3DComponent*> components;
    components.swap(_components);
    for (Physics3DComponent* component : components) {
        if (!component) continue;
        if (Physics3DObject* object = component->getPhysics3DObject()) {
            if (object->getPhysicsWorld() == this) object->setPhysicsWorld(nullptr);
        }
        component->setPhysics3DObject(nullptr);
    }
#endif
    _components.clear();
    physics3DLiveWorlds().erase(this);
}

// ---------------------------------------------------------------- settings

void Physics3DWorld::setGravity(const Vec3& gravity) {
    if (_btWorld) _btWorld->setGravity(vec3ToBtVector3(gravity));
}

Vec3 Physics3DWorld::getGravity() const {
    return _btWorld ? btVector3ToVec3(_btWorld->getGravity()) : Vec3();
}

void Physics3DWorld::setDebugDrawEnable(bool enableDebugDraw) {
    if (!_btWorld) return;
    if (enableDebugDraw) {
        if (!_debugDrawer) _debugDrawer = new (std::nothrow) Physics3DDebugDrawer();
        _btWorld->setDebugDrawer(_debugDrawer);
    } else {
        _btWorld->setDebugDrawer(nullptr);
    }
}

bool Physics3DWorld::isDebugDrawEnabled() const { return _btWorld && _btWorld->getDebugDrawer() != nullptr; }

// ---------------------------------------------------------------- objects

btCollisionObject* Physics3DWorld::bulletObjectOf(Physics3DObject* physicsObj) {
    if (!physicsObj) return nullptr;
    if (physicsObj->getObjType() == Physics3DObject::RIGID_BODY)
        return static_cast<Physics3DRigidBody*>(physicsObj)->getRigidBody();
    return nullptr;
}

void Physics3DWorld::addPhysics3DObject(Physics3DObject* physicsObj) {
    if (!physicsObj || !_btWorld) return;
    if (std::find(_objects.begin(), _objects.end(), physicsObj) != _objects.end()) return;
    // An object without a Bullet object (a body whose init failed, a kind
    // this build cannot simulate) would hand Bullet a null pointer.
    btCollisionObject* btObj = bulletObjectOf(physicsObj);
    if (!btObj) return;

    physicsObj->retain();
    _objects.push_back(physicsObj);
    if (physicsObj->getObjType() == Physics3DObject::RIGID_BODY) {
        _btWorld->addRigidBody(static_cast<btRigidBody*>(btObj));
    } else {
        _btWorld->addCollisionObject(btObj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    _collisionCheckingDirty = true;
    _ghostPairCallbackDirty = true;
}

void Physics3DWorld::removeFromBtWorld(Physics3DObject* physicsObj) {
    btCollisionObject* btObj = bulletObjectOf(physicsObj);
    if (!btObj || !_btWorld) return;
    if (physicsObj->getObjType() == Physics3DObject::RIGID_BODY) {
        _btWorld->removeRigidBody(static_cast<btRigidBody*>(btObj));
    } else {
        _btWorld->removeCollisionObject(btObj);
    }
}

void Physics3DWorld::removeConstraintsOf(Physics3DObject* physicsObj) {
    if (!physicsObj || physicsObj->getObjType() != Physics3DObject::RIGID_BODY) return;
    // A copy: each removal takes the constraint out of this very list.
    const std::vector<Physics3DConstraint*> constraints =
        static_cast<Physics3DRigidBody*>(physicsObj)->getConstraintList();
    for (Physics3DConstraint* constraint : constraints) removePhysics3DConstraint(constraint);
}

void Physics3DWorld::removePhysics3DObject(Physics3DObject* physicsObj) {
    auto it = std::find(_objects.begin(), _objects.end(), physicsObj);
    if (!physicsObj || it == _objects.end()) return;
    _objects.erase(it);
    // Bullet keeps no constraint whose body has left its world: the island
    // builder would index the departed body's stale island tag.
    removeConstraintsOf(physicsObj);
    removeFromBtWorld(physicsObj);
    _collisionCheckingDirty = true;
    _ghostPairCallbackDirty = true;
    physicsObj->release();
}

void Physics3DWorld::removeAllPhysics3DObjects() {
    // Constraints first, for the same reason as in removePhysics3DObject.
    removeAllPhysics3DConstraints();
    std::vector<Physics3DObject*> objects;
    objects.swap(_objects);
    for (Physics3DObject* object : objects) removeFromBtWorld(object);
    _collisionCheckingDirty = true;
    _ghostPairCallbackDirty = true;
    for (Physics3DObject* object : objects) object->release();
}

Physics3DObject* Physics3DWorld::getPhysicsObject(const btCollisionObject* btObj) const {
    if (!btObj) return nullptr;
    for (Physics3DObject* object : _objects) {
        if (bulletObjectOf(object) == btObj) return object;
    }
    return nullptr;
}

// ---------------------------------------------------------------- constraints

bool Physics3DWorld::isConstraintInBtWorld(const Physics3DConstraint* constraint) const {
    const btTypedConstraint* btConstraint = constraint->getbtContraint();
    for (int i = 0; i < _btWorld->getNumConstraints(); ++i) {
        if (_btWorld->getConstraint(i) == btConstraint) return true;
    }
    return false;
}

void Physics3DWorld::addPhysics3DConstraint(Physics3DConstraint* constraint, bool disableCollisionsBetweenLinkedObjs) {
    if (!constraint || !constraint->getbtContraint() || !_btWorld) return;
    if (Physics3DRigidBody* bodyA = constraint->getBodyA()) bodyA->addConstraint(constraint);
    if (Physics3DRigidBody* bodyB = constraint->getBodyB()) bodyB->addConstraint(constraint);
    // Twice in Bullet's list would leave a dangling entry after one removal.
    if (!isConstraintInBtWorld(constraint))
        _btWorld->addConstraint(constraint->getbtContraint(), disableCollisionsBetweenLinkedObjs);
}

void Physics3DWorld::removePhysics3DConstraint(Physics3DConstraint* constraint) {
    if (!constraint) return;
    // The bodies' lists may hold the last references.
    constraint->retain();
    if (_btWorld && constraint->getbtContraint()) _btWorld->removeConstraint(constraint->getbtContraint());
    Physics3DRigidBody* bodyA = constraint->getBodyA();
    Physics3DRigidBody* bodyB = constraint->getBodyB();
    if (bodyA) bodyA->removeConstraint(constraint);
    if (bodyB) bodyB->removeConstraint(constraint);
    constraint->release();
}

void Physics3DWorld::removeAllPhysics3DConstraints() {
    for (Physics3DObject* object : _objects) {
        if (object->getObjType() != Physics3DObject::RIGID_BODY) continue;
        auto* body = static_cast<Physics3DRigidBody*>(object);
        // A constraint joining two listed bodies is met once from each; each
        // meeting gives up that body's reference.
        while (body->getConstraintCount() > 0) {
            Physics3DConstraint* constraint = body->getConstraint(body->getConstraintCount() - 1);
            if (_btWorld && constraint->getbtContraint()) _btWorld->removeConstraint(constraint->getbtContraint());
            body->removeConstraint(body->getConstraintCount() - 1);
        }
    }
}

// ---------------------------------------------------------------- stepping

void Physics3DWorld::stepSimulate(float dt) {
    if (!_btWorld) return;
    // A negative or non-finite delta would wind Bullet's clock backwards or
    // turn its sub-step count into an undefined conversion.
    if (!std::isfinite(dt) || dt < 0.0f) return;
    setGhostPairCallback();
#if MOSAIC_PHYSICS3D_WORLD_HAS_COMPONENT
    for (Physics3DComponent* component : _components) component->preSimulate();
#endif
    _btWorld->stepSimulation(dt, MAX_SUB_STEPS, FIXED_TIME_STEP);
#if MOSAIC_PHYSICS3D_WORLD_HAS_COMPONENT
    for (Physics3DComponent* component : _components) component->postSimulate();
#endif
    if (needCollisionChecking()) collisionChecking();
}

void Physics3DWorld::setGhostPairCallback() {
    if (!_ghostPairCallbackDirty || !_btWorld) return;
    const bool hasCollider = std::any_of(_objects.begin(), _objects.end(), [](Physics3DObject* object) {
        return object->getObjType() == Physics3DObject::COLLIDER;
    });
    _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(hasCollider ? _ghostPairCallback : nullptr);
    _ghostPairCallbackDirty = false;
}

bool Physics3DWorld::needCollisionChecking() {
    if (_collisionCheckingDirty) {
        _collisionCheckingNeeded = std::any_of(_objects.begin(), _objects.end(),
                                               [](Physics3DObject* object) { return object->needCollisionCallback(); });
        _collisionCheckingDirty = false;
    }
    return _collisionCheckingNeeded;
}

void Physics3DWorld::collisionChecking() {
    if (!_btWorld) return;
    // Gathered first, delivered after: a callback may add or remove objects
    // (which changes Bullet's manifold array) or drop the last reference to
    // an object still to be called, so the objects are held until the end.
    struct Delivery {
        Physics3DCollisionInfo info;
    };
    std::vector<Delivery> deliveries;
    const int numManifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const int numContacts = manifold->getNumContacts();
        if (numContacts <= 0) continue;
        Physics3DObject* objA = getPhysicsObject(manifold->getBody0());
        Physics3DObject* objB = getPhysicsObject(manifold->getBody1());
        const bool callA = objA && objA->needCollisionCallback();
        const bool callB = objB && objB->needCollisionCallback();
        if (!callA && !callB) continue;

        Delivery delivery;
        delivery.info.objA = objA;
        delivery.info.objB = objB;
        delivery.info.collisionPointList.reserve(static_cast<size_t>(numContacts));
        for (int c = 0; c < numContacts; ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            delivery.info.collisionPointList.emplace_back(
                btVector3ToVec3(point.m_localPointA), btVector3ToVec3(point.getPositionWorldOnA()),
                btVector3ToVec3(point.m_localPointB), btVector3ToVec3(point.getPositionWorldOnB()),
                btVector3ToVec3(point.m_normalWorldOnB));
        }
        if (objA) objA->retain();
        if (objB) objB->retain();
        deliveries.push_back(std::move(delivery));
    }

    for (Delivery& delivery : deliveries) {
        Physics3DObject* objA = delivery.info.objA;
        Physics3DObject* objB = delivery.info.objB;
        // Copies: a callback may replace its own callback while it runs.
        if (objA && objA->needCollisionCallback()) {
            const Physics3DObject::CollisionCallbackFunc callback = objA->getCollisionCallback();
            callback(delivery.info);
        }
        if (objB && objB->needCollisionCallback()) {
            const Physics3DObject::CollisionCallbackFunc callback = objB->getCollisionCallback();
            callback(delivery.info);
        }
    }
    for (Delivery& delivery : deliveries) {
        if (delivery.info.objA) delivery.info.objA->release();
        if (delivery.info.objB) delivery.info.objB->release();
    }
}

// ---------------------------------------------------------------- queries and drawing

bool Physics3DWorld::rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result) {
    if (!_btWorld) {
        if (result) result->hitObj = nullptr;
        return false;
    }
    const btVector3 from = vec3ToBtVector3(startPos);
    const btVector3 to = vec3ToBtVector3(endPos);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    callback.m_closestHitFraction = 1.0f;
    callback.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
    callback.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    callback.m_flags = 0;
    _btWorld->rayTest(from, to, callback);
    if (!callback.hasHit()) {
        if (result) result->hitObj = nullptr;
        return false;
    }
    if (result) {
        result->hitObj = getPhysicsObject(callback.m_collisionObject);
        result->hitPosition = btVector3ToVec3(callback.m_hitPointWorld);
        result->hitNormal = btVector3ToVec3(callback.m_hitNormalWorld);
    }
    return true;
}

void Physics3DWorld::debugDraw(Renderer* renderer) {
    // Only while switched on: a drawer kept from earlier queues nothing.
    if (!_debugDrawer || !isDebugDrawEnabled() || !renderer) return;
    _debugDrawer->clear();
    _btWorld->debugDrawWorld();
    _debugDrawer->draw(renderer);
}

}  // namespace mosaic

#undef MOSAIC_PHYSICS3D_WORLD_HAS_COMPONENT
