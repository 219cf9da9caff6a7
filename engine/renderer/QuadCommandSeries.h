#pragma once

#include "engine/platform/GLCalls.h"
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/renderer/QuadCommand.h"

namespace mosaic {

class Renderer;

// The quad commands that draw one run of quads of any length: one command
// per QuadCommand::MAX_QUADS quads, so a node with more quads than one
// command takes still draws all of them. The commands are kept from frame to
// frame and never move once made (the renderer holds pointers to them until
// the frame is drawn).
class QuadCommandSeries {
public:
    // Initialises and adds the commands for quadCount quads from `quads`;
    // nothing for a count of 0 or less.
    void add(Renderer* renderer, float globalOrder, GLuint textureID, GLProgramState* glProgramState,
             BlendFunc blendType, V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags);

    // How many commands the last add used.
    size_t getUsedCount() const { return _used; }
    const QuadCommand& getCommand(size_t index) const { return _commands[index]; }

private:
    std::deque<QuadCommand> _commands;
    size_t _used = 0;
};

}  // namespace mosaic
