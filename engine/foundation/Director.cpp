#include "engine/foundation/Director.h"

#include "engine/foundation/ContentBudget.h"

#include "engine/platform/GLCalls.h"
#include <sys/time.h>

#include <new>

#include "engine/actions/ActionManager.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/TransitionScene.h"
#include "engine/foundation/AsyncTaskPool.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Console.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/foundation/StatsImage.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/StencilStateManager.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/DrawingPrimitives.h"
#include "engine/scene/FontAtlasPool.h"
#include "engine/scene/FontFNT.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {

namespace {

bool directorSystemClock(struct timeval* now) { return gettimeofday(now, nullptr) == 0; }

// Seconds from a to b; never negative (a clock that went backwards).
float directorSecondsBetween(const struct timeval& a, const struct timeval& b) {
    const float seconds =
        static_cast<float>(b.tv_sec - a.tv_sec) + static_cast<float>(b.tv_usec - a.tv_usec) / 1000000.0f;
    return seconds > 0 ? seconds : 0.0f;
}

// The three matrix stacks are selected by kind; an unknown kind selects none.
std::stack<Mat4>* directorStackFor(MATRIX_STACK_TYPE type, std::stack<Mat4>& modelView,
                                   std::stack<Mat4>& projection, std::stack<Mat4>& texture) {
    switch (type) {
        case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
            return &modelView;
        case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
            return &projection;
        case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE:
            return &texture;
    }
    return nullptr;
}

}  // namespace

const char* Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* Director::EVENT_BEFORE_UPDATE = "director_before_update";
const char* Director::EVENT_AFTER_UPDATE = "director_after_update";
const char* Director::EVENT_RESET = "director_reset";

Director* Director::s_sharedDirector = nullptr;

Director* Director::getInstance() {
    if (!s_sharedDirector) {
        s_sharedDirector = new (std::nothrow) DisplayLinkDirector();
        if (s_sharedDirector) s_sharedDirector->init();
    }
    return s_sharedDirector;
}

Director* Director::peekInstance() { return s_sharedDirector; }

Director::Director() : _clock(directorSystemClock), _statsClock(directorSystemClock) {}

bool Director::init() {
    // Once: a second init (a script calling cc.director.init()) would drop
    // the running scenes and leak the scheduler, dispatcher and caches.
    if (_scheduler) return true;
    setDefaultValues();

    _notificationNode = nullptr;
    _runningScene = nullptr;
    _nextScene = nullptr;
    _scenesStack.reserve(15);
    _accumDt = 0.0f;
    _frameRate = 0.0f;
    _totalFrames = 0;
    _FPSLabel = _drawnBatchesLabel = _drawnVerticesLabel = nullptr;
    _lastUpdate = new (std::nothrow) struct timeval();
    _secondsPerFrame = 1.0f;
    _paused = false;
    _purgeDirectorInNextLoop = false;
    _restartDirectorInNextLoop = false;
    _winSizeInPoints = Size::ZERO;
    _openGLView = nullptr;
    _defaultFBO = nullptr;
    _contentScaleFactor = 1.0f;

    _console = new (std::nothrow) Console();
    _scheduler = new (std::nothrow) Scheduler();
    _actionManager = new (std::nothrow) ActionManager();
    registerActionManager();

    _eventDispatcher = new (std::nothrow) EventDispatcher();

    _eventAfterDraw = new (std::nothrow) EventCustom(EVENT_AFTER_DRAW);
    _eventAfterDraw->setUserData(this);
    _eventAfterVisit = new (std::nothrow) EventCustom(EVENT_AFTER_VISIT);
    _eventAfterVisit->setUserData(this);
    _eventBeforeUpdate = new (std::nothrow) EventCustom(EVENT_BEFORE_UPDATE);
    _eventBeforeUpdate->setUserData(this);
    _eventAfterUpdate = new (std::nothrow) EventCustom(EVENT_AFTER_UPDATE);
    _eventAfterUpdate->setUserData(this);
    _eventProjectionChanged = new (std::nothrow) EventCustom(EVENT_PROJECTION_CHANGED);
    _eventProjectionChanged->setUserData(this);
    _eventResetDirector = new (std::nothrow) EventCustom(EVENT_RESET);

    initTextureCache();
    resetMatrixStack();
    _renderer = new (std::nothrow) Renderer();
    RenderState::initialize();
    return true;
}

