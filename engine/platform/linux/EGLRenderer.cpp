/*
 * Gives a process an OpenGL ES 2.0 context that draws into an off-screen pbuffer, with no window
 * system. The EGL display is started once per process and shared through a mutex-guarded future,
 * whether a background thread or the first caller starts it. createHeadless turns a SurfaceFormat
 * into an EGL config, makes the context and pbuffer from it and leaves them current on the calling
 * thread. Where fence syncs are available, swapBuffers then queues a fence per frame and waits on
 * older ones. A renderer owns its context, surface and fences, but not the display.
 */
#include "engine/platform/linux/EGLRenderer.h"

#include <EGL/eglext.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>

namespace mosaic {

// GL_RGB565 with GL_DEPTH_COMPONENT16 and samples -1 gives 5/6/5/0 colour bits, 16 depth bits, no
// stencil and 0 samples: a negative count means no multisampling.
SurfaceFormat surfaceFormatFor(GLenum pixelFormat, GLenum depthFormat, int samples) {
    SurfaceFormat format;
    if (pixelFormat == GL_RGB565) {
        format.redBits = 5;
        format.greenBits = 6;
        format.blueBits = 5;
        format.alphaBits = 0;
    } else {
        format.redBits = format.greenBits = format.blueBits = format.alphaBits = 8;
    }
    if (depthFormat == 0) {
        format.depthBits = 0;
        format.stencilBits = 0;
    } else if (depthFormat == GL_DEPTH24_STENCIL8_OES) {
        format.depthBits = 24;
        format.stencilBits = 8;
    } else {
        format.depthBits = 16;
        format.stencilBits = 0;
    }
    format.samples = samples > 0 ? samples : 0;
    return format;
}

// EGL treats these sizes as minimums, so the config found may have more bits than the format
// names.
std::vector<EGLint> eglPbufferConfigAttributes(const SurfaceFormat& format) {
    std::vector<EGLint> attributes = {
        EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,    EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE,        format.redBits,     EGL_GREEN_SIZE,      format.greenBits,
        EGL_BLUE_SIZE,       format.blueBits,    EGL_ALPHA_SIZE,      format.alphaBits,
        EGL_DEPTH_SIZE,      format.depthBits,   EGL_STENCIL_SIZE,    format.stencilBits,
    };
    if (format.samples > 0) {
        attributes.insert(attributes.end(), {EGL_SAMPLE_BUFFERS, 1, EGL_SAMPLES, format.samples});
    }
    // eglChooseConfig reads up to EGL_NONE, so this has to stay the last element, after the
    // optional sample pair.
    attributes.push_back(EGL_NONE);
    return attributes;
}

// glGetError also clears the error it returns, so a later check does not see this one again. Needs
// a current context.
void printPendingGLError(const char* where, int line) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    std::printf("OpenGL error 0x%04X in %s %d\n", static_cast<unsigned int>(error), where, line);
    std::fflush(stdout);
}

namespace {

EGLDisplay initializeSurfacelessDisplay() {
    // An extension entry point has to be looked up at run time; a null result means this EGL has
    // no platform displays to offer.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        std::printf("headless view: eglGetPlatformDisplayEXT is missing\n");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        std::printf("headless view: no surfaceless EGL display\n");
        return EGL_NO_DISPLAY;
    }
    return display;
}

std::mutex surfacelessDisplayMutex;
// Set once and kept: the surfaceless display is one per process and may
// serve several contexts, so it stays initialised.
std::shared_future<EGLDisplay> surfacelessDisplayStart;

// The display's one initialisation: on a thread of its own (async), or by
// the first caller that waits for it (deferred).
std::shared_future<EGLDisplay> surfacelessDisplayStartOnce(std::launch policy) {
    std::lock_guard<std::mutex> lock(surfacelessDisplayMutex);
    if (!surfacelessDisplayStart.valid())
        surfacelessDisplayStart = std::async(policy, initializeSurfacelessDisplay).share();
    return surfacelessDisplayStart;
}

}  // namespace

// The returned future can be dropped without blocking only because surfacelessDisplayStart keeps
// another reference: the last reference to a std::async future waits for its thread.
void EGLRenderer::initializeDisplayInBackground() { surfacelessDisplayStartOnce(std::launch::async); }

void EGLRenderer::awaitDisplayInBackground() {
    std::shared_future<EGLDisplay> start;
    {
        // Copies the future under the lock and waits outside it, so other threads can still reach
        // the display start meanwhile.
        std::lock_guard<std::mutex> lock(surfacelessDisplayMutex);
        start = surfacelessDisplayStart;
    }
    if (start.valid()) start.wait();
}

