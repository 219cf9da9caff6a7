#pragma once

#include <jsapi.h>

namespace mosaic {

// jsb.NavMeshAgent.prototype.move(destination[, callback]): the callback
// runs with (agent, seconds since the move) on every navigation step until
// the next move. Runs right after js_mosaic_navmesh_register_all.
void js_mosaic_navmesh_register_manual(JSContext* cx, JS::HandleObject global);

bool jsb_mosaic_navmesh_NavMeshAgent_move(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
