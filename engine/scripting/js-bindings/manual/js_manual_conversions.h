#pragma once

// The shared conversions between script values and native values. Every
// binding (generated or hand-written) converts its arguments with the
// jsval_to_* functions and its results with the *_to_jsval functions here.
//
// Two shapes:
//  - script to native: (context, value, pointer to the output) -> bool; true
//    means the output was written, on false it is left as it was unless the
//    function says otherwise;
//  - native to script: (context, native value) -> JS::Value, the null value
//    when the script value cannot be made. The result is unrooted: root it
//    (JS::RootedValue) before the next call into the runtime.
//
// The container conversions that need the native<->script object proxies
// (jsval_to_ccvector<T>, ccvector_to_jsval<T>, ccmap_string_key_to_jsval<T>)
// and the conversions of Ref-derived natives to and from their script objects
// live with the proxies, not here.
//
// Main thread only: the functions use the host's single context.

#include "engine/platform/GLCalls.h"
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <jsapi.h>
#include <js/ScalarType.h>

#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/scripting/js-bindings/manual/js_bindings_c_proxy.h"

namespace mosaic {

class Acceleration;
class OBB;
class Ray;
struct FontDefinition;
struct MeshVertexAttrib;
struct Uniform;

// ---------------------------------------------------------------------------
// Binding error report: logs "jsb: ERROR: File %s: Line: %d, Function: %s"
// and the message through mosaic::log, then raises the message as a script
// error unless an exception is already pending. Always returns false, so a
// conversion can `return jsb_conversion_report(...)`.
bool jsb_conversion_report(JSContext* cx, int line, const char* function, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
// The same report for any binding source file.
bool jsb_report_binding_error(JSContext* cx, const char* file, int line, const char* function, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 5, 6)))
#endif
    ;

// ---------------------------------------------------------------------------
// Numbers. NaN fails the conversion silently with the output untouched.
bool jsval_to_int32(JSContext* cx, JS::HandleValue v, int32_t* ret);
bool jsval_to_int(JSContext* cx, JS::HandleValue v, int* ret);
bool jsval_to_uint(JSContext* cx, JS::HandleValue v, unsigned int* ret);
bool jsval_to_uint32(JSContext* cx, JS::HandleValue v, uint32_t* ret);
bool jsval_to_uint16(JSContext* cx, JS::HandleValue v, uint16_t* ret);
bool jsval_to_ushort(JSContext* cx, JS::HandleValue v, unsigned short* ret);
// Sets *ret to 0 on failure.
bool jsval_to_ssize(JSContext* cx, JS::HandleValue v, ssize_t* ret);

// 64-bit integers travel as decimal text (values beyond 2^53 survive).
bool jsval_to_long(JSContext* cx, JS::HandleValue v, long* ret);
bool jsval_to_ulong(JSContext* cx, JS::HandleValue v, unsigned long* ret);
bool jsval_to_long_long(JSContext* cx, JS::HandleValue v, long long* ret);

JS::Value int32_to_jsval(JSContext* cx, int32_t number);
JS::Value uint32_to_jsval(JSContext* cx, uint32_t number);
JS::Value ushort_to_jsval(JSContext* cx, unsigned short number);
JS::Value ssize_to_jsval(JSContext* cx, ssize_t v);
JS::Value long_to_jsval(JSContext* cx, long number);
JS::Value ulong_to_jsval(JSContext* cx, unsigned long number);
JS::Value long_long_to_jsval(JSContext* cx, long long v);

// ---------------------------------------------------------------------------
// Strings (UTF-8 on the native side).

// The whole script string as UTF-8 (embedded NULs kept, lone surrogates as
// U+FFFD). False only when the runtime fails (out of memory).
bool jsb_string_to_utf8(JSContext* cx, JS::HandleString str, std::string* out);

// A string, or a number through the script's number-to-text rule.
bool jsval_to_std_string(JSContext* cx, JS::HandleValue v, std::string* ret);
// Any value through the script's ToString. The text belongs to an
// autoreleased __String and is valid until the current pool is cleared.
bool jsval_to_charptr(JSContext* cx, JS::HandleValue v, const char** ret);