Director::~Director() {
    safeRelease(_FPSLabel);
    safeRelease(_drawnVerticesLabel);
    safeRelease(_drawnBatchesLabel);
    safeRelease(_runningScene);
    safeRelease(_notificationNode);
    releaseHeldSceneRequests();
    // Scenes still stacked go before the services they hold on to.
    _scenesStack.clear();
    safeRelease(_scheduler);
    safeRelease(_actionManager);
    // Released, not deleted: the frame's autorelease pool may still hold it.
    safeRelease(_defaultFBO);

    safeRelease(_eventBeforeUpdate);
    safeRelease(_eventAfterUpdate);
    safeRelease(_eventAfterDraw);
    safeRelease(_eventAfterVisit);
    safeRelease(_eventProjectionChanged);
    safeRelease(_eventResetDirector);

    delete _renderer;
    _renderer = nullptr;
    safeRelease(_console);
    safeRelease(_eventDispatcher);
    safeRelease(_textureCache);
    safeRelease(_openGLView);

    delete _lastUpdate;
    _lastUpdate = nullptr;

    Configuration::destroyInstance();
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
}

void Director::setDefaultValues() {
    Configuration* conf = Configuration::getInstance();

    const double fps = conf->getValue("mosaic.fps", Value(60)).asDouble();
    _oldAnimationInterval = _animationInterval = static_cast<float>(1.0 / fps);

    _displayStats = conf->getValue("mosaic.display_fps", Value(false)).asBool();

    const std::string projection = conf->getValue("mosaic.gl.projection", Value("3d")).asString();
    if (projection == "3d") {
        _projection = Projection::_3D;
    } else if (projection == "2d") {
        _projection = Projection::_2D;
    } else if (projection == "custom") {
        _projection = Projection::CUSTOM;
    }

    const std::string pngFormat = conf->getValue("mosaic.texture.pixel_format_for_png", Value("rgba8888")).asString();
    if (pngFormat == "rgba8888") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    } else if (pngFormat == "rgba4444") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    } else if (pngFormat == "rgba5551") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB5A1);
    }

    Image::setPVRImagesHavePremultipliedAlpha(
        conf->getValue("mosaic.texture.pvrv2_has_alpha_premultiplied", Value(false)).asBool());
}

void Director::registerActionManager() {
    if (_scheduler && _actionManager) {
        _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
    }
}

void Director::initTextureCache() { _textureCache = new (std::nothrow) TextureCache(); }

void Director::destroyTextureCache() {
    if (_textureCache) {
        _textureCache->waitForQuit();
        safeRelease(_textureCache);
    }
}

// ---------------------------------------------------------------- GL view

void Director::setOpenGLView(GLView* openGLView) {
    if (openGLView == _openGLView || openGLView == nullptr) return;

    Configuration::getInstance()->gatherGPUInfo();

    setRetained(_openGLView, openGLView);
    _winSizeInPoints = _openGLView->getDesignResolutionSize();
    _isStatusLabelUpdated = true;

    setGLDefaultValues();
    _renderer->initGLView();
    if (_eventDispatcher) _eventDispatcher->setEnabled(true);

    experimental::FrameBuffer* defaultFBO = experimental::FrameBuffer::getOrCreateDefaultFBO(_openGLView);
    setRetained(_defaultFBO, defaultFBO);
}

void Director::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(_projection);
}

void Director::setAlphaBlending(bool on) {
    // (GL_ONE, GL_ZERO) is no blending at all.
    if (on) {
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        ccGLBlendFunc(GL_ONE, GL_ZERO);
    }
}

void Director::setDepthTest(bool on) { _renderer->setDepthTest(on); }

void Director::setClearColor(const Color4F& clearColor) {
    _renderer->setClearColor(clearColor);
    if (experimental::FrameBuffer* defaultFBO = experimental::FrameBuffer::getOrCreateDefaultFBO(_openGLView)) {
        defaultFBO->setClearColor(clearColor);
    }
}

void Director::setViewport() {
    if (_openGLView) _openGLView->setViewPortInPoints(0, 0, _winSizeInPoints.width, _winSizeInPoints.height);
}

void Director::setProjection(Projection projection) {
    const Size size = _winSizeInPoints;
    if (_openGLView) _openGLView->setViewPortInPoints(0, 0, size.width, size.height);

    switch (projection) {
        case Projection::_2D: {
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            Mat4 orthoMatrix;
            Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &orthoMatrix);
            multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthoMatrix);
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
            break;
        }
        case Projection::_3D: {
            const float zeye = getZEye();
            Mat4 matrixPerspective;
            Mat4 matrixLookup;
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            Mat4::createPerspective(60, size.width / size.height, 10, zeye + size.height / 2, &matrixPerspective);
            multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, matrixPerspective);
            const Vec3 eye(size.width / 2, size.height / 2, zeye);
            const Vec3 center(size.width / 2, size.height / 2, 0.0f);
            const Vec3 up(0.0f, 1.0f, 0.0f);
            Mat4::createLookAt(eye, center, up, &matrixLookup);
            multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, matrixLookup);
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
            break;
        }
        case Projection::CUSTOM:
            // The caller loads its own matrices.
            break;
    }

    _projection = projection;
    ccGLSetProjectionMatrixDirty();
    dispatchDirectorEvent(_eventProjectionChanged);
}

