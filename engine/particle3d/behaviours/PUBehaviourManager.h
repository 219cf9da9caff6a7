#pragma once

#include <string>

#include "engine/particle3d/script/PUBehaviourTranslator.h"

namespace mosaic {

class PUBehaviour;

// The registry of behaviour types ("Slave" is the only one).
class PUBehaviourManager {
public:
    static PUBehaviourManager* Instance();

    PUScriptTranslator* getTranslator(const std::string& type);
    // A new autoreleased behaviour, null for an unknown word.
    PUBehaviour* createBehaviour(const std::string& type);

private:
    PUBehaviourManager() = default;

    PUSlaveBehaviourTranslator _slaveBehaviourTranslator;
};

}  // namespace mosaic
