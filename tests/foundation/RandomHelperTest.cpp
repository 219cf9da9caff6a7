/*
 * Checks that the random helper hands out one shared std::mt19937, that two runs of the program
 * draw different sequences, and that its range functions respect their bounds. The check across
 * runs starts this same test binary twice as a child process, filtered to one test that prints
 * four draws, and compares the captured text. An environment variable keeps that child test
 * skipped in an ordinary run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <unistd.h>

#include "engine/foundation/RandomHelper.h"

namespace mosaic {
namespace random_helper_test {

TEST(RandomHelper, EveryCallAnswersTheSameGenerator) {
    std::mt19937& first = RandomHelper::getEngine();
    std::mt19937& second = RandomHelper::getEngine();
    EXPECT_EQ(&first, &second);
    const auto a = first();
    const auto b = second();
    EXPECT_NE(a, b) << "draws advance the one shared state";
}

// Run in a child process by the next test: prints the first draws of a
// freshly seeded process.
TEST(RandomHelperChild, PrintFirstDraws) {
    if (!std::getenv("MOSAIC_RANDOM_HELPER_CHILD")) GTEST_SKIP() << "only run as a child process";
    std::mt19937& engine = RandomHelper::getEngine();
    std::printf("DRAWS");
    for (int i = 0; i < 4; ++i) std::printf(" %u", static_cast<unsigned>(engine()));
    std::printf("\n");
}

std::string randomHelperChildDraws() {
    char self[4096];
    // readlink adds no terminating null, so one byte is held back for the one written below.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = '\0';
    const std::string command = std::string("MOSAIC_RANDOM_HELPER_CHILD=1 '") + self +
                                "' --gtest_filter=RandomHelperChild.PrintFirstDraws 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return {};
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, child)) output += buffer;
    pclose(child);
    // The test runner prints its own lines around the draws, so only the text from the marker to
    // the end of its line is kept. An empty string stands for any failure, and the caller asserts
    // against it.
    const auto at = output.find("DRAWS");
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at);
}

TEST(RandomHelper, TwoRunsOfTheProgramDrawDifferentSequences) {
    const std::string first = randomHelperChildDraws();
    const std::string second = randomHelperChildDraws();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
}

TEST(RandomHelper, RandomIntCoversBothEnds) {
    std::set<int> seen;
    // With even draws over four values, the chance that 2000 of them miss one is about 4 *
    // 0.75^2000, so a failure here means a bound is unreachable.
    for (int i = 0; i < 2000; ++i) {
        const int value = RandomHelper::random_int(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(RandomHelper, RandomRangesAcceptReversedOrEqualBounds) {
    for (int i = 0; i < 500; ++i) {
        const float value = RandomHelper::random_real(2.0f, -1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LT(value, 2.0f);
        const long whole = RandomHelper::random_int(10L, 5L);
        ASSERT_GE(whole, 5L);
        ASSERT_LE(whole, 10L);
    }
    EXPECT_EQ(RandomHelper::random_real(0.5, 0.5), 0.5);
    EXPECT_EQ(RandomHelper::random_int(7, 7), 7);
}

}  // namespace random_helper_test
}  // namespace mosaic
