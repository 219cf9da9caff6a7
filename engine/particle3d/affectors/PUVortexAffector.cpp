/*
 * Turns particles about an axis through the affector. preUpdateAffector must run first in a step:
 * it stores one rotation and one centre, and updatePUAffector then applies both to a particle, so
 * the speed is evaluated once per step and not per particle.
 */
#include "engine/particle3d/affectors/PUVortexAffector.h"

#include "engine/foundation/Mat4.h"
#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PUTechniqueSpace.h"

namespace mosaic {

PUVortexAffector* PUVortexAffector::create() { return createAutoreleased<PUVortexAffector>(); }

PUVortexAffector::PUVortexAffector() : _dynRotationSpeed(new (std::nothrow) PUDynamicAttributeFixed(1.0f)) {}

PUVortexAffector::~PUVortexAffector() { replaceDynamicAttribute(_dynRotationSpeed, nullptr); }

void PUVortexAffector::preUpdateAffector(float deltaTime) {
    PUParticleSystem3D* technique = getOwnerTechnique();
    // Without a technique there is no orientation or time to turn by.
    if (!technique) return;
    const Vec3 axis = rotatedByTechnique(technique, _rotationVector);
    // The speed is in radians per second, so 2.0 over a step of 0.25 s turns particles by 0.5
    // radians.
    const float speed = _dynamicAttributeHelper.evaluate(_dynRotationSpeed, technique->getTimeElapsedSinceStart(), 0.0f);
    Quaternion::createFromAxisAngle(axis, speed * deltaTime, &_rotation);
    // Called for _derivedPosition, which updatePUAffector reads as the centre of the turn.
    getDerivedPosition();
}

void PUVortexAffector::updatePUAffector(PUParticle3D* particle, float) {
    if (particle->frozen) return;
    Mat4 rotation;
    Mat4::createRotation(_rotation, &rotation);
    Vec3 offset;
    // Only the offset from the centre is turned, so the distance to the centre stays the same.
    rotation.transformVector(particle->position - _derivedPosition, &offset);
    particle->position = _derivedPosition + offset;
    rotation.transformVector(&particle->direction);
    particle->orientation = _rotation * particle->orientation;
}

void PUVortexAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUVortexAffector*>(affector);
    target->_rotation = _rotation;
    target->_rotationVector = _rotationVector;
    // The target gets its own clone, as each affector deletes the attribute it holds.
    target->setRotationSpeed(_dynRotationSpeed ? _dynRotationSpeed->clone() : nullptr);
}

}  // namespace mosaic
