#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "engine/foundation/Value.h"

namespace mosaic {
namespace value_test {

// ---------------------------------------------------------------------------
// Conversions

struct ValueConversionCase {
    const char* name;
    std::function<Value()> make;
    Value::Type type;
    int asInt;
    unsigned char asByte;
    float asFloat;
    double asDouble;
    bool asBool;
    std::string asString;
};

void PrintTo(const ValueConversionCase& c, std::ostream* os) {
    *os << c.name;
}

bool valueTestSameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

class ValueConversionTest : public ::testing::TestWithParam<ValueConversionCase> {};

TEST_P(ValueConversionTest, ConvertsByHeldType) {
    const ValueConversionCase& c = GetParam();
    const Value v = c.make();
    EXPECT_EQ(v.getType(), c.type);
    EXPECT_EQ(v.asInt(), c.asInt);
    EXPECT_EQ(static_cast<int>(v.asByte()), static_cast<int>(c.asByte));
    EXPECT_TRUE(valueTestSameNumber(v.asFloat(), c.asFloat)) << v.asFloat();
    EXPECT_TRUE(valueTestSameNumber(v.asDouble(), c.asDouble)) << v.asDouble();
    EXPECT_EQ(v.asBool(), c.asBool);
    EXPECT_EQ(v.asString(), c.asString);
}

const float kValueTestMinus39f = -3.9f;
const double kValueTestNaN = std::nan("");

INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversionTest,
    mosaic_params::Values(
        ValueConversionCase{"none", [] { return Value(); }, Value::Type::NONE, 0, 0, 0.0f, 0.0,
                            false, ""},
        ValueConversionCase{"byte65", [] { return Value(static_cast<unsigned char>(65)); },
                            Value::Type::BYTE, 65, 65, 65.0f, 65.0, true, "A"},
        ValueConversionCase{"byte0", [] { return Value(static_cast<unsigned char>(0)); },
                            Value::Type::BYTE, 0, 0, 0.0f, 0.0, false, std::string(1, '\0')},
        ValueConversionCase{"int3", [] { return Value(3); }, Value::Type::INTEGER, 3, 3, 3.0f,
                            3.0, true, "3"},
        ValueConversionCase{"int0", [] { return Value(0); }, Value::Type::INTEGER, 0, 0, 0.0f,
                            0.0, false, "0"},
        ValueConversionCase{"int300", [] { return Value(300); }, Value::Type::INTEGER, 300, 44,
                            300.0f, 300.0, true, "300"},
        ValueConversionCase{"intMinus1", [] { return Value(-1); }, Value::Type::INTEGER, -1, 255,
                            -1.0f, -1.0, true, "-1"},
        ValueConversionCase{"floatHalf", [] { return Value(0.5f); }, Value::Type::FLOAT, 0, 0,
                            0.5f, 0.5, true, "0.5000000"},
        ValueConversionCase{"floatMinus39", [] { return Value(kValueTestMinus39f); },
                            Value::Type::FLOAT, -3, 253, kValueTestMinus39f,
                            static_cast<double>(kValueTestMinus39f), true, "-3.9000001"},
        ValueConversionCase{"floatZero", [] { return Value(0.0f); }, Value::Type::FLOAT, 0, 0,
                            0.0f, 0.0, false, "0.0000000"},
        ValueConversionCase{"doubleTenth", [] { return Value(0.1); }, Value::Type::DOUBLE, 0, 0,
                            0.1f, 0.1, true, "0.1000000000000000"},
        ValueConversionCase{"double300_7", [] { return Value(300.7); }, Value::Type::DOUBLE, 300,
                            44, 300.7f, 300.7, true, "300.6999999999999886"},
        // Out-of-range numbers saturate instead of being undefined.
        ValueConversionCase{"doubleHuge", [] { return Value(1e20); }, Value::Type::DOUBLE,
                            INT_MAX, 255, 1e20f, 1e20, true, "100000000000000000000.0000000000000000"},
        ValueConversionCase{"doubleTooBigForFloat", [] { return Value(-1e39); },
                            Value::Type::DOUBLE, INT_MIN, 0, -INFINITY, -1e39, true,
                            "-999999999999999939709166371603178586112.0000000000000000"},
        ValueConversionCase{"doubleNaN", [] { return Value(kValueTestNaN); }, Value::Type::DOUBLE,
                            0, 0, NAN, kValueTestNaN, true, "nan"},
        ValueConversionCase{"boolTrue", [] { return Value(true); }, Value::Type::BOOLEAN, 1, 1,
                            1.0f, 1.0, true, "true"},
        ValueConversionCase{"boolFalse", [] { return Value(false); }, Value::Type::BOOLEAN, 0, 0,
                            0.0f, 0.0, false, "false"},
        ValueConversionCase{"text12abc", [] { return Value("12abc"); }, Value::Type::STRING, 12,
                            12, 12.0f, 12.0, true, "12abc"},
        ValueConversionCase{"textAbc", [] { return Value("abc"); }, Value::Type::STRING, 0, 0,
                            0.0f, 0.0, true, "abc"},
        ValueConversionCase{"textZero", [] { return Value("0"); }, Value::Type::STRING, 0, 0, 0.0f,
                            0.0, false, "0"},
        ValueConversionCase{"textFalse", [] { return Value(std::string("false")); },
                            Value::Type::STRING, 0, 0, 0.0f, 0.0, false, "false"},
        ValueConversionCase{"textFalseCapital", [] { return Value("False"); },
                            Value::Type::STRING, 0, 0, 0.0f, 0.0, true, "False"},
        ValueConversionCase{"textZeroPointZero", [] { return Value("0.0"); },
                            Value::Type::STRING, 0, 0, 0.0f, 0.0, true, "0.0"},
        ValueConversionCase{"textEmpty", [] { return Value(""); }, Value::Type::STRING, 0, 0, 0.0f,
                            0.0, true, ""},
        ValueConversionCase{"nullCString", [] { return Value(static_cast<const char*>(nullptr)); },
                            Value::Type::STRING, 0, 0, 0.0f, 0.0, true, ""},
        ValueConversionCase{"text300", [] { return Value("300"); }, Value::Type::STRING, 300, 44,
                            300.0f, 300.0, true, "300"},
        ValueConversionCase{"textLeadingBlank", [] { return Value(" 42"); },
                            Value::Type::STRING, 42, 42, 42.0f, 42.0, true, " 42"},
        // The number reader cuts seven digits after the point.
        ValueConversionCase{"textLongFraction", [] { return Value("3.14159265"); },
                            Value::Type::STRING, 3, 3, static_cast<float>(std::atof("3.1415926")),
                            std::atof("3.1415926"), true, "3.14159265"},
        ValueConversionCase{"textIntOverflow", [] { return Value("99999999999"); },
                            Value::Type::STRING, INT_MAX, 255, 99999999999.0f, 99999999999.0, true,
                            "99999999999"},
        ValueConversionCase{"vector", [] { return Value(ValueVector{Value(1)}); },
                            Value::Type::VECTOR, 0, 0, 0.0f, 0.0, false, ""},
        ValueConversionCase{"map", [] { return Value(ValueMap{{"a", Value(1)}}); },
                            Value::Type::MAP, 0, 0, 0.0f, 0.0, false, ""},
        ValueConversionCase{"intKeyMap", [] { return Value(ValueMapIntKey{{1, Value(2)}}); },
                            Value::Type::INT_KEY_MAP, 0, 0, 0.0f, 0.0, false, ""}),
    [](const ::testing::TestParamInfo<ValueConversionCase>& info) {
        return std::string(info.param.name);
    });

TEST(ValueTypes, TypeNumbersAreStable) {
    EXPECT_EQ(static_cast<int>(Value::Type::NONE), 0);
    EXPECT_EQ(static_cast<int>(Value::Type::BYTE), 1);
    EXPECT_EQ(static_cast<int>(Value::Type::INTEGER), 2);
    EXPECT_EQ(static_cast<int>(Value::Type::FLOAT), 3);
    EXPECT_EQ(static_cast<int>(Value::Type::DOUBLE), 4);
    EXPECT_EQ(static_cast<int>(Value::Type::BOOLEAN), 5);
    EXPECT_EQ(static_cast<int>(Value::Type::STRING), 6);
    EXPECT_EQ(static_cast<int>(Value::Type::VECTOR), 7);
    EXPECT_EQ(static_cast<int>(Value::Type::MAP), 8);
    EXPECT_EQ(static_cast<int>(Value::Type::INT_KEY_MAP), 9);
}

TEST(ValueTypes, SharedConstantsAreEmpty) {
    EXPECT_TRUE(Value::Null.isNull());
    EXPECT_TRUE(ValueVectorNull.empty());
    EXPECT_TRUE(ValueMapNull.empty());
    EXPECT_TRUE(ValueMapIntKeyNull.empty());
    EXPECT_FLOAT_EQ(ValueMapNull.max_load_factor(), 1.0f);
    EXPECT_FLOAT_EQ(ValueMapIntKeyNull.max_load_factor(), 1.0f);
}

// ---------------------------------------------------------------------------
// Copy, move and assignment

ValueVector valueTestNested() {
    ValueMap inner{{"j", Value(1)}};
    return ValueVector{Value(1), Value("x"), Value(inner)};
}

TEST(ValueAssignment, CopyIsDeep) {
    Value original(valueTestNested());
    Value copy(original);
    EXPECT_EQ(copy, original);
    EXPECT_NE(&copy.asValueVector(), &original.asValueVector());

    copy.asValueVector()[2].asValueMap()["j"] = 2;
    copy.asValueVector()[1] = "y";
    EXPECT_EQ(original.asValueVector()[2].asValueMap().at("j").asInt(), 1);
    EXPECT_EQ(original.asValueVector()[1].asString(), "x");
}

TEST(ValueAssignment, MoveHandsTheTreeOver) {
    Value source(valueTestNested());
    const ValueVector* held = &source.asValueVector();

    Value target(5);
    target = std::move(source);
    EXPECT_EQ(target.getType(), Value::Type::VECTOR);
    EXPECT_EQ(&target.asValueVector(), held);
    EXPECT_EQ(source.getType(), Value::Type::NONE);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.asInt(), 0);

