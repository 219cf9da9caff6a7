/*
 * Streams sprite quads chunk by chunk into rotating sets of vertex buffers and leaves each buffer
 * bound for drawing. After setup(), a render calls beginRender() once to move to the next set,
 * then bindNext() for each chunk, and unbind() when done. _set and _next hold the write position;
 * a set's buffer and vertex array lists run in parallel, so one index serves both.
 */
#include "engine/renderer/QuadStreamBuffers.h"

#include "engine/platform/GLCallRouting.h"

#include <cstddef>
#include <cstdint>

#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLStateCache.h"

namespace mosaic {

namespace {

constexpr GLsizei quadStreamStride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
// Four vertices a quad: with 24-byte vertices (three floats, four colour bytes, two floats) this
// is 24 * 4 * 2048 = 196,608 bytes.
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
    // Stored before the loop because addBuffer() reads both; if a buffer fails, release() clears
    // them again and isReady() stays false.
    _quadIndexBuffer = quadIndexBuffer;
    _withVAO = withVAO;
    for (int set = 0; set < kFrameSets; ++set) {
        if (!addBuffer(set)) {
            release();
            return false;
        }
    }
    _set = 0;
    _next = 0;
    return true;
}

bool QuadStreamBuffers::addBuffer(int set) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    if (!buffer) return false;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, quadStreamChunkBytes, nullptr, GL_DYNAMIC_DRAW);
    GLuint vao = 0;
    if (_withVAO) {
        glext::genVertexArrays(1, &vao);
        if (vao) {
            ccGLBindVAO(vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glEnableVertexAttribArray(2);
            setVertexAttribPointers();
            // A vertex array object records the index buffer binding, so this happens while it is
            // bound, and it is unbound before the binding is cleared below.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
            ccGLBindVAO(0);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    _buffers[set].push_back(buffer);
    // A zero is stored too: it keeps the two lists in step and sends bindArrays() down its path
    // without a vertex array object.
    _vaos[set].push_back(vao);
    return true;
}

void QuadStreamBuffers::release() {
    for (int set = 0; set < kFrameSets; ++set) {
        for (GLuint& vao : _vaos[set]) {
            if (vao) glext::deleteVertexArrays(1, &vao);
        }
        if (!_buffers[set].empty())
            glDeleteBuffers(static_cast<GLsizei>(_buffers[set].size()), _buffers[set].data());
        _buffers[set].clear();
        _vaos[set].clear();
    }
    if (_withVAO) ccGLBindVAO(0);
    _quadIndexBuffer = 0;
    _withVAO = false;
    _set = 0;
    _next = 0;
}

void QuadStreamBuffers::beginRender() {
    // The sets go 0, 1, 2, 0, so the first render after setup() writes set 1.
    _set = (_set + 1) % kFrameSets;
    _next = 0;
}

void QuadStreamBuffers::bindArrays(int set, int i) {
    if (GLuint vao = _vaos[set][static_cast<size_t>(i)]) {
        ccGLBindVAO(vao);
        // The array buffer binding is not part of a vertex array object, and the upload in
        // bindNext() goes to whatever is bound there.
        glBindBuffer(GL_ARRAY_BUFFER, _buffers[set][static_cast<size_t>(i)]);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[set][static_cast<size_t>(i)]);
    ccGLEnableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    setVertexAttribPointers();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
}

void QuadStreamBuffers::bindNext(const V3F_C4B_T2F* vertices, int quads, const std::shared_ptr<const void>& owner) {
    if (!isReady() || quads <= 0) return;
    // Quads past the chunk are not uploaded, so the caller has to split a run: 5000 quads go as
    // 2048, 2048 and 904.
    if (quads > kChunkQuads) quads = kChunkQuads;
    std::vector<GLuint>& buffers = _buffers[_set];
    // Past its last buffer the set grows; at the limit, or when no buffer can be made, writing
    // wraps to buffer 0, which setup() made. addBuffer() clears the bindings, so it has to come
    // before bindArrays().
    if (_next == static_cast<int>(buffers.size()) && (_next >= kMaxChunksPerSet || !addBuffer(_set))) _next = 0;
    const int i = _next++;
    bindArrays(_set, i);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F)) * 4 * quads;
    if (owner) {
        gl::bufferSubDataLent(GL_ARRAY_BUFFER, 0, bytes, vertices, owner);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
    }
}

void QuadStreamBuffers::unbind() {
    if (_withVAO) {
        ccGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace mosaic
