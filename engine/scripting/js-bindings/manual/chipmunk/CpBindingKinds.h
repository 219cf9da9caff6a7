#pragma once

// The argument and result kinds of the Chipmunk bindings, chosen by the C
// type of the Chipmunk parameter, and the one wrapper template that every
// function on "cp" and every generated class method is an instance of.
//
// A table entry names a Chipmunk function (or a function computed here) and
// optionally a precondition, a set of handle arguments that may be null, and
// what the call does to the registry of live objects. The wrapper counts the
// arguments, converts all of them, checks each handle against the registry
// and the precondition, calls, and converts the result.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include <jsapi.h>
#include <js/Conversions.h>

#include <chipmunk/chipmunk.h>

#include "engine/scripting/js-bindings/manual/chipmunk/CpObjectRegistry.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"
#include "engine/scripting/js-bindings/manual/js_bindings_c_proxy.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {
namespace cpjs {

// Chipmunk's scalar crosses as a 32-bit float (the library computes in
// double; every value in and out is narrowed first).
inline double cpNarrow(double d) {
    if (std::isnan(d)) return d;
    if (d > FLT_MAX) return INFINITY;
    if (d < -FLT_MAX) return -INFINITY;
    return static_cast<double>(static_cast<float>(d));
}

enum class CpForm { Handles, Objects };

// What a refused whole-number argument is told.
constexpr const char* kCpNotInteger = "a whole number is NaN, infinite or no number at all";

template <class P>
struct CpPointerKind;
template <>
struct CpPointerKind<cpBody*> {
    static constexpr CpKind kind = CpKind::Body;
    static constexpr CpClassId cls = kCpBody;
};
template <>
struct CpPointerKind<cpShape*> {
    static constexpr CpKind kind = CpKind::Shape;
    static constexpr CpClassId cls = kCpShape;
};
template <>
struct CpPointerKind<cpConstraint*> {
    static constexpr CpKind kind = CpKind::Constraint;
    static constexpr CpClassId cls = kCpConstraint;
};
template <>
struct CpPointerKind<cpSpace*> {
    static constexpr CpKind kind = CpKind::Space;
    static constexpr CpClassId cls = kCpSpace;
};
template <>
struct CpPointerKind<cpArbiter*> {
    static constexpr CpKind kind = CpKind::Arbiter;
    static constexpr CpClassId cls = kCpArbiter;
};

// What an argument may be besides a live object of its kind.
struct CpArgRule {
    bool nullable = false;
    bool destroyedOk = false;
};

template <class T, class Enable = void>
struct CpArg;

template <>
struct CpArg<cpFloat> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, cpFloat& out, CpArgRule) {
        double d;
        if (v.isNumber()) {
            d = v.toNumber();
        } else if (!JS::ToNumber(cx, v, &d)) {
            return false;
        }
        out = cpNarrow(d);
        return true;
    }
};

template <>
struct CpArg<int> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, int& out, CpArgRule) {
        int32_t i;
        if (!jsval_to_int32(cx, v, &i)) return cpWhy(false, kCpNotInteger);
        out = i;
        return true;
    }
};

template <>
struct CpArg<cpBodyType> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, cpBodyType& out, CpArgRule) {
        int32_t i;
        if (!jsval_to_int32(cx, v, &i)) return cpWhy(false, kCpNotInteger);
        out = static_cast<cpBodyType>(i);
        return true;
    }
};

template <>
struct CpArg<unsigned int> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, unsigned int& out, CpArgRule) {
        uint32_t u;
        if (!jsval_to_uint32(cx, v, &u)) return cpWhy(false, kCpNotInteger);
        out = u;
        return true;
    }
};

// cpBool: the low byte of the 16-bit conversion, so 256 passes false.
template <>
struct CpArg<unsigned char> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, unsigned char& out, CpArgRule) {
        unsigned short s;
        if (!jsval_to_ushort(cx, v, &s)) return cpWhy(false, kCpNotInteger);
        out = static_cast<unsigned char>(s & 0xFF);
        return true;
    }
};

// Collision types and groups: pointer-wide integers crossing as decimal text.
template <>
struct CpArg<uintptr_t> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, uintptr_t& out, CpArgRule) {
        long l;
        if (!jsval_to_long(cx, v, &l)) return cpWhy(false, kCpNotInteger);
        out = static_cast<uintptr_t>(l);
        return true;
    }
};

