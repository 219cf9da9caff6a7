#pragma once

#include <memory>
#include <vector>

#include "engine/renderer/TrianglesCommand.h"

namespace mosaic {

// Consecutive 2D quads of one material (sprites, mostly), already
// transformed as they were queued: one command in the render queue where
// each quad would have been a command of its own, drawn as those would have
// been, in the same order. The renderer makes and reuses them
// (Renderer::queueQuad).
class QuadRunCommand : public TrianglesCommand {
public:
    // The most quads one run holds: what one flush of the shared buffers
    // takes.
    static constexpr int MAX_QUADS = 16384;

    // Empties the run and gives it the material of the quads it will hold.
    void start(GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType);
    bool hasMaterial(GLuint textureID, const GLProgramState* glProgramState, BlendFunc blendType) const;
    bool isFull() const { return _quadCount == MAX_QUADS; }
    int getQuadCount() const { return _quadCount; }

    // Appends the quad moved by `transform` (the node's model-view).
    void append(const V3F_C4B_T2F* quad, const Mat4& transform);

    // What keeps the run's vertices alive: the renderer lends them to a
    // render thread for upload instead of copying them. A later start()
    // writes other storage while the render thread holds this one.
    std::shared_ptr<const void> getVerticesOwner() const;

private:
    using Storage = std::vector<V3F_C4B_T2F_Quad>;
    std::vector<std::shared_ptr<Storage>> _storages;
    size_t _current = 0;
    int _quadCount = 0;
};

}  // namespace mosaic
