/*
 * Makes a chain of the particles in one pass: each is oriented along the line to the one handled
 * just before it, so the result depends on the processing order. The pointer to the previous
 * particle is restarted by firstParticleUpdate and moved on at the end of every update.
 */
#include "engine/particle3d/affectors/PUAlignAffector.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUAlignAffector* PUAlignAffector::create() { return createAutoreleased<PUAlignAffector>(); }

void PUAlignAffector::firstParticleUpdate(PUParticle3D* particle, float) { _previousParticle = particle; }

void PUAlignAffector::updatePUAffector(PUParticle3D* particle, float) {
    // Only the particles of this frame's pass: the previous one is set at its start.
    if (!_previousParticle) _previousParticle = particle;
    Vec3 diff = _previousParticle->position - particle->position;
    // The length has to be read before normalize() reduces it to 1. With the previous particle at
    // (0, 3, 4) and this one at the origin, the height becomes 5 and the orientation (0, 0.6,
    // 0.8).
    if (_resize) particle->setOwnSize(particle->width, diff.length(), particle->depth);
    diff.normalize();
    particle->orientation.x = diff.x;
    particle->orientation.y = diff.y;
    particle->orientation.z = diff.z;
    _previousParticle = particle;
}

void PUAlignAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    static_cast<PUAlignAffector*>(affector)->_resize = _resize;
}

}  // namespace mosaic
