#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

const BindingModule kJsbPhysics3DModule = {"js_mosaic_physics3d_",
                                           "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto", "mosaic::",
                                           false};

void js_mosaic_physics3d_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "jsb", &ns);
    BindingContext ctx(cx, global, kJsbPhysics3DModule);
    js_mosaic_physics3d_Physics3DConstraint_register(ctx);
    js_mosaic_physics3d_Physics3D6DofConstraint_register(ctx);
    js_mosaic_physics3d_Physics3DObject_register(ctx);
    js_mosaic_physics3d_Physics3DRigidBody_register(ctx);
    js_mosaic_physics3d_Physics3DWorld_register(ctx);
    js_mosaic_physics3d_Physics3DSliderConstraint_register(ctx);
    js_mosaic_physics3d_Physics3DComponent_register(ctx);
    js_mosaic_physics3d_Physics3DConeTwistConstraint_register(ctx);
    js_mosaic_physics3d_Physics3DPointToPointConstraint_register(ctx);
    js_mosaic_physics3d_PhysicsSprite3D_register(ctx);
    js_mosaic_physics3d_Physics3DHingeConstraint_register(ctx);
    js_mosaic_physics3d_Physics3DShape_register(ctx);
}

}  // namespace mosaic
