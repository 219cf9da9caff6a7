#pragma once

#include <string>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"
#include "engine/scene/Component.h"

namespace mosaic {

class Physics3DObject;
class Physics3DWorld;

// Ties a 3D physics object to the node that owns the component: the object
// joins the scene's 3D physics world when the node enters, and around every
// step the node's world pose goes to the object and back, through a fixed
// offset between node and physics.
class Physics3DComponent : public Component {
public:
    // Bit 1 copies node to physics before a step, bit 2 physics to node after it.
    enum PhysicsSyncFlag { NONE = 0, NODE_TO_PHYSICS = 1, PHYSICS_TO_NODE = 2, NODE_AND_PHYSICS = 3 };

    static Physics3DComponent* create();
    static Physics3DComponent* create(Physics3DObject* physicsObj, const Vec3& translateInPhysics = Vec3(),
                                      const Quaternion& rotInPhysics = Quaternion());
    static const std::string& getPhysics3DComponentName();

    bool init() override;
    void setEnabled(bool enabled) override;
    void onEnter() override;
    void onExit() override;

    void setPhysics3DObject(Physics3DObject* physicsObj);
    Physics3DObject* getPhysics3DObject() const { return _physics3DObj; }
    void setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhysics);
    void setSyncFlag(int syncFlag) { _syncFlag = syncFlag; }
    int getSyncFlag() const { return _syncFlag; }

    // Puts the object into `world` and lists the component there; false
    // (nothing changed) when the component or its object is in another
    // world, as refusalOf says.
    bool addToPhysicsWorld(Physics3DWorld* world);
    std::string refusalOf(const Physics3DWorld* world) const;
    void syncNodeToPhysics();
    void syncPhysicsToNode();
    void preSimulate();
    void postSimulate();

    Physics3DComponent() = default;
    ~Physics3DComponent() override;

private:
    Mat4 _transformInPhysics;
    Mat4 _invTransformInPhysics;
    Physics3DObject* _physics3DObj = nullptr;
    // The world whose list holds this component (not retained).
    Physics3DWorld* _listedIn = nullptr;
    int _syncFlag = NODE_AND_PHYSICS;
};

}  // namespace mosaic
