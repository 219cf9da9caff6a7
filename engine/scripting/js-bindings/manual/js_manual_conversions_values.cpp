// Conversions of the variant values (Value, ValueVector, ValueMap,
// ValueMapIntKey) and of standard containers of strings, numbers and points.
//
// Script structures are walked recursively. A walk keeps its chain of
// enclosing objects (rooted, so a moving GC keeps it current): an object that
// contains itself, or nesting deeper than kJsbValueMaxDepth, fails the whole
// conversion instead of recursing until the native stack overflows.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>

#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {
namespace {

// Reserved up front for an array's elements; more grows as elements are read.
constexpr uint32_t kValuesReserveLimit = 4096;

// One instance serves one top-level conversion. The aborted flag separates two kinds of failure: a
// nested value that gives nothing is dropped and its siblings go on, whereas a cycle or excessive
// depth sets the flag, which ends the loops at each enclosing level and makes the whole conversion
// return false.
class ValuesWalk {
public:
    explicit ValuesWalk(JSContext* context) : cx(context), _chain(context) {}

    // False (and the walk is abandoned) on a cycle or too deep a nesting.
    bool enter(JS::HandleObject obj) {
        if (_aborted) return false;
        if (_chain.length() >= size_t(kJsbValueMaxDepth)) return abort();
        // Compares against the enclosing objects, not against everything seen so far: in {a: x, b:
        // x} the object x has left the chain before b is read, so it is converted twice and is no
        // cycle. The scan stays short because the depth check above bounds the chain.
        for (size_t i = 0; i < _chain.length(); ++i)
            if (_chain[i] == obj) return abort();
        if (!_chain.append(obj)) return abort();
        return true;
    }
    // Must pair with an enter() that returned true. A refused enter() has pushed nothing, so
    // popping after it would remove the parent's entry.
    void leave() { _chain.popBack(); }
    bool aborted() const { return _aborted; }

    JSContext* const cx;

private:
    bool abort() {
        _aborted = true;
        return false;
    }

    JS::RootedObjectVector _chain;
    bool _aborted = false;
};

bool valuesToVector(ValuesWalk& walk, JS::HandleValue v, ValueVector* ret);
bool valuesToMap(ValuesWalk& walk, JS::HandleValue v, ValueMap* ret);

bool valuesIsArray(JSContext* cx, JS::HandleObject obj) {
    bool isArray = false;
    return JS::IsArrayObject(cx, obj, &isArray) && isArray;
}

bool valuesUtf8(JSContext* cx, JS::HandleString str, std::string* out) { return jsb_string_to_utf8(cx, str, out); }

// Native maps reach scripts as empty arrays carrying named properties
// (ccvaluemap_to_jsval); read such an array back as a map, or a nested map
// would come back as an empty vector.
bool valuesIsMapCarrier(JSContext* cx, JS::HandleObject array) {
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length) || length != 0) return false;
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    // The caller takes false as "an ordinary array", not as an error, so no exception may stay
    // pending here.
    if (!JS_Enumerate(cx, array, &ids)) {
        JS_ClearPendingException(cx);
        return false;
    }
    // One string name is enough. An empty array with property x set is a carrier; [1] with the
    // same property has already been turned down for its length and is read as a vector; an empty
    // array without names is an empty vector.
    for (size_t i = 0; i < ids.length(); ++i)
        if (ids[i].isString()) return true;
    return false;
}

// One script value as a variant: false when it gives nothing (undefined,
// null, symbols, a failed nested conversion).
bool valuesToValue(ValuesWalk& walk, JS::HandleValue v, Value* ret) {
    JSContext* cx = walk.cx;
    if (v.isString()) {
        JS::RootedString str(cx, v.toString());
        std::string text;
        if (!valuesUtf8(cx, str, &text)) return false;
        *ret = Value(text);
        return true;
    }
    // Int32 and double script values both arrive as a double, so a script 3 gives a variant built
    // from 3.0, not an integer one.
    if (v.isNumber()) {
        *ret = Value(v.toNumber());
        return true;
    }
    if (v.isBoolean()) {
        *ret = Value(v.toBoolean());
        return true;
    }
    // Past this point the value is an object: an array that is no map carrier becomes a vector,
    // and anything else, functions included, is read as a map of its properties.
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    if (valuesIsArray(cx, obj) && !valuesIsMapCarrier(cx, obj)) {
        ValueVector vector;
        if (!valuesToVector(walk, v, &vector)) return false;
        *ret = Value(std::move(vector));
        return true;
    }
    ValueMap map;
    // False here makes the caller drop this one value. Whether the whole conversion must fail is
    // decided separately, from walk.aborted().
    if (!valuesToMap(walk, v, &map)) return false;
    *ret = Value(std::move(map));
    return true;
}

