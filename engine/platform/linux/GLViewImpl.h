#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vec2.h"
#include "engine/platform/GLView.h"

struct GLFWwindow;

namespace mosaic {

class EGLRenderer;
class RenderThread;

// The phase of a touch report from the platform.
enum class TouchPhase : int { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

// A point in window coordinates (the window system's units, origin top left)
// in surface pixels: the two differ on screens that scale windows.
Vec2 convertPointFromViewToSurface(const Vec2& point, const Size& viewSize, const Size& surfaceSize);

// The UTF-8 form of a Unicode code point; empty for surrogates and values
// past U+10FFFF, which have none.
std::string utf8FromCodePoint(uint32_t codePoint);

// The Linux GL view. Two back ends: a GLFW window with an OpenGL ES 2.0
// context (through GLX's ES 2 profile or through EGL), and a headless pbuffer
// on Mesa's surfaceless EGL platform. Frame
// buffer 0 is the surface either way. Every mouse button, move and wheel turn
// is an EventMouse whose previous point is the last mouse event's (so its
// start point too); button 1 is also a touch (one finger). The inject* calls
// take the same paths. A key is one press and one release however long it is
// held; keys and characters (repeats included) feed the IME dispatcher while
// the keyboard is open.
class GLViewImpl : public GLView {
public:
    enum class Backend : int { AUTO = 0, WINDOW = 1, HEADLESS = 2 };
    // How a window's context is made. GLX presents far more cheaply than an
    // EGL window surface on X servers without DRI3 (Xvfb, remote displays).
    enum class ContextAPI : int { AUTO = 0, GLX = 1, EGL = 2 };

    // The environment variable that forces a window's context API: "glx",
    // "egl" or "auto" (the default: GLX where the X server offers the ES 2
    // profile, EGL otherwise).
    static constexpr const char* kContextAPISetting = "MOSAIC_GL_CONTEXT";
    // The setting's value; an unset or empty value is AUTO, an unknown one
    // AUTO as well with *known false.
    static ContextAPI parseContextAPI(const char* setting, bool* known = nullptr);
    // The APIs a window tries, in order, for a requested API.
    static std::vector<ContextAPI> contextAPIsToTry(ContextAPI requested);
    static const char* contextAPIName(ContextAPI api);

    // The back end AUTO resolves to: a window when DISPLAY or WAYLAND_DISPLAY
    // names a display, else headless. Explicit requests stand.
    static Backend chooseBackend(Backend requested, const char* display, const char* waylandDisplay);
    // Starts loading the driver of the back end a view of `requested` would
    // get, where that can go on beside other start-up work (the headless
    // one); a view made later waits for it.
    static void prepareBackend(Backend requested = Backend::AUTO);
    // Waits for what prepareBackend started: before a process that made no
    // view ends.
    static void awaitPreparedBackend();

    // A view of 960 × 640 pixels.
    static GLViewImpl* create(const std::string& viewName);
    // A view of the rectangle's size in pixels, autoreleased; null (with the
    // reason printed) when no OpenGL ES 2.0 context can be made. The zoom
    // factor is not used.
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f,
                                      Backend backend = Backend::AUTO);
    static GLViewImpl* createHeadless(const std::string& viewName, const Size& size);

    // Turns GLView::getGLContextAttrs into the colour and depth formats below:
    // 8/8/8/8 → GL_RGBA8_OES, 5/6/5/0 → GL_RGB565, else unchanged; depth and
    // stencil 24/8 → GL_DEPTH24_STENCIL8_OES, 0/0 → none (0), else unchanged.
    static void convertAttrs();
    static GLenum getPixelFormat() { return s_pixelFormat; }
    static GLenum getDepthFormat() { return s_depthFormat; }
    static void setPixelFormat(GLenum format) { s_pixelFormat = format; }
    static void setDepthFormat(GLenum format) { s_depthFormat = format; }
    // Samples asked of the surface; 0 for none.
    static void setMultiSamplingSamples(int samples) { s_requestedSamples = samples < 0 ? 0 : samples; }
    static int getMultiSamplingSamples() { return s_requestedSamples; }

    ~GLViewImpl() override;

    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    // The headless view's frames: its pbuffer swap only queues a fence.
    bool keepsFramesInFlight() const override { return _renderer != nullptr; }
    void setIMEKeyboardState(bool open) override;
    // Also true once the window went away from outside (destroyed by
    // another client, or the X server gone): the frames end as for a
    // closed window.
    bool windowShouldClose() override;
    bool isWindowLost() const { return _windowLost; }
    void pollEvents() override;
    bool setContentScaleFactor(float scaleFactor) override;
    float getContentScaleFactor() const override { return _contentScaleFactor; }
    bool isRetinaDisplay() const override { return getContentScaleFactor() == 2.0f; }
    // The GLFW window of the window back end, null when headless.
    void* getEAGLView() const override;
    // Also remembered as asked, for the refit after a resize.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) override;
    // The window's surface became width × height pixels (a window manager
    // resized it; headless views keep their size): the frame takes that size and the design resolution is
    // fitted into it again under the same policy.
    void resizeSurface(int width, int height);

    Backend getBackend() const { return _backend; }
    // The API of the window's context (GLX or EGL); AUTO when headless.
    ContextAPI getContextAPI() const { return _contextAPI; }
    bool makeCurrent();
    // Whether views made from now on run their GL on a render thread of
    // their own (the shell and the frame benchmarks say yes; off by
    // default, so that a library user's GL calls stay where they are made).
    static void setRenderThreadByDefault(bool on) { s_renderThreadByDefault = on; }
    static bool isRenderThreadByDefault() { return s_renderThreadByDefault; }
    // The environment variable that decides it over the default: "0",
    // "off", "false" or "no" keeps GL on the caller's thread, any other
    // value gives every view a render thread.
    static constexpr const char* kRenderThreadSetting = "MOSAIC_RENDER_THREAD";
    static bool renderThreadWanted(const char* setting, bool byDefault);
    // The thread that runs this view's GL, null when GL runs where it is
    // called.
    RenderThread* getRenderThread() const { return _renderThread.get(); }
    // Surface size in pixels.
    Size getSurfaceSize() const { return _surfaceSize; }
    int getSamplesToUse() const { return _samplesToUse; }

