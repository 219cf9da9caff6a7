/*
 * Makes point emitters: clone creates a fresh one, fills it through copyAttributesTo and returns
 * null if creation failed.
 */
#include "engine/particle3d/PUPointEmitter.h"

#include <new>

#include "engine/particle3d/PUCreate.h"

namespace mosaic {

PUPointEmitter* PUPointEmitter::create() {
    return createAutoreleased<PUPointEmitter>();
}

PUEmitter* PUPointEmitter::clone() {
    PUPointEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

}  // namespace mosaic
