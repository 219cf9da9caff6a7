#pragma once

#include "engine/particle3d/emitters/PUEmitter.h"

namespace mosaic {

// Emits on the surface of a sphere, optionally aimed outwards.
class PUSphereSurfaceEmitter : public PUEmitter {
public:
    static PUSphereSurfaceEmitter* create();
    PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;

    float getRadius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }

private:
    float _radius = 10.0f;
    Vec3 _randomVector;
};

}  // namespace mosaic
