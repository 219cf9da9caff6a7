#include "engine/scripting/js-bindings/manual/physics3d/jsb_mosaic_physics3d_manual.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/PhysicsSprite3D.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/physics3d/physics3d_conversions.h"
#include "engine/scripting/js-bindings/manual/ScriptClassLookup.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

const char* const kPhysics3DManualSource = "engine/scripting/js-bindings/manual/physics3d/jsb_mosaic_physics3d_manual";

// One call of a hand-written function: its arguments, the native behind
// `this` (class-checked), and its failures. `raised` opens the raised texts;
// `logged` is the function the log line names (the two differ in some
// functions' capitalisation, which scripts and logs rely on).
template <class T>
class Physics3DCall {
public:
    Physics3DCall(JSContext* cx, unsigned argc, JS::Value* vp, const char* raised, const char* logged)
        : cx(cx), args(JS::CallArgsFromVp(argc, vp)), _raised(raised), _logged(logged) {
        if (args.thisv().isObject()) self = jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
    }

    bool noNative() const { return report(" : Invalid Native Object"); }
    bool badArguments() const { return report(" : Error processing arguments"); }
    // What was wrong with the arguments, when the engine can say it.
    bool refuse(const std::string& why) const { return report((" : " + why).c_str()); }
    // Raised always, not logged.
    bool wrongCount() const { return jsb_binding_count_error_short(cx, _raised); }
    bool wrongCount(unsigned expected) const { return jsb_binding_count_error(cx, _raised, args.length(), expected); }

    bool number(unsigned i, float* out) const {
        double d = 0;
        if (!JS::ToNumber(cx, args[i], &d) || std::isnan(d)) return false;
        *out = float(d);
        return true;
    }

    template <class R>
    bool answer(R* native) {
        args.rval().set(native_to_jsval<R>(cx, native));
        return true;
    }

    JSContext* cx;
    JS::CallArgs args;
    T* self = nullptr;

private:
    bool report(const char* suffix) const {
        const std::string text = std::string(_raised) + suffix;
        return jsb_binding_report(cx, kPhysics3DManualSource, __LINE__, _logged, text.c_str());
    }
    const char* _raised;
    const char* _logged;
};

// Statics have no `this`.
struct Physics3DNoSelf {};

// ---------------------------------------------------------------- creators

bool js_mosaic_PhysicsSprite3D_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    Physics3DCall<Physics3DNoSelf> call(cx, argc, vp, "js_mosaic_physics3d_PhysicsSprite3D_create",
                                        "js_mosaic_PhysicsSprite3D_create");
    if (argc < 2 || argc > 4) return call.wrongCount();
    std::string path;
    Physics3DRigidBodyDes description;
    Vec3 translation;
    Quaternion rotation(0.0f, 0.0f, 0.0f, 0.0f);
    bool ok = jsval_to_std_string(cx, call.args[0], &path);
    jsval_to_Physics3DRigidBodyDes(cx, call.args[1], &description);
    if (argc > 2) ok = jsval_to_vec3(cx, call.args[2], &translation) && ok;
    if (argc > 3) ok = jsval_to_quaternion(cx, call.args[3], &rotation) && ok;
    if (!ok) return call.badArguments();
    return call.answer(PhysicsSprite3D::create(path, &description, translation, rotation));
}

bool js_mosaic_physics3d_Physics3DRigidBody_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    Physics3DCall<Physics3DNoSelf> call(cx, argc, vp, "js_mosaic_physics3d_Physics3DRigidBody_create",
                                        "js_mosaic_physics3d_Physics3DRigidBody_create");
    if (argc != 1) return call.wrongCount();
    Physics3DRigidBodyDes description;
    jsval_to_Physics3DRigidBodyDes(cx, call.args[0], &description);
    return call.answer(Physics3DRigidBody::create(&description));
}

// ---------------------------------------------------------------- triangle meshes

// The triangles and their count; the count may not ask for more points
// than the list holds.
// A count past the list is refused naming both (`why`); other failures
// leave it empty.
bool physics3dMeshArguments(JSContext* cx, const JS::CallArgs& args, std::vector<Vec3>* triangles,
                            int* count, std::string* why) {
    int32_t n = 0;
    const bool listed = jsval_to_std_vector_vec3(cx, args[0], triangles);
    if (!jsval_to_int32(cx, args[1], &n) || !listed) return false;
    if (n < 0 || 3LL * n > static_cast<long long>(triangles->size())) {
        *why = (n < 0 ? "the count of " + std::to_string(n) + " triangles is below 0"
                      : "the count of " + std::to_string(n) + " triangles asks for " +
                            std::to_string(3LL * n) + " points, the list holds " +
                            std::to_string(triangles->size())) +
               ": three points a triangle, a count from 0 to a third of the list";
        return false;
    }
    *count = n;
    return true;
}

