/*
 * Lengthens a particle's direction by a share of itself, taken from an owned attribute evaluated
 * at the particle's timeFraction.
 */
#include "engine/particle3d/affectors/PUJetAffector.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUJetAffector* PUJetAffector::create() { return createAutoreleased<PUJetAffector>(); }

PUJetAffector::PUJetAffector() : _dynAcceleration(new (std::nothrow) PUDynamicAttributeFixed(1.0f)) {}

PUJetAffector::~PUJetAffector() { replaceDynamicAttribute(_dynAcceleration, nullptr); }

void PUJetAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    _scaled = _dynamicAttributeHelper.evaluate(_dynAcceleration, particle->timeFraction, 0.0f) * deltaTime;
    // A particle at rest has no direction to scale, so its emission direction starts it off. The
    // vector is not normalised: acceleration 1 over 0.1 turns a length of 10 into 11.
    const Vec3 along = particle->direction.isZero() ? particle->emissionDirection : particle->direction;
    particle->direction += along * _scaled;
}

void PUJetAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUJetAffector*>(affector);
    // The target gets its own clone, since each affector deletes the attribute it holds.
    target->setAcceleration(_dynAcceleration ? _dynAcceleration->clone() : nullptr);
}

}  // namespace mosaic
