#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/script/PUObserverTranslators.h"
#include "engine/particle3d/script/PUTypeRegistry.h"

namespace mosaic {

class PUObserver;

// The registry of the eleven observer types.
class PUObserverManager {
public:
    static PUObserverManager* Instance();

    // Null for a word that is not a known type (exact comparison).
    PUScriptTranslator* getTranslator(const std::string& type);
    // A new autoreleased observer of the type, its type word not yet set.
    PUObserver* createObserver(const std::string& type);
    // The type words, in the registry's order.
    std::vector<std::string> getTypes() const { return _registry.types(); }

private:
    PUObserverManager();

    PUOnClearObserverTranslator _onClearTranslator;
    PUOnCollisionObserverTranslator _onCollisionTranslator;
    PUOnCountObserverTranslator _onCountTranslator;
    PUOnEmissionObserverTranslator _onEmissionTranslator;
    PUOnEventFlagObserverTranslator _onEventFlagTranslator;
    PUOnExpireObserverTranslator _onExpireTranslator;
    PUOnPositionObserverTranslator _onPositionTranslator;
    PUOnQuotaObserverTranslator _onQuotaTranslator;
    PUOnRandomObserverTranslator _onRandomTranslator;
    PUOnTimeObserverTranslator _onTimeTranslator;
    PUOnVelocityObserverTranslator _onVelocityTranslator;
    PUTypeRegistry<PUObserver> _registry;
};

}  // namespace mosaic
