// The event handlers.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ComponentTestSupport.h"
#include "ParticleTestSupport.h"
#include "engine/particle3d/affectors/PUBaseForceAffector.h"
#include "engine/particle3d/emitters/PUPointEmitter.h"
#include "engine/particle3d/observers/PUEventHandlerManager.h"
#include "engine/particle3d/observers/PUEventHandlerTypes.h"
#include "engine/particle3d/observers/PUObserverTypes.h"

namespace mosaic {
namespace {

using testing::SystemOfTechniques;

TEST(EventHandlerTest, ScaleTimeToLiveAndVelocity) {
    PUDoScaleEventHandler scale;
    PUParticle3D particle;
    particle.timeToLive = 4.0f;
    scale.handle(nullptr, &particle, 0.5f);
    EXPECT_FLOAT_EQ(particle.timeToLive, 3.6f);
    // The same handler is reused, so the type has to be read when an event is handled and not
    // fixed at the first one.
    scale.setScaleType(PUDoScaleEventHandler::ST_VELOCITY);
    particle.direction = Vec3(0, 10, 0);
    scale.handle(nullptr, &particle, 0.5f);
    EXPECT_FLOAT_EQ(particle.direction.y, 11.0f);
    // An event may come without a particle; the handler has to return without touching it.
    scale.handle(nullptr, nullptr, 0.5f);
}

// Both handlers get a null technique, so they have to work from the particle alone. They write
// different fields, which is why one particle can serve for both checks.
TEST(EventHandlerTest, ExpireAndFreeze) {
    PUDoExpireEventHandler expire;
    PUDoFreezeEventHandler freeze;
    PUParticle3D particle;
    expire.handle(nullptr, &particle, 0.1f);
    freeze.handle(nullptr, &particle, 0.1f);
    EXPECT_FLOAT_EQ(particle.timeToLive, 0.0f);
    EXPECT_TRUE(particle.frozen);
    expire.handle(nullptr, nullptr, 0.1f);
}

// The handler is given technique "a" and no particle, yet "b" has to stop too, which can happen
// only if it climbs to the parent system. A state of 1 is what starting gives and 0 is what
// stopping gives.
TEST(EventHandlerTest, StopSystemStopsTheParentNotOnlyTheTechnique) {
    SystemOfTechniques system({"a", "b"});
    system.root->startParticleSystem();
    // Without this check the zeros below would also pass for a system that had not started.
    ASSERT_EQ(system.root->getState(), 1);
    PUDoStopSystemEventHandler stop;
    stop.handle(system[0], nullptr, 0.1f);
    EXPECT_EQ(system.root->getState(), 0);
    EXPECT_EQ(system[1]->getState(), 0);
    // A technique without a parent system: nothing happens.
    PUParticleSystem3D* alone = PUParticleSystem3D::create();
    alone->startParticleSystem();
    // The technique must not be stopped in place of the missing parent: its state stays 1.
    stop.handle(alone, nullptr, 0.1f);
    EXPECT_EQ(alone->getState(), 1);
}

// The handler is called with technique "a" while the components sit in "b", so the search has to
// go through the parent to the siblings. One handler object is taken through emitter, affector and
// technique in turn.
TEST(EventHandlerTest, EnableComponentReachesASibling) {
    SystemOfTechniques system({"a", "b"});
    PUPointEmitter* spark = PUPointEmitter::create();
    spark->setName("spark");
    system[1]->addEmitter(spark);
    PULinearForceAffector* push = PULinearForceAffector::create();
    push->setName("push");
    system[1]->addAffector(push);
    system.root->startParticleSystem();

    PUDoEnableComponentEventHandler enable;
    // No component type has been set yet, so this step relies on emitter being the default.
    enable.setComponentName("spark");
    enable.setEnableComponent(false);
    enable.handle(system[0], nullptr, 0.1f);
    EXPECT_FALSE(spark->isEnabled());

    // Changing type and name has to drop the emitter found before; a handler that kept it would
    // switch off "spark" again and leave "push" enabled.
    enable.setComponentType(PUDoEnableComponentEventHandler::CT_AFFECTOR);
    enable.setComponentName("push");
    enable.handle(system[0], nullptr, 0.1f);
    EXPECT_FALSE(push->isEnabled());

    enable.setComponentType(PUDoEnableComponentEventHandler::CT_TECHNIQUE);
    // A technique is matched by its own name, here the one given to the system's constructor.
    enable.setComponentName("b");
    enable.handle(system[0], nullptr, 0.1f);
    EXPECT_FALSE(system[1]->isEnabled());
    // The technique that raised the event keeps running; the name decides the target, not the
    // caller.
    EXPECT_TRUE(system[0]->isEnabled());
}

// The affector belongs to "b" but acts on the particle handed in with the event. A force of 10
// along y applied for 0.5 seconds adds 5 to the direction.
TEST(EventHandlerTest, AffectorHandlerDrivesASiblingsAffector) {
    SystemOfTechniques system({"a", "b"});
    PULinearForceAffector* push = PULinearForceAffector::create();
    push->setName("push");
    push->setForceVector(Vec3(0, 10, 0));
    system[1]->addAffector(push);
    system.root->startParticleSystem();
    PUDoAffectorEventHandler handler;
    handler.setAffectorName("push");
    handler.setPrePost(true);
    // This particle belongs to no technique's pool, so nothing but the handler's call can move it.
    PUParticle3D particle;
    handler.handle(system[0], &particle, 0.5f);
    EXPECT_FLOAT_EQ(particle.direction.y, 5.0f);
    // After a rename that matches nothing, the affector found earlier must not be used again, or y
    // would reach 10.
    handler.setAffectorName("missing");
    handler.handle(system[0], &particle, 0.5f);
    EXPECT_FLOAT_EQ(particle.direction.y, 5.0f);
}

// Technique "a" observes; "b" holds the emitter the placement names.
class PlacementTest : public ::testing::Test {
protected:
    // The emitter's rate of zero leaves every particle in "b" to come from a placement or a direct
    // call. Its colour is green and the event's particle is red, so a copied colour can be told
    // from the emitter's own.
    PlacementTest() : system({"a", "b"}) {
        burst = PUPointEmitter::create();
        burst->setName("burst");
        burst->setDynEmissionRate(new PUDynamicAttributeFixed(0.0f));
        burst->setParticleColor(Vec4(0, 1, 0, 1));
        burst->setDynAngle(new PUDynamicAttributeFixed(0.0f));
        system[1]->addEmitter(burst);
        // Eight records at two a placement give room for four placements, the number the pool test
        // counts on.
        system[1]->setParticleQuota(8);
        system.root->startParticleSystem();
        // An update of zero seconds runs the technique once without moving its time on.
        system[1]->update(0.0f);
        handler = PUDoPlacementParticleEventHandler::create();
        // The object from create is held by the autorelease pool alone, so the fixture takes its
        // own reference and gives it back in the destructor.
        handler->retain();
        handler->setForceEmitterName("burst");
        handler->setNumberOfParticles(2);
        base.position = Vec3(5, 5, 5);
        base.colour = Vec4(1, 0, 0, 1);
        // This points along z, while the emitter sends its particles along y, so an inherited
        // direction would show at once.
        base.direction = Vec3(0, 0, 9);
    }
    ~PlacementTest() override {
        // A test may already have released the handler and set the pointer to null. This body runs
        // before the members are destroyed, so the fixture's reference is given up while the
        // techniques still exist.
        if (handler) handler->release();
    }

