/*
 * Makes and copies behaviours by pairing a new object with the virtual copyAttributesTo.
 */
#include "engine/particle3d/behaviours/PUBehaviour.h"

#include <new>

#include "engine/particle3d/system/PUCreate.h"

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
    // The pointer is copied without a retain, so the copy does not keep the system alive.
    behaviour->_particleSystem = _particleSystem;
    behaviour->_behaviourType = _behaviourType;
    behaviour->_behaviourScale = _behaviourScale;
}

}  // namespace mosaic
