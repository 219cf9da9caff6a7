/*
 * Drives a particle emitter one update at a time and checks the raw particle arrays, covering
 * emission, lifetime, motion, random draws, slot limits and removal from a parent. Most tests get
 * an emitter from the shared fixture, change its settings, add particles by hand or through the
 * emission rate, then call update with a chosen time step. Settings come before addParticles,
 * because a new particle's starting values are drawn in that call. Values a test wants to fix
 * exactly are written into the arrays after the particles are added and before the update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/actions/ParticleSystem.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"

namespace particle_system_test {

using mosaic::ParticleSystem;
using mosaic::Vec2;

class ParticleSimulation : public ::testing::Test {
protected:
    void SetUp() override { mosaic::Director::getInstance(); }
    // The tests do not release the emitters they make. Clearing the pool here lets them go, so a
    // pointer from makeSystem should not outlive its test.
    void TearDown() override { mosaic::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A gravity-mode emitter whose particles stand still and live long.
    ParticleSystem* makeSystem(int total, float rate = 0.0f) {
        ParticleSystem* system = ParticleSystem::createWithTotalParticles(total);
        system->setLife(100.0f);
        system->setEmissionRate(rate);
        system->setDuration(ParticleSystem::DURATION_INFINITY);
        return system;
    }
    // Adds count particles and marks each with its index in posX.
    void addMarked(ParticleSystem* system, int count) {
        const int start = system->getParticleCount();
        system->addParticles(count);
        // The loop ends at the count read back after the call, not at start + count, because
        // addParticles may add fewer than it was asked for. Markers are slot indexes, so a second
        // batch carries on from the first.
        for (int i = start; i < system->getParticleCount(); ++i) system->getParticleData().posX[i] = float(i);
    }
};

// At 8 particles a second each one costs 0.125 s. The first 0.3 s pays for 2 and leaves 0.05; the
// next makes 0.35, again 2, leaving 0.1; then 0.4 pays for 3 and leaves 0.025; then 0.325 pays for
// 2 and leaves 0.075.
TEST_F(ParticleSimulation, EmitsWhatTheCounterHasSavedUp) {
    ParticleSystem* system = makeSystem(100, 8.0f);
    const int counts[] = {2, 4, 7, 9};
    const float counters[] = {0.05f, 0.1f, 0.025f, 0.075f};
    for (int i = 0; i < 4; ++i) {
        system->update(0.3f);
        EXPECT_EQ(system->getParticleCount(), counts[i]) << "update " << i + 1;
        EXPECT_NEAR(system->getEmitCounter(), counters[i], 1e-5f) << "update " << i + 1;
    }
}

TEST_F(ParticleSimulation, AFullSystemSavesNoEmissionTime) {
    ParticleSystem* system = makeSystem(3, 100.0f);
    system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 3);
    const float counter = system->getEmitCounter();
    // With all 3 slots taken, these 0.5 s must not be added to the counter; at 100 particles a
    // second they would be worth 50 particles.
    for (int i = 0; i < 5; ++i) system->update(0.1f);
    EXPECT_FLOAT_EQ(system->getEmitCounter(), counter);
    // A freed slot is refilled at the normal rate, not in a burst.
    system->getParticleData().timeToLive[0] = 0;
    system->update(0.001f);
    // The system was still full when this update came to emit, so the particle that dies in it
    // leaves 2 and its slot stays empty for now.
    EXPECT_EQ(system->getParticleCount(), 2);
}

TEST_F(ParticleSimulation, DurationStopsTheEmitterInTheUpdateThatPassesIt) {
    ParticleSystem* system = makeSystem(100, 10.0f);
    system->setDuration(0.1f);
    system->update(0.05f);
    system->update(0.05f);
    // Elapsed time is now exactly the duration, 0.05 + 0.05 = 0.1, and that does not stop the
    // emitter yet: it has to go past it.
    EXPECT_TRUE(system->isActive());
    system->update(0.05f);
    EXPECT_FALSE(system->isActive());
    // The third step would make 0.15, but stopping leaves elapsed at the duration and empties the
    // emission counter.
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.1f);
    EXPECT_FLOAT_EQ(system->getEmitCounter(), 0.0f);
}

TEST_F(ParticleSimulation, DurationMinusOneNeverStops) {
    ParticleSystem* system = makeSystem(10, 1.0f);
    for (int i = 0; i < 200; ++i) system->update(1.0f);
    EXPECT_TRUE(system->isActive());
}

// One compaction run: a particle is added for each entry of timeToLive, and an entry of 0 dies in
// the next update while 1 outlasts its 0.001 s step.
struct ParticleCompactionCase {
    std::vector<float> timeToLive;
    std::vector<float> survivors;  // markers, slot by slot
};

class ParticleCompaction : public ParticleSimulation, public ::testing::WithParamInterface<ParticleCompactionCase> {};

// Slot order is not kept: a dead particle's slot is taken over by the last live one. The markers
// in posX show which particle ended up where, and they hold still because the particles have no
// speed.
TEST_P(ParticleCompaction, LiveParticlesStayPackedAtTheFront) {
    const ParticleCompactionCase& c = GetParam();
    ParticleSystem* system = makeSystem(int(c.timeToLive.size()));
    addMarked(system, int(c.timeToLive.size()));
    for (size_t i = 0; i < c.timeToLive.size(); ++i) system->getParticleData().timeToLive[i] = c.timeToLive[i];
    system->update(0.001f);
    ASSERT_EQ(system->getParticleCount(), int(c.survivors.size()));
    for (size_t i = 0; i < c.survivors.size(); ++i)
        EXPECT_FLOAT_EQ(system->getParticleData().posX[i], c.survivors[i]) << "slot " << i;
}

// In the fourth case slot 4 is dead and is dropped first, so slot 0 takes marker 3 from slot 3.
// Slot 2 is then the last one and dead, which leaves {3, 1}. Copying the last slot without
// checking it would bring a dead particle forward.
INSTANTIATE_TEST_SUITE_P(
    Deaths, ParticleCompaction,
    mosaic_params::Values(ParticleCompactionCase{{1, 1, 1, 0, 0}, {0, 1, 2}},   // the last two die
                      ParticleCompactionCase{{1, 1, 1, 1, 0}, {0, 1, 2, 3}},  // only the last dies
                      ParticleCompactionCase{{0, 1, 1, 1, 1}, {4, 1, 2, 3}},  // the first takes the last's place
                      ParticleCompactionCase{{0, 1, 0, 1, 0}, {3, 1}},        // the dead at the end go first
                      ParticleCompactionCase{{0, 0, 0}, {}}));

// Position is relative to the emitter, and a negative radialAccel pulls towards it.
struct ParticleRadialCase {
    Vec2 position;
    float radialAccel;
    Vec2 velocityGain;  // per second
};

class ParticleRadialAcceleration : public ParticleSimulation,
                                   public ::testing::WithParamInterface<ParticleRadialCase> {};

TEST_P(ParticleRadialAcceleration, PushesAlongTheLineFromTheEmitter) {
    const ParticleRadialCase& c = GetParam();
    ParticleSystem* system = makeSystem(1);
    system->setRadialAccel(c.radialAccel);
    system->addParticles(1);
    mosaic::ParticleData& d = system->getParticleData();
    d.posX[0] = c.position.x;
    d.posY[0] = c.position.y;
    // Starting from zero velocity makes the value after the update equal to the gain alone.
    d.modeA_dirX[0] = 0;
    d.modeA_dirY[0] = 0;
    system->update(0.5f);
    EXPECT_NEAR(d.modeA_dirX[0], c.velocityGain.x * 0.5f, 1e-4f);
    EXPECT_NEAR(d.modeA_dirY[0], c.velocityGain.y * 0.5f, 1e-4f);
}

// For (3, 4) the length is 5 and the direction (0.6, 0.8), so 10 gives (6, 8) a second and (3, 4)
// in the half second. At (0, 0) there is no direction, and the result must be zero rather than a
// division by zero length.
INSTANTIATE_TEST_SUITE_P(Positions, ParticleRadialAcceleration,
                         mosaic_params::Values(ParticleRadialCase{{3, 4}, 10, {6, 8}},
                                           ParticleRadialCase{{1, 0}, 10, {10, 0}},
                                           ParticleRadialCase{{0, 0}, 10, {0, 0}},
                                           ParticleRadialCase{{0, -2}, -4, {0, 4}}));

TEST_F(ParticleSimulation, TangentialAccelerationTurnsAcrossTheRadius) {
    ParticleSystem* system = makeSystem(1);
    system->setTangentialAccel(2.0f);
    system->addParticles(1);
    mosaic::ParticleData& d = system->getParticleData();
    d.posX[0] = 5;
    d.posY[0] = 0;
    d.modeA_dirX[0] = d.modeA_dirY[0] = 0;
    system->update(1.0f);
    EXPECT_NEAR(d.modeA_dirX[0], 0.0f, 1e-5f);
    EXPECT_NEAR(d.modeA_dirY[0], 2.0f, 1e-5f);
    // The position already moves by the new velocity, 2 * 1 s, so velocity is updated before
    // position within one update. The other order would leave posY at 0.
    EXPECT_NEAR(d.posY[0], 2.0f, 1e-5f);
}

// Needs no emitter: the generator works only on the state passed in, which it advances. Changing
// its arithmetic changes every particle drawn from a given seed.
TEST(ParticleRandom, SixteenBitSequenceFromASeed) {
    const float golden[] = {0.329956055f, -0.475158691f, -0.938232422f, 0.558898926f,
                            -0.892944336f, -0.839660645f, -0.0107421875f, 0.946350098f};
    uint32_t state = 12345;
    for (float expected : golden) EXPECT_FLOAT_EQ(ParticleSystem::nextRandomMinus1To1(state), expected);
    uint32_t zero = 0;
    // A zero seed does not get stuck: the state steps to 1, and the result is -1 + 1/16384.
    EXPECT_FLOAT_EQ(ParticleSystem::nextRandomMinus1To1(zero), -0.99993896484375f);
    EXPECT_EQ(zero, 1u);
}

TEST_F(ParticleSimulation, DrawsLifeThenPositionFromOneSeedPerCall) {
    ParticleSystem* system = makeSystem(2);
    system->setLife(2.0f);
    system->setLifeVar(1.0f);
    system->setSourcePosition(Vec2(10, 20));
    system->setPosVar(Vec2(4, 8));
    // Seeding twice with the same number lets the test read the value addParticles will take from
    // rand, then rewind so that the call takes it too.
    std::srand(77);
    uint32_t state = uint32_t(std::rand()) & 0xFFFFu;
    std::srand(77);
    system->addParticles(2);
    const mosaic::ParticleData& d = system->getParticleData();
    // One pass per property over both new particles.
    const float life0 = ParticleSystem::nextRandomMinus1To1(state);
    const float life1 = ParticleSystem::nextRandomMinus1To1(state);
    const float x0 = ParticleSystem::nextRandomMinus1To1(state);
    const float x1 = ParticleSystem::nextRandomMinus1To1(state);
    const float y0 = ParticleSystem::nextRandomMinus1To1(state);
    EXPECT_FLOAT_EQ(d.timeToLive[0], std::max(0.0f, 2.0f + life0));
    EXPECT_FLOAT_EQ(d.timeToLive[1], std::max(0.0f, 2.0f + life1));
    EXPECT_FLOAT_EQ(d.posX[0], 10.0f + 4.0f * x0);
    EXPECT_FLOAT_EQ(d.posX[1], 10.0f + 4.0f * x1);
    EXPECT_FLOAT_EQ(d.posY[0], 20.0f + 8.0f * y0);
}

// The second addParticles call asks for more, fewer, zero or negative particles, and expected is
// the live count afterwards.
struct ParticleAddCase {
    int allocated;
    int alreadyLive;
    int asked;
    int expected;
};

class ParticleAddClamp : public ParticleSimulation, public ::testing::WithParamInterface<ParticleAddCase> {};

TEST_P(ParticleAddClamp, NeverWritesPastTheAllocatedSlots) {
    const ParticleAddCase& c = GetParam();
    ParticleSystem* system = makeSystem(c.allocated);
    system->addParticles(c.alreadyLive);
    system->addParticles(c.asked);
    EXPECT_EQ(system->getParticleCount(), c.expected);
}

// With 7 of 10 live, asking for 5 adds 3. A request of -3 removes nothing, and an emitter with no
// slots stays at 0.
INSTANTIATE_TEST_SUITE_P(Counts, ParticleAddClamp,
                         mosaic_params::Values(ParticleAddCase{10, 0, 25, 10}, ParticleAddCase{10, 7, 5, 10},
                                           ParticleAddCase{10, 4, 3, 7}, ParticleAddCase{10, 4, 0, 4},
                                           ParticleAddCase{10, 4, -3, 4}, ParticleAddCase{0, 0, 5, 0}));

TEST_F(ParticleSimulation, ResetKillsEveryLiveParticleInTheNextUpdate) {
    ParticleSystem* system = makeSystem(20, 10.0f);
    system->update(1.0f);
    ASSERT_EQ(system->getParticleCount(), 10);
    system->resetSystem();
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.0f);
    EXPECT_TRUE(system->isActive());
    // A step of zero time is enough, so the reset itself ended the particles' lives; no time has
    // to pass and none is emitted.
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSimulation, ALoweredTotalDropsTheSurplusAtOnce) {
    ParticleSystem* system = makeSystem(10);
    addMarked(system, 8);
    system->setEmissionRate(4.0f);
    system->setTotalParticles(5);
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 5);
    // The surplus is cut from the end, so markers 0 to 4 stay in their slots.
    EXPECT_FLOAT_EQ(system->getParticleData().posX[4], 4.0f);
    // The negative emission (-3) adds its time back: 0.25 s per particle.
    EXPECT_NEAR(system->getEmitCounter(), 0.75f, 1e-5f);
}

TEST_F(ParticleSimulation, AutoRemoveLeavesTheParentWhenTheLastParticleDies) {
    mosaic::Node* parent = mosaic::Node::create();
    ParticleSystem* system = makeSystem(3);
    parent->addChild(system);
    system->setAutoRemoveOnFinish(true);
    system->setLife(1.0f);
    system->addParticles(2);
    system->getParticleData().timeToLive[0] = 0.5f;
    system->getParticleData().timeToLive[1] = 1.0f;
    system->stopSystem();
    system->update(0.6f);
    EXPECT_EQ(system->getParent(), parent);
    // The parent drops its reference when the emitter removes itself; this one keeps the emitter
    // readable for the checks and is paired with the release below.
    system->retain();
    system->update(0.6f);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    system->release();
}

TEST_F(ParticleSimulation, EndSizeAndEndRadiusMinusOneKeepTheStartValues) {
    ParticleSystem* gravity = makeSystem(4);
    gravity->setStartSize(12.0f);
    gravity->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    gravity->addParticles(4);
    gravity->update(10.0f);
    // Read as a real size, -1 would have shrunk the particles after 10 of their 100 s to 12 - 13 *
    // 0.1 = 10.7.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(gravity->getParticleData().size[i], 12.0f);

    ParticleSystem* radius = makeSystem(4);
    radius->setEmitterMode(ParticleSystem::Mode::RADIUS);
    radius->setStartRadius(30.0f);
    radius->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    radius->setRotatePerSecond(90.0f);
    radius->addParticles(4);
    radius->update(0.5f);
    for (int i = 0; i < 4; ++i) {
        const mosaic::ParticleData& d = radius->getParticleData();
        EXPECT_FLOAT_EQ(d.modeB_radius[i], 30.0f);
        // The angle has turned by 45 degrees, so x and y alone say little; the distance from the
        // emitter must still be the start radius.
        EXPECT_NEAR(std::hypot(d.posX[i], d.posY[i]), 30.0f, 1e-3f);
    }
}

TEST_F(ParticleSimulation, ANegativeLifeDrawDiesBeforeItMoves) {
    ParticleSystem* system = makeSystem(5);
    system->setLife(-1.0f);
    system->setSpeed(100.0f);
    system->addParticles(5);
    // The negative life is raised to 0 as the particle is added, so timeToLive does not start
    // below zero.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(system->getParticleData().timeToLive[i], 0.0f);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSimulation, AnInfiniteRateFillsEveryFreeSlotInOneFrame) {
    // What a property list with a life of 0 computes as its rate.
    ParticleSystem* system = makeSystem(6);
    // An infinite rate means 0 s per particle, so any step makes an endless number due; the free
    // slots are the only bound.
    system->setEmissionRate(INFINITY);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 6);
    system->getParticleData().timeToLive[2] = 0;
    system->update(0.1f);
    // Emission comes before deaths, so the full system adds nothing here and then loses slot 2.
    EXPECT_EQ(system->getParticleCount(), 5);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 6) << "the freed slot is filled in the next frame";
}

}  // namespace particle_system_test
