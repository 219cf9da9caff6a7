/*
 * Keeps a shadow copy of GL state and sends a call only when the requested value differs from the
 * recorded one. Every function works on the single struct returned by glStateCache(), where an
 * unknown value stands for "do not trust, send the next call". Blend changes are also written to
 * the default render-state block, and blendResetToCache reads that block to send them again.
 * Setters that record a value do so next to the GL call, so the two must stay paired: a record
 * without its call would suppress later calls that are needed.
 */
#include "engine/renderer/GLStateCache.h"

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {
namespace GL {
namespace {

// Differs from 0, which is a real binding: with an unknown unit, bindTexture2D(0) still reaches GL
// instead of being taken for a repeat.
constexpr GLuint glStateCacheUnknown = 0xFFFFFFFFu;

struct GLStateCacheValues {
    GLStateCacheValues() {
        for (GLuint& texture : boundTextures) texture = glStateCacheUnknown;
    }
    int32_t currentProgram = -1;
    GLuint boundTextures[MAX_ACTIVE_TEXTURE];
    GLenum activeTexture = glStateCacheUnknown;
    GLenum blendSrc = glStateCacheUnknown;
    GLenum blendDst = glStateCacheUnknown;
    // Unlike the fields above, this and vao start at a real value: a new GL context has all
    // attribute arrays disabled and vertex array object 0 bound.
    uint32_t attributeFlags = 0;
    GLuint vao = 0;
};

// A function-local static is built on first use, so the cache is ready even for a call made during
// static initialisation elsewhere.
GLStateCacheValues& glStateCache() {
    static GLStateCacheValues values;
    return values;
}

void glStateCacheSetBlending(GLenum sfactor, GLenum dfactor) {
    RenderState::StateBlock* defaultState = RenderState::StateBlock::_defaultState;
    // Source times one plus destination times zero is just the source, so this pair needs no
    // blending. The block's factors are left alone here and keep the last pair that was enabled.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
        if (defaultState) defaultState->setBlend(false);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
        if (defaultState) {
            defaultState->setBlend(true);
            defaultState->setBlendSrc(sfactor);
            defaultState->setBlendDst(dfactor);
        }
    }
}

}  // namespace

void invalidateStateCache() {
    if (Director* director = Director::peekInstance()) director->resetMatrixStack();
    GLStateCacheValues& cache = glStateCache();
    cache.attributeFlags = 0;
    cache.currentProgram = -1;
    for (GLuint& texture : cache.boundTextures) texture = glStateCacheUnknown;
    cache.blendSrc = glStateCacheUnknown;
    cache.blendDst = glStateCacheUnknown;
    cache.vao = 0;
}

void useProgram(GLuint program) {
    GLStateCacheValues& cache = glStateCache();
    if (static_cast<int32_t>(program) == cache.currentProgram) return;
    cache.currentProgram = static_cast<int32_t>(program);
    glUseProgram(program);
}

void deleteProgram(GLuint program) {
    GLStateCacheValues& cache = glStateCache();
    // GL may give a deleted name to a later program. If the old number stayed recorded, useProgram
    // would take the new program for the current one and skip it.
    if (static_cast<int32_t>(program) == cache.currentProgram) cache.currentProgram = -1;
    glDeleteProgram(program);
}

void blendFunc(GLenum sfactor, GLenum dfactor) {
    GLStateCacheValues& cache = glStateCache();
    // Both factors must match: going from {GL_ONE, GL_ONE} to {GL_ONE, GL_ZERO} changes only one
    // of them, yet has to turn blending off.
    if (sfactor == cache.blendSrc && dfactor == cache.blendDst) return;
    cache.blendSrc = sfactor;
    cache.blendDst = dfactor;
    glStateCacheSetBlending(sfactor, dfactor);
}

void blendResetToCache() {
    GLStateCacheValues& cache = glStateCache();
    // The pair must be forgotten before blendFunc is called below, or an equal pair would return
    // early and GL would not be corrected. Without a default block the pair simply stays unknown.
    cache.blendSrc = glStateCacheUnknown;
    cache.blendDst = glStateCacheUnknown;
    RenderState::StateBlock* defaultState = RenderState::StateBlock::_defaultState;
    if (!defaultState) return;
    // The block's factors count only while its blend flag is on; when it is off they may be left
    // over from an earlier pair.
    if (defaultState->getBlend()) {
        blendFunc(defaultState->getBlendSrc(), defaultState->getBlendDst());
    } else {
        blendFunc(GL_ONE, GL_ZERO);
    }
}

void bindTexture2D(GLuint textureId) { bindTexture2DN(0, textureId); }

void bindTexture2DN(GLuint textureUnit, GLuint textureId) { bindTextureN(textureUnit, textureId, GL_TEXTURE_2D); }

void bindTextureN(GLuint textureUnit, GLuint textureId, GLuint textureType) {
    if (textureUnit >= static_cast<GLuint>(MAX_ACTIVE_TEXTURE)) {
        // Outside the cache: send it, and leave the cache as it was.
        glActiveTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(textureType, textureId);
        // The active unit has moved to one the cache does not cover, so the next cached bind that
        // reaches GL, or the next activeTexture call, must select its unit again.
        glStateCache().activeTexture = glStateCacheUnknown;
        return;
    }
    GLStateCacheValues& cache = glStateCache();
    if (cache.boundTextures[textureUnit] == textureId) return;
    cache.boundTextures[textureUnit] = textureId;
    // glBindTexture acts on the active unit, so the unit is selected first. With unit 0 active,
    // binding to unit 2 sends glActiveTexture(GL_TEXTURE0 + 2) and then the bind; a second new
    // texture on unit 2 sends the bind alone.
    if (cache.activeTexture != GL_TEXTURE0 + textureUnit) {
        cache.activeTexture = GL_TEXTURE0 + textureUnit;
        glActiveTexture(cache.activeTexture);
    }
    glBindTexture(textureType, textureId);
}

void deleteTexture(GLuint textureId) {
    GLStateCacheValues& cache = glStateCache();
    // One texture can sit in several units, so the whole array is searched. A stale entry would
    // make a bind look redundant once GL reuses the name for a new texture.
    for (GLuint& texture : cache.boundTextures) {
        if (texture == textureId) texture = glStateCacheUnknown;
    }
    glDeleteTextures(1, &textureId);
}

void activeTexture(GLenum texture) {
    GLStateCacheValues& cache = glStateCache();
    if (cache.activeTexture == texture) return;
    cache.activeTexture = texture;
    glActiveTexture(texture);
}

void forgetBlendFunc() {
    GLStateCacheValues& cache = glStateCache();
    cache.blendSrc = glStateCacheUnknown;
    cache.blendDst = glStateCacheUnknown;
}

void bindVAO(GLuint vaoId) {
    if (!Configuration::getInstance()->supportsShareableVAO()) return;
    GLStateCacheValues& cache = glStateCache();
    if (cache.vao == vaoId) return;
    cache.vao = vaoId;
    glext::bindVertexArray(vaoId);
}

void enableVertexAttribs(uint32_t flags) {
    // Enabled arrays belong to the bound vertex array object, and attributeFlags describes object
    // 0, so that one must be bound before any array is toggled.
    bindVAO(0);
    GLStateCacheValues& cache = glStateCache();
    // XOR leaves the bits that differ, and the mask keeps the low 16. From cached 0b011 to flags
    // 0b101 the result is 0b110: array 1 is disabled, array 2 enabled and array 0 left alone.
    const uint32_t changed = (flags ^ cache.attributeFlags) & ((1u << MAX_ATTRIBUTES) - 1);
    for (int i = 0; changed && i < MAX_ATTRIBUTES; ++i) {
        const uint32_t bit = 1u << i;
        if (!(changed & bit)) continue;
        if (flags & bit) {
            glEnableVertexAttribArray(static_cast<GLuint>(i));
        } else {
            glDisableVertexAttribArray(static_cast<GLuint>(i));
        }
    }
    cache.attributeFlags = flags;
}

void setProjectionMatrixDirty() {}

int32_t getCachedProgram() { return glStateCache().currentProgram; }

GLuint getCachedTexture(GLuint textureUnit) {
    return textureUnit < static_cast<GLuint>(MAX_ACTIVE_TEXTURE) ? glStateCache().boundTextures[textureUnit]
                                                                 : glStateCacheUnknown;
}

GLenum getCachedActiveTexture() { return glStateCache().activeTexture; }

uint32_t getCachedVertexAttribs() { return glStateCache().attributeFlags; }

GLuint getCachedVAO() { return glStateCache().vao; }

void getCachedBlendFunc(GLenum* sfactor, GLenum* dfactor) {
    if (sfactor) *sfactor = glStateCache().blendSrc;
    if (dfactor) *dfactor = glStateCache().blendDst;
}

}  // namespace GL
}  // namespace mosaic
