// The event handlers.

#include <gtest/gtest.h>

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
    scale.setScaleType(PUDoScaleEventHandler::ST_VELOCITY);
    particle.direction = Vec3(0, 10, 0);
    scale.handle(nullptr, &particle, 0.5f);
    EXPECT_FLOAT_EQ(particle.direction.y, 11.0f);
    scale.handle(nullptr, nullptr, 0.5f);
}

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

TEST(EventHandlerTest, StopSystemStopsTheParentNotOnlyTheTechnique) {
    SystemOfTechniques system({"a", "b"});
    system.root->startParticleSystem();
    ASSERT_EQ(system.root->getState(), 1);
    PUDoStopSystemEventHandler stop;
    stop.handle(system[0], nullptr, 0.1f);
    EXPECT_EQ(system.root->getState(), 0);
    EXPECT_EQ(system[1]->getState(), 0);
    // A technique without a parent system: nothing happens.
    PUParticleSystem3D* alone = PUParticleSystem3D::create();
    alone->startParticleSystem();
    stop.handle(alone, nullptr, 0.1f);
    EXPECT_EQ(alone->getState(), 1);
}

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
    enable.setComponentName("spark");
    enable.setEnableComponent(false);
    enable.handle(system[0], nullptr, 0.1f);
    EXPECT_FALSE(spark->isEnabled());

    enable.setComponentType(PUDoEnableComponentEventHandler::CT_AFFECTOR);
    enable.setComponentName("push");
    enable.handle(system[0], nullptr, 0.1f);
    EXPECT_FALSE(push->isEnabled());

    enable.setComponentType(PUDoEnableComponentEventHandler::CT_TECHNIQUE);
    enable.setComponentName("b");
    enable.handle(system[0], nullptr, 0.1f);
    EXPECT_FALSE(system[1]->isEnabled());
    EXPECT_TRUE(system[0]->isEnabled());
}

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
    PUParticle3D particle;
    handler.handle(system[0], &particle, 0.5f);
    EXPECT_FLOAT_EQ(particle.direction.y, 5.0f);
    handler.setAffectorName("missing");
    handler.handle(system[0], &particle, 0.5f);
    EXPECT_FLOAT_EQ(particle.direction.y, 5.0f);
}

// Technique "a" observes; "b" holds the emitter the placement names.
class PlacementTest : public ::testing::Test {
protected:
    PlacementTest() : system({"a", "b"}) {
        burst = PUPointEmitter::create();
        burst->setName("burst");
        burst->setDynEmissionRate(new PUDynamicAttributeFixed(0.0f));
        burst->setParticleColor(Vec4(0, 1, 0, 1));
        burst->setDynAngle(new PUDynamicAttributeFixed(0.0f));
        system[1]->addEmitter(burst);
        system[1]->setParticleQuota(8);
        system.root->startParticleSystem();
        system[1]->update(0.0f);
        handler = PUDoPlacementParticleEventHandler::create();
        handler->retain();
        handler->setForceEmitterName("burst");
        handler->setNumberOfParticles(2);
        base.position = Vec3(5, 5, 5);
        base.colour = Vec4(1, 0, 0, 1);
        base.direction = Vec3(0, 0, 9);
    }
    ~PlacementTest() override {
        if (handler) handler->release();
    }

    SystemOfTechniques system;
    PUPointEmitter* burst = nullptr;
    PUDoPlacementParticleEventHandler* handler = nullptr;
    PUParticle3D base;
};

TEST_F(PlacementTest, InheritsOnlyTheChosenProperties) {
    handler->inheritColour = true;
    handler->handle(system[0], &base, 0.1f);
    const auto placed = testing::liveParticles(system[1]);
    ASSERT_EQ(placed.size(), 2u);
    for (PUParticle3D* p : placed) {
        EXPECT_FLOAT_EQ(p->position.x, 5.0f);
        EXPECT_FLOAT_EQ(p->emissionPosition.z, 5.0f);
        EXPECT_FLOAT_EQ(p->colour.x, 1.0f);
        // The direction is the emitter's own.
        EXPECT_FLOAT_EQ(p->direction.z, 0.0f);
        EXPECT_FLOAT_EQ(p->direction.y, 100.0f);
    }
    EXPECT_EQ(handler->getSystem(), system[1]);
}

TEST_F(PlacementTest, ColourOfANonVisualParticleIsNotCopied) {
    handler->inheritColour = true;
    base.particleType = PUParticle3D::PT_EMITTER;
    handler->handle(system[0], &base, 0.1f);
    const auto placed = testing::liveParticles(system[1]);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0]->colour.x, 0.0f);
    EXPECT_FLOAT_EQ(placed[0]->colour.y, 1.0f);
}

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

TEST_F(PlacementTest, EmissionsOutsideAPlacementAreUntouched) {
    handler->handle(system[0], &base, 0.1f);
    system[1]->emitFromEmitter(burst, 1, 0.0f);
    const auto placed = testing::liveParticles(system[1]);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_FLOAT_EQ(placed[2]->position.x, 0.0f);
}

// The technique holding the emitter keeps no link to the handler, so a
// handler destroyed first leaves nothing behind for the next emission.
TEST_F(PlacementTest, HandlerDestroyedBeforeTheEmittersTechnique) {
    handler->handle(system[0], &base, 0.1f);
    EXPECT_TRUE(system[1]->getListeners().empty());
    handler->release();
    handler = nullptr;
    system[1]->emitFromEmitter(burst, 1, 0.0f);
    system[1]->update(0.1f);
    EXPECT_EQ(testing::liveParticles(system[1]).size(), 3u);
}

TEST(EventHandlerManagerTest, TypeWordsMapToHandlers) {
    const char* words[] = {"DoAffector", "DoEnableComponent", "DoExpire", "DoFreeze",
                           "DoPlacementParticle", "DoScale", "DoStopSystem"};
    for (const char* word : words) {
        EXPECT_NE(PUEventHandlerManager::Instance()->getTranslator(word), nullptr) << word;
        PUEventHandler* handler = PUEventHandlerManager::Instance()->createEventHandler(word);
        ASSERT_NE(handler, nullptr) << word;
        EXPECT_TRUE(handler->getEventHandlerType().empty());
    }
    EXPECT_NE(dynamic_cast<PUDoScaleEventHandler*>(PUEventHandlerManager::Instance()->createEventHandler("DoScale")),
              nullptr);
    for (const char* word : {"doexpire", "DoExplode", ""}) {
        EXPECT_EQ(PUEventHandlerManager::Instance()->getTranslator(word), nullptr) << word;
        EXPECT_EQ(PUEventHandlerManager::Instance()->createEventHandler(word), nullptr) << word;
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace mosaic