    SystemOfTechniques system;
    PUPointEmitter* burst = nullptr;
    PUDoPlacementParticleEventHandler* handler = nullptr;
    // Stands for the particle that the event happened to; it lives in the fixture, not in a pool.
    PUParticle3D base;
};

// Colour is the one property switched on here, yet the position arrives as well: placing at the
// event's particle needs no flag.
TEST_F(PlacementTest, InheritsOnlyTheChosenProperties) {
    handler->inheritColour = true;
    handler->handle(system[0], &base, 0.1f);
    const auto placed = testing::liveParticles(system[1]);
    ASSERT_EQ(placed.size(), 2u);
    for (PUParticle3D* p : placed) {
        EXPECT_FLOAT_EQ(p->position.x, 5.0f);
        // The emission position has to move with the position, otherwise the particle would still
        // count as born at the emitter.
        EXPECT_FLOAT_EQ(p->emissionPosition.z, 5.0f);
        EXPECT_FLOAT_EQ(p->colour.x, 1.0f);
        // The direction is the emitter's own.
        EXPECT_FLOAT_EQ(p->direction.z, 0.0f);
        EXPECT_FLOAT_EQ(p->direction.y, 100.0f);
    }
    // After an event the handler reports the technique that holds the emitter, not the one that
    // observed.
    EXPECT_EQ(handler->getSystem(), system[1]);
}

// With a particle of emitter type the colour flag is on but has no effect, so the placed particles
// keep the emitter's green (0, 1) instead of the red (1, 0) of the base.
TEST_F(PlacementTest, ColourOfANonVisualParticleIsNotCopied) {
    handler->inheritColour = true;
    base.particleType = PUParticle3D::PT_EMITTER;
    handler->handle(system[0], &base, 0.1f);
    const auto placed = testing::liveParticles(system[1]);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0]->colour.x, 0.0f);
    EXPECT_FLOAT_EQ(placed[0]->colour.y, 1.0f);
}

