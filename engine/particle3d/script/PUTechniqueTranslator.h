#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUParticleSystem3D;

// Makes a technique (a child PUParticleSystem3D) for each "technique" object.
class PUTechniqueTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

    // Above this a visual particle quota is refused: every particle is made
    // at the first prepare, and no renderer draws more.
    static const unsigned int kMaxParticleQuota = 65535;

private:
    PUParticleSystem3D* _system = nullptr;
};

}  // namespace mosaic
