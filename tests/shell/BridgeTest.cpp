/*
 * Runs small scripts in the host against a native probe class, to check how the bridge carries
 * arguments, results and failures between script and native code. The fixture registers the
 * probe's methods and resets the two recording globals, and removes the class after each test. A
 * test hands argument text to call, which builds the script and returns the outcome as type and
 * value, or as text starting with "throws: ". What the native side received is then read from
 * bridgeProbeArgs and bridgeProbeCalls. Two tables cover result kinds and failure codes, and the
 * single tests cover argument passing, the script class and registry changes.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripting/BindingTestSupport.h"
#include "shell/JavaScriptObjCBridge.h"

namespace mosaic {
namespace bridge_test {

// What the probe class saw of its last call.
std::vector<BridgeValue> bridgeProbeArgs;
// Counted only by the record handler, echo:, doubleResult and fails. The other probe methods leave
// it alone, so a zero says nothing about whether they ran.
int bridgeProbeCalls = 0;

// Drops the class before filling it, so a method that a test replaced or added cannot leak into
// the next registration. The third argument, where given, is the declared result type; the methods
// registered without one give the script null.
void bridgeProbeRegister() {
    const char* cls = "BridgeProbe";
    JavaScriptObjCBridge::unregisterClass(cls);
    auto record = [](const BridgeArguments& args) {
        ++bridgeProbeCalls;
        bridgeProbeArgs = args;
    };
    JavaScriptObjCBridge::registerStaticMethod(cls, "record", record);
    // The same handler stands under selectors with zero to three colons, so the size of
    // bridgeProbeArgs shows how many arguments the bridge passed for the selector used.
    JavaScriptObjCBridge::registerStaticMethod(cls, "record:", record);
    JavaScriptObjCBridge::registerStaticMethod(cls, "record:and:", record);
    JavaScriptObjCBridge::registerStaticMethod(cls, "record:and:and:", record);
    // Reading a[0] relies on the bridge passing one entry per colon: when the script leaves the
    // argument out, the entry is there as nil and the list is not empty.
    JavaScriptObjCBridge::registerStaticMethod(cls, "echo:", "@", [](const BridgeArguments& a) {
        ++bridgeProbeCalls;
        return a[0];
    });
    // A number made from a bool reaches the script as the number 1, while boolObject's number with
    // encoding 'B' reaches it as true, although both are declared "@".
    JavaScriptObjCBridge::registerStaticMethod(cls, "numberFromBool", "@", [](const BridgeArguments&) {
        return BridgeValue::numberWithBool(true);
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "declaredBool", "B", [](const BridgeArguments&) {
        return BridgeValue::boolean(true);
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "declaredFalse", "c", [](const BridgeArguments&) {
        return BridgeValue::boolean(false);
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "intResult", "i", [](const BridgeArguments&) {
        return BridgeValue::number(-42, 'i');
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "intObject", "@", [](const BridgeArguments&) {
        return BridgeValue::number(7, 'i');
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "boolObject", "@", [](const BridgeArguments&) {
        return BridgeValue::number(1, 'B');
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "floatResult", "f", [](const BridgeArguments&) {
        return BridgeValue::number(2.5, 'f');
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "nanResult", "f", [](const BridgeArguments&) {
        return BridgeValue::number(std::nan(""), 'f');
    });
    // A result declared "d" is refused only after the method has returned. The counter proves that
    // the method's side effects have happened even though the script sees an error.
    JavaScriptObjCBridge::registerStaticMethod(cls, "doubleResult", "d", [](const BridgeArguments&) {
        ++bridgeProbeCalls;
        return BridgeValue::number(1.25, 'd');
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "dictionary", "@", [](const BridgeArguments&) {
        ValueMap m;
        m["k"] = Value(1);
        return BridgeValue::dictionary(m);
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "fileLocation", "@", [](const BridgeArguments&) {
        return BridgeValue::object("/tmp/shot.png");
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "nilResult", "@", [](const BridgeArguments&) {
        return BridgeValue::nil();
    });
    JavaScriptObjCBridge::registerStaticMethod(cls, "utf8", "@", [](const BridgeArguments&) {
        // The bytes are a two-byte and a three-byte UTF-8 sequence, so a conversion that took each
        // byte for a character would change the text.
        return BridgeValue::string("caf\xc3\xa9 \xe2\x82\xac");
    });
    // The exception must not escape into the script engine: the bridge turns it into code -4 and
    // prints it. Counting before the throw tells this -4 from the one for too many arguments,
    // where the method does not run.
    JavaScriptObjCBridge::registerStaticMethod(cls, "fails", [](const BridgeArguments&) {
        ++bridgeProbeCalls;
        throw std::runtime_error("the service broke");
    });
}

// Test names may hold only letters, digits and underscores, so other characters become
// underscores. The index keeps names apart that differ only in punctuation: "'BridgeProbe',
// 'echo:', 3" at index 1 gives "c1__BridgeProbe____echo____3".
std::string bridgeTestName(const std::string& text, size_t index) {
    std::string out = "c" + std::to_string(index) + "_";
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // have for non-ASCII bytes.
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

class BridgeTest : public BindingHostTest {
protected:
    void registerMore() override {
        core->addRegisterCallback(register_javascript_objc_bridge);
        // The registry is static and needs no instance, so the probe can be filled in here. The
        // recordings are cleared for each test because they are globals too, and the error table
        // expects exact call counts.
        bridgeProbeRegister();
        bridgeProbeArgs.clear();
        bridgeProbeCalls = 0;
    }
    // The registry outlives the fixture, so the class has to be removed by hand. The host goes
    // first, while the probe is still registered.
    void TearDown() override {
        BindingHostTest::TearDown();
        JavaScriptObjCBridge::unregisterClass("BridgeProbe");
    }
    // Pastes the text into the script as source, so string arguments need their own quotes. Null
    // is handled apart because typeof null is "object"; an undefined result would show as
    // "undefined:undefined" and not pass for null. For example, "'BridgeProbe', 'intResult'" gives
    // "number:-42".
    std::string call(const std::string& arguments) {
        return eval("var b = new JavaScriptObjCBridge(); var r = b.callStaticMethod(" + arguments +
                    "); (r === null ? 'null' : typeof r + ':' + String(r))");
    }
};

struct BridgeResultCase {
    const char* arguments;
    const char* expected;
};

class BridgeResultTest : public BridgeTest, public ::testing::WithParamInterface<BridgeResultCase> {};

TEST_P(BridgeResultTest, ResultReachesTheScriptAsItsKind) {
    EXPECT_EQ(call(GetParam().arguments), GetParam().expected) << GetParam().arguments;
}

// Script numbers pass through a float on their way to the method. That is why 0.1 returns as
// 0.10000000149011612, and why 16777217, one more than 2 to the 24th, returns as 16777216, the
// nearest value a float can hold. A dictionary result has no script form here and becomes null, as
// nil does.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BridgeResultTest,
    mosaic_params::Values(BridgeResultCase{"'BridgeProbe', 'echo:', 'hello'", "string:hello"},
                      BridgeResultCase{"'BridgeProbe', 'echo:', 3", "number:3"},
                      BridgeResultCase{"'BridgeProbe', 'echo:', 0.1", "number:0.10000000149011612"},
                      BridgeResultCase{"'BridgeProbe', 'echo:', 16777217", "number:16777216"},
                      BridgeResultCase{"'BridgeProbe', 'echo:', true", "boolean:true"},
                      BridgeResultCase{"'BridgeProbe', 'echo:', null", "null"},
                      BridgeResultCase{"'BridgeProbe', 'echo:'", "null"},
                      BridgeResultCase{"'BridgeProbe', 'numberFromBool'", "number:1"},
                      BridgeResultCase{"'BridgeProbe', 'declaredBool'", "boolean:true"},
                      BridgeResultCase{"'BridgeProbe', 'declaredFalse'", "boolean:false"},
                      BridgeResultCase{"'BridgeProbe', 'intResult'", "number:-42"},
                      BridgeResultCase{"'BridgeProbe', 'intObject'", "number:7"},
                      BridgeResultCase{"'BridgeProbe', 'boolObject'", "boolean:true"},
                      BridgeResultCase{"'BridgeProbe', 'floatResult'", "number:2.5"},
                      BridgeResultCase{"'BridgeProbe', 'nanResult'", "number:NaN"},
                      BridgeResultCase{"'BridgeProbe', 'dictionary'", "null"},
                      BridgeResultCase{"'BridgeProbe', 'fileLocation'", "string:/tmp/shot.png"},
                      BridgeResultCase{"'BridgeProbe', 'nilResult'", "null"},
                      BridgeResultCase{"'BridgeProbe', 'record'", "null"},
                      BridgeResultCase{"'BridgeProbe', 'utf8'", "string:caf\xc3\xa9 \xe2\x82\xac"}),
    [](const ::testing::TestParamInfo<BridgeResultCase>& i) { return bridgeTestName(i.param.arguments, i.index); });

struct BridgeErrorCase {
    const char* arguments;
    int code;
    bool runs;  // whether the method ran before the failure
};

class BridgeErrorTest : public BridgeTest, public ::testing::WithParamInterface<BridgeErrorCase> {};

TEST_P(BridgeErrorTest, FailureRaisesItsCode) {
    const BridgeErrorCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    // Output is captured around the call alone and collected before the checks, so a failing check
    // still prints normally.
    const std::string result = call(c.arguments);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, "throws: js_mosaic_JSObjCBridge : call result code: " + std::to_string(c.code)) << c.arguments;
    EXPECT_EQ(bridgeProbeCalls, c.runs ? 1 : 0) << c.arguments;
    if (c.code == -4) {
        EXPECT_NE(out.find("EXCEPTION THROW: "), std::string::npos) << out;
    }
    // Code -1 has two sources: an argument that cannot be passed, found before the method runs,
    // and a result type that cannot be returned, found after. Only the second is expected to print
    // the type.
    if (c.code == -1 && c.runs) {
        EXPECT_NE(out.find("not support return type = d"), std::string::npos) << out;
    }
}

// Code -5 is an unknown class, -3 an unknown method, -1 an unsupported argument or result type, -2
// a name holding a lone surrogate or a zero character, and -4 an exception or too many arguments.
// Selectors match by full text, so 'echo' does not find 'echo:'. A trailing null still counts as
// an argument: 'a', null is two for a selector that takes one.
INSTANTIATE_TEST_SUITE_P(
    Codes, BridgeErrorTest,
    mosaic_params::Values(BridgeErrorCase{"'NoSuchClass', 'record'", -5, false},
                      BridgeErrorCase{"5, 'record'", -5, false},
                      BridgeErrorCase{"'', 'record'", -5, false},
                      BridgeErrorCase{"'BridgeProbe', 'echo', 'x'", -3, false},
                      BridgeErrorCase{"'BridgeProbe', ''", -3, false},
                      BridgeErrorCase{"'BridgeProbe', 'missing:'", -3, false},
                      BridgeErrorCase{"'BridgeProbe', 'echo:', [1]", -1, false},
                      BridgeErrorCase{"'BridgeProbe', 'echo:', function () {}", -1, false},
                      BridgeErrorCase{"'BridgeProbe', 'echo:', {}", -1, false},
                      // The object is refused before the class is looked up.
                      BridgeErrorCase{"'NoSuchClass', 'x', [1]", -1, false},
                      BridgeErrorCase{"'BridgeProbe\\uD800', 'record'", -2, false},
                      BridgeErrorCase{"'BridgeProbe', 'record\\u0000'", -2, false},
                      BridgeErrorCase{"'BridgeProbe', 'echo:', 'a', 'b'", -4, false},
                      BridgeErrorCase{"'BridgeProbe', 'echo:', 'a', null", -4, false},
                      BridgeErrorCase{"'BridgeProbe', 'fails'", -4, true},
                      BridgeErrorCase{"'BridgeProbe', 'doubleResult'", -1, true}),
    [](const ::testing::TestParamInfo<BridgeErrorCase>& i) { return bridgeTestName(i.param.arguments, i.index); });

// Every position reaches the method: a null keeps its place as nil and the
// string after it is not lost.
TEST_F(BridgeTest, EveryArgumentPositionIsPassed) {
    // The "null" result also proves that the call did not throw, so the recorded arguments belong
    // to this call. The size is asserted before any indexing.
    ASSERT_EQ(call("'BridgeProbe', 'record:and:', null, 'x'"), "null");
    ASSERT_EQ(bridgeProbeArgs.size(), 2u);
    EXPECT_TRUE(bridgeProbeArgs[0].isNil());
    ASSERT_TRUE(bridgeProbeArgs[1].isString());
    EXPECT_EQ(bridgeProbeArgs[1].stringValue(), "x");

    // An undefined argument is treated like null and holds its place as nil.
    ASSERT_EQ(call("'BridgeProbe', 'record:and:and:', 'a', undefined, 3"), "null");
    ASSERT_EQ(bridgeProbeArgs.size(), 3u);
    EXPECT_EQ(bridgeProbeArgs[0].stringValue(), "a");
    EXPECT_TRUE(bridgeProbeArgs[1].isNil());
    EXPECT_EQ(bridgeProbeArgs[2].kind(), BridgeValue::Kind::Number);
    EXPECT_EQ(bridgeProbeArgs[2].doubleValue(), 3.0);
}

TEST_F(BridgeTest, ArgumentsArriveAsPlatformValues) {
    ASSERT_EQ(call("'BridgeProbe', 'record:and:and:', 3, true, 'text'"), "null");
    ASSERT_EQ(bridgeProbeArgs.size(), 3u);
    EXPECT_EQ(bridgeProbeArgs[0].kind(), BridgeValue::Kind::Number);
    // The integer 3 arrives with encoding 'f' as well: the method cannot tell from the encoding
    // whether the script wrote a whole number.
    EXPECT_EQ(bridgeProbeArgs[0].encoding(), 'f');
    EXPECT_EQ(bridgeProbeArgs[0].floatValue(), 3.0f);
    EXPECT_EQ(bridgeProbeArgs[1].kind(), BridgeValue::Kind::Boolean) << "a boolean, not a number object";
    EXPECT_TRUE(bridgeProbeArgs[1].boolValue());
    EXPECT_EQ(bridgeProbeArgs[2].stringValue(), "text");
}

// Too few arguments are filled up with nil, whereas too many fail with code -4.
TEST_F(BridgeTest, LeftOutPositionsArriveAsNil) {
    ASSERT_EQ(call("'BridgeProbe', 'record:and:', 'only'"), "null");
    ASSERT_EQ(bridgeProbeArgs.size(), 2u) << "the method always gets its selector's count";
    EXPECT_EQ(bridgeProbeArgs[0].stringValue(), "only");
    EXPECT_TRUE(bridgeProbeArgs[1].isNil());
}

TEST_F(BridgeTest, FewerThanTwoArgumentsAreAnError) {
    const std::string error = "throws: JavaScriptObjCBridge.callStaticMethod: failed (check the arguments)";
    EXPECT_EQ(eval("new JavaScriptObjCBridge().callStaticMethod('BridgeProbe')"), error);
    EXPECT_EQ(eval("new JavaScriptObjCBridge().callStaticMethod()"), error);
    // The error was delivered to the script, and nothing is left pending on the context to disturb
    // the next evaluation.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

// Borrowing the method for a plain object gives a this value with no native object behind it; the
// call has to stop before it reaches the registry.
TEST_F(BridgeTest, CallOnAnObjectWithoutNativeIsRefused) {
    EXPECT_EQ(eval("JavaScriptObjCBridge.prototype.callStaticMethod.call({}, 'BridgeProbe', 'record')"),
              "throws: Invalid object call for function callStaticMethod");
    EXPECT_EQ(bridgeProbeCalls, 0);
}

TEST_F(BridgeTest, ScriptClassShape) {
    // The reported length is 0 although a call needs at least two arguments, so scripts cannot
    // learn the minimum from it.
    EXPECT_EQ(eval("var p = JavaScriptObjCBridge.prototype; p.__nativeObj + ':' + p.callStaticMethod.length"),
              "true:0");
    EXPECT_EQ(eval("new JavaScriptObjCBridge() instanceof JavaScriptObjCBridge"), "true");
    EXPECT_EQ(eval("try { new JavaScriptObjCBridge(1, 2, 3); } catch (e) { e.name + ': ' + e.message }"),
              "TypeError: JavaScriptObjCBridge: takes no arguments (new JavaScriptObjCBridge()), was given 3")
        << "constructor arguments are refused, never dropped";
    // The method is a permanent property: in non-strict code delete answers false and leaves it in
    // place.
    EXPECT_EQ(eval("(delete JavaScriptObjCBridge.prototype.callStaticMethod) + ':' + "
                   "typeof JavaScriptObjCBridge.prototype.callStaticMethod"),
              "false:function");
}

// A registry entry can be replaced and removed while the host runs.
TEST_F(BridgeTest, RegistryChangesTakeEffectAtTheNextCall) {
    EXPECT_EQ(call("'BridgeProbe', 'intResult'"), "number:-42");
    JavaScriptObjCBridge::registerStaticMethod("BridgeProbe", "intResult", "i",
                                               [](const BridgeArguments&) { return BridgeValue::number(5, 'i'); });
    EXPECT_EQ(call("'BridgeProbe', 'intResult'"), "number:5");
    // The return value tells whether an entry was removed, so the second attempt answers false.
    // With the class still present the next call gives -3; once the class is gone too, it gives
    // -5.
    EXPECT_TRUE(JavaScriptObjCBridge::unregisterStaticMethod("BridgeProbe", "intResult"));
    EXPECT_FALSE(JavaScriptObjCBridge::unregisterStaticMethod("BridgeProbe", "intResult"));
    EXPECT_EQ(call("'BridgeProbe', 'intResult'"), "throws: js_mosaic_JSObjCBridge : call result code: -3");
    JavaScriptObjCBridge::unregisterClass("BridgeProbe");
    EXPECT_FALSE(JavaScriptObjCBridge::hasClass("BridgeProbe"));
    EXPECT_EQ(call("'BridgeProbe', 'record'"), "throws: js_mosaic_JSObjCBridge : call result code: -5");
}

// A method may call the bridge again (the registry is not held locked while
// a method runs).
TEST_F(BridgeTest, MethodMayRegisterWhileRunning) {
    // The handler adds to the very class it was called through. Holding a non-recursive lock
    // during the call would deadlock here.
    JavaScriptObjCBridge::registerStaticMethod("BridgeProbe", "addMore", [](const BridgeArguments&) {
        JavaScriptObjCBridge::registerStaticMethod("BridgeProbe", "added", "i",
                                                   [](const BridgeArguments&) { return BridgeValue::number(9, 'i'); });
    });
    EXPECT_EQ(call("'BridgeProbe', 'addMore'"), "null");
    EXPECT_EQ(call("'BridgeProbe', 'added'"), "number:9");
}

// Counts colons, not name parts: "getVersion" has one part but takes no argument. The function is
// static, so the test needs no host.
TEST(BridgeSelectorTest, ArityIsTheNumberOfColons) {
    EXPECT_EQ(JavaScriptObjCBridge::selectorArity("getVersion"), 0u);
    EXPECT_EQ(JavaScriptObjCBridge::selectorArity("HelloOC:"), 1u);
    EXPECT_EQ(JavaScriptObjCBridge::selectorArity("downloadFile:fileName:url:eventName:"), 4u);
}

}  // namespace bridge_test
}  // namespace mosaic
