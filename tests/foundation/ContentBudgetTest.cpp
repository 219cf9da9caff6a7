#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include "engine/foundation/ContentBudget.h"

namespace mosaic {
namespace content_budget_test {

constexpr size_t kHuge = std::numeric_limits<size_t>::max();

struct TakeCase {
    const char* name;
    size_t limit;
    size_t count;
    size_t each;
    bool fits;
};

class LoadBudgetTake : public ::testing::TestWithParam<TakeCase> {};

// A count that fits is taken; one that does not (products that overflow
// included) is refused with one line naming the file, the count and the
// limit, and nothing is taken.
TEST_P(LoadBudgetTake, WeighsBeforeTaking) {
    const TakeCase& c = GetParam();
    LoadBudget budget("maps/world.tmx", c.limit);
    ::testing::internal::CaptureStdout();
    bool fits = budget.take("layers", c.count, c.each);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(fits, c.fits);
    EXPECT_EQ(budget.refused(), !c.fits);
    if (c.fits) {
        EXPECT_EQ(budget.bytes(), c.count * c.each);
        EXPECT_EQ(out, "");
    } else {
        EXPECT_EQ(budget.bytes(), 0u);
        EXPECT_NE(out.find("maps/world.tmx: " + std::to_string(c.count) + " layers"), std::string::npos) << out;
        EXPECT_NE(out.find("past the limit of"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, LoadBudgetTake,
                         ::testing::Values(TakeCase{"Fits", 1000, 10, 100, true},
                                           TakeCase{"OneByteOver", 1000, 1001, 1, false},
                                           TakeCase{"ZeroCost", 10, kHuge, 0, true},
                                           TakeCase{"ProductOverflows", kHuge, kHuge / 2, 3, false},
                                           TakeCase{"EachPastLimit", 1000, 1, 1001, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadBudget, TakesAddUpAndTheFirstRefusalIsSaidOnce) {
    LoadBudget budget("a.json", 100);
    EXPECT_TRUE(budget.take("bones", 6, 10));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(budget.take("slots", 5, 10));
    EXPECT_FALSE(budget.take("keys", 50, 1));
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("5 slots"), std::string::npos) << out;
    EXPECT_EQ(out.find("keys"), std::string::npos) << out;
    EXPECT_EQ(budget.bytes(), 60u);
}

TEST(LoadBudget, TakeUpToKeepsWhatFitsAndSaysTheCut) {
    LoadBudget budget("label.fnt", 1000);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(budget.takeUpTo("letters", 300, 4), 250u);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("label.fnt: 300 letters"), std::string::npos) << out;
    EXPECT_NE(out.find("first 250"), std::string::npos) << out;
    EXPECT_EQ(budget.bytes(), 1000u);
    EXPECT_EQ(budget.takeUpTo("letters", 1, 4), 0u);
}

TEST(ContentAccount, ChargesAreHeldUntilTheirOwnerGoes) {
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    account.setLimitForTesting(before + 1000);
    {
        ContentCharge first;
        ContentCharge second;
        EXPECT_TRUE(first.charge(600, "a.json", "an armature"));
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(second.charge(600, "b.json", "an armature"));
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("b.json: an armature"), std::string::npos) << out;
        EXPECT_EQ(account.bytes(), before + 600);
        EXPECT_EQ(second.bytes(), 0u);
    }
    EXPECT_EQ(account.bytes(), before);
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
}

TEST(FrameBudget, EachFrameStartsAnewAndAPastRequestTakesNothing) {
    FrameBudget budget;
    budget.beginFrame(1);
    EXPECT_TRUE(budget.takeVertices(ContentLimits::kMaxFrameVertices - 4));
    EXPECT_FALSE(budget.takeVertices(5));
    EXPECT_TRUE(budget.takeVertices(4));
    EXPECT_FALSE(budget.takeVertices(1));
    EXPECT_FALSE(budget.takeWork(ContentLimits::kMaxFrameWork + 1));
    EXPECT_TRUE(budget.takeFill(640.0 * 400.0 * ContentLimits::kMaxFrameScreens, 640.0 * 400.0));
    EXPECT_FALSE(budget.takeFill(1.0, 640.0 * 400.0));
    budget.beginFrame(1);
    EXPECT_FALSE(budget.takeVertices(1));
    budget.beginFrame(2);
    EXPECT_EQ(budget.vertices(), 0u);
    EXPECT_TRUE(budget.takeVertices(1));
    EXPECT_TRUE(budget.takeFill(1.0, 640.0 * 400.0));
}

TEST(ContentAccount, ManyRefusalsGiveOneLineUntilTheContentIsGivenBack) {
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    account.setLimitForTesting(before + 1000);
    {
        ContentCharge held;
        ASSERT_TRUE(held.charge(900, "scene", "content"));
        ContentCharge refused[5];
        ::testing::internal::CaptureStdout();
        for (ContentCharge& charge : refused) {
            EXPECT_FALSE(charge.charge(200, "small.json", "an instance"));
        }
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("small.json"), out.rfind("small.json")) << out;
        EXPECT_NE(out.find("small.json"), std::string::npos) << out;
        // Released to well below the limit, the next scene's refusal is said.
        held.reset();
        ASSERT_TRUE(held.charge(900, "next scene", "content"));
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(refused[0].charge(200, "again.json", "an instance"));
        out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("again.json"), std::string::npos) << out;
    }
    EXPECT_EQ(account.bytes(), before);
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
}

TEST(FrameBudget, OutsideAFrameNothingIsMetered) {
    FrameBudget budget;
    budget.setLimitsForTesting(FrameLimits{10, 1, 10});
    EXPECT_TRUE(budget.takeWork(1000));
    budget.beginFrame(1);
    EXPECT_FALSE(budget.takeWork(1000));
    budget.endFrame();
    EXPECT_TRUE(budget.takeVertices(1000));
    EXPECT_EQ(budget.vertices(), 0u);
}

TEST(FrameBudget, TheScenePassingALimitIsSaidOnceWhileItStaysPast) {
    FrameBudget budget;
    budget.setLimitsForTesting(FrameLimits{10, 1, 10});
    ::testing::internal::CaptureStdout();
    for (unsigned int frame = 1; frame <= 3; ++frame) {
        budget.beginFrame(frame);
        for (int drawer = 0; drawer < 4; ++drawer) {
            if (!budget.takeVertices(4)) budget.sayPast(FrameBudget::Limit::Vertices, "drawer " + std::to_string(drawer));
        }
        budget.endFrame();
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("drawer 2: the scene draws more than the 10 vertices"), std::string::npos) << out;
    EXPECT_EQ(out.find("drawer 3"), std::string::npos) << out;
    // A frame within the limits ends the pass: the next is said again.
    budget.beginFrame(4);
    budget.endFrame();
    budget.beginFrame(5);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(budget.takeVertices(11));
    budget.sayPast(FrameBudget::Limit::Vertices, "later");
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("later:"), std::string::npos) << out;
}

// What the process may still have, read under a limit a child process sets
// to 256 MiB beyond what it holds by that limit's own measure.
struct RoomLimit {
    const char* name;
    int resource;
    size_t ProcessRoom::*room;
    int statmField;  // of /proc/self/statm: 0 all mapped pages, 5 data and stack
};

void PrintTo(const RoomLimit& limit, std::ostream* out) { *out << limit.name; }

size_t statmBytes(int field) {
    size_t values[7] = {};
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        for (size_t& v : values)
            if (std::fscanf(statm, "%zu", &v) != 1) break;
        std::fclose(statm);
    }
    return values[field] * size_t(sysconf(_SC_PAGESIZE));
}

