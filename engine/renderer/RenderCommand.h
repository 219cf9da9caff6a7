#pragma once

#include <cstdint>

#include "engine/foundation/Mat4.h"

namespace mosaic {

// The unit of work a node hands to the Renderer while the scene is visited.
// Commands are embedded in their nodes and re-initialised every frame; the
// renderer only keeps pointers to them until the frame is drawn.
class RenderCommand {
public:
    enum class Type {
        UNKNOWN_COMMAND = 0,
        // Kept for its number; quad commands carry TRIANGLES_COMMAND.
        QUAD_COMMAND = 1,
        CUSTOM_COMMAND = 2,
        BATCH_COMMAND = 3,
        GROUP_COMMAND = 4,
        MESH_COMMAND = 5,
        PRIMITIVE_COMMAND = 6,
        TRIANGLES_COMMAND = 7,
    };

    virtual ~RenderCommand();

    // Sets the global Z order. With the render-as-3D visit flag (8) the
    // command becomes 3D and takes its depth from the camera being visited
    // (keeping the previous depth outside a camera pass); without it the
    // command is 2D with depth 0.
    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);

    Type getType() const { return _type; }
    float getGlobalOrder() const { return _globalOrder; }

    // Only meaningful for 3D commands: transparent ones are drawn after the
    // opaque ones, far to near.
    bool isTransparent() const { return _isTransparent; }
    void setTransparent(bool isTransparent) { _isTransparent = isTransparent; }

    bool isSkipBatching() const { return _skipBatching; }
    void setSkipBatching(bool value) { _skipBatching = value; }

    bool is3D() const { return _is3D; }
    void set3D(bool value) { _is3D = value; }

    float getDepth() const { return _depth; }

protected:
    RenderCommand();

    Type _type = Type::UNKNOWN_COMMAND;
    float _globalOrder = 0.0f;
    bool _isTransparent = true;
    bool _skipBatching = false;
    bool _is3D = false;
    float _depth = 0.0f;
};

}  // namespace mosaic