bool js_mosaic_physics3d_Physics3dShape_createMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    Physics3DCall<Physics3DNoSelf> call(cx, argc, vp, "js_mosaic_physics3d_Physics3dShape_createMesh",
                                        "js_mosaic_physics3d_Physics3dShape_createMesh");
    if (argc != 2) return call.wrongCount();
    std::vector<Vec3> triangles;
    int count = 0;
    std::string why;
    if (!physics3dMeshArguments(cx, call.args, &triangles, &count, &why))
        return why.empty() ? call.badArguments() : call.refuse(why);
    return call.answer(Physics3DShape::createMesh(triangles.data(), count));
}

bool js_mosaic_physics3d_Physics3dShape_initMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    Physics3DCall<Physics3DShape> call(cx, argc, vp, "js_mosaic_physics3d_Physics3DShape_initMesh",
                                       "js_mosaic_physics3d_Physics3dShape_initMesh");
    if (!call.self) return call.noNative();
    if (argc != 2) return call.wrongCount();
    std::vector<Vec3> triangles;
    int count = 0;
    std::string why;
    if (!physics3dMeshArguments(cx, call.args, &triangles, &count, &why))
        return why.empty() ? call.badArguments() : call.refuse(why);
    call.args.rval().setBoolean(call.self->initMesh(triangles.data(), count));
    return true;
}

// ---------------------------------------------------------------- height fields

struct Physics3DHeightfield {
    int32_t width = 0;
    int32_t length = 0;
    std::vector<float> samples;
    std::vector<unsigned char> bytes;
    float heightScale = 0;
    float minHeight = 0;
    float maxHeight = 0;
    bool useFloatDatas = false;
    bool flipQuadEdges = false;
    bool useDiamondSubdivision = false;

    // Where the engine reads the samples from: the floats, or their byte form.
    const void* data() const { return useFloatDatas ? static_cast<const void*>(samples.data()) : bytes.data(); }
};

// All eight (or nine) converted before any failure is reported; the samples
// must cover width x length.
bool physics3dHeightfieldArguments(const Physics3DCall<Physics3DShape>& call,
                                   Physics3DHeightfield* h, std::string* why) {
    JSContext* cx = call.cx;
    const JS::CallArgs& args = call.args;
    bool ok = jsval_to_int32(cx, args[0], &h->width);
    ok = jsval_to_int32(cx, args[1], &h->length) && ok;
    ok = jsval_to_std_vector_float(cx, args[2], &h->samples) && ok;
    ok = call.number(3, &h->heightScale) && ok;
    ok = call.number(4, &h->minHeight) && ok;
    ok = call.number(5, &h->maxHeight) && ok;
    h->useFloatDatas = JS::ToBoolean(args[6]);
    h->flipQuadEdges = JS::ToBoolean(args[7]);
    h->useDiamondSubdivision = args.length() > 8 && JS::ToBoolean(args[8]);
    if (!ok || h->width < 0 || h->length < 0) return false;
    const long long needed = static_cast<long long>(h->width) * h->length;
    if (needed > static_cast<long long>(h->samples.size())) {
        *why = "a " + std::to_string(h->width) + " x " + std::to_string(h->length) +
               " height field needs " + std::to_string(needed) + " values, the list holds " +
               std::to_string(h->samples.size()) + ": one a point of the grid, row by row";
        return false;
    }
    if (!h->useFloatDatas) {
        // Byte samples are what the engine reads then: one per height, clamped.
        h->bytes.resize(static_cast<size_t>(needed));
        for (size_t i = 0; i < h->bytes.size(); ++i) {
            const float v = std::min(255.0f, std::max(0.0f, h->samples[i]));
            h->bytes[i] = static_cast<unsigned char>(std::lround(v));
        }
    }
    return true;
}

bool js_mosaic_physics3d_Physics3dShape_createHeightfield(JSContext* cx, unsigned argc, JS::Value* vp) {
    Physics3DCall<Physics3DShape> call(cx, argc, vp, "js_mosaic_physics3d_Physics3DShape_createHeightfield",
                                       "js_mosaic_physics3d_Physics3dShape_createHeightfield");
    if (argc != 8 && argc != 9) return call.wrongCount();
    Physics3DHeightfield h;
    std::string why;
    if (!physics3dHeightfieldArguments(call, &h, &why))
        return why.empty() ? call.badArguments() : call.refuse(why);
    return call.answer(Physics3DShape::createHeightfield(h.width, h.length, h.data(), h.heightScale, h.minHeight,
                                                         h.maxHeight, h.useFloatDatas, h.flipQuadEdges,
                                                         h.useDiamondSubdivision));
}

