/*
 * Gives particles a starting z rotation at emission and turns them further each frame. The
 * rotation attribute is read at technique time, the speed attribute at the particle's time
 * fraction. _useOwnRotationSpeed decides whether the speed sampled at emission is kept or the
 * attribute is read anew every frame.
 */
#include "engine/particle3d/affectors/PUTextureRotator.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUTextureRotator* PUTextureRotator::create() { return createAutoreleased<PUTextureRotator>(); }

PUTextureRotator::PUTextureRotator()
    : _dynRotation(new (std::nothrow) PUDynamicAttributeFixed(0.0f)),
      _dynRotationSpeed(new (std::nothrow) PUDynamicAttributeFixed(10.0f)) {}

PUTextureRotator::~PUTextureRotator() {
    replaceDynamicAttribute(_dynRotation, nullptr);
    replaceDynamicAttribute(_dynRotationSpeed, nullptr);
}

void PUTextureRotator::initParticleForEmission(PUParticle3D* particle) {
    PUParticleSystem3D* technique = getOwnerTechnique();
    // Without a technique the rotation is read at time 0.
    const float time = technique ? technique->getTimeElapsedSinceStart() : 0.0f;
    particle->zRotation = _dynamicAttributeHelper.evaluate(_dynRotation, time, 0.0f);
    particle->zRotationSpeed = _dynamicAttributeHelper.evaluate(_dynRotationSpeed, particle->timeFraction, 0.0f);
}

void PUTextureRotator::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    // With its own speed a particle ignores later changes of the curve or of the attribute.
    const float speed = _useOwnRotationSpeed
                            ? particle->zRotationSpeed
                            : _dynamicAttributeHelper.evaluate(_dynRotationSpeed, particle->timeFraction, 0.0f);
    _scaledRotationSpeed = speed * deltaTime;
    particle->zRotation += _scaledRotationSpeed;
    // Takes off one full turn to keep the angle small: 6.2 plus 0.2 gives 6.4, stored as about
    // 0.117.
    if (particle->zRotation > _twoPiRad) particle->zRotation -= _twoPiRad;
}

void PUTextureRotator::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUTextureRotator*>(affector);
    // Clones keep ownership separate, and an attribute that is null stays null in the target.
    target->setRotation(_dynRotation ? _dynRotation->clone() : nullptr);
    target->setRotationSpeed(_dynRotationSpeed ? _dynRotationSpeed->clone() : nullptr);
    target->_useOwnRotationSpeed = _useOwnRotationSpeed;
}

}  // namespace mosaic
