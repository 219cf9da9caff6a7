#pragma once

#include <list>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vector.h"
#include "engine/physics/PhysicsBody.h"

struct cpSpace;

namespace mosaic {

class DrawNode;
class EventDispatcher;
class Node;
class PhysicsContact;
class PhysicsJoint;
class PhysicsShape;
class Scene;

// The 2D physics world of a scene: one threaded Chipmunk space, the bodies and
// joints in it, and the per-frame step that copies node placements into the
// bodies, advances the space and copies the motion back. Collisions become
// PhysicsContact events on the scene's event dispatcher.
//
// Not reference counted: the scene that constructs it deletes it. Bodies and
// joints enter and leave the space only while it is unlocked; changes made
// during a step or a collision callback wait in the pending lists until the
// next update.
class PhysicsWorld {
public:
    // A world for the scene (gravity (0, -98), speed 1, update rate 1, one
    // substep); null when the space cannot be made.
    static PhysicsWorld* construct(Scene* scene);
    static PhysicsWorld* construct(Scene& scene) { return construct(&scene); }

    virtual ~PhysicsWorld();

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    virtual void addJoint(PhysicsJoint* joint);
    virtual void removeJoint(PhysicsJoint* joint, bool destroy = true);
    virtual void removeAllJoints(bool destroy = true);

    virtual void removeBody(PhysicsBody* body);
    virtual void removeBody(int tag);
    virtual void removeAllBodies();
    virtual void addBody(PhysicsBody* body);

    virtual void addShape(PhysicsShape* shape);
    virtual void removeShape(PhysicsShape* shape);

    // One frame. userCall steps exactly delta; otherwise the timing mode
    // (fixed rate, or update rate with substeps) decides.
    virtual void update(float delta, bool userCall = false);
    // Redraws the space into the debug draw node (made on first use and
    // added to the running scene).
    virtual void debugDraw();

    virtual bool onContactBegin(PhysicsContact& contact);
    virtual bool onContactPreSolve(PhysicsContact& contact);
    virtual void onContactPostSolve(PhysicsContact& contact);
    virtual void onContactSeparate(PhysicsContact& contact);

    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity);
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { if (speed >= 0.0f) _speed = speed; }
    int getUpdateRate() const { return _updateRate; }
    void setUpdateRate(int rate) { if (rate > 0) _updateRate = rate; }
    int getSubsteps() const { return _substeps; }
    void setSubsteps(int steps) { if (steps >= 0) _substeps = steps; }
    // Steps per second; 0 leaves the fixed-rate mode.
    int getFixedUpdateRate() const { return _fixedRate; }
    void setFixedUpdateRate(int rate) { if (rate >= 0) _fixedRate = rate; }
    bool isAutoStep() const { return _autoStep; }
    void setAutoStep(bool autoStep) { _autoStep = autoStep; }
    // Chipmunk debug-draw flags (shapes 1, constraints 2, collision points 4);
    // 0 turns debug drawing off.
    int getDebugDrawMask() const { return _debugDrawMask; }
    void setDebugDrawMask(int mask) { _debugDrawMask = mask; }
    DrawNode* getDebugDrawNode() const { return _debugDrawNode; }

    Scene* getScene() const { return _scene; }
    cpSpace* getSpace() const { return _space; }
    const Vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    // The first body with the tag, or null.
    PhysicsBody* getBody(int tag) const;
    const std::list<PhysicsJoint*>& getAllJoints() const { return _joints; }

protected:
    PhysicsWorld() = default;
    bool init();

    virtual void addBodyToSpace(PhysicsBody* body);
    virtual void removeBodyFromSpace(PhysicsBody* body);
    virtual void removeJointFromSpace(PhysicsJoint* joint);
    virtual void queueBodyAdd(PhysicsBody* body);
    virtual void queueBodyRemove(PhysicsBody* body);
    virtual void flushPendingBodies();
    virtual void flushPendingJoints();

    void beforeSimulation(Node* node, const Mat4& parentToWorld, float scaleX, float scaleY, float rotation);
    void afterSimulation(Node* node, const Mat4& parentToWorld, float parentRotation);
    void stepSpace(float dt);
    // Hands the contact to the listeners of "PhysicsContactEvent".
    void dispatchContact(PhysicsContact& contact);

    Vec2 _gravity = Vec2(0.0f, -98.0f);
    float _speed = 1.0f;
    int _updateRate = 1;
    int _updateRateCount = 0;
    float _updateTime = 0.0f;
    int _substeps = 1;
    int _fixedRate = 0;
    cpSpace* _space = nullptr;  // owned
    Vector<PhysicsBody*> _bodies;
    std::list<PhysicsJoint*> _joints;
    Scene* _scene = nullptr;  // not retained: the scene owns the world
    bool _autoStep = true;
    DrawNode* _debugDrawNode = nullptr;  // retained
    int _debugDrawMask = 0;
    EventDispatcher* _eventDispatcher = nullptr;
    Vector<PhysicsBody*> _pendingAddBodies;
    Vector<PhysicsBody*> _pendingRemoveBodies;
    std::vector<PhysicsJoint*> _pendingAddJoints;
    std::vector<PhysicsJoint*> _pendingRemoveJoints;
};

}  // namespace mosaic
