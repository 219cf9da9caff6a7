#include "engine/scripting/js-bindings/manual/opengl/ScriptGLState.h"

#include "engine/renderer/GLStateCache.h"

namespace mosaic {

namespace {

void scriptGLSetEnabled(GLenum cap, GLboolean on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

}  // namespace

ScriptGLState::ScriptGLState() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &_program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &_activeTexture);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &_texture2D);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &_arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &_elementBuffer);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_framebuffer);
    glGetIntegerv(GL_VIEWPORT, _viewport);
    _blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC_RGB, &_blendSrcRGB);
    glGetIntegerv(GL_BLEND_DST_RGB, &_blendDstRGB);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &_blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &_blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &_blendEquationRGB);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &_blendEquationAlpha);
    _depthTest = glIsEnabled(GL_DEPTH_TEST);
    _cullFace = glIsEnabled(GL_CULL_FACE);
    _scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    _stencilTest = glIsEnabled(GL_STENCIL_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &_depthMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, _colorMask);
    glGetIntegerv(GL_DEPTH_FUNC, &_depthFunc);
    // The engine's arrays may point at client memory of an earlier draw.
    _engineAttribs = GL::getCachedVertexAttribs();
    static_assert(GL::MAX_ATTRIBUTES == 16, "one saved pointer per cached attribute");
    for (GLuint i = 0; i < 16; ++i) {
        Attrib& a = _attribs[i];
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
        glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
    }
    GL::enableVertexAttribs(0);
    GLint count = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    for (GLint i = GL::MAX_ATTRIBUTES; i < count; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
}

ScriptGLState::~ScriptGLState() {
    // Arrays the script enabled are off again; the engine enables its own.
    GL::enableVertexAttribs(0);
    GLint count = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    for (GLint i = GL::MAX_ATTRIBUTES; i < count; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
    GLint maxAttribs = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttribs);
    for (GLuint i = 0; i < 16 && static_cast<GLint>(i) < maxAttribs; ++i) {
        const Attrib& a = _attribs[i];
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer));
        glVertexAttribPointer(i, a.size, static_cast<GLenum>(a.type), static_cast<GLboolean>(a.normalized), a.stride,
                              a.pointer);
    }
    GL::enableVertexAttribs(_engineAttribs);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_framebuffer));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(_arrayBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(_elementBuffer));
    // Program and textures through the cache, which then holds them again.
    GL::useProgram(static_cast<GLuint>(_program));
    glUseProgram(static_cast<GLuint>(_program));
    glActiveTexture(static_cast<GLenum>(_activeTexture));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_texture2D));
    GL::activeTexture(static_cast<GLenum>(_activeTexture));
    GL::bindTextureN(static_cast<GLuint>(_activeTexture - GL_TEXTURE0), static_cast<GLuint>(_texture2D));
    scriptGLSetEnabled(GL_BLEND, _blend);
    glBlendFuncSeparate(_blendSrcRGB, _blendDstRGB, _blendSrcAlpha, _blendDstAlpha);
    glBlendEquationSeparate(_blendEquationRGB, _blendEquationAlpha);
    GL::forgetBlendFunc();
    scriptGLSetEnabled(GL_DEPTH_TEST, _depthTest);
    scriptGLSetEnabled(GL_CULL_FACE, _cullFace);
    scriptGLSetEnabled(GL_SCISSOR_TEST, _scissorTest);
    scriptGLSetEnabled(GL_STENCIL_TEST, _stencilTest);
    glDepthMask(_depthMask);
    glColorMask(_colorMask[0], _colorMask[1], _colorMask[2], _colorMask[3]);
    glDepthFunc(static_cast<GLenum>(_depthFunc));
    glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
}

}  // namespace mosaic
