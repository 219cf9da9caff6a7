/*
 * Keeps one retained vertex buffer and one attribute description per semantic, and turns them into
 * GL vertex attribute state. Setting and removing streams edit the map; use then walks it twice,
 * first to collect the mask of attribute arrays to enable, then to bind buffers and set pointers.
 * The map entry owns a reference to its buffer, given back on replacement, removal or destruction.
 */
#include "engine/renderer/VertexIndexData.h"

#include <cstdint>
#include <new>

#include "engine/renderer/GLStateCache.h"

namespace mosaic {

VertexData* VertexData::create() {
    auto* result = new (std::nothrow) VertexData();
    if (result) result->autorelease();
    return result;
}

VertexData::~VertexData() {
    for (auto& entry : _vertexStreams) safeRelease(entry.second._buffer);
    _vertexStreams.clear();
}

bool VertexData::setStream(VertexBuffer* buffer, const VertexStreamAttribute& stream) {
    if (buffer == nullptr) return false;
    // Retained before the old buffer is released, so setting the same buffer again cannot drop its
    // last reference in between.
    buffer->retain();
    BufferAttribute& slot = _vertexStreams[stream._semantic];
    if (slot._buffer) slot._buffer->release();
    slot._buffer = buffer;
    slot._stream = stream;
    return true;
}

void VertexData::removeStream(int semantic) {
    auto it = _vertexStreams.find(semantic);
    if (it == _vertexStreams.end()) return;
    safeRelease(it->second._buffer);
    _vertexStreams.erase(it);
}

const VertexStreamAttribute* VertexData::getStreamAttribute(int semantic) const {
    auto it = _vertexStreams.find(semantic);
    return it == _vertexStreams.end() ? nullptr : &it->second._stream;
}

VertexBuffer* VertexData::getStreamBuffer(int semantic) const {
    auto it = _vertexStreams.find(semantic);
    return it == _vertexStreams.end() ? nullptr : it->second._buffer;
}

void VertexData::use() {
    uint32_t flags = 0;
    for (const auto& entry : _vertexStreams) {
        if (entry.first >= 0 && entry.first < GL::MAX_ATTRIBUTES) flags |= 1u << entry.first;
    }
    GL::enableVertexAttribs(flags);

    GLuint lastVBO = 0;
    // Lets the first stream bind even when its buffer name equals the 0 that lastVBO starts with.
    bool bound = false;
    for (const auto& entry : _vertexStreams) {
        const BufferAttribute& attribute = entry.second;
        const VertexStreamAttribute& stream = attribute._stream;
        if (entry.first < 0 || entry.first >= GL::MAX_ATTRIBUTES) continue;
        const GLuint vbo = attribute._buffer->getVBO();
        if (!bound || vbo != lastVBO) {
            // glVertexAttribPointer records the buffer bound at its call, so the bind comes first;
            // neighbouring streams in one interleaved buffer share it.
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            lastVBO = vbo;
            bound = true;
        }
        glVertexAttribPointer(static_cast<GLuint>(stream._semantic), stream._size, static_cast<GLenum>(stream._type),
                              stream._normalize ? GL_TRUE : GL_FALSE, attribute._buffer->getSizePerVertex(),
                              reinterpret_cast<const GLvoid*>(static_cast<intptr_t>(stream._offset)));
    }
}

}  // namespace mosaic
