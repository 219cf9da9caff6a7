#pragma once

#include <string>

#include "engine/3d/Sprite3D.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

class Physics3DComponent;
class Physics3DObject;
struct Physics3DRigidBodyDes;

// A model sprite made together with a rigid body and the component that
// keeps the two in step.
class PhysicsSprite3D : public Sprite3D {
public:
    // Null when the model cannot be loaded; a description without a shape
    // still gives a sprite, without a physics object.
    static PhysicsSprite3D* create(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                   const Vec3& translateInPhysics = Vec3(),
                                   const Quaternion& rotInPhsyics = Quaternion());

    Physics3DObject* getPhysicsObj() const;
    void setSyncFlag(int syncFlag);
    void syncNodeToPhysics();
    void syncPhysicsToNode();

protected:
    PhysicsSprite3D() = default;
    ~PhysicsSprite3D() override = default;

private:
    // The node's component list holds the reference.
    Physics3DComponent* _physicsComponent = nullptr;
};

}  // namespace mosaic
