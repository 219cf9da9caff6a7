/*
 * Maps type words to translators and factories through one shared registry.
 */
#include "engine/particle3d/behaviours/PUBehaviourManager.h"

#include "engine/particle3d/behaviours/PUSlaveBehaviour.h"

namespace mosaic {

// The registry is given the translator's address, so the translator is a member that lives as long
// as the registry.
PUBehaviourManager::PUBehaviourManager()
    : _registry(
          {{"Slave", &_slaveBehaviourTranslator, &puCreateAs<PUSlaveBehaviour, PUBehaviour>}}) {}

PUBehaviourManager* PUBehaviourManager::Instance() {
    static PUBehaviourManager manager;
    return &manager;
}

PUScriptTranslator* PUBehaviourManager::getTranslator(const std::string& type) {
    return _registry.translator(type);
}

PUBehaviour* PUBehaviourManager::createBehaviour(const std::string& type) {
    return _registry.create(type);
}

}  // namespace mosaic
