/*
 * Checks the conversions between script values and native numbers, strings, pointers and
 * typed-array data, in both directions where both exist. Most groups pair a case struct with a
 * parameterised fixture: the test evaluates the case's literal, calls the converter on an output
 * preset to a recognisable value, and compares the result, the output and any error. Some
 * converters fail silently while others log and raise a message, so log captures and the pending
 * exception are checked as well. The later tests cover how long returned pointers stay readable
 * and whether they share memory with the script's array.
 */
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "ConversionsTestSupport.h"

namespace mosaic {
namespace conversions_scalar_test {

using conversions_test::ConversionsHostTest;
using conversions_test::ConversionsLogCapture;

// ---------------------------------------------------------------------------
// Script numbers to native integers

enum class NumberFn { Int32, Uint32, Uint16, Ushort, Uint, Ssize, Long, LongLong };

struct NumberCase {
    // Becomes the suffix of the generated test name, so it must be unique within the table and
    // hold just letters, digits or underscores.
    const char* name;
    NumberFn fn;
    const char* literal;
    bool ok;
    // The output after the call: the converted number, or on failure what the
    // output must still (or now) hold.
    long long expected;
};

// Small enough to fit every integer type used here, 16-bit ones included, so the casts in convert
// keep it intact. No successful case expects 777, which means finding it afterwards shows the
// output was not written.
constexpr long long kSentinel = 777;

class ConversionsNumberTest : public ConversionsHostTest, public ::testing::WithParamInterface<NumberCase> {
protected:
    // Gives eight converters with different output types one signature. Each branch seeds a local
    // of the exact type from *out, converts into it, and copies it back even when the call failed.
    // That unconditional copy is what lets the table tell an untouched output (777) from one that
    // was overwritten during a failure (0 for ssizeUndefinedZeroes).
    bool convert(NumberFn fn, JS::HandleValue v, long long* out) {
        switch (fn) {
            case NumberFn::Int32: {
                int32_t r = int32_t(*out);
                bool ok = jsval_to_int32(cx, v, &r);
                *out = r;
                return ok;
            }
            // Widening an unsigned local into long long keeps it positive, so the table can state
            // 4294967295 directly instead of -1.
            case NumberFn::Uint32: {
                uint32_t r = uint32_t(*out);
                bool ok = jsval_to_uint32(cx, v, &r);
                *out = r;
                return ok;
            }
            case NumberFn::Uint16: {
                uint16_t r = uint16_t(*out);
                bool ok = jsval_to_uint16(cx, v, &r);
                *out = r;
                return ok;
            }
            case NumberFn::Ushort: {
                unsigned short r = (unsigned short)(*out);
                bool ok = jsval_to_ushort(cx, v, &r);
                *out = r;
                return ok;
            }
            case NumberFn::Uint: {
                unsigned int r = (unsigned int)(*out);
                bool ok = jsval_to_uint(cx, v, &r);
                *out = r;
                return ok;
            }
            case NumberFn::Ssize: {
                ssize_t r = ssize_t(*out);
                bool ok = jsval_to_ssize(cx, v, &r);
                *out = r;
                return ok;
            }
            case NumberFn::Long: {
                long r = long(*out);
                bool ok = jsval_to_long(cx, v, &r);
                *out = r;
                return ok;
            }
            case NumberFn::LongLong: {
                long long r = *out;
                bool ok = jsval_to_long_long(cx, v, &r);
                *out = r;
                return ok;
            }
        }
        // Every enumerator returns inside the switch, so a normal case does not get here. A new
        // enumerator needs its own branch, or its cases will report failure with the output
        // unchanged.
        return false;
    }
};

// The output is compared on failure too, because the expected field then describes what the failed
// call must leave behind.
TEST_P(ConversionsNumberTest, Converts) {
    const NumberCase& c = GetParam();
    JS::RootedValue v(cx);
    eval(c.literal, &v);
    long long out = kSentinel;
    ConversionsLogCapture capture;
    EXPECT_EQ(convert(c.fn, v, &out), c.ok) << c.literal;
    EXPECT_EQ(out, c.expected) << c.literal;
    // Silent in both outcomes: nothing logged, nothing raised.
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(takePendingMessage(), "");
}

// The families differ on purpose in this table. int32 truncates toward zero and saturates; uint32
// clamps -1 to 0, while uint wraps it to 4294967295. uint16 keeps the low 16 bits: 70000 - 65536 =
// 4464. For 1e10 it expects 65535, the low bits of a saturated value, where plain wrapping would
// give 58368. The long cases behave like parsing text: 9007199254740993 is 2^53 + 1, which a
// double cannot hold, '12abc' stops at 12, and true or undefined contain no leading digits and
// give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsNumberTest,
    mosaic_params::Values(
        NumberCase{"int32String", NumberFn::Int32, "'12'", true, 12},
        NumberCase{"int32Null", NumberFn::Int32, "null", true, 0},
        NumberCase{"int32True", NumberFn::Int32, "true", true, 1},
        NumberCase{"int32Trunc", NumberFn::Int32, "3.9", true, 3},
        NumberCase{"int32NegTrunc", NumberFn::Int32, "-3.9", true, -3},
        NumberCase{"int32High", NumberFn::Int32, "1e10", true, INT32_MAX},
        NumberCase{"int32Low", NumberFn::Int32, "-1e10", true, INT32_MIN},
        NumberCase{"int32Infinity", NumberFn::Int32, "Infinity", true, INT32_MAX},
        NumberCase{"int32ValueOf", NumberFn::Int32, "({valueOf() { return 41.5; }})", true, 41},
        NumberCase{"int32Undefined", NumberFn::Int32, "undefined", false, kSentinel},
        NumberCase{"int32NaN", NumberFn::Int32, "NaN", false, kSentinel},
        NumberCase{"int32Text", NumberFn::Int32, "'abc'", false, kSentinel},
        NumberCase{"uint32Negative", NumberFn::Uint32, "-1", true, 0},
        NumberCase{"uint32High", NumberFn::Uint32, "4294967296", true, 4294967295LL},
        NumberCase{"uint32Top", NumberFn::Uint32, "4294967295.5", true, 4294967295LL},
        NumberCase{"uint32NaN", NumberFn::Uint32, "NaN", false, kSentinel},
        NumberCase{"uint16MinusOne", NumberFn::Uint16, "-1", true, 65535},
        NumberCase{"uint16Wrap", NumberFn::Uint16, "65536", true, 0},
        NumberCase{"uint16Wrap70000", NumberFn::Uint16, "70000", true, 4464},
        NumberCase{"uint16Saturated", NumberFn::Uint16, "1e10", true, 65535},
        NumberCase{"ushortMinusOne", NumberFn::Ushort, "-1", true, 65535},
        NumberCase{"ushortUndefined", NumberFn::Ushort, "undefined", false, kSentinel},
        NumberCase{"uintMinusOne", NumberFn::Uint, "-1", true, 4294967295LL},
        NumberCase{"uintNaN", NumberFn::Uint, "NaN", false, kSentinel},
        NumberCase{"ssizeNegative", NumberFn::Ssize, "-5", true, -5},
        NumberCase{"ssizeUndefinedZeroes", NumberFn::Ssize, "undefined", false, 0},
        NumberCase{"longBeyondDouble", NumberFn::Long, "'9007199254740993'", true, 9007199254740993LL},
        NumberCase{"longTrunc", NumberFn::Long, "3.7", true, 3},
        NumberCase{"longLeadingDigits", NumberFn::Long, "'12abc'", true, 12},
        NumberCase{"longSpaceSign", NumberFn::Long, "'  -42'", true, -42},
        NumberCase{"longNoDigits", NumberFn::Long, "'abc'", true, 0},
        NumberCase{"longUndefined", NumberFn::Long, "undefined", true, 0},
        NumberCase{"longTrue", NumberFn::Long, "true", true, 0},
        NumberCase{"longOverflow", NumberFn::Long, "'99999999999999999999'", true, LONG_MAX},
        NumberCase{"longLongMin", NumberFn::LongLong, "'-9223372036854775808'", true, LLONG_MIN},
        NumberCase{"longLongUnderflow", NumberFn::LongLong, "'-99999999999999999999'", true, LLONG_MIN}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// A failed number conversion is silent by itself, but an exception thrown by the script's valueOf
// must stay pending so that the caller can pass it on.
TEST_F(ConversionsHostTest, NumberConversionKeepsThrownExceptionPending) {
    JS::RootedValue v(cx);
    eval("({valueOf() { throw new Error('from valueOf'); }})", &v);
    int32_t out = 5;
    EXPECT_FALSE(jsval_to_int32(cx, v, &out));
    EXPECT_EQ(out, 5);
    EXPECT_EQ(takePendingMessage(), "from valueOf");
}

TEST_F(ConversionsHostTest, LongReportsFailedToStringWithoutSecondError) {
    JS::RootedValue v(cx);
    // Both methods throw the same error, so the result does not depend on which of them the string
    // conversion tries first.
    eval("({toString() { throw new Error('boom'); }, valueOf() { throw new Error('boom'); }})", &v);
    long out = 9;
    ConversionsLogCapture capture;
    EXPECT_FALSE(jsval_to_long(cx, v, &out));
    std::string logged = capture.take();
    EXPECT_EQ(out, 9);
    // The match stops right after "Line: ", so edits that shift the reporting line do not break
    // the test. The function name and message are matched separately below.
    EXPECT_NE(logged.find("jsb: ERROR: File engine/scripting/js-bindings/manual/js_manual_conversions: Line: "),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("Function: jsval_to_long\nError converting value to string\n"), std::string::npos) << logged;
    // The script's own exception survives; no second error replaces it.
    EXPECT_EQ(takePendingMessage(), "boom");

    // Repeats the check for the long long variant, whose log entry must carry its own function
    // name.
    long long outLL = 9;
    ConversionsLogCapture capture2;
    EXPECT_FALSE(jsval_to_long_long(cx, v, &outLL));
    EXPECT_NE(capture2.take().find("Function: jsval_to_long_long\n"), std::string::npos);
    EXPECT_EQ(takePendingMessage(), "boom");
}

// The null output must be refused before anything is written through it. For the valid call, the
// text '-1' wraps to all bits set, which equals ULONG_MAX, so a negative number keeps its bit
// pattern instead of being clamped to 0.
TEST_F(ConversionsHostTest, UlongRefusesNullOutputAndKeepsBits) {
    JS::RootedValue v(cx);
    eval("'-1'", &v);
    EXPECT_FALSE(jsval_to_ulong(cx, v, nullptr));
    unsigned long out = 0;
    ASSERT_TRUE(jsval_to_ulong(cx, v, &out));
    EXPECT_EQ(out, ULONG_MAX);
}

// ---------------------------------------------------------------------------
// Native numbers to script

TEST_F(ConversionsHostTest, NativeNumbersToScript) {
    // Script integers are stored as int32 where they fit. 4294967295 is above 2147483647 and must
    // become a double, or it would show up as -1; 2147483647 is the largest value that still stays
    // an int32.
    JS::RootedValue v(cx, uint32_to_jsval(cx, 4294967295u));
    ASSERT_TRUE(v.isDouble());
    EXPECT_EQ(v.toDouble(), 4294967295.0);
    v = uint32_to_jsval(cx, 2147483647u);
    ASSERT_TRUE(v.isInt32());
    EXPECT_EQ(v.toInt32(), 2147483647);
    // The result is an int32 holding the low 32 bits: 4294967296 is 2^32, so those bits are 0.
    // Values within the int32 range, such as -1, pass unchanged.
    v = ssize_to_jsval(cx, ssize_t(4294967296LL));
    ASSERT_TRUE(v.isInt32());
    EXPECT_EQ(v.toInt32(), 0);
    v = ssize_to_jsval(cx, -1);
    EXPECT_EQ(v.toInt32(), -1);
    v = ushort_to_jsval(cx, 65535);
    EXPECT_EQ(v.toInt32(), 65535);
    v = int32_to_jsval(cx, INT32_MIN);
    EXPECT_EQ(v.toInt32(), INT32_MIN);

    // The long, unsigned long and long long converters produce decimal strings, because a script
    // number is a double and loses exactness above 2^53. Script code must therefore not expect
    // arithmetic on them to work as with numbers.
    v = long_to_jsval(cx, -5);
    ASSERT_TRUE(v.isString());
    EXPECT_EQ(textOf(v), "-5");
    v = ulong_to_jsval(cx, ULONG_MAX);
    ASSERT_TRUE(v.isString());
    EXPECT_EQ(textOf(v), "18446744073709551615");
    v = long_long_to_jsval(cx, LLONG_MIN);
    ASSERT_TRUE(v.isString());
    // The most negative value has no positive counterpart, so it would expose a conversion that
    // handles the sign by negating.
    long long back = 0;
    ASSERT_TRUE(jsval_to_long_long(cx, v, &back));
    EXPECT_EQ(back, LLONG_MIN);
}

// ---------------------------------------------------------------------------
// Strings

struct StdStringCase {
    const char* name;
    const char* literal;
    bool ok;
    std::string expected;  // UTF-8; on failure the untouched output
};

class ConversionsStdStringTest : public ConversionsHostTest, public ::testing::WithParamInterface<StdStringCase> {};

// Strings and numbers are accepted; the other kinds in the table are refused without a message and
// without touching the output. An object is refused even if it has a toString method, so no script
// code needs to run for it.
TEST_P(ConversionsStdStringTest, Converts) {
    const StdStringCase& c = GetParam();
    JS::RootedValue v(cx);
    eval(c.literal, &v);
    std::string out = "untouched";
    EXPECT_EQ(jsval_to_std_string(cx, v, &out), c.ok);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(takePendingMessage(), "");
}

// The doubled backslashes leave the escapes for the script engine to decode. The pair d83c dfae is
// one character, U+1F3AE, and takes four UTF-8 bytes. A lone d800 has no UTF-8 form and comes out
// as EF BF BD, the replacement character U+FFFD. The expected text with a NUL needs an explicit
// length of 3, since std::string would otherwise stop at "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsStdStringTest,
    mosaic_params::Values(StdStringCase{"integer", "12", true, "12"}, StdStringCase{"fraction", "0.5", true, "0.5"},
                      StdStringCase{"empty", "''", true, ""},
                      StdStringCase{"multibyte", "'h\\u00e9llo \\ud83c\\udfae'", true, "h\xC3\xA9llo \xF0\x9F\x8E\xAE"},
                      StdStringCase{"embeddedNulKept", "'a\\u0000b'", true, std::string("a\0b", 3)},
                      StdStringCase{"loneSurrogate", "'x\\ud800y'", true, "x\xEF\xBF\xBDy"},
                      StdStringCase{"boolean", "true", false, "untouched"},
                      StdStringCase{"null", "null", false, "untouched"},
                      StdStringCase{"undefined", "undefined", false, "untouched"},
                      StdStringCase{"object", "({toString() { return 'x'; }})", false, "untouched"},
                      StdStringCase{"symbol", "Symbol('s')", false, "untouched"}),
    [](const ::testing::TestParamInfo<StdStringCase>& info) { return std::string(info.param.name); });

struct CStringCase {
    const char* name;
    const char* bytes;  // null for a null text
    // size_t(-1) asks for the text up to its terminating NUL. Any other value is an exact byte
    // count, in which NUL bytes are ordinary characters.
    size_t length;
    bool isNull;
    std::string expectedUtf8;
    size_t expectedUnits;  // UTF-16 code units of the script string
};

class ConversionsCStringTest : public ConversionsHostTest, public ::testing::WithParamInterface<CStringCase> {};

TEST_P(ConversionsCStringTest, Converts) {
    const CStringCase& c = GetParam();
    JS::RootedValue v(cx, c_string_to_jsval(cx, c.bytes, c.length));
    // Null is expected both for a null text and for bytes that are not valid UTF-8.
    if (c.isNull) {
        EXPECT_TRUE(v.isNull());
        // The test makes no claim about whether a failed conversion raises an exception; it just
        // clears one, so that nothing stays pending on the context.
        JS_ClearPendingException(cx);
        return;
    }
    ASSERT_TRUE(v.isString());
    // Comparing the UTF-16 length catches errors that a round trip could hide, such as each byte
    // becoming its own character. "h\xC3\xA9" has three bytes but must give two units.
    EXPECT_EQ(JS_GetStringLength(v.toString()), c.expectedUnits);
    std::string back;
    ASSERT_TRUE(jsval_to_std_string(cx, v, &back));
    EXPECT_EQ(back, c.expectedUtf8);
}

// The literals split after \xA9 because c, d, e and f are hex digits and would otherwise be read
// as part of the escape. "ab\xC3\xA9" "cdefgh" is 10 bytes but 9 units, as the accented letter
// takes two bytes. The astral character goes the other way: four bytes become a surrogate pair, so
// 2 units. A zero length gives an empty string, not null.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsCStringTest,
    mosaic_params::Values(CStringCase{"nullText", nullptr, size_t(-1), true, "", 0},
                      CStringCase{"zeroLength", "abc", 0, false, "", 0},
                      CStringCase{"keepsNul", "a\0b", 3, false, std::string("a\0b", 3), 3},
                      CStringCase{"untilNulWithoutLength", "a\0b", size_t(-1), false, "a", 1},
                      CStringCase{"lengthCutsTheText", "abc", 2, false, "ab", 2},
                      CStringCase{"wholeText", "abc", size_t(-1), false, "abc", 3},
                      CStringCase{"invalidByte", "a\xFF", size_t(-1), true, "", 0},
                      CStringCase{"leadingNul", "\0abc", 4, false, std::string("\0abc", 4), 4},
                      CStringCase{"trailingNul", "ab\0", 3, false, std::string("ab\0", 3), 3},
                      CStringCase{"invalidAfterNul", "a\0\xFF", 3, true, "", 0},
                      CStringCase{"twoByte", "h\xC3\xA9", size_t(-1), false, "h\xC3\xA9", 2},
                      // ASCII is copied eight bytes at a time: a letter past
                      // it in a run of eight, or in the last few, is decoded.
                      CStringCase{"twoByteInARunOfEight", "ab\xC3\xA9" "cdefgh", size_t(-1), false,
                                  "ab\xC3\xA9" "cdefgh", 9},
                      CStringCase{"twoByteAfterEightAscii", "abcdefgh\xC3\xA9", size_t(-1), false,
                                  "abcdefgh\xC3\xA9", 9},
                      CStringCase{"invalidByteInTheLastFew", "abcdefghij\xFF", size_t(-1), true,
                                  "", 0},
                      CStringCase{"longAscii", "abcdefghijklmnopq", size_t(-1), false,
                                  "abcdefghijklmnopq", 17},
                      CStringCase{"astral", "\xF0\x9F\x8E\xAE", size_t(-1), false,
                                  "\xF0\x9F\x8E\xAE", 2}),
    [](const ::testing::TestParamInfo<CStringCase>& info) { return std::string(info.param.name); });

TEST_F(ConversionsHostTest, StdStringToScriptKeepsMultibyte) {
    JS::RootedValue v(cx, std_string_to_jsval(cx, std::string("\xE2\x82\xAC" "5")));
    // Comparing inside the script checks the characters the script itself sees, without relying on
    // the conversion back to UTF-8.
    setGlobal("out", v);
    EXPECT_EQ(evalText("out === '\\u20ac5'"), "true");
    v = charptr_to_jsval(cx, "plain");
    EXPECT_EQ(textOf(v), "plain");
}

// Unlike jsval_to_std_string, this converter accepts undefined and yields the text "undefined".
TEST_F(ConversionsHostTest, CharptrConvertsAnyValueIntoPoolOwnedText) {
    JS::RootedValue v(cx);
    const char* first = nullptr;
    const char* second = nullptr;
    eval("undefined", &v);
    ASSERT_TRUE(jsval_to_charptr(cx, v, &first));
    eval("'caf\\u00e9'", &v);
    ASSERT_TRUE(jsval_to_charptr(cx, v, &second));
    // The first pointer is read after the second conversion on purpose: a shared static buffer
    // would by now hold the later text. The caller does not free either pointer.
    EXPECT_STREQ(first, "undefined");
    EXPECT_STREQ(second, "caf\xC3\xA9");
    EXPECT_NE(first, second);

    eval("({toString() { throw new Error('no text'); }, valueOf() { throw new Error('no text'); }})", &v);
    // On failure the caller's pointer must keep its old value, the error must be logged, and the
    // script's own exception must remain the pending one.
    const char* failed = "kept";
    ConversionsLogCapture capture;
    EXPECT_FALSE(jsval_to_charptr(cx, v, &failed));
    std::string logged = capture.take();
    EXPECT_STREQ(failed, "kept");
    EXPECT_NE(logged.find("Function: jsval_to_charptr\ninvalid string\n"), std::string::npos) << logged;
    EXPECT_EQ(takePendingMessage(), "no text");
}

TEST_F(ConversionsHostTest, StringWrapperHoldsUtf8OrNothing) {
    JS::RootedValue v(cx);
    eval("'\\u00fcber'", &v);
    JSStringWrapper wrapper(v.get());
    EXPECT_STREQ(wrapper.get(), "\xC3\xBC" "ber");
    // Setting a value that is not a string empties the wrapper instead of keeping the earlier
    // text. Numbers are not turned into text either, as the 1.5 below shows, and get() still
    // returns a readable empty string.
    wrapper.set(JS::Int32Value(3));
    EXPECT_STREQ(wrapper.get(), "");
    JSStringWrapper fromNumber(JS::DoubleValue(1.5), cx);
    EXPECT_STREQ(fromNumber.get(), "");
    JSStringWrapper empty;
    EXPECT_STREQ(empty.get(), "");
    eval("'next'", &v);
    // This overload takes the string itself, and v keeps that string rooted while it is converted.
    wrapper.set(v.toString(), cx);
    EXPECT_STREQ(wrapper.get(), "next");
}

// ---------------------------------------------------------------------------
// Native pointers in typed arrays

TEST_F(ConversionsHostTest, OpaqueRoundTripsPointers) {
    // The third value has its top bit set and two different halves, so sign extension, truncation
    // or swapped words would change it. A null pointer also becomes an array object rather than
    // script null.
    void* const pointers[] = {nullptr, reinterpret_cast<void*>(uintptr_t(1)),
                              reinterpret_cast<void*>(uintptr_t(0xDEADBEEFCAFEBABEull)), this};
    for (void* p : pointers) {
        JS::RootedValue v(cx, opaque_to_jsval(cx, p));
        ASSERT_TRUE(v.isObject());
        // 42 is not among the pointers tested, so a converter that returned true without writing
        // would be caught, even for nullptr.
        void* back = reinterpret_cast<void*>(uintptr_t(42));
        ASSERT_TRUE(jsval_to_opaque(cx, v, &back));
        EXPECT_EQ(back, p);
    }
    // High word first: the layout scripts see.
    JS::RootedValue v(cx);
    // Element 0 supplies the upper 32 bits and element 1 the lower: 0x12345678 and 0x9abcdef0 join
    // to 0x123456789ABCDEF0. Scripts that build or store such arrays depend on this order.
    eval("new Uint32Array([0x12345678, 0x9abcdef0])", &v);
    void* out = nullptr;
    ASSERT_TRUE(jsval_to_opaque(cx, v, &out));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(out), uintptr_t(0x123456789ABCDEF0ull));
    // Any element type of 8 bytes in total.
    eval("new Float64Array(1)", &v);
    EXPECT_TRUE(jsval_to_opaque(cx, v, &out));
    // A new array for every conversion.
    JS::RootedValue a(cx, opaque_to_jsval(cx, this));
    // The first array is still rooted while the second is created, so its memory cannot be reused
    // and differing addresses really mean two objects.
    JS::RootedValue b(cx, opaque_to_jsval(cx, this));
    EXPECT_NE(&a.toObject(), &b.toObject());
}

