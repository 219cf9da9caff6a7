// Conversions of numbers, strings, native pointers, C-style handles and
// typed arrays, and the two holder classes.

#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/Exception.h>
#include <js/HeapAPI.h>
#include <js/PropertyAndElement.h>
#include <js/CharacterEncoding.h>
#include <js/String.h>
#include <js/Utility.h>
#include <js/experimental/TypedData.h>

#include "engine/foundation/ConvertUTF.h"
#include "engine/foundation/LegacyString.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/StringUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {
namespace {

// Turns script numbers, text, pointers and arrays into native values and back, and holds script
// strings and functions for native code. The narrower integer readers build on the saturating
// 32-bit one, the 64-bit readers go through decimal text, and failures that are reported end in
// one routine that logs and raises a script error. Array data that could move or vanish is copied
// into autoreleased scratch storage, so its address holds only until the pool is cleared. Function
// holders share a set of live wrappers and two context pointers: the first wrapper made in the
// host's context installs a clean-up hook and a GC tracer, and the hook detaches the wrappers
// before that context goes.
constexpr const char* kConversionsSourcePath = "engine/scripting/js-bindings/manual/js_manual_conversions";
// Storage reserved up front for an array's elements; the rest grows as
// elements are read (a script's length alone must not decide an allocation).
constexpr uint32_t kConversionsReserveLimit = 4096;

// Storage handed to a binding for the length of the frame (plain-array and
// inline typed-array data): released with the current autorelease pool.
class ConversionsScratch : public Ref {
public:
    // The vector zero-fills its bytes, so scratch storage never starts with leftovers.
    explicit ConversionsScratch(size_t bytes) : _bytes(bytes) {}
    void* data() { return _bytes.data(); }

private:
    std::vector<unsigned char> _bytes;
};

// The returned address belongs to the autoreleased holder: callers must neither free it nor keep
// it past the pool. A request for 0 bytes is raised to 1 so that the result is a real address even
// for an empty view.
void* conversionsScratch(size_t bytes) {
    auto* scratch = new ConversionsScratch(bytes == 0 ? 1 : bytes);
    scratch->autorelease();
    return scratch->data();
}

// The number of a value: int32 and double directly, the rest through the
// script's ToNumber (which may run valueOf and throw).
bool conversionsToNumber(JSContext* cx, JS::HandleValue v, double* out) {
    // This path runs no script and cannot throw, unlike the ToNumber call below.
    if (v.isNumber()) {
        *out = v.toNumber();
        return true;
    }
    return JS::ToNumber(cx, v, out);
}

// The limits are tested before the cast because casting an out-of-range double to an integer is
// undefined. Fractions drop toward zero: -2.7 gives -2, and 3e9 gives 2147483647. NaN passes both
// comparisons, so callers have to rule it out first.
int32_t conversionsSaturateInt32(double d) {
    if (d <= -2147483648.0) return INT32_MIN;
    if (d >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(std::trunc(d));
}

// Everything at or below zero becomes 0 and everything from 4294967295 up becomes UINT32_MAX; in
// between, 7.9 gives 7. As with the signed version, NaN must be excluded by the caller.
uint32_t conversionsSaturateUint32(double d) {
    if (d <= 0.0) return 0;
    if (d >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(std::trunc(d));
}

// The text of a value for the 64-bit readers: a string as it is, anything
// else through ToString; single-byte encoded.
bool conversionsDecimalText(JSContext* cx, JS::HandleValue v, const char* function, JS::UniqueChars* out) {
    // ToString on an object can run script and throw. In that case the report below still logs its
    // message but leaves the script's own exception pending.
    JS::RootedString str(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!str) return jsb_conversion_report(cx, __LINE__, function, "Error converting value to string");
    *out = JS_EncodeStringToLatin1(cx, str);
    if (!*out) return jsb_conversion_report(cx, __LINE__, function, "Error encoding string");
    return true;
}

// The 128-byte buffer is ample for the callers here, since a 64-bit integer needs at most 20
// characters with its sign. When the string cannot be allocated the result is the null value.
JS::Value conversionsFormatted(JSContext* cx, const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    JSString* str = JS_NewStringCopyZ(cx, buffer);
    return str ? JS::StringValue(str) : JS::NullValue();
}

}  // namespace

namespace {

// The single end point of both report functions. The text is cut at 1023 characters, and it is
// passed on as an argument to "%s" so that a percent sign in it is not read as a format. A null
// context only logs; an exception already pending is kept, because it names the earlier cause.
bool conversionsReportV(JSContext* cx, const char* file, int line, const char* function, const char* format,
                        va_list args) {
    char message[1024];
    vsnprintf(message, sizeof(message), format, args);
    log("jsb: ERROR: File %s: Line: %d, Function: %s", file, line, function);
    log("%s", message);
    if (cx && !JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", message);
    return false;
}

}  // namespace

bool jsb_conversion_report(JSContext* cx, int line, const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    conversionsReportV(cx, kConversionsSourcePath, line, function, format, args);
    va_end(args);
    return false;
}

bool jsb_report_binding_error(JSContext* cx, const char* file, int line, const char* function, const char* format,
                              ...) {
    va_list args;
    va_start(args, format);
    conversionsReportV(cx, file, line, function, format, args);
    va_end(args);
    return false;
}

// ---------------------------------------------------------------------------
// Numbers

bool jsval_to_int32(JSContext* cx, JS::HandleValue v, int32_t* ret) {
    // Two kinds of failure look alike to the caller: a valueOf that throws leaves an exception
    // pending, while a value that converts to NaN, such as undefined or "abc", fails with nothing
    // pending. Null becomes 0, true becomes 1, and the infinities saturate.
    double d;
    if (!conversionsToNumber(cx, v, &d) || std::isnan(d)) return false;
    *ret = conversionsSaturateInt32(d);
    return true;
}

bool jsval_to_int(JSContext* cx, JS::HandleValue v, int* ret) {
    int32_t value;
    if (!jsval_to_int32(cx, v, &value)) return false;
    *ret = value;
    return true;
}

bool jsval_to_uint(JSContext* cx, JS::HandleValue v, unsigned int* ret) {
    // Reads through the signed conversion and keeps its bits, so -1 arrives as 4294967295 and
    // anything above 2147483647 is held at 2147483647. jsval_to_uint32 covers the full unsigned
    // range instead and turns negatives into 0.
    int32_t value;
    if (!jsval_to_int32(cx, v, &value)) return false;
    *ret = static_cast<unsigned int>(value);
    return true;
}

bool jsval_to_uint32(JSContext* cx, JS::HandleValue v, uint32_t* ret) {
    double d;
    if (!conversionsToNumber(cx, v, &d) || std::isnan(d)) return false;
    *ret = conversionsSaturateUint32(d);
    return true;
}

bool jsval_to_uint16(JSContext* cx, JS::HandleValue v, uint16_t* ret) {
    // Saturates to 32 bits first and then keeps the low 16, so the result wraps instead of
    // clamping: 65537 gives 1 and -1 gives 65535.
    int32_t value;
    if (!jsval_to_int32(cx, v, &value)) return false;
    *ret = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
    return true;
}

bool jsval_to_ushort(JSContext* cx, JS::HandleValue v, unsigned short* ret) {
    uint16_t value;
    if (!jsval_to_uint16(cx, v, &value)) return false;
    *ret = value;
    return true;
}

bool jsval_to_ssize(JSContext* cx, JS::HandleValue v, ssize_t* ret) {
    // The value passes through the 32-bit reader, so the result stays within the int32 range even
    // where ssize_t is wider.
    int32_t value;
    if (!jsval_to_int32(cx, v, &value)) {
        *ret = 0;
        return false;
    }
    *ret = value;
    return true;
}

bool jsval_to_long(JSContext* cx, JS::HandleValue v, long* ret) {
    // strtol reads the leading decimal digits and ignores the rest: the number 12.9 becomes the
    // text "12.9" and then 12. Text without leading digits gives 0 and still counts as success, so
    // false here means only that the text could not be made. Values beyond the range of long clamp
    // to its limits.
    JS::UniqueChars text;
    if (!conversionsDecimalText(cx, v, "jsval_to_long", &text)) return false;
    *ret = std::strtol(text.get(), nullptr, 10);
    return true;
}

bool jsval_to_ulong(JSContext* cx, JS::HandleValue v, unsigned long* ret) {
    if (!ret) return false;
    // Goes through the signed reader, so the text "-1" wraps to the largest unsigned long.
    long value;
    if (!jsval_to_long(cx, v, &value)) return false;
    *ret = static_cast<unsigned long>(value);
    return true;
}

bool jsval_to_long_long(JSContext* cx, JS::HandleValue v, long long* ret) {
    // Parses by the same rules as jsval_to_long, but long long has at least 64 bits even on
    // platforms where long has 32.
    JS::UniqueChars text;
    if (!conversionsDecimalText(cx, v, "jsval_to_long_long", &text)) return false;
    *ret = std::strtoll(text.get(), nullptr, 10);
    return true;
}

JS::Value int32_to_jsval(JSContext*, int32_t number) { return JS::Int32Value(number); }

JS::Value uint32_to_jsval(JSContext*, uint32_t number) {
    // Values that fit become int32 script values; larger ones, such as 3000000000, become doubles,
    // which hold every 32-bit integer exactly.
    if (number <= static_cast<uint32_t>(INT32_MAX)) return JS::Int32Value(static_cast<int32_t>(number));
    return JS::DoubleValue(static_cast<double>(number));
}

JS::Value ushort_to_jsval(JSContext*, unsigned short number) { return JS::Int32Value(number); }

JS::Value ssize_to_jsval(JSContext*, ssize_t v) {
    // Only the low 32 bits travel, reinterpreted as signed. Values in the int32 range keep their
    // sign: -1 becomes 0xFFFFFFFF and is read back as -1.
    return JS::Int32Value(static_cast<int32_t>(static_cast<uint32_t>(static_cast<size_t>(v) & 0xFFFFFFFFu)));
}

JS::Value long_to_jsval(JSContext* cx, long number) { return conversionsFormatted(cx, "%ld", number); }

JS::Value ulong_to_jsval(JSContext* cx, unsigned long number) { return conversionsFormatted(cx, "%lu", number); }

JS::Value long_long_to_jsval(JSContext* cx, long long v) { return conversionsFormatted(cx, "%lld", v); }

// ---------------------------------------------------------------------------
// Strings

bool jsb_string_to_utf8(JSContext* cx, JS::HandleString str, std::string* out) {
    // A string built by concatenation may be stored in pieces; this flattens it, which the length
    // and copy functions below require. Flattening can run out of memory, hence the check.
    JSLinearString* linear = JS_EnsureLinearString(cx, str);
    if (!linear) return false;
    // The buffer gets the exact UTF-8 length before the copy, and the span keeps the writer within
    // it. The result is moved out only at the end, so a failure leaves the caller's string
    // untouched.
    std::string text(JS::GetDeflatedUTF8StringLength(linear), '\0');
    size_t written = JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(text.data(), text.size()));
    text.resize(written);
    *out = std::move(text);
    return true;
}

bool jsval_to_std_string(JSContext* cx, JS::HandleValue v, std::string* ret) {
    JS::RootedString str(cx);
    // Only strings and numbers are taken, so no valueOf or toString of a script object can run
    // here. Booleans, null, undefined and objects are refused without a report. For these,
    // jsval_to_charptr is the lenient counterpart: it turns undefined into the text "undefined".
    if (v.isString()) {
        str = v.toString();
    } else if (v.isNumber()) {
        str = JS::ToString(cx, v);
        if (!str) return false;
    } else {
        return false;
    }
    return jsb_string_to_utf8(cx, str, ret);
}

bool jsval_to_charptr(JSContext* cx, JS::HandleValue v, const char** ret) {
    JS::RootedString str(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!str) return jsb_conversion_report(cx, __LINE__, "jsval_to_charptr", "invalid string");
    // The wrapper frees its text when this function returns, so the pointer handed out has to come
    // from the __String. The text passes as a C string, so anything after an embedded NUL is
    // dropped.
    JSStringWrapper wrapper(str, cx);
    __String* holder = __String::create(wrapper.get());
    if (!holder) return jsb_conversion_report(cx, __LINE__, "jsval_to_charptr", "Error creating string from UTF8");
    *ret = holder->getCString();
    return true;
}

bool jsb_is_valid_utf8(const char* bytes, size_t length) {
    // Sequence by sequence through the engine's own UTF-8 check.
    const auto* s = reinterpret_cast<const UTF8*>(bytes);
    // The index never passes length, so the subtraction below cannot wrap around.
    size_t i = 0;
    while (i < length) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const int n = getNumBytesForUTF8(s[i]);
        // The order of the tests matters: the remaining length is compared before isLegalUTF8
        // looks at the continuation bytes, so a cut sequence is never read past its end. For E2 82
        // at the end of the text, n is 3 with 2 bytes left, and the check fails there.
        if (n > 4 || size_t(n) > length - i || !isLegalUTF8(s + i, n)) return false;
        i += size_t(n);
    }
    return true;
}

namespace {
// Whether every byte is ASCII, eight at a time: such a text is its own
// Latin-1 characters, copied without decoding (a network answer of
// hundreds of megabytes in a tenth of the time).
bool isAscii(const char* bytes, size_t length) {
    size_t i = 0;
    // A byte is ASCII when its top bit is clear, and the mask tests that bit in eight bytes at
    // once, whatever the byte order. memcpy allows the text to start at an unaligned address. For
    // 19 bytes, two words are tested here and the last three bytes in the loop below.
    for (; length - i >= 8; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}
}  // namespace

JSString* jsb_utf8_to_string(JSContext* cx, const char* bytes, size_t length) {
    // Length is tested before the pointer, so a null pointer with length 0 gives the empty string,
    // while a null pointer with any other length gives null with no exception.
    if (length == 0) return JS_GetEmptyString(cx);
    // JS_NewStringCopyN takes each byte as one Latin-1 character, which matches UTF-8 only for
    // ASCII; that is why the scan has to come first.
    if (bytes && isAscii(bytes, length)) return JS_NewStringCopyN(cx, bytes, length);
    if (!bytes || !jsb_is_valid_utf8(bytes, length)) return nullptr;
    return JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(bytes, length));
}

JS::Value c_string_to_jsval(JSContext* cx, const char* v, size_t length) {
    if (!v) return JS::NullValue();
    if (length == static_cast<size_t>(-1)) length = std::strlen(v);
    ScriptingCore* core = ScriptingCore::getInstance();
    // Making a string needs a current realm, and native code may call in without having entered
    // one. In the host's context the host's global supplies it; any other context must already
    // have a current global, or the result is null.
    JS::RootedObject global(cx, core->getGlobalContext() == cx ? core->getGlobalObject().get() : nullptr);
    if (!global) global = JS::CurrentGlobalOrNull(cx);
    if (!global) return JS::NullValue();
    JSAutoRealm realm(cx, global);
    JSString* str = jsb_utf8_to_string(cx, v, length);
    // A failed creation leaves an out-of-memory exception; the result says it.
    return str ? JS::StringValue(str) : JS::NullValue();
}

JS::Value charptr_to_jsval(JSContext* cx, const char* str) { return c_string_to_jsval(cx, str); }

// Passing the size keeps zero bytes inside the string; the pointer alone would cut the text at the
// first one.
JS::Value std_string_to_jsval(JSContext* cx, const std::string& v) {
    return c_string_to_jsval(cx, v.c_str(), v.size());
}

// ---------------------------------------------------------------------------
// Native pointers and C-style handles

bool jsval_to_opaque(JSContext* cx, JS::HandleValue vp, void** out) {
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, vp, &obj))
        return jsb_conversion_report(cx, __LINE__, "jsval_to_opaque", "Error converting value to object");
    // JS_ValueToObject succeeds with a null object for null and undefined, so the pointer needs
    // its own test. Any element type is accepted as long as the array holds 8 bytes in total.
    if (!obj || !JS_IsTypedArrayObject(obj))
        return jsb_conversion_report(cx, __LINE__, "jsval_to_opaque", "Not a TypedArray object");
    if (JS_GetTypedArrayByteLength(obj) != 8)
        return jsb_conversion_report(cx, __LINE__, "jsval_to_opaque", "Invalid Typed Array length");
    uint32_t words[2];
    {
        // The data may lie inside the array object itself, where a moving GC could relocate it, so
        // it is copied out while no GC can happen.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        std::memcpy(words, JS_GetArrayBufferViewData(obj, &shared, nogc), sizeof(words));
    }
    // Joins the words high first: 0x00007F12 and 0x34567890 give 0x00007F1234567890. With 32-bit
    // pointers the cast keeps the low word.
    uint64_t bits = (static_cast<uint64_t>(words[0]) << 32) | words[1];
    *out = reinterpret_cast<void*>(static_cast<uintptr_t>(bits));
    return true;
}

