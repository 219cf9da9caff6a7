#pragma once

#include <string>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"
#include "engine/particle3d/system/PUCosts.h"

namespace mosaic {

struct PUParticle3D;
class PUParticleSystem3D;

// Per-particle logic: a technique keeps templates and every particle gets
// its own clones, called at emission, every frame and at expiry.
class PUBehaviour : public Ref {
public:
    static PUBehaviour* create();

    PUBehaviour() = default;
    ~PUBehaviour() override = default;

    virtual void notifyRescaled(const Vec3& scale) { _behaviourScale = scale; }
    virtual void prepare() {}
    virtual void unPrepare() {}
    virtual void updateBehaviour(PUParticle3D* particle, float timeElapsed) {}
    virtual void initParticleUpdate(PUParticle3D* particle) {}
    virtual void initParticleForExpiration(PUParticle3D* particle, float timeElapsed) {}
    // A new autoreleased behaviour with this one's attributes.
    virtual PUBehaviour* clone();
    virtual void copyAttributesTo(PUBehaviour* behaviour);
    // The bytes a clone holds.
    virtual size_t footprint() const { return PUCosts::kBehaviour; }

    PUParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    void setParticleSystem(PUParticleSystem3D* system) { _particleSystem = system; }
    const std::string& getBehaviourType() const { return _behaviourType; }
    void setBehaviourType(const std::string& type) { _behaviourType = type; }
    const Vec3& getBehaviourScale() const { return _behaviourScale; }

protected:
    PUParticleSystem3D* _particleSystem = nullptr;
    std::string _behaviourType;
    Vec3 _behaviourScale{1.0f, 1.0f, 1.0f};
};

}  // namespace mosaic
