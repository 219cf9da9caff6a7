/*
 * Implements lights as scene nodes that join their scene's light list on entering and leave it on
 * exiting. A direction is not stored: it is turned into a node rotation and read back from the
 * node's matrix, so rotating the node or its parents also turns the light. The create functions
 * set up a light fully before handing it to autorelease, and return null when allocation fails.
 */
#include "engine/scene/Light.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

const float kLightRadiansToDegrees = 57.29578f;

// The negated third column of a matrix: where its local -Z axis points.
Vec3 lightMinusZ(const Mat4& m) { return Vec3(-m.m[8], -m.m[9], -m.m[10]); }

template <class T>
T* lightAutorelease(T* light) {
    if (light) light->autorelease();
    return light;
}

}  // namespace

// The check on _listedIn prevents a second entry. The size before push_back is the index of the
// new entry, so a light joining two others records 2. Without a scene the light stays unlisted.
void BaseLight::onEnter() {
    Scene* scene = getScene();
    if (scene && !_listedIn) {
        _listedAt = scene->_lights.size();
        scene->_lights.push_back(this);
        _listedIn = scene;
    }
    Node::onEnter();
}

void BaseLight::onExit() {
    // Uses the remembered scene instead of asking getScene again, so the light leaves the list it
    // joined.
    if (_listedIn) _listedIn->unlistLight(this);
    Node::onExit();
}

// Yaw turns -Z to the horizontal heading, then pitch tilts it up or down; roll is reset to 0. The
// length does not matter. For (0, -1, -1) the yaw is 0 and the pitch -45 degrees; for (1, 0, 0)
// the yaw is -90 and the pitch 0.
void BaseLight::setRotationFromDirection(const Vec3& direction) {
    const float rotY = std::atan2(-direction.x, -direction.z);
    const float rotX = -std::atan2(-direction.y, std::sqrt(direction.x * direction.x + direction.z * direction.z));
    setRotation3D(Vec3(rotX * kLightRadiansToDegrees, rotY * kLightRadiansToDegrees, 0.0f));
}

// ---------------------------------------------------------------- directional

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    auto* light = new (std::nothrow) DirectionLight();
    if (light == nullptr) return nullptr;
    light->setRotationFromDirection(direction);
    light->setColor(color);
    return lightAutorelease(light);
}

void DirectionLight::setDirection(const Vec3& dir) { setRotationFromDirection(dir); }

// The column is not normalised, so a scale in the matrix shows in the length of the result.
Vec3 DirectionLight::getDirection() const { return lightMinusZ(getNodeToParentTransform()); }

Vec3 DirectionLight::getDirectionInWorld() const { return lightMinusZ(getNodeToWorldTransform()); }

// ---------------------------------------------------------------- point

PointLight* PointLight::create(const Vec3& position, const Color3B& color, float range) {
    auto* light = new (std::nothrow) PointLight();
    if (light == nullptr) return nullptr;
    light->setPosition3D(position);
    light->setColor(color);
    light->_range = range;
    return lightAutorelease(light);
}

// ---------------------------------------------------------------- spot

SpotLight* SpotLight::create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range) {
    auto* light = new (std::nothrow) SpotLight();
    if (light == nullptr) return nullptr;
    light->setRotationFromDirection(direction);
    light->setPosition3D(position);
    light->setColor(color);
    // The setters are used so that the cosines are computed along with the angles.
    light->setInnerAngle(innerAngle);
    light->setOuterAngle(outerAngle);
    light->_range = range;
    return lightAutorelease(light);
}

void SpotLight::setDirection(const Vec3& dir) { setRotationFromDirection(dir); }

Vec3 SpotLight::getDirection() const { return lightMinusZ(getNodeToParentTransform()); }

Vec3 SpotLight::getDirectionInWorld() const { return lightMinusZ(getNodeToWorldTransform()); }

// The cosine falls as the angle grows up to pi: 0.5 gives about 0.878 and 0.7 about 0.765, so the
// narrower cone has the larger cosine.
void SpotLight::setInnerAngle(float angle) {
    _innerAngle = angle;
    _cosInnerAngle = std::cos(angle);
}

void SpotLight::setOuterAngle(float angle) {
    _outerAngle = angle;
    _cosOuterAngle = std::cos(angle);
}

// ---------------------------------------------------------------- ambient

AmbientLight* AmbientLight::create(const Color3B& color) {
    auto* light = new (std::nothrow) AmbientLight();
    if (light == nullptr) return nullptr;
    light->setColor(color);
    return lightAutorelease(light);
}

}  // namespace mosaic
