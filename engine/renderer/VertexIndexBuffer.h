#pragma once

#include "engine/platform/GLCalls.h"

#include "engine/foundation/Ref.h"

namespace mosaic {

// A GL array buffer of vertexNumber vertices of sizePerVertex bytes each,
// created at its final size.
class VertexBuffer : public Ref {
public:
    // Null for a zero vertex size or count.
    static VertexBuffer* create(int sizePerVertex, int vertexNumber, GLenum usage = GL_STATIC_DRAW);

    int getSizePerVertex() const { return _sizePerVertex; }
    int getVertexNumber() const { return _vertexNumber; }
    GLuint getVBO() const { return _vbo; }
    GLenum getUsage() const { return _usage; }

    // Writes count vertices starting at vertex begin; a negative begin is 0
    // and a range running past the end is cut there. False (nothing done)
    // for null data or a non-positive count.
    bool updateVertices(const void* verts, int count, int begin);

    ~VertexBuffer() override;

protected:
    VertexBuffer() = default;
    bool init(int sizePerVertex, int vertexNumber, GLenum usage);

    GLuint _vbo = 0;
    int _sizePerVertex = 0;
    int _vertexNumber = 0;
    GLenum _usage = GL_STATIC_DRAW;
};

// A GL element buffer of 16- or 32-bit indices, created at its final size.
class IndexBuffer : public Ref {
public:
    enum class IndexType { INDEX_16_BIT = 0, INDEX_32_BIT = 1 };

    // Null for a count below 1.
    static IndexBuffer* create(IndexType type, int number, GLenum usage = GL_STATIC_DRAW);

    IndexType getType() const { return _type; }
    int getSizePerIndex() const { return _type == IndexType::INDEX_16_BIT ? 2 : 4; }
    int getIndexNumber() const { return _indexNumber; }
    GLuint getVBO() const { return _vbo; }

    // The same rules as VertexBuffer::updateVertices, in indices.
    bool updateIndices(const void* indices, int count, int begin);

    ~IndexBuffer() override;

protected:
    IndexBuffer() = default;
    bool init(IndexType type, int number, GLenum usage);

    GLuint _vbo = 0;
    IndexType _type = IndexType::INDEX_16_BIT;
    int _indexNumber = 0;
    GLenum _usage = GL_STATIC_DRAW;
};

}  // namespace mosaic
