// The budget's byte figures against the allocator: one system of each kind
// is prepared and drawn, and the bytes the C library's allocator then holds
// beyond what it held before (records, clones, renderer storage, the
// driver's buffers) are within a factor of two of what the budget counted.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/time.h>

#include <cstdint>

#include <string>

#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/emitters/PUEmitterManager.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PUSystemBudget.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "tests/particle3d/ComponentTestSupport.h"
#include "tests/particle3d/ParticleTestSupport.h"
#include "support/HeapInUse.h"

namespace pu_budget_allocation_test {

using namespace mosaic;

struct AllocationCase {
    const char* name;
    std::string script;
};

class BudgetAllocation : public ::testing::TestWithParam<AllocationCase> {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#endif
        MOSAIC_REQUIRE_SCENE_GL(harness);
        // Each frame is 0.05 s: the trails grow to their full length.
        harness.director()->setClock([this](struct timeval* now) {
            _micros += 50000;
            now->tv_sec = static_cast<time_t>(_micros / 1000000);
            now->tv_usec = static_cast<suseconds_t>(_micros % 1000000);
            return true;
        });
        FileUtils::getInstance()->addSearchPath(MOSAIC_FIXTURES_DIR);
        _scene = Scene::create();
        harness.run(_scene, 1);
    }
    void TearDown() override {
        if (harness.ok()) harness.director()->setClock(nullptr);
        PUMaterialCache::Instance()->clear();
    }

    // Plays the script for a dozen frames on the scene, out of the camera's
    // sight (what the driver does with triangles it draws is bounded by the
    // vertices a frame, not counted in bytes); the bytes it left allocated
    // and the bytes its budget counted.
    std::pair<size_t, size_t> play(const std::string& text) {
        const size_t before = mosaic::testing::heapBytesInUse();
        size_t after = 0;
        size_t counted = 0;
        {
            mosaic::testing::ScriptSystem script(text);
            script.root->setPosition3D(Vec3(-1e5f, -1e5f, 0.0f));
            _scene->addChild(script.root);
            script.root->startParticleSystem();
            harness.step(12);
            after = mosaic::testing::heapBytesInUse();
            if (PUParticleSystem3D* technique = script.technique()) counted = technique->getBudget().bytes();
            script.root->stopParticleSystem();
            script.root->removeFromParent();
        }
        harness.step(3);
        return {after > before ? after - before : 0, counted};
    }

    mosaic::testing::SceneRenderHarness harness{16, 16};
    Scene* _scene = nullptr;
    int64_t _micros = 0;
};

std::string repeated(const std::string& line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line;
    return out;
}

// A system of one technique `t` that emits its visual particles at once.
std::string visual(int quota, const std::string& body) {
    return "system s\n{\ntechnique t\n{\nvisual_particle_quota " + std::to_string(quota) +
           "\nemitter Point e\n{\nemission_rate 1e9\ntime_to_live 100\nvelocity 100\n}\n" + body + "}\n}\n";
}

TEST_P(BudgetAllocation, CountsWhatIsReallyAllocatedWithinAFactorOfTwo) {
    const AllocationCase& c = GetParam();
    // The first run compiles the shaders and loads what the caches keep.
    // GL keeps the buffers last bound until others are: a small system
    // drawn after it lets the first run's go before the measured one.
    play(c.script);
    play(visual(1, "renderer Billboard{}\n"));
    const auto [allocated, counted] = play(c.script);
    ASSERT_GT(counted, size_t(4) << 20) << "each case prepares megabytes";
    EXPECT_GE(allocated, counted / 2) << c.name << ": counted " << counted << ", allocated " << allocated;
    EXPECT_LE(allocated, counted * 2) << c.name << ": counted " << counted << ", allocated " << allocated;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BudgetAllocation,
    mosaic_params::Values(
        AllocationCase{"Records", visual(60000, "")},
        AllocationCase{"Behaviours", visual(8000, repeated("behaviour Slave{}\n", 24))},
        // Each record carries a clone of emitter x.
        AllocationCase{"EmitterRecords",
                       "system s\n{\ntechnique t\n{\nvisual_particle_quota 0\nemitted_emitter_quota 30000\n"
                       "emitter Point carrier\n{\nemission_rate 1e9\ntime_to_live 100\nemits emitter_particle x\n}\n"
                       "emitter Point x\n{\nemission_rate 1\n}\n}\n}\n"},
        // Each copy of technique b holds its node, its emitter and a clone
        // of each of its behaviour templates.
        AllocationCase{"Copies",
                       "system s\n{\ntechnique t\n{\nvisual_particle_quota 0\nemitted_technique_quota 2000\n"
                       "emitter Point carrier\n{\nemission_rate 1e9\ntime_to_live 100\n"
                       "emits technique_particle b\n}\n}\ntechnique b\n{\nvisual_particle_quota 0\n"
                       "emitter Point e\n{\n}\n" + repeated("behaviour Slave{}\n", 60) + "}\n}\n"},
        AllocationCase{"Billboards", visual(16000, "renderer Billboard{}\n")},
        AllocationCase{"Boxes", visual(8000, "renderer Box{}\n")},
        AllocationCase{"Spheres", visual(226, "renderer Sphere{}\n")},
        AllocationCase{"Models", visual(3000, "renderer Entity\n{\nmesh_name 3d/models/triangle.mesh\n}\n")},
        AllocationCase{"Beams", visual(32, "renderer Beam\n{\nmax_elements 1000\n}\n")},
        AllocationCase{"RibbonTrails", visual(32, "renderer RibbonTrail\n{\nmax_elements 1000\n}\n")}),
    [](const ::testing::TestParamInfo<AllocationCase>& info) { return std::string(info.param.name); });

// One component's clone alone, against the bytes the budget counts for it:
// within a quarter, so that a part of its cost left out (the object's own
// base, its attributes) shows, where among a whole record's it would not.
class ComponentCloneAllocation : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#endif
    }
};

TEST_P(ComponentCloneAllocation, AnEmittersCloneIsCountedWithinAQuarter) {
    constexpr size_t kClones = 2000;
    PUEmitter* emitter = PUEmitterManager::Instance()->createEmitter(GetParam());
    ASSERT_NE(emitter, nullptr) << GetParam();
    emitter->retain();
    emitter->setName("x");
    // The pool's list of what it holds, made big enough before counting.
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    for (size_t i = 0; i < kClones; ++i) PUEmitterManager::Instance()->createEmitter(GetParam());
    pool->clear();
    const size_t before = mosaic::testing::heapBytesInUse();
    for (size_t i = 0; i < kClones; ++i) emitter->clone();
    const size_t allocated = mosaic::testing::heapBytesInUse() - before;
    pool->clear();
    const size_t counted = kClones * emitter->footprint();
    emitter->release();
    EXPECT_GE(allocated, counted * 3 / 4) << GetParam() << ": counted " << counted << ", allocated " << allocated;
    EXPECT_LE(allocated, counted * 5 / 4) << GetParam() << ": counted " << counted << ", allocated " << allocated;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComponentCloneAllocation,
                         mosaic_params::Values("Box", "Circle", "Line", "MeshSurface", "Point", "Position", "Slave",
                                           "SphereSurface"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace pu_budget_allocation_test
