/*
 * Registers the physics object base class with scripts as jsb.Physics3DObject. It has no
 * constructor, because scripts meet it as the parent of classes such as the rigid body, which
 * names it in its own registration. The rows either forward to an engine method or stand in with
 * an empty body or a null answer.
 */
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_Physics3DObject_register(BindingContext& ctx) {
    // Rows added here concern child classes too, since the rigid body registers on top of this
    // one.
    ctx.cls<Physics3DObject>("jsb", "Physics3DObject")
        .noConstructor()
        // The user pointer is the engine's: scripts neither set nor read it.
        .method("setUserData", [](Physics3DObject&, const Physics3DNoConversion&) {})
        .method("getUserData", [](Physics3DObject&) { return nullptr; })
        .method("getObjType", &Physics3DObject::getObjType)
        .method("setPhysicsWorld", &Physics3DObject::setPhysicsWorld)
        .method("getWorldTransform", &Physics3DObject::getWorldTransform)
        .method("getPhysicsWorld", &Physics3DObject::getPhysicsWorld)
        .method("setMask", &Physics3DObject::setMask)
        // setCollisionCallback is hand-written; the function itself stays native.
        .method("getCollisionCallback", [](Physics3DObject&) { return nullptr; })
        .method("getMask", &Physics3DObject::getMask)
        .method("needCollisionCallback", &Physics3DObject::needCollisionCallback);
}

}  // namespace mosaic
