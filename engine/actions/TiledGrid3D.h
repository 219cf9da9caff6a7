#pragma once

#include "engine/platform/GLCalls.h"

#include "engine/actions/GridBase.h"

namespace mosaic {

// Width x height independent tiles of four vertices each; tiles move, shrink
// or vanish on their own. Tile (x, y) is tile number x * height + y.
class TiledGrid3D : public GridBase {
public:
    static TiledGrid3D* create(const Size& gridSize);
    static TiledGrid3D* create(const Size& gridSize, const Rect& rect);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    ~TiledGrid3D() override;

    // Positions are whole tile coordinates inside the grid; a position
    // outside it reads a zero tile and writes nothing.
    TileQuad getTile(const Vec2& pos) const;
    TileQuad getOriginalTile(const Vec2& pos) const;
    TileQuad getUndeformedTile(const Vec2& pos) const { return getOriginalTile(pos); }
    void setTile(const Vec2& pos, const TileQuad& coords);
    void setDeformedTile(const Vec2& pos, const TileQuad& coords) { setTile(pos, coords); }

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    const GLfloat* getVertices() const { return _vertices; }
    const GLfloat* getOriginalVertices() const { return _originalVertices; }
    const GLfloat* getTexCoordinates() const { return _texCoordinates; }
    const GLushort* getIndices() const { return _indices; }
    // Number of tiles, width * height; 0 before the mesh is built.
    unsigned int getTileCount() const { return _tileCount; }

protected:
    TiledGrid3D() = default;
    bool isGridSizeSupported(const Size& gridSize) const override;
    long tileIndex(const Vec2& pos) const;
    void freeArrays();

    GLfloat* _texCoordinates = nullptr;
    GLfloat* _vertices = nullptr;
    GLfloat* _originalVertices = nullptr;
    GLushort* _indices = nullptr;
    unsigned int _tileCount = 0;
};

}  // namespace mosaic
