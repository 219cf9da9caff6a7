#pragma once

// The script-to-native bridge: scripts call
//
//   new JavaScriptObjCBridge().callStaticMethod("AppController", "getVersion")
//
// and the bridge finds the class and the selector in an explicit registry of
// the shell's native services, passes the script arguments as platform values
// and hands the result back as a script value.
//
// A service registers itself once, at start-up, under its class name and its
// selector (colons included; the number of colons is the number of
// arguments the method takes):
//
//   JavaScriptObjCBridge::registerStaticMethod("AppController", "HelloOC:",
//       [](const BridgeArguments& args) { log("%s", args[0].stringValue().c_str()); });
//   JavaScriptObjCBridge::registerStaticMethod("AppController", "getVersion", "@",
//       [](const BridgeArguments&) { return BridgeValue::string("1.0.2"); });
//
// The method always receives exactly as many arguments as its selector takes:
// a script null or undefined arrives as nil in its own position, and a
// position the script left out arrives as nil too. More script arguments
// than the selector takes fail the call (code -4) before the method runs.
// Script strings arrive as strings, numbers as platform numbers holding the
// value as a single-precision float, booleans as booleans; script objects
// (arrays and functions included) are refused (code -1) before anything is
// looked up.
//
// The registry is native: it survives restarts of the script runtime. Main
// thread only, like every script call.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <jsapi.h>

#include "engine/foundation/Value.h"

namespace mosaic {

// One platform value crossing the bridge, in either direction.
class BridgeValue {
public:
    enum class Kind { Nil, Boolean, Number, String, Dictionary, Object };

    BridgeValue() = default;

    static BridgeValue nil() { return BridgeValue(); }
    // A plain one-byte boolean (how script booleans arrive).
    static BridgeValue boolean(bool value);
    // A platform number with the type encoding it was made with: 'f' float,
    // 'd' double, 'i' int, 'q' 64-bit int, 'c' (a number made from a
    // boolean), 'B' (declared boolean).
    static BridgeValue number(double value, char encoding = 'f');
    static BridgeValue numberWithBool(bool value) { return number(value ? 1 : 0, 'c'); }
    static BridgeValue string(std::string text);
    static BridgeValue dictionary(ValueMap entries);
    // Any other platform object, known by its description (a file location
    // describes itself as its path).
    static BridgeValue object(std::string description);

    Kind kind() const { return _kind; }
    bool isNil() const { return _kind == Kind::Nil; }
    bool isString() const { return _kind == Kind::String; }
    char encoding() const { return _encoding; }

    bool boolValue() const;
    int32_t intValue() const;
    float floatValue() const;
    double doubleValue() const { return _number; }
    // The text of a string, the description of an object, "" otherwise.
    const std::string& stringValue() const { return _text; }
    const ValueMap& dictionaryValue() const { return _dictionary; }

private:
    Kind _kind = Kind::Nil;
    char _encoding = 0;
    double _number = 0;
    std::string _text;
    ValueMap _dictionary;
};

using BridgeArguments = std::vector<BridgeValue>;

// A registered class method. returnEncoding is the method's declared return
// type: "v" nothing, "@" an object (the BridgeValue as it is), "B" or "c" a
// boolean, "i" a 32-bit integer, "f" a float; any other encoding ("d", "q",
// a structure...) is not supported: the method runs, then the call fails
// with code -1.
struct BridgeMethod {
    std::string returnEncoding = "v";
    std::function<BridgeValue(const BridgeArguments&)> invoke;
};

class JavaScriptObjCBridge {
public:
    enum ErrorCode : int32_t {
        kErrorObjectArgumentOrReturnType = -1,
        kErrorNotAPlatformString = -2,
        kErrorMethodNotFound = -3,
        kErrorException = -4,
        kErrorClassNotFound = -5,
    };

    enum class ValueType : uint8_t { NONE = 0, INTEGER = 1, FLOAT = 2, BOOLEAN = 3, STRING = 4 };

    // The record of one call, on the stack of that call.
    class CallInfo {
    public:
        CallInfo(const char* className, const char* methodName);
        ~CallInfo();
        CallInfo(const CallInfo&) = delete;
        CallInfo& operator=(const CallInfo&) = delete;

        // argv/argc are the whole script argument list (class name and
        // method name first). True on success; false with the error code set.
        bool execute(JSContext* cx, const JS::Value* argv, unsigned argc);
        void setReturnFromObject(const BridgeValue& object);
        // The script value of the stored result (null for none).
        bool getReturnValue(JSContext* cx, JS::MutableHandleValue out, ValueType type) const;

        int32_t getErrorCode() const { return _errorCode; }
        ValueType getReturnValueType() const { return _returnType; }
        const std::string& getClassName() const { return _className; }
        const std::string& getMethodName() const { return _methodName; }

        // Marks a name that is not a valid platform string (a lone
        // surrogate or an embedded zero): execute then fails with -2.
        void markInvalidName() { _invalidName = true; }

    private:
        std::string _className;
        std::string _methodName;
        int32_t _errorCode = 0;
        ValueType _returnType = ValueType::NONE;
        union {
            int32_t intValue;
            float floatValue;
            int boolValue;
            std::string* stringValue;
        } _ret;
        bool _invalidName = false;
    };

    // --- The registry of native services --------------------------------
    static void registerStaticMethod(const std::string& className, const std::string& selector,
                                     BridgeMethod method);
    // A method returning nothing ("v").
    static void registerStaticMethod(const std::string& className, const std::string& selector,
                                     std::function<void(const BridgeArguments&)> method);
    // A method with a declared return encoding ("@", "B", "i", "f", ...).
    static void registerStaticMethod(const std::string& className, const std::string& selector,
                                     const std::string& returnEncoding,
                                     std::function<BridgeValue(const BridgeArguments&)> method);
    static bool unregisterStaticMethod(const std::string& className, const std::string& selector);
    // Drops every method of a class (tests register classes of their own).
    static void unregisterClass(const std::string& className);
    static bool hasClass(const std::string& className);
    static bool hasStaticMethod(const std::string& className, const std::string& selector);
    // The number of arguments a selector takes: its colons.
    static unsigned selectorArity(const std::string& selector);
};

// The registration callback handed to the script host: defines the script
// class JavaScriptObjCBridge with its method callStaticMethod.
void register_javascript_objc_bridge(JSContext* cx, JS::HandleObject global);

// callStaticMethod itself, given the whole script argument list.
bool js_mosaic_JSObjCBridge(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