float Director::getZEye() const { return _winSizeInPoints.height / 1.1566f; }

Size Director::getWinSizeInPixels() const {
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

Vec2 Director::convertToGL(const Vec2& uiPoint) const {
    // Without a view there is no design area to map from.
    if (!_openGLView) return uiPoint;
    const Mat4 transform = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                           getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    const Mat4 transformInv = transform.getInversed();
    const float zClip = transform.m[14] / transform.m[15];

    const Size glSize = _openGLView->getDesignResolutionSize();
    const Vec4 clipCoord(2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip,
                         1.0f);
    Vec4 glCoord;
    transformInv.transformVector(clipCoord, &glCoord);
    return Vec2(glCoord.x / glCoord.w, glCoord.y / glCoord.w);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    if (!_openGLView) return glPoint;
    const Mat4 transform = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                           getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    Vec4 clipCoord;
    transform.transformVector(Vec4(glPoint.x, glPoint.y, 0.0f, 1.0f), &clipCoord);
    clipCoord.x /= clipCoord.w;
    clipCoord.y /= clipCoord.w;
    clipCoord.z /= clipCoord.w;

    const Size glSize = _openGLView->getDesignResolutionSize();
    const double x = glSize.width * (clipCoord.x * 0.5 + 0.5);
    const double y = glSize.height * (0.5 - clipCoord.y * 0.5);
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

void Director::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor != _contentScaleFactor) {
        _contentScaleFactor = scaleFactor;
        _isStatusLabelUpdated = true;
    }
}

// ---------------------------------------------------------------- services

