#include "engine/particle3d/PUPointEmitter.h"

#include <new>

namespace mosaic {

PUPointEmitter* PUPointEmitter::create() {
    return initAutoreleased(new (std::nothrow) PUPointEmitter(), [](PUPointEmitter&) { return true; });
}

PUEmitter* PUPointEmitter::clone() {
    PUPointEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

}  // namespace mosaic
