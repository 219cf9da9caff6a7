/*
 * Takes script literals through the native conversions and native values back into script,
 * checking types, sizes and what a failure leaves behind. The fixture's eval puts a script result
 * in a rooted value, a jsval_to function fills a native container from it, and the container is
 * compared. In the other direction the converted value is stored as the script global out with
 * setGlobal and examined by evalText. A bad array element may leave an exception pending, so such
 * cases call takePendingMessage, which also clears it before the next script runs.
 */
#include <map>
#include <string>
#include <vector>

#include "ConversionsTestSupport.h"

namespace mosaic {
namespace conversions_values_test {

using conversions_test::ConversionsHostTest;
using conversions_test::ConversionsLogCapture;

// ---------------------------------------------------------------------------
// Script structures to variant values

TEST_F(ConversionsHostTest, ValueVectorSkipsNullsAndHoles) {
    JS::RootedValue v(cx);
    // Eight slots go in. Null, undefined and the hole at index 4 drop out and the rest close up,
    // so 'a' moves from index 2 to 1 and the map from 7 to 4.
    eval("[1, null, 'a', undefined, , true, [2], {k: 'v'}]", &v);
    ValueVector out;
    ASSERT_TRUE(jsval_to_ccvaluevector(cx, v, &out));
    // Fatal on purpose: the indexed reads below would run past the end of a shorter vector.
    ASSERT_EQ(out.size(), 5u);
    // Script numbers arrive as DOUBLE even when they are whole.
    EXPECT_EQ(out[0].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(out[0].asDouble(), 1.0);
    EXPECT_EQ(out[1].asString(), "a");
    EXPECT_EQ(out[2].getType(), Value::Type::BOOLEAN);
    ASSERT_EQ(out[3].getType(), Value::Type::VECTOR);
    EXPECT_EQ(out[3].asValueVector().at(0).asDouble(), 2.0);
    ASSERT_EQ(out[4].getType(), Value::Type::MAP);
    EXPECT_EQ(out[4].asValueMap().at("k").asString(), "v");

    // Having indices and a length does not make an object an array here. Undefined and null are
    // refused too, whereas the map conversion takes them as empty.
    for (const char* bad : {"undefined", "null", "({0: 1, length: 1})", "'text'"}) {
        eval(bad, &v);
        ValueVector none;
        EXPECT_FALSE(jsval_to_ccvaluevector(cx, v, &none)) << bad;
        EXPECT_TRUE(none.empty()) << bad;
    }
}

TEST_F(ConversionsHostTest, ValueMapTakesNamedPropertiesOnly) {
    JS::RootedValue v(cx);
    // Three entries survive: a, b and the accented key. The index-like name 2, the null and
    // undefined values, the symbol value and the symbol key are all left out without failing the
    // conversion. The doubled backslashes leave the escapes for the script parser, so the accented
    // key comes back as five UTF-8 bytes.
    eval("({a: 1, 2: 'x', b: {c: [true]}, n: null, u: undefined, s: Symbol('q'), [Symbol('k')]: 1,"
         " '\\u00e9t\\u00e9': 'summer'})",
         &v);
    ValueMap out;
    ASSERT_TRUE(jsval_to_ccvaluemap(cx, v, &out));
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(out.at("a").asDouble(), 1.0);
    EXPECT_EQ(out.count("2"), 0u);
    const ValueMap& b = out.at("b").asValueMap();
    ASSERT_EQ(b.at("c").getType(), Value::Type::VECTOR);
    EXPECT_TRUE(b.at("c").asValueVector().at(0).asBool());
    EXPECT_EQ(out.at("\xC3\xA9t\xC3\xA9").asString(), "summer");

    // Undefined and null are an empty map; other primitives are refused.
    ValueMap empty;
    eval("undefined", &v);
    EXPECT_TRUE(jsval_to_ccvaluemap(cx, v, &empty));
    eval("null", &v);
    EXPECT_TRUE(jsval_to_ccvaluemap(cx, v, &empty));
    EXPECT_TRUE(empty.empty());
    eval("7", &v);
    EXPECT_FALSE(jsval_to_ccvaluemap(cx, v, &empty));

    // An entry already there is kept.
    ValueMap prefilled{{"a", Value("old")}};
    // The script's 1 for a loses to the old text, while z is new and gets added: the output is
    // merged into, not replaced.
    eval("({a: 1, z: 2})", &v);
    ASSERT_TRUE(jsval_to_ccvaluemap(cx, v, &prefilled));
    EXPECT_EQ(prefilled.at("a").asString(), "old");
    EXPECT_EQ(prefilled.at("z").asDouble(), 2.0);
}

TEST_F(ConversionsHostTest, ValueOfScriptValue) {
    struct Row {
        const char* literal;
        // INTEGER marks the rows where nothing was written. Script numbers become DOUBLE, so that
        // type can only come from the initial 9.
        Value::Type type;
    };
    const Row rows[] = {{"'s'", Value::Type::STRING},    {"3", Value::Type::DOUBLE},   {"2.5", Value::Type::DOUBLE},
                        {"false", Value::Type::BOOLEAN}, {"[1]", Value::Type::VECTOR}, {"[]", Value::Type::VECTOR},
                        {"({a: 1})", Value::Type::MAP},
                        {"undefined", Value::Type::INTEGER}, {"null", Value::Type::INTEGER}};
    JS::RootedValue v(cx);
    for (const Row& row : rows) {
        eval(row.literal, &v);
        // Values that give nothing leave the output as it was (here: 9).
        Value out(9);
        // True even for undefined and null, so the return value alone does not tell a caller that
        // the output was set.
        EXPECT_TRUE(jsval_to_ccvalue(cx, v, &out)) << row.literal;
        EXPECT_EQ(out.getType(), row.type) << row.literal;
    }
}

TEST_F(ConversionsHostTest, IntKeyMapRoundTrips) {
    ValueMapIntKey map{{3, Value("three")}, {-4, Value(ValueVector{Value(1), Value()})}, {0, Value(true)}};
    // The result is a script array. A key such as -4 cannot be an array index, so it is held as an
    // ordinary property with that name.
    JS::RootedValue v(cx, ccvaluemapintkey_to_jsval(cx, map));
    ASSERT_TRUE(v.isObject());
    setGlobal("out", v);
    EXPECT_EQ(evalText("Array.isArray(out)"), "true");
    EXPECT_EQ(evalText("out['-4'][0]"), "1");
    // The in operator tells a slot that holds undefined from a hole; the length would be 2 either
    // way.
    EXPECT_EQ(evalText("out['-4'].length + ':' + (1 in out['-4'])"), "2:true");

    // Names that are not a 32-bit integer's text are not keys.
    evalText("out['007'] = 'x', out['1.5'] = 'y', out['name'] = 'z', out['99999999999'] = 'w'");
    // v is the same script object as out, so the four names just added are part of the input. A
    // size of 3 shows that each was passed over.
    ValueMapIntKey back;
    ASSERT_TRUE(jsval_to_ccvaluemapintkey(cx, v, &back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back.at(3).asString(), "three");
    EXPECT_TRUE(back.at(0).asBool());
    // The none value became undefined in the script and is skipped coming back.
    ASSERT_EQ(back.at(-4).asValueVector().size(), 1u);
    // The native integer 1 went out and returns as a double.
    EXPECT_EQ(back.at(-4).asValueVector()[0].asDouble(), 1.0);
}

TEST_F(ConversionsHostTest, ValueToScriptByType) {
    JS::RootedValue v(cx, ccvalue_to_jsval(cx, Value()));
    EXPECT_TRUE(v.isNull());
    // A byte value has no number form in script: it gives null, as the none value does, and not 7.
    v = ccvalue_to_jsval(cx, Value((unsigned char)7));
    EXPECT_TRUE(v.isNull());
    v = ccvalue_to_jsval(cx, Value(5));
    ASSERT_TRUE(v.isInt32());
    EXPECT_EQ(v.toInt32(), 5);
    // 0.25 is exact in both float and double, so the comparison needs no tolerance.
    v = ccvalue_to_jsval(cx, Value(0.25f));
    ASSERT_TRUE(v.isDouble());
    EXPECT_EQ(v.toDouble(), 0.25);
    // Three UTF-8 bytes must become one script character. The comparison is made in script, so
    // encoding the text back cannot hide a mistake.
    v = ccvalue_to_jsval(cx, Value(std::string("\xE2\x82\xAC")));
    setGlobal("out", v);
    EXPECT_EQ(evalText("out === '\\u20ac'"), "true");

    // Inside containers a none value is undefined, still present.
    ValueMap map{{"none", Value()}, {"", Value(1)}, {"list", Value(ValueVector{Value(), Value(false)})}};
    // A map also becomes a script array. Its entries are named properties, which leaves the length
    // at 0.
    v = ccvaluemap_to_jsval(cx, map);
    setGlobal("out", v);
    EXPECT_EQ(evalText("Array.isArray(out) && out.length === 0"), "true");
    EXPECT_EQ(evalText("'none' in out && out.none === undefined"), "true");
    // The entry with an empty key is dropped, although its value is a valid number.
    EXPECT_EQ(evalText("'' in out"), "false");
    EXPECT_EQ(evalText("out.list.length + ':' + (0 in out.list) + ':' + out.list[1]"), "2:true:false");
}

TEST_F(ConversionsHostTest, ValueMapRoundTripsThroughScript) {
    ValueMap map{{"n", Value(2.5)},
                 {"s", Value("text")},
                 {"b", Value(true)},
                 {"nested", Value(ValueMap{{"deep", Value(ValueVector{Value(1), Value("x")})}})}};
    JS::RootedValue v(cx, ccvaluemap_to_jsval(cx, map));
    ValueMap back;
    // The value passed in is the script array made from the map, so this also shows that the map
    // conversion reads named properties off an array.
    ASSERT_TRUE(jsval_to_ccvaluemap(cx, v, &back));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back.at("n").asDouble(), 2.5);
    EXPECT_EQ(back.at("s").asString(), "text");
    EXPECT_TRUE(back.at("b").asBool());
    const ValueVector& deep = back.at("nested").asValueMap().at("deep").asValueVector();
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_EQ(deep[1].asString(), "x");
}

// ---------------------------------------------------------------------------
// Structures that contain themselves or nest without end

struct CycleCase {
    // Used as the test's name suffix by the generator below, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    // A function called at once, since an object can only be stored in itself after it exists, and
    // the deep cases need a loop.
    const char* literal;
    int fn;  // 0 value, 1 vector, 2 map, 3 int-key map
};

class ConversionsCycleTest : public ConversionsHostTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ConversionsCycleTest, FailsWithoutRecursingForever) {
    JS::RootedValue v(cx);
    eval(GetParam().literal, &v);
    // Starts as true so that an fn value without a case fails the check after the switch.
    bool ok = true;
    switch (GetParam().fn) {
        case 0: {
            Value out;
            ok = jsval_to_ccvalue(cx, v, &out);
            break;
        }
        case 1: {
            ValueVector out;
            ok = jsval_to_ccvaluevector(cx, v, &out);
            break;
        }
        case 2: {
            ValueMap out;
            ok = jsval_to_ccvaluemap(cx, v, &out);
            break;
        }
        case 3: {
            ValueMapIntKey out;
            ok = jsval_to_ccvaluemapintkey(cx, v, &out);
            break;
        }
    }
    EXPECT_FALSE(ok);
    // The refusal is told by the return value alone. Even nesting 100000 deep must leave no script
    // exception pending.
    EXPECT_EQ(takePendingMessage(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionsCycleTest,
    mosaic_params::Values(CycleCase{"selfMap", "(() => { var o = {a: 1}; o.self = o; return o; })()", 2},
                      CycleCase{"selfValue", "(() => { var o = {}; o.x = {y: o}; return o; })()", 0},
                      CycleCase{"selfArray", "(() => { var a = [1]; a.push(a); return a; })()", 1},
                      CycleCase{"arrayInMap", "(() => { var o = {}; o.list = [o]; return o; })()", 2},
                      CycleCase{"intKeySelf", "(() => { var o = {}; o[1] = o; return o; })()", 3},
                      CycleCase{"deepNesting",
                                "(() => { var o = {}; for (var i = 0; i < 100000; ++i) o = {n: o}; return o; })()", 2},
                      CycleCase{"deepArrays",
                                "(() => { var a = []; for (var i = 0; i < 100000; ++i) a = [a]; return a; })()", 1}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(ConversionsHostTest, SharedSubobjectsAndModestNestingConvert) {
    // The same object twice is not a cycle.
    JS::RootedValue v(cx);
    // s is reached three times, as a, b[0] and b[1], but never from inside itself. A cycle check
    // that refused every object seen before, instead of those on the current path, would fail
    // here.
    eval("(() => { var s = {v: 1}; return {a: s, b: [s, s]}; })()", &v);
    ValueMap out;
    ASSERT_TRUE(jsval_to_ccvaluemap(cx, v, &out));
    EXPECT_EQ(out.at("a").asValueMap().at("v").asDouble(), 1.0);
    EXPECT_EQ(out.at("b").asValueVector().size(), 2u);

    // Forty wrappers around the leaf must stay within the depth that is accepted, while the 100000
    // of the deep cases must not.
    eval("(() => { var o = {leaf: true}; for (var i = 0; i < 40; ++i) o = {n: o}; return o; })()", &v);
    ValueMap nested;
    ASSERT_TRUE(jsval_to_ccvaluemap(cx, v, &nested));
    const ValueMap* level = &nested;
    // Goes down one n per wrapper, ending at the object that holds leaf.
    for (int i = 0; i < 40; ++i) level = &level->at("n").asValueMap();
    EXPECT_TRUE(level->at("leaf").asBool());
}

// ---------------------------------------------------------------------------
// Standard containers

TEST_F(ConversionsHostTest, StdVectorsOfNumbersAndStrings) {
    JS::RootedValue v(cx);
    // Fractions are cut toward zero, giving 1 and -1, and 3e10 is held at the largest int instead
    // of wrapping.
    eval("[1.9, -1.9, 3e10]", &v);
    std::vector<int> ints;
    ASSERT_TRUE(jsval_to_std_vector_int(cx, v, &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, -1, INT32_MAX}));

    // Numeric text is not read as a number. Conversion stops at '2', keeping the 1 before it and
    // never reaching the 3.
    eval("[1, '2', 3]", &v);
    ints.clear();
    ConversionsLogCapture capture;
    EXPECT_FALSE(jsval_to_std_vector_int(cx, v, &ints));
    // The error travels as a pending exception and is not logged. take() also ends the capture,
    // and the flag it sets stops the destructor from ending it again.
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(takePendingMessage(), "not supported type in array");
    EXPECT_EQ(ints, std::vector<int>{1});

    eval("[0.5, 2]", &v);
    std::vector<float> floats;
    ASSERT_TRUE(jsval_to_std_vector_float(cx, v, &floats));
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 2.0f}));

