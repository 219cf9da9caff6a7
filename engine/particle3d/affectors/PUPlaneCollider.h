#pragma once

#include "engine/particle3d/affectors/PUBaseCollider.h"

namespace mosaic {

// Keeps particles on the positive side of a plane through the affector.
class PUPlaneCollider : public PUBaseCollider {
public:
    static PUPlaneCollider* create();
    // Only redefines the plane; the affector scale is not stored.
    void notifyRescaled(const Vec3& scale) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    const Vec3& getNormal() const { return _normal; }
    void setNormal(const Vec3& normal);
    const PUPlane& getPlane() const { return _plane; }

private:
    void respondToCollision(PUParticle3D* particle, float deltaTime);

    Vec3 _normal;
    Vec3 _predictedPosition;
    PUPlane _plane;
};

}  // namespace mosaic