template <>
struct CpArg<const char*> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, const char*& out, CpArgRule) {
        return jsval_to_charptr(cx, v, &out);
    }
};

template <>
struct CpArg<cpVect> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, cpVect& out, CpArgRule) {
        return jsval_to_cpVect(cx, v, &out);
    }
};
template <>
struct CpArg<cpBB> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, cpBB& out, CpArgRule) {
        return jsval_to_cpBB(cx, v, &out);
    }
};
template <>
struct CpArg<cpTransform> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, cpTransform& out, CpArgRule) {
        return jsval_to_cpTransform(cx, v, &out);
    }
};
template <>
struct CpArg<cpShapeFilter> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, cpShapeFilter& out, CpArgRule) {
        return jsval_to_cpShapeFilter(cx, v, &out);
    }
};

// A handle (function form) or an object of the kind's class (object form),
// naming a live object of the parameter's kind.
template <class P>
struct CpArg<P, std::enable_if_t<std::is_pointer<P>::value && !std::is_same<P, const char*>::value>> {
    template <CpForm F>
    static bool from(JSContext* cx, JS::HandleValue v, P& out, CpArgRule rule) {
        void* native = nullptr;
        if constexpr (F == CpForm::Handles) {
            if (!jsval_to_opaque(cx, v, &native)) return false;
        } else {
            jsb_c_proxy_s* proxy = nullptr;
            if (!jsval_to_c_class(cx, v, &native, &proxy))
                return cpWhy(false, "an argument is no cp object");
            if (!cpIsInstance(&v.toObject(), CpPointerKind<P>::cls))
                return cpWhy(false, "a cp object is of another kind");
        }
        if (!native) {
            if (!rule.nullable) return cpWhy(false, "a cp object is missing (a null handle)");
            out = nullptr;
            return true;
        }
        CpEntry* entry = cpRegistryFind(native);
        if (!entry)
            return cpWhy(false, "a cp object was freed (or the handle was made by no cp call)");
        if (entry->kind != CpPointerKind<P>::kind)
            return cpWhy(false, "a cp object is of another kind");
        if (entry->destroyed && !rule.destroyedOk) return cpWhy(false, "a cp object was destroyed");
        out = static_cast<P>(native);
        return true;
    }
};

// Results.
template <class R, class Enable = void>
struct CpRes;
template <>
struct CpRes<cpFloat> {
    template <CpForm F>
    static JS::Value to(JSContext*, cpFloat v) {
        return JS::DoubleValue(JS::CanonicalizeNaN(cpNarrow(v)));
    }
};
template <>
struct CpRes<int> {
    template <CpForm F>
    static JS::Value to(JSContext*, int v) {
        return JS::Int32Value(v);
    }
};
template <>
struct CpRes<cpBodyType> {
    template <CpForm F>
    static JS::Value to(JSContext*, cpBodyType v) {
        return JS::Int32Value(static_cast<int>(v));
    }
};
template <>
struct CpRes<unsigned char> {
    template <CpForm F>
    static JS::Value to(JSContext*, unsigned char v) {
        return JS::Int32Value(v);
    }
};
template <>
struct CpRes<unsigned int> {
    template <CpForm F>
    static JS::Value to(JSContext*, unsigned int v) {
        return JS::NumberValue(v);
    }
};
template <>
struct CpRes<uintptr_t> {
    template <CpForm F>
    static JS::Value to(JSContext* cx, uintptr_t v) {
        return long_to_jsval(cx, static_cast<long>(v));
    }
};
template <>
struct CpRes<cpVect> {
    template <CpForm F>
    static JS::Value to(JSContext* cx, cpVect v) {
        return cpVect_to_jsval(cx, v);
    }
};
template <>
struct CpRes<cpBB> {
    template <CpForm F>
    static JS::Value to(JSContext* cx, cpBB v) {
        return cpBB_to_jsval(cx, v);
    }
};
template <>
struct CpRes<cpTransform> {
    template <CpForm F>
    static JS::Value to(JSContext* cx, cpTransform v) {
        return cpTransform_to_jsval(cx, v);
    }
};
template <>
struct CpRes<cpShapeFilter> {
    template <CpForm F>
    static JS::Value to(JSContext* cx, cpShapeFilter v) {
        return cpShapeFilter_to_jsval(cx, v);
    }
};
template <class P>
struct CpRes<P, std::enable_if_t<std::is_pointer<P>::value>> {
    template <CpForm F>
    static JS::Value to(JSContext* cx, P v) {
        if constexpr (F == CpForm::Handles) {
            return opaque_to_jsval(cx, v);
        } else {
            return cpObjectFor(cx, v, CpPointerKind<P>::cls);
        }
    }
};

