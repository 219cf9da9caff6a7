/*
 * Adds hand-written functions to 3D classes that are already registered: static ones on the
 * constructors under "jsb" and methods on the class prototypes. Each native checks its argument
 * count and, for methods, the native object behind `this`, then converts the arguments, calls the
 * engine and converts the result back. js_mosaic_3d_register_manual attaches them and has to run
 * after the classes are registered, since it looks them up. Sprite3D.createAsync completes later:
 * its callback and data value are kept in wrappers until manual3DAsyncDone runs.
 */
#include "engine/scripting/js-bindings/manual/3d/jsb_mosaic_3d_manual.h"

#include <memory>
#include <string>

#include <js/Array.h>

#include "engine/3d/Animation3D.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Terrain.h"
#include "engine/3d/TextureCube.h"
#include "engine/scripting/js-bindings/manual/3d/JSB_HeapValueWrapper.h"
#include "engine/scripting/js-bindings/manual/3d/jsb_3d_conversions.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

constexpr const char* kManual3DFile = "engine/scripting/js-bindings/manual/3d/jsb_mosaic_3d_manual";

// Raises a script error and returns false, so a native can fail in one return statement. The text
// is passed through "%s", so a percent sign in it is not read as a format.
bool manual3DRaise(JSContext* cx, const char* text) {
    JS_ReportErrorUTF8(cx, "%s", text);
    return false;
}

// Finds the native T behind the script's `this`. The result is null when `this` is not an object,
// as when a method is taken off its object and called bare, so callers test it before use.
template <class T>
T* manual3DThis(const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
}

// The completion of createAsync, on the main thread: the sprite and the
// data value go to the script callback, then the data lets go of its root.
void manual3DAsyncDone(JSContext* cx, const std::shared_ptr<JSFunctionWrapper>& fn, Sprite3D* sprite, void* param) {
    // Takes back the wrapper that createAsync allocated and sent through the engine as a void
    // pointer. This comes before the liveness test so that the early return frees it too. The
    // completion must run only once per wrapper.
    std::unique_ptr<JSB_HeapValueWrapper> data(static_cast<JSB_HeapValueWrapper*>(param));
    // The script context may have been reset while the model was loading, so cx must not be used
    // for any script call above this test.
    if (!fn->isLiveIn(cx)) return;
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    // The completion can arrive with no script running, so the global's realm is entered before
    // any script value is made.
    JSAutoRealm realm(cx, global);
    JS::RootedValueArray<2> argv(cx);
    argv[0].set(native_to_jsval<Sprite3D>(cx, sprite));
    argv[1].set(data ? data->get() : JS::UndefinedValue());
    JS::RootedValue rval(cx);
    // The callback's return value lands in rval and is ignored.
    jsbBindingInvokeCallback(cx, *fn, argv, &rval);
}

// Defines a native that scripts can neither overwrite nor delete. A null target gives false
// without raising an error, which is how a class that is not registered is skipped.
bool manual3DDefine(JSContext* cx, JS::HandleObject target, const char* name, JSNative fn, unsigned nargs) {
    return target && jsb_define_native(cx, target, name, fn, nargs, JSPROP_READONLY | JSPROP_PERMANENT);
}

}  // namespace

bool js_mosaic_Sprite3D_createAsync(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 4 && argc != 5) return manual3DRaise(cx, "wrong number of arguments");
    // The last three arguments are found relative to this offset. With 4 arguments it is 0, and
    // callback, target and data are args[1], args[2] and args[3]; with 5 it is 1, and they are
    // args[2], args[3] and args[4].
    const unsigned first = argc - 4;  // 1 with a texture path
    // Paths that do not convert stay empty: the load fails and the callback
    // still runs.
    std::string modelPath, texturePath;
    if (!jsval_to_std_string(cx, args[0], &modelPath)) modelPath.clear();
    if (argc == 5 && !jsval_to_std_string(cx, args[1], &texturePath)) texturePath.clear();
    // A conversion that left an exception pending ends the call here, before any wrapper is
    // allocated or load started.
    if (JS_IsExceptionPending(cx)) return false;

    // A target that is not an object becomes null instead of an error.
    JS::RootedObject target(cx, args[first + 2].isObject() ? &args[first + 2].toObject() : nullptr);
    // Shared, because the completion is a copyable function object: its copies all refer to this
    // one callback wrapper, which is freed with the last of them.
    auto fn = std::make_shared<JSFunctionWrapper>(cx, target, args[first + 1]);
    auto* data = new JSB_HeapValueWrapper(cx, args[first + 3]);
    auto done = [cx, fn](Sprite3D* sprite, void* param) { manual3DAsyncDone(cx, fn, sprite, param); };
    if (argc == 4)
        Sprite3D::createAsync(modelPath, done, data);
    else
        Sprite3D::createAsync(modelPath, texturePath, done, data);
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_Sprite3D_getAABB(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr const char* fn = "js_mosaic_Sprite3D_getAABB";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Sprite3D* sprite = manual3DThis<Sprite3D>(args);
    if (!sprite) return jsb_binding_report_suffix(cx, kManual3DFile, __LINE__, fn, " : Invalid Native Object");
    if (argc != 0) return manual3DRaise(cx, "wrong number of arguments");
    const AABB& box = sprite->getAABB();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    // Both vectors are made before any check; the test below treats a null from either as a
    // failure, together with a failed object allocation.
    JS::RootedValue min(cx, vec3_to_jsval(cx, box.min)), max(cx, vec3_to_jsval(cx, box.max));
    // Scripts can list min and max and assign to them, since JSPROP_READONLY is not set, but
    // cannot delete them.
    constexpr unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!obj || min.isNull() || max.isNull() || !JS_DefineProperty(cx, obj, "min", min, attrs) ||
        !JS_DefineProperty(cx, obj, "max", max, attrs))
        return jsb_binding_report_suffix(cx, kManual3DFile, __LINE__, fn, " : Error processing arguments");
    args.rval().setObject(*obj);
    return true;
}

