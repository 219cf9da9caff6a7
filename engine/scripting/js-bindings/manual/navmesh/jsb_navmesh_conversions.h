#pragma once

// Navigation records between scripts and the engine: agent parameters from a
// plain object, the current off-mesh link as one. No script error of their
// own: the calling binding reports a failure.

#include <jsapi.h>

#include "engine/navmesh/NavMeshAgent.h"

namespace mosaic {

// Reads "radius", "height", "maxAcceleration", "maxSpeed",
// "collisionQueryRange", "pathOptimizationRange", "separationWeight",
// "updateFlags", "obstacleAvoidanceType" and "queryFilterType". An absent
// (undefined) property keeps the field *ret holds; a present one must
// convert to a number (numeric strings do; NaN fails). The 8-bit fields take
// the low 8 bits of the number truncated to an integer. False (and *ret
// untouched) for a value that is not an object or a property that fails.
bool jsval_to_NavMeshAgentParam(JSContext* cx, JS::HandleValue v, NavMeshAgentParam* ret);

// {startPosition: {x, y, z}, endPosition: {x, y, z}}, or null on failure.
JS::Value offMeshLinkData_to_jsval(JSContext* cx, const OffMeshLinkData& data);

}  // namespace mosaic
