#pragma once

// One particle script (.pu) the way a game uses it: the system it describes
// is created, put on a running scene in a headless view, started, and
// updated and drawn for `frames` small fixed steps, then stopped. `adjust`
// (if any) sees the system before it is shown.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "tests/fuzz/FuzzStage.h"

namespace particle3d_stage {

inline void play(const uint8_t* data, size_t size, int frames,
                 const std::function<void(mosaic::PUParticleSystem3D*)>& adjust = nullptr) {
    using namespace mosaic;
    fuzz_stage::scene();
    // Scripts are compiled once per path: every input is compiled afresh.
    PUScriptCompiler::Instance()->clear();
    const std::string path = fuzz_support::writeScratch("fuzz.pu", data, size);
    if (PUParticleSystem3D* system = PUParticleSystem3D::create(path)) {
        if (adjust) adjust(system);
        fuzz_stage::show(system);
        system->startParticleSystem();
        fuzz_stage::runFrames(frames);
        system->stopParticleSystem();
        fuzz_stage::runFrames(2);
    }
    fuzz_stage::clear();
    PUScriptCompiler::Instance()->clear();
    PUMaterialCache::Instance()->clear();
}

}  // namespace particle3d_stage
