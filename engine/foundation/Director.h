#pragma once

#include <sys/time.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <stack>
#include <string>
#include <thread>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vector.h"

namespace mosaic {

class ActionManager;
class Console;
class EventCustom;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

namespace experimental {
class FrameBuffer;
}

enum class MATRIX_STACK_TYPE : int32_t {
    MATRIX_STACK_MODELVIEW = 0,
    MATRIX_STACK_PROJECTION = 1,
    MATRIX_STACK_TEXTURE = 2,
};

// The engine's single controller: owns the per-frame services, holds the GL
// view and the scene stack, and runs the frame (see DisplayLinkDirector).
class Director : public Ref {
public:
    enum class Projection : int32_t {
        _2D = 0,
        _3D = 1,
        CUSTOM = 2,
        DEFAULT = _3D,
    };

    static const char* EVENT_PROJECTION_CHANGED;
    static const char* EVENT_AFTER_DRAW;
    static const char* EVENT_AFTER_VISIT;
    static const char* EVENT_BEFORE_UPDATE;
    static const char* EVENT_AFTER_UPDATE;
    static const char* EVENT_RESET;

    // Reads the system clock; false when it cannot be read.
    using Clock = std::function<bool(struct timeval*)>;
    // Receives the animation interval when the animation (re)starts; the
    // display-link caller installs it to restart its ticking.
    using AnimationIntervalHandler = std::function<void(float)>;

    // Creates the director (a DisplayLinkDirector) on first use.
    static Director* getInstance();
    // The director if one exists, without creating it.
    static Director* peekInstance();

    ~Director() override;
    virtual bool init();

    // Scene stack.
    Scene* getRunningScene() const { return _runningScene; }
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    void replaceScene(Scene* scene);
    // The scene that the next frame switches to, or null.
    Scene* getNextScene() const { return _nextScene; }
    std::size_t getSceneStackSize() const { return _scenesStack.size(); }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // True while the director changes scenes (the frame's switch, and the
    // scenes a replace or pop drops), while a transition runs, or while it
    // holds requests made then. A run, push, replace or pop asked for then
    // is kept, in order, and carried out once the change has landed (the
    // switch itself comes in the next frame); a change through a transition
    // lands when it hands over, whoever asked during it.
    bool isChangingScene() const;
    // The scene a change asked for now will leave: the running scene, or
    // during a change the one it brings in (a transition's in scene).
    Scene* getSceneToLeave() const;

    // Life cycle.
    void end();
    void restart();
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    bool isPurgeRequested() const { return _purgeDirectorInNextLoop; }
    bool isRestartRequested() const { return _restartDirectorInNextLoop; }

    virtual void setAnimationInterval(float interval) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    float getAnimationInterval() const { return _animationInterval; }

    // Frame.
    void drawScene();
    void setNextDeltaTimeZero(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    float getDeltaTime() const { return _deltaTime; }
    float getFrameRate() const { return _frameRate; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // Replaces the clock the frame times are read from (tests and fixed-step runs).
    void setClock(Clock clock);
    // Replaces the clock the statistics measure frames with (tests); null
    // gives the system clock back. The frame rate and frame time shown are
    // those of the real frames, also while the frame clock is a fixed step's.
    void setStatsClock(Clock clock);
    // The director's clock in milliseconds (the one frames are timed with);
    // 0 when it cannot be read.
    long long getClockTimeInMilliseconds() const;
    void setAnimationIntervalHandler(AnimationIntervalHandler handler) {
        _animationIntervalHandler = std::move(handler);
    }

    // GL view and window.
    GLView* getOpenGLView() const { return _openGLView; }
    void setOpenGLView(GLView* openGLView);
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    void setClearColor(const Color4F& clearColor);
    void setViewport();
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    float getZEye() const;
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Vec2 convertToGL(const Vec2& point) const;
    Vec2 convertToUI(const Vec2& point) const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    // Matrix stacks.
    void pushMatrix(MATRIX_STACK_TYPE type);
    // pushMatrix then loadMatrix, with one copy.
    void pushAndLoadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    void resetMatrixStack();
    std::size_t getMatrixStackDepth(MATRIX_STACK_TYPE type) const;

    // Statistics.
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    // The texts the three statistics labels show.
    const std::string& getFPSText() const { return _fpsText; }
    const std::string& getDrawCallsText() const { return _drawCallsText; }
    const std::string& getVerticesText() const { return _verticesText; }
    bool isStatsLabelRebuildPending() const { return _isStatusLabelUpdated; }

    // Services.
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);
    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher);
    TextureCache* getTextureCache() const { return _textureCache; }
    Renderer* getRenderer() const { return _renderer; }
    Console* getConsole() const { return _console; }
    experimental::FrameBuffer* getDefaultFBO() const { return _defaultFBO; }
    std::thread::id getEngineThread() const { return _engineThreadId; }

    void purgeCachedData();

    // Reset / purge / restart steps that mainLoop runs when requested.
    void reset();

