#pragma once

// The binding toolkit: a bound class is declared once, as a table, and the
// templates here do the rest (argument counting, conversion, overload
// choice, the class check of object arguments, the error texts, the result
// conversion through the proxies, construction, "ctor" and "_ctor",
// registration and the extend snippet).
//
//   void js_mosaic_Node_register(BindingContext& ctx) {
//       ctx.cls<Node>("cc", "Node")
//           .constructor()
//           .extendable()
//           .method("setPosition", overloads(
//               [](Node& n, const Vec2& p) { n.setPosition(p); },
//               [](Node& n, float x, float y) { n.setPosition(x, y); }))
//           .method("setRotationX", "setRotationSkewX", &Node::setRotationSkewX)
//           .method("removeChild", defaults(&Node::removeChild, true))
//           .staticMethod("create", &Node::create);
//   }
//
// Error texts are built from the table (module prefix, native class name,
// native method name) only when an error is raised; the call path does no
// allocation, no lookup by name and no string building.
//
// The rules every binding follows, in one place:
//  - instance methods find `this` through its proxy and check its class
//    ("<fn> : Invalid Native Object", logged) before the argument count;
//  - one form: every count from the required to the full parameter count
//    is taken, missing trailing arguments get the table's defaults; another
//    count raises "<fn> : wrong number of arguments: %d, was expecting %d"
//    (statics and overload sets: "<fn> : wrong number of arguments");
//  - all arguments of a form are converted, then a failure is reported once
//    ("<fn> : Error processing arguments", logged); in an overload set the
//    first failed conversion moves on to the next form;
//  - an object argument without a native fails at once ("Invalid Native
//    Object", logged); a native of another class is a failed conversion;
//  - a conversion that throws (a throwing valueOf) stops the call: the
//    script sees that exception and no second error.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

#include <jsapi.h>
#include <js/Conversions.h>
#include <js/Object.h>

#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/EventAcceleration.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/FontDefinition.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_object_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {

// ---------------------------------------------------------------------------
// Module policy: what differs between the binding modules.

struct BindingModule {
    // Prefix of every native's name, so of every error text ("js_mosaic_").
    const char* prefix;
    // Source file named in the first log line of the logged errors.
    const char* sourceFile;
    // Qualifier of the root names ("mosaic::" -> "mosaic::Node").
    const char* qualifier;
    // `new` without a "_ctor" hook still yields a usable object: the plain
    // init() runs on the new native. Widgets are unusable uninitialised
    // (their renderers are made by init), and nothing else would make them.
    bool initialisesUnhookedObjects = false;
};

// The core module: js_mosaic_*, "engine/scripting/js-bindings/auto/jsb_mosaic_auto".
extern const BindingModule kJsbCoreModule;

// ---------------------------------------------------------------------------
// Error paths (built only when raising).

// The logged form: "jsb: ERROR: File %s: Line: %d, Function: %s", then the
// text, both through mosaic::log; the text is raised unless an exception is
// pending. Returns false.
bool jsb_binding_report(JSContext* cx, const char* sourceFile, int line, const char* function, const char* text);
// While one lives on this thread, the logged form is raised but not
// logged: `new X(args)` tries the class's initialisers in turn, and only
// what it finally refuses is the script's error.
class JsbUnloggedReports {
public:
    JsbUnloggedReports();
    ~JsbUnloggedReports();
    JsbUnloggedReports(const JsbUnloggedReports&) = delete;
    JsbUnloggedReports& operator=(const JsbUnloggedReports&) = delete;
};
// "<function><suffix>" in the logged form.
bool jsb_binding_report_suffix(JSContext* cx, const char* sourceFile, int line, const char* function,
                               const char* suffix);
// "<function> : wrong number of arguments: %d, was expecting %d", raised
// always, not logged.
bool jsb_binding_count_error(JSContext* cx, const char* function, unsigned got, unsigned expected);
// "<function> : wrong number of arguments", raised always, not logged.
bool jsb_binding_count_error_short(JSContext* cx, const char* function);
struct JsbMethodInfo;
// The count error of a one-form function: the short text for statics (and
// what asks for it), else the long one naming `expected`.
bool jsb_binding_count_refused(JSContext* cx, const JsbMethodInfo& method, bool instance,
                               unsigned got, unsigned expected);

struct JsbMethodInfo;
// The first undefined argument of the call (0-based), or -1.
int jsb_binding_first_undefined(const JS::CallArgs& args);
// "<function> : Error processing arguments" in the logged form; when the
// argument at `failedAt` is undefined the text goes on to say which one:
// ": argument 2 of cc.Node.setPosition is undefined".
bool jsb_binding_report_arguments(JSContext* cx, int line, const JsbMethodInfo& method, const JS::CallArgs& args,
                                  int failedAt);
// The short count text of an overload set; when the count fits a form and
// an argument is undefined, it goes on to say which one.
bool jsb_binding_count_error_forms(JSContext* cx, const JsbMethodInfo& method, const JS::CallArgs& args,
                                   uint32_t acceptedCounts);

// Refusing constructors, alike in every module: `new` of a class that only
// stands for natives made elsewhere raises the catchable
// "TypeError: <ns>.<Class> cannot be constructed with new", the class named
// as the script spells it. Returns false.
bool jsb_refuse_construction(JSContext* cx, const char* scriptName);
// The constructor of every bound class that refuses `new`: names the class
// from the constructor it was called through.
bool js_mosaic_no_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
// The script name of the class whose constructor was called: through its
// prototype's registry record, else the constructor's own name.
std::string jsb_refused_class_name(JSContext* cx, const JS::CallArgs& args);
// Remembers the script name ("cc.ActionInterval") of a registered class,
// which js_mosaic_no_constructor looks up; kept until host cleanup.
void jsb_name_script_class(const JSClass* clasp, const std::string& scriptName);
// The name given to jsb_name_script_class, or null.
const char* jsb_script_class_name(const JSClass* clasp);

// Calls obj._ctor(args) when obj has a "_ctor" (own or inherited). False
// when the call failed: the exception stays pending for the caller to
// propagate, never swallowed behind a success.
bool jsb_call_ctor_hook(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args);

// ---------------------------------------------------------------------------
// Per-call context handed to the conversions.

struct JsbMethodInfo;

struct JsbCallContext {
    JSContext* cx;
    const JS::CallArgs& args;
    const JsbMethodInfo& method;
};

enum class JsbConv { Ok, Failed, Abort };

// What every native record knows about itself. Lives from registration to
// host cleanup (the function objects point at it).
struct JsbMethodInfo {
    // Out of line: each record type's own constructor and destructor then
    // only call them.
    JsbMethodInfo();
    virtual ~JsbMethodInfo();
    std::string function;  // "js_mosaic_Node_setRotationSkewX"
    std::string scriptMethod;  // "setRotationX": what scripts call it
    // The class as scripts name it ("cc.Node"; the class record's), for
    // the error of a call that failed without one.
    const char* scriptOwner = nullptr;
    const char* sourceFile = "";
    const char* declaredType = nullptr;  // class key of created results (their root name)
    bool shortCountText = false;   // statics and overload sets
    bool newObjectResult = false;  // "new T" results (creation functions)
    // A making: a creation function or a create..., init... or ctor
    // (jsb_names_a_making).
    bool making = false;
    // The argument counts a call may have: bit n for n arguments (the
    // script reference lists them).
    uint32_t acceptedCounts = 0;
};

// The bits of the counts from `min` to `max` arguments.
constexpr uint32_t jsb_binding_count_bits(unsigned min, unsigned max) {
    uint32_t bits = 0;
    for (unsigned n = min; n <= max && n < 32; ++n) bits |= uint32_t(1) << n;
    return bits;
}

// The accepted argument counts of a function the toolkit bound (see
// JsbMethodInfo::acceptedCounts); false for any other function.
bool jsb_binding_accepted_counts(JSObject* function, uint32_t* counts);

// The root name registered for a class key (the qualified class name the
// table gave), or the key itself.
const char* jsb_binding_root_name(const char* typeName);

// ---------------------------------------------------------------------------
// Argument conversions, by the parameter's decayed type.

template <class T, class Enable = void>
struct JsbArg {
    // A type without a conversion: the form always fails.
    using Storage = T;
    static JsbConv from(JsbCallContext&, JS::HandleValue, Storage&) { return JsbConv::Failed; }
    static T& pass(Storage& s) { return s; }
};

template <class T, bool (*Fn)(JSContext*, JS::HandleValue, T*)>
struct JsbArgBool {
    using Storage = T;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        return Fn(c.cx, v, &out) ? JsbConv::Ok : JsbConv::Failed;
    }
    static T& pass(Storage& s) { return s; }
};

