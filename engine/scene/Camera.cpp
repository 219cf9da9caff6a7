/*
 * Turns a node's world transform and a projection into the matrices, visibility tests and GL
 * target that one drawing pass of a scene needs. The factories allocate under the camera limit,
 * then an init function fills in the projection and marks the cached results dirty; the caches are
 * rebuilt only when a getter or a cull test asks. Code that depends on where the camera stands
 * goes through getViewMatrix, because that is where a move is noticed. Entering the tree joins a
 * scene's camera list and leaving it takes the camera out again, while a new depth or frame buffer
 * marks that scene's camera order dirty.
 */
#include "engine/scene/Camera.h"

#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/NumberCast.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec4.h"
#include "engine/scene/CameraBackgroundBrush.h"
#include "engine/scene/Scene.h"

namespace mosaic {

Camera* Camera::_visitingCamera = nullptr;
experimental::Viewport Camera::_defaultViewport;

namespace {
// Cameras are made and freed on the main thread.
size_t camerasAlive = 0;
}  // namespace

size_t Camera::alive() { return camerasAlive; }

// The limit is checked before any memory is taken. The count grows in the constructor, which a
// nothrow new skips when this returns null, so a refusal leaves the count unchanged.
void* Camera::operator new(size_t size, const std::nothrow_t&) noexcept {
    if (camerasAlive >= ContentLimits::kMostCameras) {
        // This function is noexcept, so a bad_alloc escaping from the report would end the
        // program. It is swallowed and the refusal stands without its message.
        try {
            ContentAccount::process().sayPastMost("the game's objects", "a camera",
                                                  ContentLimits::kMostCameras,
                                                  "each draws its whole scene again every frame");
        } catch (const std::bad_alloc&) {
        }
        return nullptr;
    }
    return ::operator new(size, std::nothrow);
}

void* Camera::operator new(size_t size) {
    // Goes through the nothrow form so that both share one limit, and turns its null, whether from
    // the limit or from exhausted memory, into the exception a throwing new must give.
    if (void* p = operator new(size, std::nothrow)) return p;
    throw std::bad_alloc();
}

void Camera::operator delete(void* p) noexcept { ::operator delete(p); }

// The language calls this form to free the memory when a constructor throws during a nothrow new.
void Camera::operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

Camera::Camera() {
    ++camerasAlive;
    _clearBrush = CameraBackgroundBrush::createDepthBrush(1.0f);
    // The factory hands out an autoreleased brush, so the camera takes its own reference; the
    // destructor gives it back.
    if (_clearBrush) _clearBrush->retain();
}

Camera::~Camera() {
    --camerasAlive;
    // The static pointer does not own the camera. Without this reset getVisitingCamera would go on
    // returning a destroyed object.
    if (_visitingCamera == this) _visitingCamera = nullptr;
    if (_scene) _scene->removeCamera(this);
    safeRelease(_fbo);
    safeRelease(_clearBrush);
}

Camera* Camera::create() {
    Camera* camera = initAutoreleased(new (std::nothrow) Camera(), [](Camera& made) {
        made.initDefault();
        return true;
    });
    // The member starts at -1 and the other two factories leave it there, so without frame buffers
    // their cameras draw before this one: 127 * 256 - 1 = 32511 against 32512. The pointer is null
    // when the allocation was refused.
    if (camera) camera->setDepth(0);
    return camera;
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    return initAutoreleased(new (std::nothrow) Camera(), [&](Camera& made) {
        made.initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
        return true;
    });
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return initAutoreleased(new (std::nothrow) Camera(), [&](Camera& made) {
        made.initOrthographic(zoomX, zoomY, nearPlane, farPlane);
        return true;
    });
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
            // World units equal window units here: a 960 by 640 window shows x from 0 to 960 and y
            // from 0 to 640 while the camera sits unrotated at the origin.
            initOrthographic(size.width, size.height, -1024.0f, 1024.0f);
            setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
            setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
            break;
        case Director::Projection::_3D: {
            const float zEye = _director->getZEye();
            // A window not known yet has no aspect; keep the matrix finite.
            const float aspect = size.height > 0.0f ? size.width / size.height : 1.0f;
            // The far plane lies half a window height behind the z = 0 plane, which is zEye away
            // from the camera. With a zEye of 550 and a height of 640 it is at 870.
            initPerspective(60.0f, aspect, 10.0f, zEye + size.height / 2.0f);
            // The position has to be set before lookAt, which reads it to find the viewing
            // direction.
            setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, zEye));
            lookAt(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
            break;
        }
        default:
            // A custom projection: the caller loads its own matrices.
            break;
    }
    return true;
}

// Replaces the whole projection, including anything setAdditionalProjection multiplied in. Both
// flags are raised because the cached product and the frustum planes were built from the old one.
bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _fieldOfView = fieldOfView;
    _aspectRatio = aspectRatio;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    Mat4::createPerspective(_fieldOfView, _aspectRatio, _nearPlane, _farPlane, &_projection);
    _type = Type::PERSPECTIVE;
    _viewProjectionDirty = true;
    _frustumDirty = true;
    return true;
}

