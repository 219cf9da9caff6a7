#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;

namespace mosaic {

class Physics3DComponent;
class Physics3DConstraint;
class Physics3DDebugDrawer;
class Physics3DObject;
class Physics3DPairAccount;
class Renderer;

// How a 3D physics world is made.
struct Physics3DWorldDes {
    bool isDebugDrawEnabled = false;
    Vec3 gravity = Vec3(0.0f, -9.8f, 0.0f);
};

// What a collision callback receives: the two objects of one Bullet contact
// manifold, in the manifold's order, and its contact points.
struct Physics3DCollisionInfo {
    struct CollisionPoint {
        CollisionPoint() = default;
        CollisionPoint(const Vec3& localPtA, const Vec3& worldPtA, const Vec3& localPtB, const Vec3& worldPtB,
                       const Vec3& normalOnB)
            : localPositionOnA(localPtA),
              worldPositionOnA(worldPtA),
              localPositionOnB(localPtB),
              worldPositionOnB(worldPtB),
              worldNormalOnB(normalOnB) {}

        Vec3 localPositionOnA;
        Vec3 worldPositionOnA;
        Vec3 localPositionOnB;
        Vec3 worldPositionOnB;
        Vec3 worldNormalOnB;
    };

    Physics3DObject* objA = nullptr;
    Physics3DObject* objB = nullptr;
    std::vector<CollisionPoint> collisionPointList;
};

// The 3D physics world of a scene: one Bullet discrete dynamics world, the
// objects in it (each retained once), the constraints joining them (kept in
// the bodies' lists), a fixed 1/60 s step framed by the components' node and
// physics synchronisation, collision callbacks and ray casts, and Bullet's
// debug lines through a Physics3DDebugDrawer. Main thread only.
class Physics3DWorld : public Ref {
public:
    // The result of a ray cast.
    struct HitResult {
        Vec3 hitPosition;
        Vec3 hitNormal;
        Physics3DObject* hitObj = nullptr;
    };

    // The internal step of stepSimulate, and the most internal steps one
    // call takes: a delta of up to 2 s is stepped whole (a frame of 1/10 s
    // takes six), so a slow frame moves the world as far as a fast one; past
    // it the rest is dropped, said once. Bullet's own clamp of three
    // dropped all past 1/20 s (2 s of free fall at 1/10 s fell 4.98 m, not
    // 19.6).
    static constexpr float FIXED_TIME_STEP = 1.0f / 60.0f;
    static constexpr int MAX_SUB_STEPS = 120;

    // An autoreleased world; null only when memory runs out. A null
    // description means the defaults.
    static Physics3DWorld* create(Physics3DWorldDes* info);

    Physics3DWorld();
    ~Physics3DWorld() override;

    // Whether a world lives at this address. Objects hold their world
    // unretained, so one may outlive it; they ask this before using it.
    static bool isAlive(const Physics3DWorld* world);

    bool init(Physics3DWorldDes* info);

    // The Bullet world's gravity; (0, 0, 0) from a world that was not set up.
    void setGravity(const Vec3& gravity);
    Vec3 getGravity() const;

    // On makes (once) and installs the debug drawer; off only uninstalls it,
    // so switching on again reuses the same drawer.
    void setDebugDrawEnable(bool enableDebugDraw);
    bool isDebugDrawEnabled() const;
    // Null until debug drawing is first switched on.
    Physics3DDebugDrawer* getDebugDrawer() const { return _debugDrawer; }

    // Adding an object twice, or removing one that is not in the world, does
    // nothing; so does null. An object is in one world at a time: one held
    // by another world, or with a constraint another world solves, is not
    // added (false; refusalOf says why). Removing a rigid body first takes
    // its constraints out of the world (Bullet must not keep a constraint
    // whose body has left it).
    bool addPhysics3DObject(Physics3DObject* physicsObj);
    void removePhysics3DObject(Physics3DObject* physicsObj);
    void removeAllPhysics3DObjects();
    const std::vector<Physics3DObject*>& getPhysicsObjects() const { return _objects; }
    // Why the object cannot be added here, or empty when it can (an object
    // without a Bullet object is left out without a word, as before).
    std::string refusalOf(const Physics3DObject* physicsObj) const;

    // Puts the constraint into both bodies' lists (each retains it) and into
    // the Bullet world; with `disableCollisionsBetweenLinkedObjs` the two
    // bodies do not collide. A constraint already in the world is not added
    // to Bullet again; one in another world, or with a body another world
    // holds, is not added (false; refusalOf says why).
    bool addPhysics3DConstraint(Physics3DConstraint* constraint,
                                bool disableCollisionsBetweenLinkedObjs);
    void removePhysics3DConstraint(Physics3DConstraint* constraint);
    void removeAllPhysics3DConstraints();
    std::string refusalOf(const Physics3DConstraint* constraint) const;
    size_t getConstraintCount() const { return _constraints.size(); }

