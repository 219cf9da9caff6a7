/*
 * Plays small particle scripts in a 160 by 100 view and compares what a renderer built with what
 * it queued for drawing, from near and from far. A table of cases supplies the script body, the
 * camera offset and a function that reads the counts from that kind of renderer. The fixture
 * writes the script to a temporary file, runs ten frames on a clock it controls and returns the
 * printed text; the technique can be asked for its fill only after that. Model particles go
 * through the same fixture but are counted in sprites, and one test builds its own model file to
 * check the vertex limit.
 */
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/3d/Sprite3DCache.h"
#include "engine/particle3d/renderers/PUBeamRender.h"
#include "engine/particle3d/renderers/PUParticle3DBoxRender.h"
#include "engine/particle3d/renderers/PUParticle3DModelRender.h"
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"
#include "engine/particle3d/renderers/PURibbonTrail.h"
#include "engine/particle3d/renderers/PURibbonTrailRender.h"
#include "engine/particle3d/renderers/PUSphereRender.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "tests/particle3d/ParticleTestSupport.h"

// The screen area one system draws a frame is bounded: particles that each
// cover the screen of a camera close by are drawn up to the limit's worth
// and the rest of the frame is left out, with one line; seen from far away
// the same system draws everything and says nothing.
namespace pu_frame_fill_test {

using namespace mosaic;

// The view's size also appears as text in the expected message, so changing it here means changing
// it there.
constexpr int kWidth = 160;
constexpr int kHeight = 100;

// What a renderer submitted in its last render, and what it built to draw.
struct Submitted {
    // Both counts are in indices. Equal values mean that nothing was left out; fewer queued than
    // built means that the limit cut in.
    size_t queued = 0;
    size_t built = 0;
};

// Describes one renderer under test. The name also becomes part of the system's name, the script's
// file name and the test's name.
struct FillCase {
    const char* name;
    // The technique's renderer and its particles' sizes and motion.
    const char* technique;
    // The camera looks along -z at (lookX, 0, 0).
    float lookX;
    // Takes the number of live particles because some renderers build a fixed number of indices
    // for each; chain renderers know their own total and ignore it.
    std::function<Submitted(PURender*, size_t alive)> submitted;
};

// The test library finds this by argument type, so it has to stay in the namespace of the struct.
// It prints the case's name in place of raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

// The case "boxes" gives a system "fill_boxes" with a technique "t", the two names that the
// expected message quotes.
std::string scriptFor(const FillCase& c) {
    return std::string("system fill_") + c.name + "\n{\n    technique t\n    {\n" + c.technique + "    }\n}\n";
}

// Works out the built count instead of asking for it: 100 billboards at 6 indices make 600. A
// renderer of another type gives two zeros, which fail the checks for more than zero.
Submitted entity(PURender* render, size_t perParticleIndices, size_t alive) {
    auto* mesh = dynamic_cast<PUParticle3DEntityRender*>(render);
    return mesh ? Submitted{mesh->getQueuedIndexCount(), perParticleIndices * alive} : Submitted{};
}

// A missing chain gives zeros, so the test fails on its counts rather than on a null pointer.
Submitted chain(const PUBillboardChain* chain) {
    return chain ? Submitted{chain->getQueuedIndexCount(), chain->getIndexCount()} : Submitted{};
}

// Particles that stand still at the origin, 16 units across: from 12 units
// away each covers the whole view.
#define STILL_PARTICLES(RENDERER)                                                        \
    "        visual_particle_quota 100\n"                                                \
    "        default_particle_width 16\n        default_particle_height 16\n"              \
    "        default_particle_depth 16\n"                                                \
    "        renderer " RENDERER "\n        {\n        }\n"                               \
    "        emitter Point e\n        {\n            emission_rate 1e9\n"                \
    "            time_to_live 100\n            velocity 0\n        }\n"

// A billboard is two triangles, 6 indices, and a box twelve triangles, 36 indices. The beam and
// trail cases look at x = 10, the middle of the 20 units between the technique and the beams'
// ends. Billboards have to stay first, because the test with the camera turned away takes entry 0.
const FillCase kCases[] = {
    {"billboards", STILL_PARTICLES("Billboard"), 0.0f,
     [](PURender* r, size_t alive) { return entity(r, 6, alive); }},
    {"boxes", STILL_PARTICLES("Box"), 0.0f, [](PURender* r, size_t alive) { return entity(r, 36, alive); }},
    {"spheres", STILL_PARTICLES("Sphere"), 0.0f,
     [](PURender* r, size_t alive) {
         // The number of indices in a sphere depends on how finely it is divided, so the renderer
         // is asked for it.
         auto* sphere = dynamic_cast<PUSphereRender*>(r);
         return entity(r, sphere ? sphere->indicesPerSphere() : 0, alive);
     }},
    // Beams 16 wide from the technique to particles 20 units along x.
    {"beams",
     "        visual_particle_quota 200\n        default_particle_width 16\n"
     "        renderer Beam\n        {\n            max_elements 10\n            beam_deviation 0\n        }\n"
     "        emitter Point e\n        {\n            emission_rate 1e9\n            time_to_live 100\n"
     "            velocity 0\n            position 20 0 0\n        }\n",
     10.0f, [](PURender* r, size_t) { return chain(static_cast<PUBeamRender*>(r)->getBillboardChain()); }},
    // Trails 16 long and wide behind particles flying along x.
    {"ribbon_trails",
     "        visual_particle_quota 200\n"
     "        renderer RibbonTrail\n        {\n            max_elements 8\n            ribbontrail_length 16\n"
     "            ribbontrail_width 16\n        }\n"
     "        emitter Point e\n        {\n            emission_rate 1e9\n            time_to_live 100\n"
     "            velocity 20\n            angle 0\n            direction 1 0 0\n        }\n",
     10.0f, [](PURender* r, size_t) { return chain(static_cast<PURibbonTrailRender*>(r)->getTrail()); }},
};

#undef STILL_PARTICLES

// Serves parameterised and plain tests alike. Plain ones have no parameter, so they must not call
// GetParam and take their case from the table or their own script.
class FrameFill : public ::testing::TestWithParam<FillCase> {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        // Time moves only when play raises the counter, so the number of particles and their
        // motion do not depend on the machine's speed.
        mosaic::testing::pinDirectorClock(harness, _micros);
        FileUtils::getInstance()->addSearchPath(MOSAIC_FIXTURES_DIR);
        // Cleared before and after, so a script or material kept from one test cannot serve
        // another.
        mosaic::testing::clearParticleScriptCaches();
    }
    void TearDown() override {
        // Runs even when SetUp ended early, hence the check. The clock reads a member of this
        // fixture and has to be taken off the director before the fixture goes.
        if (harness.ok()) harness.director()->setClock(nullptr);
        safeRelease(system);
        mosaic::testing::clearParticleScriptCaches();
    }

