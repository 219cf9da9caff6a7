#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <string>

#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/foundation/Director.h"
#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/renderers/PUBeamRender.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/renderers/PUParticle3DBoxRender.h"
#include "engine/particle3d/renderers/PUParticle3DModelRender.h"
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUSystemBudget.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/renderers/PURibbonTrail.h"
#include "engine/particle3d/renderers/PURibbonTrailRender.h"
#include "engine/particle3d/renderers/PUSphereRender.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace pu_particle_script_run_test {

using namespace mosaic;

std::string fixture(const std::string& name) { return std::string(MOSAIC_FIXTURES_DIR) + "/particle3d/" + name; }

// The hand-written scripts, played frame by frame in a headless view with a
// clock that advances exactly 0.05 s a frame and a pinned random source.
class ScriptRunTest : public ::testing::Test {
protected:
    explicit ScriptRunTest(int width = 64, int height = 64) : harness{width, height} {}

    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        mosaic::testing::pinDirectorClock(harness, _micros);
        FileUtils::getInstance()->addSearchPath(MOSAIC_FIXTURES_DIR);
        mosaic::testing::clearParticleScriptCaches();
    }
    void TearDown() override {
        if (harness.ok()) harness.director()->setClock(nullptr);
        safeRelease(system);
        mosaic::testing::clearParticleScriptCaches();
    }

    // Loads the script, shows it through a camera at (0, 1, 12), and starts it
    // between two frames so that every update it sees is 0.05 s long.
    void load(const std::string& script) { loadPath(fixture("scripts/" + script)); }
    void loadPath(const std::string& path, const Vec3& eye = Vec3(0, 1, 12), const Vec3& centre = Vec3(0, 1, 0)) {
        system = PUParticleSystem3D::create(path);
        ASSERT_NE(system, nullptr) << path;
        system->retain();
        Scene* scene = Scene::create();
        Camera* camera = Camera::createPerspective(60.0f, 1.0f, 0.5f, 400.0f);
        _camera = camera;
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(eye);
        camera->lookAt(centre, Vec3(0, 1, 0));
        scene->addChild(camera);
        scene->addChild(system);
        system->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        harness.run(scene, 1);
        system->startParticleSystem();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            _micros += 50000;
            harness.step(1);
        }
    }
    PUParticleSystem3D* technique(size_t index = 0) const {
        size_t seen = 0;
        for (Node* child : system->getChildren()) {
            auto* found = dynamic_cast<PUParticleSystem3D*>(child);
            if (found && seen++ == index) return found;
        }
        return nullptr;
    }
    // Pixels clearly brighter than the black clear colour.
    int litPixels() const {
        int lit = 0;
        for (int y = 0; y < harness.height(); ++y) {
            for (int x = 0; x < harness.width(); ++x) {
                const auto c = harness.pixel(x, y);
                if (c[0] + c[1] + c[2] > 60) ++lit;
            }
        }
        return lit;
    }
    template <typename T>
    T* renderOf(PUParticleSystem3D* t) const {
        return t ? dynamic_cast<T*>(t->getRender()) : nullptr;
    }

    // Every technique's live particles, those of the copies they carry included.
    int aliveInAll() const {
        int alive = 0;
        for (Node* child : system->getChildren()) {
            if (auto* t = dynamic_cast<PUParticleSystem3D*>(child)) alive += t->getAliveParticleCount();
        }
        return alive;
    }

    mosaic::testing::SceneRenderHarness harness;
    mosaic::testing::PinnedRand random{{0x40000000, 0x10000000, 0x60000000}};
    PUParticleSystem3D* system = nullptr;
    Camera* _camera = nullptr;
    int64_t _micros = 1000000;
};

TEST_F(ScriptRunTest, FireEmitsOneAFrameAndKeepsTwentyAlive) {
    load("fire.pu");
    PUParticleSystem3D* flames = technique();
    ASSERT_NE(flames, nullptr);
    EXPECT_EQ(flames->getName(), "flames");
    EXPECT_EQ(flames->getParticleQuota(), 40u);
    EXPECT_EQ(flames->getMaterialName(), "fire_mat");
    EXPECT_EQ(flames->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    auto* render = renderOf<PUParticle3DQuadRender>(flames);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getTextureFile(), fixture("textures/flare.png"));
    EXPECT_NE(render->getTexture(), nullptr) << "the material's texture loads from the textures folder";

    frames(10);
    EXPECT_EQ(flames->getAliveParticleCount(), 10);
    frames(20);
    // Each particle lives through 20 updates of 0.05 s (1.02 s) and expires at the 21st.
    EXPECT_EQ(flames->getAliveParticleCount(), 20);
    EXPECT_GT(litPixels(), 20);

    // A stopped technique emits nothing; the live ones age out, then it halts.
    system->stopParticleSystem();
    frames(10);
    EXPECT_EQ(flames->getAliveParticleCount(), 10);
    frames(10);
    EXPECT_EQ(flames->getAliveParticleCount(), 0);
    frames(1);
    EXPECT_FALSE(flames->isPrepared()) << "an empty stopped technique halts";
}

