// seeds: fixtures/particle3d
// dict: particle-script.dict
// 3D particle scripts (.pu) played as a game plays them (Particle3DStage.h).
// Every quota of every technique is held low first, so that a timeout means
// a real hang and not a large but finite particle count; the budget harness
// (particle3d_budget_stage) keeps the file's own quotas.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/Particle3DStage.h"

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
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched;
    particle3d_stage::play(data, size, 30, [](mosaic::PUParticleSystem3D* system) { capQuotas(system, 0); });
    return 0;
}
