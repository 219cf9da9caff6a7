#pragma once

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"

namespace mosaic {

// Accelerates each particle along its own direction by an amount that may
// vary over its life.
class PUJetAffector : public PUAffector {
public:
    static PUJetAffector* create();
    PUJetAffector();
    ~PUJetAffector() override;

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;
    size_t footprint() const override {
        return PUAffector::footprint() +
               PUDynamicAttribute::footprintOf({_dynAcceleration});
    }

    // Takes ownership; deletes the attribute held before.
    void setAcceleration(PUDynamicAttribute* acceleration) { replaceDynamicAttribute(_dynAcceleration, acceleration); }
    PUDynamicAttribute* getAcceleration() const { return _dynAcceleration; }

private:
    float _scaled = 0.0f;
    PUDynamicAttribute* _dynAcceleration = nullptr;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
};

}  // namespace mosaic
