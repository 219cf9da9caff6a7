/*
 * Creates the collider and copies its two settings, along with the base collider's, to another of
 * the same type.
 */
#include "engine/particle3d/affectors/PUParticle3DInterParticleCollider.h"

#include "engine/particle3d/system/PUCreate.h"

namespace mosaic {

PUParticle3DInterParticleCollider* PUParticle3DInterParticleCollider::create() {
    return createAutoreleased<PUParticle3DInterParticleCollider>();
}

void PUParticle3DInterParticleCollider::copyAttributesTo(PUAffector* affector) {
    PUBaseCollider::copyAttributesTo(affector);
    // The cast is unchecked, so the affector passed in must be a
    // PUParticle3DInterParticleCollider.
    auto* target = static_cast<PUParticle3DInterParticleCollider*>(affector);
    target->_adjustment = _adjustment;
    target->_interParticleCollisionResponse = _interParticleCollisionResponse;
}

}  // namespace mosaic
