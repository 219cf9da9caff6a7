// Behaviours, the slave behaviour and the slave emitter.

#include <gtest/gtest.h>

#include "ComponentTestSupport.h"
#include "engine/particle3d/behaviours/PUBehaviourManager.h"
#include "engine/particle3d/behaviours/PUSlaveBehaviour.h"
#include "engine/particle3d/emitters/PUPointEmitter.h"
#include "engine/particle3d/emitters/PUSlaveEmitter.h"

namespace mosaic {
namespace {

using testing::liveParticles;
using testing::SystemOfTechniques;

PUSlaveBehaviour* slaveOf(PUParticle3D* particle) {
    for (PUBehaviour* behaviour : particle->behaviours) {
        if (auto* slave = dynamic_cast<PUSlaveBehaviour*>(behaviour)) return slave;
    }
    return nullptr;
}

// Technique "slave" copies every particle of technique "master".
class SlaveTest : public ::testing::Test {
protected:
    SlaveTest() : system({"slave", "master"}) {
        master = system[1];
        slave = system[0];
        masterEmitter = PUPointEmitter::create();
        masterEmitter->setDynEmissionRate(new PUDynamicAttributeFixed(10.0f));
        masterEmitter->setDynAngle(new PUDynamicAttributeFixed(0.0f));
        masterEmitter->setParticleDirection(Vec3(1, 0, 0));
        masterEmitter->setDynVelocity(new PUDynamicAttributeFixed(10.0f));
        master->addEmitter(masterEmitter);
        master->setParticleQuota(1);
        slaveEmitter = PUSlaveEmitter::create();
        slaveEmitter->setMasterTechniqueName("master");
        slaveEmitter->setDynTotalTimeToLive(new PUDynamicAttributeFixed(10.0f));
        // The slave's own velocity scales the copied direction like any emitter's.
        slaveEmitter->setDynVelocity(new PUDynamicAttributeFixed(1.0f));
        slave->addEmitter(slaveEmitter);
        PUBehaviour* behaviour = PUBehaviourManager::Instance()->createBehaviour("Slave");
        behaviour->setBehaviourType("Slave");
        slave->addBehaviourTemplate(behaviour);
        slave->setParticleQuota(4);
        system.root->startParticleSystem();
    }