// A failed search must not be final. The first event finds no emitter and places nothing; once the
// emitter takes the wanted name, the second event finds it and places two.
TEST_F(PlacementTest, UnknownEmitterDoesNothingAndSearchesAgain) {
    handler->setForceEmitterName("later");
    handler->handle(system[0], &base, 0.1f);
    EXPECT_FALSE(handler->isFound());
    EXPECT_TRUE(testing::liveParticles(system[1]).empty());
    burst->setName("later");
    handler->handle(system[0], &base, 0.1f);
    EXPECT_TRUE(handler->isFound());
    EXPECT_EQ(testing::liveParticles(system[1]).size(), 2u);
}

// The placement's position applies to its own burst only. A direct emission afterwards starts at
// the origin, not at the 5 of the last event.
TEST_F(PlacementTest, EmissionsOutsideAPlacementAreUntouched) {
    handler->handle(system[0], &base, 0.1f);
    system[1]->emitFromEmitter(burst, 1, 0.0f);
    const auto placed = testing::liveParticles(system[1]);
    ASSERT_EQ(placed.size(), 3u);
    // The two placed particles come first in the list, so the third is the direct emission.
    EXPECT_FLOAT_EQ(placed[2]->position.x, 0.0f);
}

// An event whose emitter's pool is full emits nothing and sets nothing up:
// a handler runs at every event of every particle, and the bursts that
// cannot emit were the bulk of such a frame's work.
TEST_F(PlacementTest, EventsWithTheEmittersPoolFullMakeNoBurst) {
    // Ten events ask for 20 particles. The first four take two records each and fill the pool of
    // eight; the other six must return before they count as a burst.
    for (int i = 0; i < 10; ++i) handler->handle(system[0], &base, 0.1f);
    EXPECT_EQ(testing::liveParticles(system[1]).size(), 8u);
    EXPECT_EQ(handler->getBurstCount(), 4u);  // 2 records each, 8 free
    // Records freed make room for bursts again.
    system[1]->stopParticleSystem();
    // The updates between stopping and starting let the technique act on each change of state; the
    // assertion below makes sure that the pool really is empty before the second round.
    system[1]->update(0.0f);
    system[1]->startParticleSystem();
    system[1]->update(0.0f);
    ASSERT_TRUE(testing::liveParticles(system[1]).empty());
    for (int i = 0; i < 10; ++i) handler->handle(system[0], &base, 0.1f);
    EXPECT_EQ(testing::liveParticles(system[1]).size(), 8u);
    // The counter runs on over restarts: four bursts from the first round and four from the
    // second.
    EXPECT_EQ(handler->getBurstCount(), 8u);
}

