/*
 * Shakes particles at intervals rather than continuously. preUpdateAffector keeps the clock and
 * raises _update when a step is due, updatePUAffector applies random offsets while it is raised,
 * and postUpdateAffector lowers it again. The three must run in that order within a frame.
 */
#include "engine/particle3d/affectors/PURandomiser.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

PURandomiser* PURandomiser::create() { return createAutoreleased<PURandomiser>(); }

void PURandomiser::setTimeStep(float timeStep) {
    _timeStep = timeStep;
    _timeSinceLastUpdate = timeStep;
}

void PURandomiser::preUpdateAffector(float deltaTime) {
    PUParticleSystem3D* technique = getOwnerTechnique();
    // The clock stands still while the technique has no live particles.
    if (technique && technique->getAliveParticleCount() < 1) return;
    _timeSinceLastUpdate += deltaTime;
    if (_timeSinceLastUpdate > _timeStep) {
        // Keeps the remainder: right after setTimeStep(0.5) the clock holds 0.5, so a frame of 0.1
        // makes a step due and leaves 0.1.
        _timeSinceLastUpdate -= _timeStep;
        _update = true;
    }
}

void PURandomiser::updatePUAffector(PUParticle3D* particle, float) {
    if (!_update) return;
    auto signedDraw = [] { return PURandom::rand01() * 2.0f - 1.0f; };
    if (_randomDirection) {
        // A draw of 0.75 becomes 0.5, so a deviation of 4 adds 2. Separate statements fix the
        // order of the draws, which constructor arguments would leave open.
        const float x = _maxDeviationX * signedDraw();
        const float y = _maxDeviationY * signedDraw();
        const float z = _maxDeviationZ * signedDraw();
        particle->direction += Vec3(x, y, z);
    } else if (!particle->frozen) {
        // Position offsets follow the affector scale, unlike direction offsets, and frozen
        // particles are not displaced.
        const float x = _affectorScale.x * _maxDeviationX * signedDraw();
        const float y = _affectorScale.y * _maxDeviationY * signedDraw();
        const float z = _affectorScale.z * _maxDeviationZ * signedDraw();
        particle->position += Vec3(x, y, z);
    }
}

void PURandomiser::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PURandomiser*>(affector);
    target->_maxDeviationX = _maxDeviationX;
    target->_maxDeviationY = _maxDeviationY;
    target->_maxDeviationZ = _maxDeviationZ;
    // The setter also primes the target's clock.
    target->setTimeStep(_timeStep);
    target->_randomDirection = _randomDirection;
}

}  // namespace mosaic
