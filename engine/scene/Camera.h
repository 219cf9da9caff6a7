#pragma once

#include <cstdint>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/scene/Node.h"

namespace mosaic {

class EventDispatcher;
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

// A view onto a scene: a node whose world placement is the eye and whose
// projection comes from the director's projection kind (or is given).
class Camera : public Node {
public:
    enum class Type { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    // The director's default camera: the projection of its current kind.
    static Camera* create();
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    // The camera whose pass is being drawn or walked; null outside one.
    static Camera* getVisitingCamera() { return _visitingCamera; }
    // The running scene's default camera, or null when no scene runs.
    static Camera* getDefaultCamera();

    static const experimental::Viewport& getDefaultViewport() { return _defaultViewport; }
    static void setDefaultViewport(const experimental::Viewport& viewport) { _defaultViewport = viewport; }

    ~Camera() override;

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }

    // Cameras draw in ascending render order: depth first, then arrival.
    int getRenderOrder() const;
    int8_t getDepth() const { return _depth; }
    void setDepth(int8_t depth);

    const Mat4& getProjectionMatrix() const { return _projection; }
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;

    // The depth of the transform's origin in front of the camera (larger is farther).
    float getDepthInView(const Mat4& transform) const;
    // World point to window point in GL coordinates (origin bottom left).
    Vec2 projectGL(const Vec3& src) const;
    // Window point in GL coordinates, z in [-1, 1], to a world point.
    Vec3 unprojectGL(const Vec3& src) const;

    // glViewport with the default viewport (truncated to integers).
    void applyViewport() const;

    void lookAt(const Vec3& target, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

    bool initDefault();
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    void onEnter() override;
    void onExit() override;
    void setPosition3D(const Vec3& position) override;

protected:
    Camera();

    friend class EventDispatcher;
    friend class Scene;

    Scene* _scene = nullptr;  // the scene whose camera list holds this camera
    Mat4 _projection;
    mutable Mat4 _view;
    mutable Mat4 _viewInv;
    mutable Mat4 _viewProjection;
    mutable bool _viewProjectionDirty = true;
    Type _type = Type::PERSPECTIVE;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    int8_t _depth = -1;
    float _fieldOfView = 60.0f;
    float _zoom[2] = {0.0f, 0.0f};
    float _aspectRatio = 1.0f;
    float _nearPlane = 10.0f;
    float _farPlane = 1000.0f;

    static Camera* _visitingCamera;
    static experimental::Viewport _defaultViewport;
};

}  // namespace mosaic