TEST_F(ScriptRunTest, ARestartReleasesTheParticlesAndEmitsAgain) {
    load("fire.pu");
    PUParticleSystem3D* flames = technique();
    frames(5);
    ASSERT_EQ(flames->getAliveParticleCount(), 5);
    system->startParticleSystem();
    EXPECT_EQ(flames->getAliveParticleCount(), 0);
    frames(3);
    EXPECT_EQ(flames->getAliveParticleCount(), 3);
}

TEST_F(ScriptRunTest, SmokeTrailDrawsRibbonsBehindItsPuffs) {
    load("smoke_trail.pu");
    PUParticleSystem3D* puffs = technique();
    ASSERT_NE(puffs, nullptr);
    auto* render = renderOf<PURibbonTrailRender>(puffs);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getMaxChainElements(), 8u);
    frames(20);
    // Rate 10 at 0.05 s: a puff on every second frame, none old enough to expire.
    EXPECT_EQ(puffs->getAliveParticleCount(), 10);
    ASSERT_NE(render->getTrail(), nullptr);
    EXPECT_EQ(render->getTrail()->getNumberOfTrackedNodes(), 10u);
    EXPECT_GT(litPixels(), 20);
    // Each restart frees the trails while the particles are released.
    system->startParticleSystem();
    frames(4);
    EXPECT_EQ(puffs->getAliveParticleCount(), 2);
    EXPECT_EQ(render->getTrail()->getNumberOfTrackedNodes(), 2u);
}

TEST_F(ScriptRunTest, BallsBounceOffTheFloor) {
    load("bounce.pu");
    PUParticleSystem3D* balls = technique();
    ASSERT_NE(balls, nullptr);
    frames(4);
    ASSERT_EQ(balls->getAliveParticleCount(), 3) << "a forced emission emits the rate once";
    // Spread over the first frame: 0, 1/60 and 1/30 s down the path, then 0.5 a frame.
    const auto& live = balls->getParticlePool().getActiveDataList();
    for (Particle3D* item : live) EXPECT_LT(static_cast<PUParticle3D*>(item)->direction.y, 0.0f);
    frames(1);
    const float expected[3] = {-1.0f, -1.0f - 1.0f / 6, -1.0f - 1.0f / 3};
    int i = 0;
    for (Particle3D* item : live) {
        auto* particle = static_cast<PUParticle3D*>(item);
        EXPECT_NEAR(particle->direction.y, 10.0f, 1e-3f) << "ball " << i;
        EXPECT_NEAR(particle->position.y, expected[i], 1e-3f) << "ball " << i;
        ++i;
    }
    frames(4);
    EXPECT_EQ(balls->getAliveParticleCount(), 3);
    EXPECT_GT(litPixels(), 20);
    EXPECT_NE(renderOf<PUSphereRender>(balls), nullptr);
}

TEST_F(ScriptRunTest, AnObserverSwitchesOnTheSecondEmitter) {
    load("spawn.pu");
    PUParticleSystem3D* sparks = technique();
    ASSERT_NE(sparks, nullptr);
    frames(12);
    // Only the first emitter: frames 2, 4, ..., 12. The observer fires in frame 12
    // (0.55 s have passed), after that frame's emission.
    EXPECT_EQ(sparks->getAliveParticleCount(), 6);
    frames(1);
    EXPECT_EQ(sparks->getAliveParticleCount(), 7);
    frames(7);
    EXPECT_EQ(sparks->getAliveParticleCount(), 6 + 4 + 8);
    EXPECT_NE(renderOf<PUParticle3DBoxRender>(sparks), nullptr);
    EXPECT_GT(litPixels(), 20);
}

