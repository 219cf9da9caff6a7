// The budget of one particle system: what it grants, and how a script's
// quotas, components and renderers are held to it where they are prepared.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/particle3d/observers/PUEventHandlerManager.h"
#include "engine/particle3d/observers/PUObserver.h"
#include "engine/particle3d/renderers/PUBeamRender.h"
#include "engine/particle3d/renderers/PUBillboardChain.h"
#include "engine/particle3d/renderers/PURibbonTrail.h"
#include "engine/particle3d/renderers/PURibbonTrailRender.h"
#include "engine/particle3d/system/PUSystemBudget.h"
#include "tests/particle3d/ComponentTestSupport.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace pu_system_budget_test {

using namespace mosaic;

struct Take {
    size_t wanted;
    PUCost each;
    size_t records;
    size_t copies;
    size_t granted;
};

struct TakeCase {
    const char* name;
    std::vector<Take> takes;
    const char* limit;  // what the budget ran out of, "" while it has not
};

class BudgetTakes : public ::testing::TestWithParam<TakeCase> {};

TEST_P(BudgetTakes, GrantWhatFitsAndNothingAfterACut) {
    PUSystemBudget budget;
    size_t step = 0;
    for (const Take& take : GetParam().takes) {
        EXPECT_EQ(budget.take(take.wanted, take.each, take.records, take.copies), take.granted) << "take " << step;
        ++step;
    }
    EXPECT_LE(budget.records(), PUSystemBudget::kMaxRecords);
    EXPECT_LE(budget.copies(), PUSystemBudget::kMaxCopies);
    EXPECT_LE(budget.bytes(), PUSystemBudget::kMaxBytes);
    EXPECT_LE(budget.visits(), PUSystemBudget::kMaxVisits);
    EXPECT_LE(budget.vertices(), PUSystemBudget::kMaxFrameVertices);
    EXPECT_EQ(budget.isExhausted(), *GetParam().limit != 0);
    if (*GetParam().limit) {
        EXPECT_EQ(budget.exhaustedLimit(), GetParam().limit);
    }
}

constexpr size_t kMB = size_t(1) << 20;

INSTANTIATE_TEST_SUITE_P(
    Cases, BudgetTakes,
    mosaic_params::Values(
        TakeCase{"FitsWhole", {{500, {400, 5}, 1, 0, 500}, {10, {4000, 50}, 1, 1, 10}}, ""},
        TakeCase{"RecordsRunOut", {{(size_t(1) << 20) - 4, {1, 0}, 1, 0, (size_t(1) << 20) - 4}, {10, {1, 0}, 1, 0, 4}},
                 "1048576 particle records"},
        TakeCase{"CopiesRunOut", {{5000, {1, 1}, 1, 1, 4096}}, "4096 technique copies"},
        TakeCase{"BytesRunOut", {{65535, {28 * 1024, 1}, 1, 0, 512 * kMB / (28 * 1024)}}, "512 MB"},
        TakeCase{"CallsRunOut", {{65535, {400, 1504}, 1, 0, (size_t(1) << 22) / 1504}},
                 "4194304 component calls of an update"},
        // Four vertices a billboard; a chain of 2000 elements draws 4000.
        TakeCase{"VerticesRunOut", {{20000, {400, 1, 4}, 1, 0, 16384}}, "65536 vertices drawn a frame"},
        TakeCase{"VerticesOfChains", {{10, {400, 1, 4000}, 1, 0, 10}, {10, {400, 1, 4000}, 1, 0, 6}},
                 "65536 vertices drawn a frame"},
        // Once cut, even a request that would fit is refused.
        TakeCase{"NothingAfterTheCut", {{3, {200 * kMB, 0}, 0, 0, 2}, {1, {1, 0}, 0, 0, 0}}, "512 MB"},
        // A size that no count of could fit, and one that would overflow a product.
        TakeCase{"HugeItems", {{2, {SIZE_MAX, 0}, 0, 0, 0}}, "512 MB"},
        TakeCase{"HugeCount", {{SIZE_MAX, {1 << 10, 0}, 0, 0, 512 * kMB / 1024}}, "512 MB"}),
    [](const ::testing::TestParamInfo<TakeCase>& info) { return std::string(info.param.name); });

