#pragma once

#include <sys/types.h>

#include <vector>

namespace mosaic {

class RenderCommand;

// The commands of one render queue, filed into five groups that are drawn
// in this order: global Z below 0 (sorted ascending), opaque 3D, transparent
// 3D (sorted far to near), 2D of Z 0 (visiting order), global Z above 0
// (sorted ascending). Also keeps the GL depth and cull flags found when the
// queue starts to be drawn, so they can be given back at its end.
class RenderQueue {
public:
    enum QUEUE_GROUP {
        GROUP_Z_NEGATIVE = 0,
        GROUP_OPAQUE_3D = 1,
        GROUP_TRANSPARENT_3D = 2,
        GROUP_Z_ZERO = 3,
        GROUP_Z_POSITIVE = 4,
        QUEUE_COUNT = 5,
    };

    RenderQueue();

    // Files the command by its global Z order (0 and not-a-number are zero),
    // then by its 3D and transparent flags.
    void push_back(RenderCommand* command);
    // All commands of the five groups.
    ssize_t size() const;
    // Orders the three sorted groups (not a stable sort).
    void sort();
    // The index-th command counting through the groups in drawing order.
    RenderCommand* operator[](ssize_t index) const;
    // Empties the five groups.
    void clear();
    // Empties the five groups and gives back their storage.
    void realClear();

    std::vector<RenderCommand*>& getSubQueue(QUEUE_GROUP group) { return _commands[group]; }
    const std::vector<RenderCommand*>& getSubQueue(QUEUE_GROUP group) const { return _commands[group]; }
    ssize_t getSubQueueSize(QUEUE_GROUP group) const { return static_cast<ssize_t>(_commands[group].size()); }

    // Reads GL_CULL_FACE, GL_DEPTH_TEST and the depth write mask.
    void saveRenderState();
    // Puts the three saved flags back into GL and the default state block.
    void restoreRenderState();

    bool getSavedCullFace() const { return _isCullEnabled; }
    bool getSavedDepthTest() const { return _isDepthEnabled; }
    bool getSavedDepthWrite() const { return _isDepthWrite; }

protected:
    std::vector<RenderCommand*> _commands[QUEUE_COUNT];
    bool _isCullEnabled = false;
    bool _isDepthEnabled = false;
    bool _isDepthWrite = false;
};

// Ascending global Z order.
bool compareRenderCommand(RenderCommand* a, RenderCommand* b);
// Larger depth first; a depth that is not a number goes last.
bool compare3DCommand(RenderCommand* a, RenderCommand* b);

}  // namespace mosaic
