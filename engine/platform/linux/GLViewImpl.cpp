#include "engine/platform/linux/GLViewImpl.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#undef GLFW_INCLUDE_NONE
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventKeyboard.h"
#include "engine/foundation/EventMouse.h"
#include "engine/foundation/IMEDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/RenderThread.h"
#include "engine/platform/linux/EGLRenderer.h"
#include "engine/platform/linux/FrameCapture.h"
#include "engine/platform/linux/FrameClock.h"
#include "engine/platform/linux/FrameHeap.h"
#include "engine/platform/linux/GLFWKeyCodes.h"
#include "engine/platform/linux/KeyboardGeometry.h"
#include "engine/platform/linux/XDisplayWatch.h"

namespace mosaic {

GLenum GLViewImpl::s_pixelFormat = GL_RGB565;
GLenum GLViewImpl::s_depthFormat = GL_DEPTH_COMPONENT16;
int GLViewImpl::s_requestedSamples = 0;
bool GLViewImpl::s_renderThreadByDefault = false;

namespace {

// Touch reports carry at most this many touches per call.
constexpr int kGLViewImplMaxTouchesPerCall = 10;
// The identity of the mouse's one finger.
constexpr intptr_t kGLViewImplMouseTouchId = 1;
// The caret sits this far (in points) above the keyboard, as a line of small text.
constexpr float kGLViewImplSmallSystemFontSize = 12.0f;

int glViewImplLiveWindows = 0;
// A first context API that may be missing fails quietly: the next one is tried.
bool glViewImplQuietErrors = false;
bool glViewImplContextLogged = false;

void glViewImplGLFWError(int code, const char* description) {
    if (glViewImplQuietErrors) return;
    std::printf("GLFW error 0x%08X: %s\n", static_cast<unsigned int>(code), description ? description : "");
    std::fflush(stdout);
}

bool glViewImplInitGLFW() {
    if (glViewImplLiveWindows > 0) return true;
    glfwSetErrorCallback(glViewImplGLFWError);
    return glfwInit() == GLFW_TRUE;
}

void glViewImplReleaseGLFW() {
    if (glViewImplLiveWindows == 0) glfwTerminate();
}

GLViewImpl* glViewImplFromWindow(GLFWwindow* window) {
    return static_cast<GLViewImpl*>(glfwGetWindowUserPointer(window));
}

}  // namespace

Vec2 convertPointFromViewToSurface(const Vec2& point, const Size& viewSize, const Size& surfaceSize) {
    if (!(viewSize.width > 0) || !(viewSize.height > 0)) return point;
    return Vec2(point.x / viewSize.width * surfaceSize.width, point.y / viewSize.height * surfaceSize.height);
}

std::string utf8FromCodePoint(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
        return {};
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp <= 0x10FFFF) {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

GLViewImpl::Backend GLViewImpl::chooseBackend(Backend requested, const char* display, const char* waylandDisplay) {
    if (requested != Backend::AUTO) return requested;
    const bool hasDisplay = (display && *display) || (waylandDisplay && *waylandDisplay);
    return hasDisplay ? Backend::WINDOW : Backend::HEADLESS;
}

GLViewImpl::ContextAPI GLViewImpl::parseContextAPI(const char* setting, bool* known) {
    if (known) *known = true;
    if (!setting || !*setting || std::strcmp(setting, "auto") == 0) return ContextAPI::AUTO;
    if (std::strcmp(setting, "glx") == 0) return ContextAPI::GLX;
    if (std::strcmp(setting, "egl") == 0) return ContextAPI::EGL;
    if (known) *known = false;
    return ContextAPI::AUTO;
}

std::vector<GLViewImpl::ContextAPI> GLViewImpl::contextAPIsToTry(ContextAPI requested) {
    if (requested == ContextAPI::AUTO) return {ContextAPI::GLX, ContextAPI::EGL};
    return {requested};
}

const char* GLViewImpl::contextAPIName(ContextAPI api) {
    switch (api) {
        case ContextAPI::GLX:
            return "GLX";
        case ContextAPI::EGL:
            return "EGL";
        case ContextAPI::AUTO:
            break;
    }
    return "auto";
}

void GLViewImpl::convertAttrs() {
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    if (attrs.redBits == 8 && attrs.greenBits == 8 && attrs.blueBits == 8 && attrs.alphaBits == 8) {
        s_pixelFormat = GL_RGBA8_OES;
    } else if (attrs.redBits == 5 && attrs.greenBits == 6 && attrs.blueBits == 5 && attrs.alphaBits == 0) {
        s_pixelFormat = GL_RGB565;
    }
    if (attrs.depthBits == 24 && attrs.stencilBits == 8) {
        s_depthFormat = GL_DEPTH24_STENCIL8_OES;
    } else if (attrs.depthBits == 0 && attrs.stencilBits == 0) {
        s_depthFormat = 0;
    }
}

void GLViewImpl::prepareBackend(Backend requested) {
    // GLFW makes windows on the main thread only, so a window starts when
    // it is made.
    if (chooseBackend(requested, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")) != Backend::HEADLESS) return;
    EGLRenderer::initializeDisplayInBackground();
}

void GLViewImpl::awaitPreparedBackend() { EGLRenderer::awaitDisplayInBackground(); }

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 960, 640));
}

GLViewImpl* GLViewImpl::createHeadless(const std::string& viewName, const Size& size) {
    return createWithRect(viewName, Rect(Vec2(0, 0), size), 1.0f, Backend::HEADLESS);
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       Backend backend) {
    convertAttrs();
    keepFreedMemoryForFrames();
    auto* view = new (std::nothrow) GLViewImpl();
    if (!view) return nullptr;
    view->setViewName(viewName);
    view->_backend = chooseBackend(backend, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    const bool ok = view->_backend == Backend::WINDOW ? view->initWindow(viewName, rect.size)
                                                      : view->initHeadless(rect.size);
    if (!ok) {
        std::printf("OpenGL ES 2.O is required.\n");
        std::fflush(stdout);
        view->release();
        return nullptr;
    }
    view->setFrameSize(view->_surfaceSize.width, view->_surfaceSize.height);
    view->_requestedDesignSize = view->_surfaceSize;
    if (renderThreadWanted(std::getenv(kRenderThreadSetting), s_renderThreadByDefault)) view->startRenderThread();
    view->autorelease();
    return view;
}

bool GLViewImpl::renderThreadWanted(const char* setting, bool byDefault) {
    if (!setting || !setting[0]) return byDefault;
    return std::strcmp(setting, "0") != 0 && strcasecmp(setting, "off") != 0 && strcasecmp(setting, "false") != 0 &&
           strcasecmp(setting, "no") != 0;
}

void GLViewImpl::startRenderThread() {
    if (_renderThread) return;
    // GL calls go to one render thread at a time: the newest view's. An
    // older view still drawing would now draw into this one's context.
    if (RenderThread* older = RenderThread::active()) {
        log("GL view: a second view takes the GL calls over from the first one's render thread");
        older->deactivate();
    }
    RenderThread::Task attach;
    RenderThread::Task detach;
    if (_renderer) {
        EGLRenderer* renderer = _renderer.get();
        if (!renderer->releaseCurrent()) return;
        attach = [renderer] {
            renderer->makeCurrent();
            gl::captureStateForRouting();
        };
        detach = [renderer] { renderer->releaseCurrent(); };
    } else if (_window) {
        GLFWwindow* window = _window;
        glfwMakeContextCurrent(nullptr);
        attach = [window] {
            glfwMakeContextCurrent(window);
            gl::captureStateForRouting();
        };
        detach = [] { glfwMakeContextCurrent(nullptr); };
    } else {
        return;
    }
    _renderThread = std::make_unique<RenderThread>(std::move(attach), std::move(detach));
    // The thread has the context and the state it started from before the
    // first call goes to it.
    _renderThread->finish();
    _renderThread->activate();
}

void GLViewImpl::stopRenderThread() {
    // Runs what is queued, releases the context there and joins; the view's
    // context goes with the view, so no thread takes it back.
    _renderThread.reset();
}

bool GLViewImpl::initHeadless(const Size& size) {
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    _renderer = EGLRenderer::createHeadless(surfaceFormatFor(s_pixelFormat, s_depthFormat, s_requestedSamples),
                                            width, height);
    if (!_renderer) return false;
    _samplesToUse = _renderer->getSamplesToUse();
    _surfaceSize = Size(static_cast<float>(_renderer->getBackingWidth()),
                        static_cast<float>(_renderer->getBackingHeight()));
    printPendingGLError("GLViewImpl::initHeadless", __LINE__);
    return true;
}

bool GLViewImpl::initWindow(const std::string& viewName, const Size& size) {
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) {
        std::printf("window view: bad size %dx%d\n", width, height);
        return false;
    }
    if (!glViewImplInitGLFW()) return false;

    bool known = true;
    const char* setting = std::getenv(kContextAPISetting);
    const ContextAPI requested = parseContextAPI(setting, &known);
    if (!known) log("GL view: %s=%s is not glx, egl or auto; choosing by itself", kContextAPISetting, setting);
    const std::vector<ContextAPI> candidates = contextAPIsToTry(requested);
    for (size_t i = 0; i < candidates.size() && !_window; ++i) {
        const bool last = i + 1 == candidates.size();
        _window = createWindow(viewName, width, height, candidates[i], !last);
        if (_window) _contextAPI = candidates[i];
    }
    if (!_window) {
        glViewImplReleaseGLFW();
        return false;
    }
    if (!glViewImplContextLogged) {
        glViewImplContextLogged = true;
        if (requested == ContextAPI::AUTO)
            log("GL view: window context through %s", contextAPIName(_contextAPI));
        else
            log("GL view: window context through %s (set by %s)", contextAPIName(_contextAPI), kContextAPISetting);
    }
    // The first window of a connection: a window lost on an earlier one is
    // no loss of this one.
    if (glViewImplLiveWindows++ == 0) xdisplaywatch::forgetLoss();
    // From now on an X error about the window ends the frames instead of
    // the process (the window's making has put Xlib's default back).
    xdisplaywatch::watch();
    glfwSetWindowUserPointer(_window, this);
    glfwMakeContextCurrent(_window);
    glfwSwapInterval(0);  // the frame clock paces the frames

    int fbWidth = 0;
    int fbHeight = 0;
    glfwGetFramebufferSize(_window, &fbWidth, &fbHeight);
    _surfaceSize = Size(static_cast<float>(fbWidth), static_cast<float>(fbHeight));
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(_window, &windowWidth, &windowHeight);
    if (windowWidth > 0) _contentScaleFactor = static_cast<float>(fbWidth) / static_cast<float>(windowWidth);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    _samplesToUse = samples;

    glfwSetMouseButtonCallback(_window, onGLFWMouseButton);
    glfwSetCursorPosCallback(_window, onGLFWCursorPosition);
    glfwSetScrollCallback(_window, onGLFWScroll);
    glfwSetKeyCallback(_window, onGLFWKey);
    glfwSetCharCallback(_window, onGLFWCharacter);
    glfwSetWindowIconifyCallback(_window, onGLFWIconify);
    glfwSetFramebufferSizeCallback(_window, onGLFWFramebufferSize);

    glViewport(0, 0, fbWidth, fbHeight);
    printPendingGLError("GLViewImpl::initWindow", __LINE__);
    return true;
}

GLFWwindow* GLViewImpl::createWindow(const std::string& viewName, int width, int height, ContextAPI api,
                                     bool quiet) {
    const SurfaceFormat format = surfaceFormatFor(s_pixelFormat, s_depthFormat, s_requestedSamples);
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    // On X11 the native API is GLX, which needs GLX_EXT_create_context_es2_profile
    // for an ES context; GLFW refuses the window when the server lacks it.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, api == ContextAPI::EGL ? GLFW_EGL_CONTEXT_API : GLFW_NATIVE_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RED_BITS, format.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, format.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, format.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, format.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, format.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, format.stencilBits);
    glfwWindowHint(GLFW_SAMPLES, format.samples);
    // The player and the window manager resize, maximise and tile the
    // window; the view fits the game's design area to each new size
    // (resizeSurface).
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glViewImplQuietErrors = quiet;
    GLFWwindow* window = glfwCreateWindow(width, height, viewName.c_str(), nullptr, nullptr);
    glViewImplQuietErrors = false;
    return window;
}

GLViewImpl::~GLViewImpl() {
    stopRenderThread();
    _renderer.reset();
    if (_window) {
        glfwDestroyWindow(_window);
        _window = nullptr;
        --glViewImplLiveWindows;
        glViewImplReleaseGLFW();
    }
}

void GLViewImpl::end() {
    // Ends the frames and the surface. The director drops its reference to
    // the view right after, which frees it.
    FrameClock::destroy();
    _ended = true;
    stopRenderThread();
    _renderer.reset();
    if (_window) {
        glfwDestroyWindow(_window);
        _window = nullptr;
        --glViewImplLiveWindows;
        glViewImplReleaseGLFW();
    }
}

bool GLViewImpl::isOpenGLReady() { return _renderer != nullptr || _window != nullptr; }

bool GLViewImpl::makeCurrent() {
    // The render thread holds the context; calls made here reach it.
    if (_renderThread) return true;
    if (_renderer) return _renderer->makeCurrent();
    if (_window) {
        if (glfwGetCurrentContext() != _window) glfwMakeContextCurrent(_window);
        return true;
    }
    return false;
}

void GLViewImpl::swapBuffers() {
    if (_framePresentHandler) _framePresentHandler(*this);
    EGLRenderer* renderer = _renderer.get();
    GLFWwindow* window = _window;
    auto present = [renderer, window] {
        if (renderer) {
            renderer->swapBuffers();
        } else if (window && !xdisplaywatch::windowLost()) {
            // A gone window is not shown; an EGL surface's swap on a broken
            // connection may not even return.
            glfwSwapBuffers(window);
        }
    };
    if (!_renderThread) {
        present();
        return;
    }
    // The frame is presented once the thread has drawn it; the caller may
    // run one frame ahead of it.
    _renderThread->post(present);
    _renderThread->endFrame(1);
}

bool GLViewImpl::windowShouldClose() {
    if (!_window) return false;
    noteWindowLoss();
    return _windowLost || glfwWindowShouldClose(_window) == GLFW_TRUE;
}

void GLViewImpl::pollEvents() {
    if (!_window) return;
    // Before the poll, which is where the X errors of the last frame's
    // requests come in.
    xdisplaywatch::watch(_window);
    glfwPollEvents();
    noteWindowLoss();
}

void GLViewImpl::noteWindowLoss() {
    if (_windowLost || !xdisplaywatch::windowLost()) return;
    _windowLost = true;
    log("GL view: the window went away (%s); the game ends", xdisplaywatch::lossReason());
}

bool GLViewImpl::setContentScaleFactor(float scaleFactor) {
    _scaleX = _scaleY = scaleFactor;
    return true;
}

void* GLViewImpl::getEAGLView() const { return _window; }

void GLViewImpl::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    if (width == 0.0f || height == 0.0f) return;
    // Kept as asked: the fixed-width and fixed-height policies widen one
    // side to the frame, and a later refit starts from the game's size.
    _requestedDesignSize = Size(width, height);
    GLView::setDesignResolutionSize(width, height, resolutionPolicy);
}

