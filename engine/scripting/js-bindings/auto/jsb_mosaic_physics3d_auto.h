#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The twelve 3D physics classes under "jsb", each a table over the binding
// toolkit.
void js_mosaic_physics3d_Physics3DConstraint_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3D6DofConstraint_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DObject_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DRigidBody_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DWorld_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DSliderConstraint_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DComponent_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DConeTwistConstraint_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DPointToPointConstraint_register(BindingContext& ctx);
void js_mosaic_physics3d_PhysicsSprite3D_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DHingeConstraint_register(BindingContext& ctx);
void js_mosaic_physics3d_Physics3DShape_register(BindingContext& ctx);

// Creates (or reuses) global.jsb and registers the classes above, parents
// first. Needs the core classes (cc.Component, cc.Node) registered, and
// jsb.Sprite3D for the physics sprite's parent when the 3D module is there.
void js_mosaic_physics3d_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
