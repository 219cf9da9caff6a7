// Conversions of points, vectors, sizes, rectangles, transforms, matrices,
// colours, blend functions, font definitions and shader uniforms.

#include <algorithm>
#include <climits>
#include <vector>
#include <cmath>
#include <new>

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include "engine/3d/Bundle3DData.h"
#include "engine/3d/OBB.h"
#include "engine/3d/Ray.h"
#include "engine/foundation/EventAcceleration.h"
#include "engine/renderer/GLProgram.h"
#include "engine/scene/FontDefinition.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {
namespace {

// Converts engine value types to and from JavaScript values on top of a few shared helpers. Going
// to native, a helper collects named properties as doubles, and the converter narrows them into
// the caller's struct or returns false. Going to script, a converter lists name and value pairs
// that are defined on a new plain object, with the null value standing for failure. The font
// definition reader is more forgiving and replaces many absent or unconvertible properties with
// defaults or zero. Properties defined with these flags show up in enumeration and cannot be
// deleted, but stay writable.
constexpr unsigned kGeometryPropertyFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// Reads the named properties of an object first, then turns each into a
// number in the same order (a missing one becomes NaN). Nothing is reported.
template <size_t N>
bool geometryReadNumbers(JSContext* cx, JS::HandleObject obj, const char* const (&names)[N], double (&out)[N]) {
    // Rooted because each later read may run a getter and collect garbage, which could move or
    // free a value fetched earlier.
    JS::RootedValueArray<N> values(cx);
    for (size_t i = 0; i < N; ++i)
        if (!JS_GetProperty(cx, obj, names[i], values[i])) return false;
    // Conversion may call a script's valueOf, so it starts only once the last property has been
    // read. For {x: "3"} with names x and y, the first pass stores "3" and undefined, and this one
    // yields 3 and NaN.
    for (size_t i = 0; i < N; ++i) {
        if (values[i].isNumber()) {
            out[i] = values[i].toNumber();
        } else if (!JS::ToNumber(cx, values[i], &out[i])) {
            // Reached when a value has no number form, such as a symbol, or when its valueOf
            // throws. The entries of out before this one are already written, so callers must not
            // use out after a false.
            return false;
        }
    }
    return true;
}

// The shape conversions take objects only (null and primitives refused).
template <size_t N>
bool geometryReadShape(JSContext* cx, JS::HandleValue v, const char* const (&names)[N], double (&out)[N]) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    return geometryReadNumbers(cx, obj, names, out);
}

// The strict converters (the vectors and the quaternion) use this to refuse incomplete objects: a
// missing property arrives as NaN. Infinities pass. No exception is raised for the refusal, so a
// false from those converters does not imply a pending one.
template <size_t N>
bool geometryAnyNaN(const double (&values)[N]) {
    for (double d : values)
        if (std::isnan(d)) return true;
    return false;
}

