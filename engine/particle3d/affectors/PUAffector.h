#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Vec3.h"
#include "engine/particle3d/system/PUComponentSet.h"
#include "engine/particle3d/system/PUCosts.h"
#include "engine/particle3d/system/ParticleSystem3D.h"

namespace mosaic {

struct PUParticle3D;
class PUParticleSystem3D;

// Base of the scripted affectors. A technique drives the hooks in its
// affector list order; `process` is the per-particle entry.
class PUAffector : public Particle3DAffector {
public:
    enum AffectSpecialisation {
        AFFECT_DEFAULT = 0,
        // The factor grows with the particle's age (its time fraction).
        AFFECT_TTL_INCREASE = 1,
        // The factor shrinks with age (1 − time fraction).
        AFFECT_TTL_DECREASE = 2,
    };

    PUAffector() = default;
    ~PUAffector() override = default;

    virtual void notifyStart() {}
    virtual void notifyStop() {}
    virtual void notifyPause() {}
    virtual void notifyResume() {}
    virtual void notifyRescaled(const Vec3& scale) { _affectorScale = scale; }
    virtual void prepare() {}
    virtual void unPrepare() {}
    virtual void preUpdateAffector(float deltaTime) {}
    virtual void updatePUAffector(PUParticle3D* particle, float deltaTime) {}
    virtual void postUpdateAffector(float deltaTime) {}
    virtual void firstParticleUpdate(PUParticle3D* particle, float deltaTime) {}
    virtual void initParticleForEmission(PUParticle3D* particle) {}
    // Copies the base attributes (not the mass); concrete affectors add theirs.
    virtual void copyAttributesTo(PUAffector* affector);
    // The bytes a clone holds: the largest affector, plus what one owns.
    virtual size_t footprint() const { return PUCosts::kAffector; }
    // The component calls one `process` of a particle costs: the call, each
    // excluded emitter's name it compares, and what an affector computes
    // beyond a few products (a force field's noise).
    virtual size_t callWeight() const { return 1 + _excludedEmitters.size(); }

    // The first-particle hook, the exclusion test, then updatePUAffector.
    void process(PUParticle3D* particle, float deltaTime, bool firstParticle);
    // Recomputes the world position from the owning technique.
    const Vec3& getDerivedPosition();
    // 1, the particle's time fraction, or 1 − it, by the specialisation.
    float specialisationFactor(const PUParticle3D* particle) const;
    // Appends the name unless it is already listed.
    void excludeEmitter(const std::string& emitterName);
    const std::vector<std::string>& getExcludedEmitters() const { return _excludedEmitters; }

    // The technique that owns the affector (null until added).
    PUParticleSystem3D* getOwnerTechnique() const;

    void setLocalPosition(const Vec3& position) { _position = position; }
    const Vec3& getLocalPosition() const { return _position; }
    const Vec3& getAffectorScale() const { return _affectorScale; }
    void setAffectSpecialisation(int specialisation) { _affectSpecialisation = specialisation; }
    int getAffectSpecialisation() const { return _affectSpecialisation; }
    void setAffectorType(const std::string& type) { _affectorType = type; }
    const std::string& getAffectorType() const { return _affectorType; }
    void setName(const std::string& name) {
        _name = name;
        PUComponentSet::changed();
    }
    const std::string& getName() const { return _name; }
    void setMass(float mass) { _mass = mass; }
    float getMass() const { return _mass; }

protected:
    Vec3 _position;
    Vec3 _affectorScale{1.0f, 1.0f, 1.0f};
    Vec3 _derivedPosition;
    int _affectSpecialisation = AFFECT_DEFAULT;
    std::string _affectorType;
    std::vector<std::string> _excludedEmitters;
    std::string _name;
    float _mass = 1.0f;
};

}  // namespace mosaic