// Whether the bytes are well-formed UTF-8: no overlong forms, surrogates,
// code points past U+10FFFF or cut sequences. A zero byte is a character.
bool jsb_is_valid_utf8(const char* bytes, size_t length);
// The one way text from outside (a peer, a file, the store, a service)
// becomes a script string: the length travels with the bytes, so a zero
// byte among them is kept like any other character. Null with nothing
// pending for ill-formed UTF-8; null with the runtime's exception pending
// when the string cannot be made.
JSString* jsb_utf8_to_string(JSContext* cx, const char* bytes, size_t length);

// The text of length bytes (to its first NUL when length is -1), through
// jsb_utf8_to_string; ill-formed UTF-8 gives the null value.
JS::Value c_string_to_jsval(JSContext* cx, const char* v, size_t length = static_cast<size_t>(-1));
JS::Value charptr_to_jsval(JSContext* cx, const char* str);
JS::Value std_string_to_jsval(JSContext* cx, const std::string& v);

// ---------------------------------------------------------------------------
// Native pointers, C-style handles and typed arrays.

// A pointer carried in a typed array of 8 bytes (two 32-bit words, high first).
bool jsval_to_opaque(JSContext* cx, JS::HandleValue vp, void** out);
JS::Value opaque_to_jsval(JSContext* cx, void* opaque);

// The native handle of an object of a C-style binding (and its record when
// out_proxy is given). False for a value without a C-proxy record.
bool jsval_to_c_class(JSContext* cx, JS::HandleValue vp, void** out_native, jsb_c_proxy_s** out_proxy = nullptr);
// The handle's one script object: found in the handle table, else made with
// the class and prototype (and recorded, not owning the handle).
JS::Value c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject object, const JSClass* klass,
                           const char* class_name);

// Typed-array data for the GL bindings, without a copy. A plain array of
// numbers is accepted for Float32, Int32 and Uint32: its elements are
// converted into storage that stays valid until the current autorelease pool
// is cleared.
bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue vp, GLsizei* count, void** data,
                                     js::Scalar::Type t);
// Any ArrayBufferView; *count is its length in bytes.
bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue vp, GLsizei* count, GLvoid** data);

// ---------------------------------------------------------------------------
// Holders.

// A script string held as UTF-8 text. A null context means the host's.
class JSStringWrapper {
public:
    JSStringWrapper();
    explicit JSStringWrapper(JSString* str, JSContext* cx = nullptr);
    explicit JSStringWrapper(JS::Value val, JSContext* cx = nullptr);
    ~JSStringWrapper();

    JSStringWrapper(const JSStringWrapper&) = delete;
    JSStringWrapper& operator=(const JSStringWrapper&) = delete;

    void set(JSString* str, JSContext* cx = nullptr);
    // A non-string value empties the wrapper.
    void set(JS::Value val, JSContext* cx = nullptr);
    // The held text, or "" when empty; valid until the next set.
    const char* get();

private:
    char* _buffer = nullptr;
};

// A script function kept for a later call, with its this object. The owner
// (jsb._root, or the object the caller names) records references to both
// through jsb.registerNativeRef. The values themselves are held as GC roots
// so that a moving GC keeps them current; the roots go when the wrapper is
// destroyed or the host is cleaned up, whichever comes first. Share it
// through std::shared_ptr.
class JSFunctionWrapper {
public:
    JSFunctionWrapper(JSContext* cx, JSObject* jsthis, JS::HandleValue fval);
    JSFunctionWrapper(JSContext* cx, JSObject* jsthis, JS::HandleValue fval, JS::HandleValue owner);
    ~JSFunctionWrapper();

    JSFunctionWrapper(const JSFunctionWrapper&) = delete;
    JSFunctionWrapper& operator=(const JSFunctionWrapper&) = delete;

    // Calls the function with the this object. False when the call failed
    // (its exception reported and cleared, as every call into a script is)
    // or the host that made the wrapper is gone.
    bool invoke(unsigned int argc, JS::Value* argv, JS::MutableHandleValue rval);