template <>
struct JsbArg<bool> {
    using Storage = bool;
    static JsbConv from(JsbCallContext&, JS::HandleValue v, Storage& out) {
        out = JS::ToBoolean(v);
        return JsbConv::Ok;
    }
    static bool pass(Storage& s) { return s; }
};

// A number as every binding reads one, the tables' and the hand-written
// natives' alike: its numeric reading (JS::ToNumber), refused when that is
// NaN ("a", undefined, {}) or when the reading threw. The output is left
// alone on failure.
inline bool jsb_arg_number(JSContext* cx, JS::HandleValue v, double* out) {
    double d;
    if (v.isNumber()) {
        d = v.toNumber();
    } else if (!JS::ToNumber(cx, v, &d)) {
        return false;
    }
    if (std::isnan(d)) return false;
    *out = d;
    return true;
}

template <class T>
struct JsbArg<T, std::enable_if_t<std::is_floating_point<T>::value>> {
    using Storage = T;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        double d;
        if (!jsb_arg_number(c.cx, v, &d)) return JsbConv::Failed;
        out = static_cast<T>(d);
        return JsbConv::Ok;
    }
    static T pass(Storage& s) { return s; }
};

// Integers: int32 rules (truncated toward zero, clamped, NaN fails), then
// narrowed to the parameter's width.
template <class T>
struct JsbArgInt32 {
    using Storage = T;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        int32_t i;
        if (!jsval_to_int32(c.cx, v, &i)) return JsbConv::Failed;
        out = static_cast<T>(i);
        return JsbConv::Ok;
    }
    static T pass(Storage& s) { return s; }
};

template <>
struct JsbArg<int> : JsbArgInt32<int> {};
template <>
struct JsbArg<short> : JsbArgInt32<short> {};
template <>
struct JsbArg<signed char> : JsbArgInt32<signed char> {};
template <>
struct JsbArg<char> : JsbArgInt32<char> {};
template <>
struct JsbArg<unsigned char> : JsbArgInt32<unsigned char> {};
template <>
struct JsbArg<unsigned int> : JsbArgBool<unsigned int, jsval_to_uint32> {};
template <>
struct JsbArg<unsigned short> : JsbArgBool<unsigned short, jsval_to_ushort> {};
// long is ssize_t here: indices and counts.
template <>
struct JsbArg<long> : JsbArgBool<long, jsval_to_ssize> {};
// 64-bit integers are read from their decimal text, so that values beyond
// 2^53 survive; a value with no numeric reading ("a", undefined) is refused
// first, as any number is, rather than read as 0.
template <class T, bool (*Fn)(JSContext*, JS::HandleValue, T*)>
struct JsbArgText64 {
    using Storage = T;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        double reading;
        if (!jsb_arg_number(c.cx, v, &reading)) return JsbConv::Failed;
        return Fn(c.cx, v, &out) ? JsbConv::Ok : JsbConv::Failed;
    }
    static T pass(Storage& s) { return s; }
};
template <>
struct JsbArg<unsigned long> : JsbArgText64<unsigned long, jsval_to_ulong> {};
template <>
struct JsbArg<long long> : JsbArgText64<long long, jsval_to_long_long> {};

template <class T>
struct JsbArg<T, std::enable_if_t<std::is_enum<T>::value>> {
    using Storage = T;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        int32_t i;
        if (!jsval_to_int32(c.cx, v, &i)) return JsbConv::Failed;
        out = static_cast<T>(i);
        return JsbConv::Ok;
    }
    static T pass(Storage& s) { return s; }
};

template <>
struct JsbArg<std::string> : JsbArgBool<std::string, jsval_to_std_string> {};

// A const char* parameter gets the text of a string that lives until the
// engine call returns.
template <>
struct JsbArg<const char*> {
    using Storage = std::string;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        return jsval_to_std_string(c.cx, v, &out) ? JsbConv::Ok : JsbConv::Failed;
    }
    static const char* pass(Storage& s) { return s.c_str(); }
};

template <>
struct JsbArg<Vec2> : JsbArgBool<Vec2, jsval_to_vec2> {};
template <>
struct JsbArg<Vec3> : JsbArgBool<Vec3, jsval_to_vec3> {};
template <>
struct JsbArg<Vec4> : JsbArgBool<Vec4, jsval_to_vec4> {};
template <>
struct JsbArg<Quaternion> : JsbArgBool<Quaternion, jsval_to_quaternion> {};
// Sizes and rectangles read their fields as numbers do: a field without a
// numeric reading ({width: "a"}, a missing height) refuses, as a point's does.
bool jsb_arg_size(JSContext* cx, JS::HandleValue v, Size* out);
bool jsb_arg_rect(JSContext* cx, JS::HandleValue v, Rect* out);
template <>
struct JsbArg<Size> : JsbArgBool<Size, jsb_arg_size> {};
template <>
struct JsbArg<Rect> : JsbArgBool<Rect, jsb_arg_rect> {};
template <>
struct JsbArg<AffineTransform> : JsbArgBool<AffineTransform, jsval_to_ccaffinetransform> {};
template <>
struct JsbArg<Mat4> : JsbArgBool<Mat4, jsval_to_matrix> {};
template <>
struct JsbArg<Color3B> : JsbArgBool<Color3B, jsval_to_cccolor3b> {};
template <>
struct JsbArg<Color4B> : JsbArgBool<Color4B, jsval_to_cccolor4b> {};
template <>
struct JsbArg<Color4F> : JsbArgBool<Color4F, jsval_to_cccolor4f> {};
template <>
struct JsbArg<BlendFunc> : JsbArgBool<BlendFunc, jsval_to_blendfunc> {};
template <>
struct JsbArg<Acceleration> : JsbArgBool<Acceleration, jsval_to_ccacceleration> {};
template <>
struct JsbArg<FontDefinition> : JsbArgBool<FontDefinition, jsval_to_FontDefinition> {};
template <>
struct JsbArg<Value> : JsbArgBool<Value, jsval_to_ccvalue> {};
template <>
struct JsbArg<ValueMap> : JsbArgBool<ValueMap, jsval_to_ccvaluemap> {};
template <>
struct JsbArg<ValueVector> : JsbArgBool<ValueVector, jsval_to_ccvaluevector> {};
template <>
struct JsbArg<ValueMapIntKey> : JsbArgBool<ValueMapIntKey, jsval_to_ccvaluemapintkey> {};
template <>
struct JsbArg<std::vector<std::string>> : JsbArgBool<std::vector<std::string>, jsval_to_std_vector_string> {};
template <>
struct JsbArg<std::vector<int>> : JsbArgBool<std::vector<int>, jsval_to_std_vector_int> {};
template <>
struct JsbArg<std::vector<float>> : JsbArgBool<std::vector<float>, jsval_to_std_vector_float> {};
template <>
struct JsbArg<std::vector<Vec2>> : JsbArgBool<std::vector<Vec2>, jsval_to_std_vector_vec2> {};
template <>
struct JsbArg<std::map<std::string, std::string>>
    : JsbArgBool<std::map<std::string, std::string>, jsval_to_std_map_string_string> {};

template <class E>
struct JsbArg<Vector<E*>> {
    using Storage = Vector<E*>;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        return jsval_to_ccvector<E*>(c.cx, v, &out) ? JsbConv::Ok : JsbConv::Failed;
    }
    static Storage& pass(Storage& s) { return s; }
};

// "<fn> : Invalid Native Object" for an object argument, logged, with the
// note of jsb_freed_native_note when it applies.
bool jsbBindingReportNoNative(JsbCallContext& c, const JS::Value& argument);
// "<fn> : Invalid Native Object" for the call's `this`, logged, with the
// note of jsb_freed_native_note when it applies.
bool jsbBindingReportNoThis(JsbCallContext& c);

// Pointers to bound classes: null passes, an object without a native is
// reported at once, a native of another class fails the conversion.
template <class E>
struct JsbArg<E*, std::enable_if_t<std::is_class<E>::value>> {
    using Storage = E*;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        switch (jsval_to_native<std::remove_const_t<E>>(c.cx, v, const_cast<std::remove_const_t<E>**>(&out))) {
            case JsbObjectArg::Ok: return JsbConv::Ok;
            case JsbObjectArg::Failed: return JsbConv::Failed;
            case JsbObjectArg::NoNative: break;
        }
        jsbBindingReportNoNative(c, v);
        return JsbConv::Abort;
    }
    static E* pass(Storage& s) { return s; }
};

// A pointer parameter that the engine uses at once (a touch to locate, the
// sprites of an initialiser): null is a failed conversion ("Error processing
// arguments", or the next form of an overload set), never a null pointer
// handed on. Parameter type `JsbNonNull<Touch>`, the native in .ptr.
template <class E>
struct JsbNonNull {
    E* ptr;
    operator E*() const { return ptr; }
};

