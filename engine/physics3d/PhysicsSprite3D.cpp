#include "engine/physics3d/PhysicsSprite3D.h"

#include <new>

#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DObject.h"

namespace mosaic {

PhysicsSprite3D* PhysicsSprite3D::create(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                         const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    return initAutoreleased(new (std::nothrow) PhysicsSprite3D(), [&](PhysicsSprite3D& sprite) {
        if (!sprite.initWithFile(modelPath)) return false;
        Physics3DRigidBody* body = rigidDes ? Physics3DRigidBody::create(rigidDes) : nullptr;
        sprite._physicsComponent =
            Physics3DComponent::create(body, translateInPhysics, rotInPhsyics);
        if (sprite._physicsComponent) sprite.addComponent(sprite._physicsComponent);
        sprite._contentSize = sprite.getBoundingBox().size;
        return true;
    });
}

Physics3DObject* PhysicsSprite3D::getPhysicsObj() const {
    return _physicsComponent ? _physicsComponent->getPhysics3DObject() : nullptr;
}

void PhysicsSprite3D::setSyncFlag(int syncFlag) {
    if (_physicsComponent) _physicsComponent->setSyncFlag(syncFlag);
}

void PhysicsSprite3D::syncNodeToPhysics() {
    if (_physicsComponent) _physicsComponent->syncNodeToPhysics();
}

void PhysicsSprite3D::syncPhysicsToNode() {
    if (_physicsComponent) _physicsComponent->syncPhysicsToNode();
}

}  // namespace mosaic
