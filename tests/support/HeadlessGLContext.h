#pragma once
// A current OpenGL ES 2.0 context on Mesa's surfaceless EGL platform, for
// tests that exercise GL code without a GL view. Without a context the test
// skips (fails in CI, see GLAvailability.h).

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "support/GLAvailability.h"

#include <string>
#include <vector>

namespace mosaic {
namespace testing {

class HeadlessGLContext {
public:
    HeadlessGLContext(int width = 64, int height = 64) : _width(width), _height(height) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) { fail("eglGetPlatformDisplayEXT missing"); return; }
        _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, nullptr, nullptr))
            { fail("no surfaceless EGL display"); return; }
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                           EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                           EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(_display, configAttributes, &config, 1, &count) || count < 1)
            { fail("no RGBA8/D24S8 pbuffer config"); return; }
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        _context = eglCreateContext(_display, config, EGL_NO_CONTEXT, contextAttributes);
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        _surface = eglCreatePbufferSurface(_display, config, surfaceAttributes);
        if (_context == EGL_NO_CONTEXT || _surface == EGL_NO_SURFACE ||
            !eglMakeCurrent(_display, _surface, _surface, _context))
            { fail("cannot make a GLES2 context current"); return; }
        glViewport(0, 0, width, height);
        _ok = true;
    }
    ~HeadlessGLContext() {
        if (_display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_surface != EGL_NO_SURFACE) eglDestroySurface(_display, _surface);
        if (_context != EGL_NO_CONTEXT) eglDestroyContext(_display, _context);
        eglTerminate(_display);
    }
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }
    int width() const { return _width; }
    int height() const { return _height; }

    // RGBA bytes of the whole surface, bottom row first (as GL reads them).
    std::vector<unsigned char> readPixels() const {
        std::vector<unsigned char> pixels(static_cast<size_t>(_width) * _height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // RGBA of one pixel, x from the left, y from the bottom.
    std::vector<unsigned char> pixel(int x, int y) const {
        std::vector<unsigned char> rgba(4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

private:
    void fail(const char* why) { _error = why; }

    int _width;
    int _height;
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLContext _context = EGL_NO_CONTEXT;
    EGLSurface _surface = EGL_NO_SURFACE;
    bool _ok = false;
    std::string _error;
};

}  // namespace testing
}  // namespace mosaic

// Opens a context named `gl`, or ends the test with the reason (a skip, a
// failure in CI).
#define MOSAIC_REQUIRE_GL(gl, ...)                                   \
    ::mosaic::testing::HeadlessGLContext gl{__VA_ARGS__};            \
    if (!gl.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << gl.error()
