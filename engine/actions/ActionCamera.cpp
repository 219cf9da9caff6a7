/*
 * Shows a node as if seen from a movable eye, by giving it a look-at matrix as an additional
 * transform. The setters for eye, centre and up vector each store their value and rebuild that
 * matrix, which has an effect only while there is a target. OrbitCamera drives this through
 * setEye: it turns radius and angles into a point on a sphere around the centre for each progress
 * value. Angles are stored in degrees and used in radians.
 */
#include "engine/actions/ActionCamera.h"

#include <cmath>
#include <new>

#include "engine/actions/ActionRepeat.h"
#include "engine/foundation/Mat4.h"
#include "engine/scene/Node.h"

namespace mosaic {

namespace {

constexpr float actionCameraEpsilon = 1.1920929e-7f;
constexpr float actionCameraDegToRad = 0.017453292f;
constexpr float actionCameraRadToDeg = 57.29578f;
constexpr float actionCameraPi = 3.1415927f;

}  // namespace

// ActionCamera

ActionCamera::ActionCamera() : _center(0.0f, 0.0f, 0.0f), _eye(0.0f, 0.0f, actionCameraEpsilon), _up(0.0f, 1.0f, 0.0f) {}

ActionCamera::~ActionCamera() = default;

void ActionCamera::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

ActionCamera* ActionCamera::clone() const {
    return initAutoreleased(new (std::nothrow) ActionCamera(),
                            [&](ActionCamera& action) { return action.initWithDuration(0.0f); });
}

ActionInterval* ActionCamera::reverse() const {
    // ReverseTime keeps and plays its own reference to the action.
    return ReverseTime::create(const_cast<ActionCamera*>(this));
}

void ActionCamera::setEye(const Vec3& eye) {
    _eye = eye;
    updateTransform();
}

void ActionCamera::setEye(float x, float y, float z) { setEye(Vec3(x, y, z)); }

void ActionCamera::setCenter(const Vec3& center) {
    _center = center;
    updateTransform();
}

void ActionCamera::setUp(const Vec3& up) {
    _up = up;
    updateTransform();
}

void ActionCamera::updateTransform() {
    // Without a target there is nothing to show the view on yet; start
    // applies it with the first update.
    if (!_target) return;
    // The setters can be called in any order, since the matrix is always built afresh from all
    // three vectors.
    Mat4 lookupMatrix;
    Mat4::createLookAt(_eye.x, _eye.y, _eye.z, _center.x, _center.y, _center.z, _up.x, _up.y, _up.z, &lookupMatrix);

    const Vec2 anchor = _target->getAnchorPointInPoints();
    const bool needsTranslation = anchor.x != 0.0f || anchor.y != 0.0f;

    // The look-at matrix is placed between a translation by the anchor and its opposite, so that
    // the view turns about the anchor point and not the node's origin.
    Mat4 mv = Mat4::IDENTITY;
    if (needsTranslation) {
        Mat4 t;
        Mat4::createTranslation(anchor.x, anchor.y, 0.0f, &t);
        mv = mv * t;
    }
    mv = mv * lookupMatrix;
    if (needsTranslation) {
        Mat4 t;
        Mat4::createTranslation(-anchor.x, -anchor.y, 0.0f, &t);
        mv = mv * t;
    }
    _target->setAdditionalTransform(&mv);
}

// OrbitCamera

OrbitCamera* OrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return initAutoreleased(new (std::nothrow) OrbitCamera(),
                            [&](OrbitCamera& action) { return action.initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX); });
}

OrbitCamera::OrbitCamera() = default;

OrbitCamera::~OrbitCamera() = default;

bool OrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    if (!ActionInterval::initWithDuration(t)) return false;
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    // The deltas can be converted now; the start angles may still be NaN and are converted in
    // startWithTarget.
    _radDeltaZ = deltaAngleZ * actionCameraDegToRad;
    _radDeltaX = deltaAngleX * actionCameraDegToRad;
    return true;
}

OrbitCamera* OrbitCamera::clone() const {
    return OrbitCamera::create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionCamera::startWithTarget(target);

    float r, zenith, azimuth;
    // NaN in the radius or an angle means "take it from the present eye position". The eye read is
    // this action's own, not one stored in the node.
    sphericalRadius(&r, &zenith, &azimuth);
    if (std::isnan(_radius)) _radius = r;
    if (std::isnan(_angleZ)) _angleZ = zenith * actionCameraRadToDeg;
    if (std::isnan(_angleX)) _angleX = azimuth * actionCameraRadToDeg;

    // This must follow the NaN replacement, or NaN would spread into each eye position.
    _radZ = _angleZ * actionCameraDegToRad;
    _radX = _angleX * actionCameraDegToRad;
}

void OrbitCamera::update(float dt) {
    // Progress 0.5 with radius 1 and a delta of 2 gives a distance of 2 units.
    const float r = (_radius + _deltaRadius * dt) * actionCameraEpsilon;
    const float za = _radZ + _radDeltaZ * dt;
    const float xa = _radX + _radDeltaX * dt;

    // za is measured from the z axis and xa around it. With za at 0 the eye sits straight in
    // front, whatever xa is; with za at 90 degrees and xa at 0 it lies on the x side.
    const float i = std::sin(za) * std::cos(xa) * r + _center.x;
    const float j = std::sin(za) * std::sin(xa) * r + _center.y;
    const float k = std::cos(za) * r + _center.z;

    setEye(i, j, k);
}

// The inverse of the formula in update, with angles in radians. The default eye gives radius 1 and
// both angles 0.
void OrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    const float x = _eye.x - _center.x;
    const float y = _eye.y - _center.y;
    const float z = _eye.z - _center.z;

    float r = std::sqrt((x * x + y * y) + z * z);
    float s = std::sqrt(x * x + y * y);
    // An eye on the z axis would give 0 / 0 below, hence NaN; with the substitute the azimuth is
    // 0.
    if (s == 0.0f) s = actionCameraEpsilon;
    if (r == 0.0f) r = actionCameraEpsilon;

    *zenith = std::acos(z / r);
    // asin covers only -90 to 90 degrees, so negative x is mirrored: x = -1, y = 1 gives 180 - 45
    // = 135 degrees.
    if (x < 0)
        *azimuth = actionCameraPi - std::asin(y / s);
    else
        *azimuth = std::asin(y / s);
    *newRadius = r / actionCameraEpsilon;
}

}  // namespace mosaic
