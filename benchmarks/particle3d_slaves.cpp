// Cost of one update of a master technique whose N particles all expire and
// are emitted again each frame, each with a slave in a sibling technique:
// every expiry cuts its slave's link, which should cost the master's own
// slaves and not a walk of every slave record.
#include <benchmark/benchmark.h>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/particle3d/behaviours/PUBehaviour.h"
#include "engine/particle3d/behaviours/PUBehaviourManager.h"
#include "engine/particle3d/emitters/PUPointEmitter.h"
#include "engine/particle3d/emitters/PUSlaveEmitter.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace {

using namespace mosaic;

void BM_Particle3DSlavesOfExpiringMasters(benchmark::State& state) {
    const auto count = static_cast<unsigned int>(state.range(0));
    PUParticleSystem3D* root = PUParticleSystem3D::create();
    root->retain();
    PUParticleSystem3D* slave = PUParticleSystem3D::create();
    slave->setName("slave");
    PUParticleSystem3D* master = PUParticleSystem3D::create();
    master->setName("master");
    root->addChild(slave);
    root->addChild(master);

    PUPointEmitter* masterEmitter = PUPointEmitter::create();
    // All of the quota each frame, each living less than a frame.
    masterEmitter->setDynEmissionRate(new PUDynamicAttributeFixed(float(count) * 100.0f));
    masterEmitter->setDynTotalTimeToLive(new PUDynamicAttributeFixed(0.001f));
    master->addEmitter(masterEmitter);
    master->setParticleQuota(count);

    PUSlaveEmitter* slaveEmitter = PUSlaveEmitter::create();
    slaveEmitter->setMasterTechniqueName("master");
    slaveEmitter->setDynTotalTimeToLive(new PUDynamicAttributeFixed(0.001f));
    slave->addEmitter(slaveEmitter);
    PUBehaviour* behaviour = PUBehaviourManager::Instance()->createBehaviour("Slave");
    behaviour->setBehaviourType("Slave");
    slave->addBehaviourTemplate(behaviour);
    slave->setParticleQuota(count);
    root->startParticleSystem();
    // Slaves expire each frame too, and are emitted again for the new masters.
    auto frame = [&] {
        slave->update(0.01f);
        master->update(0.01f);
    };
    for (int i = 0; i < 3; ++i) frame();  // prepared and full

    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
    root->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_Particle3DSlavesOfExpiringMasters)->Arg(256)->Arg(1024)->Arg(4096);

}  // namespace