    // Host clean-up: forget every value without calling into the dying runtime.
    void detachFromRuntime();
    // Whether a call from `cx` reaches a live function: the wrapper is not
    // detached, and `cx` is the context it was made in and the host's
    // current one. After a host reset that context may be gone: a callback
    // kept past it asks this before it touches `cx` at all.
    bool isLiveIn(JSContext* cx) const;
    // Whether this wrapper calls `fval` on `jsthis` (identity of both; false
    // once detached): a holder finds again the pair it was given.
    bool holds(JSObject* jsthis, const JS::Value& fval) const;

    // The host context's tracer of every wrapper made in it.
    static void traceHeld(JSTracer* trc, void* cx);

private:
    void init(JSContext* cx, JSObject* jsthis, JS::HandleValue fval, JS::HandleValue owner);
    bool held() const { return _traced || _fval; }
    JSObject* thisObject() const { return _traced ? _heldThis.get() : _jsthis->get(); }
    JS::Value function() const { return _traced ? _heldFval.get() : _fval->get(); }
    JS::Value owner() const { return _traced ? _heldOwner.get() : _owner->get(); }

    JSContext* _cx = nullptr;
    // In the host's context the values are traced by one tracer, which a
    // minor GC skips: a game's million timers are not walked each time the
    // nursery fills, as a million persistent roots would be.
    bool _traced = false;
    JS::Heap<JSObject*> _heldThis;
    JS::Heap<JS::Value> _heldFval;
    JS::Heap<JS::Value> _heldOwner;
    // In any other context, roots of their own.
    JS::PersistentRootedObject* _jsthis = nullptr;
    JS::PersistentRootedValue* _fval = nullptr;
    JS::PersistentRootedValue* _owner = nullptr;
};

// ---------------------------------------------------------------------------
// Geometry, colours and other value types: plain script objects with named
// properties (see each function); matrices as arrays of 16 numbers.

bool jsval_to_ccpoint(JSContext* cx, JS::HandleValue v, Vec2* ret);           // NaN kept
bool jsval_to_vec2(JSContext* cx, JS::HandleValue v, Vec2* ret);              // NaN refused
bool jsval_to_vec3(JSContext* cx, JS::HandleValue v, Vec3* ret);              // NaN refused
bool jsval_to_vec4(JSContext* cx, JS::HandleValue v, Vec4* ret);              // NaN refused
bool jsval_to_quaternion(JSContext* cx, JS::HandleValue v, Quaternion* ret);  // NaN refused
bool jsval_to_ccsize(JSContext* cx, JS::HandleValue v, Size* ret);
bool jsval_to_ccrect(JSContext* cx, JS::HandleValue v, Rect* ret);
bool jsval_to_ccaffinetransform(JSContext* cx, JS::HandleValue v, AffineTransform* ret);
bool jsval_to_ccacceleration(JSContext* cx, JS::HandleValue v, Acceleration* ret);
bool jsval_to_matrix(JSContext* cx, JS::HandleValue v, Mat4* ret);
bool jsval_to_cccolor3b(JSContext* cx, JS::HandleValue v, Color3B* ret);
bool jsval_to_cccolor4b(JSContext* cx, JS::HandleValue v, Color4B* ret);
// Script components 0..255, native 0..1.
bool jsval_to_cccolor4f(JSContext* cx, JS::HandleValue v, Color4F* ret);
bool jsval_to_blendfunc(JSContext* cx, JS::HandleValue v, BlendFunc* ret);
// Writes only the fields it knows; pass a default-constructed definition.
bool jsval_to_FontDefinition(JSContext* cx, JS::HandleValue vp, FontDefinition* ret);

// Allocated with new[]; the caller deletes it with delete[].
bool jsval_to_ccarray_of_CCPoint(JSContext* cx, JS::HandleValue v, Vec2** points, int* numPoints);