struct ReportCase {
    const char* name;
    const char* literal;
    // Expected twice: in the log below the function name, and as the message of the pending
    // exception.
    const char* message;
};

class ConversionsOpaqueFailureTest : public ConversionsHostTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ConversionsOpaqueFailureTest, Reports) {
    JS::RootedValue v(cx);
    eval(GetParam().literal, &v);
    void* out = reinterpret_cast<void*>(uintptr_t(7));
    ConversionsLogCapture capture;
    EXPECT_FALSE(jsval_to_opaque(cx, v, &out));
    std::string logged = capture.take();
    EXPECT_EQ(out, reinterpret_cast<void*>(uintptr_t(7)));
    EXPECT_NE(logged.find(std::string("Function: jsval_to_opaque\n") + GetParam().message + "\n"), std::string::npos)
        << logged;
    EXPECT_EQ(takePendingMessage(), GetParam().message);
}

// The size rule is 8 bytes in total: new Uint8Array(4) has 4 and new Uint32Array(3) has 12, so
// both are refused. The plain array [1, 2] has the right number of elements but no typed storage,
// and fails earlier with a different message.
INSTANTIATE_TEST_SUITE_P(Cases, ConversionsOpaqueFailureTest,
                         mosaic_params::Values(ReportCase{"null", "null", "Not a TypedArray object"},
                                           ReportCase{"number", "5", "Not a TypedArray object"},
                                           ReportCase{"plainArray", "[1, 2]", "Not a TypedArray object"},
                                           ReportCase{"shortArray", "new Uint8Array(4)", "Invalid Typed Array length"},
                                           ReportCase{"longArray", "new Uint32Array(3)", "Invalid Typed Array length"}),
                         [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Typed-array data for the GL bindings

struct DataPtrCase {
    const char* name;
    const char* literal;
    // Serves both as the type requested from the converter and as the type used to read the result
    // back.
    js::Scalar::Type expected;
    bool ok;
    GLsizei count;           // written count (-1: not written)
    const char* message;     // on failure
    std::vector<double> values;  // on success, read as the expected type
};

class ConversionsDataPtrTest : public ConversionsHostTest, public ::testing::WithParamInterface<DataPtrCase> {};

TEST_P(ConversionsDataPtrTest, Converts) {
    const DataPtrCase& c = GetParam();
    JS::RootedValue v(cx);
    eval(c.literal, &v);
    GLsizei count = -1;
    void* data = reinterpret_cast<void*>(uintptr_t(1));
    ConversionsLogCapture capture;
    bool ok = JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, c.expected);
    std::string logged = capture.take();
    EXPECT_EQ(ok, c.ok);
    // Checked before the failure branch because some failures still write the count. For wrongType
    // the array length, 2, is stored although the call returns false, so callers must go by the
    // return value and not by the count.
    EXPECT_EQ(count, c.count);
    if (!c.ok) {
        EXPECT_NE(logged.find(std::string("Function: JSB_jsval_typedarray_to_dataptr\n") + c.message + "\n"),
                  std::string::npos)
            << logged;
        EXPECT_EQ(takePendingMessage(), c.message);
        return;
    }
    EXPECT_EQ(takePendingMessage(), "");
    // Has to stop the test on a mismatch, since the loop below indexes the data by the number of
    // expected values.
    ASSERT_EQ(size_t(count), c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) {
        switch (c.expected) {
            case js::Scalar::Float32:
                EXPECT_FLOAT_EQ(static_cast<float*>(data)[i], float(c.values[i]));
                break;
            case js::Scalar::Int32:
                EXPECT_EQ(static_cast<int32_t*>(data)[i], int32_t(c.values[i]));
                break;
            case js::Scalar::Uint32:
                EXPECT_EQ(static_cast<uint32_t*>(data)[i], uint32_t(c.values[i]));
                break;
            case js::Scalar::Uint8:
                EXPECT_EQ(static_cast<uint8_t*>(data)[i], uint8_t(c.values[i]));
                break;
            default:
                // A successful case with a type that has no reader fails here instead of passing
                // unchecked.
                FAIL() << "no reader for this type";
        }
    }
}

// Typed arrays must match the requested type exactly, whereas plain arrays are converted element
// by element: 2.9 becomes 2 for Int32. Plain arrays work here for Float32, Int32 and Uint32; Uint8
// is refused, except that an empty array succeeds with count 0. Text elements are refused and not
// parsed as numbers. The value 4294967295 shows that unsigned elements do not pass through int32.
// Null and 5 fail with different messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsDataPtrTest,
    mosaic_params::Values(
        DataPtrCase{"float32Array", "new Float32Array([1.5, -2, 3])", js::Scalar::Float32, true, 3, "", {1.5, -2, 3}},
        DataPtrCase{"uint8Array", "new Uint8Array([1, 255])", js::Scalar::Uint8, true, 2, "", {1, 255}},
        DataPtrCase{"wrongType", "new Float32Array(2)", js::Scalar::Int32, false, 2,
                    "TypedArray type different than expected type", {}},
        DataPtrCase{"float64Unsupported", "new Float64Array(2)", js::Scalar::Float64, false, 2,
                    "Unsupported typedarray type", {}},
        DataPtrCase{"clampedUnsupported", "new Uint8ClampedArray(2)", js::Scalar::Uint8Clamped, false, 2,
                    "Unsupported typedarray type", {}},
        DataPtrCase{"number", "5", js::Scalar::Float32, false, -1, "Object shall be a TypedArray or Sequence", {}},
        DataPtrCase{"nullValue", "null", js::Scalar::Float32, false, -1, "Error converting value to object", {}},
        DataPtrCase{"emptyArray", "[]", js::Scalar::Uint8, true, 0, "", {}},
        DataPtrCase{"floatSequence", "[0.25, 2]", js::Scalar::Float32, true, 2, "", {0.25, 2}},
        DataPtrCase{"intSequence", "[-1, 7, 2.9]", js::Scalar::Int32, true, 3, "", {-1, 7, 2}},
        DataPtrCase{"uintSequence", "[4294967295, 1]", js::Scalar::Uint32, true, 2, "", {4294967295.0, 1}},
        DataPtrCase{"sequenceOfOtherType", "[1, 2]", js::Scalar::Uint8, false, -1, "Unsupported typedarray type", {}},
        DataPtrCase{"sequenceWithText", "[1, 'a']", js::Scalar::Float32, false, -1, "Unsupported typedarray type", {}}),
    [](const ::testing::TestParamInfo<DataPtrCase>& info) { return std::string(info.param.name); });