// The technique holding the emitter keeps no link to the handler, so a
// handler destroyed first leaves nothing behind for the next emission.
TEST_F(PlacementTest, HandlerDestroyedBeforeTheEmittersTechnique) {
    handler->handle(system[0], &base, 0.1f);
    EXPECT_TRUE(system[1]->getListeners().empty());
    handler->release();
    // Keeps the fixture's destructor from releasing the handler a second time.
    handler = nullptr;
    system[1]->emitFromEmitter(burst, 1, 0.0f);
    system[1]->update(0.1f);
    // Two placed particles and the one emitted directly, all still alive after a tenth of a
    // second.
    EXPECT_EQ(testing::liveParticles(system[1]).size(), 3u);
}

// Technique "a" emits 20 long-lived particles and observes each of them
// every update; "b" holds what a handler of a names. A handler finds the
// component once, when a is prepared, and again only after the components
// of the system changed: not at every event.
class NamedComponentTest : public ::testing::Test {
public:
    // At 1,000 particles a second one step of 0.05 seconds wants 50, so the quota of 20 is full at
    // once. With 100 seconds to live none of them expires during the short runs, which keeps the
    // number of events per step steady.
    NamedComponentTest() : system({"a", "b"}) {
        PUPointEmitter* sparks = PUPointEmitter::create();
        sparks->setDynEmissionRate(new PUDynamicAttributeFixed(1000.0f));
        sparks->setDynTotalTimeToLive(new PUDynamicAttributeFixed(100.0f));
        system[0]->addEmitter(sparks);
        system[0]->setParticleQuota(20);
        // Tests hang their handler on this observer, so its events come from the particles of "a".
        observer = PUOnTimeObserver::create();
        system[0]->addObserver(observer);

        spark = PUPointEmitter::create();
        spark->setName("spark");
        // Emits nothing by itself, so particles in "b" are proof that a placement ran.
        spark->setDynEmissionRate(new PUDynamicAttributeFixed(0.0f));
        system[1]->addEmitter(spark);
        system[1]->setParticleQuota(50);
        push = PULinearForceAffector::create();
        push->setName("push");
        // The push is along y, so tests read its effect from direction.y.
        push->setForceVector(Vec3(0, 10, 0));
        system[1]->addAffector(push);
        watch = PUOnEmissionObserver::create();
        watch->setName("watch");
        system[1]->addObserver(watch);
    }

    // Updates the techniques `frames` times; the events of a's observer seen so far.
    size_t run(int frames) {
        for (int i = 0; i < frames; ++i) {
            system.step(0.05f);
            // Counts one event for each live particle after each step. The total carries on over
            // calls: ten steps with 20 particles add 200.
            events += testing::liveParticles(system[0]).size();
        }
        return events;
    }

    SystemOfTechniques system;
    PUObserver* observer = nullptr;
    // These pointers refer to components handed over to the techniques; the fixture neither
    // retains nor releases them.
    PUPointEmitter* spark = nullptr;
    PULinearForceAffector* push = nullptr;
    PUObserver* watch = nullptr;
    size_t events = 0;
    // The y direction at the last check of the affector case, which can tell a new push from an
    // old one by it.
    float lastPush = 0.0f;
};

// One kind of handler together with the means to check it. The functions take the fixture, because
// the components they look at are built anew for each test.
struct NamedCase {
    const char* name;
    std::function<PUEventHandler*()> make;
    // Whether the handler did what it names on the component in b since `undo`.
    std::function<bool(NamedComponentTest&)> acted;
    // Puts the component back, so that a second success of the check can come only from events
    // after the second search.
    std::function<void(NamedComponentTest&)> undo;
};

// Adds the parameter to the plain fixture, which stays usable for the tests that take none.
class NamedComponents : public NamedComponentTest, public ::testing::WithParamInterface<NamedCase> {};

PUEventHandler* disabling(int type, const char* name) {
    PUDoEnableComponentEventHandler* handler = PUDoEnableComponentEventHandler::create();
    handler->setComponentType(type);
    handler->setComponentName(name);
    handler->setEnableComponent(false);
    return handler;
}

