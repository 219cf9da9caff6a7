/*
 * Tests particles against a plane built from _normal and the derived position, and bounces them or
 * lets them flow on contact. A hit is either a particle already on or behind the plane or one
 * whose predicted step gets there. The response runs first, then the spin change, then the
 * collided flag is raised.
 */
#include "engine/particle3d/affectors/PUPlaneCollider.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUPlaneCollider* PUPlaneCollider::create() { return createAutoreleased<PUPlaneCollider>(); }

void PUPlaneCollider::setNormal(const Vec3& normal) {
    _normal = normal;
    // _plane is derived state: a change of _normal has to rebuild it, or the distance tests would
    // use the old plane.
    _plane.setFromNormalAndPoint(_normal, getDerivedPosition());
}

void PUPlaneCollider::notifyRescaled(const Vec3&) { _plane.setFromNormalAndPoint(_normal, getDerivedPosition()); }

void PUPlaneCollider::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    if (_intersectionType != INTERSECT_POINT) return;
    _predictedPosition = particle->position + particle->direction * _velocityScale;
    bool collision = false;
    if (_plane.distanceTo(particle->position) <= 0.0f) {
        // Already on or behind the plane: undo one step before responding.
        particle->position -= particle->direction * _velocityScale;
        collision = true;
    } else if (_plane.distanceTo(_predictedPosition) <= 0.0f) {
        collision = true;
    }
    if (!collision) return;
    respondToCollision(particle, deltaTime);
    changeSpinAfterCollision(particle);
    particle->addEventFlags(PUParticle3D::PEF_COLLIDED);
}

void PUPlaneCollider::respondToCollision(PUParticle3D* particle, float deltaTime) {
    const float length = particle->direction.length();
    if (_collisionType == COLLIDE_BOUNCE) {
        Vec3 unit = particle->direction.getNormalized();
        const Vec3 towards = -_normal;
        const float e = unit.dot(towards);
        // Mirrors the part along the normal. With normal (0,1,0) and direction (3,-4,0), e is 0.8
        // and the unit vector (0.6,-0.8,0) becomes (0.6,0.8,0); at bouncyness 1 the result is
        // (3,4,0).
        unit += towards * (-2.0f * e);
        particle->direction = unit * (length * _bouncyness);
    } else if (_collisionType == COLLIDE_FLOW) {
        particle->position += _normal * (length * deltaTime);
    }
}

void PUPlaneCollider::copyAttributesTo(PUAffector* affector) {
    PUBaseCollider::copyAttributesTo(affector);
    auto* target = static_cast<PUPlaneCollider*>(affector);
    // Goes through the setter so that the target's plane is built at the target's own position.
    target->setNormal(_normal);
}

}  // namespace mosaic
