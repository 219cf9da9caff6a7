#pragma once

#include "engine/platform/GLCalls.h"

#include "engine/actions/GridBase.h"

namespace mosaic {

// A mesh of (width + 1) x (height + 1) shared vertices; every vertex can move
// on its own. The vertex at grid position (x, y) is entry x * (height + 1) + y.
class Grid3D : public GridBase {
public:
    static Grid3D* create(const Size& gridSize);
    static Grid3D* create(const Size& gridSize, const Rect& rect);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    ~Grid3D() override;

    // Positions are whole grid coordinates inside the grid; a position
    // outside it reads a zero vertex and writes nothing.
    Vec3 getVertex(const Vec2& pos) const;
    Vec3 getOriginalVertex(const Vec2& pos) const;
    Vec3 getUndeformedVertex(const Vec2& pos) const { return getOriginalVertex(pos); }
    void setVertex(const Vec2& pos, const Vec3& vertex);
    void setDeformedVertex(const Vec2& pos, const Vec3& vertex) { setVertex(pos, vertex); }

    void beforeBlit() override;
    void afterBlit() override;
    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    void setNeedDepthTestForBlit(bool neededDepthTest) { _needDepthTestForBlit = neededDepthTest; }
    bool getNeedDepthTestForBlit() const { return _needDepthTestForBlit; }

    // The mesh as it stands (for drawing and inspection).
    const GLfloat* getVertices() const { return _vertices; }
    const GLfloat* getOriginalVertices() const { return _originalVertices; }
    const GLfloat* getTexCoordinates() const { return _texCoordinates; }
    const GLushort* getIndices() const { return _indices; }
    // Number of vertices of the mesh, (width + 1) * (height + 1); 0 before the
    // mesh is built.
    unsigned int getVertexCount() const { return _vertexCount; }

protected:
    Grid3D() = default;
    bool isGridSizeSupported(const Size& gridSize) const override;
    // Offset (in floats / 3) of a grid position, or -1 outside the mesh.
    long vertexIndex(const Vec2& pos) const;
    void freeArrays();

    GLfloat* _texCoordinates = nullptr;
    GLfloat* _vertices = nullptr;
    GLfloat* _originalVertices = nullptr;
    GLushort* _indices = nullptr;
    bool _needDepthTestForBlit = false;
    bool _oldDepthTestValue = false;
    bool _oldDepthWriteValue = false;
    unsigned int _vertexCount = 0;
};

}  // namespace mosaic
