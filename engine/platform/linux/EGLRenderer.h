#pragma once

#include <EGL/egl.h>
#include "engine/platform/GLCalls.h"

#include <memory>
#include <vector>

namespace mosaic {

// Bit depths of a drawing surface, as EGL and GLFW take them.
struct SurfaceFormat {
    int redBits = 5;
    int greenBits = 6;
    int blueBits = 5;
    int alphaBits = 0;
    int depthBits = 16;
    int stencilBits = 0;
    int samples = 0;
};

// The surface format of a GL colour format (GL_RGB565 or GL_RGBA8_OES) and a
// depth format (0, GL_DEPTH_COMPONENT16, GL_DEPTH24_STENCIL8_OES); other colour
// formats count as RGBA8, other depth formats as 16-bit depth.
SurfaceFormat surfaceFormatFor(GLenum pixelFormat, GLenum depthFormat, int samples);

// The eglChooseConfig attribute list for a GLES2 pbuffer of that format.
std::vector<EGLint> eglPbufferConfigAttributes(const SurfaceFormat& format);

// Prints a pending GL error as the engine reports them after set-up.
void printPendingGLError(const char* where, int line);

// The OpenGL ES 2.0 context of the headless view, on Mesa's surfaceless EGL
// platform, with a pbuffer of the view's size as frame buffer 0. Stands where
// the window system's context and render buffers stand for a window.
class EGLRenderer {
public:
    // Null (with the reason printed) when no GLES2 context can be had.
    // Multisampling asks for `format.samples` and settles for the most the
    // driver offers.
    static std::unique_ptr<EGLRenderer> createHeadless(const SurfaceFormat& format, int width, int height);

    // Loading and starting the driver is most of what a headless context
    // costs. This starts it on a thread of its own, so that start-up can do
    // other work meanwhile; createHeadless waits for it. Later calls do
    // nothing.
    static void initializeDisplayInBackground();
    // The process's surfaceless display, initialised (waiting for the
    // background start if one runs); EGL_NO_DISPLAY when the driver has none.
    static EGLDisplay surfacelessDisplay();
    // Waits until a background start has finished (nothing when none was
    // started): a process that ends without making a view must not exit
    // while that thread is inside the driver's loading (exit then freed
    // what the thread used, or waited on the loader's lock it held).
    static void awaitDisplayInBackground();

    ~EGLRenderer();
    EGLRenderer(const EGLRenderer&) = delete;
    EGLRenderer& operator=(const EGLRenderer&) = delete;

    bool makeCurrent();
    // Leaves the calling thread without the context (so another can take it).
    bool releaseCurrent();
    // Presents the frame, then waits until the rasteriser has finished the
    // frame before the last one: at most two frames are in flight, so a long
    // run neither queues work without bound nor measures only submission.
    bool swapBuffers();
    // Frames submitted whose drawing may not have finished yet (at most 2).
    size_t framesInFlight() const { return _pendingFences; }
    static constexpr size_t kMaxFramesInFlight = 2;
    // A finished frame's fence is destroyed this many frames after its wait
    // returned: the wait may see the fence signalled while the software
    // rasteriser's last thread still holds the fence's lock to wake its
    // waiters, and a fence destroyed at once is then written after it is
    // freed (the heap of every thread sharing the arena damaged).
    static constexpr size_t kFramesBeforeFenceRelease = 8;
    // Fences whose wait returned and that are not destroyed yet.
    size_t fencesAwaitingRelease() const { return _heldFences - _pendingFences; }
    // Replaces the pbuffer with one of the new size; false keeps the old one.
    bool resize(int width, int height);

    int getBackingWidth() const { return _backingWidth; }
    int getBackingHeight() const { return _backingHeight; }
    int getSamplesToUse() const { return _samplesToUse; }
    const SurfaceFormat& getFormat() const { return _format; }
    EGLDisplay getDisplay() const { return _display; }
    EGLContext getContext() const { return _context; }

private:
    EGLRenderer() = default;

    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLConfig _config = nullptr;
    EGLContext _context = EGL_NO_CONTEXT;
    EGLSurface _surface = EGL_NO_SURFACE;
    SurfaceFormat _format;
    int _backingWidth = 0;
    int _backingHeight = 0;
    int _samplesToUse = 0;
    // EGL_KHR_fence_sync; without it frames are not throttled.
    void* _createSync = nullptr;
    void* _clientWaitSync = nullptr;
    void* _destroySync = nullptr;
    // The fences held, oldest at _firstFence: first the finished frames'
    // awaiting release, then the pending frames'. A fixed ring, so a frame
    // allocates nothing here.
    static constexpr size_t kFenceRing = kMaxFramesInFlight + kFramesBeforeFenceRelease + 1;
    void* _frameFences[kFenceRing] = {};
    size_t _firstFence = 0;
    size_t _heldFences = 0;
    size_t _pendingFences = 0;
};

}  // namespace mosaic
