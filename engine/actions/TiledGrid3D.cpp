/*
 * Holds a grid of separate tiles in flat arrays that effects can deform and blit draws.
 * calculateVertexPoints builds the arrays and keeps an untouched copy of the positions; until it
 * succeeds, reads give a zero tile and writes do nothing. Tile access goes through tileIndex,
 * which turns a position into a tile number or -1. Position, texture and index data share that
 * numbering and the corner order bottom left, bottom right, top left, top right.
 */
#include "engine/actions/TiledGrid3D.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/NumberCast.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace mosaic {

namespace {

// Reads the 12 floats of one tile, three per corner; setTile must write them in the same order.
TileQuad tiledGrid3DRead(const GLfloat* f) {
    TileQuad q;
    q.bl = Vec3(f[0], f[1], f[2]);
    q.br = Vec3(f[3], f[4], f[5]);
    q.tl = Vec3(f[6], f[7], f[8]);
    q.tr = Vec3(f[9], f[10], f[11]);
    return q;
}

}  // namespace

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) {
    return autoreleasedGrid(new (std::nothrow) TiledGrid3D(), gridSize);
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, const Rect& rect) {
    return autoreleasedGrid(new (std::nothrow) TiledGrid3D(), gridSize, rect);
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return autoreleasedGrid(new (std::nothrow) TiledGrid3D(), gridSize, texture, flipped);
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    return autoreleasedGrid(new (std::nothrow) TiledGrid3D(), gridSize, texture, flipped, rect);
}

TiledGrid3D::~TiledGrid3D() { freeArrays(); }

void TiledGrid3D::freeArrays() {
    freeMeshArrays(_texCoordinates, _vertices, _originalVertices, _indices);
    // The count falls to 0 with the arrays, so getTileCount does not report tiles that are gone.
    _tileCount = 0;
}

bool TiledGrid3D::isGridSizeSupported(const Size& gridSize) const {
    if (!GridBase::isGridSizeSupported(gridSize)) return false;
    const double tiles = static_cast<double>(static_cast<unsigned int>(gridSize.width)) *
                         static_cast<double>(static_cast<unsigned int>(gridSize.height));
    // 16384 tiles of 4 vertices make 65536, numbered 0 to 65535, the most a GLushort index can
    // reach. The product is taken in double because 65536 × 65536 would wrap to 0 in unsigned int.
    return tiles <= 16384.0;
}

long TiledGrid3D::tileIndex(const Vec2& pos) const {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with negative numbers.
    if (!_vertices || !(pos.x >= 0.0f) || !(pos.y >= 0.0f)) return -1;
    const unsigned int w = static_cast<unsigned int>(_gridSize.width);
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    // A script's position: 1e30 is past the grid, not undefined.
    const unsigned int x = saturatingCast<unsigned int>(pos.x);
    const unsigned int y = saturatingCast<unsigned int>(pos.y);
    if (x >= w || y >= h) return -1;
    // In a grid 4 wide and 3 high, (2, 1) is tile 2 × 3 + 1 = 7, whose vertices start at float 84.
    const long index = static_cast<long>(x) * h + y;
    return index < static_cast<long>(_tileCount) ? index : -1;
}

TileQuad TiledGrid3D::getTile(const Vec2& pos) const {
    const long index = tileIndex(pos);
    if (index < 0) return TileQuad();
    return tiledGrid3DRead(_vertices + index * 12);
}

TileQuad TiledGrid3D::getOriginalTile(const Vec2& pos) const {
    const long index = tileIndex(pos);
    if (index < 0) return TileQuad();
    // tileIndex tests only _vertices, which is enough because the two arrays are built and freed
    // together.
    return tiledGrid3DRead(_originalVertices + index * 12);
}

void TiledGrid3D::setTile(const Vec2& pos, const TileQuad& coords) {
    const long index = tileIndex(pos);
    if (index < 0) return;
    // Only the current positions change; getOriginalTile goes on reading the other array.
    GLfloat* f = _vertices + index * 12;
    const Vec3* corners[4] = {&coords.bl, &coords.br, &coords.tl, &coords.tr};
    for (int i = 0; i < 4; ++i) {
        f[i * 3 + 0] = corners[i]->x;
        f[i * 3 + 1] = corners[i]->y;
        f[i * 3 + 2] = corners[i]->z;
    }
}