template <class E>
struct JsbArg<JsbNonNull<E>> {
    using Storage = E*;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        if (v.isNull()) return JsbConv::Failed;
        return JsbArg<E*>::from(c, v, out);
    }
    static JsbNonNull<E> pass(Storage& s) { return {s}; }
};

// A parameter that only has to be null or a bound object of any class, and
// is never read (a native out-parameter or a handle scripts cannot hold):
// an object without a native is reported, anything else fails.
struct JsbAnyBound {};

template <>
struct JsbArg<JsbAnyBound> {
    using Storage = JsbAnyBound;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage&) {
        if (v.isNull()) return JsbConv::Ok;
        if (!v.isObject()) return JsbConv::Failed;
        js_proxy* p = jsb_get_js_proxy(&v.toObject());
        if (p && p->native) return JsbConv::Ok;
        jsbBindingReportNoNative(c, v);
        return JsbConv::Abort;
    }
    static Storage& pass(Storage& s) { return s; }
};

// ---------------------------------------------------------------------------
// Result conversions, by the result's decayed type.

template <class T, class Enable = void>
struct JsbRet {
    // A type without a conversion (a std::function result): null.
    static JS::Value to(JSContext*, const T&, const JsbMethodInfo*) { return JS::NullValue(); }
};

template <class T, JS::Value (*Fn)(JSContext*, const T&)>
struct JsbRetByRef {
    static JS::Value to(JSContext* cx, const T& v, const JsbMethodInfo*) { return Fn(cx, v); }
};

template <>
struct JsbRet<bool> {
    static JS::Value to(JSContext*, bool v, const JsbMethodInfo*) { return JS::BooleanValue(v); }
};
template <class T>
struct JsbRet<T, std::enable_if_t<std::is_floating_point<T>::value>> {
    static JS::Value to(JSContext*, T v, const JsbMethodInfo*) {
        double d = static_cast<double>(v);
        return std::isnan(d) ? JS::NaNValue() : JS::NumberValue(d);
    }
};
template <class T>
struct JsbRetInt32 {
    static JS::Value to(JSContext* cx, T v, const JsbMethodInfo*) { return int32_to_jsval(cx, int32_t(v)); }
};
template <>
struct JsbRet<int> : JsbRetInt32<int> {};
template <>
struct JsbRet<short> : JsbRetInt32<short> {};
template <>
struct JsbRet<signed char> : JsbRetInt32<signed char> {};
template <>
struct JsbRet<char> : JsbRetInt32<char> {};
template <>
struct JsbRet<unsigned char> : JsbRetInt32<unsigned char> {};
template <class T>
struct JsbRet<T, std::enable_if_t<std::is_enum<T>::value>> : JsbRetInt32<T> {};
template <>
struct JsbRet<unsigned int> {
    static JS::Value to(JSContext* cx, unsigned int v, const JsbMethodInfo*) { return uint32_to_jsval(cx, v); }
};
template <>
struct JsbRet<unsigned short> {
    static JS::Value to(JSContext* cx, unsigned short v, const JsbMethodInfo*) { return ushort_to_jsval(cx, v); }
};
template <>
struct JsbRet<long> {
    static JS::Value to(JSContext* cx, long v, const JsbMethodInfo*) { return ssize_to_jsval(cx, v); }
};
template <>
struct JsbRet<unsigned long> {
    static JS::Value to(JSContext* cx, unsigned long v, const JsbMethodInfo*) { return ulong_to_jsval(cx, v); }
};
template <>
struct JsbRet<long long> {
    static JS::Value to(JSContext* cx, long long v, const JsbMethodInfo*) { return long_long_to_jsval(cx, v); }
};
template <>
struct JsbRet<std::string> : JsbRetByRef<std::string, std_string_to_jsval> {};
template <>
struct JsbRet<const char*> {
    static JS::Value to(JSContext* cx, const char* v, const JsbMethodInfo*) {
        return v ? c_string_to_jsval(cx, v) : JS::NullValue();
    }
};
template <>
struct JsbRet<Vec2> : JsbRetByRef<Vec2, vec2_to_jsval> {};
template <>
struct JsbRet<Vec3> : JsbRetByRef<Vec3, vec3_to_jsval> {};
template <>
struct JsbRet<Vec4> : JsbRetByRef<Vec4, vec4_to_jsval> {};
template <>
struct JsbRet<Quaternion> : JsbRetByRef<Quaternion, quaternion_to_jsval> {};
template <>
struct JsbRet<Size> : JsbRetByRef<Size, ccsize_to_jsval> {};
template <>
struct JsbRet<Rect> : JsbRetByRef<Rect, ccrect_to_jsval> {};
template <>
struct JsbRet<AffineTransform> : JsbRetByRef<AffineTransform, ccaffinetransform_to_jsval> {};
template <>
struct JsbRet<Mat4> : JsbRetByRef<Mat4, matrix_to_jsval> {};
template <>
struct JsbRet<Color3B> : JsbRetByRef<Color3B, cccolor3b_to_jsval> {};
template <>
struct JsbRet<Color4B> : JsbRetByRef<Color4B, cccolor4b_to_jsval> {};
template <>
struct JsbRet<Color4F> : JsbRetByRef<Color4F, cccolor4f_to_jsval> {};
template <>
struct JsbRet<BlendFunc> : JsbRetByRef<BlendFunc, blendfunc_to_jsval> {};
template <>
struct JsbRet<Acceleration> : JsbRetByRef<Acceleration, ccacceleration_to_jsval> {};
// An acceleration handed to a callback by pointer becomes a plain object
// {x, y, z, timestamp}, as by value (it is no bound class).
template <>
struct JsbRet<Acceleration*> {
    static JS::Value to(JSContext* cx, const Acceleration* v, const JsbMethodInfo*) {
        return v ? ccacceleration_to_jsval(cx, *v) : JS::NullValue();
    }
};
template <>
struct JsbRet<FontDefinition> : JsbRetByRef<FontDefinition, FontDefinition_to_jsval> {};
template <>
struct JsbRet<Value> : JsbRetByRef<Value, ccvalue_to_jsval> {};
template <>
struct JsbRet<ValueMap> : JsbRetByRef<ValueMap, ccvaluemap_to_jsval> {};
template <>
struct JsbRet<ValueVector> : JsbRetByRef<ValueVector, ccvaluevector_to_jsval> {};
template <>
struct JsbRet<ValueMapIntKey> : JsbRetByRef<ValueMapIntKey, ccvaluemapintkey_to_jsval> {};
template <>
struct JsbRet<std::vector<std::string>> : JsbRetByRef<std::vector<std::string>, std_vector_string_to_jsval> {};
template <>
struct JsbRet<std::vector<float>> : JsbRetByRef<std::vector<float>, std_vector_float_to_jsval> {};

template <class E>
struct JsbRet<Vector<E*>> {
    static JS::Value to(JSContext* cx, const Vector<E*>& v, const JsbMethodInfo*) {
        return ccvector_to_jsval<E*>(cx, v);
    }
};
template <class E>
struct JsbRet<Map<std::string, E*>> {
    static JS::Value to(JSContext* cx, const Map<std::string, E*>& v, const JsbMethodInfo*) {
        return ccmap_string_key_to_jsval<E*>(cx, v);
    }
};

// A new script object for a creation result ("new T"): bound and rooted,
// the native neither retained nor autoreleased again.
JSObject* jsbBindingCreateResult(JSContext* cx, Ref* native, js_type_class* typeClass, const JsbMethodInfo* info);

template <class E>
struct JsbRet<E*, std::enable_if_t<std::is_class<E>::value>> {
    static JS::Value to(JSContext* cx, E* v, const JsbMethodInfo* info) {
        using Plain = std::remove_const_t<E>;
        Plain* native = const_cast<Plain*>(v);
        if (!native) return JS::NullValue();
        if constexpr (std::is_base_of<Ref, Plain>::value) {
            if (info && info->newObjectResult) {
                return JS::ObjectOrNullValue(
                    jsbBindingCreateResult(cx, native, js_get_type_from_native<Plain>(native), info));
            }
        }
        return native_to_jsval<Plain>(cx, native);
    }
};

// ---------------------------------------------------------------------------
// Callbacks: a script function becomes a std::function that calls it later
// (on the main thread, in the host's global); anything else an empty one.

template <class T>
JS::Value jsbBindingToValue(JSContext* cx, const T& v) {
    return JsbRet<std::decay_t<T>>::to(cx, v, nullptr);
}

bool jsbBindingInvokeCallback(JSContext* cx, JSFunctionWrapper& fn, JS::HandleValueArray args,
                              JS::MutableHandleValue rval);
// A callback whose arguments could not be made: reported (what the
// conversion threw, else a line saying so), and the function is not called.
void jsbBindingReportCallbackArguments(JSContext* cx);