TEST_F(ConversionsHostTest, TypedArrayDataSurvivesMovingGC) {
    // A small array keeps its elements inside the object, which a compacting
    // GC relocates: the pointer handed out must stay readable.
    JS::RootedValue v(cx);
    // The global keeps the array alive through the collections, so the test is about the object
    // moving and not about it being freed.
    eval("globalThis.small = new Float32Array([1, 2, 3, 4])", &v);
    GLsizei count = 0;
    void* data = nullptr;
    ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, js::Scalar::Float32));
    for (int i = 0; i < 3; ++i) {
        // Each batch stays rooted during its own collection and becomes garbage for the next
        // round, so the heap holds both live and dead small arrays when it is compacted.
        JS::RootedValue garbage(cx);
        eval("Array.from({length: 2000}, (_, i) => new Float32Array([i]))", &garbage);
        conversions_test::shrinkingGC(cx);
    }
    ASSERT_EQ(count, 4);
    const float* f = static_cast<const float*>(data);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[3], 4.0f);
}

// The pointer refers to the array's own storage: a write made by the script after the conversion
// is visible through it. Native code holding such a pointer must expect the contents to change
// whenever the script runs.
TEST_F(ConversionsHostTest, LargeTypedArrayIsNotCopied) {
    JS::RootedValue v(cx);
    eval("globalThis.big = new Float32Array(4096)", &v);
    GLsizei count = 0;
    void* data = nullptr;
    ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, js::Scalar::Float32));
    EXPECT_EQ(count, 4096);
    // The array needs its global name so that this second piece of script can reach it.
    evalText("big[10] = 42");
    EXPECT_EQ(static_cast<float*>(data)[10], 42.0f);
}

