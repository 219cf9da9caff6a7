/*
 * Files draw commands into five lists and hands them back through one running index in drawing
 * order. push_back() reads a command's Z order and 3D flags at once, so they must be set before it
 * is queued; sort() then orders three of the lists before operator[] walks them. The save and
 * restore pair carries the GL depth and cull flags across the drawing and keeps the mirrored state
 * block in step with GL.
 */
#include "engine/renderer/RenderQueue.h"

#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {

// push_back() files a NaN order with the zeros, so the two lists sorted with this hold none and a
// plain < is a valid order.
bool compareRenderCommand(RenderCommand* a, RenderCommand* b) { return a->getGlobalOrder() < b->getGlobalOrder(); }

bool compare3DCommand(RenderCommand* a, RenderCommand* b) {
    // A plain a > b is no strict weak order once a depth is NaN, and the
    // sort may then run past the ends of the list.
    const float da = a->getDepth();
    const float db = b->getDepth();
    // Depths 5, NaN, 9 sort to 9, 5, NaN; two NaN depths count as equal.
    if (std::isnan(da)) return false;
    if (std::isnan(db)) return true;
    return da > db;
}

RenderQueue::RenderQueue() = default;

void RenderQueue::push_back(RenderCommand* command) {
    const float z = command->getGlobalOrder();
    if (z < 0.0f) {
        _commands[GROUP_Z_NEGATIVE].push_back(command);
    } else if (z > 0.0f) {
        _commands[GROUP_Z_POSITIVE].push_back(command);
    } else if (!command->is3D()) {
        _commands[GROUP_Z_ZERO].push_back(command);
    } else if (command->isTransparent()) {
        // A 3D command on which setTransparent() was never called lands here, since the flag
        // starts out true.
        _commands[GROUP_TRANSPARENT_3D].push_back(command);
    } else {
        _commands[GROUP_OPAQUE_3D].push_back(command);
    }
}

ssize_t RenderQueue::size() const {
    ssize_t total = 0;
    for (const auto& list : _commands) total += static_cast<ssize_t>(list.size());
    return total;
}

void RenderQueue::sort() {
    // Stable: commands at one depth (the draws of one mesh split for its
    // 16-bit indices) blend in the order they were queued.
    std::stable_sort(_commands[GROUP_TRANSPARENT_3D].begin(), _commands[GROUP_TRANSPARENT_3D].end(),
                     compare3DCommand);
    std::sort(_commands[GROUP_Z_NEGATIVE].begin(), _commands[GROUP_Z_NEGATIVE].end(), compareRenderCommand);
    std::sort(_commands[GROUP_Z_POSITIVE].begin(), _commands[GROUP_Z_POSITIVE].end(), compareRenderCommand);
}

RenderCommand* RenderQueue::operator[](ssize_t index) const {
    if (index < 0) return nullptr;
    for (const auto& list : _commands) {
        const ssize_t n = static_cast<ssize_t>(list.size());
        if (index < n) return list[static_cast<size_t>(index)];
        // With list sizes 2, 0 and 3, index 3 becomes 1, stays 1, and picks the second command of
        // the third list.
        index -= n;
    }
    return nullptr;
}

void RenderQueue::clear() {
    for (auto& list : _commands) list.clear();
}

void RenderQueue::realClear() {
    // clear() on a vector keeps its capacity; swapping with an empty temporary frees it.
    for (auto& list : _commands) std::vector<RenderCommand*>().swap(list);
}

void RenderQueue::saveRenderState() {
    _isDepthEnabled = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    _isCullEnabled = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    _isDepthWrite = depthWrite == GL_TRUE;
}

void RenderQueue::restoreRenderState() {
    if (_isCullEnabled) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (_isDepthEnabled) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(_isDepthWrite ? GL_TRUE : GL_FALSE);

    // bindNoRestoreInternal() skips a GL call when the mirror already holds the value, so a stale
    // mirror would swallow later changes. The setters also update the changed bits: a saved depth
    // test that is on clears RS_DEPTH_TEST.
    if (RenderState::StateBlock* defaultState = RenderState::StateBlock::_defaultState) {
        defaultState->setCullFace(_isCullEnabled);
        defaultState->setDepthTest(_isDepthEnabled);
        defaultState->setDepthWrite(_isDepthWrite);
    }
}

}  // namespace mosaic