// Casting a double outside the int range is undefined behaviour in C++, so NaN and both ends are
// handled before the cast. Inside the range the fraction is dropped toward zero: 24.9 gives 24,
// -1.9 gives -1, and 3e9 gives 2147483647.
int32_t geometrySaturateInt32(double d) {
    if (std::isnan(d)) return 0;
    if (d <= -2147483648.0) return INT32_MIN;
    if (d >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(std::trunc(d));
}

// Truncated to 32 bits, then the low byte: 256 gives 0, -1 gives 255.
uint8_t geometryColorByte(double d) { return static_cast<uint8_t>(static_cast<uint32_t>(geometrySaturateInt32(d)) & 0xFFu); }

// The unsigned counterpart clamps negatives to 0 instead of wrapping them: -1 gives 0, 770.5 gives
// 770, and 5e9 gives 4294967295. NaN shares the first test because the cast below is undefined for
// it.
unsigned int geometrySaturateUint32(double d) {
    if (std::isnan(d) || d <= 0.0) return 0;
    if (d >= 4294967295.0) return UINT32_MAX;
    return static_cast<unsigned int>(std::trunc(d));
}

// An int32 value holds at most 2147483647. Larger numbers go out as doubles, so 2147483648 reaches
// script as itself and not as a negative number; a double represents each 32-bit unsigned value
// exactly.
JS::Value geometryUnsignedValue(unsigned int n) {
    if (n <= static_cast<unsigned int>(INT32_MAX)) return JS::Int32Value(static_cast<int32_t>(n));
    return JS::DoubleValue(static_cast<double>(n));
}

// One property for geometryMakeObject. The name is a borrowed pointer, here to string literals,
// and the value is not rooted, so the struct must not carry strings or objects.
struct GeometryField {
    const char* name;
    JS::Value value;
};

// A new plain object with the fields defined in order; the first failing
// definition gives the null value.
template <size_t N>
JS::Value geometryMakeObject(JSContext* cx, const GeometryField (&fields)[N]) {
    // Numbers only: they are not GC things, so the copies cannot go stale.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    // JS_DefineProperty takes a handle, so each plain field value passes through this one rooted
    // slot.
    JS::RootedValue value(cx);
    for (const GeometryField& field : fields) {
        value = field.value;
        if (!JS_DefineProperty(cx, obj, field.name, value, kGeometryPropertyFlags)) return JS::NullValue();
    }
    return JS::ObjectValue(*obj);
}

// The host's global realm, where the native side's objects are made.
JSObject* geometryHostGlobal(JSContext* cx) {
    ScriptingCore* core = ScriptingCore::getInstance();
    if (core->getGlobalContext() == cx && core->getGlobalObject()) return core->getGlobalObject();
    return JS::CurrentGlobalOrNull(cx);
}

// A property that cannot even be looked up counts as absent.
bool geometryHas(JSContext* cx, JS::HandleObject obj, const char* name) {
    bool found = false;
    if (JS_HasProperty(cx, obj, name, &found)) return found;
    JS_ClearPendingException(cx);
    return false;
}

// A number for the font reader: NaN and failed conversions give 0, and the
// failure's exception does not outlive the conversion.
double geometryLenientNumber(JSContext* cx, JS::HandleValue v) {
    double d = 0.0;
    if (v.isNumber()) {
        d = v.toNumber();
    } else if (!JS::ToNumber(cx, v, &d)) {
        JS_ClearPendingException(cx);
        return 0.0;
    }
    return std::isnan(d) ? 0.0 : d;
}

// Gives 0 for a property that is missing, throws in its getter or has no number form, and leaves
// no exception of its own behind. Callers that need a default other than 0 test with geometryHas
// first.
double geometryLenientProperty(JSContext* cx, JS::HandleObject obj, const char* name) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, obj, name, &v)) {
        JS_ClearPendingException(cx);
        return 0.0;
    }
    return geometryLenientNumber(cx, v);
}

