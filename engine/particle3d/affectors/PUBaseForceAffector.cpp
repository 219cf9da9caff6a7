/*
 * Pushes particles by changing their direction, either with a constant force or with one that
 * swings along a sine. The work that is the same for all particles is done once in
 * preUpdateAffector, which must run before the updates because they read _scaledVector.
 */
#include "engine/particle3d/affectors/PUBaseForceAffector.h"

#include <cmath>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

void PUBaseForceAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUBaseForceAffector*>(affector);
    target->_forceVector = _forceVector;
    target->_forceApplication = _forceApplication;
}

PULinearForceAffector* PULinearForceAffector::create() { return createAutoreleased<PULinearForceAffector>(); }

void PULinearForceAffector::preUpdateAffector(float deltaTime) { _scaledVector = _forceVector * deltaTime; }

void PULinearForceAffector::updatePUAffector(PUParticle3D* particle, float) {
    if (_forceApplication == FA_ADD) {
        particle->direction += _scaledVector * specialisationFactor(particle);
    } else {
        // Averaging uses the unscaled force and ignores the frame time, so its pace follows the
        // number of updates: towards a force of 10, a direction of 0 becomes 5, then 7.5, then
        // 8.75.
        particle->direction = (particle->direction + _forceVector) * 0.5f;
    }
}

PUSineForceAffector* PUSineForceAffector::create() { return createAutoreleased<PUSineForceAffector>(); }

void PUSineForceAffector::setFrequencyMin(float frequencyMin) {
    _frequencyMin = frequencyMin;
    if (frequencyMin > _frequencyMax) _frequency = frequencyMin;
}

// Takes effect at once, also in the middle of a period, whereas setFrequencyMin changes the
// current frequency just when the new minimum exceeds the maximum.
void PUSineForceAffector::setFrequencyMax(float frequencyMax) {
    _frequencyMax = frequencyMax;
    _frequency = frequencyMax;
}

void PUSineForceAffector::preUpdateAffector(float deltaTime) {
    _angle += _frequency * deltaTime;
    const float s = static_cast<float>(std::sin(static_cast<double>(_angle)));
    _scaledVector = _forceVector * deltaTime * s;
    // The angle is in radians, so this is one full turn. The phase restarts at zero, dropping any
    // overshoot, and a new frequency is drawn here so that it changes between periods and not
    // within one.
    if (static_cast<double>(_angle) > 6.283185307179586) {
        _angle = 0.0f;
        if (_frequencyMin != _frequencyMax) {
            _frequency = _frequencyMin + (_frequencyMax - _frequencyMin) * PURandom::engine01();
        }
    }
}

void PUSineForceAffector::updatePUAffector(PUParticle3D* particle, float) {
    if (_forceApplication == FA_ADD) {
        particle->direction += _scaledVector;
    } else {
        particle->direction = (particle->direction + _forceVector) * 0.5f;
    }
}

void PUSineForceAffector::copyAttributesTo(PUAffector* affector) {
    PUBaseForceAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUSineForceAffector*>(affector);
    // The copy carries on at the same phase and frequency.
    target->_angle = _angle;
    target->_frequencyMin = _frequencyMin;
    target->_frequencyMax = _frequencyMax;
    target->_frequency = _frequency;
}

}  // namespace mosaic
