#pragma once

// Shared by the 3D particle tests: a headless GL view (the renderers build
// programs and buffers), a technique filled with hand-placed particles, and a
// pinned random source.

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdint>
#include <vector>

#include "engine/3d/Sprite3DCache.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace testing {

// A technique (child of a root node) with `count` live particles in its pool.
class TechniqueWithParticles {
public:
    explicit TechniqueWithParticles(unsigned int quota, size_t live) {
        root = Node::create();
        root->retain();
        technique = PUParticleSystem3D::create();
        technique->setParticleQuota(quota);
        root->addChild(technique);
        for (unsigned int i = 0; i < quota; ++i) technique->getParticlePool().add(new PUParticle3D());
        for (size_t i = 0; i < live; ++i) particles.push_back(static_cast<PUParticle3D*>(technique->getParticlePool().acquire()));
    }
    ~TechniqueWithParticles() {
        root->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    TechniqueWithParticles(const TechniqueWithParticles&) = delete;
    TechniqueWithParticles& operator=(const TechniqueWithParticles&) = delete;

    Node* root = nullptr;
    PUParticleSystem3D* technique = nullptr;
    std::vector<PUParticle3D*> particles;
};

// One update of every technique under `root`, over a snapshot of the
// children (a trail renderer adds a node beside the techniques when it prepares).
inline void stepTechniques(PUParticleSystem3D* root, float dt) {
    std::vector<PUParticleSystem3D*> techniques;
    for (Node* child : root->getChildren()) {
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child)) techniques.push_back(technique);
    }
    for (PUParticleSystem3D* technique : techniques) technique->update(dt);
}

// Every rand() draw answers the values given, in turn, then repeats the last.
class PinnedRand {
public:
    explicit PinnedRand(std::vector<int> values) : _values(std::move(values)) {
        PURandom::setRandSource([this]() {
            const int value = _values[_next < _values.size() ? _next : _values.size() - 1];
            ++_next;
            return value;
        });
    }
    ~PinnedRand() { PURandom::setRandSource({}); }
    size_t draws() const { return _next; }

private:
    std::vector<int> _values;
    size_t _next = 0;
};

// The director's clock reads `micros`, which the test advances, so a frame
// steps exactly what the test says.
inline void pinDirectorClock(SceneRenderHarness& harness, const int64_t& micros) {
    harness.director()->setClock([&micros](struct timeval* now) {
        now->tv_sec = static_cast<time_t>(micros / 1000000);
        now->tv_usec = static_cast<suseconds_t>(micros % 1000000);
        return true;
    });
}

// A played particle script starts from empty shared caches: other tests empty
// or fill them, and the model cache keeps meshes whose buffers and program
// states belong to an earlier test's GL context.
inline void clearParticleScriptCaches() {
    PUScriptCompiler::Instance()->clear();
    PUMaterialCache::Instance()->clear();
    PUParticleSystem3D::forgetLoadedMaterialFolders();
    Sprite3DCache::getInstance()->removeAllSprite3DData();
}

}  // namespace testing
}  // namespace mosaic
