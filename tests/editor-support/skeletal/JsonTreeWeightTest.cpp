// A skeleton file's JSON tree is weighed against the file's budget as the
// parser makes it: a file of values the skeleton never uses (numbers, named
// numbers, texts) is refused in one line once its tree passes the file's
// limit, and the tree's weight follows what the allocator gives it. The
// limits here come from what the allocator gave, never from the weighing's
// own constants.

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>

#include "SkeletalTestSupport.h"
#include "engine/editor-support/skeletal/Json.h"
#include "engine/foundation/ContentBudget.h"
#include "support/HeapInUse.h"

namespace json_tree_weight_test {

using mosaic::LoadBudget;
using mosaic::skeletal::parseJsonWeighed;

size_t linesOf(const std::string& text) {
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// One shape of unused values: the member of `count` of them that the arm
// skeleton's text gets.
struct UnusedValues {
    const char* name;
    std::string (*member)(size_t count);
    // Enough of them that the tree dwarfs the skeleton's own.
    size_t count;
};

std::string unusedNumbers(size_t count) {
    std::string text = "\"unused\": [";
    for (size_t i = 0; i < count; ++i) text += i ? ",0" : "0";
    return text + "]";
}

std::string unusedNamedNumbers(size_t count) {
    std::string text = "\"unused\": {";
    for (size_t i = 0; i < count; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":1";
    return text + "}";
}

std::string unusedTexts(size_t count, size_t length) {
    const std::string value = "\"" + std::string(length, 'x') + "\"";
    std::string text = "\"unused\": [";
    text.reserve(count * (value.size() + 1) + 16);
    for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + value;
    return text + "]";
}

std::string unusedShortTexts(size_t count) {
    return unusedTexts(count, 6);
}
std::string unusedLongTexts(size_t count) {
    return unusedTexts(count, 200);
}

// The arm skeleton with the unused member before its other members.
std::string withUnused(const UnusedValues& values, size_t count) {
    std::string json = mosaic::skeletal_test::armJson();
    json.insert(json.find('{') + 1, values.member(count) + ",\n");
    return json;
}

class JsonTreeWeight : public ::testing::TestWithParam<UnusedValues> {
protected:
    void TearDown() override { LoadBudget::setFileLimitForTesting(0); }

    // What the allocator gives the tree of the text, and what its weighing
    // took, with the budget's limit out of the way.
    void measure(const std::string& text, size_t* allocated, size_t* weighed) {
        LoadBudget budget("measured.json", size_t(1) << 40);
        const size_t before = mosaic::testing::heapBytesInUse();
        Json* root = parseJsonWeighed(text.c_str(), budget);
        *allocated = mosaic::testing::heapBytesInUse() - before;
        *weighed = budget.bytes();
        ASSERT_NE(root, nullptr);
        Json_dispose(root);
    }
};

TEST_P(JsonTreeWeight, TheTreeWeighsWhatTheAllocatorGivesIt) {
    size_t allocated = 0, weighed = 0;
    measure(withUnused(GetParam(), GetParam().count), &allocated, &weighed);
#if !defined(__SANITIZE_ADDRESS__)
    // Within a quarter either way of what the allocator gave the nodes and
    // their texts.
    EXPECT_LE(weighed, allocated + allocated / 4)
        << weighed << " weighed, " << allocated << " allocated";
    EXPECT_GE(weighed, allocated - allocated / 4)
        << weighed << " weighed, " << allocated << " allocated";
#else
    (void)allocated;
#endif
    // Twice the values weigh twice as much: each is weighed once.
    size_t allocatedTwice = 0, weighedTwice = 0;
    measure(withUnused(GetParam(), 2 * GetParam().count), &allocatedTwice, &weighedTwice);
    EXPECT_GT(weighedTwice, 2 * weighed - weighed / 10);
    EXPECT_LT(weighedTwice, 2 * weighed + weighed / 10);
}

TEST_P(JsonTreeWeight, AFileWhoseTreePassesItsLimitIsRefusedInOneLine) {
    const std::string text = withUnused(GetParam(), GetParam().count);
    size_t allocated = 0, weighed = 0;
    measure(text, &allocated, &weighed);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator says nothing to mallinfo2.
    allocated = weighed;
#endif
    mosaic::skeletal_test::JsonRead probe("{}");

    // Half of what the allocator gives the tree: the file is refused while
    // its tree is parsed, and says so once, naming the file.
    LoadBudget::setFileLimitForTesting(allocated / 2);
    ::testing::internal::CaptureStdout();
    spSkeletonData* refused =
        spSkeletonJson_readSkeletonDataNamed(probe.json, text.c_str(), "unused.json");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused, nullptr);
    spSkeletonData_dispose(refused);
    EXPECT_EQ(linesOf(out), 1u) << out;
    EXPECT_NE(out.find("unused.json: "), std::string::npos) << out;
    EXPECT_NE(out.find("JSON tree"), std::string::npos) << out;
    // The node that asked says nothing more.
    EXPECT_EQ(probe.json->errorSaid, 1);

    // Twice what it gives, and room for the skeleton's records: it loads.
    LoadBudget::setFileLimitForTesting(2 * allocated + (size_t(1) << 20));
    ::testing::internal::CaptureStdout();
    spSkeletonData* loaded =
        spSkeletonJson_readSkeletonDataNamed(probe.json, text.c_str(), "unused.json");
    const std::string quiet = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(loaded, nullptr) << (probe.json->error ? probe.json->error : "");
    EXPECT_EQ(quiet, "");
    if (loaded) {
        EXPECT_EQ(loaded->bonesCount, 4);
    }
    spSkeletonData_dispose(loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Unused, JsonTreeWeight,
    mosaic_params::Values(UnusedValues{"numbers", unusedNumbers, 200000},
                      UnusedValues{"named_numbers", unusedNamedNumbers, 100000},
                      UnusedValues{"short_texts", unusedShortTexts, 100000},
                      UnusedValues{"long_texts", unusedLongTexts, 20000}),
    [](const ::testing::TestParamInfo<UnusedValues>& info) { return info.param.name; });

// A parse without a budget weighs nothing and refuses nothing: the tree of
// a text read apart from any file.
TEST(JsonTreeWeightAlone, AParseWithoutABudgetIsNotWeighed) {
    LoadBudget::setFileLimitForTesting(1024);
    Json* root = Json_create(unusedNumbers(10000).insert(0, "{").append("}").c_str());
    LoadBudget::setFileLimitForTesting(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Json_failedForRoom(), 0);
    Json_dispose(root);
}

}  // namespace json_tree_weight_test
