#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/script/PUEventHandlerTranslators.h"
#include "engine/particle3d/script/PUTypeRegistry.h"

namespace mosaic {

class PUEventHandler;

// The registry of event-handler types: one translator per type word.
class PUEventHandlerManager {
public:
    static PUEventHandlerManager* Instance();

    // Null for a word that is not one of the seven types (exact comparison).
    PUScriptTranslator* getTranslator(const std::string& type);
    // A new autoreleased handler of the type, its type word not yet set.
    PUEventHandler* createEventHandler(const std::string& type);
    // The seven type words, in the registry's order.
    std::vector<std::string> getTypes() const { return _registry.types(); }

private:
    PUEventHandlerManager();

    PUDoAffectorEventHandlerTranslator _doAffectorTranslator;
    PUDoEnableComponentEventHandlerTranslator _doEnableComponentTranslator;
    PUDoExpireEventHandlerTranslator _doExpireTranslator;
    PUDoFreezeEventHandlerTranslator _doFreezeTranslator;
    PUDoPlacementParticleEventHandlerTranslator _doPlacementParticleTranslator;
    PUDoScaleEventHandlerTranslator _doScaleTranslator;
    PUDoStopSystemEventHandlerTranslator _doStopSystemTranslator;
    PUTypeRegistry<PUEventHandler> _registry;
};

}  // namespace mosaic