// The mirror of jsval_to_opaque. The halves are split by shifting, so the high word is element 0
// on any byte order; both functions must keep the same order for a pointer to survive the round
// trip.
JS::Value opaque_to_jsval(JSContext* cx, void* opaque) {
    JS::RootedObject array(cx, JS_NewUint32Array(cx, 2));
    if (!array) return JS::NullValue();
    uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(opaque));
    {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        uint32_t* data = JS_GetUint32ArrayData(array, &shared, nogc);
        data[0] = static_cast<uint32_t>(bits >> 32);
        data[1] = static_cast<uint32_t>(bits & 0xFFFFFFFFu);
    }
    return JS::ObjectValue(*array);
}

bool jsval_to_c_class(JSContext* cx, JS::HandleValue vp, void** out_native, jsb_c_proxy_s** out_proxy) {
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, vp, &obj))
        return jsb_conversion_report(cx, __LINE__, "jsval_to_c_class", "Error converting jsval to object");
    // Undefined, null and objects of other bindings carry no record; the
    // caller reports its own argument error.
    jsb_c_proxy_s* proxy = obj ? jsb_get_c_proxy_for_jsobject(obj) : nullptr;
    if (!proxy) return false;
    *out_native = proxy->handle;
    if (out_proxy) *out_proxy = proxy;
    return true;
}

