/*
 * Maps each emitter type word of the script language to a translator and a creation function, both
 * held in one table that is filled when the single manager is constructed. A new emitter type
 * needs a row here and a translator member in the manager; lookups and creation then find it
 * without further changes.
 */
#include "engine/particle3d/emitters/PUEmitterManager.h"

#include "engine/particle3d/emitters/CCPUBoxEmitter.h"
#include "engine/particle3d/emitters/PUCircleEmitter.h"
#include "engine/particle3d/emitters/PULineEmitter.h"
#include "engine/particle3d/emitters/PUMeshSurfaceEmitter.h"
#include "engine/particle3d/emitters/PUPointEmitter.h"
#include "engine/particle3d/emitters/PUPositionEmitter.h"
#include "engine/particle3d/emitters/PUSlaveEmitter.h"
#include "engine/particle3d/emitters/PUSphereSurfaceEmitter.h"

namespace mosaic {

// "Vertex" is a word of the language with neither translator nor emitter.
PUEmitterManager::PUEmitterManager()
    : _registry(
          {{"Box", &_boxEmitterTranslator, &puCreateAs<CCPUBoxEmitter, PUEmitter>},
           {"Circle", &_circleEmitterTranslator, &puCreateAs<PUCircleEmitter, PUEmitter>},
           {"Line", &_lineEmitterTranslator, &puCreateAs<PULineEmitter, PUEmitter>},
           {"MeshSurface", &_meshSurfaceEmitterTranslator,
            &puCreateAs<PUMeshSurfaceEmitter, PUEmitter>},
           {"Point", &_pointEmitterTranslator, &puCreateAs<PUPointEmitter, PUEmitter>},
           {"Position", &_positionEmitterTranslator, &puCreateAs<PUPositionEmitter, PUEmitter>},
           {"Slave", &_slaveEmitterTranslator, &puCreateAs<PUSlaveEmitter, PUEmitter>},
           {"SphereSurface", &_sphereSurfaceEmitterTranslator,
            &puCreateAs<PUSphereSurfaceEmitter, PUEmitter>}}) {}

// The local static is built on the first call and lives until the program ends, so callers must
// not delete the pointer.
PUEmitterManager* PUEmitterManager::Instance() {
    static PUEmitterManager manager;
    return &manager;
}

// The result points at a member of the manager, which keeps ownership.
PUScriptTranslator* PUEmitterManager::getTranslator(const std::string& type) {
    return _registry.translator(type);
}

PUEmitter* PUEmitterManager::createEmitter(const std::string& type) {
    return _registry.create(type);
}

}  // namespace mosaic
