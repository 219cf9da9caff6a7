#ifndef MOSAIC_RENDERER_QUADSTREAMBUFFERS_H
#define MOSAIC_RENDERER_QUADSTREAMBUFFERS_H

#include "engine/platform/GLCalls.h"

#include <memory>
#include <vector>

#include "engine/foundation/Types.h"

namespace mosaic {

// The vertex buffers sprite quads stream through. A flush of many quads goes
// to the GL in chunks of kChunkQuads, each written into a buffer of its own:
// the GL may still be drawing the frames before (the headless view keeps two
// in flight), and writing a buffer one of them reads would wait for it. So
// each render of the queues (one a frame, unless render textures or more
// cameras draw) writes a set of buffers of its own, kFrameSets sets used in
// turn, and a set grows by a buffer when a render needs more chunks than any
// before (at most kMaxChunksPerSet; beyond that a render reuses its own set's
// buffers in turn, which is correct, only slower). Nothing is flushed between
// chunks: the frame's fence bounds the queue. Each buffer keeps the storage
// made for one chunk.
class QuadStreamBuffers {
public:
    static constexpr int kChunkQuads = 2048;
    static constexpr int kFrameSets = 3;
    static constexpr int kMaxChunksPerSet = 128;

    QuadStreamBuffers() = default;
    QuadStreamBuffers(const QuadStreamBuffers&) = delete;
    QuadStreamBuffers& operator=(const QuadStreamBuffers&) = delete;
    ~QuadStreamBuffers() { release(); }

    // Makes the first buffer of each set (and vertex array objects when
    // withVAO), drawing their indices from quadIndexBuffer. Once; false
    // without a GL.
    bool setup(GLuint quadIndexBuffer, bool withVAO);
    bool isReady() const { return _quadIndexBuffer != 0; }
    // Deletes the GL names (with the context still current).
    void release();

    // A new render writes the next set, from its first buffer.
    void beginRender();
    // Writes `quads` quads (at most kChunkQuads) into the render's next buffer
    // and binds it for drawing with the quad indices from index 0.
    // With `owner`, the vertices are lent to a render thread rather than
    // copied for it (see gl::bufferSubDataLent).
    void bindNext(const V3F_C4B_T2F* vertices, int quads, const std::shared_ptr<const void>& owner = nullptr);
    // Leaves no vertex array or buffer of ours bound.
    void unbind();

    // The renderer's vertex layout (position, colour, texture coordinate)
    // for the bound array buffer.
    static void setVertexAttribPointers();

    // Inspection (tests): the set the render writes, and the buffers made.
    int getCurrentSet() const { return _set; }
    int getBufferCount(int set) const { return static_cast<int>(_buffers[set].size()); }
    GLuint getBuffer(int set, int i) const { return _buffers[set][static_cast<size_t>(i)]; }
    bool usesVAO() const { return _withVAO; }

private:
    bool addBuffer(int set);
    void bindArrays(int set, int i);

    std::vector<GLuint> _buffers[kFrameSets];
    std::vector<GLuint> _vaos[kFrameSets];
    GLuint _quadIndexBuffer = 0;
    bool _withVAO = false;
    int _set = 0;
    int _next = 0;
};

}  // namespace mosaic

#endif