// Scripts whose quotas multiply past the budget: each technique is held to
// what fits, says so once, and what its renderer holds follows the records.
struct ScriptCase {
    const char* name;
    int quota;
    std::string components;  // the technique's body after its quota
    const char* message;     // "" when nothing is cut
    size_t minCapacity;
    size_t maxCapacity;
};

std::string repeated(const std::string& line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line;
    return out;
}

class ScriptBudgets : public ::testing::TestWithParam<ScriptCase> {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    mosaic::testing::SceneRenderHarness harness{16, 16};
};

TEST_P(ScriptBudgets, HoldTheTechniqueAndItsRenderer) {
    const ScriptCase& c = GetParam();
    const std::string text = std::string("system big\n{\ntechnique t\n{\nvisual_particle_quota ") +
                             std::to_string(c.quota) + "\nemitter Point e\n{\nemission_rate 1e9\n}\n" +
                             c.components + "}\n}\n";
    mosaic::testing::ScriptSystem script(text);
    PUParticleSystem3D* technique = script.technique();
    ASSERT_NE(technique, nullptr);
    ::testing::internal::CaptureStdout();
    script.root->startParticleSystem();
    mosaic::testing::stepTechniques(script.root, 0.05f);
    mosaic::testing::stepTechniques(script.root, 0.05f);
    const std::string printed = ::testing::internal::GetCapturedStdout();

    const size_t capacity = technique->getVisualCapacity();
    EXPECT_GE(capacity, c.minCapacity);
    EXPECT_LE(capacity, c.maxCapacity);
    const Particle3DPool& pool = technique->getParticlePool();
    EXPECT_EQ(pool.activeCount() + pool.freeCount(), capacity) << "the records are what the budget granted";
    EXPECT_EQ(technique->getParticleQuota(), capacity);
    EXPECT_EQ(pool.activeCount(), capacity) << "the records granted are all used";
    if (*c.message) {
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_EQ(printed.find("is cut to"), printed.rfind("is cut to")) << "one line: " << printed;
    } else {
        EXPECT_EQ(printed.find("is cut to"), std::string::npos) << printed;
    }
    const PUSystemBudget& budget = technique->getBudget();
    EXPECT_LE(budget.bytes(), PUSystemBudget::kMaxBytes);
    EXPECT_LE(budget.visits(), PUSystemBudget::kMaxVisits);
    // The renderers' storage is sized by the records, not by the script's quota.
    if (auto* beam = dynamic_cast<PUBeamRender*>(technique->getRender())) {
        ASSERT_NE(beam->getBillboardChain(), nullptr);
        EXPECT_EQ(beam->getBillboardChain()->getNumberOfChains(), capacity);
    }
    if (auto* trail = dynamic_cast<PURibbonTrailRender*>(technique->getRender())) {
        ASSERT_NE(trail->getTrail(), nullptr);
        EXPECT_EQ(trail->getTrail()->getNumberOfChains(), capacity);
    }
    script.root->stopParticleSystem();
}

