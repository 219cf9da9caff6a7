/*
 * Chains particles by pulling one towards the one handled before it. firstParticleUpdate raises
 * _first, so the next particle is left in place as the head. _positionPreviousParticle then
 * carries the link from call to call, so the processing order decides the chain.
 */
#include "engine/particle3d/affectors/PUParticleFollower.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUParticleFollower* PUParticleFollower::create() { return createAutoreleased<PUParticleFollower>(); }

void PUParticleFollower::updatePUAffector(PUParticle3D* particle, float) {
    if (!_first) {
        const float distance = particle->position.distance(_positionPreviousParticle);
        const Vec3& s = _affectorScale;
        const float average = (s.x + s.y + s.z) * 0.3333f;
        const float scaledMin = _minDistance * average;
        // With limits of 10 and 50 at scale 1, a particle 20 away ends 9.999 away, while one 60
        // away stays put.
        if (distance > 0.0f && distance > scaledMin && distance < average * _maxDistance) {
            particle->position =
                _positionPreviousParticle + (particle->position - _positionPreviousParticle) * (scaledMin / distance);
        }
    }
    // Stored after the pull, so the next particle follows the moved position.
    _positionPreviousParticle = particle->position;
    _first = false;
}

void PUParticleFollower::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUParticleFollower*>(affector);
    target->_maxDistance = _maxDistance;
    target->_minDistance = _minDistance;
}

}  // namespace mosaic