// Runs more than 100 events before and after a change and expects the search counter to rise by
// one each time, while the handler still does its work.
TEST_P(NamedComponents, AreSearchedOncePerChangeNotPerEvent) {
    PUEventHandler* handler = GetParam().make();
    observer->addEventHandler(handler);
    system.root->startParticleSystem();
    ASSERT_GT(run(10), 100u);
    EXPECT_TRUE(GetParam().acted(*this));
    EXPECT_EQ(handler->getLookupCount(), 1u) << "one search for " << events << " events";

    // A component more in the system: the next event looks again, once.
    GetParam().undo(*this);
    // The new affector has no name and is not what the handler looks for. Adding it still counts
    // as a change, since the handler cannot know beforehand whether it matters.
    system[1]->addAffector(PULinearForceAffector::create());
    run(10);
    EXPECT_EQ(handler->getLookupCount(), 2u);
    EXPECT_TRUE(GetParam().acted(*this));
    system.root->stopParticleSystem();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NamedComponents,
    mosaic_params::Values(
        NamedCase{"Affector",
                  [] {
                      PUDoAffectorEventHandler* handler = PUDoAffectorEventHandler::create();
                      handler->setAffectorName("push");
                      return handler;
                  },
                  [](NamedComponentTest& t) {
                      // The push adds up in the particle's direction, so there is nothing to undo.
                      // The check compares with the last y seen and stores the new one, and a
                      // second success therefore needs a further push.
                      const auto live = testing::liveParticles(t.system[0]);
                      const bool pushed = !live.empty() && live.front()->direction.y > t.lastPush;
                      if (pushed) t.lastPush = live.front()->direction.y;
                      return pushed;
                  },
                  [](NamedComponentTest&) {}},
        NamedCase{"EnableEmitter", [] { return disabling(PUDoEnableComponentEventHandler::CT_EMITTER, "spark"); },
                  [](NamedComponentTest& t) { return !t.spark->isEnabled(); },
                  [](NamedComponentTest& t) { t.spark->setEnabled(true); }},
        NamedCase{"EnableAffector", [] { return disabling(PUDoEnableComponentEventHandler::CT_AFFECTOR, "push"); },
                  [](NamedComponentTest& t) { return !t.push->isEnabled(); },
                  [](NamedComponentTest& t) { t.push->setEnabled(true); }},
        NamedCase{"EnableObserver", [] { return disabling(PUDoEnableComponentEventHandler::CT_OBSERVER, "watch"); },
                  [](NamedComponentTest& t) { return !t.watch->isEnabled(); },
                  [](NamedComponentTest& t) { t.watch->setEnabled(true); }},
        NamedCase{"EnableTechnique", [] { return disabling(PUDoEnableComponentEventHandler::CT_TECHNIQUE, "b"); },
                  [](NamedComponentTest& t) { return !t.system[1]->isEnabled(); },
                  [](NamedComponentTest& t) { t.system[1]->setEnabled(true); }},
        NamedCase{"Placement",
                  [] {
                      PUDoPlacementParticleEventHandler* handler = PUDoPlacementParticleEventHandler::create();
                      // The observer's 20 events a step fill the 50 records of "b" within the ten
                      // steps. Clearing them makes the check wait for a fresh set of placements.
                      handler->setForceEmitterName("spark");
                      return handler;
                  },
                  [](NamedComponentTest& t) { return testing::liveParticles(t.system[1]).size() == 50; },
                  [](NamedComponentTest& t) { t.system[1]->clearAllParticles(); }}),
    [](const ::testing::TestParamInfo<NamedCase>& info) { return std::string(info.param.name); });

