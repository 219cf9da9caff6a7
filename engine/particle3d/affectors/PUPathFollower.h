#pragma once

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/system/PUSimpleSpline.h"

namespace mosaic {

// Carries each particle along a spline path over its life.
class PUPathFollower : public PUAffector {
public:
    static PUPathFollower* create();
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;
    // Each point is held with its tangent.
    size_t footprint() const override {
        return PUAffector::footprint() + _spline.getNumPoints() * 2 * sizeof(Vec3);
    }

    void addPoint(const Vec3& point) { _spline.addPoint(point); }
    void clearPoints() { _spline.clear(); }
    unsigned short getNumPoints() const { return _spline.getNumPoints(); }
    const Vec3& getPoint(unsigned short index) const { return _spline.getPoint(index); }

private:
    PUSimpleSpline _spline;
};

}  // namespace mosaic
