// A sprite-frame name that no loaded sheet holds is named when something is
// made of it: every user of a frame (sprites, nine-slice sprites, armature
// skins and displays, controls, animations) logs one line naming the name,
// once a name, while a lookup that only probes stays quiet.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/actions/AnimationCache.h"
#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Skin.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "extensions/GUI/ControlSupport.h"
#include "support/DirectorTeardown.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace sprite_frame_for_use_test {

// One row of the table below. `use` is called twice with the same frame name, so it has to be
// repeatable and must build whatever else it needs on each call.
struct FrameUserCase {
    const char* what;
    std::function<void(const std::string&)> use;
    const char* user;  // what the line says wanted the frame, or ""
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FrameUserCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const FrameUserCase& c, std::ostream* os) { *os << c.what; }

// Names new to the process, one per round of a repeated run.
std::string freshFrameName(const char* leaf) {
    // The counter is shared by every caller, so a run might give absent_1_frame.png and later
    // absent_9_probe.png. A name is reported once, so reusing one in a repeated run would log
    // nothing and break the count of one.
    static int round = 0;
    return "absent_" + std::to_string(++round) + "_" + leaf + ".png";
}

// Keeps whole lines that contain `text` as a plain substring. A line holding it twice counts once,
// and an empty log gives an empty list.
std::vector<std::string> linesNaming(const std::string& log, const std::string& text) {
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

class SpriteFrameForUseTest : public ::testing::TestWithParam<FrameUserCase> {
protected:
    // gtest calls TearDown even when SetUp stops early, so the director is also ended on machines
    // without a context.
    void SetUp() override {
        if (!gl.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    void TearDown() override { testing::endSharedDirector(); }

    // As a member, the context is built before SetUp and destroyed after TearDown, so it outlives
    // the shared director.
    testing::HeadlessGLContext gl;
};

TEST_P(SpriteFrameForUseTest, NamesTheMissingFrameOnce) {
    const FrameUserCase& c = GetParam();
    const std::string name = freshFrameName("frame");
    ::testing::internal::CaptureStdout();
    c.use(name);
    const std::string first = ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> named = linesNaming(first, "\"" + name + "\"");
    // Has to be an ASSERT, because the checks below read named[0].
    ASSERT_EQ(named.size(), 1u) << "the log was:\n" << first;
    // rfind with position 0 can match only at the start, so this tests the prefix of the line.
    EXPECT_EQ(named[0].rfind("SpriteFrameCache: no sprite frame named \"" + name + "\"", 0), 0u) << named[0];
    EXPECT_NE(named[0].find(c.user), std::string::npos) << named[0];

    ::testing::internal::CaptureStdout();
    // The search now goes without the quotes, which is stricter than the first round: a mention of
    // the name in any form fails.
    c.use(name);
    EXPECT_EQ(linesNaming(::testing::internal::GetCapturedStdout(), name), std::vector<std::string>{})
        << "a name is named once";
}

// A studio armature of one bone whose one display is the frame.
void useAsArmatureDisplay(const std::string& frame) {
    // The test calls this twice with one frame name. The counter gives each call its own armature
    // and file, so silence on the second call cannot come from an armature that was already
    // loaded.
    static int round = 0;
    const std::string armature = "frameless" + std::to_string(++round);
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/" + armature + ".ExportJson";
    // The frame name goes into the JSON unescaped, so it must hold no quote or backslash; names
    // from freshFrameName hold neither. The bone name "hand" must match the user text in the table
    // row.
    FileUtils::getInstance()->writeStringToFile(
        "{\"armature_data\": [{\"name\": \"" + armature + "\", \"strVersion\": \"1.0\", \"bone_data\": [{\"name\": "
        "\"hand\", \"display_data\": [{\"name\": \"" + frame + "\", \"displayType\": 0}]}]}], "
        "\"animation_data\": [{\"name\": \"" + armature + "\", \"mov_data\": []}], \"texture_data\": []}",
        path);
    // Order matters: the file is written, then registered, and only then can the armature be
    // created by name.
    studio::ArmatureDataManager::getInstance()->addArmatureFileInfo(path);
    studio::Armature::create(armature);
}

using S = const std::string&;
INSTANTIATE_TEST_SUITE_P(
    Users, SpriteFrameForUseTest,
    mosaic_params::Values(
        FrameUserCase{"sprite create", [](S f) { Sprite::createWithSpriteFrameName(f); }, ""},
        FrameUserCase{"sprite init",
                      [](S f) {
                          Sprite* sprite = Sprite::create();
                          sprite->initWithSpriteFrameName(f);
                      },
                      ""},
        FrameUserCase{"sprite frame change", [](S f) { Sprite::create()->setSpriteFrame(f); }, ""},
        FrameUserCase{"nine-slice sprite", [](S f) { ui::Scale9Sprite::createWithSpriteFrameName(f); }, ""},
        FrameUserCase{"armature skin", [](S f) { studio::Skin::createWithSpriteFrameName(f); }, ""},
        FrameUserCase{"armature display", useAsArmatureDisplay, "bone \"hand\""},
        FrameUserCase{"control", [](S f) { extension::ControlSupport::addSpriteFromFrame(f, Node::create(), Vec2(), Vec2()); },
                      ""},
        FrameUserCase{"animation",
                      [](S f) {
                          // One frame name, nested under "animations" and then "run". That inner
                          // key is the name the row expects in the logged line.
                          ValueMap animation{{"frames", Value(ValueVector{Value(f)})}, {"delay", Value(0.1f)}};
                          ValueMap dictionary{{"animations", Value(ValueMap{{"run", Value(animation)}})}};
                          AnimationCache::getInstance()->addAnimationsWithDictionary(dictionary, "run.plist");
                      },
                      "animation \"run\""}));

// Asking whether a frame is there says nothing.
TEST(SpriteFrameProbeTest, ProbesStayQuiet) {
    // A new name matters here too: one that had already been reported would be quiet for the wrong
    // reason.
    const std::string name = freshFrameName("probe");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace sprite_frame_for_use_test
}  // namespace mosaic