// A name nothing answers to is not searched for at every event either; a
// component taking the name is found at the next event.
TEST_F(NamedComponentTest, MissingNameSearchedAgainOnlyAfterAChange) {
    // The name matches nothing at first, so this covers remembering a failed search, where the
    // cases above cover a successful one.
    PUDoAffectorEventHandler* handler = PUDoAffectorEventHandler::create();
    handler->setAffectorName("later");
    observer->addEventHandler(handler);
    system.root->startParticleSystem();
    run(10);
    EXPECT_EQ(handler->getLookupCount(), 1u);
    const float unpushed = testing::liveParticles(system[0]).front()->direction.y;
    run(2);
    EXPECT_FLOAT_EQ(testing::liveParticles(system[0]).front()->direction.y, unpushed);
    // Renaming a component has to count as a change just as adding one does; otherwise the handler
    // would keep its failed result.
    push->setName("later");
    run(2);
    EXPECT_EQ(handler->getLookupCount(), 2u);
    EXPECT_GT(testing::liveParticles(system[0]).front()->direction.y, unpushed);
    system.root->stopParticleSystem();
}

// What a handler found goes with the technique that held it: once that
// technique leaves the system, and again once it is destroyed, the next
// event looks again and finds nothing, rather than reach what is gone.
TEST_F(NamedComponentTest, FoundComponentsTechniqueLeavesAndGoes) {
    PUDoAffectorEventHandler* handler = PUDoAffectorEventHandler::create();
    handler->setAffectorName("push");
    observer->addEventHandler(handler);
    system.root->startParticleSystem();
    // Only "a" is updated, directly, so its events can be followed one update at a time while "b"
    // comes and goes.
    system[0]->update(0.05f);
    system[0]->update(0.05f);
    const float pushed = testing::liveParticles(system[0]).front()->direction.y;
    ASSERT_EQ(handler->getLookupCount(), 1u);
    PUParticleSystem3D* b = system[1];
    // This reference keeps "b" alive after its removal, which separates the two stages: first it
    // has left the system, later it no longer exists.
    b->retain();
    system.root->removeChild(b);
    // The list in the test support must not keep a pointer to a technique about to be destroyed.
    system.techniques.pop_back();
    system[0]->update(0.05f);
    EXPECT_EQ(handler->getLookupCount(), 2u);
    // Had the handler kept the affector, this update would have raised y again.
    EXPECT_FLOAT_EQ(testing::liveParticles(system[0]).front()->direction.y, pushed);
    // Nothing else holds b now: it is destroyed here.
    b->release();
    // Drops references still waiting in the autorelease pool, so that none of them outlives the
    // release above.
    PoolManager::getInstance()->getCurrentPool()->clear();
    system[0]->update(0.05f);
    // The destruction counts as a change of its own, hence a third search after the one for the
    // removal.
    EXPECT_EQ(handler->getLookupCount(), 3u);
    EXPECT_FLOAT_EQ(testing::liveParticles(system[0]).front()->direction.y, pushed);
    system.root->stopParticleSystem();
}

TEST(EventHandlerManagerTest, TypeWordsMapToHandlers) {
    const char* words[] = {"DoAffector", "DoEnableComponent", "DoExpire", "DoFreeze",
                           "DoPlacementParticle", "DoScale", "DoStopSystem"};
    for (const char* word : words) {
        EXPECT_NE(PUEventHandlerManager::Instance()->getTranslator(word), nullptr) << word;
        // The result belongs to the autorelease pool and is attached to nothing; clearing the pool
        // at the end of the test frees it.
        PUEventHandler* handler = PUEventHandlerManager::Instance()->createEventHandler(word);
        ASSERT_NE(handler, nullptr) << word;
        EXPECT_TRUE(handler->getEventHandlerType().empty());
    }
    // The loop shows only that each word gives some handler; this checks for one word that it is
    // of the right class.
    EXPECT_NE(dynamic_cast<PUDoScaleEventHandler*>(PUEventHandlerManager::Instance()->createEventHandler("DoScale")),
              nullptr);
    // Words are matched exactly, including case, and a word without a match gives null from both
    // calls.
    for (const char* word : {"doexpire", "DoExplode", ""}) {
        EXPECT_EQ(PUEventHandlerManager::Instance()->getTranslator(word), nullptr) << word;
        EXPECT_EQ(PUEventHandlerManager::Instance()->createEventHandler(word), nullptr) << word;
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace mosaic