void Director::setNotificationNode(Node* node) {
    if (_notificationNode) {
        _notificationNode->onExitTransitionDidStart();
        _notificationNode->onExit();
        _notificationNode->cleanup();
    }
    // Retain first: the new node may be the old one.
    if (node) node->retain();
    safeRelease(_notificationNode);
    _notificationNode = node;
    if (node) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

void Director::setScheduler(Scheduler* scheduler) { setRetained(_scheduler, scheduler); }

void Director::setActionManager(ActionManager* actionManager) { setRetained(_actionManager, actionManager); }

void Director::setEventDispatcher(EventDispatcher* dispatcher) { setRetained(_eventDispatcher, dispatcher); }

// ---------------------------------------------------------------- scene stack

namespace {
// A scene with nothing to show yet (a transition never given its scenes)
// would be entered half made, and a null one (what a create that failed
// hands back) would be switched to as if it were one: both are refused,
// with a line saying so.
bool directorRefusesScene(Scene* scene, const char* what) {
    if (!scene) {
        log("Director::%s: refused a null scene (a create that failed hands back null)", what);
        return true;
    }
    if (scene->canBeShown()) return false;
    log("Director::%s: refused a transition that has no scene to show (it was never given a duration and a scene)",
        what);
    return true;
}

TransitionScene* runningTransition(Scene* running) {
    return dynamic_cast<TransitionScene*>(running);
}

// The director walks its stack and calls scenes back in the same steps; a
// request made from one of those callbacks would change what it walks (and
// a transition asked for there would never be entered), so it waits.
struct SceneChangeScope {
    explicit SceneChangeScope(int& depth) : _depth(depth) { ++_depth; }
    ~SceneChangeScope() { --_depth; }
    int& _depth;
};
}  // namespace

bool Director::isChangingScene() const {
    // Held requests keep their order: a later one waits behind them. A
    // transition that runs is a change until it lands: a request made
    // meanwhile (from a timer or an action) waits for its in scene to arrive
    // whole instead of cutting it short half-entered.
    if (_sceneChangeDepth > 0 || _carryingOutRequests || !_heldSceneRequests.empty()) return true;
    TransitionScene* transition = runningTransition(_runningScene);
    return transition && transition->isRunning();
}

Scene* Director::getSceneToLeave() const {
    if (!isChangingScene()) return _runningScene;
    // A request made now is carried out once the change has landed: on the
    // scene it brings in, or the in scene of the transition it brings in.
    Scene* scene = _sceneChangeDepth > 0 && _arrivingScene ? _arrivingScene : _runningScene;
    if (TransitionScene* transition = runningTransition(scene)) {
        if (transition->getInScene()) scene = transition->getInScene();
    }
    return scene;
}

bool Director::holdSceneRequest(SceneRequest::Kind kind, Scene* scene, int level) {
    if (!isChangingScene()) return false;
    // The running transition handing over to its own in scene lands the
    // change the requests wait for.
    if (kind == SceneRequest::Kind::Replace && _sceneChangeDepth == 0 && !_carryingOutRequests) {
        TransitionScene* transition = runningTransition(_runningScene);
        if (transition && transition->hasHandedOver() && transition->getInScene() == scene)
            return false;
    }
    if (scene) scene->retain();
    _heldSceneRequests.push_back(SceneRequest{kind, scene, level});
    return true;
}

void Director::carryOutHeldSceneRequests() {
    // A change through a transition lands when the transition hands over:
    // requests made at its start wait for that.
    if (_sceneChangeDepth > 0 || _carryingOutRequests || runningTransition(_runningScene)) return;
    _carryingOutRequests = true;
    // Requests the carried-out ones make (from the callbacks of a dropped
    // scene) join the end of the queue.
    while (!_heldSceneRequests.empty()) {
        SceneRequest request = _heldSceneRequests.front();
        _heldSceneRequests.pop_front();
        switch (request.kind) {
            case SceneRequest::Kind::Push:
                pushSceneNow(request.scene);
                break;
            case SceneRequest::Kind::Replace:
                replaceSceneNow(request.scene);
                break;
            case SceneRequest::Kind::Pop:
                popSceneNow();
                break;
            case SceneRequest::Kind::PopToLevel:
                popToSceneStackLevelNow(request.level);
                break;
        }
        safeRelease(request.scene);
    }
    _carryingOutRequests = false;
}

void Director::releaseHeldSceneRequests() {
    std::deque<SceneRequest> held;
    held.swap(_heldSceneRequests);
    for (SceneRequest& request : held) safeRelease(request.scene);
}

void Director::runWithScene(Scene* scene) {
    if (directorRefusesScene(scene, "runWithScene")) return;
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (directorRefusesScene(scene, "pushScene")) return;
    if (holdSceneRequest(SceneRequest::Kind::Push, scene)) return;
    pushSceneNow(scene);
}

void Director::pushSceneNow(Scene* scene) {
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    if (directorRefusesScene(scene, "replaceScene")) return;
    if (holdSceneRequest(SceneRequest::Kind::Replace, scene)) return;
    replaceSceneNow(scene);
    carryOutHeldSceneRequests();
}

void Director::replaceSceneNow(Scene* scene) {
    if (_runningScene == nullptr) {
        pushSceneNow(scene);
        startAnimation();
        return;
    }
    if (scene == _nextScene) return;

    if (_nextScene) {
        SceneChangeScope scope(_sceneChangeDepth);
        if (_nextScene->isRunning()) _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene = nullptr;
    }

    _sendCleanupToScene = true;
    if (_scenesStack.empty()) {
        // The stack was emptied (an end is pending): there is no top to replace.
        _scenesStack.pushBack(scene);
    } else {
        _scenesStack.replace(_scenesStack.size() - 1, scene);
    }
    _nextScene = scene;
}

void Director::popScene() {
    if (holdSceneRequest(SceneRequest::Kind::Pop, nullptr)) return;
    popSceneNow();
    carryOutHeldSceneRequests();
}

void Director::popSceneNow() {
    if (_scenesStack.empty()) return;
    Scene* popped = _scenesStack.back();
    if (popped != _runningScene) {
        // Dropped before the switch (a scene an earlier pop of this frame
        // uncovered, or one pushed and never shown): the switch only cleans
        // the running scene, and nothing else would untie this one's
        // actions and timers.
        SceneChangeScope scope(_sceneChangeDepth);
        if (popped->isRunning()) popped->onExit();
        popped->cleanup();
    }
    _scenesStack.popBack();
    if (_scenesStack.empty()) {
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = _scenesStack.back();
    }
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

void Director::popToSceneStackLevel(int level) {
    if (holdSceneRequest(SceneRequest::Kind::PopToLevel, nullptr, level)) return;
    popToSceneStackLevelNow(level);
    carryOutHeldSceneRequests();
}

void Director::popToSceneStackLevelNow(int level) {
    if (level < 0) return;
    if (level == 0) {
        end();
        return;
    }
    std::size_t count = _scenesStack.size();
    if (static_cast<std::size_t>(level) >= count) return;

    SceneChangeScope scope(_sceneChangeDepth);
    if (_scenesStack.back() == _runningScene) {
        // The switch exits it; the running-scene reference keeps it alive.
        _scenesStack.popBack();
        --count;
    }
    while (count > static_cast<std::size_t>(level)) {
        Scene* current = _scenesStack.back();
        if (current->isRunning()) current->onExit();
        current->cleanup();
        _scenesStack.popBack();
        --count;
    }
    _nextScene = _scenesStack.back();
    _sendCleanupToScene = true;
}

void Director::setNextScene() {
    if (_nextScene == _runningScene) {
        // Back to the scene that runs already (a pushed scene was popped
        // before it showed): nothing leaves, nothing enters, nothing is lost.
        _nextScene = nullptr;
        return;
    }
    {
        SceneChangeScope scope(_sceneChangeDepth);
        _arrivingScene = _nextScene;
        const bool newIsTransition = dynamic_cast<TransitionScene*>(_nextScene) != nullptr;
        // The leaving scene is cleaned up when it has left the stack for
        // good, whatever call came last: a push after a replace in the same
        // frame covers the replacing scene, not the replaced one. A
        // transition brought in here asks the same of its out scene.
        _sendCleanupToScene = _runningScene && !_scenesStack.contains(_runningScene);

        if (!newIsTransition) {
            if (_runningScene) {
                _runningScene->onExitTransitionDidStart();
                _runningScene->onExit();
            }
            if (_sendCleanupToScene) _runningScene->cleanup();
        }

        if (_nextScene) _nextScene->retain();
        safeRelease(_runningScene);
        _runningScene = _nextScene;
        _nextScene = nullptr;

        // A transition's in scene arrives already entered by it: a scene
        // that runs is not entered twice.
        if (_runningScene && !_runningScene->isRunning()) {
            _runningScene->onEnter();
            _runningScene->onEnterTransitionDidFinish();
        }
        _arrivingScene = nullptr;
    }
    carryOutHeldSceneRequests();
}

// ---------------------------------------------------------------- life cycle

void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::restart() { _restartDirectorInNextLoop = true; }

void Director::pause() {
    if (_paused) return;
    _oldAnimationInterval = _animationInterval;
    // Four frames a second while paused.
    setAnimationInterval(1 / 4.0f);
    _paused = true;
}

void Director::resume() {
    if (!_paused) return;
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    _deltaTime = 0;
    setNextDeltaTimeZero(true);
}

void Director::setClock(Clock clock) { _clock = clock ? std::move(clock) : Clock(directorSystemClock); }

void Director::setStatsClock(Clock clock) {
    _statsClock = clock ? std::move(clock) : Clock(directorSystemClock);
    _statsHaveLastFrame = false;
}

bool Director::readClock(struct timeval* now) const { return _clock(now); }

long long Director::getClockTimeInMilliseconds() const {
    struct timeval now;
    if (!readClock(&now)) return 0;
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

void Director::reset() {
    {
        // A scene asked for from these last callbacks has nowhere to run.
        SceneChangeScope scope(_sceneChangeDepth);
        Scene* const running = _runningScene;
        if (_runningScene) {
            _runningScene->onExit();
            _runningScene->cleanup();
            safeRelease(_runningScene);
        }
        _runningScene = nullptr;
        _nextScene = nullptr;
        // Covered and never-shown scenes are not running, but their actions
        // and timers still tie them to the action manager and the scheduler:
        // without a cleanup they would outlive the director.
        for (Scene* scene : _scenesStack) {
            if (scene != running) scene->cleanup();
        }
    }
    releaseHeldSceneRequests();

    dispatchDirectorEvent(_eventResetDirector);
    // What is kept under files' names goes too (the caches below that end
    // with the director end anyway): a restart reads every file anew.
    ReleaseCaches::clearAll();

    if (_scheduler) _scheduler->unscheduleAll();
    if (_eventDispatcher) _eventDispatcher->removeAllEventListeners();

    _scenesStack.clear();

    stopAnimation();

    safeRelease(_notificationNode);
    safeRelease(_FPSLabel);
    safeRelease(_drawnBatchesLabel);
    safeRelease(_drawnVerticesLabel);

    BMFontConfiguration::purgeCache();
    FontFreeType::shutdownFreeType();
    primitives::free();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    // Programs belong to the GL context that is going; a new view compiles
    // them again.
    GLProgramCache::destroyInstance();
    GLProgramStateCache::destroyInstance();
    FileUtils::destroyInstance();
    AsyncTaskPool::destroyInstance();
    ccGLInvalidateStateCache();
    RenderState::finalize();

    destroyTextureCache();
}

void Director::purgeDirector() {
    reset();
    if (_openGLView) {
        _openGLView->end();
        safeRelease(_openGLView);
    }
    // The director is gone after this.
    release();
}

void Director::restartDirector() {
    // The file utilities end with the rest of the engine, but the folders
    // the platform layer gave them belong to the process: the restarted game
    // must find its scripts and keep its data where they were.
    FileUtils* files = FileUtils::getInstance();
    const std::string resourceRoot = files->getDefaultResourceRootPath();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    const std::vector<std::string> resolutions = files->getSearchResolutionsOrder();
    const std::string writable = files->getWritablePath();
    reset();
    files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(resourceRoot);
    files->setSearchPaths(searchPaths);
    files->setSearchResolutionsOrder(resolutions);
    files->setWritablePath(writable);
    RenderState::initialize();
    initTextureCache();
    registerActionManager();
    PoolManager::getInstance()->getCurrentPool()->clear();
    startAnimation();

    if (ScriptEngineManager* manager = ScriptEngineManager::peekInstance()) {
        if (ScriptEngineProtocol* engine = manager->getScriptEngine()) {
            ScriptEvent scriptEvent(kRestartGame, nullptr);
            engine->sendEvent(&scriptEvent);
        }
    }
}

void Director::purgeCachedData() {
    BMFontConfiguration::purgeCache();
    FontAtlasPool::purgeCachedData();
    // What is left in the texture cache is not logged: every restart and
    // memory warning would add the dump (and two blank lines) to the log;
    // the debug console's "texture" command shows it when asked.
    if (_openGLView && _textureCache) _textureCache->removeUnusedTextures();
    FileUtils::getInstance()->purgeCachedEntries();
}

// ---------------------------------------------------------------- matrix stacks

void Director::resetMatrixStack() {
    for (std::stack<Mat4>* stack : {&_modelViewMatrixStack, &_projectionMatrixStack, &_textureMatrixStack}) {
        while (!stack->empty()) stack->pop();
        stack->push(Mat4::IDENTITY);
    }
}

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
    std::stack<Mat4>* stack =
        directorStackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack);
    if (stack) stack->push(stack->top());
}

void Director::pushAndLoadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    std::stack<Mat4>* stack =
        directorStackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack);
    if (stack) stack->push(mat);
}

