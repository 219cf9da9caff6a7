#pragma once

#include "engine/particle3d/script/PUScriptCompiler.h"

namespace mosaic {

class PUScriptTranslator;
class PUParticleSystem3D;
class PUParticleSystem3DTranslator;
class PUTechniqueTranslator;
class PURendererTranslator;
class PUEmitterTranslator;
class PUAffectorTranslator;
class CCPUMaterialTranslator;
class PUEventHandlerTranslator;
class PUObserverTranslator;
class PUBehaviourTranslator;
class PUMaterialCache;

// Picks the translator of each object node by its class word and its
// parent's, and starts the translation of particle and material scripts.
class PUTranslateManager {
public:
    static PUTranslateManager* Instance();

    virtual PUScriptTranslator* getTranslator(PUAbstractNode* node);
    virtual ~PUTranslateManager();

    // Translates every top-level node into `system`.
    void translateParticleSystem(PUParticleSystem3D* system, const PUAbstractNodeList* nodes);
    // Adds the materials of every top-level node to `cache`.
    void translateMaterialSystem(PUMaterialCache* cache, const PUAbstractNodeList* nodes);

    PUTranslateManager();

private:
    PUParticleSystem3DTranslator* _systemTranslator;
    PUTechniqueTranslator* _techniqueTranslator;
    PURendererTranslator* _rendererTranslator;
    PUEmitterTranslator* _emitterTranslator;
    PUAffectorTranslator* _affectorTranslator;
    CCPUMaterialTranslator* _materialTranslator;
    PUEventHandlerTranslator* _eventHandlerTranslator;
    PUObserverTranslator* _observerTranslator;
    PUBehaviourTranslator* _behaviourTranslator;
};

}  // namespace mosaic
