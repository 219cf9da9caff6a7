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
        // An object's first 512 keys are steps of shared shapes; its 513th
        // is its own dictionary's, its first meeting a name only.
        WeightCase{"an_object_of_512_keys", recordsOf(1, 512), 2, 2, 1, 512, 0, 512, 1938, 512},
        WeightCase{"an_object_of_513_keys", recordsOf(1, 513), 2, 2, 1, 513, 0, 513, 1942, 512},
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

// A letter of each kind, in runs of plain letters of every length around
// the eight a step of the scan reads, at every place in the run and once,
// twice or three times over: the string's bytes are its units, doubled
// where any letter is past Latin-1.
struct LetterCase {
    const char* name;
    std::string letter;  // as the text has it
    size_t units;        // UTF-16 units it stores
    bool wide;
};

class JsonLetterTest : public ::testing::TestWithParam<LetterCase> {};

TEST_P(JsonLetterTest, LettersInRunsOfEveryLengthWeighTheirUnits) {
    const LetterCase& c = GetParam();
    for (size_t run = 0; run < 20; ++run) {
        for (size_t at = 0; at <= run; ++at) {
            for (size_t times = 1; times <= 3; ++times) {
                std::string letters = std::string(at, 'a');
                for (size_t t = 0; t < times; ++t) letters += c.letter;
                letters += std::string(run - at, 'a');
                const std::string text = "[\"" + letters + "\",1]";
                const JsonWeight w = weighJson(text.data(), text.size());
                const size_t units = run + times * c.units;
                EXPECT_EQ(w.characterBytes, units * (c.wide ? 2 : 1))
                    << "run " << run << " at " << at << " times " << times;
                EXPECT_EQ(w.values, 2u) << text;
                EXPECT_EQ(w.strings, 1u) << text;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Letters, JsonLetterTest,
    mosaic_params::Values(LetterCase{"ascii", "z", 1, false},
                          LetterCase{"latin1", "\xC3\xA9", 1, false},
                          LetterCase{"last_latin1", "\xC3\xBF", 1, false},
                          LetterCase{"first_past_latin1", "\xC4\x80", 1, true},
                          LetterCase{"three_bytes", "\xE2\x82\xAC", 1, true},
                          LetterCase{"four_bytes", "\xF0\x9F\x82\xA1", 2, true},
                          LetterCase{"escaped_line_break", "\\n", 1, false},
                          LetterCase{"escaped_quote", "\\\"", 1, false},
                          LetterCase{"escaped_backslash", "\\\\", 1, false},
                          LetterCase{"latin1_escape", "\\u00e9", 1, false},
                          LetterCase{"wide_escape", "\\u0101", 1, true}),
    [](const ::testing::TestParamInfo<LetterCase>& info) { return std::string(info.param.name); });

// Space between values and numbers, in runs of every length around the
// eight a step of the scan skips, each ended by the mark after it.
TEST(JsonWeightTest, RunsOfSpaceAndDigitsEndAtTheMarkAfterThem) {
    const std::string spaces = " \t\n\r";
    for (size_t space = 0; space < 20; ++space) {
        for (size_t digits = 1; digits < 20; ++digits) {
            std::string gap;
            for (size_t k = 0; k < space; ++k) gap += spaces[(k * 7 + digits) % spaces.size()];
            const std::string number = std::string(digits, '7');
            const std::string text = "[" + gap + number + gap + "," + gap + "\"x\"" + gap + ":" +
                                     gap + "[" + number + "," + number + ".5e" + gap + "]" + gap +
                                     "]";
            const JsonWeight w = weighJson(text.data(), text.size());
            EXPECT_EQ(w.values, 3u) << text;
            EXPECT_EQ(w.containers, 2u) << text;
            EXPECT_EQ(w.keys, 1u) << text;
            EXPECT_EQ(w.characterBytes, 1u) << text;
        }
    }
}

// A text that weighs past the line is read only until it does: what was
// read weighs past it by at most a string's piece and an item, and most of
// the text is left unread. A line past the whole weight changes nothing.
struct LineCase {
    const char* name;
    std::string (*text)();
};

std::string repeated(const std::string& open, const std::string& item, size_t count,
                     const std::string& close) {
    std::string text = open;
    for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + item;
    return text + close;
}

class JsonLineTest : public ::testing::TestWithParam<LineCase> {};

constexpr size_t kLine = size_t(1) << 20;
constexpr size_t kSoonAfter = size_t(256) << 10;

TEST_P(JsonLineTest, StopsSoonAfterTheWeightPassesTheLine) {
    const std::string text = GetParam().text();
    const JsonWeight whole = weighJson(text.data(), text.size());
    ASSERT_GT(whole.bytes(), 8 * kLine) << "the text weighs too little to show the line";
    EXPECT_EQ(whole.weighedBytes, text.size());
    const JsonWeight w = weighJson(text.data(), text.size(), kLine);
    EXPECT_GT(w.bytes(), kLine);
    EXPECT_LE(w.bytes(), kLine + kSoonAfter);
    EXPECT_LT(w.weighedBytes, text.size() / 4);
    const JsonWeight above = weighJson(text.data(), text.size(), whole.bytes());
    EXPECT_EQ(above.weighedBytes, text.size());
    EXPECT_EQ(above.bytes(), whole.bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonLineTest,
    mosaic_params::Values(
        LineCase{"empty_arrays", [] { return repeated("[", "[]", 1 << 20, "]"); }},
        LineCase{"records_of_two_numbers",
                 [] { return repeated("[", "{\"a\":1,\"b\":2}", 1 << 20, "]"); }},
        LineCase{"distinct_keys",
                 [] {
                     std::string text = "{";
                     for (int i = 0; i < (1 << 19); ++i)
                         text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
                     return text + "}";
                 }},
        LineCase{"one_long_string",
                 [] { return "\"" + std::string(size_t(40) << 20, 'a') + "\""; }},
        LineCase{"one_long_wide_string",
                 [] {
                     std::string text = "[\"";
                     for (int i = 0; i < (10 << 20); ++i) text += "\xC4\x81";
                     return text + "\"]";
                 }},
        LineCase{"long_strings",
                 [] { return repeated("[", "\"" + std::string(100000, 'b') + "\"", 400, "]"); }}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A text that ends inside a string, the string before it weighing past the
// line, was read to its end and no further.
TEST(JsonWeightTest, StringTheTextEndsInIsReadToTheEnd) {
    const std::string text = "[\"" + std::string(1000, 'a') + "\" \"" + std::string(10, 'b');
    const JsonWeight w = weighJson(text.data(), text.size(), 500);
    EXPECT_EQ(w.weighedBytes, text.size());
    EXPECT_GT(w.bytes(), 1000u);
}

// A text nested past the deepest level is read to the container that
// passes it, and no further.
TEST(JsonWeightTest, StopsAtTheFirstContainerPastTheDeepest) {
    const std::string deep(size_t(1) << 20, '[');
    const JsonWeight w = weighJson(deep.data(), deep.size(), ~size_t(0), 1000);
    EXPECT_EQ(w.depth, 1001u);
    EXPECT_EQ(w.weighedBytes, 1001u);
    const std::string atTheDeepest = std::string(1000, '[') + std::string(1000, ']');
    const JsonWeight at = weighJson(atTheDeepest.data(), atTheDeepest.size(), ~size_t(0), 1000);
    EXPECT_EQ(at.depth, 1000u);
    EXPECT_EQ(at.weighedBytes, atTheDeepest.size());
}

}  // namespace response_body_test
