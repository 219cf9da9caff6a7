#pragma once

// What the 3D physics class tables share: the module, the argument kinds that
// only these tables have, and the guard of the constraint methods that need
// a Bullet constraint.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/physics3d/physics3d_conversions.h"

namespace mosaic {

// js_mosaic_physics3d_*, "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto".
extern const BindingModule kJsbPhysics3DModule;

// A parameter no script value converts to (an output record, an opaque
// user pointer, a description scripts cannot express): its row always ends
// in "Error processing arguments" and never reaches the engine.
struct Physics3DNoConversion {};

// A point list (array of {x, y, z} or Float32Array of 3n).
struct Physics3DPoints {
    std::vector<Vec3> points;
};

template <>
struct JsbArg<Physics3DPoints> {
    using Storage = Physics3DPoints;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        return jsval_to_std_vector_vec3(c.cx, v, &out.points) ? JsbConv::Ok : JsbConv::Failed;
    }
    static Storage& pass(Storage& s) { return s; }
};

// The count that follows a point list: an int that must not exceed the
// list's length (the list is the first argument of the call).
struct Physics3DPointCount {
    int value = 0;
};

template <>
struct JsbArg<Physics3DPointCount> {
    using Storage = Physics3DPointCount;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        int32_t count = 0;
        if (!jsval_to_int32(c.cx, v, &count)) return JsbConv::Failed;
        const long long length = physics3d_point_list_length(c.cx, c.args.get(0));
        if (length >= 0 && (count < 0 || count > length)) {
            const std::string why =
                "the count " + std::to_string(count) +
                (count < 0 ? " is below 0"
                           : " passes the list's " + std::to_string(length) + " points") +
                ": give a count from 0 to the list's length";
            jsb_binding_report_refusal(c.cx, c.method.sourceFile, __LINE__,
                                       c.method.function.c_str(), why.c_str());
            return JsbConv::Abort;
        }
        if (count < 0 || length < 0 || count > length) return JsbConv::Failed;
        out.value = count;
        return JsbConv::Ok;
    }
    static Storage& pass(Storage& s) { return s; }
};

// A description record read from a plain object; never fails.
struct Physics3DBodyDescription {
    Physics3DRigidBodyDes des;
};

template <>
struct JsbArg<Physics3DBodyDescription> {
    using Storage = Physics3DBodyDescription;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        jsval_to_Physics3DRigidBodyDes(c.cx, v, &out.des);
        return JsbConv::Ok;
    }
    static Storage& pass(Storage& s) { return s; }
};

// A Bullet object argument. No script object stands for one, so every
// value finds nothing: null and bound objects of any class pass (and are
// never read as Bullet objects), an object without a native is reported.
using Physics3DBulletObject = JsbAnyBound;

// A constraint method that reads or writes the Bullet constraint: on a
// constraint made with `new` (which has none) it does nothing and answers
// the neutral value of its result.
template <auto Method, class C, class R, class... A>
auto physics3dNeedsBullet(R (C::*)(A...)) {
    return [](C& constraint, A... a) -> R {
        if (!constraint.getbtContraint()) return R();
        return (constraint.*Method)(a...);
    };
}

template <auto Method, class C, class R, class... A>
auto physics3dNeedsBullet(R (C::*)(A...) const) {
    return [](C& constraint, A... a) -> R {
        if (!constraint.getbtContraint()) return R();
        return (constraint.*Method)(a...);
    };
}

template <auto Method>
auto withBullet() {
    return physics3dNeedsBullet<Method>(Method);
}

// A vector a body's motion takes (a velocity, a force, an impulse, a torque,
// gravity, a factor, an inertia): three finite numbers. A NaN or infinite
// coordinate is refused naming it, where Bullet would carry it into the
// body and into every body it meets.
struct Physics3DMotionVec3 {
    Vec3 value;
};

bool physics3d_motion_vec3(JsbCallContext& c, JS::HandleValue v, Vec3* out);

template <>
struct JsbArg<Physics3DMotionVec3> {
    using Storage = Physics3DMotionVec3;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out);
    static Storage& pass(Storage& s) { return s; }
};

// The same for a number of the body's motion (a mass, a damping).
struct Physics3DMotionFloat {
    float value = 0.0f;
};

template <>
struct JsbArg<Physics3DMotionFloat> {
    using Storage = Physics3DMotionFloat;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out);
    static Storage& pass(Storage& s) { return s; }
};

template <class A>
struct Physics3DMotionArg {
    using type = A;
};
template <>
struct Physics3DMotionArg<const Vec3&> {
    using type = const Physics3DMotionVec3&;
};
template <>
struct Physics3DMotionArg<float> {
    using type = Physics3DMotionFloat;
};

template <class A>
decltype(auto) physics3dMotionValue(A&& a) {
    if constexpr (std::is_same<std::decay_t<A>, Physics3DMotionVec3>::value ||
                  std::is_same<std::decay_t<A>, Physics3DMotionFloat>::value)
        return (a.value);
    else
        return std::forward<A>(a);
}

// A body's method whose vectors and numbers must be finite.
template <auto Method, class C, class R, class... A>
auto physics3dFiniteOf(R (C::*)(A...)) {
    return [](C& self, typename Physics3DMotionArg<A>::type... a) -> R {
        return (self.*Method)(physics3dMotionValue(a)...);
    };
}

template <auto Method>
auto finiteMotion() {
    return physics3dFiniteOf<Method>(Method);
}

// A refusal whose text is made for this call (it names a world): kept until
// the next such refusal, as JsbChecked holds only a pointer.
inline JsbChecked<> physics3dRefusal(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return JsbChecked<>{kept.empty() ? nullptr : kept.c_str()};
}

}  // namespace mosaic