template <class R, class... A>
struct JsbArg<std::function<R(A...)>> {
    using Storage = std::function<R(A...)>;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        if (!v.isObject() || !JS::IsCallable(&v.toObject())) {
            out = nullptr;
            return JsbConv::Ok;
        }
        JSObject* self = c.args.thisv().isObject() ? &c.args.thisv().toObject() : nullptr;
        auto wrapper = std::make_shared<JSFunctionWrapper>(c.cx, self, v, c.args.thisv());
        JSContext* cx = c.cx;
        out = [cx, wrapper](A... a) -> R {
            // After a host reset the context this was made in is gone: the
            // callback is silent, and cx must not be touched.
            if (!wrapper->isLiveIn(cx)) return R();
            JS::RootedValueVector argv(cx);
            // A conversion that fails may still hand back a value (null).
            const bool pendingBefore = JS_IsExceptionPending(cx);
            bool ok = (argv.append(jsbBindingToValue(cx, a)) && ...);
            if (!ok || (!pendingBefore && JS_IsExceptionPending(cx))) {
                jsbBindingReportCallbackArguments(cx);
                ok = false;
            }
            JS::RootedValue rval(cx);
            if (ok) ok = jsbBindingInvokeCallback(cx, *wrapper, argv, &rval);
            if constexpr (std::is_same<R, bool>::value) {
                return ok && JS::ToBoolean(rval);
            } else if constexpr (!std::is_void<R>::value) {
                return R();
            }
        };
        return JsbConv::Ok;
    }
    static Storage& pass(Storage& s) { return s; }
};

// A callback that the engine calls without testing it: a value that is not
// a function is a failed conversion ("Error processing arguments"), never an
// empty std::function that would throw std::bad_function_call later.
// Parameter type `const JsbRequiredCallback<bool(Node*)>&`, the function in .fn.
template <class Sig>
struct JsbRequiredCallback {
    std::function<Sig> fn;
};

template <class Sig>
struct JsbArg<JsbRequiredCallback<Sig>> {
    using Storage = JsbRequiredCallback<Sig>;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        if (!v.isObject() || !JS::IsCallable(&v.toObject())) return JsbConv::Failed;
        return JsbArg<std::function<Sig>>::from(c, v, out.fn);
    }
    static Storage& pass(Storage& s) { return s; }
};

// A pointer parameter of a class that has no script class (TextureAtlas,
// PhysicsBody): no script object can be of that class, so only null passes;
// an object without a native is reported as for any pointer, any other
// value is a failed conversion.
struct JsbNullOnly {};

template <>
struct JsbArg<JsbNullOnly> {
    using Storage = JsbNullOnly;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage&) {
        if (v.isNull()) return JsbConv::Ok;
        if (v.isObject()) {
            js_proxy* p = jsb_get_js_proxy(&v.toObject());
            if (!p || !p->native) {
                jsbBindingReportNoNative(c, v);
                return JsbConv::Abort;
            }
        }
        return JsbConv::Failed;
    }
    static JsbNullOnly pass(Storage& s) { return s; }
};

// ---------------------------------------------------------------------------
// Callable traits.

template <class... A>
struct JsbTypeList {};

template <class F, class = void>
struct JsbCallable;

template <class R, class... A>
struct JsbCallable<R (*)(A...), void> {
    using Ret = R;
    using Params = std::tuple<A...>;
    static constexpr bool isMember = false;
    using Class = void;
};
template <class R, class... A>
struct JsbCallable<R (*)(A...) noexcept, void> : JsbCallable<R (*)(A...)> {};

template <class C, class R, class... A>
struct JsbCallable<R (C::*)(A...), void> {
    using Ret = R;
    using Params = std::tuple<A...>;
    static constexpr bool isMember = true;
    using Class = C;
};
template <class C, class R, class... A>
struct JsbCallable<R (C::*)(A...) const, void> : JsbCallable<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct JsbCallable<R (C::*)(A...) noexcept, void> : JsbCallable<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct JsbCallable<R (C::*)(A...) const noexcept, void> : JsbCallable<R (C::*)(A...)> {};

template <class M>
struct JsbLambdaSignature;
template <class C, class R, class... A>
struct JsbLambdaSignature<R (C::*)(A...) const> {
    using Ret = R;
    using Params = std::tuple<A...>;
};
template <class C, class R, class... A>
struct JsbLambdaSignature<R (C::*)(A...)> {
    using Ret = R;
    using Params = std::tuple<A...>;
};

// Lambdas and function objects.
template <class F>
struct JsbCallable<F, std::void_t<decltype(&F::operator())>> {
    using Ret = typename JsbLambdaSignature<decltype(&F::operator())>::Ret;
    using Params = typename JsbLambdaSignature<decltype(&F::operator())>::Params;
    static constexpr bool isMember = false;
    using Class = void;
};

template <class Tuple>
struct JsbTupleTail;
template <class H, class... T>
struct JsbTupleTail<std::tuple<H, T...>> {
    using type = std::tuple<T...>;
};
template <>
struct JsbTupleTail<std::tuple<>> {
    using type = std::tuple<>;
};

template <class T>
using JsbDecay = std::decay_t<T>;

// ---------------------------------------------------------------------------
// Forms: one native signature. Instance forms get the native as `self`
// (a member function, or a callable whose first parameter is T& or T*).

enum class JsbRun { Called, NotTaken, Error };

// A list of values reached by position: the converted arguments of a call
// and the forms of an overload set. One member per entry, reached by name
// rather than through std::tuple's layers, which every form and overload
// set would instantiate again for each of its entries.
template <size_t I, class S>
struct JsbSlot {
    S value{};
};
template <class Indices, class... S>
struct JsbStorage;
template <size_t... I, class... S>
struct JsbStorage<std::index_sequence<I...>, S...> : JsbSlot<I, S>... {};

template <class... D>
struct JsbDefaults {
    std::tuple<D...> values;
};

template <class F, class... D>
struct JsbWithDefaults {
    F f;
    JsbDefaults<D...> defaults;
};

// One signature whose trailing parameters have defaults: every count from
// the required ones to all of them is taken.
template <class F, class... D>
JsbWithDefaults<std::decay_t<F>, std::decay_t<D>...> defaults(F&& f, D&&... d) {
    return {std::forward<F>(f), {std::tuple<std::decay_t<D>...>(std::forward<D>(d)...)}};
}

template <class... F>
struct JsbOverloads {
    JsbStorage<std::index_sequence_for<F...>, F...> forms;
};

// Several signatures behind one script name, tried in this order.
template <class... F>
JsbOverloads<std::decay_t<F>...> overloads(F&&... f) {
    return {{{std::forward<F>(f)}...}};
}

template <class F>
struct JsbNewObject {
    F f;
};
// The result is a newly made native ("new T"): always a new script object.
template <class F>
JsbNewObject<std::decay_t<F>> newObject(F&& f) {
    return {std::forward<F>(f)};
}

// A factory form (a constructor with arguments) converts missing arguments
// as undefined and leaves its result in jsbBindingFactoryOut().
struct JsbFactoryOut {
    void* native = nullptr;
};
JsbFactoryOut& jsbBindingFactoryOut();

// What a table callable without result returns when its converted arguments
// do not fit together: {true} is reported as a failed conversion ("Error
// processing arguments"; in an overload set the short count text), {false}
// succeeds with undefined.
struct JsbRefusal {
    bool refused;
};

// What a table callable returns when only the engine object's state can
// tell whether the call may go ahead (a sequence the object does not have,
// a reader with nothing to read): a null refusal passes the value on as the
// result; a refusal is raised as "<fn> : <refusal>" (logged), before
// anything has changed. JsbChecked<> for a callable without result. A
// refusal already said in its own line (the content account's) is raised
// unlogged, so a script that makes many past it adds no line each.
template <class R = void>
struct JsbChecked {
    const char* refusal = nullptr;
    R value{};
    bool said = false;
};
template <>
struct JsbChecked<void> {
    const char* refusal = nullptr;
    bool said = false;
};

template <class T>
struct JsbIsChecked : std::false_type {};
template <class R>
struct JsbIsChecked<JsbChecked<R>> : std::true_type {};

// "<function> : <reason>" in the logged form.
bool jsb_binding_report_refusal(JSContext* cx, const char* sourceFile, int line, const char* function,
                                const char* reason);

// One form of a bound function as the toolkit converts it: the count of
// arguments it needs and the parameter types (decayed) in order. For tools
// and tests that build calls from a class's table.
struct JsbFormShape {
    unsigned minArgs = 0;
    std::vector<const std::type_info*> params;
};

// The same, laid down at compile time: one constant table per form, read by
// describeForms (the only place that needs the types) out of line.
struct JsbFormTable {
    unsigned minArgs;
    unsigned count;
    const std::type_info* const* params;
};

