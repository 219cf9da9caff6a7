/*
 * Moves a particle by the difference between two spline points, one for its current age and one
 * for its age after this frame. Only that difference is added, so the path is relative to where
 * the particle already is. Without points nothing moves.
 */
#include "engine/particle3d/affectors/PUPathFollower.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUPathFollower* PUPathFollower::create() { return createAutoreleased<PUPathFollower>(); }

void PUPathFollower::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    if (_spline.getNumPoints() == 0) return;
    // A particle without a life has no fraction of it to follow.
    if (particle->totalTimeToLive == 0.0f) return;
    // With a life of 4 and 3 left, the age is 1, and a frame of 0.5 covers ages 1 to 1.5.
    const float age = particle->totalTimeToLive - particle->timeToLive;
    const float t0 = particle->lifeFraction(age);
    const float t1 = particle->lifeFraction(age + deltaTime);
    const Vec3 step = _spline.interpolate(t1) - _spline.interpolate(t0);
    particle->position += Vec3(_affectorScale.x * step.x, _affectorScale.y * step.y, _affectorScale.z * step.z);
}

void PUPathFollower::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUPathFollower*>(affector);
    // Copying onto itself must stop here, as the clear below would empty the source points too.
    if (target == this) return;
    target->_spline.clear();
    for (unsigned short i = 0; i < _spline.getNumPoints(); ++i) target->_spline.addPoint(_spline.getPoint(i));
}

}  // namespace mosaic
