#pragma once

// Clipping needs a stencil buffer: a view made while this lives has 8
// stencil bits (and 8-bit colour); the default formats are put back after.

#include "engine/platform/GLCalls.h"

#include "engine/platform/GLView.h"
#include "engine/platform/linux/GLViewImpl.h"

namespace mosaic {
namespace testing {

class StencilViewFormat {
public:
    StencilViewFormat() : _saved(GLView::getGLContextAttrs()) {
        GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
    }
    ~StencilViewFormat() {
        GLView::setGLContextAttrs(_saved);
        GLViewImpl::setPixelFormat(GL_RGB565);
        GLViewImpl::setDepthFormat(GL_DEPTH_COMPONENT16);
    }
    StencilViewFormat(const StencilViewFormat&) = delete;
    StencilViewFormat& operator=(const StencilViewFormat&) = delete;

private:
    GLContextAttrs _saved;
};

}  // namespace testing
}  // namespace mosaic
