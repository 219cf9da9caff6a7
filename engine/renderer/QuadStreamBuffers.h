#ifndef MOSAIC_RENDERER_QUADSTREAMBUFFERS_H
#define MOSAIC_RENDERER_QUADSTREAMBUFFERS_H

#include <GLES2/gl2.h>

#include "engine/foundation/Types.h"

namespace mosaic {

// The vertex buffers sprite quads stream through, used in turn. A flush of
// many quads goes to the GL in chunks, each written into the next buffer and
// submitted at once, so a rasteriser can draw one chunk while the next is
// copied and set up, and no write waits for the GL to finish reading the
// buffer it replaces (a reused buffer is one the GL had kBuffers - 1 chunks
// of time to release). Each buffer keeps the storage made for one chunk.
class QuadStreamBuffers {
public:
    static constexpr int kChunkQuads = 2048;
    static constexpr int kBuffers = 8;

    QuadStreamBuffers() = default;
    QuadStreamBuffers(const QuadStreamBuffers&) = delete;
    QuadStreamBuffers& operator=(const QuadStreamBuffers&) = delete;
    ~QuadStreamBuffers() { release(); }

    // Makes the buffers (and one vertex array object each when withVAO),
    // drawing their indices from quadIndexBuffer. Once; false without a GL.
    bool setup(GLuint quadIndexBuffer, bool withVAO);
    bool isReady() const { return _buffers[0] != 0; }
    // Deletes the GL names (with the context still current).
    void release();

    // Writes `quads` quads (at most kChunkQuads) into the next buffer and
    // binds it for drawing with the quad indices from index 0.
    void bindNext(const V3F_C4B_T2F* vertices, int quads);
    // Leaves no vertex array or buffer of ours bound.
    void unbind();

    // The renderer's vertex layout (position, colour, texture coordinate)
    // for the bound array buffer.
    static void setVertexAttribPointers();

    GLuint getBuffer(int i) const { return _buffers[i]; }
    bool usesVAO() const { return _vaos[0] != 0; }

private:
    void bindArrays(int i);

    GLuint _buffers[kBuffers] = {};
    GLuint _vaos[kBuffers] = {};
    GLuint _quadIndexBuffer = 0;
    int _next = 0;
};

}  // namespace mosaic

#endif