JS::Value vec2_to_jsval(JSContext* cx, const Vec2& v);
JS::Value ccpoint_to_jsval(JSContext* cx, const Vec2& v);
JS::Value vec3_to_jsval(JSContext* cx, const Vec3& v);
JS::Value vec4_to_jsval(JSContext* cx, const Vec4& v);
JS::Value quaternion_to_jsval(JSContext* cx, const Quaternion& q);
JS::Value ccsize_to_jsval(JSContext* cx, const Size& v);
JS::Value ccrect_to_jsval(JSContext* cx, const Rect& v);
JS::Value ccaffinetransform_to_jsval(JSContext* cx, const AffineTransform& t);
JS::Value ccacceleration_to_jsval(JSContext* cx, const Acceleration& v);
JS::Value matrix_to_jsval(JSContext* cx, const Mat4& v);
JS::Value cccolor3b_to_jsval(JSContext* cx, const Color3B& v);
JS::Value cccolor4b_to_jsval(JSContext* cx, const Color4B& v);
JS::Value cccolor4f_to_jsval(JSContext* cx, const Color4F& v);
JS::Value blendfunc_to_jsval(JSContext* cx, const BlendFunc& v);
JS::Value FontDefinition_to_jsval(JSContext* cx, const FontDefinition& t);
JS::Value uniform_to_jsval(JSContext* cx, const Uniform* uniform);
// Oriented boxes: {center, xAxis, yAxis, zAxis, extents, extentX, extentY,
// extentZ}, each a Vec3 object (NaN refused); the box is written only when
// all eight convert, nothing is recomputed.
bool jsval_to_obb(JSContext* cx, JS::HandleValue v, OBB* ret);
// Rays: {origin, direction}, each a Vec3 object (NaN refused); the direction
// is normalised, and the ray is written only when both convert.
bool jsval_to_ray(JSContext* cx, JS::HandleValue v, Ray* ret);
// {size, type, vertexAttrib, attribSizeBytes} (native to script only).
JS::Value vertexattrib_to_jsval(JSContext* cx, const MeshVertexAttrib& attrib);
// The widget-resource conversion comes with its type.

// ---------------------------------------------------------------------------
// Variant values and standard containers. Nesting deeper than
// kJsbValueMaxDepth, or a structure that contains itself, fails the
// conversion of that element instead of recursing without end.
constexpr int kJsbValueMaxDepth = 64;

bool jsval_to_ccvalue(JSContext* cx, JS::HandleValue v, Value* ret);
bool jsval_to_ccvaluevector(JSContext* cx, JS::HandleValue v, ValueVector* ret);
bool jsval_to_ccvaluemap(JSContext* cx, JS::HandleValue v, ValueMap* ret);
bool jsval_to_ccvaluemapintkey(JSContext* cx, JS::HandleValue v, ValueMapIntKey* ret);
// Always true.
bool jsvals_variadic_to_ccvaluevector(JSContext* cx, JS::Value* vp, int argc, ValueVector* ret);

bool jsval_to_std_vector_string(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret);
bool jsval_to_std_vector_int(JSContext* cx, JS::HandleValue v, std::vector<int>* ret);
bool jsval_to_std_vector_float(JSContext* cx, JS::HandleValue v, std::vector<float>* ret);
bool jsval_to_std_vector_vec2(JSContext* cx, JS::HandleValue v, std::vector<Vec2>* ret);
bool jsval_to_std_map_string_string(JSContext* cx, JS::HandleValue v, std::map<std::string, std::string>* ret);

JS::Value ccvalue_to_jsval(JSContext* cx, const Value& v);
JS::Value ccvaluevector_to_jsval(JSContext* cx, const ValueVector& v);
// An array object of length 0 carrying one property per entry.
JS::Value ccvaluemap_to_jsval(JSContext* cx, const ValueMap& v);
JS::Value ccvaluemapintkey_to_jsval(JSContext* cx, const ValueMapIntKey& v);
JS::Value std_vector_string_to_jsval(JSContext* cx, const std::vector<std::string>& v);
JS::Value std_vector_float_to_jsval(JSContext* cx, const std::vector<float>& v);

}  // namespace mosaic
