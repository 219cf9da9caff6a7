#pragma once

// A node drawn by script: each time the scene draws it, it queues a custom
// command; when the renderer runs that command, the node calls the "draw"
// function of its script object with the director's model-view matrix set
// to the node's transform. Scripts draw there with the "gl" functions.

#include <cstdint>

#include "engine/foundation/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

namespace mosaic {

class Renderer;

class GLNode : public Node {
public:
    GLNode() = default;
    ~GLNode() override = default;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Run by the custom command, with the GL context current.
    void callScriptDraw(Mat4& transform, uint32_t flags);

private:
    CustomCommand _customCommand;
};

}  // namespace mosaic