// The r, g, b of a style property. An undefined or null style keeps the
// colour; a style that cannot be made an object fails.
bool geometryReadStyle(JSContext* cx, JS::HandleObject def, const char* name, Color3B* colour) {
    JS::RootedValue style(cx);
    if (!JS_GetProperty(cx, def, name, &style)) return false;
    JS::RootedObject styleObj(cx);
    // Null and undefined succeed with a null object, which the next test treats as "keep the
    // colour". Other primitives are boxed, so a style such as "red" becomes a String object
    // without r, g or b and yields black.
    if (!JS_ValueToObject(cx, style, &styleObj)) return false;
    if (!styleObj) return true;
    // From here the colour is replaced as a whole: a missing component becomes 0 and does not keep
    // its earlier value. {r: 255} over white gives 255, 0, 0.
    colour->r = geometryColorByte(geometryLenientProperty(cx, styleObj, "r"));
    colour->g = geometryColorByte(geometryLenientProperty(cx, styleObj, "g"));
    colour->b = geometryColorByte(geometryLenientProperty(cx, styleObj, "b"));
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Script to native

bool jsval_to_ccpoint(JSContext* cx, JS::HandleValue v, Vec2* ret) {
    static const char* const names[] = {"x", "y"};
    double d[2];
    if (!geometryReadShape(cx, v, names, d)) return false;
    *ret = Vec2(float(d[0]), float(d[1]));
    return true;
}

bool jsval_to_vec2(JSContext* cx, JS::HandleValue v, Vec2* ret) {
    static const char* const names[] = {"x", "y"};
    double d[2];
    // The NaN test runs before ret is written, so a refused value leaves the caller's vector as it
    // was. {x: 1} fails here because y converts to NaN.
    if (!geometryReadShape(cx, v, names, d) || geometryAnyNaN(d)) return false;
    *ret = Vec2(float(d[0]), float(d[1]));
    return true;
}

bool jsval_to_vec3(JSContext* cx, JS::HandleValue v, Vec3* ret) {
    static const char* const names[] = {"x", "y", "z"};
    double d[3];
    if (!geometryReadShape(cx, v, names, d) || geometryAnyNaN(d)) return false;
    *ret = Vec3(float(d[0]), float(d[1]), float(d[2]));
    return true;
}

bool jsval_to_vec4(JSContext* cx, JS::HandleValue v, Vec4* ret) {
    static const char* const names[] = {"x", "y", "z", "w"};
    double d[4];
    if (!geometryReadShape(cx, v, names, d) || geometryAnyNaN(d)) return false;
    *ret = Vec4(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
    return true;
}

// The components are taken as they come, with no normalising; a caller that needs a unit
// quaternion has to see to that itself.
bool jsval_to_quaternion(JSContext* cx, JS::HandleValue v, Quaternion* ret) {
    static const char* const names[] = {"x", "y", "z", "w"};
    double d[4];
    if (!geometryReadShape(cx, v, names, d) || geometryAnyNaN(d)) return false;
    *ret = Quaternion(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
    return true;
}

// Like points, sizes accept missing properties: {width: 10} succeeds with a NaN height. Only a
// non-object or a failing read or conversion gives false.
bool jsval_to_ccsize(JSContext* cx, JS::HandleValue v, Size* ret) {
    static const char* const names[] = {"width", "height"};
    double d[2];
    if (!geometryReadShape(cx, v, names, d)) return false;
    *ret = Size(float(d[0]), float(d[1]));
    return true;
}

// Takes a flat object with four numbers, the same layout ccrect_to_jsval produces, although the
// native rectangle nests an origin and a size.
bool jsval_to_ccrect(JSContext* cx, JS::HandleValue v, Rect* ret) {
    static const char* const names[] = {"x", "y", "width", "height"};
    double d[4];
    if (!geometryReadShape(cx, v, names, d)) return false;
    *ret = Rect(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
    return true;
}

bool jsval_to_ccaffinetransform(JSContext* cx, JS::HandleValue v, AffineTransform* ret) {
    static const char* const names[] = {"a", "b", "c", "d", "tx", "ty"};
    // Any value the runtime can box is accepted (a number gives NaN fields).
    JS::RootedObject obj(cx);
    // Null and undefined convert successfully to a null object, so the second test is what refuses
    // them.
    if (!JS_ValueToObject(cx, v, &obj) || !obj) return false;
    double d[6];
    if (!geometryReadNumbers(cx, obj, names, d)) return false;
    *ret = AffineTransformMake(float(d[0]), float(d[1]), float(d[2]), float(d[3]), float(d[4]), float(d[5]));
    return true;
}

bool jsval_to_ccacceleration(JSContext* cx, JS::HandleValue v, Acceleration* ret) {
    static const char* const names[] = {"x", "y", "z", "timestamp"};
    double d[4];
    if (!geometryReadShape(cx, v, names, d)) return false;
    ret->x = d[0];
    ret->y = d[1];
    ret->z = d[2];
    ret->timestamp = d[3];
    return true;
}

// Fills the matrix in place, with script index i going to m[i] and no transposing. Because
// elements are stored as they are read, a failure at index 5 leaves 0 to 4 already overwritten;
// callers should discard the matrix when this returns false.
bool jsval_to_matrix(JSContext* cx, JS::HandleValue v, Mat4* ret) {
    if (!v.isObject()) return false;
    JS::RootedObject array(cx, &v.toObject());
    bool isArray = false;
    // A plain object with numbered properties and a typed array both fail here, without an error
    // being reported by this function.
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) return false;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    if (length != 16) {
        JS_ReportErrorUTF8(cx, "array length error: %d, was expecting 16", int(length));
        return false;
    }
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < 16; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            // An element that cannot be read keeps the matrix's own value.
            JS_ClearPendingException(cx);
            continue;
        }
        // No conversion is attempted, unlike in the shape readers: the string "1" is refused, and
        // so is a hole, which reads as undefined.
        if (!element.isNumber()) {
            JS_ReportErrorUTF8(cx, "not supported type in matrix");
            return false;
        }
        ret->m[i] = float(element.toNumber());
    }
    return true;
}

// Components wrap to a byte and are not clamped, and a missing one becomes 0, since
// geometryColorByte maps NaN to 0. {r: 300, g: 10} gives 44, 10, 0.
bool jsval_to_cccolor3b(JSContext* cx, JS::HandleValue v, Color3B* ret) {
    static const char* const names[] = {"r", "g", "b"};
    double d[3];
    if (!geometryReadShape(cx, v, names, d)) return false;
    *ret = Color3B(geometryColorByte(d[0]), geometryColorByte(d[1]), geometryColorByte(d[2]));
    return true;
}

bool jsval_to_cccolor4b(JSContext* cx, JS::HandleValue v, Color4B* ret) {
    static const char* const names[] = {"r", "g", "b", "a"};
    double d[4];
    if (!geometryReadShape(cx, v, names, d)) return false;
    *ret = Color4B(geometryColorByte(d[0]), geometryColorByte(d[1]), geometryColorByte(d[2]), geometryColorByte(d[3]));
    return true;
}

// Script gives float colours on the 0 to 255 scale, so 255 becomes 1.0 and 51 becomes 0.2. Nothing
// is clamped: 510 gives 2.0, and a missing component gives NaN.
bool jsval_to_cccolor4f(JSContext* cx, JS::HandleValue v, Color4F* ret) {
    static const char* const names[] = {"r", "g", "b", "a"};
    double d[4];
    if (!geometryReadShape(cx, v, names, d)) return false;
    *ret = Color4F(float(d[0]) / 255.0f, float(d[1]) / 255.0f, float(d[2]) / 255.0f, float(d[3]) / 255.0f);
    return true;
}

// Missing factors become 0 through the saturating conversion, so an object without src or dst is
// accepted.
bool jsval_to_blendfunc(JSContext* cx, JS::HandleValue v, BlendFunc* ret) {
    static const char* const names[] = {"src", "dst"};
    double d[2];
    if (!geometryReadShape(cx, v, names, d)) return false;
    ret->src = geometrySaturateUint32(d[0]);
    ret->dst = geometrySaturateUint32(d[1]);
    return true;
}

// Fills the definition from top to bottom, setting defaults before looking at the optional
// properties. A failed style conversion returns false with earlier fields already changed, so ret
// is only meaningful after a true.
bool jsval_to_FontDefinition(JSContext* cx, JS::HandleValue vp, FontDefinition* ret) {
    JS::RootedObject def(cx);
    if (!JS_ValueToObject(cx, vp, &def)) return false;
    if (!def) {
        // The error goes to the host's context when there is one and to the caller's otherwise.
        // The result of the report is what this function returns.
        JSContext* hostCx = ScriptingCore::getInstance()->getGlobalContext();
        return jsb_conversion_report(hostCx ? hostCx : cx, __LINE__, "jsval_to_FontDefinition",
                                     "Not a valid JS object");
    }

    // The blocks below only switch these on or replace the colour, so they are reset first in case
    // the caller reuses a definition. The other shadow and stroke fields are left alone while the
    // feature is off.
    ret->_shadow._shadowEnabled = false;
    ret->_stroke._strokeEnabled = false;
    ret->_fontFillColor = Color3B::WHITE;

    JS::RootedValue value(cx);
    std::string name;
    // Only a non-empty string is accepted as a name. A number is not converted, and it takes the
    // same fallback as a missing, empty or throwing property.
    if (JS_GetProperty(cx, def, "fontName", &value) && value.isString() && jsval_to_std_string(cx, value, &name) &&
        !name.empty()) {
        ret->_fontName = name;
    } else {
        // The branch is also reached when the getter threw, and the exception must not stay
        // pending once the fallback name has been chosen.
        JS_ClearPendingException(cx);
        ret->_fontName = "Arial";
    }

    // The default applies only to an absent property; a present value is converted, so "24" gives
    // 24 and 18.7 gives 18, while text that is no number gives 0.
    ret->_fontSize = geometryHas(cx, def, "fontSize")
                         ? geometrySaturateInt32(geometryLenientProperty(cx, def, "fontSize"))
                         : 32;
    ret->_alignment = static_cast<TextHAlignment>(
        geometryHas(cx, def, "textAlign") ? geometrySaturateInt32(geometryLenientProperty(cx, def, "textAlign")) : 0);
    ret->_vertAlignment = static_cast<TextVAlignment>(
        geometryHas(cx, def, "verticalAlign") ? geometrySaturateInt32(geometryLenientProperty(cx, def, "verticalAlign"))
                                              : 0);

    if (geometryHas(cx, def, "fillStyle") && !geometryReadStyle(cx, def, "fillStyle", &ret->_fontFillColor))
        return false;

    // Both bounds are required. With just one of them, the dimensions keep whatever the caller's
    // definition already held.
    if (geometryHas(cx, def, "boundingWidth") && geometryHas(cx, def, "boundingHeight")) {
        ret->_dimensions = Size(float(geometryLenientProperty(cx, def, "boundingWidth")),
                                float(geometryLenientProperty(cx, def, "boundingHeight")));
    }

    // The flag is judged by JavaScript truthiness, so 1 or any non-empty string, even "false",
    // turns the shadow on.
    if (geometryHas(cx, def, "shadowEnabled") && JS_GetProperty(cx, def, "shadowEnabled", &value) &&
        JS::ToBoolean(value)) {
        FontShadow& shadow = ret->_shadow;
        shadow._shadowEnabled = true;
        // Defaults for an enabled shadow: 5 by 5 offset, blur 1, full opacity. The offset is
        // replaced only as a pair, so shadowOffsetX alone leaves 5 by 5, whereas blur and opacity
        // are replaced independently.
        shadow._shadowOffset = Size(5.0f, 5.0f);
        shadow._shadowBlur = 1.0f;
        shadow._shadowOpacity = 1.0f;
        if (geometryHas(cx, def, "shadowOffsetX") && geometryHas(cx, def, "shadowOffsetY")) {
            shadow._shadowOffset = Size(float(geometryLenientProperty(cx, def, "shadowOffsetX")),
                                        float(geometryLenientProperty(cx, def, "shadowOffsetY")));
        }
        if (geometryHas(cx, def, "shadowBlur")) shadow._shadowBlur = float(geometryLenientProperty(cx, def, "shadowBlur"));
        if (geometryHas(cx, def, "shadowOpacity"))
            shadow._shadowOpacity = float(geometryLenientProperty(cx, def, "shadowOpacity"));
    }

    if (!(geometryHas(cx, def, "strokeEnabled") && JS_GetProperty(cx, def, "strokeEnabled", &value) &&
          JS::ToBoolean(value))) {
        // A getter for strokeEnabled that throws also ends up here. It counts as "no stroke", and
        // its exception is dropped because the conversion reports success.
        JS_ClearPendingException(cx);
        return true;
    }
    FontStroke& stroke = ret->_stroke;
    stroke._strokeEnabled = true;
    stroke._strokeSize = 1.0f;
    // Set before the style is read, so a strokeStyle of null or undefined keeps this blue.
    stroke._strokeColor = Color3B::BLUE;
    if (geometryHas(cx, def, "strokeStyle") && !geometryReadStyle(cx, def, "strokeStyle", &stroke._strokeColor))
        return false;
    if (geometryHas(cx, def, "lineWidth")) stroke._strokeSize = float(geometryLenientProperty(cx, def, "lineWidth"));
    return true;
}

// On success the caller owns *points and must release it with delete[]. On failure neither output
// is written and nothing is left allocated. Elements go through jsval_to_ccpoint, so points with
// missing coordinates come out as NaN while non-object elements fail the whole call.
bool jsval_to_ccarray_of_CCPoint(JSContext* cx, JS::HandleValue v, Vec2** points, int* numPoints) {
    if (!v.isObject()) return false;
    JS::RootedObject array(cx, &v.toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) return false;
    uint32_t length = 0;
    // The count is handed out as an int, so a longer array is refused before any element is read.
    if (!JS::GetArrayLength(cx, array, &length) || length > uint32_t(INT_MAX)) return false;
    // Collected first: the array handed out is allocated only for elements
    // that really converted (a huge sparse array fails at its first hole).
    std::vector<Vec2> collected;
    // The length is only a claim by the script, so the reservation is capped: a sparse array of 2
    // billion reserves room for 4096 points, and the vector grows past that only as elements
    // convert.
    collected.reserve(std::min<uint32_t>(length, 4096));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        Vec2 point;
        if (!JS_GetElement(cx, array, i, &element) || !jsval_to_ccpoint(cx, element, &point)) return false;
        collected.push_back(point);
    }
    // An empty array still gets a one-element allocation, so success gives a non-null pointer with
    // a count of 0.
    Vec2* result = new (std::nothrow) Vec2[collected.empty() ? 1 : collected.size()];
    if (!result) return false;
    std::copy(collected.begin(), collected.end(), result);
    *points = result;
    *numPoints = int(length);
    return true;
}

