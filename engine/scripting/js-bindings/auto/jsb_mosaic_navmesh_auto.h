#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The navigation module's tables under "jsb": jsb.NavMeshObstacle and
// jsb.NavMeshAgent (components of cc.Component) and jsb.NavMesh, under the
// names js_mosaic_navmesh_*.
void js_mosaic_navmesh_register_all(JSContext* cx, JS::HandleObject global);

void js_mosaic_navmesh_NavMeshObstacle_register(BindingContext& ctx);
void js_mosaic_navmesh_NavMeshAgent_register(BindingContext& ctx);
void js_mosaic_navmesh_NavMesh_register(BindingContext& ctx);

}  // namespace mosaic
