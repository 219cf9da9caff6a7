#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "editor-support/skeletal/SkeletalTestSupport.h"
#include "editor-support/studio/ArmatureBuilders.h"
#include "engine/actions/ParticleExamples.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/editor-support/skeletal/SkeletonRenderer.h"
#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "scene/LabelTestSupport.h"
#include "support/SceneRenderHarness.h"
#include "support/SolidSpriteFrame.h"
#include "tests/particle3d/ParticleTestSupport.h"

// What a scene holds and does is summed over all the content it draws: many
// small armatures, skeletons, particle systems, labels or maps meet the same
// limit of all loaded content as one large one, and the same thresholds of a
// heavy frame, with one line for the scene; what they hold is given back
// when they go. A heavy frame leaves nothing out: every object the scene
// holds is drawn and updated every frame.

namespace mosaic {
namespace scene_content_sum_test {

std::string scratch(const std::string& name) {
    return std::string(MOSAIC_TEST_TMP_DIR) + "/content-sum-" + std::to_string(::getpid()) + "-" + name;
}

// An armature of `units` top bones, each showing a small sprite, playing a
// long movement that slides every bone; stored once a size.
Node* addArmature(Scene* scene, int units) {
    const std::string name = "content_sum_" + std::to_string(units);
    const std::string frame = "content-sum-bone.png";
    if (!SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        testing::addSolidSpriteFrame(frame, 4, 4);
    }
    armature_test::storeSpriteBoneArmature(name, units, frame, "slide", 600, 20.0f);
    studio::Armature* made = studio::Armature::create(name);
    if (!made) return nullptr;
    made->getAnimation()->play("slide");
    made->setPosition(32, 32);
    scene->addChild(made);
    return made;
}

// A skeleton of `units` bones, each with a slot showing a region.
Node* addSkeleton(Scene* scene, int units) {
    const std::string json = scratch("skeleton-" + std::to_string(units) + ".json");
    const std::string atlas = scratch("skeleton.atlas");
    if (!FileUtils::getInstance()->isFileExist(atlas)) {
        std::string text = skeletal_test::readWhole(skeletal_test::fixturePath("arm.atlas"));
        const std::string page = "content-sum-" + std::to_string(::getpid()) + "-arm.png";
        text.replace(text.find("arm.png"), 7, page);
        if (!skeletal_test::writeArmPage(scratch("arm.png"))) return nullptr;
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
    if (!made) return nullptr;
    made->setPosition(32, 32);
    scene->addChild(made);
    return made;
}

// A particle system of `units` still billboards, all emitted at once.
Node* addParticles(Scene* scene, int units) {
    const std::string path = scratch("particles-" + std::to_string(units) + ".pu");
    if (!FileUtils::getInstance()->isFileExist(path)) {
        std::ofstream(path) << "system content_sum_" << units << "\n{\n technique t\n {\n  visual_particle_quota "
                            << units
                            << "\n  default_particle_width 2\n  default_particle_height 2\n"
                               "  renderer Billboard\n  {\n  }\n  emitter Point e\n  {\n   emission_rate 1e9\n"
                               "   time_to_live 100\n   velocity 0\n  }\n }\n}\n";
    }
    PUParticleSystem3D* made = PUParticleSystem3D::create(path);
    if (!made) return nullptr;
    made->setPosition(32, 32);
    scene->addChild(made);
    made->startParticleSystem();
    return made;
}

// A 2D particle system of `units` particles, all emitted at once and long lived.
Node* addParticles2D(Scene* scene, int units) {
    ParticleSystemQuad* made = ParticleSystemQuad::createWithTotalParticles(units);
    if (!made) return nullptr;
    made->setTexture(loadDefaultParticleTexture());
    made->setDuration(ParticleSystem::DURATION_INFINITY);
    made->setLife(100);
    made->setEmissionRate(1e9f);
    made->setStartSize(2);
    made->setPosition(32, 32);
    scene->addChild(made);
    return made;
}

// A label of `units` letters in a bitmap font.
Node* addLabel(Scene* scene, int units) {
    static const std::string font = mosaic::testing::labelTestWriteTextFnt("content-sum-" +
                                                                          std::to_string(::getpid()) + "-grid");
    Label* made = Label::createWithBMFont(font, std::string(size_t(units), 'A'));
    if (!made) return nullptr;
    made->setPosition(32, 32);
    scene->addChild(made);
    return made;
}

// A TMX map of one layer, a row of `units` tiles.
Node* addMap(Scene* scene, int units) {
    std::string text = "<map orientation=\"orthogonal\" width=\"" + std::to_string(units) +
                       "\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" "
                       "tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>"
                       "<layer name=\"row\" width=\"" +
                       std::to_string(units) + "\" height=\"1\"><data>";
    for (int i = 0; i < units; ++i) text += "<tile gid=\"1\"/>";
    text += "</data></layer></map>";
    TMXTiledMap* made = TMXTiledMap::createWithXML(text, std::string(MOSAIC_FIXTURES_DIR) + "/tmx");
    if (!made) return nullptr;
    scene->addChild(made);
    return made;
}

// A node of `units` sprites, each drawn on its own.
Node* addSprites(Scene* scene, int units) {
    const std::string name = "content-sum-sprite.png";
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) frame = mosaic::testing::addSolidSpriteFrame(name, 4, 4);
    Node* parent = Node::create();
    scene->addChild(parent);
    // Made as a script's cc.Sprite is: refused past the account.
    RefusableMaking refusable;
    for (int i = 0; i < units; ++i) {
        Sprite* made = Sprite::createWithSpriteFrame(frame);
        if (!made) return nullptr;
        made->setPosition(float(i % 64), 32);
        parent->addChild(made);
    }
    return parent;
}

// A draw node of `units` segments.
Node* addDrawNode(Scene* scene, int units) {
    DrawNode* made = DrawNode::create();
    if (!made) return nullptr;
    scene->addChild(made);
    const size_t refused = made->refusedShapes();
    for (int i = 0; i < units; ++i) {
        made->drawSegment(Vec2(float(i % 64), 4), Vec2(float(i % 64), 60), 1, Color4F(1, 1, 1, 1));
    }
    return made->refusedShapes() == refused ? made : nullptr;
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
        // An instance holds its atlas and node whatever its size: its bones
        // and slots must outweigh them.
        {"skeleton", addSkeleton, 200},
        {"particle_system", addParticles, 400},
        {"particle_system_2d", addParticles2D, 400},
        // A label holding letters holds its batch and node whatever their
        // count: its letters must outweigh them.
        {"label", addLabel, 200},
        // A layer holds its atlas's buffers whatever its size: its tiles
        // must outweigh them.
        {"tmx_map", addMap, 1200, {Limit::Content, Limit::Vertices}},
        {"sprites", addSprites, 12, {Limit::Content}},
        {"draw_node", addDrawNode, 12, {Limit::Content}},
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
    case Limit::Work:
        return FrameLoad::current().work();
    case Limit::Vertices:
        return FrameLoad::current().vertices();
    }
    return 0;
}

// The words of the scene's one line for each limit.
const char* lineOf(Limit limit) {
    switch (limit) {
    case Limit::Content: return "for all content";
    case Limit::Work:
        return "units of update work (past";
    case Limit::Vertices:
        return "vertices submitted (past";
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
        FrameLoad::current().setThresholdsForTesting(FrameThresholds{});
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
        FrameThresholds narrowed;
        (limit == Limit::Work ? narrowed.work : narrowed.vertices) = room;
        FrameLoad::current().setThresholdsForTesting(narrowed);
    }
    ::testing::internal::CaptureStdout();
    if (shape == Shape::ManySmall) {
        show(kind, kMany, kind.small, 4);
    } else {
        show(kind, 1, kind.small * kMany, 4);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const size_t held = measured(limit) - (limit == Limit::Content ? before : 0);

    if (limit == Limit::Content) {
        EXPECT_LE(held, room);
        // Many small instances fill what the limit leaves them; the rest is left out.
        if (shape == Shape::ManySmall) {
            EXPECT_GE(held, size_t(kRoom) * one);
        }
    } else if (shape == Shape::ManySmall) {
        // A heavy frame is counted whole: every instance drew and updated.
        EXPECT_EQ(held, size_t(kMany) * one);
    } else {
        EXPECT_GT(held, room);
    }
    EXPECT_EQ(occurrences(out, lineOf(limit)), 1u) << out << " held " << held << " of " << room;

    // A scene change gives back all its content held.
    harness.run(Scene::create(), 2);
    EXPECT_EQ(ContentAccount::process().bytes(), before);
}

// The techniques of one script, as many small ones, meet the same limit of
// all loaded content as one large one: a system the account cannot hold,
// its techniques or their pools at their quotas, is refused where it is
// made, never kept without what was left out.
class ScriptTechniques : public ::testing::Test {
protected:
    void SetUp() override {
        // Its renderers make their programs in a GL context.
        MOSAIC_REQUIRE_SCENE_GL(harness);
        mosaic::testing::clearParticleScriptCaches();
        // What earlier cases left in the pool goes before a case reads the
        // account: a case clearing the pool must not see it fall below
        // what it held.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    mosaic::testing::SceneRenderHarness harness{64, 64};
};

TEST_F(ScriptTechniques, PastTheRoomOfAllContentRefuseTheSystemWithOneLine) {
    auto script = [](int techniques, int quota) {
        const std::string path = scratch("techniques-" + std::to_string(techniques) + "-" +
                                         std::to_string(quota) + ".pu");
        std::ofstream out(path);
        out << "system many_" << techniques << "\n{\n";
        for (int i = 0; i < techniques; ++i) {
            out << " technique t" << i << "\n {\n  visual_particle_quota " << quota
                << "\n  renderer Billboard\n  {\n  }\n  emitter Point e\n  {\n  }\n }\n";
        }
        out << "}\n";
        return path;
    };
    auto techniquesOf = [](PUParticleSystem3D* system) {
        std::vector<PUParticleSystem3D*> found;
        for (Node* child : system->getChildren()) {
            if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child))
                found.push_back(technique);
        }
        return found;
    };
    ContentAccount& account = ContentAccount::process();
    const size_t before = account.bytes();
    // One technique of a quota of 2: what it holds is charged as it is
    // made, its pool at its quota included, and its first update takes
    // what was charged, nothing more.
    PUParticleSystem3D* one = PUParticleSystem3D::create(script(1, 2));
    ASSERT_NE(one, nullptr);
    one->retain();
    const size_t each = account.bytes() - before;
    ASSERT_EQ(techniquesOf(one).size(), 1u);
    PUParticleSystem3D* technique = techniquesOf(one)[0];
    const size_t read = technique->copyCost().bytes;
    const size_t pool = 2 * technique->recordCost(true).bytes;
    EXPECT_EQ(each, read + pool);
    one->startParticleSystem();
    technique->update(0.1f);
    EXPECT_TRUE(technique->isPrepared());
    EXPECT_EQ(technique->getVisualCapacity(), 2u);
    EXPECT_EQ(account.bytes() - before, each);
    one->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_GT(each, 0u);
    ASSERT_EQ(account.bytes(), before);
    // A read technique is more than its two records' pool: what the rows
    // below make room for relies on it.
    ASSERT_GT(read, pool);

    struct Case {
        int techniques;
        size_t room;
        bool made;
        const char* said;  // what the account's one line names, when refused
    } cases[] = {
        // Ten fit whole, pools and all.
        {10, each * 10 + each / 2, true, nullptr},
        // The eleventh technique is refused as it is read.
        {40, read * 10 + read / 2, false, "technique 't10'"},
        // The second is refused as it is read while the first one's pool
        // would fit: the system is still refused, not kept with one.
        {40, read + pool, false, "technique 't1'"},
        // Every technique is read, but not the pools at their quotas.
        {10, read * 10 + pool * 5, false, "particle pools"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.techniques);
        account.setLimitForTesting(before + c.room);
        ::testing::internal::CaptureStdout();
        PUParticleSystem3D* made = PUParticleSystem3D::create(script(c.techniques, 2));
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (c.made) {
            ASSERT_NE(made, nullptr) << out;
            EXPECT_EQ(techniquesOf(made).size(), size_t(c.techniques));
            EXPECT_EQ(account.bytes() - before, each * size_t(c.techniques));
            EXPECT_EQ(occurrences(out, "for all content"), 0u) << out;
        } else {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(occurrences(out, "for all content"), 1u) << out;
            EXPECT_NE(out.find(c.said), std::string::npos) << out;
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(account.bytes(), before);
    }
    account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    mosaic::testing::clearParticleScriptCaches();
}

// A technique's quota raised by the script after its system is made is
// charged where it is raised; past the account the old one is kept.
TEST_F(ScriptTechniques, AQuotaRaisedIsChargedWhereRaised) {
    const std::string path = scratch("raised.pu");
    std::ofstream(path) << "system raised\n{\n technique t\n {\n  visual_particle_quota 2\n"
                           "  renderer Billboard\n  {\n  }\n  emitter Point e\n  {\n  }\n }\n}\n";
    ContentAccount& account = ContentAccount::process();
    struct Case {
        unsigned int raised;
        size_t roomRecords;  // records' room beside what the system holds
        unsigned int kept;
    } cases[] = {
        {4, 2, 4},
        {5, 2, 2},
        {1000, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raised);
        const size_t before = account.bytes();
        PUParticleSystem3D* made = PUParticleSystem3D::create(path);
        ASSERT_NE(made, nullptr);
        made->retain();
        auto* technique = dynamic_cast<PUParticleSystem3D*>(made->getChildren().at(0));
        ASSERT_NE(technique, nullptr);
        const size_t record = technique->recordCost(true).bytes;
        const size_t held = account.bytes();
        account.setLimitForTesting(held + c.roomRecords * record);
        ::testing::internal::CaptureStdout();
        technique->setParticleQuota(c.raised);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(technique->getParticleQuota(), c.kept);
        EXPECT_EQ(account.bytes() - held, size_t(c.kept - 2) * record);
        EXPECT_EQ(occurrences(out, "for all content"), c.kept == c.raised ? 0u : 1u) << out;
        // Its first update takes what was charged, nothing more.
        const size_t charged = account.bytes();
        made->startParticleSystem();
        technique->update(0.1f);
        EXPECT_EQ(technique->getVisualCapacity(), size_t(c.kept));
        EXPECT_EQ(account.bytes(), charged);
        made->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(account.bytes(), before);
        account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    }
    mosaic::testing::clearParticleScriptCaches();
}

// A copy of a whole system, as a script's clone makes it, is charged its
// pools as the system was where it was made, and past the account there is
// no copy and one line.
TEST_F(ScriptTechniques, ACopyOfASystemIsChargedAsTheSystemWas) {
    const std::string path = scratch("copied.pu");
    std::ofstream(path) << "system copied\n{\n technique t\n {\n  visual_particle_quota 50\n"
                           "  renderer Billboard\n  {\n  }\n  emitter Point e\n  {\n  }\n }\n}\n";
    ContentAccount& account = ContentAccount::process();
    PUParticleSystem3D* first = PUParticleSystem3D::create(path);
    ASSERT_NE(first, nullptr);
    first->retain();
    auto* technique = dynamic_cast<PUParticleSystem3D*>(first->getChildren().at(0));
    ASSERT_NE(technique, nullptr);
    const size_t read = technique->copyCost().bytes;
    const size_t pool = 50 * technique->recordCost(true).bytes;
    const size_t held = account.bytes();
    PUParticleSystem3D* copy = first->clone();
    ASSERT_NE(copy, nullptr);
    copy->retain();
    const size_t charged = account.bytes() - held;
    EXPECT_EQ(charged, read + pool);
    // Its first update takes what was charged, nothing more.
    copy->startParticleSystem();
    auto* copied = dynamic_cast<PUParticleSystem3D*>(copy->getChildren().at(0));
    ASSERT_NE(copied, nullptr);
    copied->update(0.1f);
    EXPECT_EQ(copied->getVisualCapacity(), 50u);
    EXPECT_EQ(account.bytes() - held, charged);
    copy->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(account.bytes(), held);
    // Room for less than its technique, and for its technique but not its
    // pool: no copy either way, one line, nothing kept.
    for (const size_t room : {read / 2, read + pool / 2}) {
        SCOPED_TRACE(room);
        account.setLimitForTesting(held + room);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(first->clone(), nullptr);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(occurrences(out, "for all content"), 1u) << out;
        EXPECT_NE(out.find("a copy of particle system 'copied'"), std::string::npos) << out;
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(account.bytes(), held);
        account.setLimitForTesting(ContentLimits::kMaxProcessBytes);
    }
    first->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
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

INSTANTIATE_TEST_SUITE_P(Kinds, SceneContentSum, mosaic_params::ValuesIn(sumCases()), caseName);

// A heavy scene of each kind, at 1, 4 and 16 times the thresholds of a
// heavy frame, is drawn and updated whole every frame: the renderer gets
// every object's vertices, and every object's own update advances it.
struct FrameKind {
    const char* name;
    std::function<Node*(Scene*)> add;
    // What the object's update advances each frame; null for kinds that
    // have no update of their own.
    std::function<double(Node*)> progress;
    // How the scene's heavy line names the kind; null for kinds that do not
    // weigh their frames (the controls).
    const char* heavyWords;
};

void PrintTo(const FrameKind& kind, std::ostream* out) {
    *out << kind.name;
}

double slowestTechnique(Node* node) {
    auto* system = static_cast<PUParticleSystem3D*>(node);
    double least = system->getTimeElapsedSinceStart();
    for (Node* child : system->getChildren()) {
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child))
            least = std::min(least, double(technique->getTimeElapsedSinceStart()));
    }
    return least;
}

// A clipping node whose stencil is a draw node's square, clipping a sprite.
Node* addClipping(Scene* scene) {
    DrawNode* stencil = DrawNode::create();
    ClippingNode* made = stencil ? ClippingNode::create(stencil) : nullptr;
    Sprite* clipped = Sprite::createWithTexture(loadDefaultParticleTexture());
    if (!made || !clipped) return nullptr;
    stencil->drawSolidRect(Vec2(8, 8), Vec2(40, 40), Color4F(1, 1, 1, 1));
    clipped->setPosition(24, 24);
    made->addChild(clipped);
    scene->addChild(made);
    return made;
}

const std::vector<FrameKind>& frameKinds() {
    auto sized = [](Node* (*add)(Scene*, int), int units) {
        return [add, units](Scene* scene) { return add(scene, units); };
    };
    static const std::vector<FrameKind> kinds = {
        {"armature", sized(addArmature, 12),
         [](Node* n) {
             return double(static_cast<studio::Armature*>(n)->getAnimation()->getCurrentFrame());
         },
         "armatures"},
        {"skeleton", sized(addSkeleton, 12),
         [](Node* n) {
             return double(static_cast<skeletal::SkeletonRenderer*>(n)->getSkeleton()->time);
         },
         "skeletons"},
        {"particle_system", sized(addParticles, 400), slowestTechnique, "3D particle systems"},
        {"particle_system_2d", sized(addParticles2D, 400),
         [](Node* n) { return double(static_cast<ParticleSystem*>(n)->getElapsed()); },
         "2D particle systems"},
        {"label", sized(addLabel, 12), nullptr, "labels"},
        {"tmx_map", sized(addMap, 12), nullptr, "TMX layers"},
        {"sprite",
         [](Scene* scene) -> Node* {
             Sprite* made = Sprite::createWithTexture(loadDefaultParticleTexture());
             if (made) {
                 made->setPosition(32, 32);
                 scene->addChild(made);
             }
             return made;
         },
         nullptr, "sprites"},
        {"draw_node",
         [](Scene* scene) -> Node* {
             DrawNode* made = DrawNode::create();
             if (made) {
                 made->drawSolidRect(Vec2(8, 8), Vec2(40, 40), Color4F(1, 0, 0, 1));
                 scene->addChild(made);
             }
             return made;
         },
         nullptr, "draw nodes"},
        {"clipping_node", addClipping, nullptr, "clipping nodes' stencils"},
    };
    return kinds;
}

using FrameCase = std::tuple<FrameKind, int>;

class HeavySceneFrames : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        mosaic::testing::clearParticleScriptCaches();
        // The heavy line as if never said: heavy frames an earlier case drew
        // (any scene's) would hold back this case's line.
        FrameLoad::current().setThresholdsForTesting(FrameThresholds{});
        // Frames of a 60th of a second whatever the wall clock does, so
        // every update has time to advance by.
        harness.director()->setClock([this](struct timeval* out) {
            *out = now;
            return true;
        });
    }
    void TearDown() override {
        FrameLoad::current().setThresholdsForTesting(FrameThresholds{});
        if (harness.ok()) {
            harness.run(Scene::create(), 2);
            harness.director()->setClock(nullptr);
        }
        mosaic::testing::clearParticleScriptCaches();
    }

    void frame() {
        now.tv_usec += 16667;
        if (now.tv_usec >= 1000000) {
            now.tv_usec -= 1000000;
            ++now.tv_sec;
        }
        harness.step(1);
    }
    int64_t drawn() { return harness.director()->getRenderer()->getDrawnVertices(); }

    // Shows `count` objects of the kind for two frames (the first update
    // runs in the scene's second frame).
    std::vector<Node*> show(const FrameKind& kind, int count) {
        Scene* scene = Scene::create();
        std::vector<Node*> made;
        for (int i = 0; i < count; ++i) {
            if (Node* node = kind.add(scene)) made.push_back(node);
        }
        Director* director = harness.director();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        frame();
        return made;
    }

    mosaic::testing::SceneRenderHarness harness{64, 64};
    struct timeval now = {1, 0};
};

