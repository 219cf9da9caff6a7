#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/ControlGroupFiles.h"
#include "tests/support/TestTmpDir.h"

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
                         mosaic_params::Values(TakeCase{"Fits", 1000, 10, 100, true},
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

TEST(FrameLoad, EachFrameIsCountedWholeAndStartsAnew) {
    FrameLoad load;
    load.setThresholdsForTesting(FrameThresholds{10, 1, 10});
    load.beginFrame(1);
    // Nothing is refused: a heavy frame's sums go on past the thresholds.
    load.addVertices(FrameLoad::Kind::MapLayers, 8);
    load.addVertices(FrameLoad::Kind::Labels, 1000);
    load.addWork(FrameLoad::Kind::Armatures, 1u << 30);
    load.addFill(FrameLoad::Kind::Particles3D, 640.0 * 400.0 * 3, 640.0 * 400.0);
    EXPECT_EQ(load.vertices(), 1008u);
    EXPECT_EQ(load.work(), size_t(1) << 30);
    EXPECT_DOUBLE_EQ(load.screens(), 3.0);
    EXPECT_DOUBLE_EQ(load.of(FrameLoad::Measure::Vertices, FrameLoad::Kind::Labels), 1000.0);
    EXPECT_DOUBLE_EQ(load.of(FrameLoad::Measure::Vertices, FrameLoad::Kind::Armatures), 0.0);
    // A fill over no viewport, or a fill that is not a number, counts nothing.
    load.addFill(FrameLoad::Kind::Particles3D, 1e9, 0.0);
    load.addFill(FrameLoad::Kind::Particles3D, std::nan(""), 640.0 * 400.0);
    EXPECT_DOUBLE_EQ(load.screens(), 3.0);
    // A quad covers at most the view it is drawn in, however large.
    load.addCover(FrameLoad::Kind::Sprites, load.viewArea() * 10);
    load.addCover(FrameLoad::Kind::Sprites, load.viewArea() / 4);
    EXPECT_DOUBLE_EQ(load.of(FrameLoad::Measure::Fill, FrameLoad::Kind::Sprites), 1.25);
    EXPECT_DOUBLE_EQ(load.screens(), 4.25);
    // The same frame again (a second pass of the director's frame) goes on.
    load.beginFrame(1);
    load.addVertices(FrameLoad::Kind::Particles2D, 2);
    EXPECT_EQ(load.vertices(), 1010u);
    ::testing::internal::CaptureStdout();
    load.endFrame();
    ::testing::internal::GetCapturedStdout();
    load.beginFrame(2);
    EXPECT_EQ(load.vertices(), 0u);
    EXPECT_EQ(load.work(), 0u);
    EXPECT_DOUBLE_EQ(load.screens(), 0.0);
    EXPECT_DOUBLE_EQ(load.of(FrameLoad::Measure::Vertices, FrameLoad::Kind::Labels), 0.0);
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

// Memory running out in a make step is a refusal too: counted, so a maker
// that gives back nothing tells it from its other failures, and told to the
// script in its own words, not as the limit's.
TEST(ContentAccount, MemoryRunningOutAsContentIsMadeIsARefusalInItsOwnWords) {
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    account.setLimitForTesting(before + 1000);
    const size_t refusals = account.refusals();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(
        refusedIfOutOfMemory("big.json", "an instance", []() -> bool { throw std::bad_alloc(); }));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("big.json: an instance ran out of memory"), std::string::npos) << out;
    EXPECT_EQ(account.refusals(), refusals + 1);
    EXPECT_STREQ(account.refusedText(), ContentAccount::kRanOutText);
    // The next refusal by the limit is told as the limit's.
    ContentCharge refused;
    EXPECT_FALSE(refused.charge(2000, "small.json", "an instance"));
    EXPECT_EQ(account.refusals(), refusals + 2);
    EXPECT_STREQ(account.refusedText(), ContentAccount::kRefusedText);
    EXPECT_EQ(account.bytes(), before);
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
}

TEST(FrameLoad, OutsideAFrameNothingIsCounted) {
    FrameLoad load;
    load.addWork(FrameLoad::Kind::Skeletons, 1000);
    EXPECT_EQ(load.work(), 0u);
    load.beginFrame(1);
    load.addWork(FrameLoad::Kind::Skeletons, 1000);
    EXPECT_EQ(load.work(), 1000u);
    ::testing::internal::CaptureStdout();
    load.endFrame();
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(load.inFrame());
    load.addVertices(FrameLoad::Kind::Skeletons, 1000);
    EXPECT_EQ(load.vertices(), 0u);
}

// Each measure past its threshold, with the kinds that make it so.
struct HeavyCase {
    const char* name;
    std::function<void(FrameLoad&)> load;  // a heavy frame's content
    std::vector<std::string> said;         // in this order in the line
    std::vector<std::string> notSaid;
};

void PrintTo(const HeavyCase& c, std::ostream* out) {
    *out << c.name;
}

class HeavyFrame : public ::testing::TestWithParam<HeavyCase> {};

TEST_P(HeavyFrame, IsSaidOnceWhileTheFramesStayHeavyWithWhatMakesThemSo) {
    const HeavyCase& c = GetParam();
    FrameLoad load;
    load.setThresholdsForTesting(FrameThresholds{100, 2, 1000});
    ::testing::internal::CaptureStdout();
    for (unsigned int frame = 1; frame <= 3; ++frame) {
        load.beginFrame(frame);
        c.load(load);
        load.endFrame();
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    size_t lines = 0;
    for (size_t at = out.find("frames are heavy"); at != std::string::npos;
         at = out.find("frames are heavy", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
    size_t after = 0;
    for (const std::string& part : c.said) {
        const size_t at = out.find(part, after);
        EXPECT_NE(at, std::string::npos) << "'" << part << "' not said in order: " << out;
        if (at != std::string::npos) after = at + part.size();
    }
    for (const std::string& part : c.notSaid) EXPECT_EQ(out.find(part), std::string::npos) << out;

    // Frames at every threshold are not heavy: once they have lasted a
    // while (and the gap has passed), the next heavy one is said again.
    ::testing::internal::CaptureStdout();
    unsigned int frame = 4;
    for (double t = 0.0; t <= ContentLimits::kHeavyLineGapSeconds; t += 0.5) {
        load.beginFrame(frame++);
        load.addVertices(FrameLoad::Kind::Labels, 100);
        load.addWork(FrameLoad::Kind::Labels, 1000);
        load.addFill(FrameLoad::Kind::Particles3D, 2.0, 1.0);
        load.endFrame(0.5);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ::testing::internal::CaptureStdout();
    load.beginFrame(frame);
    c.load(load);
    load.endFrame(0.5);
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("frames are heavy"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Measures, HeavyFrame,
    mosaic_params::Values(
        HeavyCase{"Vertices",
                  [](FrameLoad& l) {
                      l.addVertices(FrameLoad::Kind::Labels, 40);
                      l.addVertices(FrameLoad::Kind::MapLayers, 61);
                      l.addWork(FrameLoad::Kind::Labels, 1000);
                  },
                  {"101 vertices submitted (past 100: TMX layers 61, labels 40)"},
                  {"update work", "screens of fill", "armatures"}},
        HeavyCase{
            "Work",
            [](FrameLoad& l) {
                l.addWork(FrameLoad::Kind::Skeletons, 400);
                l.addWork(FrameLoad::Kind::Armatures, 500);
                l.addWork(FrameLoad::Kind::Particles2D, 101);
                l.addVertices(FrameLoad::Kind::Armatures, 100);
            },
            {"1001 units of update work (past 1000: armatures 500, skeletons 400, 2D particle "
             "systems 101)"},
            {"vertices submitted", "screens of fill"}},
        HeavyCase{"Fill",
                  [](FrameLoad& l) { l.addFill(FrameLoad::Kind::Particles3D, 3.0, 1.0); },
                  {"3 screens of fill (past 2: 3D particle systems 3)"},
                  {"vertices submitted", "update work"}},
        HeavyCase{"AllThree",
                  [](FrameLoad& l) {
                      l.addVertices(FrameLoad::Kind::Particles2D, 200);
                      l.addFill(FrameLoad::Kind::Particles3D, 5.0, 1.0);
                      l.addWork(FrameLoad::Kind::Particles2D, 2000);
                  },
                  {"200 vertices submitted", "5 screens of fill", "2000 units of update work",
                   "all of it is drawn and updated"},
                  {"labels"}},
        // The kinds whose draws add what they submit and cover.
        HeavyCase{"ParticleFill",
                  [](FrameLoad& l) {
                      l.addVertices(FrameLoad::Kind::Particles2D, 40);
                      l.addFill(FrameLoad::Kind::Particles2D, 3.0 * l.viewArea(), l.viewArea());
                  },
                  {"3 screens of fill (past 2: 2D particle systems 3)"},
                  {"vertices submitted"}},
        HeavyCase{"ClippingStencils",
                  [](FrameLoad& l) {
                      for (int i = 0; i < 3; ++i) {
                          l.addVertices(FrameLoad::Kind::Clipping, 4);
                          l.addCover(FrameLoad::Kind::Clipping, l.viewArea());
                      }
                  },
                  {"3 screens of fill (past 2: clipping nodes' stencils 3)"},
                  {"vertices submitted"}},
        HeavyCase{"DrawNodePrimitives",
                  [](FrameLoad& l) {
                      l.addVertices(FrameLoad::Kind::DrawNodes, 90);
                      l.addVertices(FrameLoad::Kind::Sprites, 20);
                  },
                  {"110 vertices submitted (past 100: draw nodes 90, sprites 20)"},
                  {"screens of fill"}},
        HeavyCase{"Sprites",
                  [](FrameLoad& l) {
                      for (int i = 0; i < 30; ++i) {
                          l.addVertices(FrameLoad::Kind::Sprites, 4);
                          l.addCover(FrameLoad::Kind::Sprites, l.viewArea() / 10);
                      }
                  },
                  {"120 vertices submitted (past 100: sprites 120)",
                   "3 screens of fill (past 2: sprites 3)"},
                  {"draw nodes"}}),
    [](const ::testing::TestParamInfo<HeavyCase>& info) { return std::string(info.param.name); });

// The line speaks of the frames in the large: frames of a 60th of a second,
// heavy or light in runs of so many seconds, and the lines they say.
struct LineRun {
    bool heavy;
    double seconds;
};

struct LineCase {
    const char* name;
    std::vector<LineRun> runs;  // repeated `times`
    int times;
    size_t lines;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class HeavyLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(HeavyLine, IsSaidOnceWhileTheFramesStayHeavyInTheLarge) {
    const LineCase& c = GetParam();
    constexpr double kFrame = 1.0 / 60;
    FrameLoad load;
    load.setThresholdsForTesting(FrameThresholds{100, 2, 1000});
    ::testing::internal::CaptureStdout();
    unsigned int frame = 0;
    for (int time = 0; time < c.times; ++time) {
        for (const LineRun& run : c.runs) {
            for (long f = std::lround(run.seconds / kFrame); f > 0; --f) {
                load.beginFrame(++frame);
                load.addVertices(FrameLoad::Kind::Particles2D, run.heavy ? 160 : 80);
                load.endFrame(kFrame);
            }
        }
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    size_t lines = 0;
    for (size_t at = out.find("frames are heavy"); at != std::string::npos;
         at = out.find("frames are heavy", at + 1))
        ++lines;
    EXPECT_EQ(lines, c.lines) << out;
}

constexpr double kLight = ContentLimits::kHeavyLineLightSeconds;
constexpr double kGap = ContentLimits::kHeavyLineGapSeconds;
constexpr double kOneFrame = 1.0 / 60;

INSTANTIATE_TEST_SUITE_P(
    Runs, HeavyLine,
    mosaic_params::Values(
        // A heavy object shown every other frame.
        LineCase{"BlinkingFor60Frames", {{true, kOneFrame}, {false, kOneFrame}}, 30, 1},
        LineCase{"BlinkingPastTheGap",
                 {{true, kOneFrame}, {false, kOneFrame}},
                 int(2 * (kGap + kLight) * 30),
                 1},
        LineCase{"LightForAWhileThenHeavyAgain",
                 {{true, 0.5}, {false, std::max(kLight, kGap) + kOneFrame}, {true, 0.5}},
                 1,
                 2},
        LineCase{"LightForLessThanTheWhile",
                 {{true, kGap}, {false, kLight - 2 * kOneFrame}, {true, kGap}},
                 1,
                 1},
        // Light for a while, heavy again before the gap: said once the gap
        // has passed, if the frames are still heavy.
        LineCase{"HeavyAgainWithinTheGap",
                 {{true, kOneFrame}, {false, kLight + kOneFrame}, {true, kGap - kLight - 0.5}},
                 1,
                 1},
        LineCase{"HeavyAgainPastTheGap",
                 {{true, kOneFrame}, {false, kLight + kOneFrame}, {true, kGap}},
                 1,
                 2},
        LineCase{"LightFrames", {{false, 2 * kGap}}, 1, 0}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });
// What the process may still have, read under a limit a child process sets
// to 256 MiB beyond what it holds by that limit's own measure.
struct RoomLimit {
    const char* name;
    int resource;
    size_t ProcessRoom::*room;
    int statmField;  // of /proc/self/statm: 0 all mapped pages, 5 data and stack
};

void PrintTo(const RoomLimit& limit, std::ostream* out) {
    *out << limit.name;
}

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
    mosaic_params::Values(RoomLimit{"address_space", RLIMIT_AS, &ProcessRoom::addressSpace, 0},
                      RoomLimit{"data", RLIMIT_DATA, &ProcessRoom::data, 5}),
    [](const ::testing::TestParamInfo<RoomLimit>& info) { return std::string(info.param.name); });

// The control group's room, read from a fake /proc and /sys/fs/cgroup laid
// out in a folder: the group the process is in, and the groups above it.
struct GroupCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    size_t room;
};

void PrintTo(const GroupCase& c, std::ostream* out) {
    *out << c.name;
}

class ControlGroupRoom : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ControlGroupRoom, IsWhatTheProcesssGroupLeaves) {
    const GroupCase& c = GetParam();
    const std::filesystem::path root =
        std::filesystem::path(MOSAIC_TEST_TMP_DIR) / "cgroup" / c.name;
    std::filesystem::remove_all(root);
    for (const auto& file : c.files) {
        const std::filesystem::path path = root / file.first;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << file.second;
    }
    EXPECT_EQ(ProcessRoom::readControlGroup(root.string()), c.room);
    std::filesystem::remove_all(root);
}

constexpr size_t kMiB = size_t(1) << 20;

INSTANTIATE_TEST_SUITE_P(
    Groups, ControlGroupRoom,
    mosaic_params::Values(
        // The unified hierarchy: the nested group's own limit, its
        // parent's when that leaves less; another group's is not its.
        GroupCase{"v2_nested",
                  {{"proc/self/cgroup", "0::/user.slice/game.scope\n"},
                   {"sys/fs/cgroup/user.slice/other.scope/memory.max", "104857600\n"},
                   {"sys/fs/cgroup/user.slice/memory.max", "max\n"},
                   {"sys/fs/cgroup/user.slice/game.scope/memory.max", "838860800\n"},
                   {"sys/fs/cgroup/user.slice/game.scope/memory.current", "314572800\n"}},
                  500 * kMiB},
        GroupCase{"v2_parent_leaves_less",
                  {{"proc/self/cgroup", "0::/user.slice/game.scope\n"},
                   {"sys/fs/cgroup/user.slice/memory.max", "1073741824\n"},
                   {"sys/fs/cgroup/user.slice/memory.current", "968884224\n"},
                   {"sys/fs/cgroup/user.slice/game.scope/memory.max", "838860800\n"},
                   {"sys/fs/cgroup/user.slice/game.scope/memory.current", "314572800\n"}},
                  100 * kMiB},
        GroupCase{"v2_over_its_limit",
                  {{"proc/self/cgroup", "0::/game\n"},
                   {"sys/fs/cgroup/game/memory.max", "1048576\n"},
                   {"sys/fs/cgroup/game/memory.current", "2097152\n"}},
                  0},
        // The memory controller's own hierarchy, among the others' lines.
        GroupCase{
            "v1",
            {{"proc/self/cgroup", "12:cpu,cpuacct:/cpu/game\n4:blkio,memory:/docker/abc\n0::/\n"},
             {"sys/fs/cgroup/memory/docker/other/memory.limit_in_bytes", "104857600\n"},
             {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
             {"sys/fs/cgroup/memory/docker/abc/memory.limit_in_bytes", "2147483648\n"},
             {"sys/fs/cgroup/memory/docker/abc/memory.usage_in_bytes", "1610612736\n"}},
            512 * kMiB},
        // A container's group is the root of its mount.
        GroupCase{"v1_group_at_the_mount",
                  {{"proc/self/cgroup", "4:memory:/docker/abc\n"},
                   {"sys/fs/cgroup/memory/memory.limit_in_bytes", "268435456\n"},
                   {"sys/fs/cgroup/memory/memory.usage_in_bytes", "67108864\n"}},
                  192 * kMiB},
        GroupCase{"no_limit",
                  {{"proc/self/cgroup", "0::/game\n"},
                   {"sys/fs/cgroup/game/memory.max", "max\n"},
                   {"sys/fs/cgroup/game/memory.current", "314572800\n"}},
                  kHuge},
        GroupCase{
            "unreadable_use",
            {{"proc/self/cgroup", "0::/game\n"}, {"sys/fs/cgroup/game/memory.max", "268435456\n"}},
            256 * kMiB},
        GroupCase{"unreadable_limit",
                  {{"proc/self/cgroup", "0::/game\n"}, {"sys/fs/cgroup/game/memory.max", "lots\n"}},
                  kHuge},
        // Without /proc the hierarchy's root is what there is.
        GroupCase{"no_proc",
                  {{"sys/fs/cgroup/memory.max", "104857600\n"},
                   {"sys/fs/cgroup/memory.current", "52428800\n"}},
                  50 * kMiB},
        // Without /proc the memory controller's own hierarchy is read too.
        GroupCase{"no_proc_v1",
                  {{"sys/fs/cgroup/memory/memory.limit_in_bytes", "209715200\n"},
                   {"sys/fs/cgroup/memory/memory.usage_in_bytes", "104857600\n"}},
                  100 * kMiB},
        // A group outside the namespace is seen as the mount's root: the
        // path up from it is not walked to files outside the hierarchy.
        GroupCase{"outside_the_namespace",
                  {{"proc/self/cgroup", "0::/../../outside\n"},
                   {"sys/outside/memory.max", "1048576\n"},
                   {"sys/fs/cgroup/memory.max", "268435456\n"}},
                  256 * kMiB},
        GroupCase{"nothing", {}, kHuge}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// The process's own group's files are found once and kept open: each
// reading reads them again from their start, so a use or a limit that
// changed is what the next reading sees.
TEST(ControlGroupFiles, EachReadingReadsTheFilesAgain) {
    const std::filesystem::path root = std::filesystem::path(MOSAIC_TEST_TMP_DIR) / "cgroup-kept";
    std::filesystem::remove_all(root);
    const std::filesystem::path group = root / "sys/fs/cgroup/game";
    std::filesystem::create_directories(group);
    std::filesystem::create_directories(root / "proc/self");
    std::ofstream(root / "proc/self/cgroup") << "0::/game\n";
    // Written in place, as the kernel's files change under an open file.
    const auto write = [&](const char* name, const char* text) {
        std::fstream(group / name, std::ios::in | std::ios::out | std::ios::trunc) << text;
    };
    std::ofstream(group / "memory.max") << "838860800\n";
    std::ofstream(group / "memory.current") << "314572800\n";
    const ControlGroupFiles files(root.string());
    EXPECT_EQ(files.room(), 500 * kMiB);
    write("memory.current", "734003200\n");
    EXPECT_EQ(files.room(), 100 * kMiB);
    write("memory.max", "max\n");
    EXPECT_EQ(files.room(), SIZE_MAX);
    write("memory.max", "1048576\n");
    EXPECT_EQ(files.room(), 0u);
    // A use that cannot be read is none; the limit still bounds.
    write("memory.current", "not a number\n");
    EXPECT_EQ(files.room(), 1 * kMiB);
    std::filesystem::remove_all(root);
}

// The threads a user may still start: its thread limit beyond the threads
// of all its processes (not of the others' users, not this process's alone).
TEST(ProcessThreads, AreTheLimitBeyondEveryThreadOfTheUser) {
    const std::filesystem::path root = std::filesystem::path(MOSAIC_TEST_TMP_DIR) / "threads";
    std::filesystem::remove_all(root);
    const auto task = [&](const char* pid, unsigned long uid, int threads) {
        std::filesystem::create_directories(root / "proc" / pid);
        std::ofstream(root / "proc" / pid / "status")
            << "Name:\tgame\nUid:\t" << uid << "\t" << uid << "\t" << uid << "\t" << uid
            << "\nThreads:\t" << threads << "\n";
    };
    task("100", getuid(), 4);
    task("200", getuid() + 1, 50);
    task("300", getuid(), 3);
    std::filesystem::create_directories(root / "proc" / "self");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_NPROC, &saved), 0);
    struct rlimit narrowed = saved;
    narrowed.rlim_cur = 10;
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 10) GTEST_SKIP() << "hard limit below 10";
    ASSERT_EQ(setrlimit(RLIMIT_NPROC, &narrowed), 0);
    const size_t left = ProcessRoom::threadsLeft(root.string());
    task("400", getuid(), 3);
    const size_t none = ProcessRoom::threadsLeft(root.string());
    const size_t ownLeft = ProcessRoom::threadsLeft();
    setrlimit(RLIMIT_NPROC, &saved);
    EXPECT_EQ(left, 3u);
    EXPECT_EQ(none, 0u);
    EXPECT_LE(ownLeft, 9u);
    if (saved.rlim_cur == RLIM_INFINITY) {
        EXPECT_EQ(ProcessRoom::threadsLeft(root.string()), kHuge);
    }
    std::filesystem::remove_all(root);
}

}  // namespace content_budget_test
}  // namespace mosaic
