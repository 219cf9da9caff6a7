/*
 * Holds the state and helpers that the concrete colliders build on. The frame's velocity scale is
 * worked out before the particles are updated, so a collider can predict how far a particle will
 * move.
 */
#include "engine/particle3d/affectors/PUBaseCollider.h"

#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PURandom.h"

namespace mosaic {

void PUBaseCollider::preUpdateAffector(float deltaTime) {
    PUParticleSystem3D* technique = getOwnerTechnique();
    _velocityScale = deltaTime * (technique ? technique->getParticleSystemScaleVelocity() : 1.0f);
}

// _velocityScale is left out because preUpdateAffector sets it anew.
void PUBaseCollider::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUBaseCollider*>(affector);
    target->_friction = _friction;
    target->_bouncyness = _bouncyness;
    target->_intersectionType = _intersectionType;
    target->_collisionType = _collisionType;
}

void PUBaseCollider::changeSpinAfterCollision(PUParticle3D* particle) {
    if (particle->particleType != PUParticle3D::PT_VISUAL) return;
    // With a friction of 0.25 the factor is -0.75 or 0.75, each about half the time; a friction of
    // 1 stops the spin.
    float factor = _friction - 1.0f;
    if (PURandom::rand01() > 0.5f) factor = -factor;
    particle->rotationSpeed *= factor;
    particle->zRotationSpeed *= factor;
}

void PUBaseCollider::calculateParticleBox(AABB& box, const Vec3& position, float width, float height, float depth) {
    const Vec3 half(width * 0.5f, height * 0.5f, depth * 0.5f);
    box.min = position - half;
    box.max = position + half;
}

void PUPlane::setFromNormalAndPoint(const Vec3& planeNormal, const Vec3& point) {
    normal = planeNormal;
    // Makes distanceTo(point) zero: normal (0, 1, 0) through (0, 5, 0) gives d = -5, and (0, 8, 0)
    // is then at 3.
    d = -planeNormal.dot(point);
}

}  // namespace mosaic