// --- Entry options -------------------------------------------------------------

struct CpNoPre {
    template <class... A>
    static bool check(A...) {
        return true;
    }
};

// What a call does to the registry. before() may refuse the call and
// after() what it made (the content account had no room: said in its line);
// the script is then told so.
struct CpNoEffect {
    template <class... A>
    static bool before(A...) {
        return true;
    }
    template <class R, class... A>
    static bool after(R, A...) {
        return true;
    }
};
// The result is a new object of its pointer's kind. A body or shape the
// account refuses is freed at once.
struct CpCreates {
    template <class... A>
    static bool before(A...) {
        return true;
    }
    template <class R, class... A>
    static bool after(R r, A...) {
        if constexpr (std::is_same<R, cpSpace*>::value) {
            cpRegistryAddSpace(r);
            return true;
        } else {
            if (cpRegistryAdd(r, CpPointerKind<R>::kind)) return true;
            if constexpr (std::is_same<R, cpBody*>::value) cpBodyFree(r);
            if constexpr (std::is_same<R, cpShape*>::value) cpShapeFree(r);
            if constexpr (std::is_same<R, cpConstraint*>::value) cpConstraintFree(r);
            return false;
        }
    }
};

// A shape's body changes: the registry counts the shape in its new body.
struct CpRelinksBody {
    template <class... A>
    static bool before(A...) {
        return true;
    }
    template <class R>
    static bool after(R, cpShape* shape, cpBody*) {
        cpRegistryRelinkBodies(shape);
        return true;
    }
};

// A shape enters a space: the pairs it makes there are charged first.
struct CpAddsShape {
    static bool before(cpSpace* space, cpShape* shape) { return cpChargeShapePairs(space, shape); }
    template <class R, class... A>
    static bool after(R, A...) {
        return true;
    }
};
// A shape leaves its space: its pairs are given back.
struct CpRemovesShape {
    template <class... A>
    static bool before(A...) {
        return true;
    }
    template <class R>
    static bool after(R, cpSpace*, cpShape* shape) {
        cpReleaseShapePairs(shape);
        return true;
    }
};

template <class Pre = CpNoPre, class Effect = CpNoEffect, unsigned NullMask = 0, unsigned DestroyedOkMask = 0>
struct CpOpts {
    using PreT = Pre;
    using EffectT = Effect;
    static constexpr unsigned nullMask = NullMask;
    static constexpr unsigned destroyedOkMask = DestroyedOkMask;
};

// --- The wrapper ----------------------------------------------------------------

// Parameters are held by value; a pointer to a const object is held as a
// plain pointer (the registry keys them alike).
template <class T, class Enable = void>
struct CpStorageOf {
    using type = std::remove_cv_t<std::remove_reference_t<T>>;
};
template <class T>
struct CpStorageOf<T*, std::enable_if_t<!std::is_same<std::remove_cv_t<T>, char>::value>> {
    using type = std::remove_cv_t<T>*;
};
template <class T>
using CpStorage = typename CpStorageOf<std::remove_cv_t<T>>::type;

// Converts every argument (the first parameter from `self` when given), in
// order and without stopping at a failure, then checks the precondition.
// A function of no arguments leaves cx and skip unused.
template <CpForm F, class Opts, class Tuple, size_t... I>
bool cpConvertAll([[maybe_unused]] JSContext* cx, const JS::CallArgs& args, Tuple& values, std::index_sequence<I...>,
                  void* self) {
    [[maybe_unused]] const unsigned skip = self ? 1u : 0u;
    bool ok = true;
    (void)std::initializer_list<int>{
        (ok = [&]() -> bool {
             using S = std::tuple_element_t<I, Tuple>;
             if (I == 0 && self) {
                 if constexpr (std::is_pointer<S>::value) std::get<I>(values) = static_cast<S>(self);
                 return true;
             }
             CpArgRule rule{((Opts::nullMask >> I) & 1u) != 0, ((Opts::destroyedOkMask >> I) & 1u) != 0};
             return CpArg<S>::template from<F>(cx, args[I - skip], std::get<I>(values), rule);
         }() && ok,
         0)...};
    return ok && Opts::PreT::check(std::get<I>(values)...);
}

