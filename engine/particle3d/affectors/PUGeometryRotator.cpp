/*
 * Gives particles a random orientation and spin axis at emission when no common axis is set, then
 * turns them a little at each update. The speed comes from an owned dynamic attribute, read either
 * once at emission and kept in the particle, or afresh at each update. Emission must therefore
 * come first for particles that rely on their own axis or speed.
 */
#include "engine/particle3d/affectors/PUGeometryRotator.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

PUGeometryRotator* PUGeometryRotator::create() { return createAutoreleased<PUGeometryRotator>(); }

PUGeometryRotator::PUGeometryRotator() : _dynRotationSpeed(new (std::nothrow) PUDynamicAttributeFixed(10.0f)) {}

PUGeometryRotator::~PUGeometryRotator() { replaceDynamicAttribute(_dynRotationSpeed, nullptr); }

// Nothing here clears the flag again, so even a zero vector counts as a set axis.
void PUGeometryRotator::setRotationAxis(const Vec3& axis) {
    _rotationAxis = axis;
    _rotationAxisSet = true;
}

void PUGeometryRotator::initParticleForEmission(PUParticle3D* particle) {
    if (!_rotationAxisSet) {
        // Maps a draw of 0.75 to 0.5 and one of 0.25 to -0.5. Drawing into named locals fixes the
        // order of the random numbers, which function arguments would not.
        auto signedDraw = [] { return PURandom::rand01() * 2.0f - 1.0f; };
        const float x = signedDraw();
        const float y = signedDraw();
        const float z = signedDraw();
        const float w = signedDraw();
        particle->orientation.set(x, y, z, w);
        particle->orientation.normalize();
        const float ax = PURandom::rand01();
        const float ay = PURandom::rand01();
        const float az = PURandom::rand01();
        particle->rotationAxis.set(ax, ay, az);
        particle->rotationAxis.normalize();
    }
    if (_useOwnRotationSpeed) {
        particle->rotationSpeed = _dynamicAttributeHelper.evaluate(_dynRotationSpeed, particle->timeFraction, 0.0f);
    }
}

void PUGeometryRotator::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    // Without own speed the attribute is evaluated at the particle's current timeFraction, so the
    // spin can change over its life.
    const float speed = _useOwnRotationSpeed
                            ? particle->rotationSpeed
                            : _dynamicAttributeHelper.evaluate(_dynRotationSpeed, particle->timeFraction, 0.0f);
    _scaledSpeed = speed * deltaTime;
    Quaternion::createFromAxisAngle(_rotationAxisSet ? _rotationAxis : particle->rotationAxis, _scaledSpeed,
                                    &_rotation);
    // Quaternion products do not commute, so the new step has to stay on the left.
    particle->orientation = _rotation * particle->orientation;
}

void PUGeometryRotator::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUGeometryRotator*>(affector);
    // Cloned because each rotator deletes its own attribute; sharing the pointer would delete it
    // twice.
    target->setRotationSpeed(_dynRotationSpeed ? _dynRotationSpeed->clone() : nullptr);
    target->_useOwnRotationSpeed = _useOwnRotationSpeed;
    target->_rotationAxis = _rotationAxis;
    target->_rotationAxisSet = _rotationAxisSet;
}

}  // namespace mosaic