// ---------------------------------------------------------------------------
// Native to script

JS::Value vec2_to_jsval(JSContext* cx, const Vec2& v) {
    const GeometryField fields[] = {{"x", JS::DoubleValue(v.x)}, {"y", JS::DoubleValue(v.y)}};
    return geometryMakeObject(cx, fields);
}

// Points and two-component vectors look identical to script. They differ only on the way back,
// where the point reader tolerates NaN and the vector reader does not.
JS::Value ccpoint_to_jsval(JSContext* cx, const Vec2& v) { return vec2_to_jsval(cx, v); }

JS::Value vec3_to_jsval(JSContext* cx, const Vec3& v) {
    const GeometryField fields[] = {{"x", JS::DoubleValue(v.x)}, {"y", JS::DoubleValue(v.y)}, {"z", JS::DoubleValue(v.z)}};
    return geometryMakeObject(cx, fields);
}

JS::Value vec4_to_jsval(JSContext* cx, const Vec4& v) {
    const GeometryField fields[] = {{"x", JS::DoubleValue(v.x)},
                                    {"y", JS::DoubleValue(v.y)},
                                    {"z", JS::DoubleValue(v.z)},
                                    {"w", JS::DoubleValue(v.w)}};
    return geometryMakeObject(cx, fields);
}

