#pragma once

#include <string>

#include "engine/particle3d/script/PUObserverTranslators.h"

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

private:
    PUObserverManager() = default;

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
};

}  // namespace mosaic