// The zooms are the width and height of the visible volume, and the camera's origin is at its
// lower-left corner, not its centre. Field of view and aspect ratio are not touched, so their
// getters keep the earlier values, or 0.
bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    _zoom[0] = zoomX;
    _zoom[1] = zoomY;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    Mat4::createOrthographicOffCenter(0.0f, _zoom[0], 0.0f, _zoom[1], _nearPlane, _farPlane, &_projection);
    _type = Type::ORTHOGRAPHIC;
    _viewProjectionDirty = true;
    _frustumDirty = true;
    return true;
}

int Camera::getRenderOrder() const {
    const int target = _fbo ? static_cast<int>(_fbo->getFID()) : 127;
    // Depth is a signed byte, so the ranges of two frame buffer ids cannot overlap: id 1 with
    // depth 127 gives 383 and id 2 with depth -128 gives 384. The target therefore decides first
    // and depth only orders cameras within it.
    return (target << 8) + _depth;
}

void Camera::setDepth(int8_t depth) {
    if (_depth == depth) return;
    _depth = depth;
    if (_scene) _scene->setCameraOrderDirty();
}

// Though const, this refreshes mutable caches. The camera's world transform is the inverse of its
// view, so the last one seen is kept in _viewInv and the costly inversion runs only when it
// differs.
const Mat4& Camera::getViewMatrix() const {
    const Mat4 viewInv(getNodeToWorldTransform());
    // Exact comparison: any change of the world transform must be seen.
    if (std::memcmp(viewInv.m, _viewInv.m, sizeof(viewInv.m)) != 0) {
        _viewProjectionDirty = true;
        _frustumDirty = true;
        _viewInv = viewInv;
        _view = viewInv.getInversed();
    }
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    // Must come before the test: it is this call that raises the dirty flag after a move.
    getViewMatrix();
    if (_viewProjectionDirty) {
        _viewProjectionDirty = false;
        Mat4::multiply(_projection, _view, &_viewProjection);
    }
    return _viewProjection;
}

void Camera::setAdditionalProjection(const Mat4& mat) {
    // The new matrix goes on the left, so it acts after the existing projection. Repeated calls
    // accumulate.
    _projection = mat * _projection;
    _viewProjectionDirty = true;
    _frustumDirty = true;
    getViewProjectionMatrix();
}

// Builds the rotation from three perpendicular axes. The target is compared with the local
// position, so it is in the parent's space, and up must not be parallel to the viewing direction,
// or the cross product has no length to normalize.
void Camera::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 upv = up;
    upv.normalize();
    // The z axis points from the target back to the camera, because a camera looks along its
    // negative z. At (0, 0, 10) looking at the origin with y up, z is (0, 0, 1), x is (1, 0, 0)
    // and y is (0, 1, 0), which is no rotation.
    Vec3 zaxis = getPosition3D() - target;
    zaxis.normalize();
    Vec3 xaxis;
    Vec3::cross(upv, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    Mat4 rotation;
    // Mat4 is stored by columns, so each axis fills one column.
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
    // This is the z row of the view matrix applied to the transform's translation. Points in front
    // have negative view z, hence the minus sign.
    return -(view.m[2] * transform.m[12] + view.m[6] * transform.m[13] + view.m[10] * transform.m[14] + view.m[14]);
}

Vec2 Camera::project(const Vec3& src) const {
    const Size viewport = _director->getWinSize();
    Vec4 clipPos;
    getViewProjectionMatrix().transformVector(Vec4(src.x, src.y, src.z, 1.0f), &clipPos);
    const float ndcX = clipPos.x / clipPos.w;
    const float ndcY = clipPos.y / clipPos.w;
    // NDC runs from -1 to 1 with y up, so y is flipped for the top-left origin. In a 960 by 640
    // window NDC (0.5, 0.5) gives (720, 160); projectGL gives (720, 480).
    return Vec2(viewport.width * (ndcX + 1.0f) * 0.5f, viewport.height * (1.0f - (ndcY + 1.0f) * 0.5f));
}

Vec2 Camera::projectGL(const Vec3& src) const {
    const Size viewport = _director->getWinSize();
    Vec4 clipPos;
    getViewProjectionMatrix().transformVector(Vec4(src.x, src.y, src.z, 1.0f), &clipPos);
    const float ndcX = clipPos.x / clipPos.w;
    const float ndcY = clipPos.y / clipPos.w;
    return Vec2(viewport.width * (ndcX + 1.0f) * 0.5f, viewport.height * (ndcY + 1.0f) * 0.5f);
}

namespace {

Vec3 cameraUnprojectNormalized(const Mat4& viewProjection, float x, float y, float z) {
    // Takes coordinates in 0 to 1 and stretches them to NDC: 0.75 becomes 0.5, and a z of 0 or 1
    // becomes the near plane at -1 or the far plane at 1.
    Vec4 screen(x * 2.0f - 1.0f, y * 2.0f - 1.0f, z * 2.0f - 1.0f, 1.0f);
    viewProjection.getInversed().transformVector(&screen);
    if (screen.w != 0.0f) {
        screen.x /= screen.w;
        screen.y /= screen.w;
        screen.z /= screen.w;
    }
    return Vec3(screen.x, screen.y, screen.z);
}

}  // namespace