// Appends the elements that convert and closes the gaps left by the others: [1, null, 2] gives two
// values, with 2 at index 1. Mutually recursive with valuesToValue, which sends nested arrays back
// here.
bool valuesToVector(ValuesWalk& walk, JS::HandleValue v, ValueVector* ret) {
    JSContext* cx = walk.cx;
    if (!v.isObject()) return false;
    JS::RootedObject array(cx, &v.toObject());
    if (!valuesIsArray(cx, array)) return false;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    // Entered after the last early return, so that no path leaves the array on the chain.
    if (!walk.enter(array)) return false;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length && !walk.aborted(); ++i) {
        // Reading an element can run a script getter, which may throw. The exception is cleared so
        // that the next engine call does not start with one pending, and the element is skipped.
        if (!JS_GetElement(cx, array, i, &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        Value value;
        if (valuesToValue(walk, element, &value)) ret->push_back(std::move(value));
    }
    // Runs after an abort too, since this level's enter() succeeded and its entry is still the
    // last on the chain.
    walk.leave();
    return !walk.aborted();
}

// Walks the own enumerable properties; visit(id, value) is called for each
// whose value can be read. False when the walk itself fails.
template <typename Visit>
bool valuesEachProperty(ValuesWalk& walk, JS::HandleObject obj, Visit visit) {
    JSContext* cx = walk.cx;
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    // The names are collected before any value is read, so a getter that adds properties during
    // the walk does not lengthen the loop.
    if (!JS_Enumerate(cx, obj, &ids)) return false;
    if (!walk.enter(obj)) return false;
    JS::RootedId id(cx);
    JS::RootedValue value(cx);
    for (size_t i = 0; i < ids.length() && !walk.aborted(); ++i) {
        id = ids[i];
        // A symbol has no implicit text form: JS::ToString, which valuesIdName relies on, throws
        // for it.
        if (id.isSymbol()) continue;
        if (!JS_GetPropertyById(cx, obj, id, &value)) {
            JS_ClearPendingException(cx);
            continue;
        }
        // The visitor returns nothing. An abort deeper down is noticed by the loop condition; any
        // other failure has to be remembered by the visitor itself, as valuesToMap does with its
        // flag.
        visit(id, value);
    }
    walk.leave();
    return !walk.aborted();
}

// Gives the text of a property id. An integer id is first turned into a number and then into its
// decimal string, so id 7 gives "7".
bool valuesIdName(JSContext* cx, JS::HandleId id, std::string* out) {
    JS::RootedValue idValue(cx);
    if (!JS_IdToValue(cx, id, &idValue)) return false;
    JS::RootedString str(cx, idValue.isString() ? idValue.toString() : JS::ToString(cx, idValue));
    return str && valuesUtf8(cx, str, out);
}

bool valuesToMap(ValuesWalk& walk, JS::HandleValue v, ValueMap* ret) {
    JSContext* cx = walk.cx;
    // A missing map counts as an empty one and succeeds, while valuesToVector refuses null and
    // undefined. Nested nulls do not get here, because valuesToValue has already dropped them.
    if (v.isNullOrUndefined()) return true;
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // The visitor cannot stop the walk, so after a failure this flag turns the remaining visits
    // into no-ops. An unreadable name fails the whole map; a value that gives nothing costs just
    // its own entry.
    bool failed = false;
    bool walked = valuesEachProperty(walk, obj, [&](JS::HandleId id, JS::HandleValue value) {
        // Array indices belong to the array side of an object.
        if (failed || id.isInt()) return;
        std::string name;
        if (!valuesIdName(cx, id, &name)) {
            failed = true;
            return;
        }
        Value converted;
        if (valuesToValue(walk, value, &converted)) ret->emplace(std::move(name), std::move(converted));
    });
    return walked && !failed;
}

// The integer a property name stands for, when the name is the decimal text
// of a 32-bit integer exactly as "%d" writes it.
bool valuesIntKey(JSContext* cx, JS::HandleId id, int* key) {
    if (id.isInt()) {
        *key = id.toInt();
        return true;
    }
    std::string name;
    // Eleven characters is the longest possible key, "-2147483648"; longer names are refused
    // before parsing.
    if (!valuesIdName(cx, id, &name) || name.empty() || name.size() > 11) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old error would
    // otherwise be taken for this one.
    errno = 0;
    long value = std::strtol(name.c_str(), &end, 10);
    // Where long has 32 bits, overflow shows up in errno; where it has 64 bits, "99999999999"
    // parses without error and the range test refuses it.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    char canonical[16];
    std::snprintf(canonical, sizeof(canonical), "%ld", value);
    // strtol also takes leading spaces, a plus sign and leading zeros. Comparing with the
    // rewritten number refuses " 5", "+5", "007" and "-0", so two different names cannot end up as
    // the same key. It also refuses a name with a NUL after its digits, where strtol stops early.
    if (name != canonical) return false;
    *key = int(value);
    return true;
}

bool valuesToIntKeyMap(ValuesWalk& walk, JS::HandleValue v, ValueMapIntKey* ret) {
    JSContext* cx = walk.cx;
    if (v.isNullOrUndefined()) return true;
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // Unlike valuesToMap, array indices are welcome here: ["a", "b"] gives the keys 0 and 1. A
    // name that is no integer does not fail the map, so no failure flag is needed.
    return valuesEachProperty(walk, obj, [&](JS::HandleId id, JS::HandleValue value) {
        int key = 0;
        // Other names are not integer keys: skipped.
        if (!valuesIntKey(cx, id, &key)) {
            // The name may have been refused because its conversion threw, and the walk goes on
            // with further engine calls.
            JS_ClearPendingException(cx);
            return;
        }
        Value converted;
        if (valuesToValue(walk, value, &converted)) ret->emplace(key, std::move(converted));
    });
}

// A standard vector from a script array: elements that cannot be read are
// skipped; an element of the wrong kind raises "not supported type in array".
template <typename T, typename Convert>
bool valuesStdVector(JSContext* cx, JS::HandleValue v, std::vector<T>* ret, Convert convert) {
    if (!v.isObject()) return false;
    JS::RootedObject array(cx, &v.toObject());
    if (!valuesIsArray(cx, array)) return false;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    // The length comes from the script and need not match any stored elements: a sparse array can
    // claim 4294967295 entries. The cap keeps such a claim from becoming one huge allocation.
    ret->reserve(std::min<uint32_t>(length, kValuesReserveLimit));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        T item;
        // A hole reads as undefined, which the converters in use refuse, so it raises the error;
        // skipping is for reads that throw. Items converted before the failure stay in *ret.
        if (!convert(element, &item)) {
            JS_ReportErrorUTF8(cx, "not supported type in array");
            return false;
        }
        ret->push_back(std::move(item));
    }
    return true;
}