    // A number is not turned into text: the two strings before it stay in the output.
    eval("['a', '\\u00e9', 1]", &v);
    std::vector<std::string> strings;
    EXPECT_FALSE(jsval_to_std_vector_string(cx, v, &strings));
    EXPECT_EQ(takePendingMessage(), "not supported type in array");
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "\xC3\xA9"}));

    // A value that is no array fails without an exception, unlike an array with a bad element.
    for (const char* bad : {"null", "5", "({length: 2})"}) {
        eval(bad, &v);
        EXPECT_FALSE(jsval_to_std_vector_int(cx, v, &ints)) << bad;
        EXPECT_EQ(takePendingMessage(), "") << bad;
    }
}

TEST_F(ConversionsHostTest, StdVectorOfPointsEndsAtFailedPoint) {
    JS::RootedValue v(cx);
    // The second point lacks y. It still takes a place in the output, as (0, 0) without the x that
    // was present, and the third point is not converted.
    eval("[{x: 1, y: 2}, {x: 1}, {x: 3, y: 4}]", &v);
    std::vector<mosaic::Vec2> points;
    EXPECT_FALSE(jsval_to_std_vector_vec2(cx, v, &points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], mosaic::Vec2(1, 2));
    EXPECT_EQ(points[1], mosaic::Vec2(0, 0));
    eval("[{x: 1, y: 2}, {x: -1, y: 0.5}]", &v);
    points.clear();
    ASSERT_TRUE(jsval_to_std_vector_vec2(cx, v, &points));
    EXPECT_EQ(points, (std::vector<mosaic::Vec2>{mosaic::Vec2(1, 2), mosaic::Vec2(-1, 0.5f)}));
}

