/*
 * Builds and draws a mesh whose neighbouring cells share vertices, so moving one vertex bends
 * every cell around it. calculateVertexPoints lays the mesh out from the rect, step and texture
 * held by GridBase, and keeps a second copy of the positions as the undeformed shape. Grid actions
 * read that copy and write the live vertices through vertexIndex, which turns a grid position into
 * an array entry. blit draws the live vertices, with beforeBlit and afterBlit around it to switch
 * depth testing on and back. A failed build leaves no arrays and a vertex count of 0, which the
 * accessors and drawing tolerate.
 */
#include "engine/actions/Grid3D.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/NumberCast.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Texture2D.h"

namespace mosaic {

Grid3D* Grid3D::create(const Size& gridSize) { return autoreleasedGrid(new (std::nothrow) Grid3D(), gridSize); }

Grid3D* Grid3D::create(const Size& gridSize, const Rect& rect) {
    return autoreleasedGrid(new (std::nothrow) Grid3D(), gridSize, rect);
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return autoreleasedGrid(new (std::nothrow) Grid3D(), gridSize, texture, flipped);
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    return autoreleasedGrid(new (std::nothrow) Grid3D(), gridSize, texture, flipped, rect);
}

Grid3D::~Grid3D() { freeArrays(); }

void Grid3D::freeArrays() {
    freeMeshArrays(_texCoordinates, _vertices, _originalVertices, _indices);
    _vertexCount = 0;
}

bool Grid3D::isGridSizeSupported(const Size& gridSize) const {
    // The base check comes first because it rules out NaN, negative and huge sizes, for which the
    // casts below would be undefined.
    if (!GridBase::isGridSizeSupported(gridSize)) return false;
    // Counted in double, since 65536 * 65536 would wrap to 0 in 32 bits. A 255 x 255 grid has
    // exactly 65536 vertices and passes; 256 x 255 has 65792 and is refused.
    const double vertices = (static_cast<double>(static_cast<unsigned int>(gridSize.width)) + 1.0) *
                            (static_cast<double>(static_cast<unsigned int>(gridSize.height)) + 1.0);
    return vertices <= 65536.0;
}

long Grid3D::vertexIndex(const Vec2& pos) const {
    // Written as negated comparisons so that NaN is refused too. Testing before the conversion
    // also keeps -0.5 from being truncated to a valid 0.
    if (!_vertices || !(pos.x >= 0.0f) || !(pos.y >= 0.0f)) return -1;
    const unsigned int w = static_cast<unsigned int>(_gridSize.width);
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    // A script's position: 1e30 is past the grid, not undefined.
    const unsigned int x = saturatingCast<unsigned int>(pos.x);
    const unsigned int y = saturatingCast<unsigned int>(pos.y);
    if (x > w || y > h) return -1;
    // Vertices run column by column: in a 3 x 2 grid, position (2, 1) is entry 2 * 3 + 1 = 7.
    const long index = static_cast<long>(x) * (h + 1) + y;
    // setGridSize can change the size without rebuilding the mesh, so the entry is also checked
    // against the count that was really allocated.
    return index < static_cast<long>(_vertexCount) ? index : -1;
}

Vec3 Grid3D::getVertex(const Vec2& pos) const {
    const long index = vertexIndex(pos);
    if (index < 0) return Vec3::ZERO;
    const GLfloat* v = _vertices + index * 3;
    return Vec3(v[0], v[1], v[2]);
}

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const {
    const long index = vertexIndex(pos);
    if (index < 0) return Vec3::ZERO;
    const GLfloat* v = _originalVertices + index * 3;
    return Vec3(v[0], v[1], v[2]);
}

void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) {
    const long index = vertexIndex(pos);
    if (index < 0) return;
    GLfloat* v = _vertices + index * 3;
    v[0] = vertex.x;
    v[1] = vertex.y;
    v[2] = vertex.z;
}

void Grid3D::beforeBlit() {
    if (!_needDepthTestForBlit) return;
    RenderState::StateBlock* state = RenderState::StateBlock::_defaultState;
    // Both depth settings are read from GL itself, and each change is also reported to the default
    // state block, if there is one, so that its record agrees with GL.
    _oldDepthTestValue = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    GLboolean depthWriteMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    _oldDepthWriteValue = depthWriteMask == GL_TRUE;
    glEnable(GL_DEPTH_TEST);
    if (state) state->setDepthTest(true);
    glDepthMask(GL_TRUE);
    if (state) state->setDepthWrite(true);
}