TEST_F(ScriptRunTest, BeamsAndModelsDrawToo) {
    load("beam.pu");
    PUParticleSystem3D* bolts = technique();
    ASSERT_NE(renderOf<PUBeamRender>(bolts), nullptr);
    EXPECT_EQ(renderOf<PUBeamRender>(bolts)->getNumberOfSegments(), 3u);
    frames(10);
    EXPECT_EQ(bolts->getAliveParticleCount(), 4) << "the quota of 4 caps the emission";
    EXPECT_GT(litPixels(), 10);
}

TEST_F(ScriptRunTest, ModelsDrawForEveryParticle) {
    load("entity.pu");
    PUParticleSystem3D* shards = technique();
    auto* render = renderOf<PUParticle3DModelRender>(shards);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getModelFile(), "3d/models/triangle.c3b");
    frames(6);
    EXPECT_EQ(shards->getAliveParticleCount(), 6);
    EXPECT_EQ(render->getSprites().size(), 6u) << "one sprite per quota slot";
    EXPECT_GT(litPixels(), 10);
    // The particle colour tints its sprite, each channel truncated to a byte.
    auto* first = static_cast<PUParticle3D*>(shards->getParticlePool().getActiveDataList().front());
    first->colour.set(1.0f, 0.5f, 0.0f, 0.25f);
    frames(1);
    Sprite3D* sprite = render->getSprites().front();
    EXPECT_EQ(sprite->getColor(), Color3B(255, 127, 0));
    EXPECT_EQ(sprite->getOpacity(), 63);
    EXPECT_EQ(sprite->getCameraMask(), shards->getCameraMask());
}

// The emitter places every spark on the model's surface, and the frame
// shows them there: lit pixels right of the screen's centre only, where the
// quad from x = 0 to 4 is seen from the camera on the z axis.
TEST_F(ScriptRunTest, MeshSurfaceSparksDrawOnTheModel) {
    unsigned int state = 12345u;
    PURandom::setRandSource([&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 1) & 0x7fffffffu);
    });
    load("mesh_surface.pu");
    PUParticleSystem3D* sparks = technique();
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(renderOf<PUParticle3DQuadRender>(sparks), nullptr);
    frames(4);
    ASSERT_EQ(sparks->getAliveParticleCount(), 80) << "400 a second for four 0.05 s frames";
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (Particle3D* item : sparks->getParticlePool().getActiveDataList()) {
        const Vec3& p = item->position;
        EXPECT_NEAR(p.z, 0.0f, 1e-4f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_GE(minX, -1e-4f);
    EXPECT_LE(maxX, 4.0001f);
    EXPECT_GE(minY, -1e-4f);
    EXPECT_LE(maxY, 4.0001f);
    EXPECT_GT(maxX - minX, 2.0f) << "spread over the surface, not one point";
    EXPECT_GT(maxY - minY, 2.0f);

    // The quad's far edge (x = 4) is about 18 pixels right of the centre.
    int right = 0, farRight = 0, left = 0;
    for (int y = 0; y < harness.height(); ++y) {
        for (int x = 0; x < harness.width(); ++x) {
            const auto c = harness.pixel(x, y);
            if (c[0] + c[1] + c[2] <= 60) continue;
            if (x >= harness.width() / 2 - 1) ++right;
            else ++left;
            if (x >= harness.width() / 2 + 10) ++farRight;
        }
    }
    EXPECT_GT(right, 60);
    EXPECT_GT(farRight, 10) << "sparks across the quad, not only at its corner";
    EXPECT_EQ(left, 0);
}

TEST_F(ScriptRunTest, TheCompiledScriptIsReusedByASecondSystem) {
    load("fire.pu");
    PUParticleSystem3D* second = PUParticleSystem3D::create(fixture("scripts/fire.pu"));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->getChildrenCount(), 1u);
    EXPECT_NE(second->getChildren().front(), technique());
}

