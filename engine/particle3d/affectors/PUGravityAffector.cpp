/*
 * Adds to each particle's direction a pull towards the affector, scaled by both masses, the
 * gravity setting and the system's velocity scale.
 */
#include "engine/particle3d/affectors/PUGravityAffector.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUGravityAffector* PUGravityAffector::create() { return createAutoreleased<PUGravityAffector>(); }

// The returned value is dropped; the call is there for _derivedPosition, which updatePUAffector
// reads.
void PUGravityAffector::preUpdateAffector(float) { getDerivedPosition(); }

void PUGravityAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    const Vec3 distance = _derivedPosition - particle->position;
    const float lengthSquared = distance.lengthSquared();
    // A particle exactly at the centre has no direction to be pulled in, and the division below
    // would be by zero.
    if (lengthSquared <= 0.0f) return;
    PUParticleSystem3D* technique = getOwnerTechnique();
    const float scaleVelocity = technique ? technique->getParticleSystemScaleVelocity() : 1.0f;
    const float force = scaleVelocity * _gravity * particle->mass * _mass / lengthSquared;
    // distance is not normalised: at 2 units with all factors 1, force is 0.25 and the pull 0.5.
    particle->direction += distance * (force * deltaTime * specialisationFactor(particle));
}

void PUGravityAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    static_cast<PUGravityAffector*>(affector)->_gravity = _gravity;
}

}  // namespace mosaic