EGLDisplay EGLRenderer::surfacelessDisplay() {
    const std::shared_future<EGLDisplay> start = surfacelessDisplayStartOnce(std::launch::deferred);
    // Runs the initialisation here if it was deferred, or waits for the background thread. A
    // failure is remembered too: later calls get EGL_NO_DISPLAY without a new attempt.
    const EGLDisplay display = start.get();
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    // Someone may have terminated it since (eglTerminate is process-wide);
    // on a display already initialised this returns at once.
    if (!eglInitialize(display, nullptr, nullptr)) {
        std::printf("headless view: the surfaceless EGL display cannot be initialised again\n");
        return EGL_NO_DISPLAY;
    }
    return display;
}

std::unique_ptr<EGLRenderer> EGLRenderer::createHeadless(const SurfaceFormat& requested, int width, int height) {
    if (width <= 0 || height <= 0) {
        std::printf("headless view: bad size %dx%d\n", width, height);
        return nullptr;
    }
    const EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;
    // The constructor is private, so std::make_unique cannot be used. From here each early return
    // destroys the renderer, and its destructor releases whatever was created so far.
    std::unique_ptr<EGLRenderer> renderer(new EGLRenderer());
    renderer->_display = display;

    // Ask for the samples wanted, then settle for fewer down to none.
    SurfaceFormat format = requested;
    EGLConfig config = nullptr;
    EGLint count = 0;
    for (;;) {
        const std::vector<EGLint> attributes = eglPbufferConfigAttributes(format);
        // eglChooseConfig can succeed with no match, so the count has to be checked as well as the
        // result.
        if (eglChooseConfig(renderer->_display, attributes.data(), &config, 1, &count) && count > 0) break;
        if (format.samples <= 0) {
            std::printf("headless view: no EGL config for R%dG%dB%dA%d D%dS%d\n", format.redBits, format.greenBits,
                        format.blueBits, format.alphaBits, format.depthBits, format.stencilBits);
            return nullptr;
        }
        // Halves the request until a config matches: 8 goes to 4, 2, then 0, and 6 goes to 3, then
        // 0. One sample is no multisampling, so 1 becomes 0, and a failure at 0 ends the loop
        // above.
        format.samples = format.samples > 1 ? format.samples / 2 : 0;
        if (format.samples == 1) format.samples = 0;
    }
    EGLint samples = 0;
    eglGetConfigAttrib(renderer->_display, config, EGL_SAMPLES, &samples);
    // The config may carry more samples than asked for. _samplesToUse holds what it really has,
    // while _format.samples holds the request that was met.
    renderer->_samplesToUse = samples;
    renderer->_config = config;
    renderer->_format = format;

    // The bound API is per-thread state and decides which kind of context eglCreateContext makes.
    eglBindAPI(EGL_OPENGL_ES_API);
    // Without the version attribute EGL would create an OpenGL ES 1 context.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    renderer->_context = eglCreateContext(renderer->_display, config, EGL_NO_CONTEXT, contextAttributes);
    if (renderer->_context == EGL_NO_CONTEXT) {
        std::printf("headless view: cannot create a GLES2 context (EGL 0x%04X)\n",
                    static_cast<unsigned int>(eglGetError()));
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    renderer->_surface = eglCreatePbufferSurface(renderer->_display, config, surfaceAttributes);
    if (renderer->_surface == EGL_NO_SURFACE || !renderer->makeCurrent()) {
        std::printf("headless view: cannot make a %dx%d pbuffer current (EGL 0x%04X)\n", width, height,
                    static_cast<unsigned int>(eglGetError()));
        return nullptr;
    }
    renderer->_backingWidth = width;
    renderer->_backingHeight = height;
    const char* extensions = eglQueryString(renderer->_display, EGL_EXTENSIONS);
    // eglGetProcAddress may return a pointer even for a function the display does not support, so
    // the extension string decides. Otherwise the three pointers stay null and swapBuffers skips
    // its fences.
    if (extensions && std::strstr(extensions, "EGL_KHR_fence_sync")) {
        renderer->_createSync = reinterpret_cast<void*>(eglGetProcAddress("eglCreateSyncKHR"));
        renderer->_clientWaitSync = reinterpret_cast<void*>(eglGetProcAddress("eglClientWaitSyncKHR"));
        renderer->_destroySync = reinterpret_cast<void*>(eglGetProcAddress("eglDestroySyncKHR"));
    }
    glViewport(0, 0, width, height);
    printPendingGLError("EGLRenderer::createHeadless", __LINE__);
    return renderer;
}

// Also runs on a renderer that createHeadless gave up half way, hence the check before each handle
// is destroyed. The context is first released if it is current on this thread, since EGL puts off
// destroying a current context or surface.
EGLRenderer::~EGLRenderer() {
    if (_display == EGL_NO_DISPLAY) return;
    auto destroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(_destroySync);
    for (size_t i = 0; i < _heldFences; ++i) {
        void* fence = _frameFences[(_firstFence + i) % kFenceRing];
        if (destroySync) destroySync(_display, static_cast<EGLSyncKHR>(fence));
    }
    _heldFences = 0;
    _pendingFences = 0;
    if (eglGetCurrentContext() == _context) {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (_surface != EGL_NO_SURFACE) eglDestroySurface(_display, _surface);
    if (_context != EGL_NO_CONTEXT) eglDestroyContext(_display, _context);
    // The surfaceless display is one per process and may serve other
    // contexts, so it stays initialised.
}

bool EGLRenderer::makeCurrent() {
    if (_context == EGL_NO_CONTEXT || _surface == EGL_NO_SURFACE) return false;
    // Skips a needless eglMakeCurrent, which would flush the context. The surface is compared too,
    // because the context alone does not tell where drawing goes.
    if (eglGetCurrentContext() == _context && eglGetCurrentSurface(EGL_DRAW) == _surface) return true;
    return eglMakeCurrent(_display, _surface, _surface, _context) == EGL_TRUE;
}

bool EGLRenderer::releaseCurrent() {
    // Another context, or none, is current on this thread: it is left alone and that counts as
    // success.
    if (eglGetCurrentContext() != _context) return true;
    return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

// The context must be current on the calling thread, because the fence goes into the current
// context's command stream. The result tells only whether the swap worked; a fence that could not
// be made just leaves this frame uncounted.
bool EGLRenderer::swapBuffers() {
    if (_surface == EGL_NO_SURFACE) return false;
    const bool swapped = eglSwapBuffers(_display, _surface) == EGL_TRUE;
    auto createSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(_createSync);
    auto clientWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(_clientWaitSync);
    auto destroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(_destroySync);
    if (!createSync || !clientWaitSync || !destroySync) return swapped;
    EGLSyncKHR fence = createSync(_display, EGL_SYNC_FENCE_KHR, nullptr);
    if (fence != EGL_NO_SYNC_KHR) {
        // There is always a free slot: on entry at most 2 fences are pending and 8 finished, so
        // this one is at most the 11th in a ring of 11.
        _frameFences[(_firstFence + _heldFences++) % kFenceRing] = fence;
        ++_pendingFences;
    }
    while (_pendingFences > kMaxFramesInFlight) {
        // Pending fences sit at the end of the held ones. With _firstFence 0, 11 held and 3
        // pending, the oldest pending one is in slot 8.
        const size_t oldestPending = (_firstFence + _heldFences - _pendingFences) % kFenceRing;
        // The flush bit matters: a fence still sitting in an unsubmitted command queue would never
        // signal, and this wait has no timeout.
        clientWaitSync(_display, static_cast<EGLSyncKHR>(_frameFences[oldestPending]),
                       EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
        --_pendingFences;
    }
    // With 11 held and 2 pending, 9 are finished, so the oldest is destroyed and 8 remain.
    while (_heldFences - _pendingFences > kFramesBeforeFenceRelease) {
        destroySync(_display, static_cast<EGLSyncKHR>(_frameFences[_firstFence]));
        _firstFence = (_firstFence + 1) % kFenceRing;
        --_heldFences;
    }
    return swapped;
}

// On success the context is current on the calling thread with the new pbuffer, whose contents
// start undefined: nothing is copied from the old one. An unchanged size returns early and does
// not touch what is current.
bool EGLRenderer::resize(int width, int height) {
    if (width <= 0 || height <= 0 || _context == EGL_NO_CONTEXT) return false;
    if (width == _backingWidth && height == _backingHeight) return true;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(_display, _config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) return false;
    if (!eglMakeCurrent(_display, surface, surface, _context)) {
        eglDestroySurface(_display, surface);
        return false;
    }
    // Only now is the old pbuffer given up; until the new one is current, a failure leaves
    // _surface and the backing size as they were.
    eglDestroySurface(_display, _surface);
    _surface = surface;
    _backingWidth = width;
    _backingHeight = height;
    return true;
}

}  // namespace mosaic
