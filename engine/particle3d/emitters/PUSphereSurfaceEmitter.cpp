/*
 * Picks a random unit vector for each particle, scales it onto the surface and, with automatic
 * direction on, aims the particle along the same vector. The vector is kept between the two init
 * steps, so the position of a particle must be set before its direction.
 */
#include "engine/particle3d/emitters/PUSphereSurfaceEmitter.h"

#include <new>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/particle3d/system/PUTechniqueSpace.h"
#include "engine/particle3d/system/PUUtil.h"

namespace mosaic {

PUSphereSurfaceEmitter* PUSphereSurfaceEmitter::create() {
    return createAutoreleased<PUSphereSurfaceEmitter>();
}

void PUSphereSurfaceEmitter::initParticlePosition(PUParticle3D* particle) {
    const float x = 2.0f * PURandom::rand01() - 1.0f;
    const float y = 2.0f * PURandom::rand01() - 1.0f;
    const float z = 2.0f * PURandom::rand01() - 1.0f;
    _randomVector.set(x, y, z);
    _randomVector.normalize();
    const Vec3& s = _emitterScale;
    // Scaled per axis before the radius: the vector (1, 0, 0) with scale (2, 1, 1) and radius 10
    // gives (20, 0, 0), so uneven scales make an ellipsoid.
    const Vec3 offset = Vec3(s.x * _randomVector.x, s.y * _randomVector.y, s.z * _randomVector.z) * _radius;
    particle->position = getDerivedPosition() + rotatedByTechnique(getOwnerTechnique(), offset);
    particle->emissionPosition = particle->position;
}

void PUSphereSurfaceEmitter::initParticleDirection(PUParticle3D* particle) {
    if (!_autoDirection) {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    const float angle = generateAngle();
    // A zero angle skips the deviation and keeps the vector as drawn.
    particle->direction =
        angle != 0.0f ? PUUtil::randomDeviation(_randomVector, _upVector, angle) : _randomVector;
    particle->emissionDirection = particle->direction;
}

PUEmitter* PUSphereSurfaceEmitter::clone() {
    PUSphereSurfaceEmitter* emitter = create();
    if (emitter) copyAttributesTo(emitter);
    return emitter;
}

void PUSphereSurfaceEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    static_cast<PUSphereSurfaceEmitter*>(emitter)->_radius = _radius;
}

}  // namespace mosaic
