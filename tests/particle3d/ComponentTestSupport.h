#pragma once

// Shared by the tests of emitters, affectors, observers, handlers and
// behaviours: a pinned Mersenne-Twister source, a system with named
// techniques, and particle scripts compiled from text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {
namespace testing {

// Every engine draw answers the values given, in turn, then repeats the last.
class PinnedEngine {
public:
    explicit PinnedEngine(std::vector<uint32_t> values) : _values(std::move(values)) {
        PURandom::setEngineSource([this]() {
            const uint32_t value = _values[_next < _values.size() ? _next : _values.size() - 1];
            ++_next;
            return value;
        });
    }
    ~PinnedEngine() { PURandom::setEngineSource({}); }

private:
    std::vector<uint32_t> _values;
    size_t _next = 0;
};

// rand() answering the fraction f of 2^31 (f in [0, 1)).
inline int randFor(double f) { return static_cast<int>(f * 2147483648.0); }
// An engine draw answering the fraction f of 2^32.
inline uint32_t engineFor(double f) { return static_cast<uint32_t>(f * 4294967296.0); }

// A root system holding techniques by name; the root is started on request
// so the techniques know their parent.
class SystemOfTechniques {
public:
    explicit SystemOfTechniques(std::initializer_list<const char*> names) {
        root = PUParticleSystem3D::create();
        root->retain();
        for (const char* name : names) {
            PUParticleSystem3D* technique = PUParticleSystem3D::create();
            technique->setName(name);
            root->addChild(technique);
            techniques.push_back(technique);
        }
    }
    ~SystemOfTechniques() {
        root->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    SystemOfTechniques(const SystemOfTechniques&) = delete;
    SystemOfTechniques& operator=(const SystemOfTechniques&) = delete;

    PUParticleSystem3D* operator[](size_t index) const { return techniques[index]; }
    // Runs every technique's update once, in order.
    void step(float dt) const {
        for (PUParticleSystem3D* technique : techniques) technique->update(dt);
    }

    PUParticleSystem3D* root = nullptr;
    std::vector<PUParticleSystem3D*> techniques;
};

// A particle script compiled from text and translated into a new root.
class ScriptSystem {
public:
    explicit ScriptSystem(const std::string& text) {
        static int counter = 0;
        bool first = false;
        const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compileText(
            text, "components/script" + std::to_string(++counter) + ".pu", first);
        root = PUParticleSystem3D::create();
        root->retain();
        if (nodes) PUTranslateManager::Instance()->translateParticleSystem(root, nodes);
    }
    ~ScriptSystem() {
        root->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ScriptSystem(const ScriptSystem&) = delete;
    ScriptSystem& operator=(const ScriptSystem&) = delete;

    PUParticleSystem3D* technique(size_t index = 0) const {
        size_t seen = 0;
        for (Node* child : root->getChildren()) {
            auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
            if (technique && seen++ == index) return technique;
        }
        return nullptr;
    }

    PUParticleSystem3D* root = nullptr;
};

// Alive visual particles of a technique.
inline std::vector<PUParticle3D*> liveParticles(PUParticleSystem3D* technique) {
    std::vector<PUParticle3D*> out;
    for (Particle3D* p : technique->getParticlePool().getActiveDataList()) out.push_back(static_cast<PUParticle3D*>(p));
    return out;
}

}  // namespace testing
}  // namespace mosaic