// Returns the description of one vertex attribute by index. The native object is checked before
// the argument count, so a call with both wrong reports the native object.
bool js_mosaic_Mesh_getMeshVertexAttribute(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr const char* logged = "js_mosaic_Mesh_getMeshVertexAttribute";
    constexpr const char* name = "js_mosaic_3d_Mesh_getMeshVertexAttribute";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Mesh* mesh = manual3DThis<Mesh>(args);
    if (!mesh) {
        return jsb_binding_report(cx, kManual3DFile, __LINE__, logged,
                                  "js_mosaic_3d_Mesh_getMeshVertexAttribute : Invalid Native Object");
    }
    if (argc != 1) return jsb_binding_count_error(cx, name, argc, 1);
    int32_t index = 0;
    if (!jsval_to_int32(cx, args[0], &index)) {
        return jsb_binding_report(cx, kManual3DFile, __LINE__, logged,
                                  "js_mosaic_3d_Mesh_getMeshVertexAttribute : Error processing arguments");
    }
    // The engine reads any index it is given: outside the list is no attribute.
    if (index < 0 || index >= mesh->getMeshVertexAttribCount()) {
        args.rval().setNull();
        return true;
    }
    args.rval().set(vertexattrib_to_jsval(cx, mesh->getMeshVertexAttribute(index)));
    return true;
}

bool js_mosaic_CCTextureCube_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TextureCube* cube = manual3DThis<TextureCube>(args);
    if (!cube) return manual3DRaise(cx, "Invalid Native Object");
    if (argc != 4) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %u, was expecting %d", argc, 4);
        return false;
    }
    uint32_t values[4] = {0, 0, 0, 0};
    bool ok = true;
    // The conversion stands to the left of &&, so all four arguments are converted even after one
    // has failed, and ok stays false from the first failure on. The cube is changed only if all
    // four succeed.
    for (unsigned i = 0; i < 4; ++i) ok = jsval_to_uint32(cx, args[i], &values[i]) && ok;
    if (!ok) {
        return jsb_binding_report(cx, kManual3DFile, __LINE__, "js_mosaic_CCTextureCube_setTexParameters",
                                  "Error processing arguments");
    }
    Texture2D::TexParams params{values[0], values[1], values[2], values[3]};
    cube->setTexParameters(params);
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_Terrain_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) return manual3DRaise(cx, "wrong number of arguments");
    // Carries the record's own defaults into the conversion, which keeps them for an absent height
    // or scale.
    Terrain::TerrainData data;
    // The crack fix type used when the script passes only the terrain data.
    int32_t type = 1;
    bool ok = jsval_to_TerrainData(cx, args[0], &data);
    // The second argument is converted even if the first one failed; both results are combined
    // before the single check below.
    if (argc == 2) ok = jsval_to_int32(cx, args[1], &type) && ok;
    if (!ok) return jsb_binding_report(cx, kManual3DFile, __LINE__, "js_mosaic_Terrain_create", "Error processing arguments");
    Terrain* terrain = Terrain::create(data, static_cast<Terrain::CrackFixType>(type));
    args.rval().set(native_to_jsval<Terrain>(cx, terrain));
    return true;
}

bool js_mosaic_Terrain_getHeightData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return manual3DRaise(cx, "wrong number of arguments");
    Terrain* terrain = manual3DThis<Terrain>(args);
    if (!terrain) {
        return jsb_binding_report_suffix(cx, kManual3DFile, __LINE__, "js_mosaic_Terrain_getHeightData",
                                         " : Invalid Native Object");
    }
    args.rval().set(std_vector_float_to_jsval(cx, terrain->getHeightData()));
    return true;
}