// A script written on Linux (LF) or Windows (CR LF) with comments at line
// ends: the line after each comment is a line of its own.
TEST_F(ScriptRunTest, CommentsAtLineEndsLeaveTheNextLinesTheirOwn) {
    const std::string root = std::string(MOSAIC_TEST_TMP_DIR) + "/pu-comments-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(root + "scripts");
    for (const std::string eol : {"\n", "\r\n"}) {
        const std::string name = root + "scripts/" + (eol == "\n" ? "lf.pu" : "crlf.pu");
        std::ofstream(name, std::ios::binary)
            << "system s // the system" << eol << "{" << eol << "    technique t // one" << eol << "    {" << eol
            << "        visual_particle_quota 10 // note" << eol << "        emitter Point // sparks" << eol
            << "        {" << eol << "            emission_rate 20 // a second" << eol << "        }" << eol
            << "    }" << eol << "}" << eol;
        PUParticleSystem3D* loaded = PUParticleSystem3D::create(name);
        ASSERT_NE(loaded, nullptr) << name;
        ASSERT_EQ(loaded->getChildrenCount(), 1u) << name;
        auto* t = dynamic_cast<PUParticleSystem3D*>(loaded->getChildren().front());
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->getName(), "t") << name;
        EXPECT_EQ(t->getParticleQuota(), 10u) << name;
        ASSERT_EQ(t->getEmitters().size(), 1u) << name;
        EXPECT_EQ(t->getEmitters()[0]->getEmitterType(), "Point") << name;
    }
    std::filesystem::remove_all(root);
}

TEST_F(ScriptRunTest, AMaterialFolderIsWalkedOncePerRun) {
    const std::string root = std::string(MOSAIC_TEST_TMP_DIR) + "/pu-folders-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(root + "scripts");
    std::filesystem::create_directories(root + "materials");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(root + name) << text; };
    const std::string script = "system s\n{\n technique t\n {\n }\n}\n";
    write("scripts/a.pu", script);
    write("scripts/b.pu", script);
    write("materials/one.material", "material one\n{\n}\n");
    // The game's folder: a file outside every root reaches no folder but its own.
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->addSearchPath(root, true);
    ASSERT_NE(PUParticleSystem3D::create(root + "scripts/a.pu"), nullptr);
    EXPECT_NE(PUMaterialCache::Instance()->getMaterial("one"), nullptr);
    write("materials/two.material", "material two\n{\n}\n");
    ASSERT_NE(PUParticleSystem3D::create(root + "scripts/b.pu"), nullptr);
    EXPECT_EQ(PUMaterialCache::Instance()->getMaterial("two"), nullptr) << "the folder was walked again";
    files->setSearchPaths(searchPaths);
    std::filesystem::remove_all(root);
}

struct HostileCase {
    const char* file;
    bool loads;
    const char* message;
};