    // How refusals name a world: "3D physics world N", N counting the worlds
    // made since the process started.
    std::string describe() const;
    unsigned getSerial() const { return _serial; }

    // An object or a constraint freed while this world still lists it (a
    // constraint both bodies' lists gave up): forgotten without Bullet
    // keeping it.
    void forgetObject(Physics3DObject* physicsObj);
    void forgetConstraint(Physics3DConstraint* constraint);

    // preSimulate of every component, the internal steps of 1/60 s that dt
    // holds (at most MAX_SUB_STEPS), postSimulate of every component, then
    // the collision callbacks.
    void stepSimulate(float dt);

    // The pieces of the step.
    bool needCollisionChecking();
    void collisionChecking();
    void setGhostPairCallback();

    // Clears the debug drawer, lets Bullet describe the world into it and
    // queues its lines; nothing without a drawer or a renderer.
    void debugDraw(Renderer* renderer);

    // A closest-hit ray test from startPos to endPos. On a hit fills `result`
    // (when given) and returns true; on a miss sets result->hitObj to null,
    // leaves the two vectors and returns false.
    bool rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result);

    // The object in the world whose Bullet object is the argument, or null.
    Physics3DObject* getPhysicsObject(const btCollisionObject* btObj) const;

    // The components the world synchronises around each step, in order (not
    // retained; kept by the components themselves).
    std::vector<Physics3DComponent*>& getPhysics3DComponents() { return _components; }

    // What the world's pairs of overlapping bodies hold in the content
    // account; null on a world that was not initialised.
    const Physics3DPairAccount* getPairAccount() const { return _pairAccount; }

    // Calls that met a block found nowhere inside Bullet (an addition or a
    // step that was started with the reserve short of its bound): each
    // ended where it was, said in a line.
    size_t getMemoryFailures() const { return _memoryFailures; }
    // Whether the world's last step was held still for want of memory.
    bool isHeldStill() const { return _heldStillSaid; }

    // The Bullet world; null on a world that was not initialised.
    btDiscreteDynamicsWorld* getBtWorld() const { return _btWorld; }

    // What the world's next call (an addition or a step) may take of
    // Bullet's blocks at most; 0 on a world that was not initialised. Bullet's
    // reserve is kept at half as much again for the live world that needs
    // most once it has grown past its base size.
    size_t reserveNeed() const;

private:
    // The Bullet object an engine object puts into the Bullet world: a rigid
    // body's btRigidBody. Null for objects this build has no Bullet object
    // for (no kind, colliders).
    static btCollisionObject* bulletObjectOf(Physics3DObject* physicsObj);
    // Takes the object's Bullet object out of the Bullet world by kind.
    void removeFromBtWorld(Physics3DObject* physicsObj);
    // Takes every constraint of a rigid body out of the world.
    void removeConstraintsOf(Physics3DObject* physicsObj);
    // The step itself, `need` the blocks it was started for.
    void stepHeld(float dt, size_t need);
    bool initBullet(Physics3DWorldDes* info);
    // Deletes the Bullet parts made, last made first.
    void teardownBullet();
    // What an addition and a step may take of Bullet's blocks at most.
    size_t additionBytes() const;
    size_t stepBytes() const;
    // Why an addition cannot start for want of memory, or empty.
    std::string memoryRefusal(const char* what) const;
    // Takes a constraint off this world's list and out of Bullet.
    void dropConstraint(Physics3DConstraint* constraint);

    std::vector<Physics3DObject*> _objects;
    // Every constraint added (not retained: the bodies' lists hold them),
    // each knowing its place.
    std::vector<Physics3DConstraint*> _constraints;
    unsigned _serial = 0;
    std::vector<Physics3DComponent*> _components;
    bool _collisionCheckingNeeded = false;
    bool _collisionCheckingDirty = false;
    bool _ghostPairCallbackDirty = false;
    bool _droppedTimeSaid = false;
    // Whether a step held still for want of memory was said since the
    // world last stepped.
    bool _heldStillSaid = false;
    // The steps held still since the world last stepped.
    size_t _heldSteps = 0;
    size_t _memoryFailures = 0;
    // Why the last addition failed for want of memory (refusalOf says it).
    std::string _memoryFailure;
    btDiscreteDynamicsWorld* _btWorld = nullptr;
    btDefaultCollisionConfiguration* _collisionConfiguration = nullptr;
    btCollisionDispatcher* _dispatcher = nullptr;
    btBroadphaseInterface* _broadphase = nullptr;
    btConstraintSolver* _solver = nullptr;
    btGhostPairCallback* _ghostPairCallback = nullptr;
    Physics3DDebugDrawer* _debugDrawer = nullptr;
    Physics3DPairAccount* _pairAccount = nullptr;
};

}  // namespace mosaic