// The count is in bytes here, while JSB_jsval_typedarray_to_dataptr counts elements: four floats
// give 16. A view reports its own extent and not that of its buffer, so 12 bytes viewed from
// offset 4 give 8. DataView is accepted as well as typed arrays.
TEST_F(ConversionsHostTest, ArrayBufferViewDataCountsBytes) {
    JS::RootedValue v(cx);
    GLsizei count = 0;
    GLvoid* data = nullptr;
    eval("new Float32Array(4)", &v);
    ASSERT_TRUE(JSB_get_arraybufferview_dataptr(cx, v, &count, &data));
    EXPECT_EQ(count, 16);
    eval("new DataView(new ArrayBuffer(12), 4)", &v);
    ASSERT_TRUE(JSB_get_arraybufferview_dataptr(cx, v, &count, &data));
    EXPECT_EQ(count, 8);

    const ReportCase failures[] = {{"array", "[1, 2]", "Not an ArrayBufferView object"},
                                   {"undefined", "undefined", "Error converting value to object"}};
    for (const ReportCase& f : failures) {
        eval(f.literal, &v);
        // Reset for every case, because the successful calls above left 8 in it and an unwanted
        // write could otherwise go unnoticed.
        count = -1;
        // A new capture in each round keeps one case's log text from satisfying the search of the
        // next.
        ConversionsLogCapture capture;
        EXPECT_FALSE(JSB_get_arraybufferview_dataptr(cx, v, &count, &data)) << f.name;
        EXPECT_NE(capture.take().find(std::string("Function: JSB_get_arraybufferview_dataptr\n") + f.message),
                  std::string::npos)
            << f.name;
        EXPECT_EQ(count, -1);
        EXPECT_EQ(takePendingMessage(), f.message);
    }
}

}  // namespace conversions_scalar_test
}  // namespace mosaic