void Director::popMatrix(MATRIX_STACK_TYPE type) {
    std::stack<Mat4>* stack =
        directorStackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack);
    // The last matrix stays: every stack always has a current matrix.
    if (stack && stack->size() > 1) stack->pop();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) {
    std::stack<Mat4>* stack =
        directorStackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack);
    if (stack) stack->top() = Mat4::IDENTITY;
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    std::stack<Mat4>* stack =
        directorStackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack);
    if (stack) stack->top() = mat;
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    std::stack<Mat4>* stack =
        directorStackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack);
    if (stack) stack->top() *= mat;
}

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
    switch (type) {
        case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
            return _projectionMatrixStack.top();
        case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE:
            return _textureMatrixStack.top();
        case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
            break;
    }
    return _modelViewMatrixStack.top();
}

std::size_t Director::getMatrixStackDepth(MATRIX_STACK_TYPE type) const {
    switch (type) {
        case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
            return _modelViewMatrixStack.size();
        case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
            return _projectionMatrixStack.size();
        case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE:
            return _textureMatrixStack.size();
    }
    return 0;
}

// ---------------------------------------------------------------- frame

void Director::dispatchDirectorEvent(EventCustom* event) {
    if (!event || !_eventDispatcher) return;
    // The six events are reused every frame: a listener that stopped one
    // dispatch must not starve the next.
    event->resetStopped();
    _eventDispatcher->dispatchEvent(event);
}

