#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUEmitter;

// Builds an emitter from an "emitter" object inside a technique: the
// properties every emitter shares here, the type's own through its translator.
class PUEmitterTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    PUEmitter* getEmitter() const { return _emitter; }

private:
    PUEmitter* _emitter = nullptr;
};

}  // namespace mosaic
