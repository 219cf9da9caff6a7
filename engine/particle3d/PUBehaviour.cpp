/*
 * Makes and copies particle behaviours: clone builds a fresh object through create, has
 * copyAttributesTo overwrite its particle system, type and scale, and returns null if creation
 * failed.
 */
#include "engine/particle3d/PUBehaviour.h"

#include <new>

#include "engine/particle3d/PUCreate.h"

namespace mosaic {

PUBehaviour* PUBehaviour::create() {
    return createAutoreleased<PUBehaviour>();
}

PUBehaviour* PUBehaviour::clone() {
    PUBehaviour* behaviour = create();
    if (behaviour) copyAttributesTo(behaviour);
    return behaviour;
}

void PUBehaviour::copyAttributesTo(PUBehaviour* behaviour) {
    behaviour->_particleSystem = _particleSystem;
    behaviour->_behaviourType = _behaviourType;
    behaviour->_behaviourScale = _behaviourScale;
}

}  // namespace mosaic
