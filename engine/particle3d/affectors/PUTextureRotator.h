/*
 * Declares an affector that owns two dynamic attributes, the starting rotation and the rotation
 * speed. Angles are in radians, as the wrap at a full turn shows.
 */
#pragma once

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"

namespace mosaic {

// Spins each particle's texture (its z rotation).
class PUTextureRotator : public PUAffector {
public:
    static PUTextureRotator* create();
    PUTextureRotator();
    ~PUTextureRotator() override;

    void initParticleForEmission(PUParticle3D* particle) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;
    size_t footprint() const override {
        return PUAffector::footprint() +
               PUDynamicAttribute::footprintOf({_dynRotation, _dynRotationSpeed});
    }

    bool isUseOwnRotationSpeed() const { return _useOwnRotationSpeed; }
    void setUseOwnRotationSpeed(bool useOwn) { _useOwnRotationSpeed = useOwn; }
    // Both take ownership and delete the attribute held before.
    void setRotation(PUDynamicAttribute* rotation) { replaceDynamicAttribute(_dynRotation, rotation); }
    // The affector keeps ownership, so the pointer is valid only until the next setRotation or its
    // destruction.
    PUDynamicAttribute* getRotation() const { return _dynRotation; }
    void setRotationSpeed(PUDynamicAttribute* speed) { replaceDynamicAttribute(_dynRotationSpeed, speed); }
    PUDynamicAttribute* getRotationSpeed() const { return _dynRotationSpeed; }

private:
    // False reads the speed attribute on every update; true uses the value stored in the particle
    // at emission.
    bool _useOwnRotationSpeed = false;
    // Angle added in the latest update. It is overwritten for each particle, so it carries nothing
    // between them.
    float _scaledRotationSpeed = 0.0f;
    float _twoPiRad = 6.2831855f;
    PUDynamicAttribute* _dynRotation = nullptr;
    PUDynamicAttribute* _dynRotationSpeed = nullptr;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
};

}  // namespace mosaic
