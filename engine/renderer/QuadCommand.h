#pragma once

#include "engine/platform/GLCalls.h"
#include <sys/types.h>

#include <cstdint>

#include "engine/renderer/TrianglesCommand.h"

namespace mosaic {

// Quads drawn as triangles commands. All quad commands share one index
// array holding the pattern 0,1,2,3,2,1, 4,5,6,7,6,5, ... Its storage is
// made once, for the largest command the renderer accepts, and never moves:
// commands initialised earlier in a frame still point into it when later
// ones are initialised.
class QuadCommand : public TrianglesCommand {
public:
    // The renderer's limit: 65536 vertices, four per quad.
    static constexpr ssize_t MAX_QUADS = 16384;

    QuadCommand();
    ~QuadCommand() override;

    // A quad count below 0 or above MAX_QUADS is refused (logged the first
    // time only, not every frame) and the command then draws nothing.
    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags);

    // The quad indices this command last made sure of (-1 before).
    int getIndexSize() const { return _indexSize; }

    // The shared index array and how many indices it holds (-1 before the
    // first quad command was initialised or the pattern first asked for).
    static const GLushort* getSharedIndices() { return _sharedIndices; }
    static int getSharedIndexCapacity() { return _sharedIndexCapacity; }
    // The shared array filled for all MAX_QUADS quads (top left, bottom
    // left, top right, bottom right: 0 1 2 3 2 1 per quad), made on first
    // call; the renderer's quad index buffer is uploaded from it.
    static const GLushort* getQuadIndexPattern();

protected:
    // Makes sure the shared array holds at least indicesCount indices of the
    // pattern; this command's index size becomes indicesCount.
    void reIndex(int indicesCount);

    int _indexSize = -1;

    static GLushort* _sharedIndices;
    static int _sharedIndexCapacity;
};

}  // namespace mosaic