    // Plays the script for ten frames of 0.05 s seen from (lookX, 0, distance)
    // and gives what was printed meanwhile.
    std::string play(const std::string& script, const std::string& name, float lookX, float distance) {
        // Eye and centre share x and y, so the view goes straight along -z.
        return play(script, name, Vec3(lookX, 0, distance), Vec3(lookX, 0, 0));
    }
    std::string play(const std::string& script, const std::string& name, const Vec3& eye, const Vec3& centre) {
        // The process id keeps test processes running side by side from writing the same file.
        const std::string path =
            std::string(MOSAIC_TEST_TMP_DIR) + "/pu-fill-" + std::to_string(::getpid()) + "-" + name + ".pu";
        std::ofstream(path) << script;
        ::testing::internal::CaptureStdout();
        // Output is already being captured here, so messages printed while loading are part of the
        // result too.
        system = PUParticleSystem3D::create(path);
        // The capture has to be ended on this path as well; the test library allows one at a time.
        if (!system) {
            ::testing::internal::GetCapturedStdout();
            return "no system";
        }
        // Keeps the system alive beyond the scene's hold on it, so tests can read its counts after
        // play returns.
        system->retain();
        Scene* scene = Scene::create();
        // With 60 degrees of view, 300 units away the view is about 346 units high. A particle of
        // 16 units then covers less than 5 of the 100 pixel rows, which is why the far runs stay
        // under the limit.
        Camera* camera = Camera::createPerspective(60.0f, float(kWidth) / kHeight, 0.5f, 1000.0f);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(eye);
        camera->lookAt(centre, Vec3(0, 1, 0));
        scene->addChild(camera);
        scene->addChild(system);
        // The system is shown to this camera alone, so the fill measured is that of one view.
        system->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        // One frame runs before the start, so the ten counted frames begin with the scene already
        // in place.
        harness.run(scene, 1);
        system->startParticleSystem();
        for (int i = 0; i < 10; ++i) {
            // The clock goes forward by 50,000 microseconds before the step, so that frame sees
            // 0.05 seconds passed.
            _micros += 50000;
            harness.step(1);
        }
        std::remove(path.c_str());
        return ::testing::internal::GetCapturedStdout();
    }
    PUParticleSystem3D* technique() const {
        // Techniques are children of the system node. The scripts here declare one each, so the
        // first match is the right one.
        for (Node* child : system->getChildren()) {
            if (auto* found = dynamic_cast<PUParticleSystem3D*>(child)) return found;
        }
        return nullptr;
    }

    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        // The search goes on one character after a match, which also ends it: at the end of the
        // text find gives npos.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    mosaic::testing::SceneRenderHarness harness{kWidth, kHeight};
    mosaic::testing::PinnedRand random{{0x40000000, 0x10000000, 0x60000000}};
    PUParticleSystem3D* system = nullptr;
    // In microseconds, starting at one second. Ten frames add half a second, and a second play in
    // the same test carries on from there.
    int64_t _micros = 1000000;
};