    // Test and tool entry points that take the same path as window input:
    // positions in surface pixels, origin top left, ids stable per finger.
    void injectTouches(TouchPhase phase, int num, const intptr_t ids[], const float xs[], const float ys[],
                       const float forces[] = nullptr, const float maxForces[] = nullptr);
    void injectText(const std::string& utf8) { insertText(utf8); }
    void injectDeleteBackward() { deleteBackward(); }
    // The key path of the window: GLFW key codes and actions.
    void injectKey(int key, int action);
    // The window was minimised (true) or restored: the application goes to
    // the background and the frame clock stops drawing, or both come back.
    void injectIconify(bool iconified);
    void injectCharacter(uint32_t codePoint);
    // Mouse input as GLFW gives it: its button numbers (0 left, 1 right,
    // 2 middle, which the events keep) and actions, the cursor in window
    // coordinates. A scroll carries the wheel's offsets.
    void injectMouseButton(int button, int action, double x, double y);
    void injectCursorPosition(double x, double y);
    void injectScroll(double offsetX, double offsetY, double x, double y);

    // The text-input client: text reaches the IME dispatcher only while the
    // keyboard is open.
    bool isKeyboardOpen() const { return _keyboardOpen; }
    bool isKeyboardShown() const { return _keyboardShown; }
    void insertText(const std::string& utf8);
    void deleteBackward();
    void setMarkedText(const std::string& utf8);
    void unmarkText();
    const std::string& getMarkedText() const { return _markedText; }
    bool hasText() const { return false; }
    const Rect& getCaretRect() const { return _caretRect; }

    // The frame as RGBA bytes, top row first, of the surface size.
    std::vector<uint8_t> readPixels();
    // Writes the frame as a PNG file (atomically), opaque as the window
    // shows it.
    bool saveFrameToPNG(const std::string& path, std::string* error = nullptr);

    // Called with each finished frame just before it is shown, when the back
    // buffer holds exactly what the player is about to see. It belongs to the
    // view, not to the director's event dispatcher: a director reset (a game
    // restart) does not drop it, and a scene transition, which mutes the
    // dispatcher, does not silence it. An empty function removes it.
    void setFramePresentHandler(std::function<void(GLViewImpl&)> handler) { _framePresentHandler = std::move(handler); }

protected:
    GLViewImpl() = default;

    bool initHeadless(const Size& size);
    bool initWindow(const std::string& viewName, const Size& size);
    // Moves the context to a render thread of the view's own and routes GL
    // calls to it; stopping moves it back to the calling thread.
    void startRenderThread();
    void stopRenderThread();
    GLFWwindow* createWindow(const std::string& viewName, int width, int height, ContextAPI api, bool quiet);
    void reportTouches(TouchPhase phase, int num, const intptr_t ids[], const float xs[], const float ys[],
                       const float forces[], const float maxForces[]);
    void dispatchKeyboardShowOrHide(bool show);
    Vec2 surfacePointFromWindow(double x, double y) const;
    // Takes in a loss the X display watch recorded (logged once).
    void noteWindowLoss();
    // An EventMouse of the type (EventMouse::MouseEventType) at a surface
    // pixel, through the director's dispatcher.
    void dispatchMouse(int type, int button, const Vec2& surfacePoint, float scrollX, float scrollY);
    int heldMouseButton() const;
    // The cursor (window coordinates) a button or wheel event happened at.
    Vec2 cursorOfEvent(GLFWwindow* window);

    static void onGLFWMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onGLFWCursorPosition(GLFWwindow* window, double x, double y);
    static void onGLFWScroll(GLFWwindow* window, double offsetX, double offsetY);
    static void onGLFWKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onGLFWCharacter(GLFWwindow* window, unsigned int codePoint);
    static void onGLFWIconify(GLFWwindow* window, int iconified);
    static void onGLFWFramebufferSize(GLFWwindow* window, int width, int height);

    Backend _backend = Backend::HEADLESS;
    ContextAPI _contextAPI = ContextAPI::AUTO;
    std::unique_ptr<EGLRenderer> _renderer;
    std::unique_ptr<RenderThread> _renderThread;
    GLFWwindow* _window = nullptr;
    Size _surfaceSize;
    int _samplesToUse = 0;
    float _contentScaleFactor = 1.0f;
    bool _ended = false;
    bool _windowLost = false;
    std::function<void(GLViewImpl&)> _framePresentHandler;

    bool _mouseDown = false;
    // The buttons held (bit per GLFW button), for the button a move reports.
    static constexpr int kMouseButtonsTracked = 8;
    unsigned int _mouseButtonsHeld = 0;
    Vec2 _cursor;
    bool _cursorKnown = false;
    // The surface pixel of the last mouse event: the next one's previous point.
    Vec2 _lastMousePoint;
    bool _lastMousePointKnown = false;
    // The design size the game asked for, before a policy widened a side.
    Size _requestedDesignSize;
    bool _keyboardOpen = false;
    bool _keyboardShown = false;
    std::string _markedText;
    Rect _caretRect;

    static GLenum s_pixelFormat;
    static GLenum s_depthFormat;
    static int s_requestedSamples;
    static bool s_renderThreadByDefault;
};

}  // namespace mosaic
