#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/foundation/ContentBudget.h"
#include "engine/scripting/js-bindings/manual/ScriptCollectorReserve.h"
#include "support/ChildOfThisBinary.h"

namespace mosaic {
namespace {

// The first and sixth numbers of /proc/self/statm, in bytes.
void mappedNow(size_t& mapped, size_t& data) {
    mapped = data = 0;
    size_t fields[6] = {};
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu %zu %zu %zu %zu %zu", &fields[0], &fields[1], &fields[2],
                        &fields[3], &fields[4], &fields[5]) == 6) {
            mapped = fields[0] * size_t(sysconf(_SC_PAGESIZE));
            data = fields[5] * size_t(sysconf(_SC_PAGESIZE));
        }
        std::fclose(statm);
    }
}

// What the process may still map is read against the limit that says so,
// address space or data: a limit set a margin above what the process uses
// reads as that margin, less what was mapped between.
struct MappableRow {
    const char* name;
    int resource;
};

class ScriptCollectorReserveRoom : public ::testing::TestWithParam<MappableRow> {};

TEST_P(ScriptCollectorReserveRoom, ReadsTheMarginOfTheLimit) {
    constexpr size_t kMargin = size_t(1) << 30;
    constexpr size_t kSlack = size_t(16) << 20;
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(GetParam().resource, &saved), 0);
    size_t mapped = 0, data = 0;
    mappedNow(mapped, data);
    ASSERT_GT(mapped, 0u);
    const size_t used = GetParam().resource == RLIMIT_AS ? mapped : data;
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < used + kMargin)
        GTEST_SKIP() << "the hard limit is below the margin";
    struct rlimit set = saved;
    set.rlim_cur = used + kMargin;
    ASSERT_EQ(setrlimit(GetParam().resource, &set), 0);
    const size_t room = ScriptCollectorReserve::mappableRoom();
    ASSERT_EQ(setrlimit(GetParam().resource, &saved), 0);
    EXPECT_LE(room, kMargin);
    EXPECT_GT(room, kMargin - kSlack);
}

INSTANTIATE_TEST_SUITE_P(Limits, ScriptCollectorReserveRoom,
                         ::testing::Values(MappableRow{"AddressSpace", RLIMIT_AS},
                                           MappableRow{"Data", RLIMIT_DATA}),
                         [](const auto& info) { return std::string(info.param.name); });

// Run in a child: the reserve held, then a room of MOSAIC_RESERVE_ROOM_MIB
// past what is mapped; says whether a collection starting then was given
// the reserve, and whether it is still held.
TEST(ScriptCollectorReserveTest, DISABLED_LendsInARoom) {
    const char* room = std::getenv("MOSAIC_RESERVE_ROOM_MIB");
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(ScriptCollectorReserve::hold());
    size_t mapped = 0, data = 0;
    mappedNow(mapped, data);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = mapped + (std::strtoull(room, nullptr, 10) << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    const bool lent = ScriptCollectorReserve::lendToCollection();
    std::printf("lent: %d, held: %d\n", int(lent), int(ScriptCollectorReserve::held()));
    std::fflush(stdout);
    std::_Exit(0);
}

// A collection that starts with less room beside the reserve than a
// collection may take is given the reserve; with as much or more it is not.
struct LendRow {
    const char* name;
    size_t roomMiB;
    const char* said;
};

class ScriptCollectorReserveLend : public ::testing::TestWithParam<LendRow> {};

TEST_P(ScriptCollectorReserveLend, GivesTheReserveToACollectionShortOfRoom) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    const std::string out = testing::runInAChildOfThisBinary(
        "ScriptCollectorReserveTest.DISABLED_LendsInARoom",
        "MOSAIC_RESERVE_ROOM_MIB=" + std::to_string(GetParam().roomMiB));
    EXPECT_NE(out.find(GetParam().said), std::string::npos) << out;
}

constexpr size_t kReserveMiB = ContentLimits::kScriptCollectorReserveBytes >> 20;

INSTANTIATE_TEST_SUITE_P(
    Rooms, ScriptCollectorReserveLend,
    ::testing::Values(LendRow{"AQuarterOfIt", kReserveMiB / 4, "lent: 1, held: 0"},
                      LendRow{"JustBelowIt", kReserveMiB - 1, "lent: 1, held: 0"},
                      LendRow{"JustAboveIt", kReserveMiB + 2, "lent: 0, held: 1"},
                      LendRow{"FourTimesIt", 4 * kReserveMiB, "lent: 0, held: 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mosaic
