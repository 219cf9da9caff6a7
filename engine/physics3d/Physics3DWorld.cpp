#include "engine/physics3d/Physics3DWorld.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <unordered_set>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/physics3d/Physics3DAllocation.h"
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DConversions.h"
#include "engine/physics3d/Physics3DDebugDrawer.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DPairAccount.h"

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

// A grown reserve follows the live worlds' need down as it falls (bodies
// removed, pairs gone, a world destroyed); nothing is weighed while the
// reserve is at its base size.
void followLiveNeed() {
    if (!physics3dReserveGrown()) return;
    size_t need = 0;
    for (const Physics3DWorld* world : physics3DLiveWorlds())
        need = std::max(need, world->reserveNeed());
    physics3dReserveFollow(need);
}

}  // namespace

Physics3DWorld::Physics3DWorld() {
    physics3dInstallAllocation();
    static unsigned made = 0;
    _serial = ++made;
    physics3DLiveWorlds().insert(this);
}

bool Physics3DWorld::isAlive(const Physics3DWorld* world) {
    return world && physics3DLiveWorlds().count(world) != 0;
}

bool Physics3DWorld::init(Physics3DWorldDes* info) {
    if (_btWorld) return true;  // already set up; a second init must not leak the first world
    // What Bullet could not allocate fails the world. Bullet's constructors
    // leave a half-made part's blocks behind them: the parts made are
    // deleted, then what the scope still notes is reclaimed.
    Physics3DBlockScope scope;
    try {
        return initBullet(info);
    } catch (const std::bad_alloc&) {
        teardownBullet();
        scope.reclaim();
        log("%s: out of memory as its Bullet world was made; the scene has no 3D physics",
            describe().c_str());
        return false;
    }
}

bool Physics3DWorld::initBullet(Physics3DWorldDes* info) {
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
    _pairAccount = new Physics3DPairAccount(describe());
    _pairAccount->install(_broadphase->getOverlappingPairCache());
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

    teardownBullet();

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
    followLiveNeed();
}