void Director::calculateDeltaTime() {
    struct timeval now;
    if (!readClock(&now)) {
        _deltaTime = 0;
        return;
    }
    if (_nextDeltaTimeZero) {
        _deltaTime = 0;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = static_cast<float>(now.tv_sec - _lastUpdate->tv_sec) +
                     static_cast<float>(now.tv_usec - _lastUpdate->tv_usec) / 1000000.0f;
        // A clock that went backwards gives no time, never negative time.
        if (!(_deltaTime > 0)) _deltaTime = 0;
    }
    *_lastUpdate = now;
}

Director::FrameStart Director::frameStart() const {
    return {_modelViewMatrixStack.size(), _projectionMatrixStack.size(),
            _textureMatrixStack.size()};
}

void Director::abandonFrame(const FrameStart& start) {
    // The pushes of the visits that did not end, closed.
    while (_modelViewMatrixStack.size() > start.modelView + 1) _modelViewMatrixStack.pop();
    while (_projectionMatrixStack.size() > start.projection) _projectionMatrixStack.pop();
    while (_textureMatrixStack.size() > start.texture) _textureMatrixStack.pop();
    _renderer->abandonFrame();
    StencilStateManager::abandonLevels();
    glDisable(GL_SCISSOR_TEST);
    // The cache may hold a binding whose call was not made.
    GL::invalidateStateCache();
    experimental::FrameBuffer::applyDefaultFBO();
    // Said once, and again only after a while if frames still run out.
    constexpr uint64_t kFramesBetweenLines = 600;
    if (_framesOutOfMemory++ == 0 || _totalFrames - _outOfMemorySaidAt >= kFramesBetweenLines) {
        _outOfMemorySaidAt = _totalFrames;
        log("frame %llu ran out of memory while it was made: it shows what was drawn, the next "
            "frame tries again (%llu such frames so far)",
            static_cast<unsigned long long>(_totalFrames),
            static_cast<unsigned long long>(_framesOutOfMemory));
    }
}

