/*
 * Turns an array of quads into an indexed triangle draw by pointing the base command at the
 * caller's vertices and at one index array shared by all quad commands. init checks the count, has
 * the shared array filled if needed, and hands the result to TrianglesCommand.
 */
#include "engine/renderer/QuadCommand.h"

#include "engine/foundation/Log.h"

namespace mosaic {

namespace {
constexpr int quadCommandMaxIndices = static_cast<int>(QuadCommand::MAX_QUADS) * 6;
// Static storage: the array lives as long as the process and never moves.
GLushort quadCommandIndexStorage[quadCommandMaxIndices];
}  // namespace

GLushort* QuadCommand::_sharedIndices = nullptr;
int QuadCommand::_sharedIndexCapacity = -1;

QuadCommand::QuadCommand() = default;

QuadCommand::~QuadCommand() = default;

const GLushort* QuadCommand::getQuadIndexPattern() {
    // The capacity starts at -1, so the first call fills the array and later ones skip the loop.
    if (_sharedIndexCapacity < quadCommandMaxIndices) {
        // Filled once for every quad the renderer can take, so the array
        // never needs to grow (and so never moves under earlier commands).
        _sharedIndices = quadCommandIndexStorage;
        for (int q = 0; q < static_cast<int>(MAX_QUADS); ++q) {
            GLushort* six = _sharedIndices + q * 6;
            // The last quad, 16383, has base 65532 and highest index 65535, the largest a GLushort
            // holds; with a greater MAX_QUADS the indices would wrap.
            const GLushort base = static_cast<GLushort>(q * 4);
            six[0] = base;
            six[1] = static_cast<GLushort>(base + 1);
            six[2] = static_cast<GLushort>(base + 2);
            six[3] = static_cast<GLushort>(base + 3);
            six[4] = static_cast<GLushort>(base + 2);
            six[5] = static_cast<GLushort>(base + 1);
        }
        _sharedIndexCapacity = quadCommandMaxIndices;
    }
    return _sharedIndices;
}

void QuadCommand::reIndex(int indicesCount) {
    if (_sharedIndexCapacity < indicesCount) getQuadIndexPattern();
    _indexSize = indicesCount;
}

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                       V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags) {
    if (quadCount < 0 || quadCount > MAX_QUADS || (quadCount > 0 && !quads)) {
        logOnce(refusalLogged(), "QuadCommand: refusing %ld quads (at most %ld per command); not logged again for this command",
                static_cast<long>(quadCount), static_cast<long>(MAX_QUADS));
        // Going on with zero quads replaces what an earlier init left, so a reused command does
        // not draw its old quads.
        quadCount = 0;
    }
    const int indexCount = static_cast<int>(quadCount * 6);
    // _indexSize starts at -1, so even a first init with zero quads calls reIndex, and
    // _sharedIndices is set before it is read below.
    if (indexCount > _indexSize) reIndex(indexCount);

    Triangles triangles;
    triangles.verts = quadCount > 0 ? &quads->tl : nullptr;
    triangles.vertCount = static_cast<int>(quadCount * 4);
    triangles.indices = _sharedIndices;
    triangles.indexCount = indexCount;
    TrianglesCommand::init(globalOrder, textureID, glProgramState, blendType, triangles, mv, flags);
}

}  // namespace mosaic