template <class... P>
struct JsbParamTypes {
    // One more entry than parameters: a form without any still has an array.
    static constexpr const std::type_info* list[] = {&typeid(P)..., nullptr};
};
template <class Tuple>
struct JsbParamTypesOf;
template <class... P>
struct JsbParamTypesOf<std::tuple<P...>> : JsbParamTypes<std::decay_t<P>...> {};

template <class T, class F, bool Instance, class Defaults = JsbDefaults<>, bool Factory = false>
struct JsbForm {
    using Traits = JsbCallable<F>;
    using Ret = typename Traits::Ret;
    static constexpr bool selfIsParam = Instance && !Traits::isMember;
    using ScriptParams =
        std::conditional_t<selfIsParam, typename JsbTupleTail<typename Traits::Params>::type, typename Traits::Params>;
    static constexpr unsigned maxArgs = std::tuple_size<ScriptParams>::value;
    static constexpr unsigned defaultCount = std::tuple_size<decltype(Defaults::values)>::value;
    static_assert(defaultCount <= maxArgs, "more defaults than parameters");
    static constexpr unsigned minArgs = maxArgs - defaultCount;

    F f;
    Defaults defaults;

    static constexpr JsbFormTable table = {minArgs, maxArgs, JsbParamTypesOf<ScriptParams>::list};

    template <size_t I>
    using Param = JsbDecay<std::tuple_element_t<I, ScriptParams>>;

    template <size_t... I>
    static auto storageOf(std::index_sequence<I...>)
        -> JsbStorage<std::index_sequence<I...>, typename JsbArg<Param<I>>::Storage...>;
    using Storage = decltype(storageOf(std::make_index_sequence<maxArgs>()));

    bool accepts(unsigned argc) const { return argc >= minArgs && argc <= maxArgs; }

    // Overload: the first failed conversion abandons the form. Single: every
    // conversion runs, the failure is reported once.
    template <bool Overload>
    JsbRun run(JsbCallContext& c, T* self) {
        Storage storage;
        const unsigned argc = c.args.length();
        bool ok = true;
        bool abort = false;
        int failedAt = -1;
        convertAll<Overload>(c, storage, argc, ok, abort, failedAt, std::make_index_sequence<maxArgs>());
        if (abort) return JsbRun::Error;
        if (!ok) {
            // A conversion that threw: the script gets that exception.
            if (JS_IsExceptionPending(c.cx)) {
                if constexpr (!Overload) {
                    jsb_binding_report_suffix(c.cx, c.method.sourceFile, __LINE__, c.method.function.c_str(),
                                              " : Error processing arguments");
                }
                return JsbRun::Error;
            }
            if constexpr (Overload) {
                return JsbRun::NotTaken;
            } else {
                jsb_binding_report_arguments(c.cx, __LINE__, c.method, c.args, failedAt);
                return JsbRun::Error;
            }
        }
        return invoke<Overload>(c, self, storage, std::make_index_sequence<maxArgs>()) ? JsbRun::Called
                                                                                      : JsbRun::Error;
    }

private:
    template <bool Overload, size_t... I>
    void convertAll(JsbCallContext& c, Storage& storage, unsigned argc, bool& ok, bool& abort, int& failedAt,
                    std::index_sequence<I...>) {
        (void)argc;
        (void)failedAt;
        (convertOne<Overload, I>(c, storage, argc, ok, abort, failedAt), ...);
    }

    template <bool Overload, size_t I>
    void convertOne(JsbCallContext& c, Storage& storage, unsigned argc, bool& ok, bool& abort, int& failedAt) {
        if (abort) return;
        if (!ok && (Overload || JS_IsExceptionPending(c.cx))) return;
        auto& slot = storage.JsbSlot<I, typename JsbArg<Param<I>>::Storage>::value;
        if (I >= argc) {
            if constexpr (I >= minArgs) {
                slot = std::get<I - minArgs>(defaults.values);
                return;
            } else if constexpr (!Factory) {
                return;
            }
        }
        switch (JsbArg<Param<I>>::from(c, c.args.get(I), slot)) {
            case JsbConv::Ok: break;
            case JsbConv::Failed:
                if (ok) failedAt = int(I);
                ok = false;
                break;
            case JsbConv::Abort: abort = true; break;
        }
    }

    template <bool Overload, size_t... I>
    bool invoke(JsbCallContext& c, T* self, Storage& storage, std::index_sequence<I...>) {
        if constexpr (std::is_same<JsbDecay<Ret>, JsbRefusal>::value) {
            // The arguments converted but do not fit together (a count
            // beyond its list): reported as a failed conversion.
            JsbRefusal outcome =
                call(self, JsbArg<Param<I>>::pass(
                               storage.JsbSlot<I, typename JsbArg<Param<I>>::Storage>::value)...);
            if (outcome.refused) {
                if constexpr (Overload) {
                    jsb_binding_count_error_short(c.cx, c.method.function.c_str());
                } else {
                    jsb_binding_report_suffix(c.cx, c.method.sourceFile, __LINE__, c.method.function.c_str(),
                                              " : Error processing arguments");
                }
                return false;
            }
            c.args.rval().setUndefined();
        } else if constexpr (JsbIsChecked<JsbDecay<Ret>>::value) {
            auto outcome =
                call(self, JsbArg<Param<I>>::pass(
                               storage.JsbSlot<I, typename JsbArg<Param<I>>::Storage>::value)...);
            if (outcome.refusal) {
                if (outcome.said) {
                    JsbUnloggedReports unlogged;
                    jsb_binding_report_refusal(c.cx, c.method.sourceFile, __LINE__,
                                               c.method.function.c_str(), outcome.refusal);
                } else {
                    jsb_binding_report_refusal(c.cx, c.method.sourceFile, __LINE__,
                                               c.method.function.c_str(), outcome.refusal);
                }
                return false;
            }
            if constexpr (std::is_same<JsbDecay<Ret>, JsbChecked<void>>::value) {
                c.args.rval().setUndefined();
            } else {
                using Value = std::decay_t<decltype(outcome.value)>;
                c.args.rval().set(JsbRet<Value>::to(c.cx, outcome.value, &c.method));
            }
        } else if constexpr (Factory) {
            static_assert(std::is_convertible<Ret, T*>::value, "a constructor form returns the new native");
            T* made =
                call(self, JsbArg<Param<I>>::pass(
                               storage.JsbSlot<I, typename JsbArg<Param<I>>::Storage>::value)...);
            jsbBindingFactoryOut().native = made;
        } else if constexpr (std::is_void<Ret>::value) {
            call(self, JsbArg<Param<I>>::pass(
                           storage.JsbSlot<I, typename JsbArg<Param<I>>::Storage>::value)...);
            c.args.rval().setUndefined();
        } else {
            decltype(auto) result =
                call(self, JsbArg<Param<I>>::pass(
                               storage.JsbSlot<I, typename JsbArg<Param<I>>::Storage>::value)...);
            c.args.rval().set(JsbRet<JsbDecay<Ret>>::to(c.cx, result, &c.method));
        }
        return true;
    }

    template <class... A>
    decltype(auto) call(T* self, A&&... a) {
        if constexpr (!Instance) {
            return f(std::forward<A>(a)...);
        } else if constexpr (Traits::isMember) {
            return (self->*f)(std::forward<A>(a)...);
        } else {
            using First = std::tuple_element_t<0, typename Traits::Params>;
            if constexpr (std::is_pointer<std::remove_reference_t<First>>::value) {
                return f(self, std::forward<A>(a)...);
            } else {
                return f(*self, std::forward<A>(a)...);
            }
        }
    }
};

// Turns what the table wrote into a form type.
template <class T, bool Instance, class F, bool Factory = false>
struct JsbFormOf {
    using type = JsbForm<T, F, Instance, JsbDefaults<>, Factory>;
    static type make(F f, bool&) { return type{std::move(f), {}}; }
};
template <class T, bool Instance, class F, class... D, bool Factory>
struct JsbFormOf<T, Instance, JsbWithDefaults<F, D...>, Factory> {
    using type = JsbForm<T, F, Instance, JsbDefaults<D...>, Factory>;
    static type make(JsbWithDefaults<F, D...> w, bool&) { return type{std::move(w.f), std::move(w.defaults)}; }
};
template <class T, bool Instance, class F, bool Factory>
struct JsbFormOf<T, Instance, JsbNewObject<F>, Factory> {
    using Inner = JsbFormOf<T, Instance, F, Factory>;
    using type = typename Inner::type;
    static type make(JsbNewObject<F> w, bool& newObject) {
        newObject = true;
        return Inner::make(std::move(w.f), newObject);
    }
};

// ---------------------------------------------------------------------------
// Native records and the trampolines every bound function goes through.

