#pragma once

// The argument and result kinds of the "gl" functions, chosen by the C type
// of the OpenGL ES parameter (GLenum/GLuint/GLbitfield: u, GLint/GLsizei: i,
// GLfloat: f, GLboolean: b, const GLchar*: s) or, for the members that hand
// OpenGL ES memory, by a view kind. One wrapper counts, converts every
// argument, and calls; an adapter (a function of this layer) may refuse the
// call by returning false, after it checked sizes against the views.

#include "engine/platform/GLCallRouting.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include <jsapi.h>
#include <js/Conversions.h>

#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {
namespace gljs {

extern const char* const kGlFunctionsFile;
extern const char* const kGlManualFile;

// The "jsb: ERROR" line and the message in the log, the message raised
// unless an exception is pending. False.
bool glReport(JSContext* cx, const char* file, int line, const char* function, const char* message);

// Any ArrayBufferView, read in place (or a stable copy of a small one).
struct GlView {
    const void* data = nullptr;
    GLsizei bytes = 0;
};
// A view OpenGL ES writes into: its own memory, taken at the call.
struct GlOutView {
    JSObject* view = nullptr;
    GLsizei bytes = 0;
};
// Float32 or Int32 elements: a typed array of that type or a plain array.
struct GlF32 {
    const GLfloat* data = nullptr;
    GLsizei count = 0;
};
struct GlI32 {
    const GLint* data = nullptr;
    GLsizei count = 0;
};

template <class T>
struct GlArg;
template <>
struct GlArg<GLuint> {
    static bool from(JSContext* cx, JS::HandleValue v, GLuint& out) { return jsval_to_uint32(cx, v, &out); }
};
template <>
struct GlArg<GLint> {
    static bool from(JSContext* cx, JS::HandleValue v, GLint& out) { return jsval_to_int32(cx, v, &out); }
};
template <>
struct GlArg<GLfloat> {
    static bool from(JSContext* cx, JS::HandleValue v, GLfloat& out) {
        double d;
        if (v.isNumber())
            d = v.toNumber();
        else if (!JS::ToNumber(cx, v, &d))
            return false;
        if (std::isnan(d)) return false;
        out = static_cast<GLfloat>(d);
        return true;
    }
};
template <>
struct GlArg<GLboolean> {
    static bool from(JSContext* cx, JS::HandleValue v, GLboolean& out) {
        unsigned short s;
        if (!jsval_to_ushort(cx, v, &s)) return false;
        out = static_cast<GLboolean>(s & 0xFF);
        return true;
    }
};
template <>
struct GlArg<const GLchar*> {
    static bool from(JSContext* cx, JS::HandleValue v, const GLchar*& out) { return jsval_to_charptr(cx, v, &out); }
};
template <>
struct GlArg<GlView> {
    static bool from(JSContext* cx, JS::HandleValue v, GlView& out) {
        GLvoid* data = nullptr;
        if (!JSB_get_arraybufferview_dataptr(cx, v, &out.bytes, &data)) return false;
        out.data = data;
        return true;
    }
};
template <>
struct GlArg<GlOutView> {
    static bool from(JSContext* cx, JS::HandleValue v, GlOutView& out) {
        GLvoid* ignored = nullptr;
        if (!JSB_get_arraybufferview_dataptr(cx, v, &out.bytes, &ignored)) return false;
        out.view = &v.toObject();
        return true;
    }
};
template <>
struct GlArg<GlF32> {
    static bool from(JSContext* cx, JS::HandleValue v, GlF32& out) {
        void* data = nullptr;
        if (!JSB_jsval_typedarray_to_dataptr(cx, v, &out.count, &data, js::Scalar::Float32)) return false;
        out.data = static_cast<const GLfloat*>(data);
        return true;
    }
};
template <>
struct GlArg<GlI32> {
    static bool from(JSContext* cx, JS::HandleValue v, GlI32& out) {
        void* data = nullptr;
        if (!JSB_jsval_typedarray_to_dataptr(cx, v, &out.count, &data, js::Scalar::Int32)) return false;
        out.data = static_cast<const GLint*>(data);
        return true;
    }
};

inline void glSetResult(JS::CallArgs& args, GLuint v) { args.rval().setNumber(v); }
inline void glSetResult(JS::CallArgs& args, GLint v) { args.rval().setInt32(v); }
inline void glSetResult(JS::CallArgs& args, GLboolean v) { args.rval().setInt32(v ? 1 : 0); }

template <class T>
using GlStorage = std::remove_cv_t<std::remove_reference_t<T>>;

// A GL entry point itself (not an adapter of ours, which routes its own
// calls): its call goes through the render thread's routing.
template <class F, class G>
constexpr bool glIsEntryPoint(F entryPoint, G fn) {
    if constexpr (std::is_same<F, G>::value) {
        return entryPoint == fn;
    } else {
        return false;
    }
}

template <class R, class... A, size_t... I>
bool glCallWith(JSContext* cx, JS::CallArgs& args, R (*fn)(A...), std::index_sequence<I...>, const char* function,
                bool entryPoint) {
    if (args.length() != sizeof...(A)) return glReport(cx, kGlFunctionsFile, __LINE__, function, "Invalid number of arguments");
    std::tuple<GlStorage<A>...> values{};
    bool ok = true;
    (void)std::initializer_list<int>{(ok = GlArg<GlStorage<A>>::from(cx, args[I], std::get<I>(values)) && ok, 0)...};
    if (!ok) return glReport(cx, kGlFunctionsFile, __LINE__, function, "Error processing arguments");
    if constexpr (std::is_same<R, bool>::value) {
        // An adapter: false when a size or a binding refuses the call.
        if (!fn(std::get<I>(values)...))
            return glReport(cx, kGlFunctionsFile, __LINE__, function, "Error processing arguments");
        args.rval().setUndefined();
    } else if constexpr (std::is_void<R>::value) {
        if (entryPoint) {
            ::mosaic::gl::call(fn, std::get<I>(values)...);
        } else {
            fn(std::get<I>(values)...);
        }
        args.rval().setUndefined();
    } else {
        glSetResult(args, entryPoint ? ::mosaic::gl::call(fn, std::get<I>(values)...) : fn(std::get<I>(values)...));
    }
    return true;
}

template <class R, class... A>
bool glCall(JSContext* cx, JS::CallArgs& args, R (*fn)(A...), const char* function, bool entryPoint) {
    return glCallWith(cx, args, fn, std::index_sequence_for<A...>{}, function, entryPoint);
}

template <class R, class... A>
constexpr unsigned glArity(R (*)(A...)) {
    return sizeof...(A);
}

}  // namespace gljs
}  // namespace mosaic
