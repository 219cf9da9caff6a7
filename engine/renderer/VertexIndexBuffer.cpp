/*
 * Creates GL buffers of a fixed element count and overwrites ranges of them. create runs init,
 * which reserves storage without contents; the update methods then convert element positions to
 * byte offsets and upload. Each of these steps resets the binding point to 0, so drawing code has
 * to bind the buffer itself. The GL calls, those in the destructors included, need a current
 * context.
 */
#include "engine/renderer/VertexIndexBuffer.h"

#include <new>

namespace mosaic {
namespace {

// Clamps [begin, begin + count) into [0, total); false when nothing is left.
bool vertexIndexBufferClampRange(int total, int& count, int& begin) {
    if (begin < 0) begin = 0;
    if (begin >= total) return false;
    // Subtracting keeps the sum begin + count from overflowing. With total 10, begin 8 and count
    // 5, count becomes 2.
    if (count > total - begin) count = total - begin;
    return count > 0;
}

}  // namespace

VertexBuffer* VertexBuffer::create(int sizePerVertex, int vertexNumber, GLenum usage) {
    return initAutoreleased(new (std::nothrow) VertexBuffer(),
                            [&](VertexBuffer& result) { return result.init(sizePerVertex, vertexNumber, usage); });
}

bool VertexBuffer::init(int sizePerVertex, int vertexNumber, GLenum usage) {
    // Negative sizes would wrap into huge allocations.
    if (sizePerVertex <= 0 || vertexNumber <= 0) return false;
    _sizePerVertex = sizePerVertex;
    _vertexNumber = vertexNumber;
    _usage = usage;
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The cast comes before the multiplication, so the product is computed in GLsizeiptr rather
    // than int.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_sizePerVertex) * _vertexNumber, nullptr, _usage);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

VertexBuffer::~VertexBuffer() {
    // glIsBuffer is false for name 0, so nothing is deleted then.
    if (glIsBuffer(_vbo)) {
        glDeleteBuffers(1, &_vbo);
        _vbo = 0;
    }
}

bool VertexBuffer::updateVertices(const void* verts, int count, int begin) {
    if (verts == nullptr || count <= 0) return false;
    // A range starting at or past the end uploads nothing, but the call
    // still did what it was asked within the buffer.
    if (!vertexIndexBufferClampRange(_vertexNumber, count, begin)) return true;
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // With 24-byte vertices, begin 10 and count 4 write 96 bytes at offset 240.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin) * _sizePerVertex,
                    static_cast<GLsizeiptr>(count) * _sizePerVertex, verts);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

IndexBuffer* IndexBuffer::create(IndexType type, int number, GLenum usage) {
    return initAutoreleased(new (std::nothrow) IndexBuffer(),
                            [&](IndexBuffer& result) { return result.init(type, number, usage); });
}

bool IndexBuffer::init(IndexType type, int number, GLenum usage) {
    if (number < 1) return false;
    _type = type;
    _indexNumber = number;
    _usage = usage;
    glGenBuffers(1, &_vbo);
    // The element array binding belongs to the current vertex array object, so this call and the
    // reset below act on whichever one is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(getSizePerIndex()) * _indexNumber, nullptr,
                 _usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

IndexBuffer::~IndexBuffer() {
    if (glIsBuffer(_vbo)) {
        glDeleteBuffers(1, &_vbo);
        _vbo = 0;
    }
}

bool IndexBuffer::updateIndices(const void* indices, int count, int begin) {
    if (indices == nullptr || count <= 0) return false;
    // As for vertices, a start at or past the end counts as success and uploads nothing.
    if (!vertexIndexBufferClampRange(_indexNumber, count, begin)) return true;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _vbo);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(begin) * getSizePerIndex(),
                    static_cast<GLsizeiptr>(count) * getSizePerIndex(), indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

}  // namespace mosaic