const std::string kGravity = "affector Gravity{}\n";
const std::string kSlave = "behaviour Slave{}\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptBudgets,
    mosaic_params::Values(
        ScriptCase{"SmallEffect", 200, "renderer Beam\n{\nmax_elements 20\n}\naffector Gravity{}\n", "", 200, 200},
        // 2000 elements of two vertices per beam: 16 beams are what one
        // system draws a frame, whatever memory they would fit in.
        ScriptCase{"LongBeams", 20000, "renderer Beam\n{\nmax_elements 2000\n}\n",
                   "particle system 'big': technique 't' passes the 65536 vertices drawn a frame one "
                   "system may prepare; its visual_particle_quota 20000 is cut to 16 ",
                   16, 16},
        ScriptCase{"LongTrails", 65535, "renderer RibbonTrail\n{\nmax_elements 10000\n}\n",
                   "technique 't' passes the 65536 vertices drawn a frame", 3, 3},
        // Four vertices a billboard, 289 a sphere of 16 rings and segments.
        ScriptCase{"ManyBillboards", 65535, "renderer Billboard{}\n",
                   "passes the 65536 vertices drawn a frame one system may prepare; its "
                   "visual_particle_quota 65535 is cut to 16384 ",
                   16384, 16384},
        ScriptCase{"ManySpheres", 65535, "renderer Sphere{}\n",
                   "visual_particle_quota 65535 is cut to 226 ", 226, 226},
        // Each model particle is a draw of its own.
        ScriptCase{"ManyModels", 65535, "renderer Entity\n{\nmesh_name 3d/models/triangle.mesh\n}\n",
                   "visual_particle_quota 65535 is cut to 1024 ", 1024, 1024},
        ScriptCase{"BehaviourClones", 65535, repeated(kSlave, 300), "visual_particle_quota 65535 is cut to",
                   5000, 15000},
        ScriptCase{"CallsPerParticle", 65535, repeated(kGravity, 1000),
                   "passes the 4194304 component calls of an update", 3000, 4200},
        // Each call of a force field samples its noise six times an octave
        // it keeps: 148 of the 65535 asked for at 1e-38 over 3e38, so no
        // more than 4194304 / (1 + 6 x 148) particles.
        ScriptCase{"NoiseOctavesPerCall", 65535,
                   "affector ForceField\n{\noctaves 65535\nfrequency 1e-38\nworldsize 3e38 3e38 3e38\n}\n",
                   "passes the 4194304 component calls of an update", 4000, 4714}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// Every handler a particle's event runs counts in the calls of an update:
// 1000 handlers of any type on one observer hold 65535 particles to what
// 1000 calls a particle allow, with the line, and what is granted plays.
class HandlerCalls : public ::testing::TestWithParam<std::string> {};

TEST_P(HandlerCalls, CountInTheUpdatesBudget) {
    const std::string text = "system handlers\n{\ntechnique t\n{\nvisual_particle_quota 65535\nemitter Point e\n{\n"
                             "emission_rate 1e9\ntime_to_live 100\n}\nobserver OnTime\n{\n" +
                             repeated("handler " + GetParam() + "\n{\n}\n", 1000) + "}\n}\n}\n";
    mosaic::testing::ScriptSystem script(text);
    PUParticleSystem3D* technique = script.technique();
    ASSERT_NE(technique, nullptr);
    ASSERT_EQ(technique->getObservers().size(), 1u);
    ASSERT_EQ(technique->getObservers()[0]->getNumEventHandlers(), 1000u);
    ::testing::internal::CaptureStdout();
    script.root->startParticleSystem();
    mosaic::testing::stepTechniques(script.root, 0.05f);
    mosaic::testing::stepTechniques(script.root, 0.05f);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const size_t capacity = technique->getVisualCapacity();
    EXPECT_GT(capacity, 0u);
    EXPECT_LE(capacity * 1000, PUSystemBudget::kMaxVisits);
    EXPECT_EQ(technique->getParticlePool().activeCount(), capacity);
    EXPECT_NE(printed.find("particle system 'handlers': technique 't' passes the 4194304 component calls of an update"),
              std::string::npos)
        << printed;
    EXPECT_LE(technique->getBudget().visits(), PUSystemBudget::kMaxVisits);
    script.root->stopParticleSystem();
}

INSTANTIATE_TEST_SUITE_P(Types, HandlerCalls, mosaic_params::ValuesIn(PUEventHandlerManager::Instance()->getTypes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A handler that runs an affector costs what the affector's call costs,
// wherever the affector is: here a sibling's force field of 148 octaves.
TEST(HandlerCallsTest, AffectorHandlerWeighsTheAffectorItRuns) {
    const std::string field = "affector ForceField far\n{\noctaves 65535\nfrequency 1e-38\nworldsize 3e38 3e38 3e38\n}\n";
    mosaic::testing::ScriptSystem script(
        "system runs\n{\ntechnique a\n{\nvisual_particle_quota 65535\nemitter Point e\n{\nemission_rate 1e9\n}\n"
        "observer OnTime\n{\n" +
        repeated("handler DoAffector\n{\nforce_affector far\n}\n", 10) + "}\n}\ntechnique b\n{\n" + field + "}\n}\n");
    PUParticleSystem3D* technique = script.technique();
    ASSERT_NE(technique, nullptr);
    ::testing::internal::CaptureStdout();
    script.root->startParticleSystem();
    mosaic::testing::stepTechniques(script.root, 0.05f);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Ten handlers, each a call and the field's 6 x 148 noise samples.
    const size_t capacity = technique->getVisualCapacity();
    EXPECT_GT(capacity, 0u);
    EXPECT_LE(capacity * 10 * (1 + 6 * 148), PUSystemBudget::kMaxVisits);
    EXPECT_NE(printed.find("passes the 4194304 component calls"), std::string::npos) << printed;
    script.root->stopParticleSystem();
}

}  // namespace pu_system_budget_test
