/*
 * Tests particles against an axis-aligned box and turns them back at its faces. Once per frame the
 * box and its face coordinates are computed from the affector's position and scale; each particle
 * is then tested at its current and its predicted position. On a contact the direction is changed
 * along the axis of the nearest face, the spin is altered and the particle is flagged as collided.
 */
#include "engine/particle3d/affectors/PUBoxCollider.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

const float PUBoxCollider::DEFAULT_WIDTH = 100.0f;
const float PUBoxCollider::DEFAULT_HEIGHT = 100.0f;
const float PUBoxCollider::DEFAULT_DEPTH = 100.0f;

PUBoxCollider* PUBoxCollider::create() { return createAutoreleased<PUBoxCollider>(); }

void PUBoxCollider::preUpdateAffector(float deltaTime) {
    PUBaseCollider::preUpdateAffector(deltaTime);
    const Vec3 centre = getDerivedPosition();
    const Vec3& s = _affectorScale;
    calculateParticleBox(_box, centre, s.x * _width, s.y * _height, s.z * _depth);
    // The same limits as in _box, kept as single numbers for the face distances. Both must be
    // derived from the same centre and scale, or the test and the redirection would disagree.
    _xmin = centre.x - s.x * _width * 0.5f;
    _xmax = centre.x + s.x * _width * 0.5f;
    _ymin = centre.y - s.y * _height * 0.5f;
    _ymax = centre.y + s.y * _height * 0.5f;
    _zmin = centre.z - s.z * _depth * 0.5f;
    _zmax = centre.z + s.z * _depth * 0.5f;
}

void PUBoxCollider::updatePUAffector(PUParticle3D* particle, float) {
    _predictedPosition = particle->position + particle->direction * _velocityScale;
    bool inside = false;
    bool predictedInside = false;
    if (_intersectionType == INTERSECT_POINT) {
        inside = _box.containPoint(particle->position);
        predictedInside = _box.containPoint(_predictedPosition);
    } else if (_intersectionType == INTERSECT_BOX) {
        AABB particleBox;
        calculateParticleBox(particleBox, particle->position, particle->width, particle->height, particle->depth);
        inside = _box.intersects(particleBox);
        calculateParticleBox(particleBox, _predictedPosition, particle->width, particle->height, particle->depth);
        predictedInside = _box.intersects(particleBox);
    } else {
        return;
    }
    // Equal flags mean the particle is still on its allowed side, and it is a contact only if the
    // next step crosses over. For an outer collider, outside now and inside next collides, while
    // outside in both returns.
    if (_innerCollision == inside) {
        if (_innerCollision == predictedInside) return;
    } else {
        // Already on the wrong side: step back first.
        particle->position -= particle->direction * _velocityScale;
    }
    redirectAfterCollision(particle);
    changeSpinAfterCollision(particle);
    particle->addEventFlags(PUParticle3D::PEF_COLLIDED);
}

// Ties count as smallest, so at least one face passes when distances are equal, as they are at the
// centre of a cube.
bool PUBoxCollider::isSmallestValue(float value, const Vec3& p) const {
    const float distances[6] = {p.x - _xmin, _xmax - p.x, p.y - _ymin, _ymax - p.y, p.z - _zmin, _zmax - p.z};
    for (float distance : distances) {
        if (value > distance) return false;
    }
    return true;
}

// The distances come in pairs per axis, so i / 2 gives the axis and the first match wins. In a box
// from -50 to 50 on each axis, a particle at (48, 0, 0) has 98 and 2 on x and 50 elsewhere; index
// 1 matches and x is chosen. Bouncing then turns direction (4, 1, 0) into (-4, 1, 0) before
// bounciness scales it. COLLIDE_NONE leaves the direction alone, though the spin change and the
// collided flag still follow.
void PUBoxCollider::redirectAfterCollision(PUParticle3D* particle) {
    const Vec3& p = particle->position;
    const float candidates[6] = {p.x - _xmin, _xmax - p.x, p.y - _ymin, _ymax - p.y, p.z - _zmin, _zmax - p.z};
    float* components[3] = {&particle->direction.x, &particle->direction.y, &particle->direction.z};
    float* selected = nullptr;
    for (int i = 0; i < 6 && !selected; ++i) {
        if (isSmallestValue(candidates[i], p)) selected = components[i / 2];
    }
    if (_collisionType == COLLIDE_BOUNCE) {
        if (selected) *selected = -*selected;
        particle->direction *= _bouncyness;
    } else if (_collisionType == COLLIDE_FLOW) {
        if (selected) *selected = 0.0f;
        particle->direction *= -_friction;
    }
}

void PUBoxCollider::copyAttributesTo(PUAffector* affector) {
    PUBaseCollider::copyAttributesTo(affector);
    auto* target = static_cast<PUBoxCollider*>(affector);
    target->_width = _width;
    target->_height = _height;
    target->_depth = _depth;
    target->_innerCollision = _innerCollision;
}

}  // namespace mosaic