JS::Value quaternion_to_jsval(JSContext* cx, const Quaternion& q) {
    const GeometryField fields[] = {{"x", JS::DoubleValue(q.x)},
                                    {"y", JS::DoubleValue(q.y)},
                                    {"z", JS::DoubleValue(q.z)},
                                    {"w", JS::DoubleValue(q.w)}};
    return geometryMakeObject(cx, fields);
}

JS::Value ccsize_to_jsval(JSContext* cx, const Size& v) {
    const GeometryField fields[] = {{"width", JS::DoubleValue(v.width)}, {"height", JS::DoubleValue(v.height)}};
    return geometryMakeObject(cx, fields);
}

JS::Value ccrect_to_jsval(JSContext* cx, const Rect& v) {
    const GeometryField fields[] = {{"x", JS::DoubleValue(v.origin.x)},
                                    {"y", JS::DoubleValue(v.origin.y)},
                                    {"width", JS::DoubleValue(v.size.width)},
                                    {"height", JS::DoubleValue(v.size.height)}};
    return geometryMakeObject(cx, fields);
}

JS::Value ccaffinetransform_to_jsval(JSContext* cx, const AffineTransform& t) {
    const GeometryField fields[] = {{"a", JS::DoubleValue(t.a)},   {"b", JS::DoubleValue(t.b)},
                                    {"c", JS::DoubleValue(t.c)},   {"d", JS::DoubleValue(t.d)},
                                    {"tx", JS::DoubleValue(t.tx)}, {"ty", JS::DoubleValue(t.ty)}};
    return geometryMakeObject(cx, fields);
}

