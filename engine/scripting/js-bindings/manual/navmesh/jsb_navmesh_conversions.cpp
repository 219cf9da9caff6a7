/*
 * Converts navigation records between script objects and engine structs. Reading fills a copy of
 * the caller's record: each property goes through one number reader and is narrowed to its field's
 * type, and the copy is stored back only when every property has succeeded. Writing builds a new
 * plain object from a link's two end points.
 */
#include "engine/scripting/js-bindings/manual/navmesh/jsb_navmesh_conversions.h"

#include <js/Conversions.h>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {

namespace {

// Absent keeps *out; a present value must give a number.
bool navmeshConversionNumber(JSContext* cx, JS::HandleObject obj, const char* name, double* out) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, obj, name, &v)) return false;
    // An explicit undefined counts as absent, while null goes on to the number conversion.
    if (v.isUndefined()) return true;
    return jsb_arg_number(cx, v, out);
}

bool navmeshConversionFloat(JSContext* cx, JS::HandleObject obj, const char* name, float* field) {
    // Seeded with the current value, so an absent property writes the same float back; float to
    // double and back loses nothing.
    double d = *field;
    if (!navmeshConversionNumber(cx, obj, name, &d)) return false;
    *field = static_cast<float>(d);
    return true;
}

// ToInt32 drops the fraction and the mask keeps the low byte: 2.9 gives 2, 300 gives 44 and -1
// gives 255.
bool navmeshConversionByte(JSContext* cx, JS::HandleObject obj, const char* name, uint8_t* field) {
    double d = *field;
    if (!navmeshConversionNumber(cx, obj, name, &d)) return false;
    *field = static_cast<uint8_t>(JS::ToInt32(d) & 0xFF);
    return true;
}

}  // namespace

bool jsval_to_NavMeshAgentParam(JSContext* cx, JS::HandleValue v, NavMeshAgentParam* ret) {
    // JS_ValueToObject would box a primitive such as 5, whose missing properties would then pass
    // as success with nothing changed.
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj) || !obj) return false;
    NavMeshAgentParam param = *ret;
    if (!navmeshConversionFloat(cx, obj, "radius", &param.radius) ||
        !navmeshConversionFloat(cx, obj, "height", &param.height) ||
        !navmeshConversionFloat(cx, obj, "maxAcceleration", &param.maxAcceleration) ||
        !navmeshConversionFloat(cx, obj, "maxSpeed", &param.maxSpeed) ||
        !navmeshConversionFloat(cx, obj, "collisionQueryRange", &param.collisionQueryRange) ||
        !navmeshConversionFloat(cx, obj, "pathOptimizationRange", &param.pathOptimizationRange) ||
        !navmeshConversionFloat(cx, obj, "separationWeight", &param.separationWeight) ||
        !navmeshConversionByte(cx, obj, "updateFlags", &param.updateFlags) ||
        !navmeshConversionByte(cx, obj, "obstacleAvoidanceType", &param.obstacleAvoidanceType) ||
        !navmeshConversionByte(cx, obj, "queryFilterType", &param.queryFilterType))
        return false;
    *ret = param;
    return true;
}

JS::Value offMeshLinkData_to_jsval(JSContext* cx, const OffMeshLinkData& data) {
    // Rooted because the allocations that follow may trigger a collection, which can move or free
    // an unrooted object.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue start(cx, vec3_to_jsval(cx, data.startPosition));
    JS::RootedValue end(cx, vec3_to_jsval(cx, data.endPosition));
    constexpr unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, obj, "startPosition", start, attrs) ||
        !JS_DefineProperty(cx, obj, "endPosition", end, attrs))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

}  // namespace mosaic