// Converting a double outside the int range is undefined behaviour in C++, so the limits are
// tested before the cast: 1e10 gives INT_MAX, NaN gives 0, and 3.9 and -3.9 give 3 and -3.
int valuesSaturateInt(double d) {
    if (std::isnan(d)) return 0;
    if (d <= double(INT_MIN)) return INT_MIN;
    if (d >= double(INT_MAX)) return INT_MAX;
    return int(std::trunc(d));
}

JS::Value valuesElementToJsval(JSContext* cx, const Value& v);

bool valuesSetNamed(JSContext* cx, JS::HandleObject obj, const std::string& name, JS::HandleValue value) {
    // The explicit length keeps a NUL inside the name, and the bytes are decoded as UTF-8 before
    // the string becomes a property id.
    JS::RootedString str(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(name.data(), name.size())));
    if (!str) return false;
    JS::RootedId id(cx);
    return JS_StringToId(cx, str, &id) && JS_SetPropertyById(cx, obj, id, value);
}

}  // namespace

// ---------------------------------------------------------------------------
// Script to native

bool jsval_to_ccvalue(JSContext* cx, JS::HandleValue v, Value* ret) {
    ValuesWalk walk(cx);
    // The result is deliberately not returned: undefined or null leaves *ret as the caller passed
    // it and still counts as success. False means that the walk was aborted.
    valuesToValue(walk, v, ret);
    return !walk.aborted();
}