const double kScreen = double(kWidth) * kHeight;
// One screen is 160 times 100, or 16,000 pixels; the limit is that many times the number of
// screens allowed.
const double kLimit = double(PUSystemBudget::kMaxFrameScreens) * kScreen;

// Near the particles the limit has to cut in: something is drawn, not everything, and the message
// comes once although ten frames pass the limit.
TEST_P(FrameFill, ANearCameraDrawsTheLimitsWorthAndSaysSoOnce) {
    const FillCase& c = GetParam();
    const std::string printed = play(scriptFor(c), c.name, c.lookX, 12.0f);
    PUParticleSystem3D* t = technique();
    ASSERT_NE(t, nullptr) << printed;
    // The counts belong to the last of the ten frames, as does the live count they are compared
    // with.
    const Submitted s = c.submitted(static_cast<PURender*>(t->getRender()), size_t(t->getAliveParticleCount()));
    EXPECT_GT(s.queued, 0u) << "what fits is drawn";
    EXPECT_LT(s.queued, s.built) << "the triangles past the limit are left out";
    const double covered = t->getFrameFill().pixels();
    EXPECT_LE(covered, kLimit);
    // Together with the check above this pins the fill to the last screen below the limit, so
    // stopping far too early fails as well.
    EXPECT_GT(covered, kLimit - kScreen) << "drawn up to the limit";
    // The message is compared word for word, with the number of screens taken from the budget's
    // constant.
    const std::string line = std::string("particle system 'fill_") + c.name + "': technique 't' covers more than " +
                             std::to_string(PUSystemBudget::kMaxFrameScreens) + " screens of 160x100 pixels a frame; " +
                             "the particles past that are not drawn while they cover that much";
    EXPECT_EQ(count(printed, line), 1u) << printed;
    // The shorter phrase also catches a repeat in other words or for another technique.
    EXPECT_EQ(count(printed, "screens of"), 1u) << "once in ten frames: " << printed;
}

TEST_P(FrameFill, AFarCameraDrawsEverythingAndSaysNothing) {
    const FillCase& c = GetParam();
    const std::string printed = play(scriptFor(c), c.name, c.lookX, 300.0f);
    PUParticleSystem3D* t = technique();
    ASSERT_NE(t, nullptr) << printed;
    const Submitted s = c.submitted(static_cast<PURender*>(t->getRender()), size_t(t->getAliveParticleCount()));
    // Guards the equality below, which two zeros would satisfy.
    EXPECT_GT(s.built, 0u);
    EXPECT_EQ(s.queued, s.built);
    // A fill above zero shows that the area was measured and found small, not left unmeasured.
    EXPECT_GT(t->getFrameFill().pixels(), 0.0);
    EXPECT_LT(t->getFrameFill().pixels(), kLimit);
    EXPECT_EQ(count(printed, "screens of"), 0u) << printed;
}

// Behind the camera nothing is drawn, so nothing is counted: a camera
// turned away from the particles that would cover its view close by.
TEST_F(FrameFill, ParticlesBehindTheCameraCostNothing) {
    const FillCase& billboards = kCases[0];
    // The camera stands at z = 4 and looks towards z = 20, so the particles at the origin are 4
    // units behind it.
    const std::string printed = play(scriptFor(billboards), "behind", Vec3(0, 0, 4), Vec3(0, 0, 20));
    PUParticleSystem3D* t = technique();
    ASSERT_NE(t, nullptr) << printed;
    const Submitted s = billboards.submitted(static_cast<PURender*>(t->getRender()), size_t(t->getAliveParticleCount()));
    EXPECT_GT(s.built, 0u);
    // The limit works on area in view, so with none in view it leaves nothing out: all indices are
    // still queued while the fill stays at exactly zero.
    EXPECT_EQ(s.queued, s.built);
    EXPECT_EQ(t->getFrameFill().pixels(), 0.0);
    EXPECT_EQ(count(printed, "screens of"), 0u) << printed;
}

