/*
 * Binds the component that ties a physics object to a node as jsb.Physics3DComponent. Most rows go
 * straight to the engine; addToPhysicsWorld turns an engine refusal into a script-visible one, and
 * create fills in the placement a script leaves out.
 */
#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DComponent_register(BindingContext& ctx) {
    using Component3D = Physics3DComponent;
    // The zero quaternion of the short forms is what the component reads as
    // "no rotation".
    constexpr Quaternion noRotation(0.0f, 0.0f, 0.0f, 0.0f);
    // The short create forms capture noRotation by copy because they run after this function has
    // returned.
    ctx.cls<Component3D>("jsb", "Physics3DComponent")
        .parent<Component>()
        .constructor()
        .method("syncNodeToPhysics", &Component3D::syncNodeToPhysics)
        .method("addToPhysicsWorld", [](Component3D& c, Physics3DWorld* world) -> JsbChecked<> {
            // A null world or a component without a physics object is a quiet no-op, not a
            // refusal, and the engine is not asked.
            if (!world || !c.getPhysics3DObject()) return {};
            // The component words the refusal for this world, and physics3dRefusal keeps that text
            // alive because the result holds only a pointer to it.
            if (!c.addToPhysicsWorld(world)) return physics3dRefusal(c.refusalOf(world));
            return {};
        })
        .method("syncPhysicsToNode", &Component3D::syncPhysicsToNode)
        .method("getPhysics3DObject", &Component3D::getPhysics3DObject)
        .method("setPhysics3DObject", &Component3D::setPhysics3DObject)
        .method("setSyncFlag", &Component3D::setSyncFlag)
        .method("setTransformInPhysics", &Component3D::setTransformInPhysics)
        .staticMethod("create", overloads(
            []() { return Component3D::create(); },
            [noRotation](Physics3DObject* object) { return Component3D::create(object, Vec3(), noRotation); },
            [noRotation](Physics3DObject* object, const Vec3& translation) {
                // With two arguments the rotation is (0, 0, 0, 0), not the identity (0, 0, 0, 1).
                return Component3D::create(object, translation, noRotation);
            },
            [](Physics3DObject* object, const Vec3& translation, const Quaternion& rotation) {
                return Component3D::create(object, translation, rotation);
            }))
        .staticMethod("getPhysics3DComponentName", &Component3D::getPhysics3DComponentName);
}

}  // namespace mosaic