// A script's array length alone must not decide how much native memory a
// conversion takes: each of these fails at the first hole, quickly.
TEST_F(ConversionsHostTest, HugeSparseArraysFailAtTheirFirstHole) {
    JS::RootedValue v(cx);
    // 4294967295 is the greatest length an array can have, yet only index 0 is filled. Each call
    // replaces v.
    auto sparse = [&](const char* first) {
        eval(std::string("(() => { var a = [") + first + "]; a.length = 4294967295; return a; })()", &v);
    };
    sparse("{x: 1, y: 2}");
    std::vector<mosaic::Vec2> points;
    EXPECT_FALSE(jsval_to_std_vector_vec2(cx, v, &points));
    // The real point, then the zero point left by the hole at index 1.
    EXPECT_EQ(points.size(), 2u);
    mosaic::Vec2* array = nullptr;
    int count = -1;
    EXPECT_FALSE(jsval_to_ccarray_of_CCPoint(cx, v, &array, &count));
    // No array is handed out on failure, so the caller has nothing to release.
    EXPECT_EQ(array, nullptr);
    sparse("1");
    std::vector<int> ints;
    EXPECT_FALSE(jsval_to_std_vector_int(cx, v, &ints));
    EXPECT_EQ(takePendingMessage(), "not supported type in array");
    std::vector<float> floats;
    EXPECT_FALSE(jsval_to_std_vector_float(cx, v, &floats));
    EXPECT_EQ(takePendingMessage(), "not supported type in array");
    GLsizei glCount = 0;
    void* data = nullptr;
    {
        // Keeps whatever this call prints out of the test output; the destructor discards it at
        // the end of the block.
        conversions_test::ConversionsLogCapture capture;
        EXPECT_FALSE(JSB_jsval_typedarray_to_dataptr(cx, v, &glCount, &data, js::Scalar::Float32));
    }
    EXPECT_EQ(takePendingMessage(), "Unsupported typedarray type");
}

