#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/3d/Frustum.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/scene/Node.h"

namespace mosaic {

class CameraBackgroundBrush;
class EventDispatcher;
class Renderer;
class Scene;

enum class CameraFlag : uint16_t {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A view onto a scene. Each frame the scene draws its whole tree once per
// visible camera, in render order; a camera supplies the projection and view
// matrices, the frame buffer and viewport, and a background brush that clears
// what lies behind. Nodes whose camera mask holds the camera's flag draw for it.
class Camera : public Node {
public:
    enum class Type { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    // The director's default camera: the projection of its current kind, depth 0.
    static Camera* create();
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    // The camera whose pass is being drawn or walked; null outside one.
    static Camera* getVisitingCamera() { return _visitingCamera; }
    // The running scene's default camera, or null when no scene runs.
    static Camera* getDefaultCamera();

    // In screen pixels; the GL view writes it whenever its viewport changes.
    static const experimental::Viewport& getDefaultViewport() { return _defaultViewport; }
    static void setDefaultViewport(const experimental::Viewport& viewport) { _defaultViewport = viewport; }

    ~Camera() override;

    // Past ContentLimits::kMostCameras alive, every road that makes one
    // (create*, a scene's own, a script's `new`) is refused where it
    // allocates: nothrow new gives null, a throwing new std::bad_alloc.
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(size_t size);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static size_t alive();

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }

    // (frame buffer id, or 127 without one) * 256 + depth: cameras draw in
    // ascending render order, equal orders in the order they joined the scene.
    int getRenderOrder() const;
    int8_t getDepth() const { return _depth; }
    void setDepth(int8_t depth);

    const Mat4& getProjectionMatrix() const { return _projection; }
    // Recomputed only when the camera's world transform changed.
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    // projection = mat * projection.
    void setAdditionalProjection(const Mat4& mat);

    virtual void lookAt(const Vec3& target, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

    // The depth of the transform's origin in front of the camera (larger is farther).
    float getDepthInView(const Mat4& transform) const;

    // World point to window point: origin top left (project) or bottom left (projectGL).
    Vec2 project(const Vec3& src) const;
    Vec2 projectGL(const Vec3& src) const;
    // Window point (z in [0, 1]) to world point; origin top left (unproject)
    // or bottom left (unprojectGL). A w of 0 leaves the coordinates undivided.
    Vec3 unproject(const Vec3& src) const;
    Vec3 unprojectGL(const Vec3& src) const;
    void unproject(const Size& size, const Vec3* src, Vec3* dst) const;
    void unprojectGL(const Size& size, const Vec3* src, Vec3* dst) const;

    float getNearPlane() const { return _nearPlane; }
    float getFarPlane() const { return _farPlane; }
    float getFieldOfView() const { return _fieldOfView; }
    float getAspectRatio() const { return _aspectRatio; }

    // False only when the box lies wholly outside the view volume (beyond
    // one of its planes). The frustum is rebuilt first when the view or the
    // projection changed since the last question. A null box is visible.
    bool isVisibleInFrustum(const AABB* aabb) const;

    // The frame buffer the camera draws into (retained); null for the default one.
    void setFrameBufferObject(experimental::FrameBuffer* fbo);
    experimental::FrameBuffer* getFrameBufferObject() const { return _fbo; }
    // Left, bottom, width, height in units of the frame buffer's size.
    void setViewport(const experimental::Viewport& viewport) { _viewport = viewport; }
    const experimental::Viewport& getViewport() const { return _viewport; }
    void applyFrameBufferObject() const;
    void applyViewport() const;
    // Binds the frame buffer and sets the viewport.
    void apply() const;

    CameraBackgroundBrush* getBackgroundBrush() const { return _clearBrush; }
    void setBackgroundBrush(CameraBackgroundBrush* clearBrush);
    void clearBackground();
    bool isBrushValid() const;

    // True when the camera's transform changed in the current frame.
    bool isViewProjectionUpdated() const { return _viewProjectionUpdated; }

    Scene* getCameraScene() const { return _scene; }
    void setScene(Scene* scene);

    bool initDefault();
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;

protected:
    Camera();
    // The scene whose list it joins on entering: its own scene for a
    // scene's default camera, else the root scene above it.
    Scene* sceneToJoin() const;

    friend class EventDispatcher;
    friend class Scene;

    Scene* _scene = nullptr;  // the scene whose camera list holds this camera
    // Its place in that list, and when it joined (the tie of equal orders).
    size_t _sceneIndex = 0;
    uint64_t _joinedScene = 0;
    Mat4 _projection;
    mutable Mat4 _view;
    mutable Mat4 _viewInv;
    mutable Mat4 _viewProjection;
    Type _type = Type::PERSPECTIVE;
    float _fieldOfView = 0.0f;
    float _zoom[2] = {0.0f, 0.0f};
    float _aspectRatio = 0.0f;
    float _nearPlane = 0.0f;
    float _farPlane = 0.0f;
    mutable bool _viewProjectionDirty = true;
    bool _viewProjectionUpdated = false;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    mutable Frustum _frustum;  // clip-Z on
    mutable bool _frustumDirty = true;
    int8_t _depth = -1;
    CameraBackgroundBrush* _clearBrush = nullptr;  // retained
    experimental::Viewport _viewport;
    experimental::FrameBuffer* _fbo = nullptr;  // retained

    static Camera* _visitingCamera;
    static experimental::Viewport _defaultViewport;
};

}  // namespace mosaic