void Director::drawScene() {
    calculateDeltaTime();
    // The statistics time real frames: a fixed step's frame clock gives
    // every frame the same virtual time, which would always show 60 frames a
    // second and no time spent.
    _statsFrameStartRead = _displayStats && _statsClock(&_statsFrameStart);
    if (!_displayStats) _statsHaveLastFrame = false;

    if (_openGLView) _openGLView->pollEvents();

    // What the scene's content updates and draws is summed, to say when its
    // frames are heavy.
    FrameLoad& frameLoad = FrameLoad::current();
    frameLoad.beginFrame(_totalFrames,
                         double(_winSizeInPoints.width) * double(_winSizeInPoints.height));

    if (!_paused) {
        dispatchDirectorEvent(_eventBeforeUpdate);
        _scheduler->update(_deltaTime);
        dispatchDirectorEvent(_eventAfterUpdate);
    }

    // What a frame allocates as it is made (the renderer's queues and runs,
    // the copies of its buffers posted to the render thread) can fail when
    // the process runs out: that frame then ends with what was drawn and
    // the next one tries again (abandonFrame); the game goes on.
    const FrameStart start = frameStart();
    bool made = true;
    try {
        if (_defaultFBO) {
            // One pass over the frame: what the renderer's clear and the default
            // frame buffer's own clear left together (its colour and stencil, the
            // far plane), in one glClear.
            _defaultFBO->applyFBO();
            _renderer->clearFrame(_defaultFBO->getClearColor(), _defaultFBO->getClearDepth(),
                                  _defaultFBO->getClearStencil(),
                                  !(_openGLView && _openGLView->keepsFramesInFlight()));
            experimental::FrameBuffer::clearAllFBOsBut(_defaultFBO);
        } else {
            _renderer->clear();
            experimental::FrameBuffer::clearAllFBOs();
        }
    } catch (const std::bad_alloc&) {
        made = false;
        abandonFrame(start);
    }

    if (_nextScene) setNextScene();

    if (made) {
        try {
            pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

            if (_runningScene) {
                _runningScene->stepPhysicsAndNavigation(_deltaTime);
                _renderer->clearDrawStats();
                _runningScene->render(_renderer);
                dispatchDirectorEvent(_eventAfterVisit);
            }

            if (_notificationNode) _notificationNode->visit(_renderer, Mat4::IDENTITY, 0);

            if (_displayStats) showStats();

            _renderer->render();
        } catch (const std::bad_alloc&) {
            abandonFrame(start);
        }
        // The model-view pushed above (and all a failed frame left) goes.
        while (_modelViewMatrixStack.size() > start.modelView) _modelViewMatrixStack.pop();
    }
    frameLoad.endFrame(_deltaTime);

    dispatchDirectorEvent(_eventAfterDraw);

    _totalFrames++;

    if (_openGLView) _openGLView->swapBuffers();

    if (_displayStats) calculateMPF();
}

// ---------------------------------------------------------------- statistics

void Director::showStats() {
    if (_isStatusLabelUpdated) {
        createStatsLabel();
        _isStatusLabelUpdated = false;
    }

    float realDelta = 0.0f;
    if (_statsFrameStartRead) {
        if (_statsHaveLastFrame) realDelta = directorSecondsBetween(_statsLastFrameStart, _statsFrameStart);
        _statsLastFrameStart = _statsFrameStart;
        _statsHaveLastFrame = true;
    }
    _accumDt += realDelta;

    if (!_displayStats) return;
    // The texts are kept even while no label can be made (no GL texture);
    // the labels show them when they exist.
    LabelAtlas* fpsLabel = static_cast<LabelAtlas*>(_FPSLabel);
    LabelAtlas* batchesLabel = static_cast<LabelAtlas*>(_drawnBatchesLabel);
    LabelAtlas* verticesLabel = static_cast<LabelAtlas*>(_drawnVerticesLabel);
    const bool labels = fpsLabel && batchesLabel && verticesLabel;

    _fpsSmoothedFrameTime = realDelta * 0.1f + _fpsSmoothedFrameTime * 0.9f;
    _frameRate = 1.0f / _fpsSmoothedFrameTime;

    if (_accumDt > 0.1f) {
        _fpsText = StringUtils::format("%.1f / %.3f", _frameRate, _secondsPerFrame);
        if (labels) fpsLabel->setString(_fpsText);
        _accumDt = 0;
    }

    const unsigned long currentCalls = static_cast<unsigned long>(_renderer->getDrawnBatches());
    const unsigned long currentVerts = static_cast<unsigned long>(_renderer->getDrawnVertices());
    if (currentCalls != _prevDrawCalls) {
        _drawCallsText = StringUtils::format("GL calls:%6lu", currentCalls);
        if (labels) batchesLabel->setString(_drawCallsText);
        _prevDrawCalls = currentCalls;
    }
    if (currentVerts != _prevVertices) {
        _verticesText = StringUtils::format("GL verts:%6lu", currentVerts);
        if (labels) verticesLabel->setString(_verticesText);
        _prevVertices = currentVerts;
    }

    if (!labels) return;
    verticesLabel->visit(_renderer, Mat4::IDENTITY, 0);
    batchesLabel->visit(_renderer, Mat4::IDENTITY, 0);
    fpsLabel->visit(_renderer, Mat4::IDENTITY, 0);
}

