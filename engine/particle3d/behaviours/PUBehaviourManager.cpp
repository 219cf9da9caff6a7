#include "engine/particle3d/behaviours/PUBehaviourManager.h"

#include "engine/particle3d/behaviours/PUSlaveBehaviour.h"

namespace mosaic {

PUBehaviourManager* PUBehaviourManager::Instance() {
    static PUBehaviourManager manager;
    return &manager;
}

PUScriptTranslator* PUBehaviourManager::getTranslator(const std::string& type) {
    return type == "Slave" ? &_slaveBehaviourTranslator : nullptr;
}

PUBehaviour* PUBehaviourManager::createBehaviour(const std::string& type) {
    return type == "Slave" ? PUSlaveBehaviour::create() : nullptr;
}

}  // namespace mosaic
