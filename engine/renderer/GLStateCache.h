#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>

namespace mosaic {

// The one door through which the engine changes the most frequent GL state:
// the current program, the texture of each unit, the blend function, the
// enabled vertex attribute arrays and the bound vertex array object. Each
// call remembers what it sent and skips GL when nothing changes, so code that
// touches this state behind the cache's back must invalidate it. The cache
// never reads GL back. Main (GL) thread only.
namespace GL {

// Attribute flags for enableVertexAttribs: bit i for attribute index i.
enum : uint32_t {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
    VERTEX_ATTRIB_FLAG_NORMAL = 1 << 6,
    VERTEX_ATTRIB_FLAG_BLEND_WEIGHT = 1 << 7,
    VERTEX_ATTRIB_FLAG_BLEND_INDEX = 1 << 8,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX =
        VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD,
};

// Texture units and attribute arrays the cache covers.
constexpr int MAX_ACTIVE_TEXTURE = 16;
constexpr int MAX_ATTRIBUTES = 16;

// Resets the director's matrix stacks and forgets every cached value except
// the active texture unit, so the next call of each function reaches GL.
void invalidateStateCache();

void useProgram(GLuint program);
// Forgets the program when it is the current one, then deletes it.
void deleteProgram(GLuint program);

// {GL_ONE, GL_ZERO} turns blending off; any other pair turns it on with that
// function. Either way the default render-state block records it.
void blendFunc(GLenum sfactor, GLenum dfactor);
// Forgets the cached pair and sends the default block's blend state again.
void blendResetToCache();

void bindTexture2D(GLuint textureId);
void bindTexture2DN(GLuint textureUnit, GLuint textureId);
// As bindTexture2DN with another target (cube maps); the cache does not
// tell targets apart.
void bindTextureN(GLuint textureUnit, GLuint textureId, GLuint textureType = GL_TEXTURE_2D);
// Every unit holding the texture becomes unknown; then the texture is deleted.
void deleteTexture(GLuint textureId);

// Selects the texture unit (GL_TEXTURE0 + n) and records it.
void activeTexture(GLenum texture);
// Forgets the cached blend function, so the next blendFunc reaches GL (for
// code that changed blending behind the cache).
void forgetBlendFunc();

// Binds a vertex array object when the configuration reports them.
void bindVAO(GLuint vaoId);
// Binds vertex array object 0, then toggles only the arrays whose bit changed.
void enableVertexAttribs(uint32_t flags);

// The director calls it when the projection changes; nothing depends on it.
void setProjectionMatrixDirty();

// What the cache believes (for diagnostics and tests).
int32_t getCachedProgram();
GLuint getCachedTexture(GLuint textureUnit);
GLenum getCachedActiveTexture();
uint32_t getCachedVertexAttribs();
GLuint getCachedVAO();
void getCachedBlendFunc(GLenum* sfactor, GLenum* dfactor);

}  // namespace GL

// The same functions under their traditional names.
inline void ccGLInvalidateStateCache() { GL::invalidateStateCache(); }
inline void ccGLUseProgram(GLuint program) { GL::useProgram(program); }
inline void ccGLDeleteProgram(GLuint program) { GL::deleteProgram(program); }
inline void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) { GL::blendFunc(sfactor, dfactor); }
inline void ccGLBlendResetToCache() { GL::blendResetToCache(); }
inline void ccGLBindTexture2D(GLuint textureId) { GL::bindTexture2D(textureId); }
inline void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId) { GL::bindTexture2DN(textureUnit, textureId); }
inline void ccGLBindTextureN(GLuint textureUnit, GLuint textureId, GLuint textureType) {
    GL::bindTextureN(textureUnit, textureId, textureType);
}
inline void ccGLDeleteTexture(GLuint textureId) { GL::deleteTexture(textureId); }
inline void ccGLBindVAO(GLuint vaoId) { GL::bindVAO(vaoId); }
inline void ccGLEnableVertexAttribs(uint32_t flags) { GL::enableVertexAttribs(flags); }
inline void ccGLSetProjectionMatrixDirty() { GL::setProjectionMatrixDirty(); }

}  // namespace mosaic
