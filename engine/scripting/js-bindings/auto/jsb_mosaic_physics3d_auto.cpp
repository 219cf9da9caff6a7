/*
 * Converts script arguments for physics motion and registers the physics classes under jsb. The
 * two converters share one check for finite numbers and one way to refuse. They answer Ok with the
 * value stored, Failed when the argument has the wrong form and another overload may be tried, or
 * Abort when the call must stop.
 */
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

#include <cmath>
#include <string>

namespace mosaic {

const BindingModule kJsbPhysics3DModule = {"js_mosaic_physics3d_",
                                           "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto", "mosaic::",
                                           false};

namespace {

// A coordinate or number that is not finite, named; empty when all are.
std::string physics3dNotFinite(const char* name, double value) {
    // The second test catches doubles that overflow on narrowing: 1e39 is finite as a double but
    // becomes infinity as a float, so it is refused too.
    if (std::isfinite(value) && std::isfinite(float(value))) return std::string();
    const char* what = std::isnan(value) ? "NaN" : "infinite (or past a float's range)";
    return std::string(name) + " is " + what + ": a body's motion takes finite numbers only";
}

JsbConv physics3dRefuseMotion(JsbCallContext& c, const std::string& why) {
    jsb_binding_report_refusal(c.cx, c.method.sourceFile, __LINE__, c.method.function.c_str(),
                               why.c_str());
    return JsbConv::Abort;
}

}  // namespace

JsbConv JsbArg<Physics3DMotionVec3>::from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
    static const char* const names[] = {"x", "y", "z"};
    if (!v.isObject()) return JsbConv::Failed;
    JS::RootedObject obj(c.cx, &v.toObject());
    JS::RootedValue field(c.cx);
    double d[3];
    for (int i = 0; i < 3; ++i) {
        // A false return means a getter or conversion threw, so the exception is left pending and
        // the call aborts.
        if (!JS_GetProperty(c.cx, obj, names[i], &field)) return JsbConv::Abort;
        if (!JS::ToNumber(c.cx, field, &d[i])) return JsbConv::Abort;
    }
    // The vector conversion's own form first (what it refuses stays refused).
    Vec3 converted;
    // The result is held back until the components are checked, so that a bad one is refused by
    // name. For {x: 1, y: 2} the missing z is undefined, converts to NaN, and gives "the vector's
    // z is NaN" with Abort, not a silent move to the next overload.
    const bool asVector = jsval_to_vec3(c.cx, v, &converted);
    if (JS_IsExceptionPending(c.cx)) return JsbConv::Abort;
    for (int i = 0; i < 3; ++i) {
        const std::string why =
            physics3dNotFinite((std::string("the vector's ") + names[i]).c_str(), d[i]);
        if (!why.empty()) return physics3dRefuseMotion(c, why);
    }
    if (!asVector) return JsbConv::Failed;
    out.value = converted;
    return JsbConv::Ok;
}

JsbConv JsbArg<Physics3DMotionFloat>::from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
    // What is no number is tried by the next form of an overload set.
    if (!v.isNumber()) {
        // Primitives that convert cleanly are accepted: "2.5" gives 2.5 and true gives 1.
        // undefined and "abc" become NaN and end in Failed without a report. Objects are never
        // converted, so their valueOf doesn't run here.
        double d = 0;
        if (!v.isObject() && JS::ToNumber(c.cx, v, &d) && std::isfinite(d)) {
            out.value = float(d);
            return JsbConv::Ok;
        }
        // Converting a symbol throws, and trying another overload with that exception pending
        // would be wrong.
        if (JS_IsExceptionPending(c.cx)) return JsbConv::Abort;
        return JsbConv::Failed;
    }
    const double d = v.toNumber();
    const std::string why = physics3dNotFinite("the number", d);
    if (!why.empty()) return physics3dRefuseMotion(c, why);
    out.value = float(d);
    return JsbConv::Ok;
}

void js_mosaic_physics3d_register_all(JSContext* cx, JS::HandleObject global) {
    // These classes live under jsb, not cc; one context serves all twelve registrations.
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