TEST_F(ConversionsHostTest, StdMapOfStrings) {
    JS::RootedValue v(cx);
    eval("({a: 'x', b: 2, c: '\\u00fc', d: null})", &v);
    // Here the old text for a is replaced, the opposite of the variant map. The number b and the
    // null d are skipped without failing the conversion.
    std::map<std::string, std::string> out{{"a", "old"}};
    ASSERT_TRUE(jsval_to_std_map_string_string(cx, v, &out));
    EXPECT_EQ(out, (std::map<std::string, std::string>{{"a", "x"}, {"c", "\xC3\xBC"}}));
    eval("undefined", &v);
    EXPECT_TRUE(jsval_to_std_map_string_string(cx, v, &out));
    eval("true", &v);
    EXPECT_FALSE(jsval_to_std_map_string_string(cx, v, &out));
}

TEST_F(ConversionsHostTest, VariadicArgumentsBecomeValues) {
    JS::RootedValueArray<6> args(cx);
    eval("1", args[0]);
    eval("'a'", args[1]);
    eval("undefined", args[2]);
    eval("[2]", args[3]);
    eval("({k: true})", args[4]);
    eval("null", args[5]);
    ValueVector out;
    // Undefined and null arguments vanish, so later ones move down: the array passed at position 3
    // ends up at index 2. Positions in the output therefore need not match the script's argument
    // positions.
    ASSERT_TRUE(jsvals_variadic_to_ccvaluevector(cx, args.begin(), 6, &out));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].asDouble(), 1.0);
    EXPECT_EQ(out[1].asString(), "a");
    EXPECT_EQ(out[2].getType(), Value::Type::VECTOR);
    EXPECT_TRUE(out[3].asValueMap().at("k").asBool());
}

TEST_F(ConversionsHostTest, StdVectorsToScript) {
    // The empty string is kept as an element, which is why the joined text ends with a separator.
    JS::RootedValue v(cx, std_vector_string_to_jsval(cx, {"a", "\xC3\xA9", ""}));
    setGlobal("out", v);
    EXPECT_EQ(evalText("out.length + ':' + out.join('|')"), "3:a|\xC3\xA9|");
    // Both floats are exact in binary, so the JSON text is short. A value such as 0.1f would print
    // its widened double digits.
    v = std_vector_float_to_jsval(cx, {0.5f, -1.0f});
    setGlobal("out", v);
    EXPECT_EQ(evalText("JSON.stringify(out)"), "[0.5,-1]");
}

}  // namespace conversions_values_test
}  // namespace mosaic
