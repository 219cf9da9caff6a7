#pragma once

#include <cstdint>
#include <functional>

#include "engine/renderer/DrawFootprint.h"
#include "engine/renderer/RenderCommand.h"

namespace mosaic {

// Runs a function of its owner when the renderer reaches it; queued
// triangles are drawn first so the function sees the frame in order.
class CustomCommand : public RenderCommand {
public:
    CustomCommand();
    ~CustomCommand() override;

    // Both forget the footprint: a command says what it draws frame by frame.
    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);
    // Only the global Z order; the 3D flag and depth stay as they are.
    void init(float globalZOrder);

    // Calls func; an empty func does nothing.
    void execute();

    std::function<void()> func;
    // What func draws, where the owner says it (unknown otherwise).
    DrawFootprint footprint;
};

}  // namespace mosaic
