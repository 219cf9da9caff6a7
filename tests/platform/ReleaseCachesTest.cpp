// A restart leaves nothing of the old release under a file's name. A small
// game's worth of content fills every cache the engine lists; each listed
// cache must then hold something (so the content reaches it) and hold
// nothing after the restart's clear. The list is checked against the code:
// every cache the tree adds must be among those the content filled.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/3d/Animation3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/editor-support/skeletal/SkeletonRenderer.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "renderer/TexturesTestSupport.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace release_caches_test {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
    return std::string(MOSAIC_FIXTURES_DIR) + "/" + name;
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void copyFixture(const std::string& name, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(fixture(name), path);
}

void writePicture(const std::string& path, int side) {
    writeFile(path, testing::texturesEncodePng(
                        side, side, 6, testing::texturesSolidRGBA(side, side, 200, 40, 40, 255)));
}

// Every name the tree gives ReleaseCaches::add.
std::set<std::string> cachesInTheCode() {
    const fs::path tree = fs::path(MOSAIC_FIXTURES_DIR).parent_path().parent_path();
    const std::string call = "ReleaseCaches::add({\"";
    std::set<std::string> names;
    for (const char* top : {"engine", "extensions", "shell"}) {
        for (const auto& entry : fs::recursive_directory_iterator(tree / top)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            for (size_t at = text.find(call); at != std::string::npos;
                 at = text.find(call, at + 1)) {
                const size_t start = at + call.size();
                names.insert(text.substr(start, text.find('"', start) - start));
            }
        }
    }
    return names;
}

class ReleaseCachesTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        dir = fs::path(MOSAIC_TEST_TMP_DIR) / ("release-caches-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const std::string d = dir.string() + "/";
        writeFile(d + "ui/sheet.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                  "<key>f.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceColorRect</key><string>{{0,0},{2,2}}</string>"
                  "<key>sourceSize</key><string>{2,2}</string></dict></dict>"
                  "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>"
                  "</dict></plist>");
        writePicture(d + "ui/sheet.png", 4);
        copyFixture("fnt/font.fnt", d + "fonts/font.fnt");
        writePicture(d + "fonts/font.png", 64);
        copyFixture("skeletal/arm.atlas", d + "hero/arm.atlas");
        copyFixture("skeletal/arm.json", d + "hero/arm.json");
        writePicture(d + "hero/arm.png", 64);
        copyFixture("particle3d/scripts/fire.pu", d + "fx/scripts/fire.pu");
        copyFixture("particle3d/materials/effects.material", d + "fx/materials/effects.material");
        writePicture(d + "fx/textures/flare.png", 4);
        copyFixture("3d/models/triangle.c3t", d + "models/triangle.c3t");
        writePicture(d + "models/a.png", 4);
        writeFile(d + "models/walk.c3t",
                  R"({"version":"0.7","animations":[{"id":"walk","length":1,"bones":[
            {"boneId":"b","keyframes":[{"keytime":0,"rotation":[0,0,0,1]}]}]}]})");
        copyFixture("studio/armature/hero.json", d + "anim/hero.json");
        FileUtils* files = FileUtils::getInstance();
        searchPaths = files->getSearchPaths();
        files->setSearchPaths({d});
    }

    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        fs::remove_all(dir);
    }

    // What a game's first scene reads.
    void loadAGame() {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/sheet.plist");
        Vector<SpriteFrame*> frames;
        frames.pushBack(SpriteFrameCache::getInstance()->getSpriteFrameByName("f.png"));
        Animation* animation = Animation::createWithSpriteFrames(frames);
        AnimationCache::getInstance()->addAnimation(animation, "walk");
        held.pushBack(Label::createWithBMFont("fonts/font.fnt", "A"));
        held.pushBack(
            skeletal::SkeletonRenderer::createWithFile("hero/arm.json", "hero/arm.atlas"));
        held.pushBack(PUParticleSystem3D::create("fx/scripts/fire.pu"));
        held.pushBack(Sprite3D::create("models/triangle.c3t"));
        Animation3D::create("models/walk.c3t", "walk");
        studio::ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/hero.json");
        FileUtils::getInstance()->fullPathForLoading("never/there.png");
    }

    testing::SceneRenderHarness harness{16, 16};
    fs::path dir;
    std::vector<std::string> searchPaths;
    Vector<Node*> held;
};

// The two ways a game restarts: the shell's "restartGame" clears the caches
// and keeps the director; __restartVM has the director reset itself.
struct RestartWay {
    const char* name;
    void (*restart)();
};

void PrintTo(const RestartWay& way, std::ostream* os) {
    *os << way.name;
}

class ReleaseCachesRestartTest : public ReleaseCachesTest,
                                 public ::testing::WithParamInterface<RestartWay> {};

TEST_P(ReleaseCachesRestartTest, ARestartEmptiesEveryCacheTheGameFilled) {
    ::testing::internal::CaptureStdout();
    loadAGame();
    const std::string out = ::testing::internal::GetCapturedStdout();
    for (Node* node : held) ASSERT_NE(node, nullptr) << out;

    std::set<std::string> listed;
    for (const ReleaseCaches::Member& member : ReleaseCaches::members()) {
        listed.insert(member.name);
        EXPECT_GT(member.held(), 0u) << member.name << " was not filled by the game: " << out;
    }
    for (const std::string& name : cachesInTheCode())
        EXPECT_TRUE(listed.count(name))
            << "the cache \"" << name << "\" is not reached by the game";
    // Emptied in the order the restart needs, whatever order they were made
    // in: what holds textures, then the textures (a holder's clear that
    // reaches the texture cache would leave there what it touched), then
    // the found paths (a clear that looked a file up would leave its path).
    std::vector<std::string> order;
    for (const ReleaseCaches::Member& member : ReleaseCaches::members())
        order.push_back(member.name);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.back(), "found paths");
    EXPECT_EQ(order[order.size() - 2], "textures");

    GetParam().restart();
    for (const ReleaseCaches::Member& member : ReleaseCaches::members())
        EXPECT_EQ(member.held(), 0u) << member.name << " keeps entries of the old release";
    // What the old scene's nodes still hold stays with them: the clear
    // forgets names, it frees nothing in use.
    for (Node* node : held) EXPECT_GE(node->getReferenceCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReleaseCachesRestartTest,
                         mosaic_params::Values(RestartWay{"RestartGame",
                                                          [] { ReleaseCaches::clearAll(); }},
                                               RestartWay{"RestartVM",
                                                          [] {
                                                              Director::getInstance()->restart();
                                                              Director::getInstance()->mainLoop();
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace release_caches_test
}  // namespace mosaic