class ProcessRoomUnder : public ::testing::TestWithParam<RoomLimit> {};

TEST_P(ProcessRoomUnder, ALimitLeavesWhatItHoldsBeyondTheProcess) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit such a limit";
#endif
    const RoomLimit& c = GetParam();
    const size_t beyond = size_t(256) << 20;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = statmBytes(c.statmField) + beyond;
        if (::setrlimit(c.resource, &limit) != 0) ::_exit(4);
        const ProcessRoom room = ProcessRoom::read();
        const size_t values[2] = {room.*c.room, ContentAccount::limitFor(room)};
        ::_exit(::write(fds[1], values, sizeof values) == sizeof values ? 0 : 5);
    }
    ::close(fds[1]);
    size_t values[2] = {};
    const ssize_t got = ::read(fds[0], values, sizeof values);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(got, ssize_t(sizeof values));
    // The child maps a little between setting the limit and reading it.
    EXPECT_LE(values[0], beyond);
    EXPECT_GE(values[0], beyond - (size_t(16) << 20));
    // The account takes 40% of it.
    EXPECT_EQ(values[1], values[0] / 100 * 40);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ProcessRoomUnder,
    ::testing::Values(RoomLimit{"address_space", RLIMIT_AS, &ProcessRoom::addressSpace, 0},
                      RoomLimit{"data", RLIMIT_DATA, &ProcessRoom::data, 5}),
    [](const ::testing::TestParamInfo<RoomLimit>& info) { return std::string(info.param.name); });

}  // namespace content_budget_test
}  // namespace mosaic
