// A script error that comes back is printed in full once and then counted:
// the count comes as one line a period while it repeats, before a new error,
// and when the run ends; an error that stayed away a whole period is new
// again; past the errors followed at once, reports are printed, not lost.

#include <gtest/gtest.h>

#include <string>

#include "engine/scripting/js-bindings/manual/ScriptErrorRepeats.h"

namespace mosaic {
namespace script_error_repeats_test {

using Clock = ScriptErrorRepeats::Clock;

class ScriptErrorRepeatsTest : public ::testing::Test {
protected:
    // The time a number of milliseconds after the start.
    Clock::time_point at(int ms) const { return start + std::chrono::milliseconds(ms); }
    // What the calls logged.
    template <class F>
    std::string logOf(F&& calls) {
        ::testing::internal::CaptureStdout();
        calls();
        return ::testing::internal::GetCapturedStdout();
    }

    const Clock::time_point start = Clock::now();
    ScriptErrorRepeats repeats;
};

TEST_F(ScriptErrorRepeatsTest, CountsWhileItRepeatsOncePerPeriod) {
    EXPECT_TRUE(repeats.admit("a.js:3:boom", at(0)));
    std::string log = logOf([&] {
        for (int frame = 1; frame < 60; ++frame) {
            EXPECT_FALSE(repeats.admit("a.js:3:boom", at(frame * 16)));
            repeats.tick(at(frame * 16));
        }
    });
    EXPECT_EQ(log, "") << "within the first period nothing more is printed";
    log = logOf([&] {
        for (int frame = 60; frame < 120; ++frame) {
            EXPECT_FALSE(repeats.admit("a.js:3:boom", at(frame * 16)));
            repeats.tick(at(frame * 16));
        }
    });
    // The period ends at frame 63 (1008 ms): 63 repeats so far.
    EXPECT_EQ(log, "a.js:3:boom ... repeated 63 times\n");
    log = logOf([&] { repeats.flush(); });
    EXPECT_EQ(log, "a.js:3:boom ... repeated 56 times\n") << "the rest at the end of the run";
    EXPECT_FALSE(repeats.tracking());
    EXPECT_TRUE(repeats.admit("a.js:3:boom", at(5000))) << "a new run prints it again";
}

TEST_F(ScriptErrorRepeatsTest, ANewErrorComesAfterTheCountsSoFar) {
    EXPECT_TRUE(repeats.admit("a.js:1:first", at(0)));
    EXPECT_FALSE(repeats.admit("a.js:1:first", at(10)));
    std::string log = logOf([&] { EXPECT_TRUE(repeats.admit("a.js:2:second", at(20))); });
    EXPECT_EQ(log, "a.js:1:first ... repeated 1 time\n");
    // Both are followed now: alternating, each is counted.
    log = logOf([&] {
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(repeats.admit("a.js:1:first", at(30 + i)));
            EXPECT_FALSE(repeats.admit("a.js:2:second", at(30 + i)));
        }
    });
    EXPECT_EQ(log, "");
    log = logOf([&] { repeats.tick(at(1000)); });
    EXPECT_EQ(log, "a.js:1:first ... repeated 4 times\na.js:2:second ... repeated 4 times\n");
}

TEST_F(ScriptErrorRepeatsTest, AnErrorThatStayedAwayAPeriodIsNewAgain) {
    EXPECT_TRUE(repeats.admit("a.js:3:boom", at(0)));
    EXPECT_FALSE(repeats.admit("a.js:3:boom", at(500)));
    std::string log = logOf([&] { repeats.tick(at(1000)); });
    EXPECT_EQ(log, "a.js:3:boom ... repeated 1 time\n");
    EXPECT_TRUE(repeats.tracking()) << "it came in the period just ended";
    log = logOf([&] { repeats.tick(at(2000)); });
    EXPECT_EQ(log, "") << "nothing pending";
    EXPECT_FALSE(repeats.tracking()) << "a whole period without it";
    EXPECT_TRUE(repeats.admit("a.js:3:boom", at(2100)));
}

TEST_F(ScriptErrorRepeatsTest, PastTheFollowedErrorsReportsArePrintedNotDropped) {
    const size_t followed = ScriptErrorRepeats::kMaxTracked;
    for (size_t i = 0; i < followed; ++i) EXPECT_TRUE(repeats.admit("e.js:" + std::to_string(i) + ":x", at(0)));
    // One more distinct error, seen twice: not followed, so printed both times.
    EXPECT_TRUE(repeats.admit("e.js:extra:x", at(1)));
    EXPECT_TRUE(repeats.admit("e.js:extra:x", at(2)));
    EXPECT_FALSE(repeats.admit("e.js:0:x", at(3)));
}

}  // namespace script_error_repeats_test
}  // namespace mosaic
