#pragma once
// A current OpenGL ES 2.0 context on Mesa's surfaceless EGL platform, for
// tests that exercise GL code without a GL view. Without a context the test
// skips (fails in CI, see GLAvailability.h).

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include "support/GLAvailability.h"
#include "support/SurfacelessPbufferContext.h"

#include <string>
#include <vector>

namespace mosaic {
namespace testing {

class HeadlessGLContext {
public:
    HeadlessGLContext(int width = 64, int height = 64) : _width(width), _height(height) {
        if (!_gl.make(width, height, &_error)) return;
        glViewport(0, 0, width, height);
        _ok = true;
    }
    // Each test's context leaves nothing behind, the display included.
    ~HeadlessGLContext() { _gl.end(true); }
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
    int _width;
    int _height;
    SurfacelessPbufferContext _gl;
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
