/*
 * Declares the translators that apply type-specific emitter properties; the overriding ones take
 * one property node per call and return true only when its value reached the emitter.
 */
#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

// The type translators of the emitters: each reads its emitter's own
// properties (the emitter is the context of the property's parent object).

class PUPointEmitterTranslator : public PUScriptTranslator {};

class CCPUBoxEmitterTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUCircleEmitterTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PULineEmitterTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// The mesh distribution is given by one of five words; others are refused.
class PUMeshSurfaceEmitterTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// add_position may be repeated, one point each time.
class PUPositionEmitterTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// Passes on the master's technique and emitter by name, without looking them up.
class PUSlaveEmitterTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUSphereSurfaceEmitterTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

}  // namespace mosaic