    Value constructed(std::move(target));
    EXPECT_EQ(&constructed.asValueVector(), held);
    EXPECT_TRUE(target.isNull());  // NOLINT(bugprone-use-after-move)
}

TEST(ValueAssignment, SelfAssignmentKeepsTheValue) {
    Value v(valueTestNested());
    const ValueVector* held = &v.asValueVector();
    const Value expected(v);
    Value& alias = v;

    v = alias;
    EXPECT_EQ(v, expected);
    EXPECT_EQ(&v.asValueVector(), held);

    v = std::move(alias);
    EXPECT_EQ(v, expected);
    EXPECT_EQ(&v.asValueVector(), held);

    v = v.asValueVector();
    EXPECT_EQ(v, expected);
    EXPECT_EQ(&v.asValueVector(), held);
}

TEST(ValueAssignment, ScalarOverMapFreesTheMap) {
    Value v(ValueMap{{"a", Value("big")}});
    v = Value(7);
    EXPECT_EQ(v.getType(), Value::Type::INTEGER);
    EXPECT_EQ(v.asInt(), 7);
    v = 2.5f;
    EXPECT_EQ(v.getType(), Value::Type::FLOAT);
    v = 1.25;
    EXPECT_EQ(v.getType(), Value::Type::DOUBLE);
    EXPECT_EQ(v.asDouble(), 1.25);
    v = static_cast<unsigned char>(9);
    EXPECT_EQ(v.getType(), Value::Type::BYTE);
    v = false;
    EXPECT_EQ(v.getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(v.asBool());
}

TEST(ValueAssignment, MapOverMapReusesTheMapObject) {
    Value v(ValueMap{{"old", Value(1)}});
    const ValueMap* held = &v.asValueMap();

    const Value other(ValueMap{{"new", Value(2)}});
    v = other;
    EXPECT_EQ(&v.asValueMap(), held);
    EXPECT_EQ(v.asValueMap().count("old"), 0u);
    EXPECT_EQ(v.asValueMap().at("new").asInt(), 2);

    ValueMap plain{{"third", Value(3)}};
    v = plain;
    EXPECT_EQ(&v.asValueMap(), held);
    EXPECT_EQ(v.asValueMap().size(), 1u);
    EXPECT_EQ(v.asValueMap().at("third").asInt(), 3);
}

TEST(ValueAssignment, StringLiteralBecomesText) {
    Value v(3);
    v = "hello";
    EXPECT_EQ(v.getType(), Value::Type::STRING);
    EXPECT_EQ(v.asString(), "hello");
    v = std::string("again");
    EXPECT_EQ(v.asString(), "again");
    v = static_cast<const char*>(nullptr);
    EXPECT_EQ(v.getType(), Value::Type::STRING);
    EXPECT_EQ(v.asString(), "");
}

TEST(ValueAssignment, LoadFactorFollowsTheSource) {
    ValueMap m{{"a", Value(1)}};
    m.max_load_factor(0.5f);

    Value copied(m);
    EXPECT_FLOAT_EQ(copied.asValueMap().max_load_factor(), 0.5f);

    Value assigned(1);
    assigned = m;
    EXPECT_FLOAT_EQ(assigned.asValueMap().max_load_factor(), 0.5f);

    Value fresh;
    fresh = Value(ValueMap{});
    EXPECT_FLOAT_EQ(fresh.asValueMap().max_load_factor(), 1.0f);

    Value moved(std::move(m));
    EXPECT_FLOAT_EQ(moved.asValueMap().max_load_factor(), 0.5f);
    EXPECT_EQ(moved.asValueMap().at("a").asInt(), 1);
    EXPECT_TRUE(m.empty());  // NOLINT(bugprone-use-after-move)
}

// A value copied from or moved out of its own tree must not read freed memory
// (these are the cases the sanitizer build watches).
TEST(ValueAssignment, CopyFromOwnDescendant) {
    Value v(ValueMap{{"k", Value(ValueVector{Value(1), Value("two")})}});
    v = v.asValueMap()["k"];
    ASSERT_EQ(v.getType(), Value::Type::VECTOR);
    EXPECT_EQ(v.asValueVector()[1].asString(), "two");

    Value w(ValueVector{Value(ValueVector{Value(4)}), Value(5)});
    w = w.asValueVector()[0];
    ASSERT_EQ(w.getType(), Value::Type::VECTOR);
    ASSERT_EQ(w.asValueVector().size(), 1u);
    EXPECT_EQ(w.asValueVector()[0].asInt(), 4);

    Value x(ValueMap{{"inner", Value(ValueMap{{"z", Value(26)}})}});
    x = x.asValueMap()["inner"].asValueMap();
    EXPECT_EQ(x.asValueMap().at("z").asInt(), 26);

    Value s(ValueVector{Value("text")});
    s = s.asValueVector()[0].asString();
    EXPECT_EQ(s.asString(), "text");
}

TEST(ValueAssignment, CopyIntoOwnDescendant) {
    Value v(ValueVector{Value(ValueVector{Value(1), Value(2)})});
    const Value before(v);
    v.asValueVector()[0] = v;
    ASSERT_EQ(v.asValueVector().size(), 1u);
    EXPECT_EQ(v.asValueVector()[0], before);
}

TEST(ValueAssignment, MoveFromOwnDescendant) {
    Value v(ValueMap{{"k", Value(ValueVector{Value(1), Value(2)})}});
    v = std::move(v.asValueMap()["k"]);
    ASSERT_EQ(v.getType(), Value::Type::VECTOR);
    EXPECT_EQ(v.asValueVector()[1].asInt(), 2);
}

TEST(ValueAccessors, WrongTypeAnswersAnEmptyContainer) {
    const Value number(3);
    EXPECT_EQ(&number.asValueVector(), &ValueVectorNull);
    EXPECT_EQ(&number.asValueMap(), &ValueMapNull);
    EXPECT_EQ(&number.asIntKeyMap(), &ValueMapIntKeyNull);

    Value text("t");
    text.asValueVector().push_back(Value(1));
    EXPECT_TRUE(text.asValueVector().empty());
    text.asValueMap()["x"] = 1;
    EXPECT_TRUE(text.asValueMap().empty());
    EXPECT_EQ(text.asString(), "t");
}

TEST(ValueAccessors, IntKeyMapHoldsItsEntries) {
    Value v(ValueMapIntKey{{-4, Value("neg")}, {8, Value(true)}});
    EXPECT_EQ(v.asIntKeyMap().at(-4).asString(), "neg");
    v.asIntKeyMap()[9] = 1.5;
    const Value copy(v);
    EXPECT_EQ(copy.asIntKeyMap().size(), 3u);
    EXPECT_EQ(copy.asIntKeyMap().at(9).asDouble(), 1.5);
}

TEST(ValueEquality, ComparesTypeAndContents) {
    EXPECT_EQ(Value(1), Value(1));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(valueTestNested()), Value(valueTestNested()));
    ValueVector changed = valueTestNested();
    changed[2].asValueMap()["j"] = 9;
    EXPECT_NE(Value(valueTestNested()), Value(changed));
}