void TiledGrid3D::blit() {
    // The statistics count only a mesh that was drawn, at 6 vertices a tile for its two triangles.
    if (!drawMesh(_vertices, _texCoordinates, _indices)) return;
    const unsigned int n = static_cast<unsigned int>(_gridSize.width * _gridSize.height);
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(static_cast<ssize_t>(n) * 6);
    }
}

void TiledGrid3D::reuse() { reuseMesh(_originalVertices, _vertices, static_cast<size_t>(12) * _tileCount); }

// The old mesh goes first, so a missing texture, an unsupported size or a failed allocation leaves
// an empty grid and not a stale one.
void TiledGrid3D::calculateVertexPoints() {
    freeArrays();
    if (!_texture || !isGridSizeSupported(_gridSize)) return;
    const float width = static_cast<float>(_texture->getPixelsWide());
    const float height = static_cast<float>(_texture->getPixelsHigh());
    const float imageH = textureContentSizeInPixels().height;

    const unsigned int w = static_cast<unsigned int>(_gridSize.width);
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    const unsigned int n = w * h;
    // The extra element keeps the request above zero bytes even for a grid without tiles.
    _vertices = static_cast<GLfloat*>(
        MemoryRanOut::allocateZeroed(static_cast<size_t>(n) * 12 + 1, sizeof(GLfloat)));
    _originalVertices = static_cast<GLfloat*>(
        MemoryRanOut::allocateZeroed(static_cast<size_t>(n) * 12 + 1, sizeof(GLfloat)));
    _texCoordinates = static_cast<GLfloat*>(
        MemoryRanOut::allocateZeroed(static_cast<size_t>(n) * 8 + 1, sizeof(GLfloat)));
    _indices = static_cast<GLushort*>(
        MemoryRanOut::allocateZeroed(static_cast<size_t>(n) * 6 + 1, sizeof(GLushort)));
    // One failed array drops them all, since the other methods expect the full set.
    if (!_vertices || !_originalVertices || !_texCoordinates || !_indices) {
        freeArrays();
        return;
    }
    _tileCount = n;

    for (unsigned int x = 0; x < w; ++x) {
        for (unsigned int y = 0; y < h; ++y) {
            const unsigned int tile = x * h + y;
            // With a step of 32 and an origin of 10, column 2 runs from 74 to 106. Neighbours get
            // equal edge positions but their own vertices, so moving one tile leaves the next in
            // place.
            const GLfloat x1 = x * _step.x + _gridRect.origin.x;
            const GLfloat x2 = x1 + _step.x;
            const GLfloat y1 = y * _step.y + _gridRect.origin.y;
            const GLfloat y2 = y1 + _step.y;
            const GLfloat px[4] = {x1, x2, x1, x2};
            const GLfloat py[4] = {y1, y1, y2, y2};
            for (int i = 0; i < 4; ++i) {
                GLfloat* v = _vertices + tile * 12 + i * 3;
                v[0] = px[i];
                v[1] = py[i];
                v[2] = 0.0f;
                GLfloat* tex = _texCoordinates + tile * 8 + i * 2;
                tex[0] = px[i] / width;
                // A flipped texture is measured down from the content height, not the texture
                // height. With 320 pixels of content in a texture 512 high, y 0 gives 0.625 and y
                // 320 gives 0.
                tex[1] = _isTextureFlipped ? (imageH - py[i]) / height : py[i] / height;
            }
        }
    }
    // The two triangles share the edge from bottom right to top left: tile 1 has base 4 and uses
    // 4, 5, 6 and 5, 6, 7. For the last allowed tile, 16383, base + 3 is 65535 and still fits.
    for (unsigned int i = 0; i < n; ++i) {
        const GLushort base = static_cast<GLushort>(i * 4);
        const GLushort quad[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                  static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                  static_cast<GLushort>(base + 3)};
        std::memcpy(&_indices[i * 6], quad, sizeof(quad));
    }
    // Must follow the loop that fills the positions, so that the original tiles start out equal to
    // the current ones.
    std::memcpy(_originalVertices, _vertices, sizeof(GLfloat) * 12 * n);
}

}  // namespace mosaic