bool jsval_to_ccvaluevector(JSContext* cx, JS::HandleValue v, ValueVector* ret) {
    ValuesWalk walk(cx);
    return valuesToVector(walk, v, ret);
}

bool jsval_to_ccvaluemap(JSContext* cx, JS::HandleValue v, ValueMap* ret) {
    ValuesWalk walk(cx);
    return valuesToMap(walk, v, ret);
}

bool jsval_to_ccvaluemapintkey(JSContext* cx, JS::HandleValue v, ValueMapIntKey* ret) {
    ValuesWalk walk(cx);
    return valuesToIntKeyMap(walk, v, ret);
}

bool jsvals_variadic_to_ccvaluevector(JSContext* cx, JS::Value* vp, int argc, ValueVector* ret) {
    JS::RootedValue arg(cx);
    for (int i = 0; i < argc; ++i) {
        arg = vp[i];
        // Each argument gets a fresh walk, because the aborted flag is never reset: a cyclic
        // argument is dropped without affecting those after it. Dropped arguments shift the rest,
        // so (1, null, "a") gives two values.
        ValuesWalk walk(cx);
        Value value;
        if (valuesToValue(walk, arg, &value)) ret->push_back(std::move(value));
    }
    return true;
}

bool jsval_to_std_vector_string(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret) {
    return valuesStdVector<std::string>(cx, v, ret, [cx](JS::HandleValue element, std::string* out) {
        // Numbers are not turned into text: ["a", 1] fails at the second element.
        if (!element.isString()) return false;
        JS::RootedString str(cx, element.toString());
        return valuesUtf8(cx, str, out);
    });
}

bool jsval_to_std_vector_int(JSContext* cx, JS::HandleValue v, std::vector<int>* ret) {
    return valuesStdVector<int>(cx, v, ret, [](JS::HandleValue element, int* out) {
        if (!element.isNumber()) return false;
        *out = element.isInt32() ? element.toInt32() : valuesSaturateInt(element.toDouble());
        return true;
    });
}

bool jsval_to_std_vector_float(JSContext* cx, JS::HandleValue v, std::vector<float>* ret) {
    return valuesStdVector<float>(cx, v, ret, [](JS::HandleValue element, float* out) {
        if (!element.isNumber()) return false;
        *out = float(element.toNumber());
        return true;
    });
}

bool jsval_to_std_vector_vec2(JSContext* cx, JS::HandleValue v, std::vector<Vec2>* ret) {
    if (!v.isObject()) return false;
    JS::RootedObject array(cx, &v.toObject());
    if (!valuesIsArray(cx, array)) return false;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    ret->reserve(std::min<uint32_t>(length, kValuesReserveLimit));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        Vec2 point(0.0f, 0.0f);
        // Unlike valuesStdVector, this raises no error of its own. When the second element fails,
        // *ret gains the first point and a (0, 0), and the caller gets false.
        if (!jsval_to_vec2(cx, element, &point)) {
            // The failed point is kept as (0, 0) and the conversion ends: going
            // on would let a sparse array of length 2^32-1 fill memory with
            // placeholders.
            ret->push_back(Vec2(0.0f, 0.0f));
            return false;
        }
        ret->push_back(point);
    }
    return true;
}

bool jsval_to_std_map_string_string(JSContext* cx, JS::HandleValue v, std::map<std::string, std::string>* ret) {
    if (v.isNullOrUndefined()) return true;
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    ValuesWalk walk(cx);
    bool failed = false;
    bool walked = valuesEachProperty(walk, obj, [&](JS::HandleId id, JS::HandleValue value) {
        // Values of other kinds are skipped without failing the map. Index names are kept, unlike
        // in valuesToMap: ["a"] gives the entry "0" with the text "a".
        if (failed || !value.isString()) return;
        std::string name;
        std::string text;
        JS::RootedString str(cx, value.toString());
        if (!valuesIdName(cx, id, &name) || !valuesUtf8(cx, str, &text)) {
            failed = true;
            return;
        }
        (*ret)[name] = text;
    });
    return walked && !failed;
}

// ---------------------------------------------------------------------------
// Native to script

