/*
 * Handles what affectors share: process filters particles by emitter name before the subclass's
 * update sees them, and specialisationFactor gives a weight from the particle's age. World
 * positions come from the owning technique.
 */
#include "engine/particle3d/affectors/PUAffector.h"

#include <algorithm>

#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/particle3d/system/PUTechniqueSpace.h"

namespace mosaic {

PUParticleSystem3D* PUAffector::getOwnerTechnique() const { return static_cast<PUParticleSystem3D*>(_particleSystem); }

void PUAffector::process(PUParticle3D* particle, float deltaTime, bool firstParticle) {
    // Comes before the exclusion test, so the hook runs even when the first particle's emitter is
    // excluded.
    if (firstParticle) firstParticleUpdate(particle, deltaTime);
    // A particle without a parent emitter cannot be excluded.
    if (!_excludedEmitters.empty() && particle->parentEmitter) {
        const std::string& emitterName = particle->parentEmitter->getName();
        for (const std::string& excluded : _excludedEmitters) {
            if (excluded == emitterName) return;
        }
    }
    updatePUAffector(particle, deltaTime);
}

const Vec3& PUAffector::getDerivedPosition() {
    // The result is stored in a member, so the returned reference shows new values after the next
    // call.
    _derivedPosition = techniqueWorldPosition(getOwnerTechnique(), _position, _affectorScale);
    return _derivedPosition;
}

float PUAffector::specialisationFactor(const PUParticle3D* particle) const {
    if (!particle) return 1.0f;
    switch (_affectSpecialisation) {
        case AFFECT_TTL_INCREASE:
            return particle->timeFraction;
        case AFFECT_TTL_DECREASE:
            // At a time fraction of 0.25 this gives 0.75, where the increasing case gives 0.25.
            return 1.0f - particle->timeFraction;
        default:
            return 1.0f;
    }
}

void PUAffector::excludeEmitter(const std::string& emitterName) {
    if (std::find(_excludedEmitters.begin(), _excludedEmitters.end(), emitterName) == _excludedEmitters.end()) {
        _excludedEmitters.push_back(emitterName);
    }
}

void PUAffector::copyAttributesTo(PUAffector* affector) {
    affector->_name = _name;
    affector->_affectorType = _affectorType;
    affector->_position = _position;
    affector->_isEnabled = _isEnabled;
    affector->_particleSystem = _particleSystem;
    affector->_affectorScale = _affectorScale;
    affector->_affectSpecialisation = _affectSpecialisation;
    // The derived position is left out of the copy because getDerivedPosition recomputes it on
    // each call.
    if (affector != this) affector->_excludedEmitters = _excludedEmitters;
}

}  // namespace mosaic
