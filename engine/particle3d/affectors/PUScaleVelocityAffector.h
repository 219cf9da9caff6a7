/*
 * Declares an affector that owns one dynamic attribute, the rate of speed change, and two switches
 * that say how it is read and whether it may reverse a particle.
 */
#pragma once

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"

namespace mosaic {

// Speeds particles up or slows them down along their direction.
class PUScaleVelocityAffector : public PUAffector {
public:
    static PUScaleVelocityAffector* create();
    PUScaleVelocityAffector();
    ~PUScaleVelocityAffector() override;

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;
    size_t footprint() const override {
        return PUAffector::footprint() +
               PUDynamicAttribute::footprintOf({_dynScaleVelocity});
    }

    // Takes ownership and deletes the attribute held before, so one attribute must not be given to
    // two affectors.
    void setDynScaleVelocity(PUDynamicAttribute* scale) { replaceDynamicAttribute(_dynScaleVelocity, scale); }
    // Still owned by the affector: the pointer is invalid after the next set or the affector's
    // destruction.
    PUDynamicAttribute* getDynScaleVelocity() const { return _dynScaleVelocity; }
    bool isSinceStartSystem() const { return _sinceStartSystem; }
    void setSinceStartSystem(bool sinceStartSystem) { _sinceStartSystem = sinceStartSystem; }
    bool isStopAtFlip() const { return _stopAtFlip; }
    void setStopAtFlip(bool stopAtFlip) { _stopAtFlip = stopAtFlip; }

private:
    PUDynamicAttribute* _dynScaleVelocity = nullptr;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
    bool _sinceStartSystem = false;
    // When true, an update that would change the sign of a direction component is skipped
    // entirely, not clamped to zero.
    bool _stopAtFlip = false;
};

}  // namespace mosaic
