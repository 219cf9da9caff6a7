/*
 * Redirects GL drawing into a texture through a frame buffer object. attachTexture connects the
 * texture once; after that each beginCapture needs its own endCapture, because the state to
 * restore is kept in single fields and a nested capture would overwrite it.
 */
#include "engine/actions/Grabber.h"

#include "engine/renderer/Texture2D.h"

namespace mosaic {

Grabber::Grabber() { glGenFramebuffers(1, &_FBO); }

Grabber::~Grabber() {
    if (_FBO) glDeleteFramebuffers(1, &_FBO);
}

bool Grabber::attachTexture(Texture2D* texture) {
    if (!_FBO || !texture) return false;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The earlier binding comes back whether or not the check passed, so attaching never changes
    // where later drawing goes.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void Grabber::beginCapture(Texture2D* /*texture*/) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, _oldClearColor);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Grabber::endCapture(Texture2D* /*texture*/) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    glClearColor(_oldClearColor[0], _oldClearColor[1], _oldClearColor[2], _oldClearColor[3]);
}

}  // namespace mosaic
