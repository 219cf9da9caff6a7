#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUBehaviour;

// Builds a behaviour template from a "behaviour" object inside a technique.
class PUBehaviourTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    PUBehaviour* getBehaviour() const { return _behaviour; }

private:
    PUBehaviour* _behaviour = nullptr;
};

// The slave behaviour has no script properties.
class PUSlaveBehaviourTranslator : public PUScriptTranslator {};

}  // namespace mosaic