// Unlike the other converters, this one switches realm first, so the new object belongs to the
// host's global and not to whichever realm cx was in. The guard restores the previous realm on
// return.
JS::Value ccacceleration_to_jsval(JSContext* cx, const Acceleration& v) {
    JS::RootedObject global(cx, geometryHostGlobal(cx));
    if (!global) return JS::NullValue();
    JSAutoRealm realm(cx, global);
    const GeometryField fields[] = {{"x", JS::DoubleValue(v.x)},
                                    {"y", JS::DoubleValue(v.y)},
                                    {"z", JS::DoubleValue(v.z)},
                                    {"timestamp", JS::DoubleValue(v.timestamp)}};
    return geometryMakeObject(cx, fields);
}

JS::Value matrix_to_jsval(JSContext* cx, const Mat4& v) {
    // Created with its full length of 16, the exact length jsval_to_matrix demands, and filled in
    // the order of m so that index i matches in both directions.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 16));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < 16; ++i) {
        element = JS::DoubleValue(v.m[i]);
        if (!JS_SetElement(cx, array, i, element)) break;
    }
    return JS::ObjectValue(*array);
}

JS::Value cccolor3b_to_jsval(JSContext* cx, const Color3B& v) {
    const GeometryField fields[] = {{"r", JS::Int32Value(v.r)}, {"g", JS::Int32Value(v.g)}, {"b", JS::Int32Value(v.b)}};
    return geometryMakeObject(cx, fields);
}

