/*
 * Declares an affector whose two flags carry state between the callbacks of one update pass. One
 * says that a time step is due for the whole pass, the other marks the pass's first particle.
 * Derived values are stored beside their sources, so both must change together.
 */
#pragma once

#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// Makes particles wander about their emission position, sideways to the
// direction of an end point, at fixed time steps.
class PULineAffector : public PUAffector {
public:
    static PULineAffector* create();
    void notifyRescaled(const Vec3& scale) override;
    void preUpdateAffector(float deltaTime) override;
    // Set before the particle's update, which skips the move and clears the flag for those that
    // follow.
    void firstParticleUpdate(PUParticle3D* particle, float deltaTime) override { _first = true; }
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void postUpdateAffector(float deltaTime) override { _update = false; }
    void copyAttributesTo(PUAffector* affector) override;

    float getMaxDeviation() const { return _maxDeviation; }
    void setMaxDeviation(float deviation);
    const Vec3& getEnd() const { return _end; }
    void setEnd(const Vec3& end) { _end = end; }
    float getTimeStep() const { return _timeStep; }
    void setTimeStep(float timeStep) { _timeStep = timeStep; }
    float getDrift() const { return _drift; }
    void setDrift(float drift);
    bool isStepDue() const { return _update; }
    float getTimeSinceLastUpdate() const { return _timeSinceLastUpdate; }

private:
    float _maxDeviation = 1.0f;
    // _maxDeviation times the length of the affector's scale; refreshed by setMaxDeviation and
    // notifyRescaled.
    float _scaledMaxDeviation = 1.0f;
    Vec3 _end;
    float _timeSinceLastUpdate = 0.0f;
    float _timeStep = 0.1f;
    float _drift = 0.0f;
    // Kept equal to 1 - _drift by setDrift, so the two blend weights sum to 1.
    float _oneMinusDrift = 1.0f;
    // Starts true, so the first pass need not wait for a time step.
    bool _update = true;
    bool _first = true;
};

}  // namespace mosaic