void GLViewImpl::resizeSurface(int width, int height) {
    // A headless pbuffer keeps its size; a minimised window reports 0 × 0,
    // with nothing to fit.
    if (!_window || width <= 0 || height <= 0) return;
    const Size surface(static_cast<float>(width), static_cast<float>(height));
    if (surface.equals(_surfaceSize)) return;
    _surfaceSize = surface;
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(_window, &windowWidth, &windowHeight);
    if (windowWidth > 0) _contentScaleFactor = surface.width / static_cast<float>(windowWidth);
    // The game's design area is fitted into the new frame by its own policy
    // (no policy stretches it), so the picture fills the window as it did
    // and input maps through the same viewport the picture is drawn with.
    const Size design = _requestedDesignSize;
    GLView::setFrameSize(surface.width, surface.height);
    GLView::setDesignResolutionSize(design.width, design.height, _resolutionPolicy);
}

// ---------------------------------------------------------------- touches

void GLViewImpl::reportTouches(TouchPhase phase, int num, const intptr_t ids[], const float xs[], const float ys[],
                               const float forces[], const float maxForces[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    Director* director = Director::peekInstance();
    GLView* target = director ? director->getOpenGLView() : nullptr;
    if (!target) target = this;
    // The GL view takes at most ten touches per call; larger sets go in turns.
    for (int first = 0; first < num; first += kGLViewImplMaxTouchesPerCall) {
        const int count = std::min(kGLViewImplMaxTouchesPerCall, num - first);
        intptr_t idBuffer[kGLViewImplMaxTouchesPerCall] = {0};
        float xBuffer[kGLViewImplMaxTouchesPerCall] = {0};
        float yBuffer[kGLViewImplMaxTouchesPerCall] = {0};
        float forceBuffer[kGLViewImplMaxTouchesPerCall] = {0};
        float maxForceBuffer[kGLViewImplMaxTouchesPerCall] = {0};
        for (int i = 0; i < count; ++i) {
            idBuffer[i] = ids[first + i];
            xBuffer[i] = xs[first + i];
            yBuffer[i] = ys[first + i];
            forceBuffer[i] = forces ? forces[first + i] : 0.0f;
            maxForceBuffer[i] = maxForces ? maxForces[first + i] : 0.0f;
        }
        switch (phase) {
            case TouchPhase::BEGAN:
                target->handleTouchesBegin(count, idBuffer, xBuffer, yBuffer);
                break;
            case TouchPhase::MOVED:
                target->handleTouchesMove(count, idBuffer, xBuffer, yBuffer, forceBuffer, maxForceBuffer);
                break;
            case TouchPhase::ENDED:
                target->handleTouchesEnd(count, idBuffer, xBuffer, yBuffer);
                break;
            case TouchPhase::CANCELLED:
                target->handleTouchesCancel(count, idBuffer, xBuffer, yBuffer);
                break;
        }
    }
}

void GLViewImpl::injectTouches(TouchPhase phase, int num, const intptr_t ids[], const float xs[], const float ys[],
                               const float forces[], const float maxForces[]) {
    reportTouches(phase, num, ids, xs, ys, forces, maxForces);
}

Vec2 GLViewImpl::surfacePointFromWindow(double x, double y) const {
    Size windowSize = _surfaceSize;
    if (_window) {
        int w = 0;
        int h = 0;
        glfwGetWindowSize(_window, &w, &h);
        windowSize = Size(static_cast<float>(w), static_cast<float>(h));
    }
    return convertPointFromViewToSurface(Vec2(static_cast<float>(x), static_cast<float>(y)), windowSize,
                                         _surfaceSize);
}

void GLViewImpl::dispatchMouse(int type, int button, const Vec2& surfacePoint, float scrollX, float scrollY) {
    Director* director = Director::peekInstance();
    EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (!dispatcher) return;
    EventMouse event(static_cast<EventMouse::MouseEventType>(type));
    // The same view coordinates a touch at this pixel has, so getLocation
    // gives the point a touch there would. The previous point is the last
    // mouse event's (the first one's own point: no move yet), converted now,
    // so that a delta spans the pointer's path under the current fit.
    const Vec2 previousPixel = _lastMousePointKnown ? _lastMousePoint : surfacePoint;
    _lastMousePoint = surfacePoint;
    _lastMousePointKnown = true;
    const Vec2 previous = touchLocationInDesign(previousPixel.x, previousPixel.y, _viewPortRect, _scaleX, _scaleY);
    const Vec2 p = touchLocationInDesign(surfacePoint.x, surfacePoint.y, _viewPortRect, _scaleX, _scaleY);
    event.setCursorPosition(previous.x, previous.y);
    event.setCursorPosition(p.x, p.y);
    event.setMouseButton(button);
    event.setScrollData(scrollX, scrollY);
    dispatcher->dispatchEvent(&event);
}

int GLViewImpl::heldMouseButton() const {
    // A move names the button held, the left one first, as the press did.
    for (int button = 0; button < kMouseButtonsTracked; ++button) {
        if (_mouseButtonsHeld & (1u << button)) return button;
    }
    return -1;
}

void GLViewImpl::injectMouseButton(int button, int action, double x, double y) {
    if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
    const Vec2 p = surfacePointFromWindow(x, y);
    if (button == GLFW_MOUSE_BUTTON_1) {
        const intptr_t id = kGLViewImplMouseTouchId;
        if (action == GLFW_PRESS && !_mouseDown) {
            _mouseDown = true;
            reportTouches(TouchPhase::BEGAN, 1, &id, &p.x, &p.y, nullptr, nullptr);
        } else if (action == GLFW_RELEASE && _mouseDown) {
            _mouseDown = false;
            reportTouches(TouchPhase::ENDED, 1, &id, &p.x, &p.y, nullptr, nullptr);
        }
    }
    if (button >= 0 && button < kMouseButtonsTracked) {
        if (action == GLFW_PRESS)
            _mouseButtonsHeld |= 1u << button;
        else
            _mouseButtonsHeld &= ~(1u << button);
    }
    const auto type = action == GLFW_PRESS ? EventMouse::MouseEventType::MOUSE_DOWN : EventMouse::MouseEventType::MOUSE_UP;
    dispatchMouse(static_cast<int>(type), button, p, 0.0f, 0.0f);
}

void GLViewImpl::injectCursorPosition(double x, double y) {
    const Vec2 p = surfacePointFromWindow(x, y);
    if (_mouseDown) {
        const intptr_t id = kGLViewImplMouseTouchId;
        reportTouches(TouchPhase::MOVED, 1, &id, &p.x, &p.y, nullptr, nullptr);
    }
    dispatchMouse(static_cast<int>(EventMouse::MouseEventType::MOUSE_MOVE), heldMouseButton(), p, 0.0f, 0.0f);
}

void GLViewImpl::injectScroll(double offsetX, double offsetY, double x, double y) {
    // The wheel turned towards the user (GLFW's negative y) gives a positive
    // scroll y: the content is to move up, as a page scrolled down does.
    dispatchMouse(static_cast<int>(EventMouse::MouseEventType::MOUSE_SCROLL), heldMouseButton(),
                  surfacePointFromWindow(x, y), static_cast<float>(offsetX),
                  offsetY == 0 ? 0.0f : static_cast<float>(-offsetY));
}

Vec2 GLViewImpl::cursorOfEvent(GLFWwindow* window) {
    // Where the last move put the cursor: GLFW's own query asks the X server
    // for the pointer now, which may be past moves still queued behind this
    // event.
    if (!_cursorKnown) {
        double x = 0;
        double y = 0;
        glfwGetCursorPos(window, &x, &y);
        _cursor = Vec2(static_cast<float>(x), static_cast<float>(y));
        _cursorKnown = true;
    }
    return _cursor;
}

void GLViewImpl::onGLFWMouseButton(GLFWwindow* window, int button, int action, int mods) {
    GLViewImpl* view = glViewImplFromWindow(window);
    if (!view) return;
    const Vec2 cursor = view->cursorOfEvent(window);
    view->injectMouseButton(button, action, cursor.x, cursor.y);
}

void GLViewImpl::onGLFWCursorPosition(GLFWwindow* window, double x, double y) {
    GLViewImpl* view = glViewImplFromWindow(window);
    if (!view) return;
    view->_cursor = Vec2(static_cast<float>(x), static_cast<float>(y));
    view->_cursorKnown = true;
    view->injectCursorPosition(x, y);
}

void GLViewImpl::onGLFWScroll(GLFWwindow* window, double offsetX, double offsetY) {
    GLViewImpl* view = glViewImplFromWindow(window);
    if (!view) return;
    const Vec2 cursor = view->cursorOfEvent(window);
    view->injectScroll(offsetX, offsetY, cursor.x, cursor.y);
}

// ---------------------------------------------------------------- keyboard and text

void GLViewImpl::injectKey(int key, int action) {
    if (action != GLFW_PRESS && action != GLFW_REPEAT && action != GLFW_RELEASE) return;
    // Keyboard listeners see every key with a code, once down and once up: a
    // held key's repeats are no new presses. Text editing keeps them, so a
    // held backspace goes on deleting.
    const EventKeyboard::KeyCode code = keyCodeFromGLFW(key);
    if (code != EventKeyboard::KeyCode::KEY_NONE && action != GLFW_REPEAT) {
        if (Director* director = Director::peekInstance()) {
            EventKeyboard event(code, action != GLFW_RELEASE);
            director->getEventDispatcher()->dispatchEvent(&event);
        }
    }
    if (action == GLFW_RELEASE) return;
    switch (key) {
        case GLFW_KEY_BACKSPACE:
            deleteBackward();
            break;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            insertText("\n");
            break;
        default:
            break;
    }
}

void GLViewImpl::injectCharacter(uint32_t codePoint) { insertText(utf8FromCodePoint(codePoint)); }

void GLViewImpl::onGLFWKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    if (GLViewImpl* view = glViewImplFromWindow(window)) view->injectKey(key, action);
}

