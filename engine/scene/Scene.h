#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Geometry.h"
#include "engine/scene/Node.h"

namespace mosaic {

class BaseLight;
class Camera;
class EventCustom;
class EventListenerCustom;
class NavMesh;
class Physics3DWorld;
class PhysicsWorld;
class Renderer;

// The root of a node tree that the director runs. A scene always holds a
// default camera (its child), keeps the list of cameras that look at its
// tree, and renders itself once per visible camera each frame.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    ~Scene() override;

    bool init() override;
    virtual bool initWithSize(const Size& size);
    // Makes the 2D and the 3D physics world; false without a director or
    // when the 3D world cannot be made.
    bool initWithPhysics();

    std::string getDescription() const override;

    // Whether the director may run this scene; false for a scene that has
    // nothing to show yet (a transition without its scenes).
    virtual bool canBeShown() const { return true; }

    // The cameras in ascending render order (equal orders keep the order in
    // which they joined); re-sorted lazily after a change.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }

    // The lights inside the scene, in the order they entered it (maintained
    // by the lights themselves: each enters and leaves in a step, however
    // many the scene holds).
    const std::vector<BaseLight*>& getLights();

    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    Physics3DWorld* getPhysics3DWorld() const { return _physics3DWorld; }
    NavMesh* getNavMesh() const { return _navMesh; }
    // Retains the mesh the scene steps each frame; null removes it.
    void setNavMesh(NavMesh* navMesh);
    // The camera through which each debug picture is drawn (retained).
    void setPhysics3DDebugCamera(Camera* camera);
    void setNavMeshDebugCamera(Camera* camera);

    // Draws the scene once per visible camera: bind the camera's target,
    // clear its background, visit the tree, draw what was queued.
    virtual void render(Renderer* renderer);

    // Steps the scene's physics and navigation; nothing for a scene without them.
    virtual void stepPhysicsAndNavigation(float deltaTime);

    // Keeps the default camera.
    void removeAllChildren() override;

    // The director's projection changed: the default camera follows it.
    void onProjectionChanged(EventCustom* event);

protected:
    Scene();
    // The camera's brush, or only the state it leaves when the frame's clear
    // already did its work.
    void clearCameraBackground(Camera* camera, Renderer* renderer);

    friend class BaseLight;
    friend class Camera;
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);
    // Takes a light that leaves out of the list, in a step.
    void unlistLight(BaseLight* light);

    std::vector<Camera*> _cameras;  // not retained: cameras are nodes of this tree
    Camera* _defaultCamera = nullptr;
    bool _cameraOrderDirty = true;
    uint64_t _cameraJoins = 0;  // counts the cameras that joined, for their order
    EventListenerCustom* _projectionListener = nullptr;  // retained
    // Not retained; a light that left is a null here until the next
    // getLights closes the gaps.
    std::vector<BaseLight*> _lights;
    size_t _lightsLeft = 0;
    PhysicsWorld* _physicsWorld = nullptr;               // owned
    Physics3DWorld* _physics3DWorld = nullptr;           // retained
    Camera* _physics3DDebugCamera = nullptr;             // retained
    NavMesh* _navMesh = nullptr;                         // retained
    Camera* _navMeshDebugCamera = nullptr;               // retained
};

}  // namespace mosaic
