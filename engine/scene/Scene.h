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

    std::string getDescription() const override;

    // The cameras in ascending render order (equal orders keep the order in
    // which they joined); re-sorted lazily after a change.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }

    // The lights inside the scene (maintained by the lights themselves).
    const std::vector<BaseLight*>& getLights() const { return _lights; }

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

    friend class BaseLight;
    friend class Camera;
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);

    std::vector<Camera*> _cameras;  // not retained: cameras are nodes of this tree
    Camera* _defaultCamera = nullptr;
    bool _cameraOrderDirty = true;
    EventListenerCustom* _projectionListener = nullptr;  // retained
    std::vector<BaseLight*> _lights;                     // not retained
};

}  // namespace mosaic