// Model particles are drawn a sprite each; a sprite is weighed by the box of
// its model as the view shows it, both sides of every face.
class ModelFill : public FrameFill {};

TEST_F(ModelFill, ModelsStopAtTheLimitNearAndAllShowFromFarAway) {
    const std::string script =
        "system fill_models\n{\n    technique t\n    {\n        visual_particle_quota 100\n"
        "        default_particle_width 16\n        default_particle_height 16\n        default_particle_depth 16\n"
        "        renderer Entity\n        {\n            mesh_name 3d/models/triangle.mesh\n        }\n"
        "        emitter Point e\n        {\n            emission_rate 1e9\n            time_to_live 100\n"
        "            velocity 0\n        }\n    }\n}\n";
    // Plays the same script twice, near first, so the two results differ by distance alone.
    for (const float distance : {12.0f, 300.0f}) {
        SCOPED_TRACE(distance);
        const std::string printed = play(script, "models", 0.0f, distance);
        PUParticleSystem3D* t = technique();
        ASSERT_NE(t, nullptr) << printed;
        auto* models = dynamic_cast<PUParticle3DModelRender*>(t->getRender());
        ASSERT_NE(models, nullptr);
        const size_t alive = size_t(t->getAliveParticleCount());
        // The near run can pass the limit only with more particles than screens allowed; this
        // fails early if too few were emitted.
        ASSERT_GT(alive, size_t(PUSystemBudget::kMaxFrameScreens));
        if (distance < 100.0f) {
            EXPECT_GT(models->getDrawnSpriteCount(), 0u);
            EXPECT_LT(models->getDrawnSpriteCount(), alive);
            EXPECT_LE(t->getFrameFill().pixels(), kLimit);
            EXPECT_EQ(count(printed, "particle system 'fill_models': technique 't' covers more than"), 1u) << printed;
        } else {
            // From far away the number of sprites drawn has to equal the number of live particles.
            EXPECT_EQ(models->getDrawnSpriteCount(), alive);
            EXPECT_GT(t->getFrameFill().pixels(), 0.0);
            EXPECT_EQ(count(printed, "screens of"), 0u) << printed;
        }
        // The next round's play overwrites the pointer without releasing what it held, so this
        // round's system is given up first.
        safeRelease(system);
    }
}

