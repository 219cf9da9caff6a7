/*
 * Moves randomly chosen particles towards points beside their emission position whenever a time
 * step has elapsed. preUpdateAffector runs the clock and raises _update, updatePUAffector acts on
 * it for each particle, and the header's postUpdateAffector lowers it again.
 */
#include "engine/particle3d/affectors/PULineAffector.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

PULineAffector* PULineAffector::create() { return createAutoreleased<PULineAffector>(); }

// The scale's length is the factor, so a scale of (1, 1, 1) multiplies the deviation by about
// 1.73.
void PULineAffector::setMaxDeviation(float deviation) {
    _maxDeviation = deviation;
    _scaledMaxDeviation = deviation * _affectorScale.length();
}

void PULineAffector::setDrift(float drift) {
    _drift = drift;
    _oneMinusDrift = 1.0f - drift;
}

void PULineAffector::notifyRescaled(const Vec3& scale) { _scaledMaxDeviation = _maxDeviation * scale.length(); }

void PULineAffector::preUpdateAffector(float deltaTime) {
    PUParticleSystem3D* technique = getOwnerTechnique();
    if (!technique) return;
    // The clock stands still while no particle is alive.
    if (technique->getAliveParticleCount() > 0) {
        _timeSinceLastUpdate += deltaTime;
        // A time step of 0 or less would never be paid off.
        if (_timeSinceLastUpdate > _timeStep && _timeStep > 0.0f) {
            while (_timeSinceLastUpdate > _timeStep) _timeSinceLastUpdate -= _timeStep;
            // However many steps were paid off, they cause a single update. With a step of 0.1,
            // 0.25 elapsed leaves about 0.05 for the next frame.
            _update = true;
        } else if (_timeStep <= 0.0f) {
            _timeSinceLastUpdate = 0.0f;
            _update = true;
        }
    }
    technique->rotationOffset(_end);
}

void PULineAffector::updatePUAffector(PUParticle3D* particle, float) {
    PUParticleSystem3D* technique = getOwnerTechnique();
    if (technique) technique->rotationOffset(particle->emissionPosition);
    // No random number is drawn unless a step is due. The particle that finds _first set is passed
    // over.
    if (_update && PURandom::rand01() > 0.5f && !_first) {
        const float rx = 2.0f * PURandom::rand01() - 1.0f;
        const float ry = 2.0f * PURandom::rand01() - 1.0f;
        const float rz = 2.0f * PURandom::rand01() - 1.0f;
        Vec3 perpendicular;
        // The cross product with a random vector gives a random direction at right angles to _end.
        Vec3::cross(_end, Vec3(rx, ry, rz), &perpendicular);
        perpendicular.normalize();
        const Vec3 target = particle->emissionPosition + perpendicular * (_scaledMaxDeviation * PURandom::rand01());
        // With drift 0.25, a target at 8 and a position at 4 give 2 + 3 = 5. Drift 0 leaves the
        // particle in place and drift 1 puts it on the target.
        particle->position = target * _drift + particle->position * _oneMinusDrift;
        if (technique) technique->rotationOffset(particle->position);
    }
    _first = false;
}

void PULineAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PULineAffector*>(affector);
    target->_maxDeviation = _maxDeviation;
    // Recomputed from the target's own scale, which may differ from this affector's.
    target->_scaledMaxDeviation = _maxDeviation * target->_affectorScale.length();
    target->_end = _end;
    target->_timeStep = _timeStep;
    target->_drift = _drift;
    target->_oneMinusDrift = _oneMinusDrift;
}

}  // namespace mosaic
