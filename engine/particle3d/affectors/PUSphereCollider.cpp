/*
 * Collides particles with a sphere around the derived position, from outside or, with
 * _innerCollision, from inside. The current position is tested first, then the predicted one, and
 * the vector that showed the hit is handed to redirectAfterCollision. Spin change and the collided
 * flag follow. _sphere mirrors the values for getSphere; the test itself reads _radius and
 * _derivedPosition.
 */
#include "engine/particle3d/affectors/PUSphereCollider.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

const float PUSphereCollider::DEFAULT_RADIUS = 100.0f;

PUSphereCollider* PUSphereCollider::create() { return createAutoreleased<PUSphereCollider>(); }

void PUSphereCollider::setRadius(float radius) {
    _radius = radius;
    _sphere.radius = radius;
}

void PUSphereCollider::preUpdateAffector(float deltaTime) {
    PUBaseCollider::preUpdateAffector(deltaTime);
    // Refreshed before the particle pass, so getSphere reports this frame's centre.
    _sphere.centre = getDerivedPosition();
}

void PUSphereCollider::updatePUAffector(PUParticle3D* particle, float) {
    if (_intersectionType != INTERSECT_POINT) return;
    _predictedPosition = particle->position + particle->direction * _velocityScale;
    const Vec3& s = _affectorScale;
    // The scale is averaged over the axes, so the shape stays a sphere: radius 100 at scale
    // (1,2,3) gives about 200.
    const float scaledRadius = _radius * ((s.x + s.y + s.z) * 0.3333f);
    Vec3 distance = particle->position - _derivedPosition;
    float length = distance.length();
    // True when the particle is already on the wrong side: beyond the radius for inner collision,
    // at or within it otherwise. It then goes back one step.
    if (_innerCollision == (length > scaledRadius)) {
        particle->position -= particle->direction * _velocityScale;
    } else {
        distance = _predictedPosition - _derivedPosition;
        length = distance.length();
        // Same test for the predicted position, negated to leave early when there is no hit.
        if (_innerCollision != (length > scaledRadius)) return;
    }
    redirectAfterCollision(particle, distance, length);
    changeSpinAfterCollision(particle);
    particle->addEventFlags(PUParticle3D::PEF_COLLIDED);
}

void PUSphereCollider::redirectAfterCollision(PUParticle3D* particle, const Vec3& distance, float length) {
    if (_collisionType == COLLIDE_FLOW) {
        // A particle at the centre has no way onto the surface: leave it.
        if (length <= 0.0f) return;
        const Vec3& s = _affectorScale;
        // Puts the particle on the scaled surface, along the line from the centre.
        particle->position = _derivedPosition + distance * (_radius * (s.x + s.y + s.z) * 0.3333f / length);
    } else if (_collisionType == COLLIDE_BOUNCE) {
        const float speed = particle->direction.length();
        Vec3 d = particle->direction.getNormalized();
        const Vec3 n = distance.getNormalized();
        // Reflection gives the same result for n and -n, so it serves both sides. With n (1,0,0),
        // direction (-3,4,0) and bouncyness 0.5, the result is (1.5,2,0).
        d = d - n * (2.0f * d.dot(n));
        particle->direction = d * (_bouncyness * speed);
    }
}

void PUSphereCollider::copyAttributesTo(PUAffector* affector) {
    PUBaseCollider::copyAttributesTo(affector);
    auto* target = static_cast<PUSphereCollider*>(affector);
    target->_radius = _radius;
    target->_sphere = _sphere;
    target->_innerCollision = _innerCollision;
}

}  // namespace mosaic