struct JsbNativeRecord : JsbMethodInfo {
    virtual bool call(JSContext* cx, JS::CallArgs& args) = 0;
    // Appends the forms this function takes, in the order they are tried
    // (nothing for records that are not argument forms).
    void describeForms(std::vector<JsbFormShape>& out) const;
    // The forms' constant tables, in that order (none for the other records).
    const JsbFormTable* const* formTables = nullptr;
    unsigned formCount = 0;
};

// The record of the function being called (its reserved slot).
JsbNativeRecord* jsbBindingRecordOf(const JS::CallArgs& args);
bool jsbBindingTrampoline(JSContext* cx, unsigned argc, JS::Value* vp);

template <class T>
T* jsbBindingThis(JsbCallContext& c) {
    const JS::Value& thisv = c.args.thisv();
    if (thisv.isObject()) {
        if (T* self = jsb_proxy_native_as<T>(jsb_get_js_proxy(&thisv.toObject()))) return self;
    }
    jsbBindingReportNoThis(c);
    return nullptr;
}

template <class T, bool Instance, class Form>
struct JsbSingleRecord final : JsbNativeRecord {
    Form form;
    static constexpr const JsbFormTable* tables[] = {&Form::table};
    explicit JsbSingleRecord(Form f) : form(std::move(f)) {
        formTables = tables;
        formCount = 1;
    }
    bool call(JSContext* cx, JS::CallArgs& args) override {
        JsbCallContext c{cx, args, *this};
        T* self = nullptr;
        if constexpr (Instance) {
            self = jsbBindingThis<T>(c);
            if (!self) return false;
        }
        if (!form.accepts(args.length()))
            return jsb_binding_count_refused(cx, *this, Instance, args.length(), Form::minArgs);
        return form.template run<false>(c, self) == JsbRun::Called;
    }
};

template <class T, bool Instance, class... Forms>
struct JsbOverloadRecord final : JsbNativeRecord {
    JsbStorage<std::index_sequence_for<Forms...>, Forms...> forms;
    static constexpr const JsbFormTable* tables[] = {&Forms::table...};
    explicit JsbOverloadRecord(Forms... f) : forms{{std::move(f)}...} {
        formTables = tables;
        formCount = sizeof...(Forms);
    }
    bool call(JSContext* cx, JS::CallArgs& args) override {
        JsbCallContext c{cx, args, *this};
        T* self = nullptr;
        if constexpr (Instance) {
            self = jsbBindingThis<T>(c);
            if (!self) return false;
        }
        const JsbRun result = runForms(c, self, args.length(), std::index_sequence_for<Forms...>());
        if (result == JsbRun::Called) return true;
        if (result == JsbRun::Error) return false;
        return jsb_binding_count_error_forms(cx, *this, args, acceptedCounts);
    }
    // The first form that takes the count and converts its arguments runs.
    template <size_t... I>
    JsbRun runForms(JsbCallContext& c, T* self, unsigned argc, std::index_sequence<I...>) {
        JsbRun result = JsbRun::NotTaken;
        ((result == JsbRun::NotTaken && forms.JsbSlot<I, Forms>::value.accepts(argc)
              ? (void)(result = forms.JsbSlot<I, Forms>::value.template run<true>(c, self))
              : (void)0),
         ...);
        return result;
    }
    static constexpr unsigned minArgs() {
        unsigned m = ~0u;
        ((m = Forms::minArgs < m ? Forms::minArgs : m), ...);
        return m == ~0u ? 0 : m;
    }
};

// Field accessors.
template <class T, class M>
struct JsbFieldGetter final : JsbNativeRecord {
    M T::*member;
    explicit JsbFieldGetter(M T::*m) : member(m) {}
    bool call(JSContext* cx, JS::CallArgs& args) override {
        JsbCallContext c{cx, args, *this};
        T* self = jsbBindingThis<T>(c);
        if (!self) return false;
        args.rval().set(JsbRet<M>::to(cx, self->*member, this));
        return true;
    }
};

template <class T, class M>
struct JsbFieldSetter final : JsbNativeRecord {
    M T::*member;
    explicit JsbFieldSetter(M T::*m) : member(m) {}
    bool call(JSContext* cx, JS::CallArgs& args) override {
        JsbCallContext c{cx, args, *this};
        T* self = jsbBindingThis<T>(c);
        if (!self) return false;
        typename JsbArg<M>::Storage value{};
        JS::RootedValue v(cx, args.get(0));
        JsbConv r = JsbArg<M>::from(c, v, value);
        if (r == JsbConv::Abort) return false;
        if (r == JsbConv::Failed)
            return jsb_binding_report_suffix(cx, sourceFile, __LINE__, function.c_str(),
                                             " : Error processing new value");
        self->*member = JsbArg<M>::pass(value);
        args.rval().setUndefined();
        return true;
    }
};

// ---------------------------------------------------------------------------
// Per-class data of one registration run.

struct JsbClassRecord : JsbMethodInfo {
    std::string ctorFunction;  // "js_mosaic_Node_ctor"
    std::string qualifiedName;  // "mosaic::Node": the root name
    // A constructor with arguments: converts and allocates (null and false
    // after it reported an error). The "ctor" path has its own copy so that
    // its errors name the ctor function.
    std::unique_ptr<JsbNativeRecord> factory;
    std::unique_ptr<JsbNativeRecord> ctorFactory;
    // The native's plain init(), run when `new` or "ctor" finds no "_ctor".
    bool (*initialise)(void* native) = nullptr;
    // "ctor" answers its `this` rather than undefined.
    bool ctorReturnsThis = false;
    unsigned generation = 0;
    std::string scriptName;  // "cc.Node", what scriptOwner points at
    ~JsbClassRecord() override;
};

// Calls obj._ctor(args) when there is one, else rec->initialise on the
// native (when the class has it).
bool jsb_finish_construction(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args,
                             const JsbClassRecord* rec, void* native);

template <class T, class = void>
struct JsbHasPlainInit : std::false_type {};
template <class T>
struct JsbHasPlainInit<T, std::void_t<decltype(bool(std::declval<T&>().init()))>> : std::true_type {};

// Storage of the current registration run, freed at host cleanup.
unsigned jsbBindingGeneration();
void jsbBindingKeep(JsbMethodInfo* info);

template <class T>
struct JsbClassSlot {
    static JsbClassRecord* record;
};
template <class T>
JsbClassRecord* JsbClassSlot<T>::record = nullptr;

template <class T>
JsbClassRecord* jsbBindingClassRecord() {
    JsbClassRecord* r = JsbClassSlot<T>::record;
    return r && r->generation == jsbBindingGeneration() ? r : nullptr;
}

// The object `new` makes: of the native's dynamic class, with the
// prototype of new.target when a script class extends this one. A
// reference-counted native is rooted; the caller's reference stays the caller's.
JSObject* jsbBindingNewObjectFor(JSContext* cx, const JS::CallArgs& args, js_type_class* typeClass, void* native,
                                 bool isRef, const std::type_info* type, const char* rootName);

// What the construction paths need of a class, as plain functions on the
// native (a T* held as void*), so that the paths themselves are compiled
// once (BindingToolkit.cpp) rather than once for every bound class.
struct JsbNativeOps {
    void* (*makeDefault)();  // `new T()`, null when T has no default constructor
    js_type_class* (*typeOf)(void* native);
    Ref* (*asRef)(void* native);  // the native as a Ref (null when it is not one)
    void (*destroy)(void* native);  // deletes a native that is not reference counted
    void* (*fromRef)(Ref* ref);  // the Ref as a T (a T* as void*), null when it is no T
    const std::type_info* type;
    bool isRef;
};

template <class T>
const JsbNativeOps* jsbBindingNativeOps() {
    static const JsbNativeOps ops = {
        []() -> void* {
            if constexpr (std::is_default_constructible<T>::value) {
                return new (std::nothrow) T();
            } else {
                return nullptr;
            }
        },
        [](void* native) { return js_get_type_from_native<T>(static_cast<T*>(native)); },
        [](void* native) -> Ref* {
            if constexpr (std::is_base_of<Ref, T>::value) {
                return static_cast<T*>(native);
            } else {
                return nullptr;
            }
        },
        [](void* native) {
            if constexpr (!std::is_base_of<Ref, T>::value) delete static_cast<T*>(native);
        },
        [](Ref* ref) -> void* {
            if constexpr (std::is_base_of<Ref, T>::value) {
                return dynamic_cast<T*>(ref);
            } else {
                return nullptr;
            }
        },
        &typeid(T), std::is_base_of<Ref, T>::value};
    return &ops;
}

// `new` of a bound class, and the "ctor" row of an extendable one.
bool jsbBindingConstructWith(JSContext* cx, JS::CallArgs& args, JsbClassRecord* rec, const JsbNativeOps& ops);
bool jsbBindingCtorWith(JSContext* cx, JS::CallArgs& args, JsbClassRecord* rec, const JsbNativeOps& ops);

