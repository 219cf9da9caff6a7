/*
 * Lets scripts call native functions that were registered under a class name and a selector. A
 * script call enters through callStaticMethod, which checks its receiver; the names and values
 * then go to a CallInfo, which converts the arguments to BridgeValues, copies the method out of a
 * process-wide registry, runs it and stores the result by its declared return encoding. The result
 * is turned back into a script value, or an error code into a script exception. The registry is
 * shared by all contexts and guarded by one mutex, which is not held while a method runs.
 */
#include "shell/JavaScriptObjCBridge.h"

#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include <js/Object.h>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

// ---------------------------------------------------------------------------
// BridgeValue

BridgeValue BridgeValue::boolean(bool value) {
    BridgeValue v;
    v._kind = Kind::Boolean;
    v._encoding = 'B';
    // Kept as a number too, so the numeric readers work on booleans: true reads as 1 from intValue
    // and 1.0 from floatValue.
    v._number = value ? 1 : 0;
    return v;
}

// The encoding doesn't change the stored value; it decides which script type the number becomes
// when a method declared "@" returns it.
BridgeValue BridgeValue::number(double value, char encoding) {
    BridgeValue v;
    v._kind = Kind::Number;
    v._encoding = encoding;
    v._number = value;
    return v;
}

BridgeValue BridgeValue::string(std::string text) {
    BridgeValue v;
    v._kind = Kind::String;
    v._text = std::move(text);
    return v;
}

BridgeValue BridgeValue::dictionary(ValueMap entries) {
    BridgeValue v;
    v._kind = Kind::Dictionary;
    v._dictionary = std::move(entries);
    return v;
}

BridgeValue BridgeValue::object(std::string description) {
    BridgeValue v;
    v._kind = Kind::Object;
    v._text = std::move(description);
    return v;
}

bool BridgeValue::boolValue() const {
    switch (_kind) {
    case Kind::Boolean:
    case Kind::Number:
        return _number != 0;
    case Kind::String:
        // The match is exact and case-sensitive: "YES" is true, while "yes" and "2" are false.
        return _text == "1" || _text == "true" || _text == "YES";
    default:
        return false;
    }
}

