/*
 * Maps each observer type word to a translator for its script block and a function that creates
 * the observer. Both lookups go straight to one registry, filled once in the constructor of the
 * single shared manager.
 */
#include "engine/particle3d/observers/PUObserverManager.h"

#include "engine/particle3d/observers/PUObserverTypes.h"

namespace mosaic {

// The entries keep the addresses of the translator members, so those are declared before the
// registry and outlive it. A new observer type needs a translator member and a row here.
PUObserverManager::PUObserverManager()
    : _registry(
          {{"OnClear", &_onClearTranslator, &puCreateAs<PUOnClearObserver, PUObserver>},
           {"OnCollision", &_onCollisionTranslator, &puCreateAs<PUOnCollisionObserver, PUObserver>},
           {"OnCount", &_onCountTranslator, &puCreateAs<PUOnCountObserver, PUObserver>},
           {"OnEmission", &_onEmissionTranslator, &puCreateAs<PUOnEmissionObserver, PUObserver>},
           {"OnEventFlag", &_onEventFlagTranslator, &puCreateAs<PUOnEventFlagObserver, PUObserver>},
           {"OnExpire", &_onExpireTranslator, &puCreateAs<PUOnExpireObserver, PUObserver>},
           {"OnPosition", &_onPositionTranslator, &puCreateAs<PUOnPositionObserver, PUObserver>},
           {"OnQuota", &_onQuotaTranslator, &puCreateAs<PUOnQuotaObserver, PUObserver>},
           {"OnRandom", &_onRandomTranslator, &puCreateAs<PUOnRandomObserver, PUObserver>},
           {"OnTime", &_onTimeTranslator, &puCreateAs<PUOnTimeObserver, PUObserver>},
           {"OnVelocity", &_onVelocityTranslator, &puCreateAs<PUOnVelocityObserver, PUObserver>}}) {
}

// Built on the first call and kept until the program exits; callers must not delete it.
PUObserverManager* PUObserverManager::Instance() {
    static PUObserverManager manager;
    return &manager;
}

PUScriptTranslator* PUObserverManager::getTranslator(const std::string& type) {
    return _registry.translator(type);
}

PUObserver* PUObserverManager::createObserver(const std::string& type) {
    return _registry.create(type);
}

}  // namespace mosaic
