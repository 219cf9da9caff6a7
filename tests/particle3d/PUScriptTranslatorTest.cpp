#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUScriptTranslator.h"

namespace pu_script_translator_test {

using namespace mosaic;

// A property node with the given values, owned by the test.
struct Property {
    explicit Property(const std::vector<std::string>& words) : node(nullptr) {
        node.name = "prop";
        for (const std::string& word : words) {
            auto* atom = new PUAtomAbstractNode(&node);
            atom->value = word;
            node.values.push_back(atom);
        }
    }
    PUPropertyAbstractNode node;
};

std::unique_ptr<PUAtomAbstractNode> atomOf(const std::string& value) {
    auto node = std::make_unique<PUAtomAbstractNode>(nullptr);
    node->value = value;
    return node;
}


struct FloatCase {
    const char* text;
    bool ok;
    float value;
};

class FloatGetter : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatGetter, ReadsFiniteNumbersAsScanfReadsThem) {
    float out = -7.0f;
    EXPECT_EQ(PUScriptTranslator::getFloat(*atomOf(GetParam().text), out), GetParam().ok);
    EXPECT_FLOAT_EQ(out, GetParam().ok ? GetParam().value : -7.0f) << "a refused value leaves the output";
}

INSTANTIATE_TEST_SUITE_P(Values, FloatGetter,
                         mosaic_params::Values(FloatCase{"1.5x", true, 1.5f}, FloatCase{"2e3", true, 2000.0f},
                                           FloatCase{"-0.25", true, -0.25f}, FloatCase{"abc", false, 0.0f},
                                           FloatCase{"nan", false, 0.0f}, FloatCase{"-inf", false, 0.0f},
                                           FloatCase{"1e39", false, 0.0f},
                                           FloatCase{"", false, 0.0f}));

struct UIntCase {
    const char* text;
    bool ok;
    unsigned int value;
};

class UIntGetter : public ::testing::TestWithParam<UIntCase> {};

TEST_P(UIntGetter, RefusesWhatWouldWrap) {
    unsigned int out = 77;
    EXPECT_EQ(PUScriptTranslator::getUInt(*atomOf(GetParam().text), out), GetParam().ok) << GetParam().text;
    EXPECT_EQ(out, GetParam().ok ? GetParam().value : 77u) << "a refused value leaves the output";
}

INSTANTIATE_TEST_SUITE_P(Values, UIntGetter,
                         mosaic_params::Values(UIntCase{"500", true, 500}, UIntCase{"0", true, 0},
                                           UIntCase{"12abc", true, 12}, UIntCase{"+3", true, 3},
                                           UIntCase{"4294967295", true, 4294967295u}, UIntCase{"-1", false, 0},
                                           UIntCase{"-0", false, 0}, UIntCase{"4294967296", false, 0},
                                           UIntCase{"99999999999999999999", false, 0}, UIntCase{"x1", false, 0}));

TEST(GetterTest, BooleanIsTrueOnlyForTheLowerCaseWord) {
    bool out = true;
    EXPECT_TRUE(PUScriptTranslator::getBoolean(*atomOf("TRUE"), out));
    EXPECT_FALSE(out);
    EXPECT_TRUE(PUScriptTranslator::getBoolean(*atomOf("true"), out));
    EXPECT_TRUE(out);
    EXPECT_TRUE(PUScriptTranslator::getBoolean(*atomOf("yes"), out));
    EXPECT_FALSE(out);
}

TEST(GetterTest, GettersRefuseNodesThatAreNotAtoms) {
    Property prop({"1"});
    float real = 0.0f;
    std::string text;
    bool flag = false;
    EXPECT_FALSE(PUScriptTranslator::getFloat(prop.node, real));
    EXPECT_FALSE(PUScriptTranslator::getString(prop.node, text));
    EXPECT_FALSE(PUScriptTranslator::getBoolean(prop.node, flag));
}

struct VectorCase {
    std::vector<std::string> words;
    bool ok;
    Vec3 value;
};

class Vector3Getter : public ::testing::TestWithParam<VectorCase> {};