JS::Value cccolor4b_to_jsval(JSContext* cx, const Color4B& v) {
    const GeometryField fields[] = {{"r", JS::Int32Value(v.r)},
                                    {"g", JS::Int32Value(v.g)},
                                    {"b", JS::Int32Value(v.b)},
                                    {"a", JS::Int32Value(v.a)}};
    return geometryMakeObject(cx, fields);
}

JS::Value cccolor4f_to_jsval(JSContext* cx, const Color4F& v) {
    const GeometryField fields[] = {{"r", JS::Int32Value(geometrySaturateInt32(double(v.r) * 255.0))},
                                    {"g", JS::Int32Value(geometrySaturateInt32(double(v.g) * 255.0))},
                                    {"b", JS::Int32Value(geometrySaturateInt32(double(v.b) * 255.0))},
                                    {"a", JS::Int32Value(geometrySaturateInt32(double(v.a) * 255.0))}};
    return geometryMakeObject(cx, fields);
}

JS::Value blendfunc_to_jsval(JSContext* cx, const BlendFunc& v) {
    const GeometryField fields[] = {{"src", geometryUnsignedValue(v.src)}, {"dst", geometryUnsignedValue(v.dst)}};
    return geometryMakeObject(cx, fields);
}

// Writes the flat property names that jsval_to_FontDefinition reads. Shadow and stroke details are
// included even when their flag is false, and the reader then ignores them. A definition that
// fails turns the final result into null, with its exception cleared.
JS::Value FontDefinition_to_jsval(JSContext* cx, const FontDefinition& t) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    bool ok = true;
    JS::RootedValue value(cx);
    // The value arrives unrooted and may be a string or an object, so it is stored in the rooted
    // slot before the define call can allocate. Each argument is built just before its own call
    // for the same reason.
    auto define = [&](const char* name, JS::Value v) {
        value = v;
        // Every property is attempted even after a failure.
        if (!JS_DefineProperty(cx, obj, name, value, kGeometryPropertyFlags)) {
            ok = false;
            JS_ClearPendingException(cx);
        }
    };
    define("fontName", std_string_to_jsval(cx, t._fontName));
    define("fontSize", JS::Int32Value(t._fontSize));
    define("textAlign", JS::Int32Value(static_cast<int32_t>(t._alignment)));
    define("verticalAlign", JS::Int32Value(static_cast<int32_t>(t._vertAlignment)));
    define("fillStyle", cccolor3b_to_jsval(cx, t._fontFillColor));
    define("boundingWidth", JS::DoubleValue(t._dimensions.width));
    define("boundingHeight", JS::DoubleValue(t._dimensions.height));
    define("shadowEnabled", JS::BooleanValue(t._shadow._shadowEnabled));
    define("shadowOffsetX", JS::DoubleValue(t._shadow._shadowOffset.width));
    define("shadowOffsetY", JS::DoubleValue(t._shadow._shadowOffset.height));
    define("shadowBlur", JS::DoubleValue(t._shadow._shadowBlur));
    define("shadowOpacity", JS::DoubleValue(t._shadow._shadowOpacity));
    define("strokeEnabled", JS::BooleanValue(t._stroke._strokeEnabled));
    define("strokeStyle", cccolor3b_to_jsval(cx, t._stroke._strokeColor));
    define("lineWidth", JS::DoubleValue(t._stroke._strokeSize));
    return ok ? JS::ObjectValue(*obj) : JS::NullValue();
}