// The same from a JSNative's arguments: `slot` is the class's JsbClassSlot
// record (taken only when it is of the current registration run).
bool jsbBindingConstructFrom(JSContext* cx, unsigned argc, JS::Value* vp, JsbClassRecord* slot,
                             const JsbNativeOps& ops);
bool jsbBindingCtorFrom(JSContext* cx, unsigned argc, JS::Value* vp, JsbClassRecord* slot,
                        const JsbNativeOps& ops);

template <class T>
bool jsbBindingConstruct(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jsbBindingConstructFrom(cx, argc, vp, JsbClassSlot<T>::record,
                                   *jsbBindingNativeOps<T>());
}

template <class T>
void jsbBindingFinalize(JS::GCContext*, JSObject* obj) {
    // Only the object's own slot: the record went in the GC's weak sweep.
    delete JS::GetMaybePtrFromReservedSlot<T>(obj, 1);
}

template <class T>
const JSClassOps* jsbBindingFinalizeOps() {
    static const JSClassOps ops = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   jsbBindingFinalize<T>, nullptr, nullptr, nullptr};
    return &ops;
}

template <class T>
bool jsbBindingCtor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jsbBindingCtorFrom(cx, argc, vp, JsbClassSlot<T>::record, *jsbBindingNativeOps<T>());
}

// A constructor with arguments: the factory's forms convert the call's
// arguments (missing ones read as undefined, no count test).
template <class T, class Form>
struct JsbFactoryRecord final : JsbNativeRecord {
    Form form;
    explicit JsbFactoryRecord(Form f) : form(std::move(f)) {}
    bool call(JSContext* cx, JS::CallArgs& args) override;
};

// ---------------------------------------------------------------------------
// The table builder. Registration happens when the builder statement ends.

class BindingContext;

struct JsbPendingFunction {
    std::string name;
    JsbNativeRecord* record;
    unsigned nargs;
    bool isStatic;
};

struct JsbPendingField {
    std::string name;
    JsbNativeRecord* getter;
    JsbNativeRecord* setter;
};

enum class JsbConstructorKind { Refused, Standard };

struct JsbClassSpec {
    std::string ns;
    std::string scriptName;
    std::string nativeName;
    std::string qualifiedName;
    std::string classNameProperty;
    const char* scriptOwner = nullptr;  // the class record's scriptName
    const char* typeName = nullptr;
    const char* parentTypeName = nullptr;
    bool isRef = false;
    bool extendable = false;
    bool extendSnippet = false;
    JsbConstructorKind constructorKind = JsbConstructorKind::Refused;
    JSNative constructNative = nullptr;
    JSNative ctorNative = nullptr;
    const JSClassOps* classOps = nullptr;
    std::vector<JsbPendingFunction> functions;
    std::vector<JsbPendingField> fields;
    // Out of line, as is all the registration work below that does not
    // depend on the class: every bound class and method instantiates the
    // templates, so what they inline is compiled thousands of times.
    JsbClassSpec();
    ~JsbClassSpec();
};

// A new table: the names, the class record (kept until host cleanup) and
// the defaults of a class that refuses `new`.
JsbClassRecord* jsbBindingBeginClass(const BindingContext& ctx, JsbClassSpec& spec, const char* ns,
                                     const char* scriptName, const char* nativeName);
// Names a record "<prefix><Class>_<nativeMethod>", keeps it until host
// cleanup and adds it to the table as `scriptName`.
void jsbBindingAddFunction(const BindingContext& ctx, JsbClassSpec& spec, JsbNativeRecord* record,
                           const char* scriptName, const char* nativeName, unsigned nargs, bool isStatic);
// The getter and setter records of a field ("get_<name>", "set_<name>").
void jsbBindingAddField(const BindingContext& ctx, JsbClassSpec& spec, const char* name, JsbNativeRecord* getter,
                        JsbNativeRecord* setter);
// The constructor with arguments: `factory` serves `new`, `ctorFactory` the
// "ctor" row (so that its errors name the ctor function).
void jsbBindingSetFactories(const BindingContext& ctx, JsbClassSpec& spec, JsbClassRecord* record,
                            JsbNativeRecord* factory, JsbNativeRecord* ctorFactory, JSNative construct);

// Performs the registration of a finished table: the class, its functions,
// the prototype properties, the registry entry and the extend snippet.
js_type_class* jsbBindingRegister(BindingContext& ctx, JsbClassSpec& spec, JsbClassRecord* record);

// The default-constructed native of a class whose default constructor is
// protected: the shell adds nothing but the access, so the object is a T in
// all but its typeid, and the registry lookups by dynamic type fall back to
// T's own entry.
template <class T>
struct JsbDefaultMade final : T {
    JsbDefaultMade() {}
};

// What a table builder holds whatever its class, and the registration when
// the builder statement ends, compiled once (BindingToolkit.cpp) rather
// than once for every bound class.
class JsbClassBinderBase {
public:
    JsbClassBinderBase(const JsbClassBinderBase&) = delete;
    JsbClassBinderBase& operator=(const JsbClassBinderBase&) = delete;

    // Registers now (the destructor does it otherwise). The registry record,
    // or null when the class was registered already or registration failed.
    js_type_class* finish();

protected:
    JsbClassBinderBase(BindingContext& ctx, const char* ns, const char* scriptName,
                       const char* nativeName, const char* typeName, bool isRef,
                       const JSClassOps* classOps, JsbClassRecord** slot);
    ~JsbClassBinderBase();

    BindingContext& _ctx;
    JsbClassSpec _spec;
    JsbClassRecord* _record = nullptr;
    JsbClassRecord** _slot;  // the class's JsbClassSlot
    // The "ctor" row of a reference-counted class, taken when the class is
    // extendable and constructs with the standard constructor.
    JSNative _ctorNative = nullptr;
    bool _initialisesUnhooked = false;  // the module's initialisesUnhookedObjects
    bool _done = false;
};

template <class T>
class ClassBinder : public JsbClassBinderBase {
public:
    ClassBinder(BindingContext& ctx, const char* ns, const char* scriptName,
                const char* nativeName);

    // The class whose prototype this one's inherits from.
    template <class P>
    ClassBinder& parent() {
        static_assert(std::is_base_of<P, T>::value, "the parent is a base class");
        _spec.parentTypeName = jsb_type_name<P>();
        return *this;
    }
    // `new` with the default constructor (the standard constructor).
    // Engine classes that keep their default constructor protected (their
    // create functions are the engine's makers) get a JsbDefaultMade<T>.
    ClassBinder& constructor() {
        if constexpr (JsbHasPlainInit<T>::value) {
            if (_initialisesUnhooked)
                _record->initialise = [](void* native) { return bool(static_cast<T*>(native)->init()); };
        }
        if constexpr (std::is_default_constructible<T>::value) {
            _spec.constructorKind = JsbConstructorKind::Standard;
            _spec.constructNative = jsbBindingConstruct<T>;
            return *this;
        } else {
            return constructor([]() -> T* { return new (std::nothrow) JsbDefaultMade<T>(); });
        }
    }
    // `new` with arguments: a callable (Args...) -> T* (or defaults(...) /
    // overloads(...) of such), e.g. [](int n) { return new (std::nothrow) X(n); }.
    template <class F>
    ClassBinder& constructor(F factory);
    // `new` refused with the catchable TypeError of js_mosaic_no_constructor.
    ClassBinder& noConstructor() {
        _spec.constructorKind = JsbConstructorKind::Refused;
        _spec.constructNative = js_mosaic_no_constructor;
        return *this;
    }
    // Script subclasses: the "ctor" row (when the class constructs) and the
    // extend snippet.
    ClassBinder& extendable() {
        if constexpr (std::is_base_of<Ref, T>::value) _ctorNative = jsbBindingCtor<T>;
        _spec.extendable = true;
        _spec.extendSnippet = true;
        return *this;
    }
    // The "ctor" row answers the object it was called on.
    ClassBinder& ctorReturnsThis() {
        _record->ctorReturnsThis = true;
        return *this;
    }
    // Only the extend snippet, without a "ctor" row.
    ClassBinder& extendSnippet() {
        _spec.extendSnippet = true;
        return *this;
    }
    // The prototype's _className when it is not the native class name.
    ClassBinder& classNameProperty(const char* name) {
        _spec.classNameProperty = name;
        return *this;
    }
    // The root name when it is not the module qualifier + native name.
    ClassBinder& qualifiedName(const char* name) {
        _spec.qualifiedName = name;
        return *this;
    }