JS::Value c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject object, const JSClass* klass,
                           const char* class_name) {
    // The lookup comes first so that a handle seen before keeps its script object, along with its
    // identity and whatever properties scripts put on it.
    if (JSObject* existing = jsb_get_jsobject_for_proxy(handle)) return JS::ObjectValue(*existing);
    JS::RootedObject jsobj(cx, JS_NewObjectWithGivenProto(cx, klass, object));
    if (!jsobj) return JS::NullValue();
    // Without its record the object would be a script value no method can use.
    if (!jsb_set_c_proxy_for_jsobject(jsobj, handle, kJsbCProxyDoNotFree)) return JS::NullValue();
    // Entered in the handle table only after the record was attached; in the other order, a
    // failure would leave the table pointing to an object that later lookups would return without
    // a record.
    jsb_set_jsobject_for_proxy(jsobj, handle);
    return JS::ObjectValue(*jsobj);
}

// ---------------------------------------------------------------------------
// Typed arrays for the GL bindings

namespace {

// The data of a view at an address that stays put for the rest of the
// binding call: out-of-line storage as it is (malloc'd, never moved by the
// GC); small arrays keep their data inside the object, which a moving GC may
// relocate, so those are copied into frame scratch.
void* conversionsStableViewData(JSObject* view) {
    // For out-of-line data the result points into the array's own storage, so the caller must keep
    // the array alive while using it. The copy made for inline data depends only on the
    // autorelease pool.
    const size_t bytes = JS_GetArrayBufferViewByteLength(view);
    // Inline data never exceeds this size, so the probe always fits it.
    std::vector<uint8_t> probe(JS_MaxMovableTypedArraySize() + 1);
    uint8_t* fixed = JS_GetArrayBufferViewFixedData(view, probe.data(), probe.size());
    // The call returns the probe's address exactly when it had to copy inline data. The probe dies
    // with this function, so those bytes move on to scratch storage.
    if (fixed != probe.data()) return fixed;
    void* copy = conversionsScratch(bytes);
    if (bytes) std::memcpy(copy, probe.data(), bytes);
    return copy;
}

}  // namespace

bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue vp, GLsizei* count, void** data,
                                     js::Scalar::Type t) {
    const char* fn = "JSB_jsval_typedarray_to_dataptr";
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, vp, &obj) || !obj)
        return jsb_conversion_report(cx, __LINE__, fn, "Error converting value to object");

    // Typed arrays are handled first, since IsArrayObject does not accept them as arrays. Here the
    // element type must match exactly; nothing is converted.
    if (JS_IsTypedArrayObject(obj)) {
        *count = static_cast<GLsizei>(JS_GetTypedArrayLength(obj));
        js::Scalar::Type type = JS_GetArrayBufferViewType(obj);
        if (type != t) return jsb_conversion_report(cx, __LINE__, fn, "TypedArray type different than expected type");
        switch (t) {
            case js::Scalar::Int8:
            case js::Scalar::Uint8:
            case js::Scalar::Int16:
            case js::Scalar::Uint16:
            case js::Scalar::Int32:
            case js::Scalar::Uint32:
            case js::Scalar::Float32:
                *data = conversionsStableViewData(obj);
                return true;
            // Reached even though the types match, for element types outside the list such as
            // Float64 and Uint8Clamped.
            default:
                return jsb_conversion_report(cx, __LINE__, fn, "Unsupported typedarray type");
        }
    }

    bool isArray = false;
    if (!JS::IsArrayObject(cx, obj, &isArray)) return false;
    if (!isArray) return jsb_conversion_report(cx, __LINE__, fn, "Object shall be a TypedArray or Sequence");

    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, obj, &length)) return false;
    // An empty array succeeds with null data for every requested type, because this comes before
    // the test for the supported ones.
    if (length == 0) {
        *count = 0;
        *data = nullptr;
        return true;
    }
    if (t != js::Scalar::Float32 && t != js::Scalar::Int32 && t != js::Scalar::Uint32)
        return jsb_conversion_report(cx, __LINE__, fn, "Unsupported typedarray type");

    // Elements are converted into 32-bit storage first and handed out only
    // when every one is a number. The storage grows with the elements read,
    // so a huge sparse array fails at its first hole instead of allocating
    // for its length.
    std::vector<uint32_t> words;
    words.reserve(std::min<uint32_t>(length, kConversionsReserveLimit));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        // Reading an element can run a getter, which may throw or alter the array. The length was
        // read once, and an element that has gone since reads as undefined and fails the number
        // test below.
        if (!JS_GetElement(cx, obj, i, &element)) return false;
        if (!element.isNumber()) return jsb_conversion_report(cx, __LINE__, fn, "Unsupported typedarray type");
        uint32_t word = 0;
        // Float elements are stored by their bit pattern, so one vector of 32-bit words serves all
        // three types.
        if (t == js::Scalar::Float32) {
            float f = static_cast<float>(element.toNumber());
            std::memcpy(&word, &f, sizeof(f));
        } else if (element.isInt32()) {
            word = static_cast<uint32_t>(element.toInt32());
        } else if (t == js::Scalar::Int32) {
            double d = element.toNumber();
            word = static_cast<uint32_t>(std::isnan(d) ? 0 : conversionsSaturateInt32(d));
        } else {
            // Unsigned values above 2147483647 arrive as doubles: 4294967295 passes unchanged,
            // larger ones stop there, and NaN becomes 0.
            double d = element.toNumber();
            word = std::isnan(d) ? 0u : conversionsSaturateUint32(d);
        }
        words.push_back(word);
    }
    // The vector ends with this function, so the words are copied to storage that lasts as long as
    // the autorelease pool.
    void* storage = conversionsScratch(words.size() * sizeof(uint32_t));
    std::memcpy(storage, words.data(), words.size() * sizeof(uint32_t));
    *count = static_cast<GLsizei>(length);
    *data = storage;
    return true;
}

bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue vp, GLsizei* count, GLvoid** data) {
    const char* fn = "JSB_get_arraybufferview_dataptr";
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, vp, &obj) || !obj)
        return jsb_conversion_report(cx, __LINE__, fn, "Error converting value to object");
    // DataViews pass this test as well. The count here is in bytes, not elements: a Float32Array
    // of 4 numbers gives 16, where JSB_jsval_typedarray_to_dataptr gives 4.
    if (!JS_IsArrayBufferViewObject(obj)) return jsb_conversion_report(cx, __LINE__, fn, "Not an ArrayBufferView object");
    *count = static_cast<GLsizei>(JS_GetArrayBufferViewByteLength(obj));
    *data = conversionsStableViewData(obj);
    return true;
}

// ---------------------------------------------------------------------------
// JSStringWrapper

JSStringWrapper::JSStringWrapper() = default;

JSStringWrapper::JSStringWrapper(JSString* str, JSContext* cx) { set(str, cx); }

JSStringWrapper::JSStringWrapper(JS::Value val, JSContext* cx) { set(val, cx); }

// The text comes from the script engine's allocator, so it has to go back through js_free, not
// delete[] or free.
JSStringWrapper::~JSStringWrapper() { js_free(_buffer); }

void JSStringWrapper::set(JSString* str, JSContext* cx) {
    // The old text goes first, so a pointer from an earlier get() is invalid from here on, even
    // when the new string cannot be encoded and the wrapper ends up empty.
    js_free(_buffer);
    _buffer = nullptr;
    if (!cx) cx = ScriptingCore::getInstance()->getGlobalContext();
    if (!str || !cx) return;
    JS::RootedString rooted(cx, str);
    JS::UniqueChars utf8 = JS_EncodeStringToUTF8(cx, rooted);
    _buffer = utf8.release();
}

