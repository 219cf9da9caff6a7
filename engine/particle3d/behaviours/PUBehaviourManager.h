#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/script/PUBehaviourTranslator.h"
#include "engine/particle3d/script/PUTypeRegistry.h"

namespace mosaic {

class PUBehaviour;

// The registry of behaviour types ("Slave" is the only one).
class PUBehaviourManager {
public:
    static PUBehaviourManager* Instance();

    PUScriptTranslator* getTranslator(const std::string& type);
    // A new autoreleased behaviour, null for an unknown word.
    PUBehaviour* createBehaviour(const std::string& type);
    // The type words, in the registry's order.
    std::vector<std::string> getTypes() const { return _registry.types(); }

private:
    PUBehaviourManager();

    PUSlaveBehaviourTranslator _slaveBehaviourTranslator;
    PUTypeRegistry<PUBehaviour> _registry;
};

}  // namespace mosaic