// Does not use geometryMakeObject because the name is a string, a garbage-collected value that an
// unrooted field array must not hold. A null uniform gives the null value.
JS::Value uniform_to_jsval(JSContext* cx, const Uniform* uniform) {
    if (!uniform) return JS::NullValue();
    JS::RootedValue name(cx, std_string_to_jsval(cx, uniform->name));
    // The name is rooted here: the object's creation may move it.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue location(cx, JS::Int32Value(uniform->location));
    JS::RootedValue size(cx, JS::Int32Value(uniform->size));
    JS::RootedValue type(cx, geometryUnsignedValue(uniform->type));
    if (!JS_DefineProperty(cx, obj, "location", location, kGeometryPropertyFlags) ||
        !JS_DefineProperty(cx, obj, "size", size, kGeometryPropertyFlags) ||
        !JS_DefineProperty(cx, obj, "type", type, kGeometryPropertyFlags) ||
        !JS_DefineProperty(cx, obj, "name", name, kGeometryPropertyFlags))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

// Reads the eight vectors first and converts them into locals, so ret changes only when all of
// them are complete. The index in names decides the field, so the list and the assignments below
// must keep the same order. The extent axes are taken from script, not computed from the axes and
// extents.
bool jsval_to_obb(JSContext* cx, JS::HandleValue v, OBB* ret) {
    if (!v.isObject()) return false;
    static const char* const names[] = {"center", "xAxis", "yAxis", "zAxis", "extents", "extentX", "extentY",
                                        "extentZ"};
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValueArray<8> parts(cx);
    for (int i = 0; i < 8; ++i)
        if (!JS_GetProperty(cx, obj, names[i], parts[i])) return false;
    Vec3 out[8];
    for (int i = 0; i < 8; ++i)
        if (!jsval_to_vec3(cx, parts[i], &out[i])) return false;
    ret->center = out[0];
    ret->xAxis = out[1];
    ret->yAxis = out[2];
    ret->zAxis = out[3];
    ret->extents = out[4];
    ret->extentX = out[5];
    ret->extentY = out[6];
    ret->extentZ = out[7];
    return true;
}

bool jsval_to_ray(JSContext* cx, JS::HandleValue v, Ray* ret) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue origin(cx);
    JS::RootedValue direction(cx);
    // A missing origin or direction reads successfully as undefined; it is jsval_to_vec3 below
    // that then refuses it.
    if (!JS_GetProperty(cx, obj, "origin", &origin) || !JS_GetProperty(cx, obj, "direction", &direction)) return false;
    Vec3 o, d;
    if (!jsval_to_vec3(cx, origin, &o) || !jsval_to_vec3(cx, direction, &d)) return false;
    // Reached only with two complete vectors, so a failed conversion leaves the caller's ray
    // unchanged.
    ret->set(o, d);
    return true;
}

// The script names differ from the native ones: componentCount becomes size, glType type,
// attributeSlot vertexAttrib and byteSize attribSizeBytes. The first definition that fails gives
// up the whole object.
JS::Value vertexattrib_to_jsval(JSContext* cx, const MeshVertexAttrib& attrib) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue size(cx, JS::Int32Value(attrib.componentCount));
    JS::RootedValue type(cx, geometryUnsignedValue(attrib.glType));
    JS::RootedValue slot(cx, JS::Int32Value(attrib.attributeSlot));
    JS::RootedValue bytes(cx, JS::Int32Value(attrib.byteSize));
    if (!JS_DefineProperty(cx, obj, "size", size, kGeometryPropertyFlags) ||
        !JS_DefineProperty(cx, obj, "type", type, kGeometryPropertyFlags) ||
        !JS_DefineProperty(cx, obj, "vertexAttrib", slot, kGeometryPropertyFlags) ||
        !JS_DefineProperty(cx, obj, "attribSizeBytes", bytes, kGeometryPropertyFlags))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

}  // namespace mosaic