Vec3 Camera::unproject(const Vec3& src) const {
    Vec3 dst;
    unproject(_director->getWinSize(), &src, &dst);
    return dst;
}

Vec3 Camera::unprojectGL(const Vec3& src) const {
    Vec3 dst;
    unprojectGL(_director->getWinSize(), &src, &dst);
    return dst;
}

void Camera::unproject(const Size& size, const Vec3* src, Vec3* dst) const {
    // With either pointer null nothing is written.
    if (!src || !dst) return;
    *dst = cameraUnprojectNormalized(getViewProjectionMatrix(), src->x / size.width,
                                     (size.height - src->y) / size.height, src->z);
}

void Camera::unprojectGL(const Size& size, const Vec3* src, Vec3* dst) const {
    if (!src || !dst) return;
    *dst = cameraUnprojectNormalized(getViewProjectionMatrix(), src->x / size.width, src->y / size.height, src->z);
}

bool Camera::isVisibleInFrustum(const AABB* aabb) const {
    if (!aabb) return true;
    // A move is noticed only when the view matrix is asked for; ask now, so a
    // camera moved since the last frame does not cull with its old planes.
    getViewMatrix();
    if (_frustumDirty) {
        // The flag stays down until the view or projection changes, so testing many boxes costs
        // one rebuild.
        _frustum.initFrustum(this);
        _frustumDirty = false;
    }
    return !_frustum.isOutOfFrustum(*aabb);
}

void Camera::setFrameBufferObject(experimental::FrameBuffer* fbo) {
    setRetained(_fbo, fbo);
    // The frame buffer's id is part of the render order, so the scene's order is stale after a
    // swap.
    if (_scene) _scene->setCameraOrderDirty();
}

void Camera::applyFrameBufferObject() const {
    if (_fbo) {
        _fbo->applyFBO();
    } else {
        experimental::FrameBuffer::applyDefaultFBO();
    }
}

void Camera::applyViewport() const {
    // A viewport a script set can be any number: held to what GL takes (a
    // negative size is GL's own error, not undefined behaviour).
    if (!_fbo) {
        // Without a frame buffer the camera's own _viewport is not used; the shared default one is
        // already in pixels.
        glViewport(saturatingCast<GLint>(_defaultViewport._left), saturatingCast<GLint>(_defaultViewport._bottom),
                   saturatingCast<GLsizei>(_defaultViewport._width), saturatingCast<GLsizei>(_defaultViewport._height));
        return;
    }
    // Here the viewport is a fraction of the target: a width of 0.5 on a 512 pixel buffer gives
    // 256.
    const float w = static_cast<float>(_fbo->getWidth());
    const float h = static_cast<float>(_fbo->getHeight());
    glViewport(saturatingCast<GLint>(_viewport._left * w), saturatingCast<GLint>(_viewport._bottom * h),
               saturatingCast<GLsizei>(_viewport._width * w), saturatingCast<GLsizei>(_viewport._height * h));
}

void Camera::apply() const {
    applyFrameBufferObject();
    applyViewport();
}

void Camera::setBackgroundBrush(CameraBackgroundBrush* clearBrush) { setRetained(_clearBrush, clearBrush); }

void Camera::clearBackground() {
    if (_clearBrush) _clearBrush->drawBackground(this);
}

bool Camera::isBrushValid() const { return _clearBrush != nullptr && _clearBrush->isValid(); }

void Camera::setScene(Scene* scene) {
    if (_scene == scene) return;
    if (_scene) {
        // The old scene is left before the new one is joined, so the camera is in one list at
        // most. Passing null only leaves.
        _scene->removeCamera(this);
        _scene = nullptr;
    }
    if (scene) {
        _scene = scene;
        scene->addCamera(this);
    }
}

void Camera::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Copied before the base visit runs, so it records the flag as it stood on entry to this
    // visit.
    _viewProjectionUpdated = _transformUpdated;
    Node::visit(renderer, parentTransform, parentFlags);
}

Scene* Camera::sceneToJoin() const {
    // A scene's own camera looks at that scene. Nested in another tree (a
    // transition kept as a child, a scene added as one), the outer scene's
    // cameras draw it already: joining them would draw the outer scene's
    // whole tree once more a frame, and offer its touches once more.
    auto* own = dynamic_cast<Scene*>(_parent);
    if (own && own->getDefaultCamera() == this) return own;
    return getScene();
}

void Camera::onEnter() {
    // A camera already given to a scene through setScene keeps it.
    if (_scene == nullptr) {
        if (Scene* scene = sceneToJoin()) setScene(scene);
    }
    Node::onEnter();
}

void Camera::onExit() {
    setScene(nullptr);
    Node::onExit();
}

}  // namespace mosaic
