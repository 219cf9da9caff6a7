/*
 * Checks the particle pool, the base particle system, the techniques built on it and the rule that
 * finds a material folder. The pool tests walk the active particles with first and next while the
 * loop body releases or acquires, then compare the visited positions with the expected walk. The
 * system test drives start, pause, resume and stop and reads back states, reference counts and
 * renderer calls. The technique tests step a one-emitter technique by fixed times, so that rate
 * times step gives the expected number of live particles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particle3d/emitters/PUPointEmitter.h"
#include "engine/particle3d/renderers/PURender.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"
#include "tests/particle3d/ParticleTestSupport.h"

namespace pu_particle_system3d_test {

using namespace mosaic;

// ---- the pool ----

struct ReleaseCase {
    const char* name;
    int released;  // position of the particle released during the walk
    std::vector<int> walk;
};

class PoolCursor : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(PoolCursor, TheWalkGoesOnWithTheParticleThatFollowed) {
    Particle3DPool pool;
    std::vector<Particle3D> particles(4);
    for (Particle3D& particle : particles) pool.add(&particle);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(pool.acquire(), &particles[i]);
    EXPECT_EQ(pool.acquire(), nullptr);
    std::vector<int> seen;
    int position = 0;
    // The counter moves on with a release too, so it equals the array position of the particle
    // under the cursor.
    for (Particle3D* p = pool.first(); p; p = pool.next(), ++position) {
        seen.push_back(static_cast<int>(p - particles.data()));
        // Releasing the particle under the cursor must not cost its follower a visit: with
        // position 1 released, a cursor that stepped twice would see 0, 1, 3 and miss 2.
        if (position == GetParam().released) pool.releaseCurrent();
    }
    EXPECT_EQ(seen, GetParam().walk);
    EXPECT_EQ(pool.activeCount(), 3u);
    // The free list was empty before the release, so the freed particle is both its last entry and
    // the next one handed out.
    EXPECT_EQ(pool.getUnActiveDataList().back(), &particles[GetParam().released]);
    EXPECT_EQ(pool.acquire(), &particles[GetParam().released]) << "a freed particle is reused";
    // The particles are elements of the vector and must not be deleted one by one, hence clear and
    // not deleteAll. The vector, declared after the pool, is destroyed before it.
    pool.clear();
}

INSTANTIATE_TEST_SUITE_P(Positions, PoolCursor,
                         mosaic_params::Values(ReleaseCase{"First", 0, {0, 1, 2, 3}}, ReleaseCase{"Middle", 1, {0, 1, 2, 3}},
                                           ReleaseCase{"Last", 3, {0, 1, 2, 3}}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

// What a pass emits waits for the next pass, so that a pass whose particles
// emit on expiry, and expire at once, still ends.
TEST(PoolTest, ParticlesAcquiredDuringAPassWaitForTheNext) {
    Particle3DPool pool;
    std::vector<Particle3D> particles(8);
    for (Particle3D& particle : particles) pool.add(&particle);
    pool.acquire();
    pool.acquire();
    std::vector<int> seen;
    for (Particle3D* p = pool.first(); p; p = pool.next()) {
        seen.push_back(static_cast<int>(p - particles.data()));
        // Two particles are active at the start and two visits acquire one each, so four are
        // active afterwards although the walk saw 0 and 1.
        pool.acquire();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(pool.activeCount(), 4u);
    // Each particle expires and is emitted again at once, for ever were the
    // pass to follow the new ones.
    seen.clear();
    for (Particle3D* p = pool.first(); p; p = pool.next()) {
        seen.push_back(static_cast<int>(p - particles.data()));
        pool.releaseCurrent();
        ASSERT_NE(pool.acquire(), nullptr);
        // Four visits are expected; the bound turns an endless walk into a failure instead of a
        // hang.
        ASSERT_LT(seen.size(), 8u) << "the pass does not end";
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(pool.activeCount(), 4u);
    pool.clear();
}

TEST(PoolTest, ReleaseAllKeepsTheOrderAndDeleteAllDeletes) {
    Particle3DPool pool;
    for (int i = 0; i < 3; ++i) pool.add(new Particle3D());
    Particle3D* a = pool.acquire();
    Particle3D* b = pool.acquire();
    pool.releaseAll();
    EXPECT_EQ(pool.activeCount(), 0u);
    EXPECT_EQ(pool.first(), nullptr);
    EXPECT_EQ(pool.getUnActiveDataList().size(), 3u);
    // The third particle was never acquired and still heads the free list; a and b are appended
    // behind it in the order they were active.
    EXPECT_EQ(*std::next(pool.getUnActiveDataList().begin()), a);
    EXPECT_EQ(pool.getUnActiveDataList().back(), b);
    pool.deleteAll();  // under the sanitizers: no leak, no double delete
    EXPECT_EQ(pool.freeCount(), 0u);
}

// ---- the base system ----

class CountingRender : public Particle3DRender {
public:
    void render(Renderer*, const Mat4&, ParticleSystem3D*) override { ++renders; }
    void notifyStart() override {
        Particle3DRender::notifyStart();
        ++starts;
    }
    int renders = 0;
    int starts = 0;
};

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    // The fixture is destroyed after TearDown, so the pool lets go of its objects while the
    // harness still exists.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
    mosaic::testing::SceneRenderHarness harness{16, 16};
};

TEST_F(SystemTest, PlayStatesAndTheRendererNotifications) {
    // Made with new, so the test holds one reference to each object it makes here and has to
    // release it itself.
    auto* system = new ParticleSystem3D();
    auto* render = new CountingRender();
    system->setRender(render);
    EXPECT_EQ(render->getReferenceCount(), 2u);
    system->setRender(render);
    EXPECT_EQ(render->getReferenceCount(), 2u) << "the same renderer again changes nothing";
    system->pauseParticleSystem();
    // State 0 is stopped, 1 running and 2 paused.
    EXPECT_EQ(system->getState(), 0) << "a stopped system does not pause";
    system->startParticleSystem();
    system->startParticleSystem();
    EXPECT_EQ(render->starts, 1);
    system->resumeParticleSystem();
    EXPECT_EQ(system->getState(), 1);
    system->pauseParticleSystem();
    EXPECT_EQ(system->getState(), 2);
    system->resumeParticleSystem();
    system->stopParticleSystem();
    EXPECT_EQ(system->getState(), 0);
    EXPECT_FALSE(render->isVisible());
    system->draw(nullptr, Mat4(), 0);
    EXPECT_EQ(render->renders, 0) << "the base system has no live particles to draw";
    auto* affector = new Particle3DAffector();
    system->addAffector(affector);
    // A duplicate gets neither a second entry nor a second reference.
    system->addAffector(affector);
    EXPECT_EQ(system->getAffectors().size(), 1u);
    EXPECT_EQ(affector->getReferenceCount(), 2u);
    system->release();
    // The system gave back its references when it was destroyed, which leaves the test's own.
    EXPECT_EQ(render->getReferenceCount(), 1u);
    EXPECT_EQ(affector->getReferenceCount(), 1u);
    render->release();
    affector->release();
}

// A technique with one point emitter aimed along +x at 1 unit a second.
class TechniqueTest : public SystemTest {
protected:
    // Rate is in particles a second, life in seconds, and the quota is the size the pool gets at
    // the first prepare. With fixed attributes and an angle of 0, a particle's x equals the
    // seconds it has moved.
    PUParticleSystem3D* makeTechnique(float rate, float timeToLive, unsigned int quota) {
        PUParticleSystem3D* technique = PUParticleSystem3D::create();
        technique->setParticleQuota(quota);
        PUPointEmitter* emitter = PUPointEmitter::create();
        emitter->setDynEmissionRate(new PUDynamicAttributeFixed(rate));
        emitter->setDynTotalTimeToLive(new PUDynamicAttributeFixed(timeToLive));
        emitter->setDynVelocity(new PUDynamicAttributeFixed(1.0f));
        emitter->setDynAngle(new PUDynamicAttributeFixed(0.0f));
        emitter->setParticleDirection(Vec3(1, 0, 0));
        emitter->setEmitterType("Point");
        technique->addEmitter(emitter);
        return technique;
    }
    mosaic::testing::PinnedRand random{{0x20000000}};
};

TEST_F(TechniqueTest, ABurstIsSpreadEvenlyOverTheFrame) {
    PUParticleSystem3D* technique = makeTechnique(40.0f, 10.0f, 10);
    technique->startParticleSystem();
    // 40 a second for 0.1 s makes 4 particles, under the quota of 10 and with 10 s to live, so
    // none is refused or expires.
    technique->forceUpdate(0.1f);
    ASSERT_EQ(technique->getAliveParticleCount(), 4);
    // Four births share the 0.1 s step, 0.025 s apart, which at 1 unit a second is 0.025 units
    // between neighbours.
    const float expected[4] = {0.0f, 0.025f, 0.05f, 0.075f};
    int i = 0;
    for (Particle3D* particle : technique->getParticlePool().getActiveDataList()) {
        EXPECT_NEAR(particle->position.x, expected[i++], 1e-6f);
        EXPECT_TRUE(static_cast<PUParticle3D*>(particle)->eventFlags == 0) << "flags are cleared after the pass";
    }
    technique->stopParticleSystem();
}

TEST_F(TechniqueTest, AParticleWhoseLifeEqualsTheStepLivesThroughIt) {
    PUParticleSystem3D* technique = makeTechnique(10.0f, 0.25f, 10);
    technique->startParticleSystem();
    technique->forceUpdate(0.25f);  // emits 2 (rate 10 x 0.25 = 2.5)
    ASSERT_EQ(technique->getAliveParticleCount(), 2);
    // The first pass saw them with life 0.25 against a step of 0.25: they live,
    // and their life is now 0.
    auto* first = static_cast<PUParticle3D*>(technique->getParticlePool().getActiveDataList().front());
    EXPECT_FLOAT_EQ(first->timeToLive, 0.0f);
    technique->stopParticleSystem();  // no more emission
    // Emission had to stop first, or this step would add new particles and hide the expiry. With 0
    // s left against a step of 0.25 s, both particles go.
    technique->forceUpdate(0.25f);
    EXPECT_EQ(technique->getAliveParticleCount(), 0);
}

TEST_F(TechniqueTest, QuotaZeroEmitsNothingAndAStoppedEmptyTechniqueHalts) {
    PUParticleSystem3D* technique = makeTechnique(100.0f, 10.0f, 0);
    technique->startParticleSystem();
    // 100 a second for 0.1 s asks for 10 particles and the pool holds none, yet the technique
    // still counts as prepared.
    technique->update(0.1f);
    EXPECT_EQ(technique->getAliveParticleCount(), 0);
    EXPECT_TRUE(technique->isPrepared());
    technique->stopParticleSystem();
    // Stopping alone leaves the technique prepared; the halt comes with an update that finds it
    // stopped and empty.
    technique->update(0.1f);
    EXPECT_FALSE(technique->isPrepared()) << "halted at the next update";
}

TEST_F(TechniqueTest, AQuotaChangedAfterTheFirstPrepareChangesNoPool) {
    PUParticleSystem3D* technique = makeTechnique(1000.0f, 10.0f, 3);
    technique->startParticleSystem();
    // The step asks for 1000 x 0.1 = 100 particles and gets the 3 the pool holds.
    technique->update(0.1f);
    EXPECT_EQ(technique->getAliveParticleCount(), 3) << "the pool is exhausted without a message";
    technique->setParticleQuota(50);
    technique->startParticleSystem();
    technique->update(0.1f);
    EXPECT_EQ(technique->getAliveParticleCount(), 3);
    technique->stopParticleSystem();
}

TEST_F(TechniqueTest, ACloneCopiesComponentsAndSettings) {
    PUParticleSystem3D* technique = makeTechnique(20.0f, 2.0f, 7);
    technique->setName("source");
    technique->setDefaultWidth(3.0f);
    technique->setMaxVelocity(4.0f);
    PUParticleSystem3D* copy = technique->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "source");
    EXPECT_EQ(copy->getParticleQuota(), 7u);
    EXPECT_FLOAT_EQ(copy->getDefaultWidth(), 3.0f);
    EXPECT_FLOAT_EQ(copy->getMaxVelocity(), 4.0f);
    ASSERT_EQ(copy->getEmitters().size(), 1u);
    EXPECT_NE(copy->getEmitters().front(), technique->getEmitters().front());
    copy->startParticleSystem();
    // 20 a second for 0.1 s gives 2, which shows that the emitter's rate came across with the
    // clone.
    copy->forceUpdate(0.1f);
    EXPECT_EQ(copy->getAliveParticleCount(), 2);
    copy->stopParticleSystem();
}

struct FolderCase {
    const char* path;
    const char* folder;
};

class MaterialFolders : public ::testing::TestWithParam<FolderCase> {};

// The rule drops the file name and the folder holding it, whatever that folder is called, and
// appends materials: effects/scripts/fire.pu gives effects/materials, and fx/a.pu gives plain
// materials.
TEST_P(MaterialFolders, SitBesideTheScriptsFolder) {
    EXPECT_EQ(PUParticleSystem3D::materialFolderFor(GetParam().path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Paths, MaterialFolders,
                         mosaic_params::Values(FolderCase{"fire.pu", "materials"}, FolderCase{"fx/a.pu", "materials"},
                                           FolderCase{"effects/scripts/fire.pu", "effects/materials"},
                                           FolderCase{"/res/effects/scripts/fire.pu", "/res/effects/materials"}));

}  // namespace pu_particle_system3d_test
