#pragma once

#include <vector>

#include <jsapi.h>

#include "engine/foundation/Vec3.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace mosaic {

// The script records of the 3D physics bindings (plain objects).

// {mass, shape, localInertia, originalTransform, disableSleep} into a record
// that starts from its defaults; an absent or unconvertible property keeps
// the default. Never fails.
bool jsval_to_Physics3DRigidBodyDes(JSContext* cx, JS::HandleValue v, Physics3DRigidBodyDes* out);

// A point list: an array of {x, y, z}, or a Float32Array of 3n numbers.
// False for anything else, or for an element that is no point.
bool jsval_to_std_vector_vec3(JSContext* cx, JS::HandleValue v, std::vector<Vec3>* out);
// How many points such a list holds, without reading them; -1 when the
// value is no point list.
long long physics3d_point_list_length(JSContext* cx, JS::HandleValue v);

// {objA, objB, collisionPointList: [{localPositionOnA, localPositionOnB,
// worldPositionOnA, worldPositionOnB, worldNormalOnB}]}; null when it cannot
// be made.
JS::Value Physics3DCollisionInfo_to_jsval(JSContext* cx, const Physics3DCollisionInfo& info);
// {hitPosition, hitNormal, hitObj}; hitObj undefined without an object.
JS::Value Physics3DWorld_HitResult_to_jsval(JSContext* cx, const Physics3DWorld::HitResult& result);

}  // namespace mosaic
