/*
 * Colours a particle by its age. The elapsed share of its life is looked up in a sorted colour
 * table, the two neighbouring entries are blended, and the result replaces the colour or
 * multiplies the emission colour.
 */
#include "engine/particle3d/affectors/PUColorAffector.h"

#include <iterator>

#include "engine/particle3d/system/PUCreate.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

PUColorAffector* PUColorAffector::create() { return createAutoreleased<PUColorAffector>(); }

void PUColorAffector::updatePUAffector(PUParticle3D* particle, float) {
    if (_colorMap.empty()) return;
    // A particle without a life has no fraction of it.
    if (particle->totalTimeToLive == 0.0f) return;
    const float t = particle->lifeFraction(particle->totalTimeToLive - particle->timeToLive);
    // upper_bound finds the first key above t, so the entry before it starts the current span.
    // With keys 0, 0.5 and 1, t = 0.75 finds 1, steps back to 0.5 and blends halfway. Map keys are
    // unique, so the division below has no zero span.
    auto first = _colorMap.upper_bound(t);
    if (first == _colorMap.end()) {
        first = std::prev(_colorMap.end());
    } else if (first != _colorMap.begin()) {
        first = std::prev(first);
    }
    Vec4 color = first->second;
    auto second = std::next(first);
    if (second != _colorMap.end()) {
        const float fraction = (t - first->first) / (second->first - first->first);
        color = first->second + (second->second - first->second) * fraction;
    }
    if (_colorOperation == CAO_SET) {
        particle->colour = color;
    } else {
        const Vec4& e = particle->emissionColour;
        // Starts from the emission colour, so the factor does not build up from frame to frame.
        particle->colour.set(color.x * e.x, color.y * e.y, color.z * e.z, color.w * e.w);
    }
}

void PUColorAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* target = static_cast<PUColorAffector*>(affector);
    target->_colorMap = _colorMap;
    target->_colorOperation = _colorOperation;
}

}  // namespace mosaic
