#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

class Node;

// Gives its target a look-at view (eye, centre, up) as the node's additional
// transform, rotating the node about its anchor point. The transform stays on
// the node after the action ends.
class ActionCamera : public ActionInterval {
public:
    ActionCamera();
    ~ActionCamera() override;

    // Each setter stores the vector and, once the action has a target,
    // applies the view to it.
    void setEye(const Vec3& eye);
    void setEye(float x, float y, float z);
    const Vec3& getEye() const { return _eye; }
    void setCenter(const Vec3& center);
    const Vec3& getCenter() const { return _center; }
    void setUp(const Vec3& up);
    const Vec3& getUp() const { return _up; }

    void startWithTarget(Node* target) override;
    // A fresh camera action of duration 0 with the initial eye, centre and up.
    ActionCamera* clone() const override;
    // This action played backwards in time.
    ActionInterval* reverse() const override;

protected:
    void updateTransform();

    Vec3 _center;
    Vec3 _eye;
    Vec3 _up;
};

// Moves the eye over a sphere around the centre: radius, zenith (from +z)
// and azimuth (in the x-y plane from +x) each change linearly. Radii are in
// units of 1.1920929e-7; a NaN start value is measured from the current eye.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                               float deltaAngleX);

    OrbitCamera();
    ~OrbitCamera() override;

    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                          float deltaAngleX);

    // Measures the eye against the centre: radius (in units of 1.1920929e-7),
    // zenith and azimuth in radians.
    void sphericalRadius(float* r, float* zenith, float* azimuth);

    OrbitCamera* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _radius = 0.0f;
    float _deltaRadius = 0.0f;
    float _angleZ = 0.0f;
    float _deltaAngleZ = 0.0f;
    float _angleX = 0.0f;
    float _deltaAngleX = 0.0f;
    float _radZ = 0.0f;
    float _radDeltaZ = 0.0f;
    float _radX = 0.0f;
    float _radDeltaX = 0.0f;
};

}  // namespace mosaic
