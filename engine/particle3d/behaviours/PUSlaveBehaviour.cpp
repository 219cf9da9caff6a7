/*
 * Copies a master particle's position and direction onto the slave at each update, and holds a
 * reference to the master's technique for as long as the link lasts.
 */
#include "engine/particle3d/behaviours/PUSlaveBehaviour.h"

#include <new>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUSlaveBehaviour* PUSlaveBehaviour::create() {
    return createAutoreleased<PUSlaveBehaviour>();
}

PUSlaveBehaviour::~PUSlaveBehaviour() { clearMasterParticle(); }

void PUSlaveBehaviour::setMasterParticle(PUParticle3D* master, PUParticleSystem3D* masterTechnique) {
    _masterParticle = master;
    // A null master also drops the technique, so clearing the link releases the reference.
    setRetained(_masterTechnique, master ? masterTechnique : nullptr);
}

void PUSlaveBehaviour::updateBehaviour(PUParticle3D* particle, float) {
    // Without a live master the slave keeps its last position and direction.
    if (!_masterParticle || _masterParticle->hasEventFlags(PUParticle3D::PEF_EXPIRED)) return;
    particle->position = _masterParticle->position;
    particle->direction = _masterParticle->direction;
}

PUBehaviour* PUSlaveBehaviour::clone() {
    PUSlaveBehaviour* behaviour = create();
    if (behaviour) copyAttributesTo(behaviour);
    return behaviour;
}

void PUSlaveBehaviour::copyAttributesTo(PUBehaviour* behaviour) { PUBehaviour::copyAttributesTo(behaviour); }

}  // namespace mosaic
