#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "editor-support/skeletal/SkeletalTestSupport.h"
#include "engine/actions/ParticleExamples.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/editor-support/skeletal/SkeletonRenderer.h"
#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "scene/LabelTestSupport.h"
#include "support/SceneRenderHarness.h"
#include "tests/particle3d/ParticleTestSupport.h"

// What a scene holds and does is summed over all the content it draws: many
// small armatures, skeletons, particle systems, labels or maps meet the same
// limits of all loaded content and of the frame as one large one, with one
// line for the scene, and what they hold is given back when they go.

namespace mosaic {
namespace scene_content_sum_test {

std::string scratch(const std::string& name) {
    return std::string(MOSAIC_TEST_TMP_DIR) + "/content-sum-" + std::to_string(::getpid()) + "-" + name;
}

// An armature of `units` top bones and a movement, stored once a size.
bool addArmature(Scene* scene, int units) {
    const std::string name = "content_sum_" + std::to_string(units);
    auto* manager = studio::ArmatureDataManager::getInstance();
    if (!manager->getArmatureData(name)) {
        auto* armature = new studio::ArmatureData();
        armature->name = name;
        for (int i = 0; i < units; ++i) {
            auto* bone = new studio::BoneData();
            bone->name = "b" + std::to_string(i);
            armature->addBoneData(bone);
            bone->release();
        }
        auto* animation = new studio::AnimationData();
        animation->name = name;
        manager->addArmatureData(name, armature);
        manager->addAnimationData(name, animation);
        armature->release();
        animation->release();
    }
    studio::Armature* made = studio::Armature::create(name);
    if (!made) return false;
    made->setPosition(32, 32);
    scene->addChild(made);
    return true;
}

// A skeleton of `units` bones, each with a slot showing a region.
bool addSkeleton(Scene* scene, int units) {
    const std::string json = scratch("skeleton-" + std::to_string(units) + ".json");
    const std::string atlas = scratch("skeleton.atlas");
    if (!FileUtils::getInstance()->isFileExist(atlas)) {
        std::string text = skeletal_test::readWhole(skeletal_test::fixturePath("arm.atlas"));
        const std::string page = "content-sum-" + std::to_string(::getpid()) + "-arm.png";
        text.replace(text.find("arm.png"), 7, page);
        if (!skeletal_test::writeArmPage(scratch("arm.png"))) return false;
        skeletal_test::writeWhole(atlas, text);
    }
    if (!FileUtils::getInstance()->isFileExist(json)) {
        std::ostringstream out;
        out << "{\"bones\":[{\"name\":\"root\"}";
        for (int i = 1; i < units; ++i) out << ",{\"name\":\"b" << i << "\",\"parent\":\"root\",\"x\":" << i << "}";
        out << "],\"slots\":[";
        for (int i = 0; i < units; ++i) {
            out << (i ? "," : "") << "{\"name\":\"s" << i << "\",\"bone\":\"" << (i ? "b" + std::to_string(i) : "root")
                << "\",\"attachment\":\"hand\"}";
        }
        out << "],\"skins\":{\"default\":{";
        for (int i = 0; i < units; ++i) {
            out << (i ? "," : "") << "\"s" << i << "\":{\"hand\":{\"width\":16,\"height\":16}}";
        }
        out << "}}}";
        skeletal_test::writeWhole(json, out.str());
    }
    skeletal::SkeletonRenderer* made = skeletal::SkeletonRenderer::createWithFile(json, atlas);
    if (!made) return false;
    made->setPosition(32, 32);
    scene->addChild(made);
    return true;
}

// A particle system of `units` still billboards, all emitted at once.
bool addParticles(Scene* scene, int units) {
    const std::string path = scratch("particles-" + std::to_string(units) + ".pu");
    if (!FileUtils::getInstance()->isFileExist(path)) {
        std::ofstream(path) << "system content_sum_" << units << "\n{\n technique t\n {\n  visual_particle_quota "
                            << units
                            << "\n  default_particle_width 2\n  default_particle_height 2\n"
                               "  renderer Billboard\n  {\n  }\n  emitter Point e\n  {\n   emission_rate 1e9\n"
                               "   time_to_live 100\n   velocity 0\n  }\n }\n}\n";
    }
    PUParticleSystem3D* made = PUParticleSystem3D::create(path);
    if (!made) return false;
    made->setPosition(32, 32);
    scene->addChild(made);
    made->startParticleSystem();
    return true;
}

// A 2D particle system of `units` particles, all emitted at once and long lived.
bool addParticles2D(Scene* scene, int units) {
    ParticleSystemQuad* made = ParticleSystemQuad::createWithTotalParticles(units);
    if (!made) return false;
    made->setTexture(loadDefaultParticleTexture());
    made->setDuration(ParticleSystem::DURATION_INFINITY);
    made->setLife(100);
    made->setEmissionRate(1e9f);
    made->setStartSize(2);
    made->setPosition(32, 32);
    scene->addChild(made);
    return true;
}

// A label of `units` letters in a bitmap font.
bool addLabel(Scene* scene, int units) {
    static const std::string font = mosaic::testing::labelTestWriteTextFnt("content-sum-" +
                                                                          std::to_string(::getpid()) + "-grid");
    Label* made = Label::createWithBMFont(font, std::string(size_t(units), 'A'));
    if (!made) return false;
    made->setPosition(32, 32);
    scene->addChild(made);
    return true;
}

// A TMX map of one layer, a row of `units` tiles.
bool addMap(Scene* scene, int units) {
    std::string text = "<map orientation=\"orthogonal\" width=\"" + std::to_string(units) +
                       "\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" "
                       "tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>"
                       "<layer name=\"row\" width=\"" +
                       std::to_string(units) + "\" height=\"1\"><data>";
    for (int i = 0; i < units; ++i) text += "<tile gid=\"1\"/>";
    text += "</data></layer></map>";
    TMXTiledMap* made = TMXTiledMap::createWithXML(text, std::string(MOSAIC_FIXTURES_DIR) + "/tmx");
    if (!made) return false;
    scene->addChild(made);
    return true;
}

enum class Shape { ManySmall, OneLarge };
enum class Limit { Content, Work, Vertices };

// Each kind of content that draws into the scene, with what adds one of a
// size (its bones, particles, letters or tiles) to a scene, the size of a
// small one (a 3D particle system's root holds records of its own whatever
// its size, so its particles must outweigh them) and the limits its
// instances are summed under (a map's tiles are built once and drawn by the
// graphics processor: no update work).
struct ContentKind {
    const char* name;
    std::function<bool(Scene*, int units)> add;
    int small;
    std::vector<Limit> limits = {Limit::Content, Limit::Work, Limit::Vertices};
};

void PrintTo(const ContentKind& kind, std::ostream* out) { *out << kind.name; }

const std::vector<ContentKind>& contentKinds() {
    static const std::vector<ContentKind> kinds = {
        {"armature", addArmature, 12},
        {"skeleton", addSkeleton, 12},
        {"particle_system", addParticles, 400},
        {"particle_system_2d", addParticles2D, 400},
        {"label", addLabel, 12},
        {"tmx_map", addMap, 12, {Limit::Content, Limit::Vertices}},
    };
    return kinds;
}

// The scene is given room for kRoom small instances and holds kMany of
// them, or one kMany times as large.
constexpr int kMany = 10;
constexpr double kRoom = 5.5;

size_t measured(Limit limit) {
    switch (limit) {
    case Limit::Content: return ContentAccount::process().bytes();
    case Limit::Work: return FrameBudget::current().work();
    case Limit::Vertices: return FrameBudget::current().vertices();
    }
    return 0;
}

// The words of the scene's one line for each limit.
const char* lineOf(Limit limit) {
    switch (limit) {
    case Limit::Content: return "for all content";
    case Limit::Work: return "units of update work a frame";
    case Limit::Vertices: return "vertices a frame all its content may submit";
    }
    return "";
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

using SumCase = std::tuple<ContentKind, Shape, Limit>;

class SceneContentSum : public ::testing::TestWithParam<SumCase> {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        mosaic::testing::clearParticleScriptCaches();
    }
    void TearDown() override {
        ContentAccount::process().setLimitForTesting(ContentLimits::kMaxProcessBytes);
        FrameBudget::current().setLimitsForTesting(FrameLimits{});
        if (harness.ok()) harness.run(Scene::create(), 2);
        mosaic::testing::clearParticleScriptCaches();
    }

    // Shows a scene of `count` instances of `units` for `frames` frames.
    bool show(const ContentKind& kind, int count, int units, int frames) {
        Scene* scene = Scene::create();
        bool all = true;
        for (int i = 0; i < count; ++i) all = kind.add(scene, units) && all;
        harness.run(scene, frames);
        return all;
    }

    mosaic::testing::SceneRenderHarness harness{64, 64};
};

TEST_P(SceneContentSum, ManyAndOneMeetTheSameLimitWithOneLine) {
    const ContentKind& kind = std::get<0>(GetParam());
    const Shape shape = std::get<1>(GetParam());
    const Limit limit = std::get<2>(GetParam());
    // Shown once first: the pictures it loads stay cached (and charged).
    ASSERT_TRUE(show(kind, 1, kind.small, 1));
    harness.run(Scene::create(), 2);
    const size_t before = ContentAccount::process().bytes();

    // What one small instance costs, alone in a scene, in its third frame
    // (its particles emitted, its pose updated).
    ASSERT_TRUE(show(kind, 1, kind.small, 3));
    const size_t one = measured(limit) - (limit == Limit::Content ? before : 0);
    ASSERT_GT(one, 0u);
    harness.run(Scene::create(), 2);
    ASSERT_EQ(ContentAccount::process().bytes(), before) << "the scene's content was not given back";

    const size_t room = size_t(double(one) * kRoom);
    if (limit == Limit::Content) {
        ContentAccount::process().setLimitForTesting(before + room);
    } else {
        FrameLimits narrowed;
        (limit == Limit::Work ? narrowed.work : narrowed.vertices) = room;
        FrameBudget::current().setLimitsForTesting(narrowed);
    }
    ::testing::internal::CaptureStdout();
    if (shape == Shape::ManySmall) {
        show(kind, kMany, kind.small, 4);
    } else {
        show(kind, 1, kind.small * kMany, 4);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const size_t held = measured(limit) - (limit == Limit::Content ? before : 0);

    EXPECT_LE(held, room);
    // Many small instances fill what the limit leaves them; the rest is left out.
    if (shape == Shape::ManySmall) {
        EXPECT_GE(held, size_t(kRoom) * one);
    }
    EXPECT_EQ(occurrences(out, lineOf(limit)), 1u) << out << " held " << held << " of " << room;

    // A scene change gives back all its content held.
    harness.run(Scene::create(), 2);
    EXPECT_EQ(ContentAccount::process().bytes(), before);
}

// The techniques of one script, as many small ones, meet the same limit of
// all loaded content: those past it are left out where they are read.
class ScriptTechniques : public ::testing::Test {
protected:
    void SetUp() override {
        // Its renderers make their programs in a GL context.
        MOSAIC_REQUIRE_SCENE_GL(harness);
        mosaic::testing::clearParticleScriptCaches();
    }
    mosaic::testing::SceneRenderHarness harness{64, 64};
};

TEST_F(ScriptTechniques, PastTheRoomOfAllContentAreLeftOutWithOneLine) {
    auto script = [](int techniques) {
        const std::string path = scratch("techniques-" + std::to_string(techniques) + ".pu");
        std::ofstream out(path);
        out << "system many_" << techniques << "\n{\n";
        for (int i = 0; i < techniques; ++i) {
            out << " technique t" << i << "\n {\n  visual_particle_quota 2\n  renderer Billboard\n  {\n  }\n"
                << "  emitter Point e\n  {\n  }\n }\n";
        }
        out << "}\n";
        return path;
    };
    auto techniquesOf = [](PUParticleSystem3D* system) {
        size_t n = 0;
        for (Node* child : system->getChildren()) n += dynamic_cast<PUParticleSystem3D*>(child) != nullptr;
        return n;
    };
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    PUParticleSystem3D* one = PUParticleSystem3D::create(script(1));
    ASSERT_NE(one, nullptr);
    one->retain();
    const size_t each = account.bytes() - before;
    one->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_GT(each, 0u);
    ASSERT_EQ(account.bytes(), before);

    account.setLimitForTesting(before + each * 10 + each / 2);
    ::testing::internal::CaptureStdout();
    PUParticleSystem3D* many = PUParticleSystem3D::create(script(40));
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(many, nullptr);
    many->retain();
    EXPECT_EQ(techniquesOf(many), 10u);
    EXPECT_EQ(occurrences(out, "for all content"), 1u) << out;
    EXPECT_NE(out.find("technique 't10'"), std::string::npos) << out;
    many->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), before);
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    mosaic::testing::clearParticleScriptCaches();
}

std::string caseName(const ::testing::TestParamInfo<SumCase>& info) {
    static const char* const shapes[] = {"ManySmall", "OneLarge"};
    static const char* const limits[] = {"Content", "Work", "Vertices"};
    return std::string(std::get<0>(info.param).name) + "_" + shapes[int(std::get<1>(info.param))] + "_" +
           limits[int(std::get<2>(info.param))];
}

// Every kind, as many small and one large, under each limit it meets.
std::vector<SumCase> sumCases() {
    std::vector<SumCase> cases;
    for (const ContentKind& kind : contentKinds())
        for (Shape shape : {Shape::ManySmall, Shape::OneLarge})
            for (Limit limit : kind.limits) cases.emplace_back(kind, shape, limit);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SceneContentSum, ::testing::ValuesIn(sumCases()), caseName);

}  // namespace scene_content_sum_test
}  // namespace mosaic
