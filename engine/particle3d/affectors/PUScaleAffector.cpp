/*
 * Changes particle sizes by a rate taken from dynamic attributes, multiplied by frame time and
 * affector scale. The setters store an attribute and raise its flag, and updatePUAffector reads
 * only flagged attributes, through calculateScale. The uniform attribute, once set, takes
 * precedence over the three per-axis ones. The affector owns all four attributes, so they are
 * replaced, cloned and released rather than shared.
 */
#include "engine/particle3d/affectors/PUScaleAffector.h"

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUScaleAffector* PUScaleAffector::create() { return createAutoreleased<PUScaleAffector>(); }

// The default attributes have no effect by themselves, because the set flags start false.
// Allocation is nothrow, so a pointer may be null.
PUScaleAffector::PUScaleAffector()
    : _dynScaleX(new (std::nothrow) PUDynamicAttributeFixed(1.0f)),
      _dynScaleY(new (std::nothrow) PUDynamicAttributeFixed(1.0f)),
      _dynScaleZ(new (std::nothrow) PUDynamicAttributeFixed(1.0f)),
      _dynScaleXYZ(new (std::nothrow) PUDynamicAttributeFixed(1.0f)) {}

PUScaleAffector::~PUScaleAffector() {
    // Replacing with null releases the attribute that is held.
    replaceDynamicAttribute(_dynScaleX, nullptr);
    replaceDynamicAttribute(_dynScaleY, nullptr);
    replaceDynamicAttribute(_dynScaleZ, nullptr);
    replaceDynamicAttribute(_dynScaleXYZ, nullptr);
}

void PUScaleAffector::setDynScaleX(PUDynamicAttribute* scale) {
    replaceDynamicAttribute(_dynScaleX, scale);
    _dynScaleXSet = true;
}

void PUScaleAffector::setDynScaleY(PUDynamicAttribute* scale) {
    replaceDynamicAttribute(_dynScaleY, scale);
    _dynScaleYSet = true;
}

void PUScaleAffector::setDynScaleZ(PUDynamicAttribute* scale) {
    replaceDynamicAttribute(_dynScaleZ, scale);
    _dynScaleZSet = true;
}

void PUScaleAffector::setDynScaleXYZ(PUDynamicAttribute* scale) {
    replaceDynamicAttribute(_dynScaleXYZ, scale);
    _dynScaleXYZSet = true;
}

float PUScaleAffector::calculateScale(PUDynamicAttribute* dynScale, PUParticle3D* particle) {
    if (!particle) return 0.0f;
    PUParticleSystem3D* technique = getOwnerTechnique();
    // Technique time gives particles evaluated in the same frame the same rate, while the time
    // fraction makes it depend on the particle's own life. Without a technique the time fraction
    // is used even if _sinceStartSystem is true.
    const float x = _sinceStartSystem && technique ? technique->getTimeElapsedSinceStart() : particle->timeFraction;
    return _dynamicAttributeHelper.evaluate(dynScale, x, 0.0f);
}

void PUScaleAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    const Vec3& s = _affectorScale;
    // Zero stands for "leave this dimension alone", so an axis whose attribute is not set keeps
    // its size.
    float width = 0.0f, height = 0.0f, depth = 0.0f;
    if (_dynScaleXYZSet) {
        // A rate of 4 over a frame of 0.5 with factor 1 gives a growth of 2; at x scale 3, a width
        // of 10 becomes 16. The specialisation factor applies to uniform scaling only.
        const float grow = calculateScale(_dynScaleXYZ, particle) * deltaTime * specialisationFactor(particle);
        width = particle->width + grow * s.x;
        height = particle->height + grow * s.y;
        depth = particle->depth + grow * s.z;
    } else {
        if (_dynScaleXSet) width = particle->width + calculateScale(_dynScaleX, particle) * deltaTime * s.x;
        if (_dynScaleYSet) height = particle->height + calculateScale(_dynScaleY, particle) * deltaTime * s.y;
        if (_dynScaleZSet) depth = particle->depth + calculateScale(_dynScaleZ, particle) * deltaTime * s.z;
    }
    // A size that would drop to 0 or below keeps its last positive value
    // (setOwnSize leaves a dimension given as 0 alone).
    particle->setOwnSize(width > 0.0f ? width : 0.0f, height > 0.0f ? height : 0.0f, depth > 0.0f ? depth : 0.0f);
}

void PUScaleAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUScaleAffector*>(affector);
    // Cloned, since both affectors delete what they hold. The setters are avoided here because
    // they would raise the set flags, turning unused defaults into active rates; the flags are
    // copied as they are below.
    replaceDynamicAttribute(target->_dynScaleX, _dynScaleX ? _dynScaleX->clone() : nullptr);
    replaceDynamicAttribute(target->_dynScaleY, _dynScaleY ? _dynScaleY->clone() : nullptr);
    replaceDynamicAttribute(target->_dynScaleZ, _dynScaleZ ? _dynScaleZ->clone() : nullptr);
    replaceDynamicAttribute(target->_dynScaleXYZ, _dynScaleXYZ ? _dynScaleXYZ->clone() : nullptr);
    target->_dynScaleXSet = _dynScaleXSet;
    target->_dynScaleYSet = _dynScaleYSet;
    target->_dynScaleZSet = _dynScaleZSet;
    target->_dynScaleXYZSet = _dynScaleXYZSet;
    target->_sinceStartSystem = _sinceStartSystem;
}

}  // namespace mosaic