TEST_P(Vector3Getter, ReadsExactlyThreeNumbers) {
    Property prop(GetParam().words);
    Vec3 out(9, 9, 9);
    EXPECT_EQ(PUScriptTranslator::getVector3(prop.node.values.begin(), prop.node.values.end(), out, 3), GetParam().ok);
    EXPECT_EQ(out, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Arity, Vector3Getter,
                         mosaic_params::Values(VectorCase{{"1", "2", "3"}, true, Vec3(1, 2, 3)},
                                           VectorCase{{"1", "2", "3", "4"}, true, Vec3(1, 2, 3)},
                                           VectorCase{{"1", "2"}, false, Vec3(1, 2, 9)},
                                           VectorCase{{"1", "x", "3"}, false, Vec3(1, 9, 9)}));

TEST(GetterTest, QuaternionsAreWrittenWFirst) {
    Property identity({"1", "0", "0", "0"});
    Quaternion q(5, 5, 5, 5);
    ASSERT_TRUE(PUScriptTranslator::getQuaternion(identity.node.values.begin(), identity.node.values.end(), q, 4));
    EXPECT_TRUE(q.isIdentity());
    Property turned({"0.5", "0.1", "0.2", "0.3"});
    ASSERT_TRUE(PUScriptTranslator::getQuaternion(turned.node.values.begin(), turned.node.values.end(), q, 4));
    EXPECT_FLOAT_EQ(q.w, 0.5f);
    EXPECT_FLOAT_EQ(q.x, 0.1f);
    EXPECT_FLOAT_EQ(q.z, 0.3f);
}

struct ValidationCase {
    std::vector<std::string> words;
    int kind;
    bool ok;
};

class Validation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(Validation, ChecksCountAndContents) {
    Property prop(GetParam().words);
    EXPECT_EQ(PUScriptTranslator::passValidateProperty(nullptr, &prop.node, "prop", GetParam().kind), GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Validation,
    mosaic_params::Values(ValidationCase{{}, VAL_BOOL, false}, ValidationCase{{"maybe"}, VAL_BOOL, true},
                      ValidationCase{{"a", "b"}, VAL_STRING, false}, ValidationCase{{"a"}, VAL_STRING, true},
                      ValidationCase{{"1.5"}, VAL_REAL, true}, ValidationCase{{"1", "2"}, VAL_REAL, false},
                      ValidationCase{{"-1"}, VAL_UINT, false}, ValidationCase{{"10922"}, VAL_UINT, true},
                      ValidationCase{{"-1"}, VAL_INT, true}, ValidationCase{{"1", "2"}, VAL_VECTOR3, false},
                      ValidationCase{{"1", "2", "3"}, VAL_VECTOR3, true},
                      ValidationCase{{"1", "2", "3", "4"}, VAL_VECTOR3, false},
                      ValidationCase{{"1", "2", "3"}, VAL_VECTOR4, false},
                      ValidationCase{{"a", "b", "c"}, VAL_COLOURVALUE, true},
                      ValidationCase{{"1", "1"}, VAL_COLOURVALUE, false},
                      ValidationCase{{"1", "0", "0", "0"}, VAL_QUATERNION, true}, ValidationCase{{"x"}, 42, true}));

TEST(ValidationTest, CountChecks) {
    Property three({"a", "b", "c"});
    EXPECT_TRUE(PUScriptTranslator::passValidatePropertyNumberOfValues(nullptr, &three.node, "p", 3));
    EXPECT_FALSE(PUScriptTranslator::passValidatePropertyNumberOfValues(nullptr, &three.node, "p", 2));
    EXPECT_TRUE(PUScriptTranslator::passValidatePropertyNumberOfValuesRange(nullptr, &three.node, "p", 3, 4));
    EXPECT_FALSE(PUScriptTranslator::passValidatePropertyNumberOfValuesRange(nullptr, &three.node, "p", 4, 5));
    Property none({});
    EXPECT_FALSE(PUScriptTranslator::passValidatePropertyNoValues(nullptr, &none.node));
    EXPECT_TRUE(PUScriptTranslator::passValidatePropertyNumberOfValues(nullptr, &none.node, "p", 0));
}

TEST(ValidationTest, ProcessNodeSkipsPropertiesAndUnknownObjects) {
    Property prop({"1"});
    EXPECT_FALSE(PUScriptTranslator::processNode(nullptr, &prop.node));
    PUObjectAbstractNode unknown(nullptr);
    unknown.cls = "nothing_known";
    EXPECT_FALSE(PUScriptTranslator::processNode(nullptr, &unknown));
}

}  // namespace pu_script_translator_test
