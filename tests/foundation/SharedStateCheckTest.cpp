// The check every test binary runs after each case and suite: each thing it
// watches, changed alone, is named; what a case may change is given back;
// and a case that leaves the director's animation-interval handler, or a
// suite that leaves its scene, fails.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/foundation/Configuration.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/DirectorTeardown.h"
#include "support/FakeGLView.h"
#include "support/HeadlessGLContext.h"
#include "support/SharedState.h"

namespace mosaic {
namespace shared_state_check_test {

struct WatchedCase {
    const char* name;
    // Found in the line that names the change.
    const char* said;
    // Checked at a suite's end only (a suite may share it between cases).
    bool scenes;
    std::function<void()> change;
    // Gives back what a case must undo itself; null when the reset does.
    std::function<void()> undo;
    // The change needs a current GL context.
    bool gl = false;
};

void PrintTo(const WatchedCase& c, std::ostream* out) { *out << c.name; }

void sharedStateCheckNoFrame(float) {}
bool sharedStateCheckClock(struct timeval* now) {
    now->tv_sec = 1;
    now->tv_usec = 0;
    return true;
}

std::vector<WatchedCase> watchedCases() {
    auto director = [] { return Director::getInstance(); };
    auto files = [] { return FileUtils::getInstance(); };
    return {
        {"IntervalHandler", "animation-interval handler", false,
         [=] { director()->setAnimationIntervalHandler(sharedStateCheckNoFrame); }, nullptr},
        {"Clock", "the director's clock", false,
         [=] { director()->setClock(sharedStateCheckClock); }, nullptr},
        {"StatsClock", "statistics clock", false,
         [=] { director()->setStatsClock(sharedStateCheckClock); }, nullptr},
        {"AnimationInterval", "animation interval", false,
         [=] { director()->setAnimationInterval(1.0f / 7); }, nullptr},
        {"Paused", "paused", false, [=] { director()->pause(); }, nullptr},
        {"Statistics", "statistics shown", false, [=] { director()->setDisplayStats(true); },
         nullptr},
        {"View", "the director's view", false,
         [=] { director()->setOpenGLView(testing::FakeGLView::create(16, 16)); }, nullptr, true},
        {"Textures", "cached textures", true,
         [=] {
             Image* image = new Image();
             const unsigned char pixel[4] = {1, 2, 3, 4};
             ASSERT_TRUE(image->initWithRawData(pixel, 4, 1, 1, 8));
             GL::invalidateStateCache();
             Configuration::getInstance()->gatherGPUInfo();
             EXPECT_NE(director()->getTextureCache()->addImage(image, "shared-state-check"),
                       nullptr);
             image->release();
         },
         nullptr, true},
        {"SearchPath", "search paths", false,
         [=] { files()->addSearchPath("/shared-state-check/", true); }, nullptr},
        {"ResolutionOrder", "resolution order", false,
         [=] { files()->addSearchResolutionsOrder("hd", true); }, nullptr},
        {"WritablePath", "writable path", false,
         [=] { files()->setWritablePath("/shared-state-check/"); }, nullptr},
        {"FilenameLookup", "file name lookup", false,
         [=] {
             files()->setFilenameLookupDictionary(ValueMap{{"a.png", Value("b.png")}});
         },
         nullptr},
        {"SpriteFrames", "sprite frames", false,
         [] {
             SpriteFrameCache::getInstance()->addSpriteFrame(
                 SpriteFrame::create("shared-state-check.png", Rect(0, 0, 1, 1)),
                 "shared-state-check");
         },
         nullptr},
        {"Animations", "cached animations", false,
         [] {
             AnimationCache::getInstance()->addAnimation(Animation::create(), "shared-state-check");
         },
         nullptr},
        {"ResourceRoot", "resource root", false,
         [=] { files()->setDefaultResourceRootPath("/shared-state-check/"); }, nullptr},
        {"RunningScene", "scene stack", true, [=] { director()->runWithScene(Scene::create()); },
         [] { testing::endSharedDirector(); }},
    };
}

class SharedStateWatched : public ::testing::TestWithParam<WatchedCase> {
protected:
    void TearDown() override { testing::endSharedDirector(); }
    testing::SharedStateReset reset;
};

// The lines naming what differs from `before` now.
std::vector<std::string> sharedStateCheckChanges(const testing::SharedState& before, bool scenes) {
    return testing::SharedState::capture().changesSince(before, scenes);
}

bool sharedStateCheckSays(const std::vector<std::string>& changes, const char* said) {
    return std::any_of(changes.begin(), changes.end(), [said](const std::string& line) {
        return line.find(said) != std::string::npos;
    });
}

TEST_P(SharedStateWatched, AChangeIsNamedAndGivenBack) {
    const WatchedCase& c = GetParam();
    std::optional<testing::HeadlessGLContext> gl;
    if (c.gl && !gl.emplace().ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << gl->error();
    Director::getInstance();  // the case finds a director, so only the change differs
    FileUtils::getInstance();
    const testing::SharedState before = testing::SharedState::capture();
    ASSERT_TRUE(testing::SharedState::capture().changesSince(before, true).empty());
    c.change();
    const std::vector<std::string> changes = sharedStateCheckChanges(before, true);
    EXPECT_TRUE(sharedStateCheckSays(changes, c.said)) << ::testing::PrintToString(changes);
    EXPECT_EQ(sharedStateCheckChanges(before, false).empty(), c.scenes)
        << "a case's own check " << (c.scenes ? "ignores" : "sees") << " this";
    if (c.undo) c.undo();
    testing::restoreSharedState(before);
    EXPECT_EQ(sharedStateCheckChanges(before, true), std::vector<std::string>{});
}

// A director the case made is held to a new one's state, its scenes and
// textures included, by the case's own check.
TEST_P(SharedStateWatched, AChangeToADirectorTheCaseMadeIsNamed) {
    const WatchedCase& c = GetParam();
    std::optional<testing::HeadlessGLContext> gl;
    if (c.gl && !gl.emplace().ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << gl->error();
    testing::endSharedDirector();
    const testing::SharedState before = testing::SharedState::capture();
    Director::getInstance();
    FileUtils::getInstance();
    ASSERT_EQ(sharedStateCheckChanges(before, false), std::vector<std::string>{})
        << "a new director differs from the one read at the start";
    c.change();
    const std::vector<std::string> changes = sharedStateCheckChanges(before, false);
    EXPECT_TRUE(sharedStateCheckSays(changes, c.said)) << ::testing::PrintToString(changes);
    if (c.undo) c.undo();
    testing::restoreSharedState(before);
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_EQ(sharedStateCheckChanges(before, true), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Watched, SharedStateWatched, mosaic_params::ValuesIn(watchedCases()),
                         [](const ::testing::TestParamInfo<WatchedCase>& info) {
                             return info.param.name;
                         });

// Run only by the last case, in a process of its own: it leaves a handler
// that holds a local, the way a fixture's lambda holds the fixture.
TEST(SharedStateCheck, DISABLED_LeavesTheIntervalHandler) {
    int frames = 0;
    Director::getInstance()->setAnimationIntervalHandler([&frames](float) { ++frames; });
    FileUtils::getInstance()->addSearchPath("/shared-state-check/", true);
}

// Run only by the last case too: the suite's director runs a scene its
// case leaves (a suite may share its scenes between its cases, not past
// its end).
class SharedStateSuiteCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Director::getInstance(); }
};

TEST_F(SharedStateSuiteCheck, DISABLED_LeavesItsScene) {
    Director::getInstance()->runWithScene(Scene::create());
}

TEST(SharedStateReset, EndsADirectorItDidNotFindAndHandsNothingBack) {
    ASSERT_EQ(Director::peekInstance(), nullptr) << "the case before left a director";
    {
        testing::SharedStateReset reset;
        Director::getInstance()->setAnimationIntervalHandler(sharedStateCheckNoFrame);
        FileUtils::getInstance()->addSearchPath("/shared-state-check/", true);
    }
    EXPECT_EQ(Director::peekInstance(), nullptr);
    for (const std::string& path : FileUtils::getInstance()->getSearchPaths())
        EXPECT_EQ(path.find("shared-state-check"), std::string::npos) << path;
}

TEST(SharedStateCheck, FailsTheCaseThatLeavesAHandlerAndTheCasesAfterItPass) {
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", &self[0], self.size());
    ASSERT_GT(length, 0);
    self.resize(size_t(length));
    // The second case runs after the leak: it must find the state given back.
    const std::string command =
        "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX '" + self +
        "' --gtest_also_run_disabled_tests --gtest_color=no "
        "--gtest_filter='SharedStateCheck.DISABLED_*:SharedStateSuiteCheck.DISABLED_*:"
        "SharedStateReset.*' 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, child)) > 0;) out.append(buffer, n);
    const int status = pclose(child);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find("[  FAILED  ] SharedStateCheck.DISABLED_LeavesTheIntervalHandler"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("animation-interval handler: was none, now the case's"), std::string::npos)
        << out;
    EXPECT_NE(out.find("the search paths"), std::string::npos) << out;
    EXPECT_NE(out.find("[       OK ] SharedStateSuiteCheck.DISABLED_LeavesItsScene"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("the suite left the shared engine state changed"), std::string::npos)
        << out;
    EXPECT_NE(out.find("the scene stack's size: was 0, now 1"), std::string::npos) << out;
    EXPECT_NE(out.find("[  FAILED  ] SharedStateSuiteCheck: SetUpTestSuite or TearDownTestSuite"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find("[       OK ] SharedStateReset.EndsADirectorItDidNotFindAndHandsNothingBack"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("1 FAILED TEST"), std::string::npos) << out;
}

}  // namespace shared_state_check_test
}  // namespace mosaic
