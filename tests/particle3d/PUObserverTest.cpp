// The observer base and the concrete observers.

#include <gtest/gtest.h>

#include "ComponentTestSupport.h"
#include "ParticleTestSupport.h"
#include "engine/particle3d/emitters/PUPointEmitter.h"
#include "engine/particle3d/observers/PUEventHandler.h"
#include "engine/particle3d/observers/PUEventHandlerManager.h"
#include "engine/particle3d/observers/PUObserverTypes.h"

namespace mosaic {
namespace {

using testing::PinnedRand;
using testing::TechniqueWithParticles;

// Records every call it gets.
class RecordingHandler : public PUEventHandler {
public:
    // Null is recorded like any other argument: observers that fire for the whole technique pass
    // no particle, and their tests look for that null entry. The pointers are not owned, so the
    // particles must outlive the checks that compare them.
    void handle(PUParticleSystem3D*, PUParticle3D* particle, float) override { particles.push_back(particle); }
    std::vector<PUParticle3D*> particles;
};

// An observer whose condition always holds, counting first-particle calls.
class AlwaysObserver : public PUObserver {
public:
    // Being called at all means the base class let the particle through its interval, type and
    // until-event gates, so the count measures those gates rather than a condition.
    bool observe(PUParticle3D*, float) override {
        ++observed;
        return true;
    }
    void firstParticleUpdate(PUParticle3D*, float) override { ++firsts; }
    int observed = 0;
    int firsts = 0;
};

// Each frame adds 0.04 s, so frames end at 0.04, 0.08, 0.12, 0.16, 0.20 and 0.24 s. With
// observations due at 0, 0.1 and 0.2 s, the first frames to end past those times are 1, 3 and 6;
// frame 5 only reaches 0.2. Time left over has to carry into the next interval: counting a fresh
// 0.1 s from the end of frame 1 would skip frame 3.
TEST(ObserverTest, IntervalGatesFramesOneThreeAndSix) {
    AlwaysObserver observer;
    observer.setObserveInterval(0.1f);
    PUParticle3D particle;
    std::vector<int> observedFrames;
    for (int frame = 1; frame <= 6; ++frame) {
        const int before = observer.observed;
        // The pre-update comes before the particle, once a frame, as the interval is counted in
        // frames and not in particles.
        observer.preUpdateObserver(0.04f);
        observer.updateObserver(&particle, true, 0.04f);
        if (observer.observed > before) observedFrames.push_back(frame);
    }
    EXPECT_EQ(observedFrames, (std::vector<int>{1, 3, 6}));
}

TEST(ObserverTest, UntilEventRunsTheHandlersOncePerStart) {
    AlwaysObserver observer;
    auto* handler = new RecordingHandler();
    observer.addEventHandler(handler);
    // Gives up the reference that new created. The observer keeps its own, which is why the
    // handler can still be read below.
    handler->release();
    observer.setObserveUntilEvent(true);
    PUParticle3D particles[3];
    // Three particles of one frame, the first flagged as such. The condition holds for each of
    // them, yet only the first may reach the handler.
    for (int i = 0; i < 3; ++i) observer.updateObserver(&particles[i], i == 0, 0.1f);
    ASSERT_EQ(handler->particles.size(), 1u);
    EXPECT_EQ(handler->particles[0], &particles[0]);
    EXPECT_TRUE(observer.isEventHandlersExecuted());
    // A start clears the executed mark, so the same observer can fire once more.
    observer.notifyStart();
    observer.updateObserver(&particles[1], true, 0.1f);
    EXPECT_EQ(handler->particles.size(), 2u);
}

// The until-event mark records that handlers ran, not that the condition held. With no handler to
// run it stays false, and the second particle is observed as well.
TEST(ObserverTest, NoHandlersNeverMarksThemRun) {
    AlwaysObserver observer;
    observer.setObserveUntilEvent(true);
    PUParticle3D particle;
    observer.updateObserver(&particle, true, 0.1f);
    observer.updateObserver(&particle, false, 0.1f);
    EXPECT_FALSE(observer.isEventHandlersExecuted());
    EXPECT_EQ(observer.observed, 2);
}

// The first value set is kept as the one to return to; the later true lasts only until the next
// start.
TEST(ObserverTest, StartRestoresTheFirstEnabledValue) {
    AlwaysObserver observer;
    observer.setEnabled(false);
    observer.setEnabled(true);
    observer.notifyStart();
    EXPECT_FALSE(observer.isEnabled());
}

TEST(ObserverTest, TypeFilterStillRunsTheFirstParticleHook) {
    AlwaysObserver observer;
    observer.setParticleTypeToObserve(PUParticle3D::PT_EMITTER);
    PUParticle3D visual;
    // The hook runs ahead of the type check, so a visual particle that the emitter filter rejects
    // still counts as the frame's first.
    observer.updateObserver(&visual, true, 0.1f);
    EXPECT_EQ(observer.firsts, 1);
    EXPECT_EQ(observer.observed, 0);
    PUParticle3D carrier;
    carrier.particleType = PUParticle3D::PT_EMITTER;
    observer.updateObserver(&carrier, false, 0.1f);
    EXPECT_EQ(observer.observed, 1);
}

TEST(ObserverTest, HandlersTakeTheObserverScaleAndCopiesGetTheirOwn) {
    PUOnCountObserver observer;
    // Rescaled before the handler is added: the handler has to pick up the scale on being added,
    // not only from a later rescale.
    observer.notifyRescaled(Vec3(2, 2, 2));
    PUEventHandler* handler = PUEventHandlerManager::Instance()->createEventHandler("DoExpire");
    handler->setEventHandlerType("DoExpire");
    observer.addEventHandler(handler);
    EXPECT_FLOAT_EQ(handler->getEventHandlerScale().x, 2.0f);
    EXPECT_EQ(handler->getParentObserver(), &observer);
    observer.setName("counter");
    PUOnCountObserver copy;
    observer.copyAttributesTo(&copy);
    ASSERT_EQ(copy.getNumEventHandlers(), 1u);
    // The copy must hold a handler of its own, since a handler points back to one parent observer
    // and sharing it would leave one of the two observers with the wrong parent.
    EXPECT_NE(copy.getEventHandlers()[0], handler);
    EXPECT_EQ(copy.getEventHandlers()[0]->getParentObserver(), &copy);
    EXPECT_EQ(copy.getEventHandlers()[0]->getEventHandlerType(), "DoExpire");
    EXPECT_EQ(copy.getName(), "counter");
    PoolManager::getInstance()->getCurrentPool()->clear();
}

struct CountCase {
    const char* name;
    int compare;
    unsigned int threshold;
    // One entry per emitted particle, in order; its length also sets how many particles the test
    // sends.
    std::vector<bool> fires;
};

class OnCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(OnCountTest, EmittedParticlesCounted) {
    PUOnCountObserver observer;
    observer.setCompare(GetParam().compare);
    observer.setThreshold(GetParam().threshold);
    observer.notifyStart();
    PUParticle3D emitted;
    emitted.setEventFlags(PUParticle3D::PEF_EMITTED);
    PUParticle3D old;
    std::vector<bool> fires;
    for (size_t i = 0; i < GetParam().fires.size(); ++i) {
        // A particle without the emitted flag neither fires nor counts. Were it counted, LessThan3
        // would see 2 and then 4 at its emitted particles and fire once instead of twice.
        EXPECT_FALSE(observer.observe(&old, 0.1f));
        fires.push_back(observer.observe(&emitted, 0.1f));
    }
    EXPECT_EQ(fires, GetParam().fires);
}

// The count goes up before it is compared, so the first particle is compared as 1. LESS_THAN 3
// therefore holds for counts 1 and 2, and GREATER_THAN 2 starts with the third particle.
INSTANTIATE_TEST_SUITE_P(Comparisons, OnCountTest,
                         mosaic_params::Values(CountCase{"LessThan3", LESS_THAN, 3, {true, true, false, false}},
                                           CountCase{"Equals1", EQUALS, 1, {true, false, false}},
                                           CountCase{"GreaterThan0", GREATER_THAN, 0, {true, true, true}},
                                           CountCase{"GreaterThan2", GREATER_THAN, 2, {false, false, true, true}}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

struct VelocityCase {
    float speed;
    float threshold;
    bool fires;
};

class OnVelocityTest : public ::testing::TestWithParam<VelocityCase> {};

TEST_P(OnVelocityTest, EqualsWithinOnePercent) {
    TechniqueWithParticles t(1, 0);
    PUOnVelocityObserver* observer = PUOnVelocityObserver::create();
    t.technique->addObserver(observer);
    observer->setCompare(EQUALS);
    observer->setThreshold(GetParam().threshold);
    PUParticle3D particle;
    // The three fields agree on one speed. In the zero case all are 0, and a speed worked out by
    // dividing by that length would be NaN and fail to equal a threshold of 0.
    particle.direction = Vec3(GetParam().speed, 0, 0);
    particle.emissionVelocity = GetParam().speed;
    particle.emissionScaledDirectionLength = GetParam().speed;
    EXPECT_EQ(observer->observe(&particle, 0.1f), GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(Speeds, OnVelocityTest,
                         mosaic_params::Values(VelocityCase{10.0f, 10.0f, true}, VelocityCase{9.91f, 10.0f, true},
                                           VelocityCase{10.09f, 10.0f, true}, VelocityCase{9.85f, 10.0f, false},
                                           VelocityCase{10.2f, 10.0f, false}, VelocityCase{0.0f, 0.0f, true},
                                           VelocityCase{0.0f, 0.5f, false}));

TEST(OnPositionTest, ThresholdScaledByTheObserverScale) {
    PUOnPositionObserver observer;
    PUParticle3D particle;
    particle.position = Vec3(0, 11, 0);
    // No axis has a comparison yet, so no position can fire.
    EXPECT_FALSE(observer.observe(&particle, 0.1f));
    observer.setComparePositionY(GREATER_THAN);
    observer.setPositionYThreshold(5.0f);
    // The y scale of 2 turns the threshold of 5 into 10. That is why 11 fires and 9 does not,
    // although 9 is above the unscaled 5.
    observer.notifyRescaled(Vec3(1, 2, 1));
    EXPECT_TRUE(observer.observe(&particle, 0.1f));
    particle.position.y = 9.0f;
    EXPECT_FALSE(observer.observe(&particle, 0.1f));
    EXPECT_FALSE(observer.observe(nullptr, 0.1f));
}

TEST(OnClearTest, FiresOnceWhenATechniqueEmpties) {
    TechniqueWithParticles t(2, 1);
    PUOnClearObserver* observer = PUOnClearObserver::create();
    t.technique->addObserver(observer);
    auto* handler = new RecordingHandler();
    observer->addEventHandler(handler);
    handler->release();
    observer->postUpdateObserver(0.1f);
    EXPECT_TRUE(handler->particles.empty());
    observer->updateObserver(t.particles[0], true, 0.1f);
    observer->postUpdateObserver(0.1f);
    EXPECT_TRUE(handler->particles.empty());
    t.technique->getParticlePool().releaseAll();
    // The event is the change from having particles to having none. The handler gets null, as no
    // particle is left to pass, and the next post-update stays silent although the pool is still
    // empty.
    observer->postUpdateObserver(0.1f);
    ASSERT_EQ(handler->particles.size(), 1u);
    EXPECT_EQ(handler->particles[0], nullptr);
    observer->postUpdateObserver(0.1f);
    EXPECT_EQ(handler->particles.size(), 1u);
}

struct RandomCase {
    float threshold;
    int draw;
    bool fires;
};

class OnRandomTest : public ::testing::TestWithParam<RandomCase> {};

TEST_P(OnRandomTest, OncePerFrameWithoutAParticle) {
    PUOnRandomObserver observer;
    observer.setThreshold(GetParam().threshold);
    auto* handler = new RecordingHandler();
    observer.addEventHandler(handler);
    handler->release();
    // The single pinned draw decides the frame; the pre-update and the particle update together
    // may run the handler at most once.
    PinnedRand rand({GetParam().draw});
    observer.preUpdateObserver(0.1f);
    PUParticle3D particle;
    observer.updateObserver(&particle, true, 0.1f);
    EXPECT_EQ(handler->particles.size(), GetParam().fires ? 1u : 0u);
    if (GetParam().fires) {
        EXPECT_EQ(handler->particles[0], nullptr);
    }
}

// The draw counts as a fraction of 2147483647 and must be strictly above the threshold: the
// largest draw gives 1, which does not pass 1, and a draw of 0 does not pass 0. The extra 1000
// lifts the last case clear of 0.5, to which a float would round 2^30 over 2^31 - 1.
INSTANTIATE_TEST_SUITE_P(Thresholds, OnRandomTest,
                         mosaic_params::Values(RandomCase{1.0f, 2147483647, false}, RandomCase{1.0f, 1 << 30, false},
                                           RandomCase{0.0f, 1, true}, RandomCase{0.0f, 0, false},
                                           RandomCase{0.5f, (1 << 30) + 1000, true}));

TEST(OnQuotaTest, ReachedAfterAnUpdateThatEndsFull) {
    TechniqueWithParticles t(3, 3);
    t.technique->setEmittedEmitterQuota(0);
    t.technique->setEmittedSystemQuota(0);
    PUOnQuotaObserver* observer = PUOnQuotaObserver::create();
    t.technique->addObserver(observer);
    // The pool is already full, but observe reports what the last post-update found, and none has
    // run yet.
    EXPECT_FALSE(observer->observe(t.particles[0], 0.1f));
    observer->postUpdateObserver(0.1f);
    EXPECT_TRUE(observer->observe(t.particles[0], 0.1f));
    // A filter on affector particles has a quota of 0: always reached.
    t.technique->getParticlePool().releaseAll();
    observer->setParticleTypeToObserve(PUParticle3D::PT_AFFECTOR);
    observer->postUpdateObserver(0.1f);
    EXPECT_TRUE(observer->observe(nullptr, 0.1f));
    // Back on visual particles the quota is 3 and the pool was emptied above, so the next
    // post-update clears the result.
    observer->setParticleTypeToObserve(PUParticle3D::PT_VISUAL);
    observer->postUpdateObserver(0.1f);
    EXPECT_FALSE(observer->observe(nullptr, 0.1f));
}

struct AgeCase {
    int compare;
    float threshold;
    float age;
    bool fires;
};

class OnTimeAgeTest : public ::testing::TestWithParam<AgeCase> {};

TEST_P(OnTimeAgeTest, ParticleAge) {
    PUOnTimeObserver observer;
    observer.setCompare(GetParam().compare);
    observer.setThreshold(GetParam().threshold);
    PUParticle3D particle;
    particle.totalTimeToLive = 20.0f;
    // Age is the total life less what remains: 20 - 10.09 leaves an age of 9.91.
    particle.timeToLive = 20.0f - GetParam().age;
    EXPECT_EQ(observer.observe(&particle, 0.1f), GetParam().fires);
}

// The tolerance of EQUALS is a share of the threshold, so 10.1 still matches 10, while at a
// threshold of 0 nothing is allowed and an age of 0.01 fails.
INSTANTIATE_TEST_SUITE_P(Ages, OnTimeAgeTest,
                         mosaic_params::Values(AgeCase{EQUALS, 10.0f, 9.91f, true}, AgeCase{EQUALS, 10.0f, 10.1f, true},
                                           AgeCase{EQUALS, 10.0f, 10.2f, false}, AgeCase{EQUALS, 0.0f, 0.0f, true},
                                           AgeCase{EQUALS, 0.0f, 0.01f, false}, AgeCase{GREATER_THAN, 2.0f, 2.5f, true},
                                           AgeCase{LESS_THAN, 2.0f, 2.5f, false}));

TEST(OnTimeTest, SinceStartFiresWithoutParticles) {
    testing::SystemOfTechniques system({"t"});
    PUPointEmitter* emitter = PUPointEmitter::create();
    // A rate of 0 keeps the technique empty, so the observer has to fire without any particle
    // update reaching it.
    emitter->setDynEmissionRate(new PUDynamicAttributeFixed(0.0f));
    system[0]->addEmitter(emitter);
    PUOnTimeObserver* observer = PUOnTimeObserver::create();
    observer->setSinceStartSystem(true);
    observer->setThreshold(2.0f);
    auto* handler = new RecordingHandler();
    observer->addEventHandler(handler);
    handler->release();
    system[0]->addObserver(observer);
    system.root->startParticleSystem();
    for (int frame = 0; frame < 5; ++frame) system.step(0.5f);
    // Time since start before each pre-update: 0, 0.5, 1, 1.5, 2 — none above 2 yet.
    EXPECT_TRUE(handler->particles.empty());
    // The sixth step reads 2.5 s, the first time above the threshold of 2.
    system.step(0.5f);
    ASSERT_EQ(handler->particles.size(), 1u);
    EXPECT_EQ(handler->particles[0], nullptr);
    // The particle's age needs a particle.
    observer->setSinceStartSystem(false);
    EXPECT_FALSE(observer->observe(nullptr, 0.1f));
}

}  // namespace
}  // namespace mosaic
