#pragma once

#include "engine/particle3d/emitters/PUEmitter.h"

namespace mosaic {

// Emits on a circle around the emitter, at random angles or stepping round.
class PUCircleEmitter : public PUEmitter {
public:
    static PUCircleEmitter* create();
    PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void notifyStart() override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;

    // The rotation turning `from` onto `to`; a half turn about fallbackAxis
    // for opposite vectors.
    static Quaternion getRotationTo(const Vec3& from, const Vec3& to, const Vec3& fallbackAxis = Vec3());

    float getRadius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }
    float getCircleAngle() const { return _circleAngle; }
    // Also the angle restored at every start.
    void setCircleAngle(float angle);
    float getStep() const { return _step; }
    void setStep(float step) { _step = step; }
    bool isRandom() const { return _random; }
    void setRandom(bool random) { _random = random; }
    const Vec3& getNormal() const { return _normal; }
    void setNormal(const Vec3& normal);
    const Quaternion& getOrientation() const { return _orientation; }

private:
    float _radius = 100.0f;
    float _circleAngle = 0.0f;
    float _originalCircleAngle = 0.0f;
    float _step = 0.1f;
    float _x = 0.0f;
    float _z = 0.0f;
    bool _random = true;
    Quaternion _orientation;
    Vec3 _normal;
};

}  // namespace mosaic
