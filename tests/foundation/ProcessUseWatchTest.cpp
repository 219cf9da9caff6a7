#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"

namespace mosaic {
namespace process_use_watch_test {

constexpr size_t kMiB = size_t(1) << 20;
constexpr size_t kRoom = 1000 * kMiB;
constexpr size_t kUseAtStart = 300 * kMiB;
constexpr size_t kShare = kRoom / 100 * ContentLimits::kWatchedShareOfProcessRoomPercent;

// The injected use, its readings and the injected clock.
ProcessRoom g_use;
int g_readings = 0;
long g_now = 0;

ProcessRoom injectedUse() {
    ++g_readings;
    return g_use;
}
long injectedClock() {
    return g_now;
}

ProcessRoom useOfAll(size_t bytes) {
    ProcessRoom use;
    for (const ProcessRoom::Limit& limit : ProcessRoom::kLimits) use.*limit.bytes = bytes;
    return use;
}

// Each case watches one limit; the others have none.
struct WatchCase {
    size_t limit;           // index in ProcessRoom::kLimits
    long takenBeyondShare;  // bytes taken since the start beyond the share
    bool holds;
};

std::ostream& operator<<(std::ostream& out, const WatchCase& c) {
    return out << ProcessRoom::kLimits[c.limit].what << " " << c.takenBeyondShare;
}

class WatchedUse : public ::testing::Test {
protected:
    void TearDown() override { ContentAccount::process().watchUse(nullptr, ProcessRoom()); }

    // Watches the injected use from kUseAtStart against `room`.
    void watch(const ProcessRoom& room) {
        g_use = useOfAll(kUseAtStart);
        g_readings = 0;
        g_now = 1000000;
        ContentAccount::process().watchUse(&injectedUse, room, &injectedClock);
    }
};

class ProcessUseWatch : public WatchedUse, public ::testing::WithParamInterface<WatchCase> {};

// A making goes on while what the process took since it was watched is
// within the share of the room by every limit, and is refused (said once,
// counted, told in the account's words) past it. The other limits' uses
// grow far past their share, but without a limit they bound nothing.
TEST_P(ProcessUseWatch, RefusesAMakingOncePastTheShareOfALimit) {
    const WatchCase c = GetParam();
    const ProcessRoom::Limit& limit = ProcessRoom::kLimits[c.limit];
    ProcessRoom room;
    room.*limit.bytes = kRoom;
    watch(room);
    g_use = useOfAll(kUseAtStart + 4 * kRoom);
    g_use.*limit.bytes = kUseAtStart + size_t(long(kShare) + c.takenBeyondShare);
    ContentAccount& account = ContentAccount::process();
    const size_t refusals = account.refusals();
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    ::testing::internal::CaptureStdout();
    const bool held = account.watchMaking([] { return std::string("cc.Image.initWithImageFile"); });
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(held, c.holds) << out;
    EXPECT_EQ(account.refusals(), refusals + (c.holds ? 0 : 1));
    if (c.holds) {
        EXPECT_EQ(out, "");
        return;
    }
    EXPECT_NE(
        out.find("cc.Image.initWithImageFile would take the process's own use past the limit of"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find(limit.what), std::string::npos) << out;
    EXPECT_STREQ(account.refusedText(), ContentAccount::kRefusedText);
    // The next making is refused as well, without a second line.
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(account.watchMaking([] { return std::string("cc.Image.initWithImageFile"); }));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

std::vector<WatchCase> watchCases() {
    std::vector<WatchCase> cases;
    for (size_t i = 0; i < sizeof ProcessRoom::kLimits / sizeof ProcessRoom::kLimits[0]; ++i) {
        cases.push_back({i, -long(kMiB), true});  // under
        cases.push_back({i, 0, true});            // at
        cases.push_back({i, 1, false});           // past
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLimit, ProcessUseWatch, ::testing::ValuesIn(watchCases()));

class ProcessUseReadings : public WatchedUse {};

// A reading is made at most once in kWatchEveryMakings makings, and sooner
// once kWatchEveryMicroseconds have passed since the last: what the use
// did between them is seen at the next.
TEST_F(ProcessUseReadings, AreMadeEverySoManyMakingsOrSoLong) {
    ProcessRoom room;
    room.controlGroup = kRoom;
    watch(room);
    ContentAccount& account = ContentAccount::process();
    const auto name = [] { return std::string("jsb.Sprite3D"); };
    ASSERT_TRUE(account.watchMaking(name));
    EXPECT_EQ(g_readings, 2);  // at the start, and at the first making
    g_use.controlGroup = kUseAtStart + kShare + 1;
    ::testing::internal::CaptureStdout();
    for (size_t i = 1; i < ContentLimits::kWatchEveryMakings; ++i) {
        g_now += ContentLimits::kWatchEveryMicroseconds / long(ContentLimits::kWatchEveryMakings);
        ASSERT_TRUE(account.watchMaking(name)) << "making " << i;
    }
    EXPECT_EQ(g_readings, 2);
    EXPECT_FALSE(account.watchMaking(name));
    EXPECT_EQ(g_readings, 3);
    // Given back, the use is seen again at the next reading; by the clock
    // this time, a microsecond short of it first.
    g_use.controlGroup = kUseAtStart;
    g_now += ContentLimits::kWatchEveryMicroseconds - 1;
    EXPECT_FALSE(account.watchMaking(name));
    EXPECT_EQ(g_readings, 3);
    g_now += 1;
    EXPECT_TRUE(account.watchMaking(name));
    EXPECT_EQ(g_readings, 4);
    ::testing::internal::GetCapturedStdout();
}

// Unwatched (before the account is fitted to the process) nothing is read
// and every making goes on.
TEST_F(ProcessUseReadings, AreNoneBeforeTheWatchStarts) {
    ContentAccount::process().watchUse(nullptr, ProcessRoom());
    g_readings = 0;
    EXPECT_TRUE(ContentAccount::process().watchMaking([] { return std::string("cc.Node"); }));
    EXPECT_EQ(g_readings, 0);
}

// The process's own use grows by a mapping in its address space and by
// its pages once touched in its resident memory.
TEST(ProcessUse, IsTheProcesssMappedAndResidentPages) {
    constexpr size_t kBytes = 64 * kMiB;
    const ProcessRoom before = ProcessRoom::readUse();
    ASSERT_GT(before.addressSpace, 0u);
    ASSERT_GT(before.controlGroup, 0u);
    void* mapped =
        mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const ProcessRoom reserved = ProcessRoom::readUse();
    std::memset(mapped, 1, kBytes);
    const ProcessRoom touched = ProcessRoom::readUse();
    munmap(mapped, kBytes);
    EXPECT_GE(reserved.addressSpace, before.addressSpace + kBytes);
    EXPECT_GE(reserved.data, before.data + kBytes);
    EXPECT_LT(reserved.controlGroup, before.controlGroup + kBytes / 2);
    EXPECT_GE(touched.controlGroup, before.controlGroup + kBytes);
    EXPECT_EQ(touched.physical, touched.controlGroup);
}

}  // namespace process_use_watch_test
}  // namespace mosaic
