#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/network/ResponseBody.h"

namespace response_body_test {

using mosaic::network::JsonWeight;
using mosaic::network::ResponseBody;
using mosaic::network::weighJson;

// A body appended in pieces grows by bounded steps and never past the
// caller's limit beyond what its bytes need.
struct GrowthCase {
    const char* name;
    size_t most;   // the caller's limit
    size_t piece;  // bytes appended at a time
    size_t total;  // bytes appended in all
};

class ResponseBodyGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(ResponseBodyGrowthTest, GrowsWithinTheLimitAndOneStep) {
    const GrowthCase& c = GetParam();
    ResponseBody body;
    const std::string piece(c.piece, 'b');
    size_t appended = 0;
    while (appended < c.total) {
        const size_t count = std::min(c.piece, c.total - appended);
        ASSERT_TRUE(body.append(piece.data(), count, c.most)) << appended;
        appended += count;
        // Never past the limit, unless the bytes themselves are.
        EXPECT_LE(body.capacity(), std::max(c.most, body.size())) << appended;
        EXPECT_LE(body.capacity(), body.size() + mosaic::ContentLimits::kResponseBodyStepBytes)
            << appended;
    }
    EXPECT_EQ(body.size(), c.total);
    EXPECT_EQ(std::string(body.begin(), body.end()), std::string(c.total, 'b'));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ResponseBodyGrowthTest,
    mosaic_params::Values(
        // 64 KiB, then a step of 64 KiB would pass 100 KiB: it stops there.
        GrowthCase{"limit_between_two_steps", size_t(100) << 10, 1024, size_t(100) << 10},
        GrowthCase{"limit_one_past_the_first_block", (size_t(64) << 10) + 1, 4096,
                   (size_t(64) << 10) + 1},
        // Bytes past the limit are the caller's to refuse; the block holds them.
        GrowthCase{"pieces_past_the_limit", size_t(8) << 10, 3000, size_t(20) << 10},
        GrowthCase{"no_limit", ~size_t(0), size_t(1) << 20, size_t(40) << 20}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

// weighJson counts what the parse makes: brackets and quotes inside strings
// (escaped ones too) are letters, objects are counted as such, a name is
// counted once among the recent ones, a step of a key sequence once (the
// shape the script engine makes for it), and letters by how the script
// engine stores them.
struct WeightCase {
    const char* name;
    std::string text;
    size_t depth, containers, objects, values, strings, keys, characterBytes;
    size_t shapes = 0;
};

class JsonWeightTest : public ::testing::TestWithParam<WeightCase> {};

TEST_P(JsonWeightTest, WeighsWhatTheParseMakes) {
    const WeightCase& c = GetParam();
    const JsonWeight w = weighJson(c.text.data(), c.text.size());
    EXPECT_EQ(w.depth, c.depth);
    EXPECT_EQ(w.containers, c.containers);
    EXPECT_EQ(w.objects, c.objects);
    EXPECT_EQ(w.values, c.values);
    EXPECT_EQ(w.strings, c.strings);
    EXPECT_EQ(w.keys, c.keys);
    EXPECT_EQ(w.characterBytes, c.characterBytes);
    EXPECT_EQ(w.shapes, c.shapes);
    using mosaic::ContentCosts;
    EXPECT_EQ(w.bytes(), (c.containers - c.objects) * ContentCosts::kScriptJsonArrayBytes +
                             c.objects * ContentCosts::kScriptJsonObjectBytes +
                             c.values * ContentCosts::kScriptJsonValueBytes +
                             c.strings * ContentCosts::kScriptJsonStringBytes +
                             c.keys * ContentCosts::kScriptJsonKeyBytes +
                             c.shapes * ContentCosts::kScriptJsonShapeBytes + c.characterBytes);
}

// `count` records of the names n0, n1, ... n<keys - 1>, in that order.
std::string recordsOf(int count, int keys) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        text += i ? ",{" : "{";
        for (int k = 0; k < keys; ++k) text += (k ? ",\"n" : "\"n") + std::to_string(k) + "\":0";
        text += "}";
    }
    return text + "]";
}

std::string records(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + "{\"id\":1,\"name\":\"x\"}";
    return text + "]";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonWeightTest,
    mosaic_params::Values(
        WeightCase{"number", "5", 0, 0, 0, 1, 0, 0, 0},
        WeightCase{"empty", " \n", 0, 0, 0, 0, 0, 0, 0},
        WeightCase{"array_of_numbers", "[1, 2, 3]", 1, 1, 0, 3, 0, 0, 0},
        WeightCase{"objects_nested", "{\"a\":{\"b\":{}}}", 3, 3, 3, 1, 0, 2, 2, 2},
        WeightCase{"arrays_nested", "[[[]]]", 3, 3, 0, 1, 0, 0, 0},
        // An escaped quote does not end the string: its brackets stay letters.
        WeightCase{"escaped_quote_inside_a_string", "[\"a\\\"[{,\"]", 1, 1, 0, 1, 1, 0, 5},
        WeightCase{"escaped_backslash_ends_before_the_quote", "[\"a\\\\\",[]]", 2, 2, 0, 2, 1, 0,
                   2},
        WeightCase{"a_string_as_the_whole_text", "\"abc\"", 0, 0, 0, 1, 1, 0, 3},
        // Names: new ones each, the same ones in every record once.
        WeightCase{"distinct_names", "{\"a\":1,\"bb\":2,\"ccc\":3}", 1, 1, 1, 3, 0, 3, 6, 3},
        WeightCase{"records_repeat_their_names", records(50), 2, 51, 50, 100, 50, 2, 50 + 6, 2},
        WeightCase{"name_spaced_from_its_colon", "{\"k\" \n: \"v\"}", 1, 1, 1, 1, 1, 1, 2, 1},
        // Shapes: each order of the same names its own steps; an object
        // inside another starts from no keys again, sharing the outer's
        // first step; a record after a longer one shares its steps.
        WeightCase{"records_in_their_own_orders", "[{\"a\":1,\"b\":2},{\"b\":1,\"a\":2}]", 2, 3, 2,
                   4, 0, 2, 2, 4},
        WeightCase{"nested_object_shares_the_first_step", "[{\"a\":{\"a\":1,\"b\":2}}]", 3, 3, 2, 2,
                   0, 2, 2, 2},
        WeightCase{"shorter_record_shares_the_prefix", "[{\"a\":1,\"b\":2,\"c\":3},{\"a\":1}]", 2,
                   3, 2, 4, 0, 3, 3, 3},
        // Letters: Latin-1 one byte each, a string with any past it two a unit.
        WeightCase{"latin1_letters", "[\"\xC3\xA9t\xC3\xA9\"]", 1, 1, 0, 1, 1, 0, 3},
        WeightCase{"wide_letters",
                   "[\"\xC4\x81"
                   "b\"]",
                   1, 1, 0, 1, 1, 0, 4},
        WeightCase{"letter_past_the_basic_plane", "[\"\xF0\x9F\x82\xA1\"]", 1, 1, 0, 1, 1, 0, 4},
        WeightCase{"escapes_are_one_letter", "[\"\\n\\u00e9\"]", 1, 1, 0, 1, 1, 0, 2},
        WeightCase{"wide_escape", "[\"\\u0101x\"]", 1, 1, 0, 1, 1, 0, 4},
        // The same inside runs of plain letters longer than eight.
        WeightCase{"escape_inside_a_long_run", "[\"abcdefgh\\nijklmnopqrstuvwx\"]", 1, 1, 0, 1, 1,
                   0, 25},
        WeightCase{"latin1_letter_inside_a_long_run", "[\"abcdefgh\xC3\xA9ijklmnop\"]", 1, 1, 0, 1,
                   1, 0, 17},
        WeightCase{"wide_letter_inside_a_long_run", "[\"abcdefgh\xC4\x81ijklmnop\"]", 1, 1, 0, 1, 1,
                   0, 34},
        WeightCase{"quote_after_a_long_run", "[\"abcdefghijklmnop\",[]]", 2, 2, 0, 2, 1, 0, 16}),
    [](const ::testing::TestParamInfo<WeightCase>& info) { return std::string(info.param.name); });

// The answers the weighing exists for: ten million distinct names and
// 400,000 strings of 1,000 letters weigh at least what their parse holds
// (benchmarks/json_parse_cost: 81.6 bytes a name with its slot, 1,040 a
// string of 1,000 letters), counted here at a fiftieth of the count.
TEST(JsonWeightTest, ManyNamesAndLongStringsWeighWhatTheyHold) {
    std::string names = "{";
    for (int i = 0; i < 200000; ++i) names += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    names += "}";
    EXPECT_GE(weighJson(names.data(), names.size()).bytes(), size_t(200000) * 82);
    std::string strings = "[";
    for (int i = 0; i < 8000; ++i) strings += (i ? ",\"" : "\"") + std::string(1000, 'a') + "\"";
    strings += "]";
    EXPECT_GE(weighJson(strings.data(), strings.size()).bytes(), size_t(8000) * 1040);
}

// Past 512 keys an object holds its own: the second record's 88 names past
// them weigh as shapes, their first meeting as names. So many names pass
// the tables of recent ones, which count what they lose anew, never less.
TEST(JsonWeightTest, KeysPastTheSharedOnesWeighAsTheObjectsOwn) {
    const std::string text = recordsOf(2, 600);
    const JsonWeight w = weighJson(text.data(), text.size());
    EXPECT_GE(w.keys, 600u);
    EXPECT_GE(w.shapes, 512u + 88u);
    EXPECT_LE(w.shapes + w.keys, 2u * (600 + 100));
}

}  // namespace response_body_test
