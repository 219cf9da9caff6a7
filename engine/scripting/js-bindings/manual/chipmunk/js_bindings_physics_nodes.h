#pragma once

// cc.PhysicsSprite and cc.PhysicsDebugNode: the sprite that follows a
// Chipmunk body and the node that draws a Chipmunk space.

#include <jsapi.h>

namespace mosaic {

void JSPROXY_CCPhysicsSprite_register_all(JSContext* cx, JS::HandleObject global);
void JSB_CCPhysicsDebugNode_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
