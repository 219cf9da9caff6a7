/*
 * Gathers the triangles of successive attachments into one vertex array and one index array, then
 * draws them with a single call. Each add checks its input, flushes if the texture changes or room
 * runs out, and appends with indices shifted to the batch's numbering. Triangles still pending are
 * drawn only by a later flush, so the caller has to flush after the last add. The texture is held
 * as a plain pointer and must stay alive until then.
 */
#include "engine/editor-support/skeletal/PolygonBatch.h"

#include "engine/platform/GLCalls.h"

#include <cstdlib>
#include <new>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace mosaic {
namespace skeletal {

PolygonBatch* PolygonBatch::createWithCapacity(int capacity) {
    return initAutoreleased(new (std::nothrow) PolygonBatch(),
                            [&](PolygonBatch& made) { return made.initWithCapacity(capacity); });
}

PolygonBatch::PolygonBatch() = default;

PolygonBatch::~PolygonBatch() {
    std::free(_vertices);
    std::free(_triangles);
}

bool PolygonBatch::initWithCapacity(int capacity) {
    if (capacity <= 0 || capacity > maxVertices) return false;
    return grow(capacity, capacity * 3);
}

bool PolygonBatch::grow(int vertices, int indices) {
    // Each array's capacity is updated as soon as that array has grown, so a failure on the second
    // leaves both pointers and sizes consistent.
    if (vertices > _capacity) {
        auto* grown = static_cast<V2F_C4B_T2F*>(
            reallocBytes(_vertices, sizeof(V2F_C4B_T2F) * size_t(vertices)));
        if (!grown) return false;
        _vertices = grown;
        _capacity = vertices;
    }
    if (indices > _indicesCapacity) {
        auto* grown =
            static_cast<uint16_t*>(reallocBytes(_triangles, sizeof(uint16_t) * size_t(indices)));
        if (!grown) return false;
        _triangles = grown;
        _indicesCapacity = indices;
    }
    return true;
}

void PolygonBatch::add(const Texture2D* texture, const float* vertices, const float* uvs, int verticesCount,
                       const int* triangles, int trianglesCount, const Color4B& color) {
    // A leftover odd float is ignored here and in the copy loop below: 5 floats give 2 vertices.
    const int vertexCount = verticesCount / 2;
    if (vertexCount <= 0 || trianglesCount <= 0) return;
    if (vertexCount > maxVertices) {
        log("PolygonBatch: an attachment of %d vertices is more than 16-bit indices address (%d); not drawn",
            vertexCount, maxVertices);
        return;
    }
    // Despite its name, trianglesCount counts indices, three per triangle. All are checked before
    // the batch is touched, so a refused attachment leaves the pending ones intact.
    for (int i = 0; i < trianglesCount; ++i)
        if (triangles[i] < 0 || triangles[i] >= vertexCount) {
            log("PolygonBatch: triangle index %d is outside the attachment's %d vertices; not drawn", triangles[i],
                vertexCount);
            return;
        }
    if (texture != _texture || _verticesCount + vertexCount > _capacity ||
        _trianglesCount + trianglesCount > _indicesCapacity) {
        flush();
        _texture = texture;
    }
    // One attachment larger than the whole batch gets a batch of its size.
    if ((vertexCount > _capacity || trianglesCount > _indicesCapacity) && !grow(vertexCount, trianglesCount)) {
        log("PolygonBatch: out of memory for an attachment of %d vertices; not drawn", vertexCount);
        return;
    }
    // With 4 vertices already pending, the indices 0, 1, 2 become 4, 5, 6. The capacity never
    // exceeds maxVertices, so the highest result is 65535 and the cast loses nothing. This must
    // run before the vertex loop, which advances _verticesCount.
    for (int i = 0; i < trianglesCount; ++i)
        _triangles[_trianglesCount++] = static_cast<uint16_t>(triangles[i] + _verticesCount);
    for (int i = 0; i < verticesCount - 1; i += 2) {
        V2F_C4B_T2F& vertex = _vertices[_verticesCount++];
        vertex.vertices.x = vertices[i];
        vertex.vertices.y = vertices[i + 1];
        vertex.colors = color;
        vertex.texCoords.u = uvs[i];
        vertex.texCoords.v = uvs[i + 1];
    }
}

void PolygonBatch::flush() {
    if (!_verticesCount) return;
    GL::bindTexture2D(_texture ? _texture->getName() : 0);
    // With a vertex array object or a buffer still bound, the pointers below would not be read as
    // client memory addresses.
    GL::bindVAO(0);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const auto* base = reinterpret_cast<const uint8_t*>(_vertices);
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride, base);
    // The byte colours follow two position floats, hence offset 8, and are normalized so that 255
    // reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 8);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride, base + 12);
    glDrawElements(GL_TRIANGLES, _trianglesCount, GL_UNSIGNED_SHORT, _triangles);
    if (Director* director = Director::peekInstance())
        if (Renderer* renderer = director->getRenderer()) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(_verticesCount);
        }
    _verticesCount = 0;
    _trianglesCount = 0;
}

}  // namespace skeletal
}  // namespace mosaic
