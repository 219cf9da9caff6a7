/*
 * Keeps one table that ties each event-handler type word to its translator and its creation
 * function; both lookups pass the word straight to it.
 */
#include "engine/particle3d/observers/PUEventHandlerManager.h"

#include "engine/particle3d/observers/PUEventHandlerTypes.h"

namespace mosaic {

// The rows store the addresses of the translator members. The header declares these before the
// registry, so they are constructed before it and destroyed after it.
PUEventHandlerManager::PUEventHandlerManager()
    : _registry(
          {{"DoAffector", &_doAffectorTranslator,
            &puCreateAs<PUDoAffectorEventHandler, PUEventHandler>},
           {"DoEnableComponent", &_doEnableComponentTranslator,
            &puCreateAs<PUDoEnableComponentEventHandler, PUEventHandler>},
           {"DoExpire", &_doExpireTranslator, &puCreateAs<PUDoExpireEventHandler, PUEventHandler>},
           {"DoFreeze", &_doFreezeTranslator, &puCreateAs<PUDoFreezeEventHandler, PUEventHandler>},
           {"DoPlacementParticle", &_doPlacementParticleTranslator,
            &puCreateAs<PUDoPlacementParticleEventHandler, PUEventHandler>},
           {"DoScale", &_doScaleTranslator, &puCreateAs<PUDoScaleEventHandler, PUEventHandler>},
           {"DoStopSystem", &_doStopSystemTranslator,
            &puCreateAs<PUDoStopSystemEventHandler, PUEventHandler>}}) {}

PUEventHandlerManager* PUEventHandlerManager::Instance() {
    // Built on the first call and kept until the program ends; callers must not delete it.
    static PUEventHandlerManager manager;
    return &manager;
}

PUScriptTranslator* PUEventHandlerManager::getTranslator(const std::string& type) {
    return _registry.translator(type);
}

PUEventHandler* PUEventHandlerManager::createEventHandler(const std::string& type) {
    return _registry.create(type);
}

}  // namespace mosaic
