#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/script/PUEmitterTranslators.h"
#include "engine/particle3d/script/PUTypeRegistry.h"

namespace mosaic {

class PUEmitter;

// The registry of emitter types: one translator per type word.
class PUEmitterManager {
public:
    static PUEmitterManager* Instance();

    // Null for "Vertex" and any word not in the table (exact comparison).
    PUScriptTranslator* getTranslator(const std::string& type);
    // A new autoreleased emitter of the type, its type word not yet set.
    PUEmitter* createEmitter(const std::string& type);
    // The type words, in the registry's order.
    std::vector<std::string> getTypes() const { return _registry.types(); }

private:
    PUEmitterManager();

    CCPUBoxEmitterTranslator _boxEmitterTranslator;
    PUCircleEmitterTranslator _circleEmitterTranslator;
    PULineEmitterTranslator _lineEmitterTranslator;
    PUMeshSurfaceEmitterTranslator _meshSurfaceEmitterTranslator;
    PUPointEmitterTranslator _pointEmitterTranslator;
    PUPositionEmitterTranslator _positionEmitterTranslator;
    PUSlaveEmitterTranslator _slaveEmitterTranslator;
    PUSphereSurfaceEmitterTranslator _sphereSurfaceEmitterTranslator;
    PUTypeRegistry<PUEmitter> _registry;
};

}  // namespace mosaic
