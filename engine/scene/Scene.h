#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Geometry.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Camera;
class EventListenerCustom;
class Renderer;

// The root of a scene graph: what the director runs. A scene owns a default
// camera (its child) and keeps the list of cameras that draw it.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    ~Scene() override;

    bool init() override;
    virtual bool initWithSize(const Size& size);

    std::string getDescription() const override;

    // The cameras, ordered by render order; sorted lazily when marked unsorted.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }

    // Draws the scene once per visible camera; the queued commands are drawn
    // before each camera's pass ends.
    virtual void render(Renderer* renderer);

    // Steps the scene's physics and navigation; nothing for a scene without them.
    virtual void stepPhysicsAndNavigation(float deltaTime);

    void removeAllChildren() override;

protected:
    Scene();

    friend class Camera;
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);
    void setCamerasOrderDirty() { _cameraOrderDirty = true; }
    // Rebuilds the default camera for the director's new projection.
    void onProjectionChanged();

    std::vector<Camera*> _cameras;  // not retained: cameras are children
    Camera* _defaultCamera = nullptr;
    bool _cameraOrderDirty = true;
    EventListenerCustom* _projectionListener = nullptr;  // retained
};

}  // namespace mosaic
