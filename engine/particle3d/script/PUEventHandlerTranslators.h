#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

// The type translators of the event handlers: each reads its handler's own
// properties (the handler is the context of the property's parent object).

class PUDoExpireEventHandlerTranslator : public PUScriptTranslator {};
class PUDoFreezeEventHandlerTranslator : public PUScriptTranslator {};
class PUDoStopSystemEventHandlerTranslator : public PUScriptTranslator {};

class PUDoEnableComponentEventHandlerTranslator : public PUScriptTranslator {
public:
    // "enable_component" kind-word name boolean.
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUDoPlacementParticleEventHandlerTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUDoAffectorEventHandlerTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUDoScaleEventHandlerTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

}  // namespace mosaic