void Grid3D::afterBlit() {
    if (!_needDepthTestForBlit) return;
    RenderState::StateBlock* state = RenderState::StateBlock::_defaultState;
    if (_oldDepthTestValue)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    if (state) state->setDepthTest(_oldDepthTestValue);
    glDepthMask(_oldDepthWriteValue ? GL_TRUE : GL_FALSE);
    if (state) state->setDepthWrite(_oldDepthWriteValue);
}

void Grid3D::blit() { drawMesh(_vertices, _texCoordinates, _indices); }

void Grid3D::reuse() { reuseMesh(_originalVertices, _vertices, static_cast<size_t>(3) * _vertexCount); }

void Grid3D::calculateVertexPoints() {
    // The old mesh goes first, so each early return below leaves the grid without a mesh rather
    // than with an outdated one.
    freeArrays();
    if (!_texture || !isGridSizeSupported(_gridSize)) return;
    const float width = static_cast<float>(_texture->getPixelsWide());
    const float height = static_cast<float>(_texture->getPixelsHigh());
    const float imageH = textureContentSizeInPixels().height;

    const unsigned int w = static_cast<unsigned int>(_gridSize.width);
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    const unsigned int n = (w + 1) * (h + 1);
    // Zeroed, so vertices no cell touches (a grid of width 0) stay defined.
    _vertices = static_cast<GLfloat*>(MemoryRanOut::allocateZeroed(n * 3, sizeof(GLfloat)));
    _originalVertices = static_cast<GLfloat*>(MemoryRanOut::allocateZeroed(n * 3, sizeof(GLfloat)));
    _texCoordinates = static_cast<GLfloat*>(MemoryRanOut::allocateZeroed(n * 2, sizeof(GLfloat)));
    // The extra entry keeps the request above zero bytes when the grid has no cells; a null result
    // can then only mean failure.
    _indices = static_cast<GLushort*>(
        MemoryRanOut::allocateZeroed(static_cast<size_t>(w) * h * 6 + 1, sizeof(GLushort)));
    if (!_vertices || !_originalVertices || !_texCoordinates || !_indices) {
        freeArrays();
        return;
    }
    // Set only once all four arrays exist, because vertexIndex trusts it as the bound for both
    // position arrays.
    _vertexCount = n;

    for (unsigned int x = 0; x < w; ++x) {
        for (unsigned int y = 0; y < h; ++y) {
            // Cells are stored row by row, unlike the vertices, so this index places only the
            // cell's six indices.
            const unsigned int idx = y * w + x;
            const GLfloat x1 = x * _step.x + _gridRect.origin.x;
            const GLfloat x2 = x1 + _step.x;
            const GLfloat y1 = y * _step.y + _gridRect.origin.y;
            const GLfloat y2 = y1 + _step.y;

            const GLushort a = static_cast<GLushort>(x * (h + 1) + y);
            const GLushort b = static_cast<GLushort>((x + 1) * (h + 1) + y);
            const GLushort c = static_cast<GLushort>((x + 1) * (h + 1) + (y + 1));
            const GLushort d = static_cast<GLushort>(x * (h + 1) + (y + 1));

            // Two triangles that share the diagonal b-d. Cell (1, 0) of a 3 x 2 grid has a = 3, b
            // = 6, c = 7, d = 4 and gives 3, 6, 4 and 6, 7, 4.
            const GLushort cell[6] = {a, b, d, b, c, d};
            std::memcpy(&_indices[6 * idx], cell, sizeof(cell));

            const GLushort corner[4] = {a, b, c, d};
            const GLfloat px[4] = {x1, x2, x2, x1};
            const GLfloat py[4] = {y1, y1, y2, y2};
            // A shared vertex is written again by each cell that touches it, and the last write
            // stays.
            for (int i = 0; i < 4; ++i) {
                GLfloat* v = _vertices + corner[i] * 3;
                v[0] = px[i];
                v[1] = py[i];
                v[2] = 0.0f;
                GLfloat* tex = _texCoordinates + corner[i] * 2;
                tex[0] = px[i] / width;
                // Flipping mirrors within the picture's height, but the division uses the whole
                // texture's. For a 640 pixel picture in a 1024 pixel texture, y = 0 maps to 0.625
                // and y = 640 to 0.
                tex[1] = _isTextureFlipped ? (imageH - py[i]) / height : py[i] / height;
            }
        }
    }
    std::memcpy(_originalVertices, _vertices, sizeof(GLfloat) * 3 * n);
}

}  // namespace mosaic
