/*
 * Declares a box-shaped emitter that stores each side both in full, for the getters, and halved,
 * for placing particles.
 */
#pragma once

#include "engine/particle3d/emitters/PUEmitter.h"

namespace mosaic {

// Emits uniformly through a box centred on the emitter.
class CCPUBoxEmitter : public PUEmitter {
public:
    static const float DEFAULT_WIDTH;
    static const float DEFAULT_HEIGHT;
    static const float DEFAULT_DEPTH;

    static CCPUBoxEmitter* create();
    PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void initParticlePosition(PUParticle3D* particle) override;

    float getHeight() const { return _height; }
    void setBoxHeight(float height);
    float getWidth() const { return _width; }
    void setBoxWidth(float width);
    float getDepth() const { return _depth; }
    void setBoxDepth(float depth);

private:
    float _height = 100.0f;
    float _width = 100.0f;
    float _depth = 100.0f;
    // Half of the sizes above, 50 for 100. Change a size through its setter, which updates both,
    // or particles keep filling the old box.
    float _xRange = 50.0f;
    float _yRange = 50.0f;
    float _zRange = 50.0f;
};

}  // namespace mosaic