    template <class F>
    ClassBinder& method(const char* scriptName, F form) {
        return method(scriptName, scriptName, std::move(form));
    }
    template <class F>
    ClassBinder& method(const char* scriptName, const char* nativeName, F form) {
        addFunction<true>(scriptName, nativeName, std::move(form), false);
        return *this;
    }
    template <class F>
    ClassBinder& staticMethod(const char* scriptName, F form) {
        return staticMethod(scriptName, scriptName, std::move(form));
    }
    template <class F>
    ClassBinder& staticMethod(const char* scriptName, const char* nativeName, F form) {
        addFunction<false>(scriptName, nativeName, std::move(form), true);
        return *this;
    }
    // A bound data field: a getter and a setter property.
    template <class M>
    ClassBinder& field(const char* name, M T::*member);

private:
    template <bool Instance, class F>
    void addFunction(const char* scriptName, const char* nativeName, F form, bool isStatic);
};

// What the register functions get: the context, the global object and the
// module policy.
class BindingContext {
public:
    BindingContext(JSContext* cx, JS::HandleObject global, const BindingModule& module = kJsbCoreModule)
        : _cx(cx), _global(cx, global), _module(module) {}

    template <class T>
    ClassBinder<T> cls(const char* ns, const char* scriptName, const char* nativeName = nullptr) {
        return ClassBinder<T>(*this, ns, scriptName, nativeName ? nativeName : scriptName);
    }

    JSContext* cx() const { return _cx; }
    JS::HandleObject global() const { return _global; }
    const BindingModule& module() const { return _module; }

private:
    JSContext* _cx;
    JS::RootedObject _global;
    const BindingModule& _module;
};

// ---------------------------------------------------------------------------
// Definitions of the builder.

// Only script-made natives are deleted by their object; a singleton whose
// destructor is private has no such objects.
template <class T>
const JSClassOps* jsbBindingClassOpsOf() {
    if constexpr (!std::is_base_of<Ref, T>::value && std::is_destructible<T>::value)
        return jsbBindingFinalizeOps<T>();
    else
        return nullptr;
}

template <class T>
ClassBinder<T>::ClassBinder(BindingContext& ctx, const char* ns, const char* scriptName,
                            const char* nativeName)
    : JsbClassBinderBase(ctx, ns, scriptName, nativeName, jsb_type_name<T>(),
                         std::is_base_of<Ref, T>::value, jsbBindingClassOpsOf<T>(),
                         &JsbClassSlot<T>::record) {}

// The record of one bound function and its declared argument count (the
// shortest form's): what a table's method and a hand-written native share.
struct JsbMadeRecord {
    JsbNativeRecord* record;
    unsigned nargs;
};

template <class T, bool Instance, class F>
struct JsbRecordMaker {
    static JsbMadeRecord make(F form, bool isStatic, const char* nativeName) {
        using Of = JsbFormOf<T, Instance, F>;
        bool newObject = false;
        auto made = Of::make(std::move(form), newObject);
        using Form = typename Of::type;
        auto* record = new JsbSingleRecord<T, Instance, Form>(std::move(made));
        record->shortCountText = isStatic;
        record->acceptedCounts = jsb_binding_count_bits(Form::minArgs, Form::maxArgs);
        // A creation function ("create...", one form, a Ref result) makes a new
        // script object for its result.
        using RetPlain = std::remove_cv_t<std::remove_pointer_t<JsbDecay<typename Form::Ret>>>;
        constexpr bool refResult = std::is_pointer<JsbDecay<typename Form::Ret>>::value &&
                                   std::is_base_of<Ref, RetPlain>::value;
        if constexpr (refResult) {
            if (newObject || (isStatic && std::strncmp(nativeName, "create", 6) == 0)) {
                record->newObjectResult = true;
                record->declaredType = jsb_type_name<RetPlain>();
            }
        }
        return {record, Form::minArgs};
    }
};

template <class T, bool Instance, class... F>
struct JsbRecordMaker<T, Instance, JsbOverloads<F...>> {
    using Record = JsbOverloadRecord<T, Instance, typename JsbFormOf<T, Instance, F>::type...>;
    template <size_t... I>
    static Record* build(JsbOverloads<F...>& set, std::index_sequence<I...>) {
        bool newObject = false;
        return new Record(JsbFormOf<T, Instance, F>::make(std::move(set.forms.JsbSlot<I, F>::value),
                                                          newObject)...);
    }
    static JsbMadeRecord make(JsbOverloads<F...> set, bool, const char*) {
        auto* record = build(set, std::index_sequence_for<F...>());
        record->shortCountText = true;
        record->newObjectResult = false;
        record->acceptedCounts = (jsb_binding_count_bits(JsbFormOf<T, Instance, F>::type::minArgs,
                                                         JsbFormOf<T, Instance, F>::type::maxArgs) |
                                  ...);
        return {record, Record::minArgs()};
    }
};

template <class T>
template <bool Instance, class F>
void ClassBinder<T>::addFunction(const char* scriptName, const char* nativeName, F form,
                                 bool isStatic) {
    const JsbMadeRecord made =
        JsbRecordMaker<T, Instance, F>::make(std::move(form), isStatic, nativeName);
    jsbBindingAddFunction(_ctx, _spec, made.record, scriptName, nativeName, made.nargs, isStatic);
}

template <class T>
template <class F>
ClassBinder<T>& ClassBinder<T>::constructor(F factory) {
    using Of = JsbFormOf<T, false, F, true>;
    bool newObject = false;
    auto* ctorRecord = new JsbFactoryRecord<T, typename Of::type>(Of::make(factory, newObject));
    auto* record = new JsbFactoryRecord<T, typename Of::type>(Of::make(std::move(factory), newObject));
    ctorRecord->acceptedCounts = record->acceptedCounts =
        jsb_binding_count_bits(Of::type::minArgs, Of::type::maxArgs);
    jsbBindingSetFactories(_ctx, _spec, _record, record, ctorRecord, jsbBindingConstruct<T>);
    return *this;
}

template <class T, class Form>
bool JsbFactoryRecord<T, Form>::call(JSContext* cx, JS::CallArgs& args) {
    // No count test: what is missing converts as undefined.
    JsbCallContext c{cx, args, *this};
    return form.template run<false>(c, nullptr) == JsbRun::Called;
}

template <class T>
template <class M>
ClassBinder<T>& ClassBinder<T>::field(const char* name, M T::*member) {
    jsbBindingAddField(_ctx, _spec, name, new JsbFieldGetter<T, M>(member), new JsbFieldSetter<T, M>(member));
    return *this;
}

// ---------------------------------------------------------------------------
// Hand-written natives through the toolkit. A native that a row table defines
// (jsb_mosaic_manual.cpp and its peers) declares its forms as a table's method
// does, and calls through them: it converts with the tables' conversions,
// refuses with their texts, and shows its forms to tools and tests
// (jsb_binding_record_of) like any bound function.
//
//   const JsbHandNative kNodeSetPosition = jsb_hand_method<Node>(
//       js_mosaic_CCNode_setPosition, {"js_mosaic_CCNode_setPosition", "cc.Node", "setPosition",
//       kFile}, overloads([](Node& n, const Vec2& p) { n.setPosition(p); },
//                 [](Node& n, float x, float y) { n.setPosition(x, y); }));
//   bool js_mosaic_CCNode_setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
//       return kNodeSetPosition.call(cx, argc, vp);
//   }
//
// Declared at namespace scope, so the record exists (and is listed) before
// any script runs; it lives as long as the program, holding no script value.

struct JsbHandNames {
    const char* function;      // "js_mosaic_CCNode_setPosition": the error texts' name
    const char* scriptOwner;   // "cc.Node"
    const char* scriptMethod;  // "setPosition"
    const char* sourceFile;    // named by the logged errors
};

struct JsbHandNative {
    JsbNativeRecord* record;
    bool call(JSContext* cx, unsigned argc, JS::Value* vp) const;
};

// Lists a hand-written native's record under its JSNative.
JsbHandNative jsb_declare_hand_native(JSNative native, const JsbHandNames& names,
                                      JsbMadeRecord made);

// An instance method of T (forms as ClassBinder::method takes them).
template <class T, class F>
JsbHandNative jsb_hand_method(JSNative native, const JsbHandNames& names, F form) {
    return jsb_declare_hand_native(
        native, names, JsbRecordMaker<T, true, F>::make(std::move(form), false, names.function));
}

// A static function (a namespace's or a class's), its forms plain callables.
template <class F>
JsbHandNative jsb_hand_static(JSNative native, const JsbHandNames& names, F form) {
    return jsb_declare_hand_native(
        native, names, JsbRecordMaker<void, false, F>::make(std::move(form), true, names.function));
}

// The record of a bound function: a table's (its reserved slot) or a
// declared hand-written native's; null for any other function.
const JsbNativeRecord* jsb_binding_record_of(JSObject* function);

}  // namespace mosaic
