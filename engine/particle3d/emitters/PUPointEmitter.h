#pragma once

#include "engine/particle3d/emitters/PUEmitter.h"

namespace mosaic {

// Emits every particle at the emitter's world position.
class PUPointEmitter : public PUEmitter {
public:
    static PUPointEmitter* create();
    PUEmitter* clone() override;
};

}  // namespace mosaic
