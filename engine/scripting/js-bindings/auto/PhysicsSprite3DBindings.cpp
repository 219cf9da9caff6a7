#include "engine/3d/Sprite3D.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/PhysicsSprite3D.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

void js_mosaic_physics3d_PhysicsSprite3D_register(BindingContext& ctx) {
    auto binder = ctx.cls<PhysicsSprite3D>("jsb", "PhysicsSprite3D");
    // jsb.Sprite3D comes from the 3D module; a build without it still gets a
    // physics sprite that is a node.
    if (jsb_find_type_class(jsb_type_name<Sprite3D>())) {
        binder.parent<Sprite3D>();
    } else {
        binder.parent<Node>();
    }
    binder.constructor()
        .method("syncNodeToPhysics", &PhysicsSprite3D::syncNodeToPhysics)
        .method("syncPhysicsToNode", &PhysicsSprite3D::syncPhysicsToNode)
        .method("getPhysicsObj", &PhysicsSprite3D::getPhysicsObj)
        .method("setSyncFlag", &PhysicsSprite3D::setSyncFlag);
}

}  // namespace mosaic