// Fractions are cut toward zero and large values saturate: 3.9 gives 3, -3.9 gives -3 and 3e9
// gives INT32_MAX. The range tests come before the cast because converting an out-of-range double
// to an integer is undefined behaviour. Text is not parsed, so the string "12" gives 0.
int32_t BridgeValue::intValue() const {
    if (_kind != Kind::Boolean && _kind != Kind::Number) return 0;
    if (!std::isfinite(_number)) return 0;
    if (_number >= 2147483647.0) return INT32_MAX;
    if (_number <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(_number);
}

float BridgeValue::floatValue() const {
    if (_kind != Kind::Boolean && _kind != Kind::Number) return 0;
    return static_cast<float>(_number);
}

// ---------------------------------------------------------------------------
// Registry

namespace {

// Methods are filed by class name, then by selector; the mutex covers both levels of the map.
struct JsObjCBridgeRegistry {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, BridgeMethod>> classes;
};

JsObjCBridgeRegistry& jsObjCBridgeRegistry() {
    static JsObjCBridgeRegistry* registry = new JsObjCBridgeRegistry();  // lives for the process
    return *registry;
}

enum class JsObjCBridgeLookup { Found, NoClass, NoMethod };

// Tells a missing class from a missing method so that the script gets a different error code for
// each. An entry without a callable counts as missing. The lock ends with this function, so the
// method that is run later can register or unregister others without deadlocking.
JsObjCBridgeLookup jsObjCBridgeFind(const std::string& className, const std::string& selector, BridgeMethod* out) {
    JsObjCBridgeRegistry& r = jsObjCBridgeRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto cls = r.classes.find(className);
    if (cls == r.classes.end()) return JsObjCBridgeLookup::NoClass;
    auto m = cls->second.find(selector);
    if (m == cls->second.end() || !m->second.invoke) return JsObjCBridgeLookup::NoMethod;
    *out = m->second;  // a copy: the method may change the registry while it runs
    return JsObjCBridgeLookup::Found;
}

}  // namespace

void JavaScriptObjCBridge::registerStaticMethod(const std::string& className, const std::string& selector,
                                                BridgeMethod method) {
    JsObjCBridgeRegistry& r = jsObjCBridgeRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Creates the class entry on first use and replaces an earlier method of the same selector.
    r.classes[className][selector] = std::move(method);
}

void JavaScriptObjCBridge::registerStaticMethod(const std::string& className, const std::string& selector,
                                                std::function<void(const BridgeArguments&)> method) {
    BridgeMethod m;
    // With "v", execute leaves the return type at NONE, so the empty value returned by the wrapper
    // reaches the script as null.
    m.returnEncoding = "v";
    // A null function leaves invoke empty, and the lookup then reports the method as not found
    // instead of calling an empty std::function.
    if (method)
        m.invoke = [fn = std::move(method)](const BridgeArguments& args) {
            fn(args);
            return BridgeValue();
        };
    registerStaticMethod(className, selector, std::move(m));
}

void JavaScriptObjCBridge::registerStaticMethod(const std::string& className, const std::string& selector,
                                                const std::string& returnEncoding,
                                                std::function<BridgeValue(const BridgeArguments&)> method) {
    BridgeMethod m;
    m.returnEncoding = returnEncoding;
    m.invoke = std::move(method);
    registerStaticMethod(className, selector, std::move(m));
}

bool JavaScriptObjCBridge::unregisterStaticMethod(const std::string& className, const std::string& selector) {
    JsObjCBridgeRegistry& r = jsObjCBridgeRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto cls = r.classes.find(className);
    if (cls == r.classes.end()) return false;
    const bool erased = cls->second.erase(selector) > 0;
    // Dropping the emptied class keeps hasClass truthful and makes later calls report a missing
    // class, not a missing method.
    if (cls->second.empty()) r.classes.erase(cls);
    return erased;
}

void JavaScriptObjCBridge::unregisterClass(const std::string& className) {
    JsObjCBridgeRegistry& r = jsObjCBridgeRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.classes.erase(className);
}

bool JavaScriptObjCBridge::hasClass(const std::string& className) {
    JsObjCBridgeRegistry& r = jsObjCBridgeRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.classes.count(className) > 0;
}

bool JavaScriptObjCBridge::hasStaticMethod(const std::string& className, const std::string& selector) {
    BridgeMethod m;
    return jsObjCBridgeFind(className, selector, &m) == JsObjCBridgeLookup::Found;
}

// The argument count is the number of colons: "add:to:" takes two, "reload" takes none.
unsigned JavaScriptObjCBridge::selectorArity(const std::string& selector) {
    unsigned n = 0;
    for (char c : selector)
        if (c == ':') ++n;
    return n;
}

// ---------------------------------------------------------------------------
// CallInfo

JavaScriptObjCBridge::CallInfo::CallInfo(const char* className, const char* methodName)
    : _className(className ? className : ""), _methodName(methodName ? methodName : "") {
    _ret.intValue = 0;
}

JavaScriptObjCBridge::CallInfo::~CallInfo() {
    // The type tag tells whether _ret owns a heap string, so the tag and the pointer must change
    // together.
    if (_returnType == ValueType::STRING) delete _ret.stringValue;
}

void JavaScriptObjCBridge::CallInfo::setReturnFromObject(const BridgeValue& object) {
    // Frees a string held from an earlier result before the tag is reset; after the reset, nil and
    // dictionary results can simply return and read as null.
    if (_returnType == ValueType::STRING) delete _ret.stringValue;
    _returnType = ValueType::NONE;
    _ret.intValue = 0;
    switch (object.kind()) {
    case BridgeValue::Kind::Nil:
    case BridgeValue::Kind::Dictionary:
        return;
    case BridgeValue::Kind::Boolean:
        _returnType = ValueType::BOOLEAN;
        _ret.boolValue = object.boolValue() ? 1 : 0;
        return;
    case BridgeValue::Kind::Number:
        // The encoding picks the script type: 5 marked 'i' becomes an integer, 5 marked 'B'
        // becomes true, and other encodings become a float.
        if (object.encoding() == 'B') {
            _returnType = ValueType::BOOLEAN;
            _ret.boolValue = object.boolValue() ? 1 : 0;
        } else if (object.encoding() == 'i') {
            _returnType = ValueType::INTEGER;
            _ret.intValue = object.intValue();
        } else {
            // A number made from a boolean reports "c": it reads as its float.
            _returnType = ValueType::FLOAT;
            _ret.floatValue = object.floatValue();
        }
        return;
    case BridgeValue::Kind::String:
    case BridgeValue::Kind::Object:
        // The string is allocated before the tag is set: if the allocation throws, the tag is
        // still NONE and the destructor deletes nothing.
        _ret.stringValue = new std::string(object.stringValue());
        _returnType = ValueType::STRING;
        return;
    }
}

bool JavaScriptObjCBridge::CallInfo::getReturnValue(JSContext* cx, JS::MutableHandleValue out, ValueType type) const {
    switch (type) {
    case ValueType::INTEGER:
        out.setInt32(_ret.intValue);
        return true;
    case ValueType::FLOAT:
        // A NaN with arbitrary bits could be mistaken for a tagged script value, so it is brought
        // to the engine's canonical form first.
        out.setDouble(JS::CanonicalizeNaN(static_cast<double>(_ret.floatValue)));
        return true;
    case ValueType::BOOLEAN:
        out.setBoolean(_ret.boolValue != 0);
        return true;
    case ValueType::STRING:
        out.set(c_string_to_jsval(cx, _ret.stringValue->c_str(), _ret.stringValue->size()));
        return true;
    case ValueType::NONE:
        break;
    }
    out.setNull();
    return true;
}

bool JavaScriptObjCBridge::CallInfo::execute(JSContext* cx, const JS::Value* argv, unsigned argc) {
    // Every position after the method name is passed: a null or undefined
    // keeps its place as nil, so later arguments never shift.
    BridgeArguments args;
    // Positions 0 and 1 hold the class and method names.
    for (unsigned i = 2; i < argc; ++i) {
        const JS::Value& v = argv[i];
        // Arrays and functions are objects as well, so they are refused here too, before any
        // lookup takes place.
        if (v.isObject()) {
            _errorCode = kErrorObjectArgumentOrReturnType;
            return false;
        }
        if (v.isString()) {
            // The whole text: a zero byte in an argument is the service's to see.
            std::string text;
            // The conversion may allocate, so the string is rooted for its duration.
            JS::RootedValue value(cx, v);
            if (!jsval_to_std_string(cx, value, &text)) return false;
            args.push_back(BridgeValue::string(std::move(text)));
        } else if (v.isNumber()) {
            // Numbers pass through single precision: 16777217 reaches the method as 16777216.
            // Larger integers that must arrive exactly have to be sent as text.
            args.push_back(BridgeValue::number(static_cast<float>(v.toNumber()), 'f'));
        } else if (v.isBoolean()) {
            args.push_back(BridgeValue::boolean(v.toBoolean()));
        } else {
            args.push_back(BridgeValue::nil());
        }
    }
    // Tested after the arguments, so a call with both a bad name and an object argument reports
    // the object.
    if (_invalidName) {
        _errorCode = kErrorNotAPlatformString;
        return false;
    }

    BridgeMethod method;
    switch (jsObjCBridgeFind(_className, _methodName, &method)) {
    case JsObjCBridgeLookup::NoClass:
        _errorCode = kErrorClassNotFound;
        return false;
    case JsObjCBridgeLookup::NoMethod:
        _errorCode = kErrorMethodNotFound;
        return false;
    case JsObjCBridgeLookup::Found:
        break;
    }

    const unsigned arity = selectorArity(_methodName);
    BridgeValue result;
    // Nothing thrown by a native method may unwind through the script engine's frames; it is
    // logged and becomes an error code instead.
    try {
        // For "add:to:", three values are refused and one value is padded with a nil. A trailing
        // undefined counts as a value, because it was given its own place above.
        if (args.size() > arity) {
            log("EXCEPTION THROW: invalid argument: %s.%s takes %u argument(s), the call passed %u",
                _className.c_str(), _methodName.c_str(), arity, static_cast<unsigned>(args.size()));
            _errorCode = kErrorException;
            return false;
        }
        // Positions the script left out arrive as nil.
        args.resize(arity);
        result = method.invoke(args);
    } catch (const std::exception& e) {
        log("EXCEPTION THROW: %s", e.what());
        _errorCode = kErrorException;
        return false;
    } catch (...) {
        log("EXCEPTION THROW: unknown exception in %s.%s", _className.c_str(), _methodName.c_str());
        _errorCode = kErrorException;
        return false;
    }

    // The declared encoding decides the conversion, not the kind of value the method returned: 3.9
    // from a method declared "i" reaches the script as 3, and text from one declared "f" reads as
    // 0. Only "@" goes by the value itself. An unsupported encoding is noticed here, after the
    // method has run, so its side effects remain although the call fails.
    const std::string& enc = method.returnEncoding;
    if (enc.empty() || enc == "v") {
        _returnType = ValueType::NONE;
    } else if (enc == "@") {
        setReturnFromObject(result);
    } else if (enc == "c" || enc == "B") {
        _returnType = ValueType::BOOLEAN;
        _ret.boolValue = result.boolValue() ? 1 : 0;
    } else if (enc == "i") {
        _returnType = ValueType::INTEGER;
        _ret.intValue = result.intValue();
    } else if (enc == "f") {
        _returnType = ValueType::FLOAT;
        _ret.floatValue = result.floatValue();
    } else {
        log("not support return type = %s", enc.c_str());
        _errorCode = kErrorObjectArgumentOrReturnType;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Script side

namespace {

// A name the platform could not hold: a lone surrogate (no UTF-8 form) or
// an embedded zero (a selector or class name ends there).
bool jsObjCBridgeIsInvalidName(JSContext* cx, const JS::Value& v) {
    // Values that are not strings pass this test; it judges text alone.
    if (!v.isString()) return false;
    JSString* str = v.toString();
    const size_t length = JS_GetStringLength(str);
    for (size_t i = 0; i < length; ++i) {
        char16_t c = 0;
        if (!JS_GetStringCharAt(cx, str, i, &c)) return true;
        if (c == 0) return true;
        if (c >= 0xD800 && c <= 0xDBFF) {
            char16_t next = 0;
            // A high surrogate needs a low one right after it: D83D DE00 is accepted, D83D
            // followed by "a" or by the end of the text is not.
            if (i + 1 >= length || !JS_GetStringCharAt(cx, str, i + 1, &next) || next < 0xDC00 || next > 0xDFFF)
                return true;
            // Steps over the low half of the pair, which the next round would otherwise reject as
            // a lone surrogate.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

bool jsObjCBridgeCallStaticMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JavaScriptObjCBridge* self = nullptr;
    // A script can detach the function and call it on another receiver, so the native object
    // behind this is checked before the call goes on.
    if (args.thisv().isObject()) {
        JS::RootedObject thisObj(cx, &args.thisv().toObject());
        self = jsb_proxy_native_as<JavaScriptObjCBridge>(jsb_get_js_proxy(thisObj));
    }
    if (!self) {
        JS_ReportErrorUTF8(cx, "Invalid object call for function %s", "callStaticMethod");
        return false;
    }
    // The argument vector is forwarded untouched, and the callee writes the return value into the
    // same vp.
    return js_mosaic_JSObjCBridge(cx, argc, vp);
}

}  // namespace

bool js_mosaic_JSObjCBridge(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 2) return false;  // silently, as the script API has always done

    JSStringWrapper className(args[0], cx);
    JSStringWrapper methodName(args[1], cx);
    JavaScriptObjCBridge::CallInfo call(className.get(), methodName.get());
    // The original script strings are examined because a C string ends at an embedded zero and
    // could no longer show it.
    if (jsObjCBridgeIsInvalidName(cx, args[0]) || jsObjCBridgeIsInvalidName(cx, args[1])) call.markInvalidName();
    if (!call.execute(cx, args.array(), argc)) {
        // The numeric code in the message is what tells the script which step failed, such as an
        // unknown class or an unknown method.
        JS_ReportErrorUTF8(cx, "js_mosaic_JSObjCBridge : call result code: %d", call.getErrorCode());
        return false;
    }
    // Rooted because building a string result allocates.
    JS::RootedValue result(cx);
    call.getReturnValue(cx, &result, call.getReturnValueType());
    args.rval().set(result);
    return true;
}

void register_javascript_objc_bridge(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    js_type_class* type = ctx.cls<JavaScriptObjCBridge>("", "JavaScriptObjCBridge").constructor().finish();
    // When finish yields no type, the one already on record is used; without a prototype the
    // function is not defined at all.
    if (!type) type = js_get_type_class<JavaScriptObjCBridge>();
    if (!type || !type->proto) return;
    // Variadic: the class name, the method name and any number of values,
    // each kept in its position; a table row cannot say that.
    JS::RootedObject proto(cx, type->proto);
    jsb_define_native(cx, proto, "callStaticMethod", jsObjCBridgeCallStaticMethod, 0,
                      JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

}  // namespace mosaic
