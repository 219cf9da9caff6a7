#include "engine/scripting/js-bindings/manual/physics3d/physics3d_conversions.h"

#include <cmath>

#include <js/Array.h>
#include <js/experimental/TypedData.h>

#include "engine/physics3d/Physics3DShape.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_object_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"

namespace mosaic {

namespace {

// A property, false (with nothing pending) when absent or unreadable.
bool physics3dProperty(JSContext* cx, JS::HandleObject obj, const char* name, JS::MutableHandleValue out) {
    bool found = false;
    if (!JS_HasProperty(cx, obj, name, &found) || !found) {
        JS_ClearPendingException(cx);
        return false;
    }
    if (!JS_GetProperty(cx, obj, name, out)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return !out.isUndefined();
}

bool physics3dDefine(JSContext* cx, JS::HandleObject obj, const char* name, JS::HandleValue value) {
    return JS_DefineProperty(cx, obj, name, value, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

bool physics3dDefineVec3(JSContext* cx, JS::HandleObject obj, const char* name, const Vec3& v) {
    JS::RootedValue value(cx, vec3_to_jsval(cx, v));
    return !value.isNull() && physics3dDefine(cx, obj, name, value);
}

JS::Value physics3dObjectValue(JSContext* cx, Physics3DObject* object) {
    if (!object) return JS::NullValue();
    return native_to_jsval<Physics3DObject>(cx, object);
}

JSObject* physics3dFloat32Points(JS::HandleValue v, size_t* count, float** data) {
    if (!v.isObject()) return nullptr;
    size_t length = 0;
    bool shared = false;
    JSObject* typed = JS_GetObjectAsFloat32Array(&v.toObject(), &length, &shared, data);
    if (!typed) return nullptr;
    *count = length / 3;
    return typed;
}

}  // namespace

bool jsval_to_Physics3DRigidBodyDes(JSContext* cx, JS::HandleValue v, Physics3DRigidBodyDes* out) {
    if (!v.isObject()) return true;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue value(cx);
    if (physics3dProperty(cx, obj, "mass", &value)) {
        double mass = 0;
        // NaN is no number: the default stays.
        if (JS::ToNumber(cx, value, &mass) && !std::isnan(mass)) out->mass = float(mass);
        JS_ClearPendingException(cx);
    }
    if (physics3dProperty(cx, obj, "shape", &value) && value.isObject()) {
        // Only a bound shape counts: any other native is no shape.
        out->shape = jsb_proxy_native_as<Physics3DShape>(jsb_get_js_proxy(&value.toObject()));
    }
    if (physics3dProperty(cx, obj, "localInertia", &value)) {
        Vec3 inertia;
        out->localInertia = jsval_to_vec3(cx, value, &inertia) ? inertia : Vec3();
        JS_ClearPendingException(cx);
    }
    if (physics3dProperty(cx, obj, "originalTransform", &value)) {
        Mat4 transform;
        out->originalTransform = jsval_to_matrix(cx, value, &transform) ? transform : Mat4();
        JS_ClearPendingException(cx);
    }
    if (physics3dProperty(cx, obj, "disableSleep", &value)) out->disableSleep = JS::ToBoolean(value);
    return true;
}

long long physics3d_point_list_length(JSContext* cx, JS::HandleValue v) {
    size_t count = 0;
    float* data = nullptr;
    if (physics3dFloat32Points(v, &count, &data)) return static_cast<long long>(count);
    if (!v.isObject()) return -1;
    JS::RootedObject array(cx, &v.toObject());
    bool isArray = false;
    uint32_t length = 0;
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray || !JS::GetArrayLength(cx, array, &length)) {
        JS_ClearPendingException(cx);
        return -1;
    }
    return length;
}

bool jsval_to_std_vector_vec3(JSContext* cx, JS::HandleValue v, std::vector<Vec3>* out) {
    size_t count = 0;
    float* data = nullptr;
    if (physics3dFloat32Points(v, &count, &data)) {
        // Copied before anything can run script and move or detach the buffer.
        out->reserve(count);
        for (size_t i = 0; i < count; ++i) out->emplace_back(data[3 * i], data[3 * i + 1], data[3 * i + 2]);
        return true;
    }
    const long long length = physics3d_point_list_length(cx, v);
    if (length < 0) return false;
    JS::RootedObject array(cx, &v.toObject());
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < uint32_t(length); ++i) {
        Vec3 point;
        // A hole or a non-point ends the list as a failure: a sparse array of
        // length 2^32-1 must not fill memory with placeholders.
        if (!JS_GetElement(cx, array, i, &element) || !jsval_to_vec3(cx, element, &point)) return false;
        out->push_back(point);
    }
    return true;
}

JS::Value Physics3DCollisionInfo_to_jsval(JSContext* cx, const Physics3DCollisionInfo& info) {
    JS::RootedObject record(cx, JS_NewPlainObject(cx));
    if (!record) return JS::NullValue();
    JS::RootedValue a(cx, physics3dObjectValue(cx, info.objA));
    JS::RootedValue b(cx, physics3dObjectValue(cx, info.objB));
    JS::RootedObject points(cx, JS::NewArrayObject(cx, info.collisionPointList.size()));
    if (!points || !physics3dDefine(cx, record, "objA", a) || !physics3dDefine(cx, record, "objB", b))
        return JS::NullValue();
    uint32_t index = 0;
    for (const Physics3DCollisionInfo::CollisionPoint& p : info.collisionPointList) {
        JS::RootedObject point(cx, JS_NewPlainObject(cx));
        if (!point || !physics3dDefineVec3(cx, point, "localPositionOnA", p.localPositionOnA) ||
            !physics3dDefineVec3(cx, point, "localPositionOnB", p.localPositionOnB) ||
            !physics3dDefineVec3(cx, point, "worldPositionOnA", p.worldPositionOnA) ||
            !physics3dDefineVec3(cx, point, "worldPositionOnB", p.worldPositionOnB) ||
            !physics3dDefineVec3(cx, point, "worldNormalOnB", p.worldNormalOnB) ||
            !JS_DefineElement(cx, points, index++, point, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            return JS::NullValue();
        }
    }
    JS::RootedValue list(cx, JS::ObjectValue(*points));
    if (!physics3dDefine(cx, record, "collisionPointList", list)) return JS::NullValue();
    return JS::ObjectValue(*record);
}

JS::Value Physics3DWorld_HitResult_to_jsval(JSContext* cx, const Physics3DWorld::HitResult& result) {
    JS::RootedObject record(cx, JS_NewPlainObject(cx));
    if (!record || !physics3dDefineVec3(cx, record, "hitPosition", result.hitPosition) ||
        !physics3dDefineVec3(cx, record, "hitNormal", result.hitNormal)) {
        return JS::NullValue();
    }
    JS::RootedValue object(cx, JS::UndefinedValue());
    if (result.hitObj) {
        object = physics3dObjectValue(cx, result.hitObj);
        if (object.isNull()) return JS::NullValue();
    }
    if (!physics3dDefine(cx, record, "hitObj", object)) return JS::NullValue();
    return JS::ObjectValue(*record);
}

}  // namespace mosaic