void JSStringWrapper::set(JS::Value val, JSContext* cx) {
    if (val.isString()) {
        set(val.toString(), cx);
        return;
    }
    js_free(_buffer);
    _buffer = nullptr;
}

const char* JSStringWrapper::get() { return _buffer ? _buffer : ""; }

// ---------------------------------------------------------------------------
// JSFunctionWrapper

namespace {

// Every wrapper made with a context, from init until its destructor. The set is allocated once and
// never deleted, so a wrapper destroyed during static destruction can still remove itself.
std::unordered_set<JSFunctionWrapper*>& functionWrapperLive() {
    static auto* live = new std::unordered_set<JSFunctionWrapper*>();
    return *live;
}

// The context whose clean-up hook is registered, and below it the context whose tracer is
// installed. They are separate because adding the tracer can fail while the hook stays in place.
JSContext* functionWrapperHookContext = nullptr;
JSContext* functionWrapperTracedContext = nullptr;

// Every wrapper of the host's context lets go of its roots before the
// context is destroyed (a root outliving its runtime crashes).
void functionWrapperWatchHost(JSContext* cx) {
    ScriptingCore* core = ScriptingCore::getInstance();
    if (cx != core->getGlobalContext() || cx == functionWrapperHookContext) return;
    functionWrapperHookContext = cx;
    core->addCleanupHook([cx] {
        // A hook left from an earlier context does nothing once another one has taken its place.
        // Clearing the pointer afterwards lets a new host context register again, even at the same
        // address.
        if (functionWrapperHookContext != cx) return;
        functionWrapperHookContext = nullptr;
        // detachFromRuntime leaves the set alone; copy so the walk is stable.
        std::vector<JSFunctionWrapper*> wrappers(functionWrapperLive().begin(), functionWrapperLive().end());
        // Detaches every live wrapper, whichever context it was made in. The tracer goes
        // afterwards, with the same function and data pointers it was added with.
        for (JSFunctionWrapper* w : wrappers) w->detachFromRuntime();
        if (functionWrapperTracedContext == cx) {
            JS_RemoveExtraGCRootsTracer(cx, JSFunctionWrapper::traceHeld, cx);
            functionWrapperTracedContext = nullptr;
        }
    });
}

// jsb.registerNativeRef / jsb.unregisterNativeRef (owner, target), supplied
// by the start-up scripts; without them nothing is recorded. An exception
// they throw is reported, and one already pending stays pending.
void functionWrapperNativeRef(JSContext* cx, const char* name, JS::HandleValue owner, JS::HandleValue target) {
    if (!target.isObject()) return;
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    if (!global) return;
    // Sets a pending exception aside so that the lookups and the call below start clean, and puts
    // it back when the function returns.
    JS::AutoSaveExceptionState saved(cx);
    JS::RootedValue jsbValue(cx);
    ScriptingCore* core = ScriptingCore::getInstance();
    if (!JS_GetProperty(cx, global, "jsb", &jsbValue)) {
        core->reportPendingException(cx);
        return;
    }
    if (!jsbValue.isObject()) return;
    JS::RootedObject jsb(cx, &jsbValue.toObject());
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, jsb, name, &fn)) {
        core->reportPendingException(cx);
        return;
    }
    if (!fn.isObject() || !JS::IsCallable(&fn.toObject())) return;
    JS::RootedValueArray<2> args(cx);
    args[0].set(owner);
    args[1].set(target);
    core->callScriptFunction(cx, jsbValue, fn, args);
}

}  // namespace

JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JSObject* jsthis, JS::HandleValue fval) {
    // Rooted before the path lookup, which can allocate and so move the object. Outside the host's
    // context, or without jsb._root, the owner stays null and init records no references.
    JS::RootedObject thisObj(cx, jsthis);
    JS::RootedValue owner(cx, JS::NullValue());
    JS::RootedObject root(cx);
    if (cx == ScriptingCore::getInstance()->getGlobalContext() && get_or_create_js_obj_by_path("jsb._root", &root) &&
        root)
        owner.setObject(*root);
    init(cx, thisObj, fval, owner);
}

JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JSObject* jsthis, JS::HandleValue fval, JS::HandleValue owner) {
    JS::RootedObject thisObj(cx, jsthis);
    init(cx, thisObj, fval, owner);
}

void JSFunctionWrapper::init(JSContext* cx, JSObject* jsthis, JS::HandleValue fval, JS::HandleValue owner) {
    _cx = cx;
    // A wrapper made without a context stays inert: it is not in the live set, holds nothing, and
    // invoke returns false.
    if (!cx) return;
    // Has to run before the test below, which uses tracing only if the clean-up hook for this
    // context is in place. The tracer is added once, by the first wrapper that needs it; if that
    // fails, the wrapper falls back to persistent roots of its own.
    functionWrapperWatchHost(cx);
    if (cx == ScriptingCore::getInstance()->getGlobalContext() &&
        functionWrapperHookContext == cx &&
        (functionWrapperTracedContext == cx || JS_AddExtraGCRootsTracer(cx, traceHeld, cx))) {
        functionWrapperTracedContext = cx;
        _traced = true;
        _heldThis = jsthis;
        _heldFval = fval;
        _heldOwner = owner;
    } else {
        _jsthis = new JS::PersistentRootedObject(cx, jsthis);
        _fval = new JS::PersistentRootedValue(cx, fval);
        _owner = new JS::PersistentRootedValue(cx, owner);
    }
    // The tracer finds traced values only through this set, so the wrapper must be in it before
    // the calls below run script, which can trigger a GC.
    functionWrapperLive().insert(this);
    if (owner.isNullOrUndefined()) return;
    if (JSObject* self = thisObject()) {
        JS::RootedValue target(cx, JS::ObjectValue(*self));
        functionWrapperNativeRef(cx, "registerNativeRef", owner, target);
    }
    if (!fval.isNullOrUndefined()) functionWrapperNativeRef(cx, "registerNativeRef", owner, fval);
}