template <CpForm F, class Opts, class R, class... A, size_t... I>
bool cpCallWith(JSContext* cx, JS::CallArgs& args, R (*fn)(A...), std::index_sequence<I...> seq, void* self,
                const char* file, const char* function) {
    const unsigned skip = self ? 1u : 0u;
    if (args.length() + skip != sizeof...(A))
        return cpReport(cx, file, __LINE__, function, "Invalid number of arguments");
    std::tuple<CpStorage<A>...> values{};
    cpRefusal() = nullptr;
    if (!cpConvertAll<F, Opts>(cx, args, values, seq, self))
        return cpReport(cx, file, __LINE__, function, cpRefusalText().c_str());
    if (!Opts::EffectT::before(std::get<I>(values)...)) return cpRefuseForContent(cx);
    if constexpr (std::is_void<R>::value) {
        fn(std::get<I>(values)...);
        Opts::EffectT::after(0, std::get<I>(values)...);
        args.rval().setUndefined();
    } else {
        R result = fn(std::get<I>(values)...);
        if (!Opts::EffectT::after(result, std::get<I>(values)...)) return cpRefuseForContent(cx);
        args.rval().set(CpRes<CpStorage<R>>::template to<F>(cx, result));
    }
    return true;
}

template <CpForm F, class Opts, class R, class... A>
bool cpCall(JSContext* cx, JS::CallArgs& args, R (*fn)(A...), void* self, const char* file, const char* function) {
    return cpCallWith<F, Opts>(cx, args, fn, std::index_sequence_for<A...>{}, self, file, function);
}

// A generated class method: the count, then `this`, then the call.
template <CpClassId Id, class Opts, class R, class... A>
bool cpMethod(JSContext* cx, unsigned argc, JS::Value* vp, R (*fn)(A...), const char* function) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() + 1 != sizeof...(A))
        return cpReport(cx, kCpClassesFile, __LINE__, function, "Invalid number of arguments");
    void* self = nullptr;
    if (!cpThisNative(cx, args, Id, kCpClassesFile, function, &self)) return false;
    return cpCall<CpForm::Objects, Opts>(cx, args, fn, self, kCpClassesFile, function);
}

// A generated constructor: the new object owns the new Chipmunk object.
template <CpClassId Id, class Opts, class R, class... A, size_t... I>
bool cpConstructWith(JSContext* cx, JS::CallArgs& args, R (*fn)(A...), std::index_sequence<I...> seq,
                     const char* function) {
    if (args.length() != sizeof...(A))
        return cpReport(cx, kCpClassesFile, __LINE__, function, "Invalid number of arguments");
    JS::RootedObject proto(cx, cpPrototype(Id));
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, cpClass(Id), proto));
    if (!obj) return false;
    std::tuple<CpStorage<A>...> values{};
    cpRefusal() = nullptr;
    if (!cpConvertAll<CpForm::Objects, Opts>(cx, args, values, seq, nullptr))
        return cpReport(cx, kCpClassesFile, __LINE__, function, cpRefusalText().c_str());
    if (!cpAdoptNew(cx, obj, fn(std::get<I>(values)...), CpPointerKind<R>::kind)) return false;
    args.rval().setObject(*obj);
    return true;
}

template <CpClassId Id, class Opts, class R, class... A>
bool cpConstruct(JSContext* cx, unsigned argc, JS::Value* vp, R (*fn)(A...), const char* function) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return cpConstructWith<Id, Opts>(cx, args, fn, std::index_sequence_for<A...>{}, function);
}

template <class R, class... A>
constexpr unsigned cpArity(R (*)(A...)) {
    return sizeof...(A);
}

}  // namespace cpjs
}  // namespace mosaic
