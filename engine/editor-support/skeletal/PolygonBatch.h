#pragma once

// Collects textured triangles of consecutive attachments that share a
// texture and draws them in one GL call from client memory.

#include <cstdint>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"

namespace mosaic {

class Texture2D;

namespace skeletal {

class PolygonBatch : public Ref {
public:
    // Capacity in vertices; the index array holds three times as many.
    static PolygonBatch* createWithCapacity(int capacity);

    PolygonBatch();
    ~PolygonBatch() override;

    bool initWithCapacity(int capacity);
    // Appends one attachment (verticesCount floats of x, y pairs and as many
    // texture coordinates, indices relative to its first vertex). A change of
    // texture or a full batch flushes first; an attachment larger than the
    // whole batch grows it, up to what 16-bit indices address. An attachment
    // beyond that, or with an index outside its vertices, is refused with a
    // message.
    void add(const Texture2D* texture, const float* vertices, const float* uvs, int verticesCount,
             const int* triangles, int trianglesCount, const Color4B& color);
    void flush();

    int getCapacity() const { return _capacity; }
    int getVerticesCount() const { return _verticesCount; }
    int getTrianglesCount() const { return _trianglesCount; }

    // 16-bit indices address this many vertices.
    static constexpr int maxVertices = 65536;

private:
    bool grow(int vertices, int indices);

    int _capacity = 0;
    V2F_C4B_T2F* _vertices = nullptr;
    int _verticesCount = 0;
    int _indicesCapacity = 0;
    uint16_t* _triangles = nullptr;
    int _trianglesCount = 0;
    const Texture2D* _texture = nullptr;
};

}  // namespace skeletal
}  // namespace mosaic