void Physics3DWorld::teardownBullet() {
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
    delete _pairAccount;
    _pairAccount = nullptr;
    delete _ghostPairCallback;
    _ghostPairCallback = nullptr;
    delete _dispatcher;
    _dispatcher = nullptr;
    delete _collisionConfiguration;
    _collisionConfiguration = nullptr;
    delete _debugDrawer;
    _debugDrawer = nullptr;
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

std::string Physics3DWorld::describe() const {
    return "3D physics world " + std::to_string(_serial);
}

size_t Physics3DWorld::additionBytes() const {
    // The arrays an addition may double: the pair cache's pairs with their
    // hash and next entries, the world's objects and moving bodies.
    const size_t pairs =
        size_t(_broadphase->getOverlappingPairCache()->getOverlappingPairArray().capacity());
    const size_t objects = size_t(_btWorld->getCollisionObjectArray().capacity());
    return ContentLimits::kPhysics3DAddBytes + 2 * pairs * (sizeof(btBroadphasePair) + 8) +
           4 * objects * sizeof(void*);
}

size_t Physics3DWorld::stepBytes() const {
    const size_t pairs =
        size_t(_broadphase->getOverlappingPairCache()->getNumOverlappingPairs());
    return ContentLimits::kPhysics3DStepBytes + pairs * ContentLimits::kPhysics3DStepPairBytes;
}

size_t Physics3DWorld::reserveNeed() const {
    return _btWorld ? std::max(additionBytes(), stepBytes()) : 0;
}

std::string Physics3DWorld::memoryRefusal(const char* what) const {
    if (!_memoryFailure.empty()) return _memoryFailure;
    if (!_btWorld || physics3dReserveHolds(additionBytes())) return std::string();
    return "out of memory: " + describe() + " adds no " + what +
           " while Bullet's reserve could not hold its blocks; try again once memory is found";
}

std::string Physics3DWorld::refusalOf(const Physics3DObject* physicsObj) const {
    if (!physicsObj) return "no object";
    if (Physics3DWorld* holder = physicsObj->getHoldingWorld(); holder && holder != this)
        return "the object is in another world (" + holder->describe() + ", this is " + describe() +
               "): take it out there first with removePhysics3DObject";
    if (physicsObj->getObjType() == Physics3DObject::RIGID_BODY) {
        for (const Physics3DConstraint* constraint :
             static_cast<const Physics3DRigidBody*>(physicsObj)->getConstraintList()) {
            Physics3DWorld* solver = constraint->getHoldingWorld();
            if (solver && solver != this)
                return "a constraint of the body is in another world (" + solver->describe() +
                       ", this is " + describe() +
                       "): take it out there first with removePhysics3DConstraint";
        }
    }
    return memoryRefusal("body");
}

bool Physics3DWorld::addPhysics3DObject(Physics3DObject* physicsObj) {
    if (!physicsObj || !_btWorld) return false;
    if (physicsObj->_holdingWorld == this) return true;
    _memoryFailure.clear();
    // An object without a Bullet object (a body whose init failed, a kind
    // this build cannot simulate) would hand Bullet a null pointer; one in
    // another world would have two broadphase entries under one handle.
    // Nor is one added while Bullet's reserve is spent: a block the
    // addition could not have would leave Bullet's broadphase half-changed.
    btCollisionObject* btObj = bulletObjectOf(physicsObj);
    if (!btObj) return false;
    if (const std::string refusal = refusalOf(physicsObj); !refusal.empty()) {
        if (refusal.rfind("out of memory", 0) == 0) log("%s", refusal.c_str());
        return false;
    }

    // Room first (doubling), so that nothing fails once Bullet holds it.
    if (_objects.size() == _objects.capacity()) _objects.reserve(2 * _objects.size() + 16);
    try {
        if (physicsObj->getObjType() == Physics3DObject::RIGID_BODY) {
            _btWorld->addRigidBody(static_cast<btRigidBody*>(btObj));
        } else {
            _btWorld->addCollisionObject(btObj, btBroadphaseProxy::DefaultFilter,
                                         btBroadphaseProxy::AllFilter);
        }
    } catch (const std::bad_alloc&) {
        // Taken out again whatever part of it Bullet had made.
        if (physicsObj->getObjType() == Physics3DObject::RIGID_BODY)
            _btWorld->removeRigidBody(static_cast<btRigidBody*>(btObj));
        else
            _btWorld->removeCollisionObject(btObj);
        ++_memoryFailures;
        _memoryFailure = "out of memory as the body was added to " + describe() +
                         "; it is not in the world";
        log("%s", _memoryFailure.c_str());
        return false;
    }
    physicsObj->retain();
    _objects.push_back(physicsObj);
    physicsObj->_holdingWorld = this;
    btObj->setUserPointer(physicsObj);
    _collisionCheckingDirty = true;
    _ghostPairCallbackDirty = true;
    return true;
}

void Physics3DWorld::removeFromBtWorld(Physics3DObject* physicsObj) {
    btCollisionObject* btObj = bulletObjectOf(physicsObj);
    physicsObj->_holdingWorld = nullptr;
    if (!btObj || !_btWorld) return;
    btObj->setUserPointer(nullptr);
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
    for (Physics3DConstraint* constraint : constraints)
        if (constraint->_holdingWorld == this) removePhysics3DConstraint(constraint);
}

void Physics3DWorld::removePhysics3DObject(Physics3DObject* physicsObj) {
    if (!physicsObj || physicsObj->_holdingWorld != this) return;
    auto it = std::find(_objects.begin(), _objects.end(), physicsObj);
    if (it != _objects.end()) _objects.erase(it);
    // Bullet keeps no constraint whose body has left its world: the island
    // builder would index the departed body's stale island tag.
    removeConstraintsOf(physicsObj);
    removeFromBtWorld(physicsObj);
    _collisionCheckingDirty = true;
    _ghostPairCallbackDirty = true;
    physicsObj->release();
    followLiveNeed();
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
    followLiveNeed();
}

void Physics3DWorld::forgetObject(Physics3DObject* physicsObj) {
    if (!physicsObj || physicsObj->_holdingWorld != this) return;
    auto it = std::find(_objects.begin(), _objects.end(), physicsObj);
    if (it != _objects.end()) _objects.erase(it);
    removeFromBtWorld(physicsObj);
    _collisionCheckingDirty = true;
    _ghostPairCallbackDirty = true;
}

Physics3DObject* Physics3DWorld::getPhysicsObject(const btCollisionObject* btObj) const {
    if (!btObj) return nullptr;
    // Set as the object joined this world, cleared as it left.
    auto* object = static_cast<Physics3DObject*>(btObj->getUserPointer());
    return object && object->_holdingWorld == this && bulletObjectOf(object) == btObj ? object
                                                                                      : nullptr;
}

// ---------------------------------------------------------------- constraints

std::string Physics3DWorld::refusalOf(const Physics3DConstraint* constraint) const {
    if (!constraint) return "no constraint";
    if (Physics3DWorld* holder = constraint->getHoldingWorld(); holder && holder != this)
        return "the constraint is in another world (" + holder->describe() + ", this is " +
               describe() + "): take it out there first with removePhysics3DConstraint";
    for (const Physics3DRigidBody* body : {constraint->getBodyA(), constraint->getBodyB()}) {
        Physics3DWorld* holder = body ? body->getHoldingWorld() : nullptr;
        if (holder && holder != this)
            return "a body of the constraint is in another world (" + holder->describe() +
                   ", this is " + describe() + "): constraints join bodies of one world";
    }
    // One already here is not added again.
    return constraint->getHoldingWorld() == this ? std::string() : memoryRefusal("constraint");
}

bool Physics3DWorld::addPhysics3DConstraint(Physics3DConstraint* constraint,
                                            bool disableCollisionsBetweenLinkedObjs) {
    if (!constraint || !constraint->getbtContraint() || !_btWorld) return false;
    if (constraint->_holdingWorld != this) _memoryFailure.clear();
    if (const std::string refusal = refusalOf(constraint); !refusal.empty()) {
        if (refusal.rfind("out of memory", 0) == 0) log("%s", refusal.c_str());
        return false;
    }
    if (Physics3DRigidBody* bodyA = constraint->getBodyA()) bodyA->addConstraint(constraint);
    if (Physics3DRigidBody* bodyB = constraint->getBodyB()) bodyB->addConstraint(constraint);
    // Twice in Bullet's list would leave a dangling entry after one removal.
    if (constraint->_holdingWorld != this) {
        constraint->_holdingWorld = this;
        constraint->_worldIndex = _constraints.size();
        _constraints.push_back(constraint);
        try {
            _btWorld->addConstraint(constraint->getbtContraint(),
                                    disableCollisionsBetweenLinkedObjs);
        } catch (const std::bad_alloc&) {
            ++_memoryFailures;
            _memoryFailure = "out of memory as the constraint was added to " + describe() +
                             "; it is not in the world";
            log("%s", _memoryFailure.c_str());
            removePhysics3DConstraint(constraint);
            return false;
        }
    }
    return true;
}

void Physics3DWorld::dropConstraint(Physics3DConstraint* constraint) {
    if (constraint->_holdingWorld != this) return;
    const size_t at = constraint->_worldIndex;
    if (at < _constraints.size() && _constraints[at] == constraint) {
        _constraints[at] = _constraints.back();
        _constraints[at]->_worldIndex = at;
        _constraints.pop_back();
    }
    constraint->_holdingWorld = nullptr;
    if (_btWorld && constraint->getbtContraint())
        _btWorld->removeConstraint(constraint->getbtContraint());
}

void Physics3DWorld::forgetConstraint(Physics3DConstraint* constraint) {
    if (constraint) dropConstraint(constraint);
}

void Physics3DWorld::removePhysics3DConstraint(Physics3DConstraint* constraint) {
    if (!constraint) return;
    // Another world's constraint stays where it is (its bodies' lists too).
    if (constraint->_holdingWorld && constraint->_holdingWorld != this) return;
    // The bodies' lists may hold the last references.
    constraint->retain();
    dropConstraint(constraint);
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
            if (constraint->_holdingWorld == this) dropConstraint(constraint);
            body->removeConstraint(body->getConstraintCount() - 1);
        }
    }
    // Constraints whose bodies are not listed here (added with bodies left
    // out of the world) leave too; their bodies' lists keep them.
    while (!_constraints.empty()) dropConstraint(_constraints.back());
}

