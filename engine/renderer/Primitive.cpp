/*
 * Issues one GL draw over retained vertex data, indexed when an index buffer was given. The range
 * starts out empty, so setCount has to come before the first draw that should show anything.
 */
#include "engine/renderer/Primitive.h"

#include <cstdint>
#include <new>

namespace mosaic {

Primitive* Primitive::create(VertexData* verts, IndexBuffer* indices, GLenum type) {
    return initAutoreleased(new (std::nothrow) Primitive(),
                            [&](Primitive& result) { return result.init(verts, indices, type); });
}

bool Primitive::init(VertexData* verts, IndexBuffer* indices, GLenum type) {
    if (verts == nullptr) return false;
    verts->retain();
    _verts = verts;
    if (indices) indices->retain();
    _indices = indices;
    _type = type;
    return true;
}

Primitive::~Primitive() {
    safeRelease(_verts);
    safeRelease(_indices);
}

void Primitive::draw() {
    if (_verts == nullptr) return;
    _verts->use();
    if (_indices) {
        const GLenum type =
            _indices->getType() == IndexBuffer::IndexType::INDEX_16_BIT ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices->getVBO());
        // With an element buffer bound, GL takes this argument as a byte offset: start 6 with
        // 2-byte indices gives 12.
        const intptr_t offset = static_cast<intptr_t>(_start) * _indices->getSizePerIndex();
        glDrawElements(_type, _count, type, reinterpret_cast<const GLvoid*>(offset));
    } else {
        glDrawArrays(_type, _start, _count);
    }
    // Left bound, these buffers would make a later draw from client memory read its pointers as
    // offsets.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace mosaic
