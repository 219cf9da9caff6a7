/*
 * Converts an animation clip between the native record and a script object, one function for each
 * direction. Reading back gathers and checks all three properties in locals before it writes to
 * the output, so a failed conversion leaves the caller's record as it was.
 */
#include "engine/scripting/js-bindings/manual/studio/AnimationInfoConversions.h"

#include <cmath>

#include <js/Conversions.h>

#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {

JS::Value animationinfo_to_jsval(JSContext* cx, const studio::timeline::AnimationInfo& info) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue name(cx, std_string_to_jsval(cx, info.name));
    JS::RootedValue start(cx, JS::Int32Value(info.startIndex));
    JS::RootedValue end(cx, JS::Int32Value(info.endIndex));
    const unsigned flags = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, obj, "name", name, flags) || !JS_DefineProperty(cx, obj, "startIndex", start, flags) ||
        !JS_DefineProperty(cx, obj, "endIndex", end, flags))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

// A false result does not imply a pending exception: a value that is not an object, or a NaN
// index, fails without raising one here.
bool jsval_to_animationinfo(JSContext* cx, JS::HandleValue v, studio::timeline::AnimationInfo* out) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue name(cx);
    JS::RootedValue start(cx);
    JS::RootedValue end(cx);
    if (!JS_GetProperty(cx, obj, "name", &name) || !JS_GetProperty(cx, obj, "startIndex", &start) ||
        !JS_GetProperty(cx, obj, "endIndex", &end))
        return false;
    double startIndex = 0;
    double endIndex = 0;
    // ToNumber follows script rules and may run a valueOf: "12" gives 12 and null gives 0, while a
    // missing property is undefined, becomes NaN and is refused below.
    if (!JS::ToNumber(cx, start, &startIndex) || !JS::ToNumber(cx, end, &endIndex)) return false;
    std::string text;
    if (std::isnan(startIndex) || std::isnan(endIndex) || !jsval_to_std_string(cx, name, &text)) return false;
    // Clamped as the int32 conversions are: a huge index is not undefined
    // behaviour.
    auto index = [](double d) {
        // The range is tested before the cast because casting an out-of-range double to int is
        // undefined: 3e9 becomes 2147483647, and -7.9 becomes -7.
        if (d >= 2147483647.0) return 2147483647;
        if (d <= -2147483648.0) return int(-2147483647 - 1);
        return static_cast<int>(d);
    };
    out->name = text;
    out->startIndex = index(startIndex);
    out->endIndex = index(endIndex);
    out->endCallback = nullptr;
    return true;
}

}  // namespace mosaic