// ---------------------------------------------------------------- stepping

void Physics3DWorld::stepSimulate(float dt) {
    if (!_btWorld) return;
    // A negative or non-finite delta would wind Bullet's clock backwards or
    // turn its sub-step count into an undefined conversion.
    if (!std::isfinite(dt) || dt < 0.0f) return;
    // Pairs gone since the last step may let a grown reserve be smaller.
    followLiveNeed();
    // A step starts only with the blocks it may need at hand: one Bullet
    // could not have would leave its pair cache and islands half-changed.
    const size_t need = stepBytes();
    if (!physics3dReserveHolds(need)) {
        ++_heldSteps;
        if (!_heldStillSaid) {
            _heldStillSaid = true;
            log("%s: out of memory: Bullet's reserve could not hold a step's blocks (%s), so the "
                "world holds still (its steps do nothing) until memory is found again",
                describe().c_str(), describeBytes(need).c_str());
        }
        return;
    }
    if (_heldStillSaid) {
        _heldStillSaid = false;
        log("%s: memory found again: the world steps on after %zu steps held still",
            describe().c_str(), _heldSteps);
    }
    _heldSteps = 0;
    // A callback may let go of the last holder of this world (its scene).
    retain();
    try {
        stepHeld(dt, need);
    } catch (const std::bad_alloc&) {
        // What Bullet could not allocate ended this step where it was; the
        // next one starts anew.
        ++_memoryFailures;
        log("%s: out of memory in its step; the step ended early", describe().c_str());
    }
    release();
}