class HostileScripts : public ScriptRunTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileScripts, GiveClearMessagesAndRunWithoutHarm) {
    const HostileCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    PUParticleSystem3D* loaded = PUParticleSystem3D::create(fixture(std::string("hostile/") + c.file));
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded != nullptr, c.loads) << c.file;
    if (*c.message) {
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
    if (!loaded) return;
    system = loaded;
    system->retain();
    ::testing::internal::CaptureStdout();
    system->startParticleSystem();
    for (int i = 0; i < 4; ++i) {
        mosaic::testing::stepTechniques(system, 0.05f);
        system->visit(harness.director()->getRenderer(), Mat4(), 0);
    }
    printed += ::testing::internal::GetCapturedStdout();
    system->stopParticleSystem();
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileScripts,
    mosaic_params::Values(HostileCase{"truncated.pu", true, ""},
                      HostileCase{"unterminated_quote.pu", true, "unterminated_quote.pu:9: a quoted text opened on line 5"},
                      HostileCase{"wrapping_counts.pu", true, "wrapping_counts.pu:7: emitted_emitter_quota 4294967296 is not a count from 0 to 65535"},
                      HostileCase{"deep_nesting.pu", true, "expected at most 200 nested blocks"},
                      HostileCase{"not_a_script.pu", true, ""},
                      HostileCase{"stray_braces.pu", false, "stray_braces.pu:3: malformed particle script"},
                      HostileCase{"missing.pu", false, ""}),
    [](const ::testing::TestParamInfo<HostileCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// A misspelled component type, a misspelled property and a block never
// closed are each named once with the file and line, and the rest of the
// script still makes the system: the right emitter rate and affector.
TEST_F(ScriptRunTest, ScriptFaultsAreNamedOnceAndTheRestLoads) {
    const std::string path = fixture("faults/misspelled_and_unclosed.pu");
    ::testing::internal::CaptureStdout();
    loadPath(path);
    PUParticleSystem3D* again = PUParticleSystem3D::create(path);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(again, nullptr) << printed;
    for (const std::string& line : {path + ":20: unknown affector type LinearFroce; the block is ignored\n",
                                    path + ":15: unknown property emission_rat in emitter Point; the line is ignored\n",
                                    path + ":5: this { is not closed; the block ends at the end of the file\n"}) {
        const size_t at = printed.find(line);
        EXPECT_NE(at, std::string::npos) << "no line " << line << "in\n" << printed;
        if (at != std::string::npos) {
            EXPECT_EQ(printed.find(line, at + 1), std::string::npos) << "named twice: " << line;
        }
    }
    EXPECT_EQ(printed.find(":7: this {"), std::string::npos) << "the technique's block is closed\n" << printed;

    PUParticleSystem3D* t = technique(0);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->getEmitters().size(), 1u);
    ASSERT_NE(t->getEmitters()[0]->getDynEmissionRate(), nullptr);
    EXPECT_FLOAT_EQ(t->getEmitters()[0]->getDynEmissionRate()->getValue(0.0f), 80.0f);
    EXPECT_EQ(t->getAffector("wrong"), nullptr);
    ASSERT_NE(t->getAffector("right"), nullptr);
    EXPECT_EQ(t->getAffector("right")->getAffectorType(), "LinearForce");
    frames(10);
    EXPECT_GT(t->getAliveParticleCount(), 0);
}

TEST_F(ScriptRunTest, WrappingCountsAreRefusedAndLongChainsAreMade) {
    ::testing::internal::CaptureStdout();
    system = PUParticleSystem3D::create(fixture("hostile/wrapping_counts.pu"));
    ASSERT_NE(system, nullptr);
    system->retain();
    std::string printed = ::testing::internal::GetCapturedStdout();
    PUParticleSystem3D* t = technique(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getParticleQuota(), 500u);
    EXPECT_EQ(t->getEmittedEmitterQuota(), 50u);
    EXPECT_EQ(t->getEmittedSystemQuota(), 10u);
    EXPECT_EQ(renderOf<PUParticle3DQuadRender>(t)->getTextureCoordsRows(), 1);
    EXPECT_NE(printed.find("wrapping_counts.pu:12: texture_coords_columns -3 is not a count"), std::string::npos) << printed;
    auto* beam = renderOf<PUBeamRender>(technique(1));
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->getNumberOfSegments(), 2u);
    EXPECT_EQ(beam->getMaxChainElements(), 10u);
    ::testing::internal::CaptureStdout();
    system->startParticleSystem();
    for (int i = 0; i < 5; ++i) {
        mosaic::testing::stepTechniques(system, 0.05f);
        system->visit(harness.director()->getRenderer(), Mat4(), 0);
    }
    printed = ::testing::internal::GetCapturedStdout();
    // 12000 beams of 10 elements and 9000 trails of 20 are more than one
    // system draws a frame: the beams are cut to what it may (20 vertices
    // each), the trails that come after them get nothing, and neither
    // renderer makes more chains than its technique has records.
    EXPECT_EQ(printed.find("16-bit"), std::string::npos) << printed;
    EXPECT_NE(printed.find("technique 'u' passes the 65536 vertices drawn a frame"), std::string::npos)
        << printed;
    const size_t billboardVertices = 4 * technique(0)->getVisualCapacity();
    EXPECT_EQ(technique(1)->getVisualCapacity(), (PUSystemBudget::kMaxFrameVertices - billboardVertices) / 20);
    EXPECT_GE(technique(1)->getAliveParticleCount(), 1);
    ASSERT_NE(beam->getBillboardChain(), nullptr);
    EXPECT_EQ(beam->getBillboardChain()->getNumberOfChains(), technique(1)->getVisualCapacity());
    auto* trail = renderOf<PURibbonTrailRender>(technique(2));
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->getTrail(), nullptr);
    EXPECT_EQ(trail->getTrail()->getNumberOfChains(), technique(2)->getVisualCapacity());
    EXPECT_EQ(technique(2)->getVisualCapacity(), 0u);
    system->stopParticleSystem();
}