bool js_mosaic_physics3d_Physics3dShape_initHeightfield(JSContext* cx, unsigned argc, JS::Value* vp) {
    Physics3DCall<Physics3DShape> call(cx, argc, vp, "js_mosaic_physics3d_Physics3DShape_initHeightfield",
                                       "js_mosaic_physics3d_Physics3dShape_initHeightfield");
    if (!call.self) return call.noNative();
    if (argc != 8 && argc != 9) return call.wrongCount();
    Physics3DHeightfield h;
    std::string why;
    if (!physics3dHeightfieldArguments(call, &h, &why))
        return why.empty() ? call.badArguments() : call.refuse(why);
    call.args.rval().setBoolean(call.self->initHeightfield(h.width, h.length, h.data(), h.heightScale, h.minHeight,
                                                           h.maxHeight, h.useFloatDatas, h.flipQuadEdges,
                                                           h.useDiamondSubdivision));
    return true;
}

// ---------------------------------------------------------------- callbacks and queries

bool jsb_mosaic_Physics3DObject_setCollisionCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* function = "jsb_mosaic_Physics3DObject_setCollisionCallback";
    Physics3DCall<Physics3DObject> call(cx, argc, vp, function, function);
    if (!call.self) return call.noNative();
    if (argc != 2) return call.wrongCount(2);
    JS::HandleValue callback = call.args[0];
    // null takes the callback away; a callback that is no function could
    // only fail at every collision.
    if (callback.isNull()) {
        call.self->setCollisionCallback(nullptr);
        call.args.rval().setUndefined();
        return true;
    }
    if (!callback.isObject() || !JS::IsCallable(&callback.toObject())) return call.badArguments();
    JSObject* target = call.args[1].isObject() ? &call.args[1].toObject() : nullptr;
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, target, callback, call.args.thisv());
    call.self->setCollisionCallback([cx, wrapper](const Physics3DCollisionInfo& info) {
        // After a host reset the context this was made in is gone.
        if (!wrapper->isLiveIn(cx)) return;
        JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedValueArray<1> argv(cx);
        argv[0].set(Physics3DCollisionInfo_to_jsval(cx, info));
        JS::RootedValue rval(cx);
        // A failing callback is reported there and does not stop the step.
        jsbBindingInvokeCallback(cx, *wrapper, argv, &rval);
    });
    call.args.rval().setUndefined();
    return true;
}

bool js_mosaic_physics3d_Physics3DWorld_rayCast(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* function = "js_mosaic_physics3d_Physics3DWorld_rayCast";
    Physics3DCall<Physics3DWorld> call(cx, argc, vp, function, function);
    if (!call.self) return call.noNative();
    if (argc < 2) return call.wrongCount(2);
    Vec3 start, end;
    const bool startOk = jsval_to_vec3(cx, call.args[0], &start);
    const bool endOk = jsval_to_vec3(cx, call.args[1], &end);
    if (!startOk || !endOk) return call.badArguments();
    Physics3DWorld::HitResult result;
    if (!call.self->rayCast(start, end, &result)) {
        call.args.rval().setBoolean(false);
        return true;
    }
    call.args.rval().set(Physics3DWorld_HitResult_to_jsval(cx, result));
    return true;
}

// ---------------------------------------------------------------- registration

}  // namespace

void js_mosaic_physics3d_register_manual(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    if (!get_or_create_js_obj(cx, global, "jsb", &ns) || !ns) return;
    const unsigned attrs = JSPROP_READONLY | JSPROP_PERMANENT;
    JS::RootedObject ctor(cx), proto(cx);
    if (jsbScriptClass(cx, ns, "PhysicsSprite3D", &ctor, &proto))
        jsb_define_native(cx, ctor, "create", js_mosaic_PhysicsSprite3D_create, 2, attrs);
    if (jsbScriptClass(cx, ns, "Physics3DRigidBody", &ctor, &proto))
        jsb_define_native(cx, ctor, "create", js_mosaic_physics3d_Physics3DRigidBody_create, 1, attrs);
    if (jsbScriptClass(cx, ns, "Physics3DShape", &ctor, &proto)) {
        jsb_define_native(cx, ctor, "createMesh", js_mosaic_physics3d_Physics3dShape_createMesh, 2, attrs);
        jsb_define_native(cx, ctor, "createHeightfield", js_mosaic_physics3d_Physics3dShape_createHeightfield, 8,
                          attrs);
        jsb_define_native(cx, proto, "initMesh", js_mosaic_physics3d_Physics3dShape_initMesh, 2, attrs);
        jsb_define_native(cx, proto, "initHeightfield", js_mosaic_physics3d_Physics3dShape_initHeightfield, 8,
                          attrs);
    }
    if (jsbScriptClass(cx, ns, "Physics3DObject", &ctor, &proto))
        jsb_define_native(cx, proto, "setCollisionCallback", jsb_mosaic_Physics3DObject_setCollisionCallback, 2,
                          attrs);
    if (jsbScriptClass(cx, ns, "Physics3DWorld", &ctor, &proto))
        jsb_define_native(cx, proto, "rayCast", js_mosaic_physics3d_Physics3DWorld_rayCast, 2, attrs);
    if (JS_IsExceptionPending(cx)) ScriptingCore::getInstance()->reportPendingException(cx);
}

}  // namespace mosaic
