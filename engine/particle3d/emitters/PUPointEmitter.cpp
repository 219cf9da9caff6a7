/*
 * Creates autoreleased point emitters and clones one by copying its attributes onto a new
 * instance, or returns null if creation fails.
 */
#include "engine/particle3d/emitters/PUPointEmitter.h"

#include <new>

#include "engine/particle3d/system/PUCreate.h"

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
