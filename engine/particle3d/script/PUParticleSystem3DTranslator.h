#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUParticleSystem3D;

// Translates the named top-level objects of a particle script into one system.
class PUParticleSystem3DTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool isSystemTranslator() const override { return true; }

    void setParticleSystem3D(PUParticleSystem3D* system) { _system = system; }

private:
    PUParticleSystem3D* _system = nullptr;
};

}  // namespace mosaic