void Director::calculateMPF() {
    struct timeval now;
    if (!_statsFrameStartRead || !_statsClock(&now)) return;
    // From this frame's start to its end, on the statistics clock.
    _secondsPerFrame = directorSecondsBetween(_statsFrameStart, now);
    _secondsPerFrame = _secondsPerFrame * 0.1f + _mpfSmoothedFrameTime * 0.9f;
    _mpfSmoothedFrameTime = _secondsPerFrame;
}

void Director::createStatsLabel() {
    // A rebuild keeps the texts shown; a first build starts from zeros.
    if (!_FPSLabel) {
        _fpsText = "00.0";
        _drawCallsText = "000";
        _verticesText = "00000";
    } else {
        _fpsText = static_cast<LabelAtlas*>(_FPSLabel)->getString();
        _drawCallsText = static_cast<LabelAtlas*>(_drawnBatchesLabel)->getString();
        _verticesText = static_cast<LabelAtlas*>(_drawnVerticesLabel)->getString();
        safeRelease(_FPSLabel);
        safeRelease(_drawnBatchesLabel);
        safeRelease(_drawnVerticesLabel);
        if (_textureCache) _textureCache->removeTextureForKey(kStatsImageKey);
        FileUtils::getInstance()->purgeCachedEntries();
    }
    if (!_textureCache) return;

    const Texture2D::PixelFormat currentFormat = Texture2D::getDefaultAlphaPixelFormat();
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);

    auto* image = new (std::nothrow) Image();
    if (!image || !image->initWithImageData(getStatsImageData(), static_cast<ssize_t>(getStatsImageSize()))) {
        Texture2D::setDefaultAlphaPixelFormat(currentFormat);
        if (image) image->release();
        return;
    }
    Texture2D* texture = _textureCache->addImage(image, kStatsImageKey);
    image->release();

    const float scale = _contentScaleFactor > 0.0f ? _contentScaleFactor : 1.0f;
    Node** labels[3] = {&_FPSLabel, &_drawnBatchesLabel, &_drawnVerticesLabel};
    const std::string* texts[3] = {&_fpsText, &_drawCallsText, &_verticesText};
    for (int i = 0; i < 3; ++i) {
        LabelAtlas* label = texture ? LabelAtlas::create() : nullptr;
        if (!label) continue;
        label->retain();
        label->setIgnoreContentScaleFactor(true);
        label->initWithString(*texts[i], texture, kStatsImageItemWidth, kStatsImageItemHeight,
                              kStatsImageFirstChar);
        label->setScale(1.0f / scale);
        *labels[i] = label;
    }
    Texture2D::setDefaultAlphaPixelFormat(currentFormat);

    // A label that could not be made leaves none shown.
    if (!_FPSLabel || !_drawnBatchesLabel || !_drawnVerticesLabel) {
        safeRelease(_FPSLabel);
        safeRelease(_drawnBatchesLabel);
        safeRelease(_drawnVerticesLabel);
        return;
    }

    const int spacing = static_cast<int>(22 / scale);
    const Vec2 origin = getVisibleOrigin();
    _drawnVerticesLabel->setPosition(Vec2(0.0f, static_cast<float>(spacing * 2)) + origin);
    _drawnBatchesLabel->setPosition(Vec2(0.0f, static_cast<float>(spacing)) + origin);
    _FPSLabel->setPosition(origin);
}

// ---------------------------------------------------------------- display link

void DisplayLinkDirector::startAnimation() {
    struct timeval now;
    if (readClock(&now)) *_lastUpdate = now;
    _invalid = false;
    _engineThreadId = std::this_thread::get_id();
    if (_animationIntervalHandler) _animationIntervalHandler(_animationInterval);
    setNextDeltaTimeZero(true);
}

void DisplayLinkDirector::mainLoop() {
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();
    } else if (_restartDirectorInNextLoop) {
        _restartDirectorInNextLoop = false;
        restartDirector();
    } else if (!_invalid) {
        drawScene();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

void DisplayLinkDirector::stopAnimation() { _invalid = true; }

void DisplayLinkDirector::setAnimationInterval(float interval) {
    _animationInterval = interval;
    if (!_invalid) {
        stopAnimation();
        startAnimation();
    }
}

}  // namespace mosaic
