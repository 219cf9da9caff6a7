#pragma once

#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// At every time step adds a random offset to each particle's direction (or
// position).
class PURandomiser : public PUAffector {
public:
    static PURandomiser* create();
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void postUpdateAffector(float deltaTime) override { _update = false; }
    void copyAttributesTo(PUAffector* affector) override;

    float getMaxDeviationX() const { return _maxDeviationX; }
    void setMaxDeviationX(float deviation) { _maxDeviationX = deviation; }
    float getMaxDeviationY() const { return _maxDeviationY; }
    void setMaxDeviationY(float deviation) { _maxDeviationY = deviation; }
    float getMaxDeviationZ() const { return _maxDeviationZ; }
    void setMaxDeviationZ(float deviation) { _maxDeviationZ = deviation; }
    float getTimeStep() const { return _timeStep; }
    // Also primes the accumulated time: the next frame makes a step due.
    void setTimeStep(float timeStep);
    bool isUseDirection() const { return _randomDirection; }
    void setUseDirection(bool randomDirection) { _randomDirection = randomDirection; }
    // Whether a step is due in this frame's particle pass.
    bool isStepDue() const { return _update; }

private:
    float _maxDeviationX = 0.0f;
    float _maxDeviationY = 0.0f;
    float _maxDeviationZ = 0.0f;
    float _timeSinceLastUpdate = 0.0f;
    float _timeStep = 0.0f;
    bool _randomDirection = true;
    bool _update = true;
};

}  // namespace mosaic
