#pragma once

#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// Steers every particle towards the flock's mean position of the previous frame.
class PUFlockCenteringAffector : public PUAffector {
public:
    static PUFlockCenteringAffector* create();
    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    const Vec3& getAverage() const { return _average; }

private:
    Vec3 _sum;
    Vec3 _average;
    float _count = 0.0f;
};

// Holds a radius; changes no particle.
class PUVelocityMatchingAffector : public PUAffector {
public:
    static PUVelocityMatchingAffector* create();
    void copyAttributesTo(PUAffector* affector) override;

    float getRadius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }

private:
    float _radius = 100.0f;
};

// Holds a radius; changes no particle.
class PUCollisionAvoidanceAffector : public PUAffector {
public:
    static PUCollisionAvoidanceAffector* create();
    void copyAttributesTo(PUAffector* affector) override;

    float getRadius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }

private:
    float _radius = 100.0f;
};

}  // namespace mosaic