    // The animation interval, statistics switch and projection from the
    // configuration (scripts may ask for them again).
    void setDefaultValues();

protected:
    Director();

    friend class GLView;

    void setNextScene();
    // A scene request made while a change is under way, its scene retained.
    struct SceneRequest {
        enum class Kind { Push, Replace, Pop, PopToLevel };
        Kind kind;
        Scene* scene;
        int level;
    };
    // Keeps the request when a change is under way; false to carry it out now.
    bool holdSceneRequest(SceneRequest::Kind kind, Scene* scene, int level = 0);
    void carryOutHeldSceneRequests();
    void releaseHeldSceneRequests();
    void pushSceneNow(Scene* scene);
    void replaceSceneNow(Scene* scene);
    void popSceneNow();
    void popToSceneStackLevelNow(int level);
    void calculateDeltaTime();
    // The depths of the matrix stacks when a frame starts, and what puts a
    // frame that ran out of memory back to them (abandonFrame).
    struct FrameStart {
        size_t modelView, projection, texture;
    };
    FrameStart frameStart() const;
    void abandonFrame(const FrameStart& start);
    bool readClock(struct timeval* now) const;
    void purgeDirector();
    void restartDirector();
    void showStats();
    void createStatsLabel();
    void calculateMPF();
    void initTextureCache();
    void destroyTextureCache();
    void registerActionManager();
    // Dispatches one of the director's reusable events afresh.
    void dispatchDirectorEvent(EventCustom* event);

    bool _purgeDirectorInNextLoop = false;
    bool _restartDirectorInNextLoop = false;

    std::stack<Mat4> _modelViewMatrixStack;
    std::stack<Mat4> _projectionMatrixStack;
    std::stack<Mat4> _textureMatrixStack;
    // Frames that ran out of memory while they were made, and the frame
    // whose line said so last.
    uint64_t _framesOutOfMemory = 0;
    uint64_t _outOfMemorySaidAt = 0;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    EventCustom* _eventProjectionChanged = nullptr;
    EventCustom* _eventAfterDraw = nullptr;
    EventCustom* _eventAfterVisit = nullptr;
    EventCustom* _eventBeforeUpdate = nullptr;
    EventCustom* _eventAfterUpdate = nullptr;
    EventCustom* _eventResetDirector = nullptr;

    float _deltaTime = 0.0f;

    GLView* _openGLView = nullptr;
    TextureCache* _textureCache = nullptr;

    float _animationInterval = 0.0f;
    float _oldAnimationInterval = 0.0f;

    bool _displayStats = false;
    float _accumDt = 0.0f;
    float _frameRate = 0.0f;

    // The statistics labels (character-map labels over the FPS image).
    Node* _FPSLabel = nullptr;
    Node* _drawnBatchesLabel = nullptr;
    Node* _drawnVerticesLabel = nullptr;

    bool _paused = false;
    unsigned int _totalFrames = 0;
    float _secondsPerFrame = 1.0f;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    bool _sendCleanupToScene = false;
    Vector<Scene*> _scenesStack;
    // Nesting of the director's own walks that call scenes back.
    int _sceneChangeDepth = 0;
    bool _carryingOutRequests = false;
    // The scene the frame's switch brings in, while it runs.
    Scene* _arrivingScene = nullptr;
    std::deque<SceneRequest> _heldSceneRequests;

    struct timeval* _lastUpdate = nullptr;
    bool _nextDeltaTimeZero = false;

    Projection _projection = Projection::DEFAULT;
    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;

    Node* _notificationNode = nullptr;
    Renderer* _renderer = nullptr;
    experimental::FrameBuffer* _defaultFBO = nullptr;
    Console* _console = nullptr;

    bool _isStatusLabelUpdated = true;
    std::thread::id _engineThreadId;

    // Statistics kept between frames.
    float _fpsSmoothedFrameTime = 0.016f;
    float _mpfSmoothedFrameTime = 0.0f;
    unsigned long _prevDrawCalls = 0;
    unsigned long _prevVertices = 0;
    std::string _fpsText = "00.0";
    std::string _drawCallsText = "000";
    std::string _verticesText = "00000";

    Clock _clock;
    Clock _statsClock;
    // The statistics clock at this frame's start and at the last one's.
    struct timeval _statsFrameStart = {0, 0};
    struct timeval _statsLastFrameStart = {0, 0};
    bool _statsFrameStartRead = false;
    bool _statsHaveLastFrame = false;
    AnimationIntervalHandler _animationIntervalHandler;

    static Director* s_sharedDirector;
};

// The director driven by the display link: mainLoop once per screen refresh.
class DisplayLinkDirector : public Director {
public:
    DisplayLinkDirector() = default;

    void mainLoop() override;
    void setAnimationInterval(float interval) override;
    void startAnimation() override;
    void stopAnimation() override;

    bool isAnimationStopped() const { return _invalid; }

protected:
    bool _invalid = false;
};

}  // namespace mosaic
