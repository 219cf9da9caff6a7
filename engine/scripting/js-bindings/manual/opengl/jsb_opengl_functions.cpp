#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_functions.h"

#include <cstdint>
#include <cstdio>

#include <js/experimental/TypedData.h>

#include "engine/foundation/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/opengl/GLBindingKinds.h"

namespace mosaic {
namespace gljs {

const char* const kGlFunctionsFile = "engine/scripting/js-bindings/manual/jsb_opengl_functions";
const char* const kGlManualFile = "engine/scripting/js-bindings/manual/jsb_opengl_manual";

bool glReport(JSContext* cx, const char* file, int line, const char* function, const char* message) {
    return jsb_binding_report(cx, file, line, function, message);
}

bool glEnabledArraysHaveBuffers() {
    GLint count = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint enabled = 0;
        glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled) continue;
        GLint buffer = 0;
        glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (!buffer) return false;
    }
    return true;
}

namespace {

// --- State the engine's GL cache records goes through it -----------------------

void glActiveTextureCached(GLenum texture) { GL::activeTexture(texture); }
void glUseProgramCached(GLuint program) { GL::useProgram(program); }
void glDeleteProgramCached(GLuint program) { GL::deleteProgram(program); }
void glBlendFuncCached(GLenum s, GLenum d) { GL::blendFunc(s, d); }
void glBlendFuncSeparateForget(GLenum a, GLenum b, GLenum c, GLenum d) {
    glBlendFuncSeparate(a, b, c, d);
    GL::forgetBlendFunc();
}
void glBlendEquationForget(GLenum mode) {
    glBlendEquation(mode);
    GL::forgetBlendFunc();
}
void glBlendEquationSeparateForget(GLenum a, GLenum b) {
    glBlendEquationSeparate(a, b);
    GL::forgetBlendFunc();
}
void glEnableForget(GLenum cap) {
    glEnable(cap);
    if (cap == GL_BLEND) GL::forgetBlendFunc();
}
void glDisableForget(GLenum cap) {
    glDisable(cap);
    if (cap == GL_BLEND) GL::forgetBlendFunc();
}
GLenum glCurrentTextureUnit() {
    GLenum unit = GL::getCachedActiveTexture();
    if (unit < GL_TEXTURE0 || unit >= GL_TEXTURE0 + GL::MAX_ACTIVE_TEXTURE) {
        GLint active = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        unit = static_cast<GLenum>(active);
    }
    return unit;
}
void glBindTextureCached(GLenum target, GLuint texture) {
    GL::bindTextureN(glCurrentTextureUnit() - GL_TEXTURE0, texture, target);
}
void glAttribArray(GLuint index, bool enable) {
    if (index < static_cast<GLuint>(GL::MAX_ATTRIBUTES)) {
        uint32_t flags = GL::getCachedVertexAttribs();
        flags = enable ? (flags | (1u << index)) : (flags & ~(1u << index));
        GL::enableVertexAttribs(flags);
    } else if (enable) {
        glEnableVertexAttribArray(index);
    } else {
        glDisableVertexAttribArray(index);
    }
}
void glEnableVertexAttribArrayCached(GLuint index) { glAttribArray(index, true); }
void glDisableVertexAttribArrayCached(GLuint index) { glAttribArray(index, false); }

// --- Members that hand OpenGL ES memory: sizes checked against the views ------

// Bytes per pixel of a format and type; 0 for a pair this layer does not know.
uint64_t glPixelBytes(GLenum format, GLenum type) {
    uint64_t components = 0;
    switch (format) {
        case GL_ALPHA:
        case GL_LUMINANCE:
        case GL_DEPTH_COMPONENT: components = 1; break;
        case GL_LUMINANCE_ALPHA: components = 2; break;
        case GL_RGB: components = 3; break;
        case GL_RGBA:
        case 0x80E1: /* GL_BGRA_EXT */ components = 4; break;
        default: return 0;
    }
    switch (type) {
        case GL_UNSIGNED_BYTE: return components;
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_5_5_5_1: return 2;
        case GL_UNSIGNED_SHORT: return 2 * components;
        case GL_UNSIGNED_INT:
        case GL_FLOAT: return 4 * components;
        case 0x8D61: /* GL_HALF_FLOAT_OES */ return 2 * components;
        default: return 0;
    }
}

// The bytes OpenGL ES reads or writes for a w x h image under the alignment
// of `alignmentName`; false for an unknown format or type.
bool glImageBytes(GLsizei w, GLsizei h, GLenum format, GLenum type, GLenum alignmentName, uint64_t* bytes) {
    const uint64_t pixel = glPixelBytes(format, type);
    if (!pixel) return false;
    if (w <= 0 || h <= 0) {
        *bytes = 0;
        return true;
    }
    GLint alignment = 4;
    glGetIntegerv(alignmentName, &alignment);
    if (alignment < 1) alignment = 1;
    const uint64_t row = pixel * static_cast<uint64_t>(w);
    const uint64_t stride = (row + alignment - 1) / alignment * alignment;
    *bytes = stride * static_cast<uint64_t>(h - 1) + row;
    return true;
}

bool glReadPixelsChecked(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GlOutView out) {
    uint64_t needed = 0;
    if (!glImageBytes(w, h, format, type, GL_PACK_ALIGNMENT, &needed) || needed > static_cast<uint64_t>(out.bytes))
        return false;
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    glReadPixels(x, y, w, h, format, type, JS_GetArrayBufferViewData(out.view, &shared, nogc));
    return true;
}

bool glTexImage2DChecked(GLenum target, GLint level, GLenum internalFormat, GLsizei w, GLsizei h, GLint border,
                         GLenum format, GLenum type, GlView pixels) {
    uint64_t needed = 0;
    if (!glImageBytes(w, h, format, type, GL_UNPACK_ALIGNMENT, &needed) || needed > static_cast<uint64_t>(pixels.bytes))
        return false;
    glTexImage2D(target, level, static_cast<GLint>(internalFormat), w, h, border, format, type, pixels.data);
    return true;
}

bool glTexSubImage2DChecked(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                            GLenum type, GlView pixels) {
    uint64_t needed = 0;
    if (!glImageBytes(w, h, format, type, GL_UNPACK_ALIGNMENT, &needed) || needed > static_cast<uint64_t>(pixels.bytes))
        return false;
    glTexSubImage2D(target, level, x, y, w, h, format, type, pixels.data);
    return true;
}

bool glCompressedTexImage2DChecked(GLenum target, GLint level, GLenum internalFormat, GLsizei w, GLsizei h,
                                   GLint border, GLsizei imageSize, GlView data) {
    if (imageSize < 0 || imageSize > data.bytes) return false;
    glCompressedTexImage2D(target, level, internalFormat, w, h, border, imageSize, data.data);
    return true;
}

bool glCompressedTexSubImage2DChecked(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                                      GLenum format, GLsizei imageSize, GlView data) {
    if (imageSize < 0 || imageSize > data.bytes) return false;
    glCompressedTexSubImage2D(target, level, x, y, w, h, format, imageSize, data.data);
    return true;
}

void glBufferDataView(GLenum target, GlView data, GLenum usage) { glBufferData(target, data.bytes, data.data, usage); }
void glBufferSubDataView(GLenum target, GLint offset, GlView data) {
    glBufferSubData(target, offset, data.bytes, data.data);
}

bool glDrawArraysChecked(GLenum mode, GLint first, GLsizei count) {
    if (!glEnabledArraysHaveBuffers()) return false;
    glDrawArrays(mode, first, count);
    return true;
}

// Client-side indices only: with an element buffer bound, the view's address
// would be read as an offset into it.
bool glDrawElementsChecked(GLenum mode, GLsizei count, GLenum type, GlView indices) {
    uint64_t size = type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : type == GL_UNSIGNED_INT ? 4 : 0;
    GLint elementBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    if (!size || count < 0 || size * static_cast<uint64_t>(count) > static_cast<uint64_t>(indices.bytes) ||
        elementBuffer || !glEnabledArraysHaveBuffers())
        return false;
    glDrawElements(mode, count, type, indices.data);
    return true;
}

// The offset is one into the bound array buffer; without one it would be a
// client address.
bool glVertexAttribPointerChecked(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                  GLint offset) {
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    if (!arrayBuffer) return false;
    glVertexAttribPointer(index, size, type, normalized, stride,
                          reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
    return true;
}

template <int N, void (*Set)(GLint, GLsizei, const GLfloat*)>
bool glUniformfvChecked(GLint location, GLsizei count, GlF32 values) {
    if (count < 0 || static_cast<int64_t>(count) * N > values.count) return false;
    ::mosaic::gl::call(Set, location, count, values.data);
    return true;
}
template <int N, void (*Set)(GLint, GLsizei, const GLint*)>
bool glUniformivChecked(GLint location, GLsizei count, GlI32 values) {
    if (count < 0 || static_cast<int64_t>(count) * N > values.count) return false;
    ::mosaic::gl::call(Set, location, count, values.data);
    return true;
}
template <int N, void (*Set)(GLint, GLsizei, GLboolean, const GLfloat*)>
bool glUniformMatrixChecked(GLint location, GLboolean transpose, GlF32 values) {
    if (values.count < N * N) return false;
    ::mosaic::gl::call(Set, location, 1, transpose, values.data);
    return true;
}
template <int N, void (*Set)(GLuint, const GLfloat*)>
bool glVertexAttribfvChecked(GLuint index, GlF32 values) {
    if (values.count < N) return false;
    ::mosaic::gl::call(Set, index, values.data);
    return true;
}

GLint glGetUniformLocationTraced(GLuint program, const GLchar* name) {
    std::fputs(name, stdout);
    std::fputc(' ', stdout);
    return glGetUniformLocation(program, name);
}

// P(gl function): converts by the C signature. A(gl function, adapter).
// The state the GL routing answers itself (engine/platform/GLCalls.h) is set
// through its functions, so that a script's change is seen there too.
#define JSB_GL_FUNCTIONS(P, A)                                                    \
    P(glActiveTexture, glActiveTextureCached)                                     \
    P(glAttachShader, glAttachShader)                                             \
    P(glBindAttribLocation, glBindAttribLocation)                                 \
    P(glBindBuffer, glBindBuffer)                                                 \
    P(glBindFramebuffer, ::mosaic::gl::bindFramebuffer)                           \
    P(glBindRenderbuffer, glBindRenderbuffer)                                     \
    P(glBindTexture, glBindTextureCached)                                         \
    P(glBlendColor, glBlendColor)                                                 \
    P(glBlendEquation, glBlendEquationForget)                                     \
    P(glBlendEquationSeparate, glBlendEquationSeparateForget)                     \
    P(glBlendFunc, glBlendFuncCached)                                             \
    P(glBlendFuncSeparate, glBlendFuncSeparateForget)                             \
    P(glBufferData, glBufferDataView)                                             \
    P(glBufferSubData, glBufferSubDataView)                                       \
    P(glCheckFramebufferStatus, glCheckFramebufferStatus)                         \
    P(glClear, glClear)                                                           \
    P(glClearColor, glClearColor)                                                 \
    P(glClearDepthf, glClearDepthf)                                               \
    P(glClearStencil, glClearStencil)                                             \
    P(glColorMask, ::mosaic::gl::colorMask)                                       \
    P(glCompileShader, glCompileShader)                                           \
    A(glCompressedTexImage2D, glCompressedTexImage2DChecked)                      \
    A(glCompressedTexSubImage2D, glCompressedTexSubImage2DChecked)                \
    P(glCopyTexImage2D, glCopyTexImage2D)                                         \
    P(glCopyTexSubImage2D, glCopyTexSubImage2D)                                   \
    P(glCreateProgram, glCreateProgram)                                           \
    P(glCreateShader, glCreateShader)                                             \
    P(glCullFace, glCullFace)                                                     \
    P(glDeleteProgram, glDeleteProgramCached)                                     \
    P(glDeleteShader, glDeleteShader)                                             \
    P(glDepthFunc, ::mosaic::gl::depthFunc)                                       \
    P(glDepthMask, ::mosaic::gl::depthMask)                                       \
    P(glDepthRangef, glDepthRangef)                                               \
    P(glDetachShader, glDetachShader)                                             \
    P(glDisable, glDisableForget)                                                 \
    P(glDisableVertexAttribArray, glDisableVertexAttribArrayCached)               \
    A(glDrawArrays, glDrawArraysChecked)                                          \
    A(glDrawElements, glDrawElementsChecked)                                      \
    P(glEnable, glEnableForget)                                                   \
    P(glEnableVertexAttribArray, glEnableVertexAttribArrayCached)                 \
    P(glFinish, glFinish)                                                         \
    P(glFlush, glFlush)                                                           \
    P(glFramebufferRenderbuffer, glFramebufferRenderbuffer)                       \
    P(glFramebufferTexture2D, glFramebufferTexture2D)                             \
    P(glFrontFace, glFrontFace)                                                   \
    P(glGenerateMipmap, glGenerateMipmap)                                         \
    P(glGetAttribLocation, glGetAttribLocation)                                   \
    P(glGetError, glGetError)                                                     \
    P(glGetUniformLocation, glGetUniformLocationTraced)                           \
    P(glHint, glHint)                                                             \
    P(glIsBuffer, glIsBuffer)                                                     \
    P(glIsEnabled, glIsEnabled)                                                   \
    P(glIsFramebuffer, glIsFramebuffer)                                           \
    P(glIsProgram, glIsProgram)                                                   \
    P(glIsRenderbuffer, glIsRenderbuffer)                                         \
    P(glIsShader, glIsShader)                                                     \
    P(glIsTexture, glIsTexture)                                                   \
    P(glLineWidth, glLineWidth)                                                   \
    P(glLinkProgram, glLinkProgram)                                               \
    P(glPixelStorei, glPixelStorei)                                               \
    P(glPolygonOffset, glPolygonOffset)                                           \
    A(glReadPixels, glReadPixelsChecked)                                          \
    P(glReleaseShaderCompiler, glReleaseShaderCompiler)                           \
    P(glRenderbufferStorage, glRenderbufferStorage)                               \
    P(glSampleCoverage, glSampleCoverage)                                         \
    P(glScissor, ::mosaic::gl::scissor)                                           \
    P(glStencilFunc, glStencilFunc)                                               \
    P(glStencilFuncSeparate, glStencilFuncSeparate)                               \
    P(glStencilMask, glStencilMask)                                               \
    P(glStencilMaskSeparate, glStencilMaskSeparate)                               \
    P(glStencilOp, glStencilOp)                                                   \
    P(glStencilOpSeparate, glStencilOpSeparate)                                   \
    A(glTexImage2D, glTexImage2DChecked)                                          \
    P(glTexParameterf, glTexParameterf)                                           \
    P(glTexParameteri, glTexParameteri)                                           \
    A(glTexSubImage2D, glTexSubImage2DChecked)                                    \
    P(glUniform1f, glUniform1f)                                                   \
    A(glUniform1fv, (glUniformfvChecked<1, glUniform1fv>))                        \
    P(glUniform1i, glUniform1i)                                                   \
    A(glUniform1iv, (glUniformivChecked<1, glUniform1iv>))                        \
    P(glUniform2f, glUniform2f)                                                   \
    A(glUniform2fv, (glUniformfvChecked<2, glUniform2fv>))                        \
    P(glUniform2i, glUniform2i)                                                   \
    A(glUniform2iv, (glUniformivChecked<2, glUniform2iv>))                        \
    P(glUniform3f, glUniform3f)                                                   \
    A(glUniform3fv, (glUniformfvChecked<3, glUniform3fv>))                        \
    P(glUniform3i, glUniform3i)                                                   \
    A(glUniform3iv, (glUniformivChecked<3, glUniform3iv>))                        \
    P(glUniform4f, glUniform4f)                                                   \
    A(glUniform4fv, (glUniformfvChecked<4, glUniform4fv>))                        \
    P(glUniform4i, glUniform4i)                                                   \
    A(glUniform4iv, (glUniformivChecked<4, glUniform4iv>))                        \
    A(glUniformMatrix2fv, (glUniformMatrixChecked<2, glUniformMatrix2fv>))        \
    A(glUniformMatrix3fv, (glUniformMatrixChecked<3, glUniformMatrix3fv>))        \
    A(glUniformMatrix4fv, (glUniformMatrixChecked<4, glUniformMatrix4fv>))        \
    P(glUseProgram, glUseProgramCached)                                           \
    P(glValidateProgram, glValidateProgram)                                       \
    P(glVertexAttrib1f, glVertexAttrib1f)                                         \
    A(glVertexAttrib1fv, (glVertexAttribfvChecked<1, glVertexAttrib1fv>))         \
    P(glVertexAttrib2f, glVertexAttrib2f)                                         \
    A(glVertexAttrib2fv, (glVertexAttribfvChecked<2, glVertexAttrib2fv>))         \
    P(glVertexAttrib3f, glVertexAttrib3f)                                         \
    A(glVertexAttrib3fv, (glVertexAttribfvChecked<3, glVertexAttrib3fv>))         \
    P(glVertexAttrib4f, glVertexAttrib4f)                                         \
    A(glVertexAttrib4fv, (glVertexAttribfvChecked<4, glVertexAttrib4fv>))         \
    A(glVertexAttribPointer, glVertexAttribPointerChecked)                        \
    P(glViewport, ::mosaic::gl::viewport)

#define JSB_GL_WRAP(N, FN)                                              \
    bool JSB_##N(JSContext* cx, unsigned argc, JS::Value* vp) {         \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);               \
        return glCall(cx, args, &FN, "JSB_" #N, glIsEntryPoint(&N, &FN));                        \
    }
JSB_GL_FUNCTIONS(JSB_GL_WRAP, JSB_GL_WRAP)
#undef JSB_GL_WRAP

#define JSB_GL_ROW(N, FN) {#N, JSB_##N, glArity(&FN)},
const GlFunctionRow kGlRows[] = {JSB_GL_FUNCTIONS(JSB_GL_ROW, JSB_GL_ROW)};
#undef JSB_GL_ROW

}  // namespace

const GlFunctionRow* glGeneratedFunctions(size_t* count) {
    *count = sizeof(kGlRows) / sizeof(kGlRows[0]);
    return kGlRows;
}

}  // namespace gljs
}  // namespace mosaic
