#pragma once

#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vector.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Component.h"

struct cpBody;

namespace mosaic {

class PhysicsJoint;
class PhysicsWorld;

// A 2D rigid body over one Chipmunk body, attached to a node as a component
// (Node::setPhysicsBody). While attached it sits in the node's physics-body
// slot; the world copies the node's placement into the body before each step
// and the body's motion back into the node after it.
class PhysicsBody : public Component {
public:
    // The component name every body is registered under.
    static const char* const COMPONENT_NAME;

    // Adopts a Chipmunk body made by the caller (cpBodyNew, cpBodyNewKinematic,
    // cpBodyNewStatic), charged to the content account; it is freed with this
    // body. Null for a null body or one that is already in a space (the
    // caller keeps those), and when the account refuses it (said in its line;
    // the Chipmunk body is freed).
    static PhysicsBody* create(cpBody* body);

    ~PhysicsBody() override;

    cpBody* getCpBody() const { return _cpBody; }
    PhysicsWorld* getWorld() const { return _world; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // Shapes are retained; they join the space with the body.
    void addShape(PhysicsShape* shape);
    void removeShape(PhysicsShape* shape);
    const Vector<PhysicsShape*>& getShapes() const { return _shapes; }

    const std::vector<PhysicsJoint*>& getJoints() const { return _joints; }
    // Takes the joint out of this body's list (first occurrence); the world is
    // not told.
    void removeJoint(PhysicsJoint* joint);

    // If in a world, leaves it.
    void removeFromWorld();

    // Subtracted from the Chipmunk position / rotation when they are copied
    // back to the node (and added when the node's are copied in).
    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }
    float getRotationOffset() const { return _rotationOffset; }
    void setRotationOffset(float degrees) { _rotationOffset = degrees; }

    // Moves, turns and scales the Chipmunk body and its shapes (world space,
    // degrees clockwise as for nodes).
    virtual void setPosition(float x, float y);
    virtual void setRotation(float degrees);
    virtual void setScale(float scaleX, float scaleY);
    // The Chipmunk angle in degrees clockwise, minus the rotation offset;
    // recomputed only when the angle changed.
    float getRotation();

    // Node to body, before a step: scales and rotation are the node's
    // accumulated world values.
    void beforeSimulation(const Mat4& parentToWorld, const Mat4& nodeToWorld, float scaleX, float scaleY,
                          float rotation);
    // Body to node, after a step.
    void afterSimulation(const Mat4& parentToWorld, float parentRotation);

    // Component hooks: the node's slot follows attachment, and a body joins the
    // physics world of its node's running scene.
    void onAdd() override;
    void onRemove() override;
    void onEnter() override;
    void onExit() override;
    // The name is fixed: a node finds its body by it.
    void setName(const std::string& name) override {}

protected:
    PhysicsBody();
    bool initWithCpBody(cpBody* body);

    friend class PhysicsWorld;
    friend class PhysicsJoint;

    // Joins the physics world of the owner's scene, if it has one.
    void joinSceneWorld();

    PhysicsWorld* _world = nullptr;  // not retained: the world retains the body
    cpBody* _cpBody = nullptr;       // owned
    ContentCharge _charge;
    int _tag = 0;
    std::vector<PhysicsJoint*> _joints;  // not owned
    Vector<PhysicsShape*> _shapes;
    Vec2 _positionOffset;
    float _rotationOffset = 0.0f;
    float _recordedRotation = 0.0f;
    double _recordedAngle = 0.0;
    Vec3 _ownerCenterOffset;
    Vec2 _offset;
    float _recordedScaleX = 1.0f;
    float _recordedScaleY = 1.0f;
    float _recordedPosX = 0.0f;
    float _recordedPosY = 0.0f;
};

}  // namespace mosaic
