/*
 * Declares a vortex affector whose axis and speed are settings and whose rotation is worked out
 * anew in each update with a technique, then applied to particles.
 */
#pragma once

#include "engine/foundation/Quaternion.h"
#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"

namespace mosaic {

// Spins particles (position, direction and orientation) about an axis
// through the affector.
class PUVortexAffector : public PUAffector {
public:
    static PUVortexAffector* create();
    PUVortexAffector();
    ~PUVortexAffector() override;

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;
    size_t footprint() const override {
        // Adds the speed attribute, which this class owns, to what the base reports.
        return PUAffector::footprint() +
               PUDynamicAttribute::footprintOf({_dynRotationSpeed});
    }

    const Vec3& getRotationVector() const { return _rotationVector; }
    void setRotationVector(const Vec3& vector) { _rotationVector = vector; }
    // Takes ownership and deletes the attribute held before.
    void setRotationSpeed(PUDynamicAttribute* speed) { replaceDynamicAttribute(_dynRotationSpeed, speed); }
    PUDynamicAttribute* getRotationSpeed() const { return _dynRotationSpeed; }
    const Quaternion& getRotation() const { return _rotation; }

private:
    Vec3 _rotationVector;
    // The turn for the current step, written by preUpdateAffector and read for each particle.
    Quaternion _rotation;
    // Owned; null if the allocation failed or a null speed was set.
    PUDynamicAttribute* _dynRotationSpeed = nullptr;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
};

}  // namespace mosaic
