/*
 * Changes a particle's speed by an amount per second while keeping it on its line of travel. The
 * rate comes from a dynamic attribute, read at technique time or at the particle's time fraction.
 * A rate negative enough can reverse the motion, unless _stopAtFlip makes the update drop that
 * change.
 */
#include "engine/particle3d/affectors/PUScaleVelocityAffector.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUScaleVelocityAffector* PUScaleVelocityAffector::create() { return createAutoreleased<PUScaleVelocityAffector>(); }

PUScaleVelocityAffector::PUScaleVelocityAffector()
    : _dynScaleVelocity(new (std::nothrow) PUDynamicAttributeFixed(1.0f)) {}

PUScaleVelocityAffector::~PUScaleVelocityAffector() { replaceDynamicAttribute(_dynScaleVelocity, nullptr); }

void PUScaleVelocityAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    const float length = particle->direction.length();
    // A particle at rest has no direction to scale along.
    if (length <= 0.0f) return;
    PUParticleSystem3D* technique = getOwnerTechnique();
    const float x = _sinceStartSystem && technique ? technique->getTimeElapsedSinceStart() : particle->timeFraction;
    const float grow = _dynamicAttributeHelper.evaluate(_dynScaleVelocity, x, 0.0f) * deltaTime;
    const Vec3 old = particle->direction;
    // Dividing by the length makes the change independent of speed: direction (3,4,0) has length
    // 5, so a grow of 1 gives (3.6,4.8,0), length 6.
    const Vec3 scaled = old + old * (grow / length);
    if (_stopAtFlip) {
        auto flips = [](float before, float after) { return (after > 0.0f && before < 0.0f) || (after < 0.0f && before > 0.0f); };
        // At speed 5 a grow of -6 would reverse the particle, so the old direction is kept whole.
        // A grow of exactly -5 gives zero, which is no flip and brings it to rest.
        if (flips(old.x, scaled.x) || flips(old.y, scaled.y) || flips(old.z, scaled.z)) return;
    }
    particle->direction = scaled;
}

void PUScaleVelocityAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUScaleVelocityAffector*>(affector);
    // The target gets its own clone, as each affector deletes its attribute.
    target->setDynScaleVelocity(_dynScaleVelocity ? _dynScaleVelocity->clone() : nullptr);
    target->_sinceStartSystem = _sinceStartSystem;
    target->_stopAtFlip = _stopAtFlip;
}

}  // namespace mosaic