// ---------------------------------------------------------------------------
// Description dumps

struct ValueDescriptionCase {
    const char* name;
    std::function<Value()> make;
    std::string expected;
};

void PrintTo(const ValueDescriptionCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueDescriptionTest : public ::testing::TestWithParam<ValueDescriptionCase> {};

TEST_P(ValueDescriptionTest, DumpsExactly) {
    EXPECT_EQ(GetParam().make().getDescription(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueDescriptionTest,
    mosaic_params::Values(
        ValueDescriptionCase{"none", [] { return Value(); }, "\n\n"},
        ValueDescriptionCase{"integer", [] { return Value(5); }, "\n5\n"},
        ValueDescriptionCase{"float", [] { return Value(0.5f); }, "\n0.5000000\n"},
        ValueDescriptionCase{"text", [] { return Value("hi"); }, "\nhi\n"},
        ValueDescriptionCase{"emptyMap", [] { return Value(ValueMap{}); }, "\n{\n}\n"},
        ValueDescriptionCase{"emptyVector", [] { return Value(ValueVector{}); }, "\n[\n]\n"},
        ValueDescriptionCase{"vector",
                             [] { return Value(ValueVector{Value(1), Value("x")}); },
                             "\n[\n\t0: 1\n\t1: x\n]\n"},
        ValueDescriptionCase{"nestedMap",
                             [] {
                                 return Value(ValueMap{{"k", Value(ValueMap{{"j", Value(1)}})}});
                             },
                             "\n{\n\tk: \n\t{\n\t\tj: 1\n\t}\n}\n"},
        ValueDescriptionCase{"nestedVector",
                             [] { return Value(ValueVector{Value(ValueVector{Value(true)})}); },
                             "\n[\n\t0: \n\t[\n\t\t0: true\n\t]\n]\n"},
        ValueDescriptionCase{"intKeyMap",
                             [] { return Value(ValueMapIntKey{{7, Value(false)}}); },
                             "\n{\n\t7: false\n}\n"},
        ValueDescriptionCase{"mapInVector",
                             [] {
                                 return Value(ValueVector{Value(ValueMap{{"a", Value()}})});
                             },
                             "\n[\n\t0: \n\t{\n\t\ta: \n\t}\n]\n"}),
    [](const ::testing::TestParamInfo<ValueDescriptionCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace value_test
}  // namespace mosaic
