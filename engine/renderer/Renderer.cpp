#include "engine/renderer/Renderer.h"

#include <GLES2/gl2.h>

namespace mosaic {

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

void Renderer::initGLView() { _glViewAssigned = true; }

void Renderer::render() {
    ++_renderCount;
    // Nothing is queued yet at this stage of the engine; forget what a frame
    // may have left behind either way.
    clean();
}

void Renderer::clean() {}

void Renderer::clear() {
    ++_clearCount;
    glDepthMask(GL_TRUE);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_FALSE);
}

void Renderer::setDepthTest(bool enable) {
    if (enable) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    _isDepthTestFor2D = enable;
}

}  // namespace mosaic