// A model of `triangles` triangles in a strip over a grid, written from the
// one-triangle fixture with its vertex and index arrays replaced.
std::string writeGridModel(const std::string& path, size_t triangles) {
    // Opened as binary because the bytes are copied by position and must not be changed on the
    // way.
    std::ifstream in(std::string(MOSAIC_FIXTURES_DIR) + "/3d/models/triangle.c3b",
                     std::ios::binary);
    // The extra parentheses make this a variable; without them the line would declare a function.
    const std::string source((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    // Where the fixture's single mesh keeps its vertex count, its part list,
    // its index count and its part's box.
    const size_t vertexField = 0x9a, partField = 0xc2, indexField = 0xcb, boxField = 0xd5;
    // A missing or short fixture gives an empty path, which the caller checks before going on.
    if (source.size() <= boxField) return "";
    auto u32 = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    // Gives a grid with enough cells, two triangles each. For 1,000 triangles the root of 500 is
    // 22.4, so the side is 23, and 23 times 23 cells hold 1,058.
    const size_t side = size_t(std::sqrt(double(triangles) / 2)) + 1;
    // The count written is of floats, not of vertices: 24 times 24 points with three coordinates
    // make 1,728.
    std::string vertices = u32(uint32_t((side + 1) * (side + 1) * 3));
    for (size_t y = 0; y <= side; ++y)
        for (size_t x = 0; x <= side; ++x)
            for (float v : {float(x) / float(side), float(y) / float(side), 0.0f})
                vertices.append(reinterpret_cast<const char*>(&v), 4);
    std::vector<uint16_t> indices;
    // Both loops stop once there are enough indices. For 1,000 triangles that is after 500 cells,
    // so the last rows of points stay unused.
    for (size_t y = 0; y < side && indices.size() < triangles * 3; ++y)
        for (size_t x = 0; x < side && indices.size() < triangles * 3; ++x) {
            // The corners of a cell: a, its neighbour b in the row and c in the next row. For the
            // first cell of a grid with side 23 these are 0, 1 and 24, giving triangles 0, 1, 24
            // and 1, 25, 24. Indices have 16 bits, so the grid may not have more than 65,536
            // points.
            const auto a = uint16_t(y * (side + 1) + x), b = uint16_t(a + 1),
                       c = uint16_t(a + side + 1);
            for (uint16_t i : {a, b, c, b, uint16_t(c + 1), c}) indices.push_back(i);
        }
    // A cell adds two triangles, so an odd number asked for overshoots by one; this cuts it off.
    indices.resize(triangles * 3);
    std::string indexBytes = u32(uint32_t(indices.size()));
    indexBytes.append(reinterpret_cast<const char*>(indices.data()), indices.size() * 2);
    // Keeps the fixture's bytes before the vertices, its part list and everything from the box on,
    // and puts the new arrays, each with its count, in between.
    std::string model = source.substr(0, vertexField) + vertices +
                        source.substr(partField, indexField - partField) + indexBytes +
                        source.substr(boxField);
    // The sections after the mesh moved by what it grew.
    const uint32_t grown = uint32_t(model.size() - source.size());
    uint32_t references = 0;
    // The number of entries is at byte 6 and the table starts at byte 10, ahead of the replaced
    // arrays. Positions in it are therefore the same in the source and in the new model.
    std::memcpy(&references, source.data() + 6, 4);
    size_t at = 10;
    for (uint32_t r = 0; r < references; ++r) {
        uint32_t length = 0;
        std::memcpy(&length, source.data() + at, 4);
        // Steps over an entry's length field, the text of that length and a four-byte field to
        // reach the offset.
        at += 4 + length + 4;
        uint32_t offset = 0;
        std::memcpy(&offset, source.data() + at, 4);
        // Sections that start before the vertices have not moved and keep their offset.
        if (offset > vertexField) offset += grown;
        std::memcpy(&model[at], &offset, 4);
        at += 4;
    }
    std::ofstream(path, std::ios::binary) << model;
    return path;
}

// A model particle draws every vertex its model's meshes index: a model of
// 1,000 triangles weighs 3,000 vertices a particle, and the quota is cut to
// what the frame's vertices hold.
TEST_F(ModelFill, ModelsWeighEveryVertexTheirModelDraws) {
    // The model is written with the ending .c3b while the script names .mesh; both have to share
    // this base.
    const std::string base =
        std::string(MOSAIC_TEST_TMP_DIR) + "/pu-fill-grid-" + std::to_string(::getpid());
    ASSERT_FALSE(writeGridModel(base + ".c3b", 1000).empty());
    const std::string script =
        "system fill_grid\n{\n    technique t\n    {\n        visual_particle_quota 100\n"
        "        renderer Entity\n        {\n            mesh_name " +
        base +
        ".mesh\n        }\n"
        "        emitter Point e\n        {\n            emission_rate 1e9\n            "
        "time_to_live 100\n"
        "            velocity 0\n        }\n    }\n}\n";
    // Seen from far away, so that the vertex limit is what cuts the number of particles and not
    // the screen area.
    const std::string printed = play(script, "grid", 0.0f, 300.0f);
    std::remove((base + ".c3b").c_str());
    PUParticleSystem3D* t = technique();
    ASSERT_NE(t, nullptr) << printed;
    auto* models = dynamic_cast<PUParticle3DModelRender*>(t->getRender());
    ASSERT_NE(models, nullptr);
    // Counts indexed vertices, three for each of 1,000 triangles, and not the grid's 576 separate
    // points.
    EXPECT_EQ(models->costPerParticle().vertices, 3000u);
    // Whole division: 65,536 by 3,000 gives 21 particles in place of the quota of 100.
    EXPECT_EQ(t->getVisualCapacity(), PUSystemBudget::kMaxFrameVertices / 3000) << printed;
    EXPECT_EQ(count(printed, "passes the 65536 vertices drawn a frame"), 1u) << printed;
}

// The case names become test names, which may hold only letters, digits and underscores, hence
// "ribbon_trails".
INSTANTIATE_TEST_SUITE_P(Renderers, FrameFill, mosaic_params::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

}  // namespace pu_frame_fill_test
