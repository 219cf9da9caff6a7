#pragma once

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"

namespace mosaic {

// Grows or shrinks particles by size units per second, uniformly or per axis.
class PUScaleAffector : public PUAffector {
public:
    static PUScaleAffector* create();
    PUScaleAffector();
    ~PUScaleAffector() override;

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;
    size_t footprint() const override {
        return PUAffector::footprint() +
               PUDynamicAttribute::footprintOf({_dynScaleX, _dynScaleY, _dynScaleZ, _dynScaleXYZ});
    }

    // Each takes ownership, deletes the attribute held before and marks it set.
    void setDynScaleX(PUDynamicAttribute* scale);
    void setDynScaleY(PUDynamicAttribute* scale);
    void setDynScaleZ(PUDynamicAttribute* scale);
    void setDynScaleXYZ(PUDynamicAttribute* scale);
    PUDynamicAttribute* getDynScaleX() const { return _dynScaleX; }
    PUDynamicAttribute* getDynScaleY() const { return _dynScaleY; }
    PUDynamicAttribute* getDynScaleZ() const { return _dynScaleZ; }
    PUDynamicAttribute* getDynScaleXYZ() const { return _dynScaleXYZ; }
    bool isSinceStartSystem() const { return _sinceStartSystem; }
    void setSinceStartSystem(bool sinceStartSystem) { _sinceStartSystem = sinceStartSystem; }

    // The attribute at the technique time (since start system) or at the
    // particle's time fraction; 0 without a particle.
    float calculateScale(PUDynamicAttribute* dynScale, PUParticle3D* particle);

private:
    PUDynamicAttribute* _dynScaleX = nullptr;
    PUDynamicAttribute* _dynScaleY = nullptr;
    PUDynamicAttribute* _dynScaleZ = nullptr;
    PUDynamicAttribute* _dynScaleXYZ = nullptr;
    bool _dynScaleXSet = false;
    bool _dynScaleYSet = false;
    bool _dynScaleZSet = false;
    bool _dynScaleXYZSet = false;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
    bool _sinceStartSystem = false;
};

}  // namespace mosaic
