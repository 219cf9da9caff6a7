#pragma once

#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// Pulls each particle to the minimum distance behind the one processed
// before it, so particles form chains.
class PUParticleFollower : public PUAffector {
public:
    static PUParticleFollower* create();
    void firstParticleUpdate(PUParticle3D* particle, float deltaTime) override { _first = true; }
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getMaxDistance() const { return _maxDistance; }
    void setMaxDistance(float distance) { _maxDistance = distance; }
    float getMinDistance() const { return _minDistance; }
    void setMinDistance(float distance) { _minDistance = distance; }

private:
    float _minDistance = 10.0f;
    float _maxDistance = 3.40282e38f;
    Vec3 _positionPreviousParticle;
    bool _first = false;
};

}  // namespace mosaic
