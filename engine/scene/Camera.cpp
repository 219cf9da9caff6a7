#include "engine/scene/Camera.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/scene/Scene.h"

namespace mosaic {

Camera* Camera::_visitingCamera = nullptr;
experimental::Viewport Camera::_defaultViewport;

Camera::Camera() {}

Camera::~Camera() {
    if (_visitingCamera == this) _visitingCamera = nullptr;
    if (_scene) _scene->removeCamera(this);
}

Camera* Camera::create() {
    Camera* camera = new (std::nothrow) Camera();
    if (camera && camera->initDefault()) {
        camera->autorelease();
        camera->setDepth(0);
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    Camera* camera = new (std::nothrow) Camera();
    if (camera && camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane)) {
        camera->autorelease();
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    Camera* camera = new (std::nothrow) Camera();
    if (camera && camera->initOrthographic(zoomX, zoomY, nearPlane, farPlane)) {
        camera->autorelease();
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::getDefaultCamera() {
    Director* director = Director::peekInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    return scene ? scene->getDefaultCamera() : nullptr;
}

bool Camera::initDefault() {
    const Size size = _director->getWinSize();
    switch (_director->getProjection()) {
        case Director::Projection::_2D:
            initOrthographic(size.width, size.height, -1024.0f, 1024.0f);
            setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
            setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
            break;
        case Director::Projection::_3D: {
            const float zEye = _director->getZEye();
            // A window not known yet has no aspect; keep the matrix finite.
            const float aspect = size.height > 0.0f ? size.width / size.height : 1.0f;
            initPerspective(60.0f, aspect, 10.0f, zEye + size.height / 2.0f);
            setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, zEye));
            lookAt(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
            break;
        }
        case Director::Projection::CUSTOM:
            // The caller loads its own matrices; the camera stays neutral.
            _projection = Mat4::IDENTITY;
            _viewProjectionDirty = true;
            break;
    }
    return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _fieldOfView = fieldOfView;
    _aspectRatio = aspectRatio;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    Mat4::createPerspective(_fieldOfView, _aspectRatio, _nearPlane, _farPlane, &_projection);
    _type = Type::PERSPECTIVE;
    _viewProjectionDirty = true;
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    _zoom[0] = zoomX;
    _zoom[1] = zoomY;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    Mat4::createOrthographicOffCenter(0.0f, _zoom[0], 0.0f, _zoom[1], _nearPlane, _farPlane, &_projection);
    _type = Type::ORTHOGRAPHIC;
    _viewProjectionDirty = true;
    return true;
}

int Camera::getRenderOrder() const {
    // Cameras draw into the default frame buffer; depth orders them there.
    return (127 << 8) + _depth;
}

void Camera::setDepth(int8_t depth) {
    if (_depth == depth) return;
    _depth = depth;
    if (_scene) _scene->setCamerasOrderDirty();
}

const Mat4& Camera::getViewMatrix() const {
    Mat4 viewInv(getNodeToWorldTransform());
    _viewInv = viewInv;
    _view = viewInv.getInversed();
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    // The view follows the node's placement, which may change at any time.
    Mat4::multiply(_projection, getViewMatrix(), &_viewProjection);
    _viewProjectionDirty = false;
    return _viewProjection;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 upv = up;
    upv.normalize();
    Vec3 zaxis = getPosition3D() - target;
    zaxis.normalize();
    Vec3 xaxis;
    Vec3::cross(upv, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    Mat4 rotation;
    rotation.m[0] = xaxis.x;
    rotation.m[1] = xaxis.y;
    rotation.m[2] = xaxis.z;
    rotation.m[3] = 0.0f;
    rotation.m[4] = yaxis.x;
    rotation.m[5] = yaxis.y;
    rotation.m[6] = yaxis.z;
    rotation.m[7] = 0.0f;
    rotation.m[8] = zaxis.x;
    rotation.m[9] = zaxis.y;
    rotation.m[10] = zaxis.z;
    rotation.m[11] = 0.0f;

    Quaternion quaternion(rotation);
    quaternion.normalize();
    setRotationQuat(quaternion);
}

float Camera::getDepthInView(const Mat4& transform) const {
    const Mat4& view = getViewMatrix();
    return -(view.m[2] * transform.m[12] + view.m[6] * transform.m[13] + view.m[10] * transform.m[14] + view.m[14]);
}

Vec2 Camera::projectGL(const Vec3& src) const {
    const Size viewport = _director->getWinSize();
    Vec4 clipPos;
    getViewProjectionMatrix().transformVector(Vec4(src.x, src.y, src.z, 1.0f), &clipPos);
    const float ndcX = clipPos.x / clipPos.w;
    const float ndcY = clipPos.y / clipPos.w;
    return Vec2((ndcX + 1.0f) * 0.5f * viewport.width, (ndcY + 1.0f) * 0.5f * viewport.height);
}

Vec3 Camera::unprojectGL(const Vec3& src) const {
    const Size viewport = _director->getWinSize();
    Vec4 screen(src.x / viewport.width * 2.0f - 1.0f, src.y / viewport.height * 2.0f - 1.0f, src.z, 1.0f);
    const Mat4 inverse = getViewProjectionMatrix().getInversed();
    inverse.transformVector(&screen);
    if (screen.w != 0.0f) {
        screen.x /= screen.w;
        screen.y /= screen.w;
        screen.z /= screen.w;
    }
    return Vec3(screen.x, screen.y, screen.z);
}

void Camera::applyViewport() const {
    glViewport(static_cast<GLint>(_defaultViewport._left), static_cast<GLint>(_defaultViewport._bottom),
               static_cast<GLsizei>(_defaultViewport._width), static_cast<GLsizei>(_defaultViewport._height));
}

void Camera::onEnter() {
    if (_scene == nullptr) {
        if (Scene* scene = getScene()) {
            _scene = scene;
            scene->addCamera(this);
        }
    }
    Node::onEnter();
}

void Camera::onExit() {
    if (_scene) {
        _scene->removeCamera(this);
        _scene = nullptr;
    }
    Node::onExit();
}

void Camera::setPosition3D(const Vec3& position) {
    Node::setPosition3D(position);
    _viewProjectionDirty = true;
}

}  // namespace mosaic
