/*
 * Wraps GL frame buffer names in objects that enter a static set when built and leave it when
 * destroyed, which is how the clear-all calls reach them. One object stands for the default frame
 * buffer, and a clear ends by binding it again. The set and the default pointer are shared without
 * a lock.
 */
#include "engine/renderer/FrameBuffer.h"

#include "engine/platform/GLCalls.h"

#include <new>

namespace mosaic {
namespace experimental {

FrameBuffer* FrameBuffer::_defaultFBO = nullptr;
std::set<FrameBuffer*> FrameBuffer::_frameBuffers;

FrameBuffer::FrameBuffer() { _frameBuffers.insert(this); }

FrameBuffer::~FrameBuffer() {
    if (_fbo != 0) glDeleteFramebuffers(1, &_fbo);
    _fbo = 0;
    _frameBuffers.erase(this);
    if (_defaultFBO == this) _defaultFBO = nullptr;
}

FrameBuffer* FrameBuffer::getOrCreateDefaultFBO(GLView* view) {
    if (_defaultFBO) return _defaultFBO;
    if (view == nullptr) return nullptr;
    FrameBuffer* result = new (std::nothrow) FrameBuffer();
    if (result == nullptr) return nullptr;
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    result->_fbo = static_cast<uint32_t>(fbo);
    result->_isDefault = true;
    result->autorelease();
    // This pointer holds no reference. The destructor nulls it, and the next call with a view then
    // wraps whatever is bound at that moment.
    _defaultFBO = result;
    return result;
}

void FrameBuffer::applyFBO() { glBindFramebuffer(GL_FRAMEBUFFER, _fbo); }

void FrameBuffer::applyDefaultFBO() {
    if (_defaultFBO) _defaultFBO->applyFBO();
}

void FrameBuffer::clearFBO() {
    applyFBO();
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClearDepthf(_clearDepth);
    glClearStencil(_clearStencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // With no default wrapped yet this binds nothing, and _fbo stays bound.
    applyDefaultFBO();
}

void FrameBuffer::clearAllFBOs() { clearAllFBOsBut(nullptr); }

void FrameBuffer::clearAllFBOsBut(const FrameBuffer* skipped) {
    // Copy: clearing cannot add frame buffers today, but the registry is global.
    const std::set<FrameBuffer*> frameBuffers = _frameBuffers;
    for (FrameBuffer* frameBuffer : frameBuffers) {
        if (frameBuffer != skipped) frameBuffer->clearFBO();
    }
}

}  // namespace experimental
}  // namespace mosaic