namespace {

// Inside a container a variant without a script form becomes undefined, while ccvalue_to_jsval
// gives null for the same variant on its own. In a vector the slot is still written, so later
// elements keep their index.
JS::Value valuesElementToJsval(JSContext* cx, const Value& v) {
    switch (v.getType()) {
        case Value::Type::NONE:
        case Value::Type::BYTE:
            return JS::UndefinedValue();
        default:
            return ccvalue_to_jsval(cx, v);
    }
}

}  // namespace

JS::Value ccvalue_to_jsval(JSContext* cx, const Value& v) {
    switch (v.getType()) {
        case Value::Type::INTEGER:
            return JS::Int32Value(v.asInt());
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            return JS::DoubleValue(v.asDouble());
        case Value::Type::BOOLEAN:
            return JS::BooleanValue(v.asBool());
        case Value::Type::STRING: {
            const std::string text = v.asString();
            return c_string_to_jsval(cx, text.c_str(), text.size());
        }
        case Value::Type::VECTOR:
            return ccvaluevector_to_jsval(cx, v.asValueVector());
        case Value::Type::MAP:
            return ccvaluemap_to_jsval(cx, v.asValueMap());
        case Value::Type::INT_KEY_MAP:
            return ccvaluemapintkey_to_jsval(cx, v.asIntKeyMap());
        case Value::Type::NONE:
        case Value::Type::BYTE:
            break;
    }
    return JS::NullValue();
}

JS::Value ccvaluevector_to_jsval(JSContext* cx, const ValueVector& v) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return JS::NullValue();
    // Rooted, like the array, because storing or creating further values can trigger a moving
    // collection.
    JS::RootedValue element(cx);
    uint32_t index = 0;
    for (const Value& item : v) {
        element = valuesElementToJsval(cx, item);
        // A failed store ends the filling, and the array is returned with the elements stored so
        // far.
        if (!JS_SetElement(cx, array, index++, element)) break;
    }
    return JS::ObjectValue(*array);
}

JS::Value ccvaluemap_to_jsval(JSContext* cx, const ValueMap& v) {
    // An array rather than a plain object: valuesIsMapCarrier recognises it later by its zero
    // length and its string names.
    JS::RootedObject obj(cx, JS::NewArrayObject(cx, 0));
    if (!obj) return JS::NullValue();
    JS::RootedValue element(cx);
    for (const auto& entry : v) {
        if (entry.first.empty()) continue;
        element = valuesElementToJsval(cx, entry.second);
        if (!valuesSetNamed(cx, obj, entry.first, element)) break;
    }
    return JS::ObjectValue(*obj);
}

JS::Value ccvaluemapintkey_to_jsval(JSContext* cx, const ValueMapIntKey& v) {
    JS::RootedObject obj(cx, JS::NewArrayObject(cx, 0));
    if (!obj) return JS::NullValue();
    JS::RootedValue element(cx);
    char name[16];
    for (const auto& entry : v) {
        // The decimal name is the form valuesIntKey reads back. Key 5 becomes array element 5 and
        // makes the length 6; key -1 is no array index and becomes a named property.
        std::snprintf(name, sizeof(name), "%d", entry.first);
        element = valuesElementToJsval(cx, entry.second);
        if (!JS_SetProperty(cx, obj, name, element)) break;
    }
    return JS::ObjectValue(*obj);
}

JS::Value std_vector_string_to_jsval(JSContext* cx, const std::vector<std::string>& v) {
    // Created at full length, so if a store fails the remaining positions are holes and the length
    // still equals v.size().
    JS::RootedObject array(cx, JS::NewArrayObject(cx, v.size()));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    for (size_t i = 0; i < v.size(); ++i) {
        element = c_string_to_jsval(cx, v[i].c_str(), v[i].size());
        if (!JS_SetElement(cx, array, uint32_t(i), element)) break;
    }
    return JS::ObjectValue(*array);
}

JS::Value std_vector_float_to_jsval(JSContext* cx, const std::vector<float>& v) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, v.size()));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    for (size_t i = 0; i < v.size(); ++i) {
        // Widening keeps the float's exact value, so 0.1f shows up in scripts as
        // 0.10000000149011612.
        element = JS::DoubleValue(v[i]);
        if (!JS_SetElement(cx, array, uint32_t(i), element)) break;
    }
    return JS::ObjectValue(*array);
}

}  // namespace mosaic