// Returns the points for a model path as a script array of vectors, in the order the engine gives
// them. No points gives an empty array.
bool js_mosaic_Bundle3D_getTrianglesList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return manual3DRaise(cx, "wrong number of arguments");
    std::string path;
    if (!jsval_to_std_string(cx, args[0], &path)) {
        return jsb_binding_report(cx, kManual3DFile, __LINE__, "js_mosaic_Bundle3D_getTrianglesList",
                                  "Error processing arguments");
    }
    const std::vector<Vec3> points = Bundle3D::getTrianglesList(path);
    JS::RootedObject list(cx, JS::NewArrayObject(cx, points.size()));
    if (!list) return false;
    // One rooted value is reused for each point, so the new vector stays alive while JS_SetElement
    // stores it.
    JS::RootedValue point(cx);
    for (size_t i = 0; i < points.size(); ++i) {
        point = vec3_to_jsval(cx, points[i]);
        if (!JS_SetElement(cx, list, static_cast<uint32_t>(i), point)) return false;
    }
    args.rval().setObject(*list);
    return true;
}

bool js_mosaic_3d_Animation3D_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr const char* fn = "js_mosaic_3d_Animation3D_create";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) return jsb_binding_count_error_short(cx, fn);
    std::string path, name;
    bool ok = jsval_to_std_string(cx, args[0], &path);
    // With one argument the name stays empty and is passed on to the engine that way.
    if (argc == 2) ok = jsval_to_std_string(cx, args[1], &name) && ok;
    if (!ok) return jsb_binding_report_suffix(cx, kManual3DFile, __LINE__, fn, " : Error processing arguments");
    Animation3D* animation = Animation3D::create(path, name);
    // An animation that could not be created is returned as null, not raised as an error, so
    // scripts have to test the result.
    if (!animation) {
        args.rval().setNull();
        return true;
    }
    // A cached animation keeps the script object it already has.
    JSObject* obj = jsb_ref_autoreleased_get_or_create_jsobject(cx, animation, js_get_type_from_native(animation),
                                                                "mosaic::Animation3D");
    args.rval().set(JS::ObjectOrNullValue(obj));
    return true;
}

// Attaches the natives above to the classes under "jsb". A constructor or prototype that is not
// found is passed over without a message, so running this before class registration would leave
// its functions undefined.
void js_mosaic_3d_register_manual(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    if (!get_or_create_js_obj(cx, global, "jsb", &ns) || !ns) return;
    // Looks up a constructor by its script name; a missing or non-object property gives null,
    // which manual3DDefine skips.
    auto ctorOf = [&](const char* name, JS::MutableHandleObject out) {
        JS::RootedValue v(cx);
        out.set(JS_GetProperty(cx, ns, name, &v) && v.isObject() ? &v.toObject() : nullptr);
    };
    // Finds a prototype by native type instead of by script name, again giving null for a type
    // that is not registered.
    auto protoOf = [&](js_type_class* type, JS::MutableHandleObject out) { out.set(type ? type->proto.get() : nullptr); };
    JS::RootedObject target(cx);
    ctorOf("Sprite3D", &target);
    manual3DDefine(cx, target, "createAsync", js_mosaic_Sprite3D_createAsync, 4);
    ctorOf("Terrain", &target);
    manual3DDefine(cx, target, "create", js_mosaic_Terrain_create, 2);
    ctorOf("Animation3D", &target);
    manual3DDefine(cx, target, "create", js_mosaic_3d_Animation3D_create, 2);
    ctorOf("Bundle3D", &target);
    manual3DDefine(cx, target, "getTrianglesList", js_mosaic_Bundle3D_getTrianglesList, 1);
    // From here on the targets are prototypes, so the functions become methods of instances; those
    // above were defined on the constructors themselves.
    protoOf(js_get_type_class<Sprite3D>(), &target);
    manual3DDefine(cx, target, "getAABB", js_mosaic_Sprite3D_getAABB, 0);
    protoOf(js_get_type_class<Mesh>(), &target);
    manual3DDefine(cx, target, "getMeshVertexAttribute", js_mosaic_Mesh_getMeshVertexAttribute, 1);
    protoOf(js_get_type_class<TextureCube>(), &target);
    manual3DDefine(cx, target, "setTexParameters", js_mosaic_CCTextureCube_setTexParameters, 4);
    protoOf(js_get_type_class<Terrain>(), &target);
    manual3DDefine(cx, target, "getHeightData", js_mosaic_Terrain_getHeightData, 0);
    // The results of the definitions are not checked one by one. An exception left by a lookup or
    // definition is reported here, since this function returns nothing that could tell its caller.
    if (JS_IsExceptionPending(cx)) ScriptingCore::getInstance()->reportPendingException(cx);
}

}  // namespace mosaic
