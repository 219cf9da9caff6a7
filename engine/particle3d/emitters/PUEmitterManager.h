#pragma once

#include <string>

#include "engine/particle3d/script/PUEmitterTranslators.h"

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

private:
    PUEmitterManager() = default;

    CCPUBoxEmitterTranslator _boxEmitterTranslator;
    PUCircleEmitterTranslator _circleEmitterTranslator;
    PULineEmitterTranslator _lineEmitterTranslator;
    PUMeshSurfaceEmitterTranslator _meshSurfaceEmitterTranslator;
    PUPointEmitterTranslator _pointEmitterTranslator;
    PUPositionEmitterTranslator _positionEmitterTranslator;
    PUSlaveEmitterTranslator _slaveEmitterTranslator;
    PUSphereSurfaceEmitterTranslator _sphereSurfaceEmitterTranslator;
};

}  // namespace mosaic
