#pragma once

#include "engine/particle3d/affectors/PUBaseCollider.h"

namespace mosaic {

// A sphere: a radius and a centre.
struct PUSphere {
    float radius = 1.0f;
    Vec3 centre;
};

// Keeps particles out of (or, with inner collision, inside) a sphere
// centred on the affector.
class PUSphereCollider : public PUBaseCollider {
public:
    static const float DEFAULT_RADIUS;

    static PUSphereCollider* create();
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getRadius() const { return _radius; }
    void setRadius(float radius);
    bool isInnerCollision() const { return _innerCollision; }
    void setInnerCollision(bool innerCollision) { _innerCollision = innerCollision; }
    const PUSphere& getSphere() const { return _sphere; }

private:
    void redirectAfterCollision(PUParticle3D* particle, const Vec3& distance, float length);

    float _radius = 100.0f;
    PUSphere _sphere;
    Vec3 _predictedPosition;
    bool _innerCollision = false;
};

}  // namespace mosaic
