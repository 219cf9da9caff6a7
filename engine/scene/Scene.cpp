#include "engine/scene/Scene.h"

#include "engine/scene/Light.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/StringUtils.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBackgroundBrush.h"

namespace mosaic {

Scene::Scene() {
    _ignoreAnchorPoint = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _cameraOrderDirty = true;

    _defaultCamera = Camera::create();
    if (_defaultCamera) addChild(_defaultCamera);

    if (_eventDispatcher) {
        _projectionListener = EventListenerCustom::create(Director::EVENT_PROJECTION_CHANGED,
                                                          [this](EventCustom* event) { onProjectionChanged(event); });
        if (_projectionListener) {
            _eventDispatcher->addEventListenerWithFixedPriority(_projectionListener, 1);
            // Retained so that a dispatcher reset cannot leave us a dangling
            // pointer; taken once filed, as a constructor that runs out of
            // memory gives back nothing it took.
            _projectionListener->retain();
        }
    }
    Camera::_visitingCamera = nullptr;
}

Scene::~Scene() {
    safeRelease(_physics3DWorld);
    safeRelease(_physics3DDebugCamera);
    safeRelease(_navMeshDebugCamera);
    safeRelease(_navMesh);
    if (_projectionListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_projectionListener);
        safeRelease(_projectionListener);
    }
    delete _physicsWorld;
    _physicsWorld = nullptr;
    // Cameras still alive elsewhere must not reach back into this scene.
    for (Camera* camera : _cameras) camera->_scene = nullptr;
    _cameras.clear();
}

void Scene::unlistLight(BaseLight* light) {
    _lights[light->_listedAt] = nullptr;
    light->_listedIn = nullptr;
    ++_lightsLeft;
}

const std::vector<BaseLight*>& Scene::getLights() {
    if (_lightsLeft == 0) return _lights;
    // The gaps close in one pass, in the order the lights entered.
    size_t kept = 0;
    for (BaseLight* light : _lights) {
        if (!light) continue;
        light->_listedAt = kept;
        _lights[kept++] = light;
    }
    _lights.resize(kept);
    _lightsLeft = 0;
    return _lights;
}

Scene* Scene::create() {
    return initAutoreleased(new (std::nothrow) Scene(), [&](Scene& scene) { return scene.init(); });
}

Scene* Scene::createWithSize(const Size& size) {
    Scene* scene = new (std::nothrow) Scene();
    if (!scene) return nullptr;
    if (!scene->_defaultCamera) {
        scene->release();
        return nullptr;
    }
    scene->setContentSize(size);
    scene->autorelease();
    return scene;
}