JSFunctionWrapper::~JSFunctionWrapper() {
    functionWrapperLive().erase(this);
    // No script may run while the GC is finalizing (a native released from a
    // finalizer lands here); the references then simply lapse with the roots.
    // Nor while the host is being cleaned up: the runtime is on its way out.
    if (_cx && held() && !owner().isNullOrUndefined() && !JS::RuntimeHeapIsBusy() &&
        !ScriptingCore::getInstance()->isCleaningUp()) {
        JS::RootedValue owner(_cx, this->owner());
        if (JSObject* self = thisObject()) {
            JS::RootedValue target(_cx, JS::ObjectValue(*self));
            functionWrapperNativeRef(_cx, "unregisterNativeRef", owner, target);
        }
        JS::RootedValue fval(_cx, function());
        if (!fval.isNullOrUndefined()) functionWrapperNativeRef(_cx, "unregisterNativeRef", owner, fval);
    }
    detachFromRuntime();
}

bool JSFunctionWrapper::isLiveIn(JSContext* cx) const {
    // Compares pointers only and never reads through `cx`, so it can be asked about a context that
    // has already been destroyed. After a detach `_cx` is null and the answer is false.
    return _cx && cx == _cx && ScriptingCore::getInstance()->getGlobalContext() == cx;
}

bool JSFunctionWrapper::holds(JSObject* jsthis, const JS::Value& fval) const {
    // Has to come first: on a detached wrapper both `_traced` and the root pointers are clear, and
    // thisObject() would read through null.
    if (!held()) return false;
    return thisObject() == jsthis && function() == fval;
}

void JSFunctionWrapper::traceHeld(JSTracer* trc, void* cx) {
    for (JSFunctionWrapper* w : functionWrapperLive()) {
        // Skips wrappers that keep persistent roots, which the runtime traces itself, and those of
        // other contexts. TraceEdge keeps the values alive and rewrites the stored pointers when
        // the GC moves the objects.
        if (!w->_traced || w->_cx != cx) continue;
        JS::TraceEdge(trc, &w->_heldThis, "function wrapper this");
        JS::TraceEdge(trc, &w->_heldFval, "function wrapper function");
        JS::TraceEdge(trc, &w->_heldOwner, "function wrapper owner");
    }
}

// Can run twice for one wrapper, first from the clean-up hook and then from the destructor; the
// second pass finds only null pointers. The null `_cx` it leaves behind is what marks the wrapper
// as detached for invoke and isLiveIn.
void JSFunctionWrapper::detachFromRuntime() {
    if (_traced) {
        _heldThis = nullptr;
        _heldFval = JS::UndefinedValue();
        _heldOwner = JS::UndefinedValue();
        _traced = false;
    }
    delete _jsthis;
    delete _fval;
    delete _owner;
    _jsthis = nullptr;
    _fval = nullptr;
    _owner = nullptr;
    _cx = nullptr;
}

bool JSFunctionWrapper::invoke(unsigned int argc, JS::Value* argv, JS::MutableHandleValue rval) {
    if (!_cx || !held()) return false;
    JSContext* cx = _cx;
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    ScriptingCore* core = ScriptingCore::getInstance();
    // The host's global replaces whatever realm happens to be current; in other contexts the
    // caller must already be in one.
    if (cx == core->getGlobalContext()) global = core->getGlobalObject();
    if (!global) return false;
    JSAutoRealm realm(cx, global);
    // The arguments are copied into a rooted vector because nothing guarantees that the caller's
    // raw array is traced during the call.
    JS::RootedValueVector args(cx);
    for (unsigned int i = 0; i < argc; ++i)
        if (!args.append(argv[i])) return false;
    // The this value and the function are held in local roots, so they stay alive even if the
    // called script leads to this wrapper being destroyed; no member is read after the call. A
    // missing this object is passed as null.
    JS::RootedValue thisv(cx, JS::ObjectOrNullValue(thisObject()));
    JS::RootedValue fn(cx, function());
    // The engine calls back: nobody above would catch what the function
    // throws, so it is reported here, once, and the engine goes on.
    return core->callScriptFunction(cx, thisv, fn, args, rval);
}

}  // namespace mosaic