// A trail renderer follows its particles once a frame, however many there
// are: its trails fade a step after half a second of play, not after half a
// second's worth of particle updates.
TEST_F(ScriptRunTest, TrailsAdvanceOnceAFrameWhateverTheParticles) {
    PURibbonTrail::resetFadeClock();
    load("many_trails.pu");
    auto* render = renderOf<PURibbonTrailRender>(technique());
    ASSERT_NE(render, nullptr);
    // The colour of the oldest element of every live particle's trail.
    auto tails = [&]() {
        std::vector<Vec4> colours;
        PURibbonTrail* trail = render->getTrail();
        if (!trail) return colours;
        for (Particle3D* item : technique()->getParticlePool().getActiveDataList()) {
            auto* data = static_cast<PURibbonTrailVisualData*>(static_cast<PUParticle3D*>(item)->visualData);
            const size_t count = data ? trail->getNumChainElements(data->index) : 0;
            if (count >= 2) colours.push_back(trail->getChainElement(data->index, count - 1).colour);
        }
        return colours;
    };
    frames(4);
    ASSERT_EQ(technique()->getAliveParticleCount(), 40);
    std::vector<Vec4> colours = tails();
    ASSERT_EQ(colours.size(), 40u);
    for (const Vec4& colour : colours) EXPECT_FLOAT_EQ(colour.x, 1.0f) << "faded after 0.2 s";
    frames(8);
    colours = tails();
    ASSERT_EQ(colours.size(), 40u);
    for (const Vec4& colour : colours) EXPECT_LT(colour.x, 1.0f) << "not faded after 0.6 s";
    system->stopParticleSystem();
}

// The beams of a technique moved to (100, 50, 0) run from there to the
// markers a billboard technique draws at the same particles.
TEST_F(ScriptRunTest, BeamsJoinTheTechniqueToItsParticlesWhereverItIs) {
    loadPath(fixture("hostile/particle3d_beam_offset.pu"), Vec3(105, 55, 70), Vec3(105, 55, 0));
    // The beams glide towards their straight line a step each frame.
    frames(120);
    ASSERT_EQ(aliveInAll(), 6);
    // The brightest of the pixels within one pixel of the world point, per channel.
    auto around = [&](const Vec3& world) {
        const Vec2 at = _camera->projectGL(world);
        const Size win = harness.director()->getWinSize();
        const int x = int(at.x * harness.width() / win.width);
        const int y = int(at.y * harness.height() / win.height);
        mosaic::testing::Rgba most{0, 0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const auto c = harness.pixel(std::clamp(x + dx, 0, harness.width() - 1),
                                             std::clamp(y + dy, 0, harness.height() - 1));
                for (int i = 0; i < 4; ++i) most[i] = std::max(most[i], c[i]);
            }
        }
        return most;
    };
    const Vec3 technique(100, 50, 0);
    const Vec3 ends[3] = {Vec3(0, 40, 0), Vec3(40, 0, 0), Vec3(-30, -30, 0)};
    for (const Vec3& end : ends) {
        const auto marker = around(technique + end);
        EXPECT_GT(marker[0], 150) << "the red marker at (" << end.x << ", " << end.y << ")";
        for (float along : {0.25f, 0.5f, 0.75f}) {
            const auto beam = around(technique + end * along);
            EXPECT_GT(beam[1], 150) << "the white beam " << along << " of the way to (" << end.x << ", " << end.y
                                    << ")";
        }
    }
    system->stopParticleSystem();
}

// The scripts that once crashed, froze or ran the machine out of memory,
// each run in a process of its own with bounded time and memory, so that a
// fault fails its case and takes nothing else down.
struct ReproducerCase {
    const char* file;
    int minAlive;          // live particles in all, the carried copies' included
    int minCopies;         // carried copies in use in the first technique
    int minLit;            // lit pixels of the last frame
    const char* message;   // printed while loading or running, when set
    int frames = 300;
    // The whole run's time, past which a frozen or slow update ends it.
    unsigned int seconds = 60;
};

// A child's memory may not pass this (resident) or four times it (address
// space). The sanitizer's red zones about double what the records take.
// Its time may not pass a case's seconds times the build's slowdown: the
// sanitizers' unoptimised build runs the heavy cases some ten times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kChildMemoryLimit = 3L << 30;
constexpr unsigned int kSlowdown = 10;
#else
constexpr long kChildMemoryLimit = 1L << 30;
constexpr unsigned int kSlowdown = 1;
#endif

long residentBytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * ::sysconf(_SC_PAGESIZE);
}

class Reproducers : public ScriptRunTest, public ::testing::WithParamInterface<ReproducerCase> {
protected:
    explicit Reproducers(int width = 64, int height = 64) : ScriptRunTest(width, height) {}