    SystemOfTechniques system;
    PUParticleSystem3D* master = nullptr;
    PUParticleSystem3D* slave = nullptr;
    PUPointEmitter* masterEmitter = nullptr;
    PUSlaveEmitter* slaveEmitter = nullptr;
};

TEST_F(SlaveTest, CopiesAndFollowsTheMaster) {
    system.step(0.1f);
    ASSERT_EQ(liveParticles(master).size(), 1u);
    const auto slaves = liveParticles(slave);
    ASSERT_EQ(slaves.size(), 1u);
    PUParticle3D* masterParticle = liveParticles(master)[0];
    EXPECT_FLOAT_EQ(slaves[0]->direction.x, masterParticle->direction.x);
    ASSERT_NE(slaveOf(slaves[0]), nullptr);
    EXPECT_EQ(slaveOf(slaves[0])->getMasterParticle(), masterParticle);
    EXPECT_EQ(slaveEmitter->getMasterTechnique(), master);
    for (int i = 0; i < 3; ++i) {
        system.step(0.1f);
        slaves[0]->direction = Vec3();
        masterParticle->position += Vec3(0, 1, 0);
        system.step(0.0f);
        EXPECT_FLOAT_EQ(slaves[0]->position.y, masterParticle->position.y);
    }
}

TEST_F(SlaveTest, ExpiredMasterCutsTheLink) {
    masterEmitter->setDynTotalTimeToLive(new PUDynamicAttributeFixed(0.15f));
    system.step(0.1f);
    PUParticle3D* first = liveParticles(slave).at(0);
    PUParticle3D* record = liveParticles(master).at(0);
    // Emitted with 0.15 s to live, 0.05 s are left after the first step: the
    // master expires in the second; the slave keeps its last copy.
    system.step(0.1f);
    EXPECT_TRUE(liveParticles(master).empty());
    EXPECT_EQ(slaveOf(first)->getMasterParticle(), nullptr);
    system.step(0.1f);
    // The master's one record was emitted again; only the newest slave follows it.
    ASSERT_EQ(liveParticles(master).size(), 1u);
    ASSERT_EQ(liveParticles(master)[0], record);
    const auto slaves = liveParticles(slave);
    ASSERT_GE(slaves.size(), 2u);
    EXPECT_EQ(slaveOf(first)->getMasterParticle(), nullptr);
    EXPECT_EQ(slaveOf(slaves.back())->getMasterParticle(), record);
}

// A slave record emitted again for a newer master keeps that master when
// the older one, its first master, expires in the same update.
TEST_F(SlaveTest, AnOldMasterExpiringLeavesTheNewerLinkOfAReusedSlave) {
    master->setParticleQuota(2);
    slave->setParticleQuota(1);
    masterEmitter->setDynTotalTimeToLive(new PUDynamicAttributeFixed(0.15f));
    slaveEmitter->setDynTotalTimeToLive(new PUDynamicAttributeFixed(0.05f));
    system.root->startParticleSystem();
    system.step(0.1f);
    ASSERT_EQ(liveParticles(master).size(), 1u);
    PUParticle3D* first = liveParticles(master)[0];
    ASSERT_EQ(liveParticles(slave).size(), 1u);
    PUParticle3D* record = liveParticles(slave)[0];
    EXPECT_EQ(slaveOf(record)->getMasterParticle(), first);
    // The slave's one record expires; the second master is emitted and the
    // record with it, then the first master expires.
    system.step(0.1f);
    ASSERT_EQ(liveParticles(master).size(), 1u);
    PUParticle3D* second = liveParticles(master)[0];
    ASSERT_NE(second, first);
    ASSERT_EQ(liveParticles(slave).size(), 1u);
    ASSERT_EQ(liveParticles(slave)[0], record);
    EXPECT_EQ(slaveOf(record)->getMasterParticle(), second);
}

// The master technique goes away while slaves still link to its particles:
// they must never read freed records (run under the address sanitizer).
TEST_F(SlaveTest, MasterTechniqueRemovedWhileSlavesLive) {
    system.step(0.1f);
    ASSERT_EQ(liveParticles(slave).size(), 1u);
    system.root->removeChild(master);
    system.techniques.pop_back();
    for (int i = 0; i < 3; ++i) system.step(0.1f);
    EXPECT_FALSE(liveParticles(slave).empty());
}

// A technique that is its own slave master still goes with its system: its
// emitter listens to it without holding it, and may outlive it.
TEST(SlaveEmitterTest, OwnTechniqueAsMasterIsNotRetained) {
    PUSlaveEmitter* emitter = PUSlaveEmitter::create();
    emitter->retain();
    {
        SystemOfTechniques system({"self"});
        PUParticleSystem3D* technique = system[0];
        emitter->setMasterTechniqueName("self");
        technique->addEmitter(emitter);
        const unsigned int before = technique->getReferenceCount();
        system.root->startParticleSystem();
        system.step(0.1f);
        ASSERT_EQ(emitter->getMasterTechnique(), technique);
        EXPECT_EQ(technique->getReferenceCount(), before);
    }
    EXPECT_EQ(emitter->getMasterTechnique(), nullptr) << "the technique that went let go of its emitter";
    emitter->release();
}

// A technique that is its own master hears of the slaves' particles too: a
// slave follows the master's particles, not its own.
TEST(SlaveEmitterTest, OwnTechniqueAsMasterGivesOneSlavePerParticle) {
    SystemOfTechniques system({"self"});
    PUParticleSystem3D* technique = system[0];
    technique->setParticleQuota(100);
    PUPointEmitter* emitter = PUPointEmitter::create();
    emitter->setDynEmissionRate(new PUDynamicAttributeFixed(10.0f));
    technique->addEmitter(emitter);
    PUSlaveEmitter* slave = PUSlaveEmitter::create();
    slave->setMasterTechniqueName("self");
    technique->addEmitter(slave);
    system.root->startParticleSystem();
    system.step(0.1f);
    EXPECT_EQ(liveParticles(technique).size(), 2u) << "one particle of the point emitter, one of the slave";
    system.step(0.1f);
    EXPECT_EQ(liveParticles(technique).size(), 4u);
}

TEST(SlaveBehaviourTest, CloneHasNoMasterAndFollowsOnlyALiveMaster) {
    PUSlaveBehaviour* behaviour = PUSlaveBehaviour::create();
    behaviour->setBehaviourType("Slave");
    PUParticle3D master;
    master.position = Vec3(3, 4, 5);
    master.direction = Vec3(1, 0, 0);
    behaviour->setMasterParticle(&master, nullptr);
    auto* copy = static_cast<PUSlaveBehaviour*>(behaviour->clone());
    EXPECT_EQ(copy->getMasterParticle(), nullptr);
    EXPECT_EQ(copy->getBehaviourType(), "Slave");
    PUParticle3D particle;
    behaviour->updateBehaviour(&particle, 0.1f);
    EXPECT_FLOAT_EQ(particle.position.z, 5.0f);
    master.position = Vec3(9, 9, 9);
    master.addEventFlags(PUParticle3D::PEF_EXPIRED);
    behaviour->updateBehaviour(&particle, 0.1f);
    EXPECT_FLOAT_EQ(particle.position.z, 5.0f);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(BehaviourManagerTest, OnlySlave) {
    EXPECT_NE(PUBehaviourManager::Instance()->getTranslator("Slave"), nullptr);
    EXPECT_NE(PUBehaviourManager::Instance()->createBehaviour("Slave"), nullptr);
    EXPECT_EQ(PUBehaviourManager::Instance()->getTranslator("slave"), nullptr);
    EXPECT_EQ(PUBehaviourManager::Instance()->createBehaviour("Master"), nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace mosaic
