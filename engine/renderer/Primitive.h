#pragma once

#include "engine/platform/GLCalls.h"

#include "engine/foundation/Ref.h"
#include "engine/renderer/VertexIndexBuffer.h"
#include "engine/renderer/VertexIndexData.h"

namespace mosaic {

// Vertex data, optional indices and a range, drawn with one GL call.
class Primitive : public Ref {
public:
    // Null for null vertex data. Indices may be null (then glDrawArrays).
    static Primitive* create(VertexData* verts, IndexBuffer* indices, GLenum type);

    VertexData* getVertexData() const { return _verts; }
    IndexBuffer* getIndexData() const { return _indices; }
    GLenum getType() const { return _type; }

    // First vertex or first index, and how many.
    void setStart(int start) { _start = start; }
    int getStart() const { return _start; }
    void setCount(int count) { _count = count; }
    int getCount() const { return _count; }

    void draw();

    ~Primitive() override;

protected:
    Primitive() = default;
    bool init(VertexData* verts, IndexBuffer* indices, GLenum type);

    VertexData* _verts = nullptr;
    IndexBuffer* _indices = nullptr;
    int _start = 0;
    int _count = 0;
    GLenum _type = GL_TRIANGLES;
};

}  // namespace mosaic