    [[noreturn]] void runBounded(const ReproducerCase& c) {
#if !defined(__SANITIZE_ADDRESS__)
        // The sanitizer's shadow memory needs an address space of its own size.
        const rlimit space{4 * kChildMemoryLimit, 4 * kChildMemoryLimit};
        ::setrlimit(RLIMIT_AS, &space);
#endif
        // A run takes a few seconds; a frozen or slow update ends here.
        ::alarm(c.seconds * kSlowdown);
        std::thread([] {
            for (;;) {
                if (residentBytes() > kChildMemoryLimit) {
                    std::fprintf(stderr, "more than %ld MB resident\n", kChildMemoryLimit >> 20);
                    std::_Exit(5);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }).detach();
        ::testing::internal::CaptureStdout();
        system = PUParticleSystem3D::create(fixture(std::string("hostile/") + c.file));
        if (!system) std::_Exit(2);
        system->retain();
        Scene* scene = Scene::create();
        Camera* camera =
            Camera::createPerspective(60.0f, float(harness.width()) / float(harness.height()), 0.5f, 400.0f);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(0, 1, 12));
        camera->lookAt(Vec3(0, 1, 0), Vec3(0, 1, 0));
        scene->addChild(camera);
        scene->addChild(system);
        system->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        harness.run(scene, 1);
        system->startParticleSystem();
        // The first frame prepares the pools; the frames after it update them.
        // Printed to tell a slow case, not checked: the budget bounds the work.
        double preparing = 0.0, slowest = 0.0;
        for (int i = 0; i < c.frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            frames(1);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (i == 0 ? preparing : slowest) = std::max(i == 0 ? preparing : slowest, ms);
        }
        const std::string printed = ::testing::internal::GetCapturedStdout();
        int copies = 0;
        if (PUParticleSystem3D* first = technique(0)) {
            for (auto& entry : first->getEmittedSystemParticlePool()) copies += int(entry.second.activeCount());
        }
        const int alive = aliveInAll();
        const int lit = litPixels();
        std::fprintf(stderr, "alive %d, copies %d, lit %d, peak %ld MB, first frame %.1f ms, slowest after %.1f ms\n%s",
                     alive, copies, lit, residentBytes() >> 20, preparing, slowest, printed.c_str());
        if (alive < c.minAlive || copies < c.minCopies) std::_Exit(3);
        if (lit < c.minLit) std::_Exit(4);
        if (*c.message && printed.find(c.message) == std::string::npos) std::_Exit(6);
        if (PUParticleSystem3D* first = technique(0)) {
            const PUSystemBudget& budget = first->getBudget();
            if (budget.records() > PUSystemBudget::kMaxRecords || budget.copies() > PUSystemBudget::kMaxCopies ||
                budget.bytes() > PUSystemBudget::kMaxBytes || budget.visits() > PUSystemBudget::kMaxVisits ||
                budget.vertices() > PUSystemBudget::kMaxFrameVertices) {
                std::_Exit(7);
            }
        }
        std::_Exit(0);
    }
};

TEST_P(Reproducers, RunThreeHundredFramesInBoundedTimeAndMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runBounded(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, Reproducers,
    mosaic_params::Values(
        ReproducerCase{"particle3d_technique_emits_itself.pu", 0, 10, 0,
                       "particle system 'rec1': technique 'a' is a copy carried 2 deep"},
        ReproducerCase{"particle3d_onexpire_placement_loop.pu", 1, 0, 0, ""},
        ReproducerCase{"particle3d_nested_quotas_4G.pu", 100, 10, 0,
                       "particle system 'hugenest': technique 'b' passes the 1048576 particle records"},
        ReproducerCase{"particle3d_beam_offset.pu", 6, 0, 0, ""},
        // More than the 40 sparks of the script's own technique: the copies draw theirs.
        ReproducerCase{"self_emitting_drawn.pu", 100, 4, 20, "technique 'a' is a copy carried 2 deep"},
        ReproducerCase{"mutual_emitting_drawn.pu", 100, 4, 20, "technique 'a' is a copy carried 2 deep"},
        // A fraction of life below 0 once read the path follower's and the
        // curve's splines far before their points.
        ReproducerCase{"particle3d_path_follower_negative_life.pu", 0, 0, 0, "", 20, 8},
        ReproducerCase{"particle3d_path_follower_doscale_growth.pu", 1, 0, 0, "", 20, 8},
        ReproducerCase{"particle3d_curved_spline_negative_fraction.pu", 1, 0, 0, "", 20, 8},
        // What the quotas multiply: clones per record, clones per copy,
        // calls per particle, an emitter clone per record. Each is cut where
        // it is prepared, with a line, and what was granted still plays.
        ReproducerCase{"particle3d_behaviour_templates_times_quota.pu", 5, 0, 0,
                       "particle system 's': technique 't' passes the 512 MB one system may prepare; "
                       "its visual_particle_quota 65535 is cut to", 20, 8},
        ReproducerCase{"particle3d_copies_times_components.pu", 1, 50, 0,
                       "particle system 'copies': technique 'a' passes the", 20, 8},
        ReproducerCase{"particle3d_particles_times_affectors.pu", 100, 0, 0,
                       "particle system 'comps': technique 't' passes the 4194304 component calls of an update "
                       "one system may prepare; its visual_particle_quota 65535 is cut to", 20, 8},
        ReproducerCase{"particle3d_emitted_emitter_records.pu", 1, 0, 0,
                       "particle system 's': technique 't' passes the", 20, 8},
        // What the renderers draw: chain elements times records, and copies
        // that each draw their own. Held to the vertices one system draws a
        // frame, with a line, and what fits is drawn.
        ReproducerCase{"particle3d_beam_elements_times_quota.pu", 1, 0, 1,
                       "particle system 'wide_beam': technique 't' passes the 65536 vertices drawn a frame "
                       "one system may prepare; its visual_particle_quota 60000 is cut to 1 ", 20, 8},
        // The copy's beams follow its carrier out of this camera's sight.
        ReproducerCase{"particle3d_copies_carry_long_beams.pu", 16, 1, 0,
                       "particle system 'carried': technique 'inner' passes the 65536 vertices drawn a frame", 20, 8},
        ReproducerCase{"particle3d_techniques_chained_at_1e30.pu", 1000, 0, 1,
                       "particle system 'chain': technique 'a' passes the 65536 vertices drawn a frame", 3, 20},
        ReproducerCase{"particle3d_ribbon_elements_times_quota.pu", 1, 0, 1,
                       "particle system 'wide_ribbon': technique 't' passes the 65536 vertices drawn a frame "
                       "one system may prepare; its visual_particle_quota 60000 is cut to 1 ", 20, 8},
        // Every handler an event runs counts in the calls of an update, and
        // what a handler names is found once, not at every event.
        ReproducerCase{"particle3d_observer_1000_handlers.pu", 100, 0, 0,
                       "particle system 's': technique 't' passes the 4194304 component calls of an update "
                       "one system may prepare; its visual_particle_quota 65535 is cut to", 20, 8},
        ReproducerCase{"particle3d_placement_700_handlers.pu", 100, 0, 20,
                       "particle system 'placements': technique 't' passes the 4194304 component calls", 20, 8},
        ReproducerCase{"particle3d_enable_component_800_handlers.pu", 100, 0, 20,
                       "particle system 'enables': technique 't' passes the 4194304 component calls", 20, 8},
        // Its copies draw too: the vertices a frame run out first.
        ReproducerCase{"particle3d_placement_copies_emit_back.pu", 100, 1, 20,
                       "particle system 'placeback': technique 'a' passes the", 20, 8},
        // The calls fit once the name is searched for once: only the
        // vertices a frame hold the particles.
        ReproducerCase{"particle3d_sibling_2600_components_search.pu", 16000, 0, 20,
                       "particle system 'search': technique 'a' passes the 65536 vertices drawn a frame", 20, 8},
        // A call's weight follows the octaves its noise keeps.
        ReproducerCase{"particle3d_forcefield_octaves.pu", 100, 0, 0,
                       "particle system 's': ForceField affector '' of technique 't' asks for octaves 65535 at "
                       "frequency 1e-38 over a world of 3e+38 x 3e+38 x 3e+38; its noise resolves 148 of them",
                       20, 8}),
    [](const ::testing::TestParamInfo<ReproducerCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// A file whose particles cover the screen many times over, seen close by
// in the shell's own window size: what one system draws a frame is held
// to the screens' worth it may cover, so 50 frames take seconds, not minutes.
class ScreenSizedReproducers : public Reproducers {
protected:
    ScreenSizedReproducers() : Reproducers(640, 400) {}
};

TEST_P(ScreenSizedReproducers, RunFiftyFramesInBoundedTimeAndMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runBounded(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScreenSizedReproducers,
    mosaic_params::Values(
        // 16,384 billboards, each over the whole view.
        ReproducerCase{"particle3d_techniques_chained_at_1e30.pu", 1000, 0, 1000,
                       "particle system 'chain': technique 'a' covers more than 32 screens of 640x400 pixels a frame; "
                       "the particles past that are not drawn while they cover that much",
                       50, 20}),
    [](const ::testing::TestParamInfo<ReproducerCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

}  // namespace pu_particle_script_run_test
