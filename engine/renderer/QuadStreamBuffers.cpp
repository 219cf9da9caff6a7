#include "engine/renderer/QuadStreamBuffers.h"

#include <cstddef>
#include <cstdint>

#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLStateCache.h"

namespace mosaic {

namespace {

constexpr GLsizei quadStreamStride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
constexpr GLsizeiptr quadStreamChunkBytes =
    static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F)) * 4 * QuadStreamBuffers::kChunkQuads;

}  // namespace

void QuadStreamBuffers::setVertexAttribPointers() {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, quadStreamStride,
                          reinterpret_cast<GLvoid*>(offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, quadStreamStride,
                          reinterpret_cast<GLvoid*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, quadStreamStride,
                          reinterpret_cast<GLvoid*>(offsetof(V3F_C4B_T2F, texCoords)));
}

bool QuadStreamBuffers::setup(GLuint quadIndexBuffer, bool withVAO) {
    if (isReady()) return true;
    if (!quadIndexBuffer) return false;
    glGenBuffers(kBuffers, _buffers);
    if (!_buffers[0]) return false;
    _quadIndexBuffer = quadIndexBuffer;
    for (GLuint buffer : _buffers) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, quadStreamChunkBytes, nullptr, GL_DYNAMIC_DRAW);
    }
    if (withVAO) {
        glext::genVertexArrays(kBuffers, _vaos);
        for (int i = 0; i < kBuffers && _vaos[0]; ++i) {
            ccGLBindVAO(_vaos[i]);
            glBindBuffer(GL_ARRAY_BUFFER, _buffers[i]);
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glEnableVertexAttribArray(2);
            setVertexAttribPointers();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
        }
        ccGLBindVAO(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

void QuadStreamBuffers::release() {
    if (_vaos[0]) {
        glext::deleteVertexArrays(kBuffers, _vaos);
        ccGLBindVAO(0);
        for (GLuint& vao : _vaos) vao = 0;
    }
    if (_buffers[0]) {
        glDeleteBuffers(kBuffers, _buffers);
        for (GLuint& buffer : _buffers) buffer = 0;
    }
    _quadIndexBuffer = 0;
    _next = 0;
}

void QuadStreamBuffers::bindArrays(int i) {
    if (_vaos[i]) {
        ccGLBindVAO(_vaos[i]);
        glBindBuffer(GL_ARRAY_BUFFER, _buffers[i]);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[i]);
    ccGLEnableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    setVertexAttribPointers();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
}

void QuadStreamBuffers::bindNext(const V3F_C4B_T2F* vertices, int quads) {
    if (!isReady() || quads <= 0) return;
    if (quads > kChunkQuads) quads = kChunkQuads;
    const int i = _next;
    _next = (_next + 1) % kBuffers;
    bindArrays(i);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F)) * 4 * quads, vertices);
}

void QuadStreamBuffers::unbind() {
    if (_vaos[0]) {
        ccGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace mosaic