void Physics3DWorld::stepHeld(float dt, size_t need) {
    setGhostPairCallback();
#if MOSAIC_PHYSICS3D_WORLD_HAS_COMPONENT
    for (Physics3DComponent* component : _components) component->preSimulate();
#endif
    if (dt > float(MAX_SUB_STEPS) * FIXED_TIME_STEP && !_droppedTimeSaid) {
        _droppedTimeSaid = true;
        log("%s: a step of %.3f s passes the %.1f s one step covers (%d steps of 1/60 s); the rest "
            "is dropped",
            describe().c_str(), double(dt), double(float(MAX_SUB_STEPS) * FIXED_TIME_STEP),
            MAX_SUB_STEPS);
    }
    {
        // Bullet's own step, the pairs it makes counted against the reserve
        // with what the step was started for (a callback's calls are its own).
        struct StepBudget {
            Physics3DPairAccount* account;
            ~StepBudget() { account->endStep(); }
        } budget{_pairAccount};
        _pairAccount->beginStep(need);
        _btWorld->stepSimulation(dt, MAX_SUB_STEPS, FIXED_TIME_STEP);
    }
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
    // The pair account stays the cache's callback and hands the ghost
    // objects' pairs on.
    _pairAccount->setGhostCallback(hasCollider ? _ghostPairCallback : nullptr);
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
    try {
        _btWorld->rayTest(from, to, callback);
    } catch (const std::bad_alloc&) {
        log("%s: out of memory in a ray test; it hit nothing", describe().c_str());
        if (result) result->hitObj = nullptr;
        return false;
    }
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
