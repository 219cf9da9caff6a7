/*
 * Pulls particles towards their common centre by collecting positions during one pass and using
 * the mean in the next. The two other affectors here just carry a radius over to their copies.
 */
#include "engine/particle3d/affectors/PUFlockCenteringAffector.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUFlockCenteringAffector* PUFlockCenteringAffector::create() { return createAutoreleased<PUFlockCenteringAffector>(); }

void PUFlockCenteringAffector::preUpdateAffector(float) {
    // Without particles in the last pass there is nothing to divide by, so the affector's own
    // position serves as the centre.
    if (_count == 0.0f) {
        _average = getDerivedPosition();
    } else {
        _average.set(_sum.x / _count, _sum.y / _count, _sum.z / _count);
    }
    // Cleared after the mean is taken, so that the coming pass starts a fresh sum.
    _sum.setZero();
    _count = 0.0f;
}

void PUFlockCenteringAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    _sum += particle->position;
    _count += 1.0f;
    // The pull grows with the distance: with positions 0 and 10 on x the mean is 5, and at a
    // deltaTime of 0.1 the particle at 0 gains 0.5.
    particle->direction += (_average - particle->position) * deltaTime;
}

void PUFlockCenteringAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUFlockCenteringAffector*>(affector);
    target->_sum = _sum;
    target->_average = _average;
    target->_count = _count;
}

PUVelocityMatchingAffector* PUVelocityMatchingAffector::create() {
    return createAutoreleased<PUVelocityMatchingAffector>();
}

void PUVelocityMatchingAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    static_cast<PUVelocityMatchingAffector*>(affector)->_radius = _radius;
}

PUCollisionAvoidanceAffector* PUCollisionAvoidanceAffector::create() {
    return createAutoreleased<PUCollisionAvoidanceAffector>();
}

void PUCollisionAvoidanceAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    static_cast<PUCollisionAvoidanceAffector*>(affector)->_radius = _radius;
}

}  // namespace mosaic
