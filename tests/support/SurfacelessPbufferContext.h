#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace mosaic {
namespace testing {

// What any program on this stack starts from, without the engine: a
// surfaceless EGL display, an RGBA8 D24S8 GLES2 context (the shell's
// formats) and a pbuffer of the frame's size, current on this thread. Ends
// them on destruction; the display stays initialised for whoever comes next
// unless end(true) terminates it. Shared by the GL tests and the frame
// benchmarks' engine-free programs.
class SurfacelessPbufferContext {
public:
    bool make(int width, int height, std::string* error) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return fail(error, "no eglGetPlatformDisplayEXT");
        _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, nullptr, nullptr))
            return fail(error, "no surfaceless display");
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                           EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(_display, configAttributes, &config, 1, &count) || count < 1)
            return fail(error, "no RGBA8 D24S8 config");
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        _context = eglCreateContext(_display, config, EGL_NO_CONTEXT, contextAttributes);
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        _surface = eglCreatePbufferSurface(_display, config, surfaceAttributes);
        if (_context == EGL_NO_CONTEXT || _surface == EGL_NO_SURFACE ||
            !eglMakeCurrent(_display, _surface, _surface, _context))
            return fail(error, "cannot make the context current");
        return true;
    }
    void swap() { eglSwapBuffers(_display, _surface); }
    // Makes the context current on the calling thread, or leaves the calling
    // thread without it (so that another thread can take it).
    bool makeCurrent() { return eglMakeCurrent(_display, _surface, _surface, _context) == EGL_TRUE; }
    bool releaseCurrent() {
        return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
    }
    // Releases the context and the pbuffer, and the display too when asked.
    void end(bool terminateDisplay) {
        if (_display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_surface != EGL_NO_SURFACE) eglDestroySurface(_display, _surface);
        if (_context != EGL_NO_CONTEXT) eglDestroyContext(_display, _context);
        if (terminateDisplay) eglTerminate(_display);
        _display = EGL_NO_DISPLAY;
        _context = EGL_NO_CONTEXT;
        _surface = EGL_NO_SURFACE;
    }
    ~SurfacelessPbufferContext() { end(false); }
    SurfacelessPbufferContext() = default;
    SurfacelessPbufferContext(const SurfacelessPbufferContext&) = delete;
    SurfacelessPbufferContext& operator=(const SurfacelessPbufferContext&) = delete;

private:
    static bool fail(std::string* error, const char* what) {
        *error = what;
        return false;
    }
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLContext _context = EGL_NO_CONTEXT;
    EGLSurface _surface = EGL_NO_SURFACE;
};

}  // namespace testing
}  // namespace mosaic
