// seeds: fixtures/particle3d
// 3D particle scripts (.pu) the way a game uses them: the system a script
// describes is created, put on a running scene in a headless view, started,
// and updated and drawn for a capped number of small fixed steps. Every
// quota of every technique is held low first, so that a timeout means a real
// hang and not a large but finite particle count.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "tests/fuzz/FuzzStage.h"

namespace {

constexpr unsigned int kMaxParticles = 256;
constexpr unsigned int kMaxEmittedEmitters = 8;
constexpr unsigned int kMaxEmittedSystems = 2;

void capQuotas(mosaic::Node* node, int depth) {
    if (depth > 16) return;
    if (auto* system = dynamic_cast<mosaic::PUParticleSystem3D*>(node)) {
        system->setParticleQuota(std::min(system->getParticleQuota(), kMaxParticles));
        system->setEmittedEmitterQuota(std::min(system->getEmittedEmitterQuota(), kMaxEmittedEmitters));
        system->setEmittedSystemQuota(std::min(system->getEmittedSystemQuota(), kMaxEmittedSystems));
    }
    for (mosaic::Node* child : node->getChildren()) capQuotas(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic;
    if (size > (1u << 16)) return 0;
    fuzz_stage::scene();
    // Scripts are compiled once per path: every input is compiled afresh.
    PUScriptCompiler::Instance()->clear();
    const std::string path = fuzz_support::writeScratch("fuzz.pu", data, size);
    if (PUParticleSystem3D* system = PUParticleSystem3D::create(path)) {
        capQuotas(system, 0);
        fuzz_stage::show(system);
        system->startParticleSystem();
        fuzz_stage::runFrames(30);
        system->stopParticleSystem();
        fuzz_stage::runFrames(2);
    }
    fuzz_stage::clear();
    PUScriptCompiler::Instance()->clear();
    PUMaterialCache::Instance()->clear();
    return 0;
}
