#pragma once

#include <jsapi.h>

namespace mosaic {

// The hand-written 3D physics functions, added after the generated classes
// (js_mosaic_physics3d_register_all) have registered: the creators that take
// a description record (jsb.PhysicsSprite3D.create, jsb.Physics3DRigidBody.create),
// the triangle-mesh and height-field shapes, collision callbacks and ray casts.
void js_mosaic_physics3d_register_manual(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
