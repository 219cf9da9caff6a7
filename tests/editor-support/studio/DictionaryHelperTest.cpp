/*
 * Checks what the JSON accessors of DictionaryHelper return for present, missing, null, mistyped
 * and out-of-range input, and that two threads racing for the first instance get the same one. The
 * accessor checks are table-driven: a row names a case, reads one or more values out of a shared
 * JSON text and turns the answer into a string, which the parameterised test compares with the
 * expected text. Formatting the answers as text lets int, float, bool and string accessors share
 * one table. The threading test stands apart and resets the singleton before it starts.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/editor-support/studio/DictionaryHelper.h"

using mosaic::studio::DictionaryHelper;

namespace dictionary_helper_test {

// The members are picked for their edges: 4294967296 is 2^32, beyond a 32-bit int, and "dup"
// appears twice because RapidJSON keeps both members instead of rejecting the text. Changing a
// value here changes the expected text of the rows that read it.
const char* kDocument = R"({
    "percent": null, "scale9Enable": 1, "on": true, "off": false, "three": 3, "half": 2.5,
    "big": 4294967296, "name": "hero", "list": [1.5, null, "x"], "pair": [1, 2], "empty": [],
    "textureData": {"resourceType": 1}, "dup": 1, "dup": 2
})";

// One row of the table. The function pointer takes lambdas without captures, so a row can use
// nothing but the helper and the root it is handed.
struct AccessorCase {
    const char* name;
    // Reads through the accessor and gives its answer as text.
    std::string (*read)(DictionaryHelper* dic, const rapidjson::Value& root);
    const char* expected;
};

// GoogleTest prints a parameter through this operator, so a failing row shows its name and not the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const AccessorCase& c) { return out << c.name; }

// Quotes go around real strings only, so a null pointer gives null while the four-letter string
// would give "null" with quotes.
std::string text(const char* s) { return s ? std::string("\"") + s + "\"" : "null"; }
// Ints and floats both widen to double, and %g drops trailing zeros: 4.0f prints as 4 and 2.5 as
// 2.5.
std::string number(double d) {
    char out[32];
    std::snprintf(out, sizeof out, "%g", d);
    return out;
}
std::string boolean(bool b) { return b ? "true" : "false"; }

// A default-constructed RapidJSON value is null, not an empty object. It is static so that the
// returned reference stays valid after the call.
const rapidjson::Value& nullRoot() {
    static const rapidjson::Value kNull;
    return kNull;
}

const AccessorCase kCases[] = {
    {"NullMemberReadsTheDefault", [](DictionaryHelper* d, const rapidjson::Value& r) {
         // The key exists, but its null value counts as no value, so the default 100 comes back.
         // The next row shows that the same member still counts as present.
         return number(d->getIntValue(r, "percent", 100)); }, "100"},
    {"NullMemberIsPresent", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return boolean(d->checkObjectExist(r, "percent")); }, "true"},
    {"NumberOneIsNotTrue", [](DictionaryHelper* d, const rapidjson::Value& r) {
         // The default is true here on purpose: a present number gives false, so the default
         // covers a missing member and not one of another type. The int and string accessors
         // differ, as the rows for "big" and "three" show.
         return boolean(d->getBooleanValue(r, "scale9Enable", true)); }, "false"},
    {"LiteralTrue", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return boolean(d->getBooleanValue(r, "on")); }, "true"},
    {"LiteralFalseIsNotTheDefault", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return boolean(d->getBooleanValue(r, "off", true)); }, "false"},
    {"MissingBoolIsTheDefault", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return boolean(d->getBooleanValue(r, "absent", true)); }, "true"},
    {"IntegerAsFloat", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return number(d->getFloatValue(r, "three")); }, "3"},
    {"DoubleAsFloat", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return number(d->getFloatValue(r, "half")); }, "2.5"},
    {"IntegerTooBigForIntReadsTheDefault", [](DictionaryHelper* d, const rapidjson::Value& r) {
         // Cutting 2^32 down to 32 bits would give 0, so -7 proves that the range is checked
         // before the conversion.
         return number(d->getIntValue(r, "big", -7)); }, "-7"},
    {"StringOfTheDocument", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return text(d->getStringValue(r, "name")); }, "\"hero\""},
    {"MissingStringWithNullDefault", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return text(d->getStringValue(r, "absent")); }, "null"},
    {"NumberIsNotAString", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return text(d->getStringValue(r, "three", "def")); }, "\"def\""},
    {"ArraySize", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return number(d->getArrayCount(r, "list")); }, "3"},
    {"ArraySizeOfANonArrayIsTheDefault", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return number(d->getArrayCount(r, "name", 9)); }, "9"},
    {"FloatElement", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return number(d->getFloatValueFromArray(r, "list", 0)); }, "1.5"},
    {"NullElementIsTheDefault", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return number(d->getFloatValueFromArray(r, "list", 1, 4.0f)); }, "4"},
    {"StringElement", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return text(d->getStringValueFromArray(r, "list", 2)); }, "\"x\""},
    {"ElementPastTheEndIsTheDefault", [](DictionaryHelper* d, const rapidjson::Value& r) {
         // The list has three elements, so index 3 is the first one outside it.
         return number(d->getFloatValueFromArray(r, "list", 3, 8.0f)); }, "8"},
    {"MissingSubObjectIsNullAndReadsDefaults", [](DictionaryHelper* d, const rapidjson::Value& r) {
         // A missing key still yields a reference to a null value, so lookups can be chained
         // without a check in between: the second read falls through to its default, 5.
         const rapidjson::Value& missing = d->getSubDictionary(r, "absent");
         return boolean(d->isNotNull(missing)) + " " + number(d->getIntValue(missing, "resourceType", 5)); },
     "false 5"},
    {"SubObject", [](DictionaryHelper* d, const rapidjson::Value& r) {
         const rapidjson::Value& sub = d->getSubDictionary(r, "textureData");
         return boolean(d->isNotNull(sub)) + " " + number(d->getIntValue(sub, "resourceType")); }, "true 1"},
    {"FirstOfDuplicateKeysWins", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return number(d->getIntValue(r, "dup")); }, "1"},
    {"HasElementInBounds", [](DictionaryHelper* d, const rapidjson::Value& r) {
         const rapidjson::Value& pair = d->getSubDictionary(r, "pair");
         // With two elements, index 1 is the last valid one. Index 2 and the negative index must
         // both be turned down.
         return boolean(d->checkObjectExist(pair, 1)) + " " + boolean(d->checkObjectExist(pair, 2)) + " " +
                boolean(d->checkObjectExist(pair, -1)); }, "true false false"},
    {"HasElementOfAnObjectOrNull", [](DictionaryHelper* d, const rapidjson::Value& r) {
         return boolean(d->checkObjectExist(r, 0)) + " " + boolean(d->checkObjectExist(nullRoot(), 0)); },
     "false false"},
    {"NullRootHasNoMembers", [](DictionaryHelper* d, const rapidjson::Value&) {
         // RapidJSON's own member lookup asserts that the value is an object, so the helper has to
         // test the type before it searches a null root.
         return boolean(d->checkObjectExist(nullRoot(), "name")) + " " +
                number(d->getIntValue(nullRoot(), "three", 6)); }, "false 6"},
    {"ElementOfAnEmptyArrayIsNull", [](DictionaryHelper* d, const rapidjson::Value& r) {
         // The inner call looks up by key and finds the empty array; the outer one asks that array
         // for element 0 and gets a null value.
         return boolean(d->isNotNull(d->getSubDictionary(d->getSubDictionary(r, "empty"), 0))); }, "false"},
};

class DictionaryHelperAccessors : public ::testing::TestWithParam<AccessorCase> {};

TEST_P(DictionaryHelperAccessors, ReadWithDefaults) {
    rapidjson::Document document;
    document.Parse(kDocument);
    // Stops the row here when the text does not parse, so the accessors are not run on a
    // half-built document.
    ASSERT_FALSE(document.HasParseError());
    EXPECT_EQ(GetParam().read(DictionaryHelper::getInstance(), document), GetParam().expected);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Json, DictionaryHelperAccessors, mosaic_params::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AccessorCase>& info) { return info.param.name; });

// The armature loader's worker and the main thread may make the first call
// at the same time; both must get the one helper.
TEST(DictionaryHelperInstance, FirstCallsFromTwoThreadsShareOneHelper) {
    // The table rows may already have created the helper in this process. Without this call both
    // threads could simply find the existing one, and no first call would be tested.
    DictionaryHelper::destroyInstance();
    DictionaryHelper* seen[2] = {nullptr, nullptr};
    // The threads write to different elements, so the array needs no lock; the join makes the
    // worker's write visible before the comparison.
    std::thread worker([&] { seen[0] = DictionaryHelper::getInstance(); });
    seen[1] = DictionaryHelper::getInstance();
    worker.join();
    // Two null pointers would compare equal, so one is checked against null first.
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace dictionary_helper_test