void GLViewImpl::onGLFWCharacter(GLFWwindow* window, unsigned int codePoint) {
    if (GLViewImpl* view = glViewImplFromWindow(window)) view->injectCharacter(codePoint);
}

void GLViewImpl::onGLFWFramebufferSize(GLFWwindow* window, int width, int height) {
    if (GLViewImpl* view = glViewImplFromWindow(window)) view->resizeSurface(width, height);
}

void GLViewImpl::onGLFWIconify(GLFWwindow* window, int iconified) {
    if (GLViewImpl* view = glViewImplFromWindow(window)) view->injectIconify(iconified != 0);
}

void GLViewImpl::injectIconify(bool iconified) {
    FrameClock* clock = FrameClock::peekFrameClock();
    Application* app = Application::getInstance();
    if (iconified) {
        if (clock) clock->appDidBecomeInactive();
        if (app) app->applicationDidEnterBackground();
    } else {
        if (app) app->applicationWillEnterForeground();
        if (clock) clock->appDidBecomeActive();
    }
}

void GLViewImpl::insertText(const std::string& utf8) {
    _markedText.clear();
    if (!_keyboardOpen || utf8.empty()) return;
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8.data(), utf8.size());
}

void GLViewImpl::deleteBackward() {
    _markedText.clear();
    if (!_keyboardOpen) return;
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void GLViewImpl::setMarkedText(const std::string& utf8) {
    if (utf8 != _markedText) _markedText = utf8;
}

void GLViewImpl::unmarkText() {
    if (_markedText.empty()) return;
    const std::string text = _markedText;
    _markedText.clear();
    if (_keyboardOpen) IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
}

void GLViewImpl::setIMEKeyboardState(bool open) {
    // Becoming (or leaving) the text client drops provisional text.
    _markedText.clear();
    if (open == _keyboardOpen) return;
    _keyboardOpen = open;
    dispatchKeyboardShowOrHide(open);
}

void GLViewImpl::dispatchKeyboardShowOrHide(bool show) {
    // A physical keyboard covers nothing: the delegates get a keyboard of
    // height 0 along the bottom edge, so their show/hide handling still runs.
    const float cs = _contentScaleFactor > 0 ? _contentScaleFactor : 1.0f;
    const Size viewSize(_surfaceSize.width / cs, _surfaceSize.height / cs);
    const Rect frame(0, viewSize.height, viewSize.width, 0);
    KeyboardViewGeometry geometry;
    geometry.viewSize = viewSize;
    geometry.orientation = InterfaceOrientation::PORTRAIT;
    geometry.contentScaleFactor = cs;
    geometry.viewportY = _viewPortRect.origin.y;
    geometry.scaleX = _scaleX;
    geometry.scaleY = _scaleY;
    KeyboardNotificationInfo info = keyboardInfoInDesignUnits(frame, frame, 0.0f, geometry);
    IMEDispatcher* dispatcher = IMEDispatcher::sharedDispatcher();
    if (show) {
        dispatcher->dispatchKeyboardWillShow(info);
        dispatcher->dispatchKeyboardDidShow(info);
        _caretRect = caretRectAfterKeyboardShow(info.end, viewSize.height, kGLViewImplSmallSystemFontSize);
        _keyboardShown = true;
    } else {
        dispatcher->dispatchKeyboardWillHide(info);
        _caretRect = Rect(0, 0, 0, 0);
        dispatcher->dispatchKeyboardDidHide(info);
        _keyboardShown = false;
    }
}

// ---------------------------------------------------------------- capture

std::vector<uint8_t> GLViewImpl::readPixels() {
    if (!makeCurrent()) return {};
    return readFramebufferRGBA(static_cast<int>(_surfaceSize.width), static_cast<int>(_surfaceSize.height));
}

bool GLViewImpl::saveFrameToPNG(const std::string& path, std::string* error) {
    std::vector<uint8_t> pixels = readPixels();
    makeOpaque(&pixels);
    if (pixels.empty()) {
        if (error) *error = "the view has no surface";
        return false;
    }
    return writePNGFile(path, static_cast<int>(_surfaceSize.width), static_cast<int>(_surfaceSize.height), pixels,
                        error);
}

}  // namespace mosaic
