/*
 * Lets scripts turn a screen point into a world point and test a box against the camera's view.
 * Both natives get the camera from the same helper, convert the script values to Vec3 or Size, and
 * call the Camera only when the whole input converted.
 */
#include "engine/scripting/js-bindings/manual/mosaic_specifics_camera.h"

#include <js/PropertyAndElement.h>

#include "engine/3d/AABB.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec3.h"
#include "engine/scene/Camera.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_support.h"

namespace mosaic {

namespace {

// Reports the missing camera itself, so a caller that gets null just returns false and adds no
// second error.
Camera* specificsCameraReceiver(JSContext* cx, const JS::CallArgs& args, const char* function) {
    Camera* camera = specifics::self<Camera>(args);
    if (!camera) specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    return camera;
}

}  // namespace

bool js_mosaic_Camera_unproject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_Camera_unproject";
    Camera* camera = specificsCameraReceiver(cx, args, function);
    if (!camera) return false;
    if (argc == 0) return jsb_binding_count_error(cx, function, argc, 3);
    Vec3 result;
    // The argument count picks the form: one argument is the point, two or more are the viewport
    // size and then the point. The Camera overloads differ too, one returning its result and the
    // other writing it through a pointer; both end up in result.
    if (argc == 1) {
        Vec3 source;
        if (!jsval_to_vec3(cx, args[0], &source))
            return specifics::failSuffix(cx, __LINE__, function, " : Error processing arguments");
        result = camera->unproject(source);
    } else {
        // Further arguments are ignored.
        Size viewport;
        Vec3 source;
        bool ok = jsb_arg_size(cx, args[0], &viewport);
        // The conversion stands left of && so that it runs even when the size was refused;
        // swapping the operands would skip it.
        ok = jsval_to_vec3(cx, args[1], &source) && ok;
        if (!ok) return specifics::failSuffix(cx, __LINE__, function, " : Error processing arguments");
        camera->unproject(viewport, &source, &result);
    }
    JS::RootedValue out(cx, vec3_to_jsval(cx, result));
    args.rval().set(out);
    return true;
}

bool js_mosaic_Camera_isVisibleInFrustum(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_Camera_isVisibleInFrustum";
    Camera* camera = specificsCameraReceiver(cx, args, function);
    if (!camera) return false;
    if (argc != 1) return jsb_binding_count_error(cx, function, argc, 1);
    // Must come before toObject(), which is valid only for an object value; null and primitives
    // stop here.
    if (!args[0].isObject()) return specifics::failSuffix(cx, __LINE__, function, " : Error processing arguments");
    JS::RootedObject box(cx, &args[0].toObject());
    JS::RootedValue minValue(cx);
    JS::RootedValue maxValue(cx);
    // A missing min or max is no failure of JS_GetProperty, which then yields undefined. It is up
    // to jsval_to_vec3 below to judge that value.
    bool ok = JS_GetProperty(cx, box, "min", &minValue);
    ok = JS_GetProperty(cx, box, "max", &maxValue) && ok;
    Vec3 lo, hi;
    ok = jsval_to_vec3(cx, minValue, &lo) && ok;
    ok = jsval_to_vec3(cx, maxValue, &hi) && ok;
    if (!ok) return specifics::failSuffix(cx, __LINE__, function, " : Error processing arguments");
    // The corners go in as given, min first, with no check that min is the smaller one. The box
    // lives on the stack and is lent to the camera for this call only.
    const AABB aabb(lo, hi);
    args.rval().setBoolean(camera->isVisibleInFrustum(&aabb));
    return true;
}

}  // namespace mosaic
