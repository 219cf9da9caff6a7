/*
 * Declares an affector that owns one speed attribute and keeps per-particle results in the
 * particle itself. The axis and its flag select between a shared and a per-particle axis, while
 * the own-speed flag selects when the attribute is read. The remaining state is scratch that each
 * update overwrites.
 */
#pragma once

#include "engine/foundation/Quaternion.h"
#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"

namespace mosaic {

// Spins each particle's orientation about one common axis or a random axis
// of its own.
class PUGeometryRotator : public PUAffector {
public:
    static PUGeometryRotator* create();
    PUGeometryRotator();
    ~PUGeometryRotator() override;

    void initParticleForEmission(PUParticle3D* particle) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;
    // Counts the owned attribute on top of what the base reports.
    size_t footprint() const override {
        return PUAffector::footprint() +
               PUDynamicAttribute::footprintOf({_dynRotationSpeed});
    }

    bool isUseOwnRotationSpeed() const { return _useOwnRotationSpeed; }
    void setUseOwnRotationSpeed(bool useOwn) { _useOwnRotationSpeed = useOwn; }
    // Takes ownership and deletes the attribute held before.
    void setRotationSpeed(PUDynamicAttribute* speed) { replaceDynamicAttribute(_dynRotationSpeed, speed); }
    PUDynamicAttribute* getRotationSpeed() const { return _dynRotationSpeed; }
    const Vec3& getRotationAxis() const { return _rotationAxis; }
    void setRotationAxis(const Vec3& axis);
    // The angle of the particle updated last, speed times time step: 10 * 0.02 gives 0.2.
    float getLastAngle() const { return _scaledSpeed; }

private:
    float _scaledSpeed = 0.0f;
    bool _useOwnRotationSpeed = false;
    // Owned, and may be null: the constructor allocates with nothrow and setRotationSpeed accepts
    // null.
    PUDynamicAttribute* _dynRotationSpeed = nullptr;
    Quaternion _rotation;
    Vec3 _rotationAxis;
    bool _rotationAxisSet = false;
    PUDynamicAttributeHelper _dynamicAttributeHelper;
};

}  // namespace mosaic
