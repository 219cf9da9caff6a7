/*
 * Splits a run of quads into commands and queues them in order, reusing the commands of earlier
 * calls. An add starts again at the first command, so one series serves one run per frame: a
 * second add would overwrite commands still queued.
 */
#include "engine/renderer/QuadCommandSeries.h"

#include <algorithm>

#include "engine/renderer/Renderer.h"

namespace mosaic {

void QuadCommandSeries::add(Renderer* renderer, float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                            BlendFunc blendType, V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv,
                            uint32_t flags) {
    _used = 0;
    if (!renderer || !quads || quadCount <= 0) return;
    for (ssize_t first = 0; first < quadCount; first += QuadCommand::MAX_QUADS) {
        if (_used == _commands.size()) _commands.emplace_back();
        QuadCommand& command = _commands[_used++];
        // 40000 quads become commands of 16384, 16384 and 7232.
        const ssize_t count = std::min(QuadCommand::MAX_QUADS, quadCount - first);
        command.init(globalOrder, textureID, glProgramState, blendType, quads + first, count, mv, flags);
        renderer->addCommand(&command);
    }
}

}  // namespace mosaic
