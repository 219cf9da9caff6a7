#include "engine/scene/Scene.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/foundation/StringUtils.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"

namespace mosaic {

Scene::Scene() {
    _ignoreAnchorPoint = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));

    _defaultCamera = Camera::create();
    if (_defaultCamera) addChild(_defaultCamera);

    // The default camera follows the director's projection.
    if (_eventDispatcher) {
        _projectionListener = _eventDispatcher->addCustomEventListener(
            Director::EVENT_PROJECTION_CHANGED, [this](EventCustom*) { onProjectionChanged(); });
        // Retained so that a dispatcher reset cannot leave us a dangling pointer.
        if (_projectionListener) _projectionListener->retain();
    }
}

Scene::~Scene() {
    if (_projectionListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_projectionListener);
        safeRelease(_projectionListener);
    }
    // Our cameras may outlive this part of the object while the children are
    // released; they must not reach back into a destroyed list.
    for (Camera* camera : _cameras) camera->_scene = nullptr;
    _cameras.clear();
}

Scene* Scene::create() {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* Scene::createWithSize(const Size& size) {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithSize(size)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setContentSize(_director->getWinSize());
    return true;
}

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

std::string Scene::getDescription() const { return StringUtils::format("<Scene | tag = %d>", _nodeTag); }

void Scene::onProjectionChanged() {
    if (_defaultCamera) _defaultCamera->initDefault();
}

const std::vector<Camera*>& Scene::getCameras() {
    if (_cameraOrderDirty) {
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->getRenderOrder() < b->getRenderOrder(); });
        _cameraOrderDirty = false;
    }
    return _cameras;
}

void Scene::addCamera(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) != _cameras.end()) return;
    _cameras.push_back(camera);
    _cameraOrderDirty = true;
}

void Scene::removeCamera(Camera* camera) {
    auto it = std::find(_cameras.begin(), _cameras.end(), camera);
    if (it != _cameras.end()) _cameras.erase(it);
}

void Scene::render(Renderer* renderer) {
    const Mat4& transform = getNodeToParentTransform();
    // Copy: a pass may add or remove cameras.
    const std::vector<Camera*> cameras = getCameras();
    for (Camera* camera : cameras) {
        if (!camera->isVisible()) continue;
        Camera::_visitingCamera = camera;

        _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, camera->getViewProjectionMatrix());
        experimental::FrameBuffer::applyDefaultFBO();
        camera->applyViewport();

        visit(renderer, transform, 0);
        renderer->render();

        _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    }
    Camera::_visitingCamera = nullptr;
    experimental::FrameBuffer::applyDefaultFBO();
}

void Scene::stepPhysicsAndNavigation(float deltaTime) {}

void Scene::removeAllChildren() {
    // The default camera belongs to the scene: keep it.
    Camera* keep = _defaultCamera;
    if (keep) keep->retain();
    Node::removeAllChildren();
    if (keep) {
        addChild(keep);
        keep->release();
    }
}

}  // namespace mosaic