// A scene draws through its own camera: one whose camera was refused is
// refused whole.
bool Scene::init() { return _defaultCamera && initWithSize(_director->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

bool Scene::initWithPhysics() {
    if (!_director) return false;
    // A second call keeps the worlds the scene already has.
    if (!_physicsWorld) _physicsWorld = PhysicsWorld::construct(*this);
    setContentSize(_director->getWinSize());
    if (_physics3DWorld) return true;
    Physics3DWorldDes description;
    description.isDebugDrawEnabled = false;
    description.gravity = Vec3(0.0f, -9.8f, 0.0f);
    _physics3DWorld = Physics3DWorld::create(&description);
    if (!_physics3DWorld) return false;
    _physics3DWorld->retain();
    return true;
}

void Scene::setNavMesh(NavMesh* navMesh) {
    if (navMesh == _navMesh) return;
    if (navMesh) navMesh->retain();
    safeRelease(_navMesh);
    _navMesh = navMesh;
}

void Scene::setPhysics3DDebugCamera(Camera* camera) { setRetained(_physics3DDebugCamera, camera); }

void Scene::setNavMeshDebugCamera(Camera* camera) { setRetained(_navMeshDebugCamera, camera); }

std::string Scene::getDescription() const { return StringUtils::format("<Scene | tag = %d>", _nodeTag); }

void Scene::onProjectionChanged(EventCustom* event) {
    if (_defaultCamera) _defaultCamera->initDefault();
}

const std::vector<Camera*>& Scene::getCameras() {
    if (_cameraOrderDirty) {
        // Equal orders keep the order they joined in, which removals (a
        // swap with the last) do not keep in the list itself.
        std::sort(_cameras.begin(), _cameras.end(), [](const Camera* a, const Camera* b) {
            const int orderA = a->getRenderOrder();
            const int orderB = b->getRenderOrder();
            return orderA != orderB ? orderA < orderB : a->_joinedScene < b->_joinedScene;
        });
        for (size_t i = 0; i < _cameras.size(); ++i) _cameras[i]->_sceneIndex = i;
        _cameraOrderDirty = false;
    }
    return _cameras;
}

// A camera is in the list of the scene its `_scene` names and of no other
// (Camera::setScene), at `_sceneIndex`: joining and leaving cost the same
// however many cameras the scene holds.
void Scene::addCamera(Camera* camera) {
    camera->_sceneIndex = _cameras.size();
    camera->_joinedScene = ++_cameraJoins;
    _cameras.push_back(camera);
    _cameraOrderDirty = true;
}

void Scene::removeCamera(Camera* camera) {
    const size_t at = camera->_sceneIndex;
    if (at >= _cameras.size() || _cameras[at] != camera) return;
    Camera* last = _cameras.back();
    _cameras[at] = last;
    last->_sceneIndex = at;
    _cameras.pop_back();
    if (last != camera) _cameraOrderDirty = true;
}

void Scene::clearCameraBackground(Camera* camera, Renderer* renderer) {
    CameraBackgroundBrush* brush = camera->getBackgroundBrush();
    if (!brush) return;
    // The frame's clear just put the default frame buffer's depth at the far
    // plane and nothing has drawn since: the default depth brush would clear
    // it to the same values again.
    if (brush->getBrushType() == CameraBackgroundBrush::BrushType::DEPTH && !camera->getFrameBufferObject() &&
        renderer->isFrameDepthAtFarPlane()) {
        auto* depthBrush = static_cast<CameraBackgroundDepthBrush*>(brush);
        if (depthBrush->isFarPlaneClear(camera)) {
            depthBrush->applyFarPlaneClearState();
            return;
        }
    }
    camera->clearBackground();
    // Brushes draw with GL directly, outside the queue.
    renderer->markFrameTouched();
}

void Scene::render(Renderer* renderer) {
    const Mat4& transform = getNodeToParentTransform();
    Camera* defaultFlagCamera = nullptr;
    // A pass may add or remove cameras: walk a copy, and keep each camera
    // alive while its pass runs.
    const std::vector<Camera*> cameras = getCameras();
    for (Camera* camera : cameras) camera->retain();
    // Let go of however the passes end: a frame that runs out of memory in
    // one ends there (Director::abandonFrame).
    struct Held {
        const std::vector<Camera*>& cameras;
        ~Held() {
            for (Camera* camera : cameras) camera->release();
            Camera::_visitingCamera = nullptr;
        }
    } held{cameras};
    for (Camera* camera : cameras) {
        if (!camera->isVisible()) continue;
        // A camera removed by an earlier pass no longer belongs to this scene.
        if (camera->_scene != this) continue;
        Camera::_visitingCamera = camera;
        if (camera->getCameraFlag() == CameraFlag::DEFAULT) defaultFlagCamera = camera;

        _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, camera->getViewProjectionMatrix());
        camera->apply();
        clearCameraBackground(camera, renderer);

        visit(renderer, transform, 0);
        if (_navMesh && camera == _navMeshDebugCamera) _navMesh->debugDraw(renderer);
        renderer->render();

        _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    }
    if (_physics3DWorld && _physics3DWorld->isDebugDrawEnabled()) {
        // Without a debug camera the lines go through the last visible
        // default camera; with neither there is no view to draw them in.
        Camera* debugCamera = _physics3DDebugCamera ? _physics3DDebugCamera : defaultFlagCamera;
        if (debugCamera) {
            _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, debugCamera->getViewProjectionMatrix());
            _physics3DWorld->debugDraw(renderer);
            renderer->render();
            _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        }
    }
    experimental::FrameBuffer::applyDefaultFBO();
}

void Scene::stepPhysicsAndNavigation(float deltaTime) {
    if (_physicsWorld && _physicsWorld->isAutoStep()) _physicsWorld->update(deltaTime, false);
    if (_physics3DWorld) _physics3DWorld->stepSimulate(deltaTime);
    if (_navMesh) _navMesh->update(deltaTime);
}

void Scene::removeAllChildren() {
    Camera* keep = _defaultCamera;
    if (keep) keep->retain();
    Node::removeAllChildren();
    if (keep) {
        addChild(keep);
        keep->release();
    }
}

}  // namespace mosaic
