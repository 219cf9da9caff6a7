#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUAffector;

// Builds an affector from an "affector" object inside a technique: the
// keywords every affector understands here, the type's own through its translator.
class PUAffectorTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    PUAffector* getAffector() const { return _affector; }

private:
    PUAffector* _affector = nullptr;
};

}  // namespace mosaic
