// The repeat form "#{N|text}#" that the skeleton and armature stage
// harnesses read their long runs of records from: what it expands to, and
// that its work stays bounded whatever the input holds (64 KiB of empty
// forms once took half a minute a run).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/fuzz/FuzzSupport.h"

namespace {

using fuzz_support::expandRepeats;
using fuzz_support::kMaxExpansionSteps;

std::string repeatFormTimes(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

struct RepeatFormCase {
    const char* name;
    std::string input;
    std::string expanded;
};

void PrintTo(const RepeatFormCase& c, std::ostream* out) { *out << c.name; }

class RepeatFormTest : public ::testing::TestWithParam<RepeatFormCase> {};

TEST_P(RepeatFormTest, ExpandsWithinTheStepCap) {
    const RepeatFormCase& c = GetParam();
    size_t steps = 0;
    EXPECT_EQ(expandRepeats(c.input, &steps), c.expanded);
    EXPECT_LE(steps, kMaxExpansionSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepeatFormTest,
    mosaic_params::Values(RepeatFormCase{"indices", "[#{3|a$i,}#]", "[a0,a1,a2,]"},
                      RepeatFormCase{"previousIndex", "#{2|$j;}#", "-1;0;"},
                      RepeatFormCase{"countNotANumber", "#{x|a}# #{2|b}#", "#{x|a}# bb"},
                      RepeatFormCase{"unclosed", "{#{5|a", "{#{5|a"},
                      // Each empty copy is a step: 200 forms at the largest
                      // count would be 40 M of them.
                      RepeatFormCase{"manyEmptyForms", "{" + repeatFormTimes("#{200000|}#", 200) + "}", "{}"},
                      // Past the cap no more copies are made, empty or not.
                      RepeatFormCase{"copiesPastTheCapLeftOut", repeatFormTimes("#{200000|}#", 100) + "#{2|z}#", ""}),
    [](const ::testing::TestParamInfo<RepeatFormCase>& i) { return std::string(i.param.name); });

// A run of records as the seeds write them comes out whole below the cap.
TEST(RepeatFormRunTest, TwentyThousandRecordsComeOutWhole) {
    size_t steps = 0;
    const std::string json = expandRepeats("[{\"name\":\"s-1\"}#{20000|,{\"name\":\"s$i\"}}#]", &steps);
    EXPECT_NE(json.find("{\"name\":\"s19999\"}]"), std::string::npos);
    size_t records = 0;
    for (size_t at = json.find("\"name\""); at != std::string::npos; at = json.find("\"name\"", at + 1)) ++records;
    EXPECT_EQ(records, 20001u);
    EXPECT_LT(steps, kMaxExpansionSteps);
}

}  // namespace