class HeavyScene : public HeavySceneFrames, public ::testing::WithParamInterface<FrameCase> {};

// The base number of objects that makes the thresholds: a scene at scale s
// holds s times as many.
constexpr int kAtThreshold = 2;

TEST_P(HeavyScene, EveryObjectIsDrawnAndUpdatedEveryFrame) {
    const FrameKind& kind = std::get<0>(GetParam());
    const int scale = std::get<1>(GetParam());

    // What one object weighs and draws, alone in a scene, in its third frame.
    ASSERT_EQ(show(kind, 1).size(), 1u);
    frame();
    const size_t vertices = FrameLoad::current().vertices();
    const size_t work = FrameLoad::current().work();
    const int64_t drawnByOne = drawn();
    ASSERT_GT(drawnByOne, 0) << "one " << kind.name << " drew nothing";
    if (kind.heavyWords) {
        ASSERT_GT(vertices, 0u) << "one " << kind.name << " weighed nothing";
    }

    // The thresholds are what kAtThreshold objects weigh (and half of one
    // more, so that a scene at them is not yet heavy).
    FrameThresholds narrowed;
    if (vertices) narrowed.vertices = vertices * kAtThreshold + vertices / 2;
    if (work) narrowed.work = work * kAtThreshold + work / 2;
    FrameLoad::current().setThresholdsForTesting(narrowed);

    // What each frame drew and which objects it left as they were, checked
    // once the log is no longer captured.
    const int count = kAtThreshold * scale;
    constexpr int kFrames = 3;
    int64_t drawnInFrame[kFrames] = {};
    std::vector<std::string> notUpdated;
    ::testing::internal::CaptureStdout();
    const std::vector<Node*> objects = show(kind, count);
    std::vector<double> last;
    if (kind.progress)
        for (Node* node : objects) last.push_back(kind.progress(node));
    for (int f = 0; f < kFrames; ++f) {
        frame();
        drawnInFrame[f] = drawn();
        for (size_t i = 0; i < last.size(); ++i) {
            const double now = kind.progress(objects[i]);
            if (!(now > last[i]))
                notUpdated.push_back(std::to_string(i) + " in frame " + std::to_string(f));
            last[i] = now;
        }
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(objects.size(), size_t(count));
    for (int f = 0; f < kFrames; ++f)
        EXPECT_EQ(drawnInFrame[f], drawnByOne * count)
            << "frame " << f << " of " << count << " objects";
    EXPECT_TRUE(notUpdated.empty())
        << notUpdated.size() << " times one of the " << count
        << " objects was not updated, the first object " << notUpdated.front();

    // Past the thresholds one line says the scene's frames are heavy and
    // what makes them so; at them, nothing.
    const size_t heavy = kind.heavyWords && scale > 1 ? 1u : 0u;
    EXPECT_EQ(occurrences(out, "frames are heavy"), heavy) << out;
    if (heavy) {
        EXPECT_NE(out.find(kind.heavyWords), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeavyScene,
                         ::testing::Combine(mosaic_params::ValuesIn(frameKinds()),
                                            mosaic_params::Values(1, 4, 16)),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return std::string(std::get<0>(info.param).name) + "_x" +
                                    std::to_string(std::get<1>(info.param));
                         });

// At the real thresholds, what each kind covers: a hundred views' worth of
// fill drawn by 2D particles (as sized that frame), nested clipping nodes'
// stencil clears or sprites scaled past the view, each with the scene's one
// line naming the kind.
struct FillKind {
    const char* name;
    std::function<void(Scene*)> add;
    const char* words;
};

void PrintTo(const FillKind& kind, std::ostream* out) {
    *out << kind.name;
}

class HeavyFill : public HeavySceneFrames, public ::testing::WithParamInterface<FillKind> {};

constexpr int kViews = 100;

// Sprites scaled past the view, each covering it, turned by `rotation`.
void addViewSprites(Scene* scene, float rotation) {
    for (int i = 0; i < kViews; ++i) {
        Sprite* made = Sprite::createWithTexture(loadDefaultParticleTexture());
        made->setPosition(32, 32);
        made->setScale(64);
        made->setRotation(rotation);
        scene->addChild(made);
    }
}

TEST_P(HeavyFill, AFrameCoveringManyViewsIsSaidWithItsKind) {
    const FillKind& kind = GetParam();
    ASSERT_LT(size_t(ContentLimits::kHeavyFrameScreens), size_t(kViews));
    FrameLoad::current().setThresholdsForTesting(FrameThresholds{});
    ::testing::internal::CaptureStdout();
    show({kind.name,
          [&kind](Scene* scene) {
              kind.add(scene);
              return scene;
          },
          nullptr, nullptr},
         1);
    frame();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Each quad covers at most the view: about a hundred views in all.
    EXPECT_NEAR(FrameLoad::current().screens(), double(kViews), kViews * 0.05);
    EXPECT_EQ(occurrences(out, "frames are heavy"), 1u) << out;
    EXPECT_NE(out.find(std::string("screens of fill (past 64: ") + kind.words), std::string::npos)
        << out;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HeavyFill,
    mosaic_params::Values(FillKind{"particles_2d",
                               [](Scene* scene) {
                                   // Sized by the script, not its file: a
                                   // quarter of the 64 x 64 view each.
                                   auto* made = static_cast<ParticleSystemQuad*>(
                                       addParticles2D(scene, 4 * kViews));
                                   made->setStartSize(32);
                                   made->setEndSize(32);
                               },
                               "2D particle systems"},
                      FillKind{"nested_clipping",
                               [](Scene* scene) {
                                   Node* parent = scene;
                                   for (int i = 0; i < kViews; ++i) {
                                       DrawNode* stencil = DrawNode::create();
                                       stencil->drawDot(Vec2(32, 32), 1, Color4F(1, 1, 1, 1));
                                       ClippingNode* clip = ClippingNode::create(stencil);
                                       parent->addChild(clip);
                                       parent = clip;
                                   }
                               },
                               "clipping nodes' stencils"},
                      FillKind{"scaled_sprites", [](Scene* scene) { addViewSprites(scene, 0); },
                               "sprites"},
                      // A quarter turn: the cover is all in the transform's
                      // cross terms.
                      FillKind{"rotated_sprites", [](Scene* scene) { addViewSprites(scene, 90); },
                               "sprites"}),
    [](const ::testing::TestParamInfo<FillKind>& info) { return std::string(info.param.name); });

// A heavy object shown every other frame keeps the scene heavy in the
// large: one line in 60 frames, not one for each time it comes back.
TEST_F(HeavyScene, AHeavyObjectThatBlinksIsSaidOnce) {
    ASSERT_EQ(show(frameKinds()[3], 1).size(), 1u);
    frame();
    const size_t one = FrameLoad::current().vertices();
    ASSERT_GT(one, 0u);
    FrameThresholds narrowed;
    narrowed.vertices = one + one / 2;  // two systems are heavy, one is not
    FrameLoad::current().setThresholdsForTesting(narrowed);
    ::testing::internal::CaptureStdout();
    const std::vector<Node*> both = show(frameKinds()[3], 2);
    ASSERT_EQ(both.size(), 2u);
    for (int f = 0; f < 60; ++f) {
        both[1]->setVisible(f % 2 == 0);
        frame();
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(out, "frames are heavy"), 1u) << out;
}

// At the real thresholds too: a map layer of four heavy frames' vertices
// (512 x 512 tiles, a quad each) is drawn whole, with the scene's one line.
TEST_F(HeavyScene, AMapOfFourHeavyFramesIsDrawnWhole) {
    constexpr int kSide = 512;
    constexpr size_t kTiles = size_t(kSide) * kSide;
    ASSERT_EQ(kTiles * 4, ContentLimits::kHeavyFrameVertices * 4);
    std::string cells;
    cells.reserve(kTiles * 2);
    for (size_t i = 0; i < kTiles; ++i) cells += i ? ",1" : "1";
    const std::string side = std::to_string(kSide);
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"" + side + "\" height=\"" + side +
        "\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" "
        "tileheight=\"8\"><image source=\"tiles.png\"/></tileset><layer name=\"ground\" width=\"" +
        side + "\" height=\"" + side + "\"><data encoding=\"csv\">" + cells +
        "</data></layer></map>";
    Scene* scene = Scene::create();
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, std::string(MOSAIC_FIXTURES_DIR) + "/tmx");
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    ::testing::internal::CaptureStdout();
    harness.run(scene, 3);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(FrameLoad::current().vertices(), kTiles * 4);
    EXPECT_EQ(drawn(), int64_t(kTiles) * 6) << "the renderer draws six indices a tile";
    EXPECT_EQ(occurrences(out, "frames are heavy"), 1u) << out;
    EXPECT_NE(out.find("TMX layers 1048576"), std::string::npos) << out;
}

// And a label of the most letters a label holds, four heavy frames'
// vertices and six of work, drawn whole.
TEST_F(HeavyScene, ALabelOfTheMostLettersIsDrawnWhole) {
    constexpr size_t kLetters = 262144;
    ASSERT_LE(kLetters, ContentLimits::kMaxLabelGlyphs);
    ASSERT_EQ(kLetters * 4, ContentLimits::kHeavyFrameVertices * 4);
    Scene* scene = Scene::create();
    ASSERT_NE(addLabel(scene, int(kLetters)), nullptr);
    ::testing::internal::CaptureStdout();
    harness.run(scene, 3);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(FrameLoad::current().vertices(), kLetters * 4);
    EXPECT_EQ(drawn(), int64_t(kLetters) * 6) << "the renderer draws six indices a letter";
    EXPECT_EQ(occurrences(out, "frames are heavy"), 1u) << out;
    EXPECT_NE(out.find("labels 52428800"), std::string::npos) << out;
}

}  // namespace scene_content_sum_test
}  // namespace mosaic
