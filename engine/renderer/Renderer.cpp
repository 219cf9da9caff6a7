/*
 * Collects render commands into numbered queues and draws them through OpenGL ES 2, merging
 * neighbouring triangle and mesh commands that share a material. Commands enter the queue on top
 * of the group stack; render sorts the queues and visits queue 0, from which group commands lead
 * into nested ones. Triangles are staged with one record per material run until another kind of
 * command, a lack of room or the end of a list forces a flush. Visibility queries are answered
 * from a cached camera view. initGLView must run before render can draw, and clean then empties
 * the queues, so commands are submitted anew for each render.
 */
#include "engine/renderer/Renderer.h"


#include "engine/platform/GLCalls.h"
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MathUtil.h"
#include "engine/renderer/BatchCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/PrimitiveCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/QuadRunCommand.h"
#include "engine/renderer/QuadStreamBuffers.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/VertexTransform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

// May be null, so its users below test it first. They repeat in it the depth, blend and cull
// changes they make with direct GL calls, because a state block that remembers other values than
// GL holds would misjudge which changes are still needed.
RenderState::StateBlock* rendererDefaultState() { return RenderState::StateBlock::_defaultState; }

}  // namespace

Renderer::Renderer() {
    // Queue 0 is the main queue: it sits at the bottom of the group stack and is the one render
    // visits. Both containers therefore need an entry before the first addCommand.
    _commandGroupStack.push_back(0);
    _renderGroups.emplace_back();
    _queuedTriangleCommands.reserve(BATCH_TRIAGCOMMAND_RESERVED_SIZE);
    _triBatchesToDrawCapacity = INITIAL_BATCH_RECORDS;
    _triBatchesToDraw.resize(static_cast<size_t>(_triBatchesToDrawCapacity));
    _groupCommandManager = new GroupCommandManager(this);
}

Renderer::~Renderer() {
    // The queues hold plain pointers to the pooled quad runs, so they are emptied before the runs
    // are deleted.
    _renderGroups.clear();
    for (QuadRunCommand* run : _quadRuns) delete run;
    _quadRuns.clear();
    if (_groupCommandManager) {
        // Group commands that outlive the renderer keep the manager alive
        // only to give their ids back.
        _groupCommandManager->detachRenderer();
        // The manager is reference counted: this gives up only the renderer's own reference, after
        // the manager has been told that the renderer is going.
        _groupCommandManager->release();
        _groupCommandManager = nullptr;
    }
    _quadStream.release();
    if (_buffersVBO[0] || _buffersVBO[1]) glDeleteBuffers(2, _buffersVBO);
    if (_quadIndexVBO) glDeleteBuffers(1, &_quadIndexVBO);
    if (_vao) {
        glext::deleteVertexArrays(1, &_vao);
        ccGLBindVAO(0);
        _vao = 0;
    }
}

void Renderer::initGLView() {
    // The buffers are made before the flag is set, because render visits the queues only once the
    // flag is true. Until then a render call just discards what was queued.
    setupBuffer();
    _glViewAssigned = true;
}

void Renderer::setupBuffer() {
    if (_buffersVBO[0] || _buffersVBO[1]) return;  // made once per renderer
    if (Configuration::getInstance()->supportsShareableVAO() && glext::hasVertexArrayEntryPoints()) {
        setupVBOAndVAO();
    } else {
        glGenBuffers(2, _buffersVBO);
        setupVBO();
    }
    // Must come before the quad stream's setup, which is handed the name of this index buffer. No
    // vertex array is bound at this point, so binding the buffer here cannot replace the index
    // buffer recorded in _vao.
    setupQuadIndexBuffer();
    _quadStream.setup(_quadIndexVBO, _vao != 0);
}

namespace {

// Whole quads indexed by the quad pattern: one quad with those six indices,
// or quads drawn through the quad commands' shared pattern.
bool rendererIsQuads(const TrianglesCommand* command) {
    const int vertexCount = command->getVertexCount();
    const int indexCount = command->getIndexCount();
    // Four vertices need six indices: 8 vertices pass with exactly 12 indices and fail with 6. The
    // counts alone do not prove the pattern, so the index array is checked further down.
    if (vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
    // Reached with no vertices as well, since the counts have to agree. An empty command does not
    // stop a flush from using the quad path.
    if (indexCount == 0) return true;
    // Comparing the pointer settles commands of many quads without reading their indices. A
    // private index array is compared by content only for a single quad; a larger one counts as
    // ordinary triangles even if its contents match.
    if (command->getIndices() == QuadCommand::getSharedIndices()) return true;
    return indexCount == 6 &&
           std::memcmp(command->getIndices(), QuadCommand::getQuadIndexPattern(), 6 * sizeof(GLushort)) == 0;
}

}  // namespace


void Renderer::setupQuadIndexBuffer() {
    // Ties the two limits together at compile time: the upload below reads INDEX_VBO_SIZE indices
    // from the pattern, so a shorter pattern would be read past its end.
    static_assert(QuadCommand::MAX_QUADS * 6 == INDEX_VBO_SIZE, "the quad pattern covers the index capacity");
    glGenBuffers(1, &_quadIndexVBO);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexVBO);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * INDEX_VBO_SIZE),
                 QuadCommand::getQuadIndexPattern(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Renderer::setupVBOAndVAO() {
    glext::genVertexArrays(1, &_vao);
    ccGLBindVAO(_vao);

    glGenBuffers(2, _buffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    // Null data reserves storage for the full capacity without filling it; flushes later overwrite
    // just the front part they use.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F) * VBO_SIZE), nullptr,
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    QuadStreamBuffers::setVertexAttribPointers();

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * INDEX_VBO_SIZE), nullptr,
                 GL_DYNAMIC_DRAW);

    // The vertex array is unbound before the index buffer. The index buffer binding belongs to the
    // bound vertex array, so the reverse order would erase it from _vao.
    ccGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::setupVBO() {
    // Without this the index buffer binding below would be recorded in whatever vertex array
    // happened to be bound.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F) * VBO_SIZE), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * INDEX_VBO_SIZE), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Goes to the queue opened by the latest pushGroup, or to the main queue when no group is open.
void Renderer::addCommand(RenderCommand* command) { addCommand(command, _commandGroupStack.back()); }

void Renderer::addCommand(RenderCommand* command, int renderQueueID) {
    if (!command) return;
    if (renderQueueID < 0 || renderQueueID >= static_cast<int>(_renderGroups.size())) {
        log("Renderer: no render queue %d; command dropped", renderQueueID);
        return;
    }
    // The queue keeps the bare pointer, so the command has to stay alive until the render that
    // draws it is over and clean has emptied the queues.
    _renderGroups[static_cast<size_t>(renderQueueID)].push_back(command);
}

// Appends a sprite quad to a shared run instead of queueing a command for it. A false result means
// that nothing was queued and the quad still has to be submitted in another way. The run goes
// straight into the zero-Z group, which is why a quad with a global Z order or the 3D flag is
// refused, as is any quad offered while rendering.
bool Renderer::queueQuad(float globalZOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                         const V3F_C4B_T2F* quad, const Mat4& transform, uint32_t flags) {
    if (globalZOrder != 0.0f || (flags & Node::FLAG_RENDER_AS_3D) || _isRendering || !glProgramState || !quad)
        return false;
    const int queueID = _commandGroupStack.back();
    if (queueID < 0 || queueID >= static_cast<int>(_renderGroups.size())) return false;
    // Queues may have been created since the last call; the new slots start without an open run.
    if (_openQuadRuns.size() < _renderGroups.size()) _openQuadRuns.resize(_renderGroups.size(), nullptr);

    std::vector<RenderCommand*>& zero = _renderGroups[static_cast<size_t>(queueID)].getSubQueue(RenderQueue::GROUP_Z_ZERO);
    QuadRunCommand* run = _openQuadRuns[static_cast<size_t>(queueID)];
    // A run is extended only while it is the last command of its group, which preserves the
    // drawing order. Quads with materials A, A, B, A give three runs: the last A cannot join the
    // first run, because it would then be drawn beneath B.
    if (!run || zero.empty() || zero.back() != run || run->isFull() ||
        !run->hasMaterial(textureID, glProgramState, blendType)) {
        // Only what a run can draw as the quad's own command would have been
        // drawn: one batch of shared material, the model-view applied here.
        const GLProgram* program = glProgramState->getGLProgram();
        if (glProgramState->getUniformCount() > 0 || !program || program->usesMV() || program->usesMVP())
            return false;
        // Runs are pooled: the first _quadRunsInUse entries are in use and the rest wait for
        // reuse. The pool grows only when none is left, and clean makes them available again by
        // resetting the count.
        if (_quadRunsInUse == _quadRuns.size()) _quadRuns.push_back(new QuadRunCommand());
        run = _quadRuns[_quadRunsInUse++];
        run->start(textureID, glProgramState, blendType);
        zero.push_back(run);
        _openQuadRuns[static_cast<size_t>(queueID)] = run;
    }
    // The transform is applied while appending, so quads of nodes with different transforms can
    // share one run and one draw call.
    run->append(quad, transform);
    return true;
}

// The id is not checked here; addCommand and queueQuad check it when they use it. Each push is to
// be matched by a popGroup, or later commands keep going to this queue.
void Renderer::pushGroup(int renderQueueID) { _commandGroupStack.push_back(renderQueueID); }

void Renderer::popGroup() {
    // The main queue stays at the bottom: an unmatched pop must not leave
    // addCommand without a queue.
    if (_commandGroupStack.size() > 1) _commandGroupStack.pop_back();
}

int Renderer::createRenderQueue() {
    _renderGroups.emplace_back();
    // The id is the index of the new queue. Queue 0 exists from construction, so the first call
    // returns 1, and no id is reused while the renderer lives.
    return static_cast<int>(_renderGroups.size()) - 1;
}

const RenderQueue* Renderer::getRenderQueue(int renderQueueID) const {
    if (renderQueueID < 0 || renderQueueID >= static_cast<int>(_renderGroups.size())) return nullptr;
    return &_renderGroups[static_cast<size_t>(renderQueueID)];
}

void Renderer::render() {
    // A nested call would sort and clear the queues that the outer one is still walking through.
    if (_isRendering) {
        log("Renderer: render called from a render command; ignored");
        return;
    }
    // A new count also makes cullingView rebuild its cached view at the next query.
    ++_renderCount;
    _isRendering = true;
    // Its sprite quads stream through buffers the renders before it (the
    // frames still in flight) do not read.
    _quadStream.beginRender();
    if (_glViewAssigned) {
        // As soon as any queue holds a command, depth may be written, so the note that the frame's
        // depth still lies at the far plane is withdrawn before drawing starts.
        for (RenderQueue& queue : _renderGroups) {
            if (queue.size() > 0) _frameDepthAtFarPlane = false;
        }
        // Nested queues are sorted here too, since the visit reaches them through group commands
        // without sorting them again.
        for (RenderQueue& queue : _renderGroups) queue.sort();
        visitRenderQueue(_renderGroups[0]);
    }
    // Has to precede clean, which does nothing while this flag is set.
    _isRendering = false;
    clean();
}

// Counts draws for the statistics and paces the driver, so that it never gathers an unlimited
// backlog of unsubmitted work.
void Renderer::addDrawnBatches(ssize_t number) {
    _drawnBatches += number;
    constexpr int64_t kFlushEvery = ContentLimits::kDrawsBetweenDriverFlushes;
    const int64_t before = _drawsHeldByDriver;
    _drawsHeldByDriver += number;
    // At the upper limit the CPU waits for the GPU to finish everything, after which the count of
    // held draws starts again from zero.
    if (_drawsHeldByDriver >= static_cast<int64_t>(ContentLimits::kMostDrawsHeldByDriver)) {
        _drawsHeldByDriver = 0;
        // Waiting is costly, which is why the cheaper flushes below come at shorter steps where
        // the limits allow it.
        glFinish();
    } else if (_drawsHeldByDriver / kFlushEvery != before / kFlushEvery) {
        // Taken when the count crosses a multiple of the interval. If the interval were 50, going
        // from 49 to 50 changes the quotient from 0 to 1 and flushes, while 50 to 51 does not. A
        // call that jumps over several multiples flushes once.
        glFlush();
    }
}

// Returns the renderer to its state between frames and forgets triangles that are staged but not
// drawn. It is refused during a render, when the queues are still being read.
void Renderer::clean() {
    if (_isRendering) return;
    for (RenderQueue& queue : _renderGroups) queue.clear();
    // No queue names a run any more: all of them can be reused.
    _quadRunsInUse = 0;
    std::fill(_openQuadRuns.begin(), _openQuadRuns.end(), nullptr);
    _queuedTriangleCommands.clear();
    _queuedOnlyQuads = true;
    _streamedRun = nullptr;
    _filledVertex = 0;
    _filledIndex = 0;
    _lastBatchedMeshCommand = nullptr;
}

void Renderer::abandonFrame() {
    // Cleared first, since clean would otherwise return at once and leave the abandoned commands
    // queued.
    _isRendering = false;
    _visitingQueues.clear();
    // Drops groups left open by the interrupted frame but keeps the bottom entry, the main queue.
    _commandGroupStack.resize(1);
    clean();
}

void Renderer::clear() {
    ++_clearCount;
    // The clear below uses whatever clear depth GL currently holds, so nothing can be claimed
    // about the far plane here, unlike in clearFrame.
    _frameDepthAtFarPlane = false;
    // glClear obeys the depth mask: with depth writes off the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_FALSE);
    if (RenderState::StateBlock* defaultState = rendererDefaultState()) defaultState->setDepthWrite(false);
}

// Clears colour, depth and stencil with the given values. The clear colour, depth and stencil
// values stay set in GL afterwards, so a later clear that does not set its own depth reuses this
// one.
void Renderer::clearFrame(const Color4F& color, float depth, int stencil, bool submitAtOnce) {
    ++_clearCount;
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepthf(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (submitAtOnce) glFlush();
    glDepthMask(GL_FALSE);
    if (RenderState::StateBlock* defaultState = rendererDefaultState()) defaultState->setDepthWrite(false);
    // An exact comparison is enough, because the note is meant to hold only for the far plane
    // value itself. render withdraws it once there is something to draw.
    _frameDepthAtFarPlane = depth == 1.0f;
}

void Renderer::setDepthTest(bool enable) {
    RenderState::StateBlock* defaultState = rendererDefaultState();
    if (enable) {
        // With the depth cleared to the far plane, the less-or-equal test lets the first draw at
        // any pixel through, and a later draw at equal depth still replaces an earlier one, as 2D
        // content at one depth needs.
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (defaultState) {
            defaultState->setDepthTest(true);
            defaultState->setDepthFunction(GL_LEQUAL);
        }
    } else {
        glDisable(GL_DEPTH_TEST);
        if (defaultState) defaultState->setDepthTest(false);
    }
    // Remembered because the 3D groups change the depth state; setRenderState2D uses this value to
    // bring back the chosen 2D setting.
    _isDepthTestFor2D = enable;
}

// Sets the complete state for a 2D group, not just differences, because the group before it may
// have left 3D culling or depth settings behind. Blending is on in both branches, and depth writes
// follow the depth test.
void Renderer::setRenderState2D() {
    RenderState::StateBlock* defaultState = rendererDefaultState();
    if (_isDepthTestFor2D) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_BLEND);
        if (defaultState) {
            defaultState->setDepthTest(true);
            defaultState->setDepthWrite(true);
            defaultState->setBlend(true);
        }
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        if (defaultState) {
            defaultState->setDepthTest(false);
            defaultState->setDepthWrite(false);
            defaultState->setBlend(true);
        }
    }
    glDisable(GL_CULL_FACE);
    if (defaultState) defaultState->setCullFace(false);
}

// Draws one queue in a fixed order: negative Z, opaque 3D, transparent 3D, zero Z, positive Z.
// Empty groups leave the GL state alone. The state is saved and restored around the visit, so a
// parent queue can continue after a nested one.
void Renderer::visitRenderQueue(RenderQueue& queue) {
    // The open queues form a stack, which processRenderCommand searches to stop a queue from being
    // drawn inside itself.
    _visitingQueues.push_back(&queue);
    queue.saveRenderState();

    RenderState::StateBlock* defaultState = rendererDefaultState();
    auto processGroup = [this, &queue](RenderQueue::QUEUE_GROUP group) {
        drawCommands(queue.getSubQueue(group));
    };

    if (queue.getSubQueueSize(RenderQueue::GROUP_Z_NEGATIVE) > 0) {
        setRenderState2D();
        processGroup(RenderQueue::GROUP_Z_NEGATIVE);
    }
    if (queue.getSubQueueSize(RenderQueue::GROUP_OPAQUE_3D) > 0) {
        // Opaque meshes write depth without blending, so the transparent group that follows can be
        // hidden behind them.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        if (defaultState) {
            defaultState->setDepthTest(true);
            defaultState->setDepthWrite(true);
            defaultState->setBlend(false);
            defaultState->setCullFace(true);
        }
        processGroup(RenderQueue::GROUP_OPAQUE_3D);
    }
    if (queue.getSubQueueSize(RenderQueue::GROUP_TRANSPARENT_3D) > 0) {
        glEnable(GL_DEPTH_TEST);
        // Transparent meshes are tested against the depth of opaque ones but do not write their
        // own, so one transparent surface does not block another drawn after it.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        if (defaultState) {
            defaultState->setDepthTest(true);
            defaultState->setDepthWrite(false);
            defaultState->setBlend(true);
            defaultState->setCullFace(true);
        }
        processGroup(RenderQueue::GROUP_TRANSPARENT_3D);
    }
    if (queue.getSubQueueSize(RenderQueue::GROUP_Z_ZERO) > 0) {
        setRenderState2D();
        processGroup(RenderQueue::GROUP_Z_ZERO);
    }
    if (queue.getSubQueueSize(RenderQueue::GROUP_Z_POSITIVE) > 0) {
        setRenderState2D();
        processGroup(RenderQueue::GROUP_Z_POSITIVE);
    }

    queue.restoreRenderState();
    // Pairs with the push at the top; an entry left behind would make a second, legitimate visit
    // of this queue look like a cycle.
    _visitingQueues.pop_back();
}

namespace {

// A command that only draws colours the renderer can account for: a
// triangles command whose program state holds no uniforms of its own (a
// uniform may run a callback), or a colour layer that says what it draws.
bool rendererOnlyDraws(const RenderCommand& command) {
    // The classification decides what findCoverOfRun may step over, so it has to be strict: a
    // command with side effects counted as a plain draw could be skipped together with those
    // effects.
    if (command.getType() == RenderCommand::Type::TRIANGLES_COMMAND) {
        const GLProgramState* state =
            static_cast<const TrianglesCommand&>(command).getGLProgramState();
        return state && state->getUniformCount() == 0;
    }
    return command.getType() == RenderCommand::Type::CUSTOM_COMMAND &&
           static_cast<const CustomCommand&>(command).footprint.kind ==
               DrawFootprint::Kind::FLAT_QUAD;
}

bool rendererIsSky(const RenderCommand* command) {
    return command->getType() == RenderCommand::Type::CUSTOM_COMMAND &&
           static_cast<const CustomCommand*>(command)->footprint.kind ==
               DrawFootprint::Kind::FAR_PLANE_SKY;
}

}  // namespace

// Draws one group and, when the option is on, leaves out draws hidden by a later one. For the list
// triangles, triangles, cover, triangles, callback, the first run ends at index 4 with its cover
// at 2: entries 0 and 1 are skipped, 2 to 4 are processed, and the next search starts at 5.
void Renderer::drawCommands(std::vector<RenderCommand*>& list) {
    size_t coveredBefore = 0;
    size_t searchedTo = 0;
    // Commands are read by index: a command may add to a queue.
    for (size_t i = 0; i < list.size(); ++i) {
        RenderCommand* command = list[i];
        if (_leavesOutUnseenDraws) {
            if (i >= searchedTo) {
                // A run starts after what may have changed the pass (and
                // where a group's state was set): its state is read again.
                _passStateKnown = false;
                size_t runEnd = i;
                // The result equals i when no cover was found, so nothing in the run is then
                // skipped on its account.
                coveredBefore = findCoverOfRun(list, i, &runEnd);
                // The command that ends the run is drawn; the next run starts
                // after it.
                searchedTo = runEnd + 1;
            }
            // A sky box draws over the whole view wherever the far plane
            // still shows, and leaves the depth as it was: the next one
            // draws over the same pixels.
            const bool skyDrawnOver =
                rendererIsSky(command) && i + 1 < list.size() && rendererIsSky(list[i + 1]);
            if (i < coveredBefore || skyDrawnOver) {
                // A skipped draw still leaves its texture and blend function set, as code that
                // runs later may depend on them.
                keepStateOfCoveredDraw(*command);
                ++_leftOutDraws;
                continue;
            }
        }
        processRenderCommand(command);
    }
    // Triangles or meshes may still be pending, and they must be drawn under this group's state,
    // before the caller sets the state of the next group.
    flush();
}

// Returns the index of the last cover in the run beginning at from, or from itself when there is
// none. runEnd receives the index of the first command that does more than draw, or the list size.
size_t Renderer::findCoverOfRun(const std::vector<RenderCommand*>& list, size_t from,
                                size_t* runEnd) {
    size_t end = from;
    while (end < list.size() && rendererOnlyDraws(*list[end])) ++end;
    *runEnd = end;
    // The last cover hides all before it: look from the end.
    for (size_t i = end; i > from; --i) {
        const RenderCommand& command = *list[i - 1];
        // Triangles commands belong to a run and can be hidden, but only a custom command
        // describes its footprint and can serve as the cover.
        if (command.getType() != RenderCommand::Type::CUSTOM_COMMAND) continue;
        const DrawFootprint& footprint = static_cast<const CustomCommand&>(command).footprint;
        if (!draw_footprint::replacesWhatItCovers(footprint)) continue;
        // Read only once a candidate has turned up, so a run without one costs no GL state query.
        const DrawPassState& pass = passState();
        // A covered draw must have done nothing but colour, and the cover
        // must reach every pixel of the viewport, the depth test not holding
        // it back. A scissor or the viewport clips the cover and the covered
        // alike.
        if (!draw_footprint::writesOnlyColours(pass) || pass.depthTest) return from;
        // A candidate that falls short of the viewport's edges does not end the search, as an
        // earlier one may still hide what lies before it.
        if (draw_footprint::coversViewport(footprint, pass.projection, pass.viewport)) return i - 1;
    }
    return from;
}

bool Renderer::leavesFrameAsItIs(const CustomCommand& command) {
    if (!draw_footprint::leavesPixelsAsTheyAre(command.footprint)) return false;
    // Set before the remaining checks so that the command's blend function is in place whether the
    // command is then left out or executed. The blend switch is asked from GL directly, because
    // the function has no effect while blending is off.
    GL::blendFunc(command.footprint.blend.src, command.footprint.blend.dst);
    return glIsEnabled(GL_BLEND) == GL_TRUE && draw_footprint::writesOnlyColours(passState());
}

// Applies the bindings a skipped draw would have left. A sky box falls through both cases and
// changes nothing here.
void Renderer::keepStateOfCoveredDraw(const RenderCommand& command) {
    if (command.getType() == RenderCommand::Type::TRIANGLES_COMMAND) {
        // A later draw may sample the texture left bound without binding
        // one (a clipping node's stencil through its alpha test).
        const auto& triangles = static_cast<const TrianglesCommand&>(command);
        GL::bindTexture2D(triangles.getTextureID());
        GL::blendFunc(triangles.getBlendType().src, triangles.getBlendType().dst);
    } else if (command.getType() == RenderCommand::Type::CUSTOM_COMMAND) {
        const DrawFootprint& footprint = static_cast<const CustomCommand&>(command).footprint;
        // Only the flat quad's blend values are applied; custom commands with another kind of
        // footprint are left as they are.
        if (footprint.kind == DrawFootprint::Kind::FLAT_QUAD)
            GL::blendFunc(footprint.blend.src, footprint.blend.dst);
    }
}

// Reads the pass state from GL on first use and keeps it for the run. That holds because commands
// inside a run only draw; drawCommands drops the value when a new run begins.
const DrawPassState& Renderer::passState() {
    if (!_passStateKnown) {
        _passState = DrawPassState::read();
        _passStateKnown = true;
    }
    return _passState;
}

bool Renderer::acceptTrianglesCommand(TrianglesCommand* command) const {
    const int vertexCount = command->getVertexCount();
    const int indexCount = command->getIndexCount();
    // A command has to fit an empty buffer by itself. Flushing first makes room for one that
    // merely comes late, but cannot help one larger than the whole capacity.
    if (vertexCount < 0 || indexCount < 0 || vertexCount > VBO_SIZE || indexCount > INDEX_VBO_SIZE) {
        logOnce(command->refusalLogged(),
                "Renderer: a triangles command of %d vertices and %d indices does not fit the shared buffers "
                "(at most %d and %d); not drawn (logged once for this command)",
                vertexCount, indexCount, VBO_SIZE, INDEX_VBO_SIZE);
        return false;
    }
    // A null array is accepted when its count is zero, since nothing is then read from it.
    if ((vertexCount > 0 && !command->getVertices()) || (indexCount > 0 && !command->getIndices())) {
        logOnce(command->refusalLogged(),
                "Renderer: a triangles command without its vertex or index array; not drawn (logged once for this "
                "command)");
        return false;
    }
    return true;
}

// Dispatches one command while preserving the order of drawing: triangles close an open mesh
// batch, a mesh command draws the staged triangles, and the other handled kinds flush both before
// they act.
void Renderer::processRenderCommand(RenderCommand* command) {
    switch (command->getType()) {
        case RenderCommand::Type::TRIANGLES_COMMAND: {
            if (_lastBatchedMeshCommand) {
                _lastBatchedMeshCommand->postBatchDraw();
                _lastBatchedMeshCommand = nullptr;
            }
            auto* triangles = static_cast<TrianglesCommand*>(command);
            if (!acceptTrianglesCommand(triangles)) break;
            // Flushes when the command would not fit behind what is staged. The test allows an
            // exact fit: with 4 vertices of room left, a quad still joins the batch provided its 6
            // indices fit too.
            if (_filledVertex + triangles->getVertexCount() > VBO_SIZE ||
                _filledIndex + triangles->getIndexCount() > INDEX_VBO_SIZE) {
                drawBatchedTriangles();
            }
            queueTriangles(triangles);
            break;
        }
        case RenderCommand::Type::MESH_COMMAND: {
            drawBatchedTriangles();
            auto* mesh = static_cast<MeshCommand*>(command);
            // A mesh with the same material as the open batch only adds its own draw; the shared
            // setup done by preBatchDraw is still in effect.
            if (!mesh->isSkipBatching() && _lastBatchedMeshCommand &&
                _lastBatchedMeshCommand->getMaterialID() == mesh->getMaterialID()) {
                mesh->batchDraw();
                break;
            }
            if (_lastBatchedMeshCommand) {
                _lastBatchedMeshCommand->postBatchDraw();
                _lastBatchedMeshCommand = nullptr;
            }
            if (mesh->isSkipBatching()) {
                // This mesh sets up and draws by itself, and no batch stays open after it.
                mesh->execute();
                break;
            }
            mesh->preBatchDraw();
            mesh->batchDraw();
            // Left open for the next mesh. postBatchDraw follows when another material, another
            // kind of command or the end of the list arrives.
            _lastBatchedMeshCommand = mesh;
            break;
        }
        case RenderCommand::Type::GROUP_COMMAND: {
            flush();
            const int id = static_cast<GroupCommand*>(command)->getRenderQueueID();
            // Queue 0 is refused as a group because it is the root of the visit; an id beyond the
            // last queue is skipped as well.
            if (id <= 0 || id >= static_cast<int>(_renderGroups.size())) break;
            RenderQueue& nested = _renderGroups[static_cast<size_t>(id)];
            if (std::find(_visitingQueues.begin(), _visitingQueues.end(), &nested) != _visitingQueues.end()) {
                log("Renderer: render queue %d contains itself; not drawn again", id);
                break;
            }
            visitRenderQueue(nested);
            break;
        }
        case RenderCommand::Type::CUSTOM_COMMAND: {
            // Custom code may change any GL state, so staged triangles must be drawn before it
            // runs, both for their own state and for the order on screen.
            flush();
            auto* custom = static_cast<CustomCommand*>(command);
            if (_leavesOutUnseenDraws && leavesFrameAsItIs(*custom)) {
                ++_leftOutDraws;
                break;
            }
            custom->execute();
            break;
        }
        case RenderCommand::Type::BATCH_COMMAND:
            flush();
            static_cast<BatchCommand*>(command)->execute();
            break;
        case RenderCommand::Type::PRIMITIVE_COMMAND:
            flush();
            static_cast<PrimitiveCommand*>(command)->execute();
            break;
        default:
            // Unknown commands (and the unused quad type) are skipped.
            break;
    }
}

// Ends whatever batch is open. At most one of the two kinds is pending, because starting triangles
// closes a mesh batch and a mesh command draws the triangles first.
void Renderer::flush() {
    drawBatchedTriangles();
    if (_lastBatchedMeshCommand) {
        _lastBatchedMeshCommand->postBatchDraw();
        _lastBatchedMeshCommand = nullptr;
    }
}

void Renderer::growBatchRecords() {
    // The product is cut to a whole number, so growth needs a capacity of at least 3: 3 becomes 4,
    // but 2 would stay 2. Resizing may move the records, so pointers to them must not be kept
    // across this call.
    _triBatchesToDrawCapacity = static_cast<int>(static_cast<double>(_triBatchesToDrawCapacity) * 1.4);
    _triBatchesToDraw.resize(static_cast<size_t>(_triBatchesToDrawCapacity));
}

// Appends one command to the staging arrays, with its vertices moved by its model-view matrix so
// that commands with different transforms can share a draw. The caller has already made sure that
// there is room.
void Renderer::fillVerticesAndIndices(const TrianglesCommand* command, bool withIndices) {
    const int vertexCount = command->getVertexCount();
    const int indexCount = command->getIndexCount();
    if (vertexCount > 0) {
        V3F_C4B_T2F* dst = _verts.data() + _filledVertex;
        const V3F_C4B_T2F* src = command->getVertices();
        const float* m = command->getModelView().m;
        if (command->getModelView() == Mat4::IDENTITY) {
            // Already in world space (a quad run).
            std::memcpy(dst, src, sizeof(V3F_C4B_T2F) * static_cast<size_t>(vertexCount));
        } else {
            copyTransformedVertices(m, src, dst, vertexCount);
        }
    }
    if (withIndices) {
        const unsigned short* src = command->getIndices();
        GLushort* dst = _indices.data() + _filledIndex;
        // Indices count from the command's own first vertex and are shifted to its place in the
        // shared array: with 8 vertices staged, index 2 becomes 10. The sum has to fit 16 bits,
        // which bounds the useful vertex capacity.
        const GLushort base = static_cast<GLushort>(_filledVertex);
        for (int i = 0; i < indexCount; ++i) dst[i] = static_cast<GLushort>(base + src[i]);
    }
    _filledVertex += vertexCount;
    // Advanced even when no indices were written. The records and the space check count on it, and
    // fillQueuedIndices can later write the missing indices into exactly this range.
    _filledIndex += indexCount;
}

// Stages a command and extends or opens a draw record. Three commands of 6 indices with materials
// 7, 7 and 9 give two records: offset 0 with 12 indices, and offset 12 with 6.
void Renderer::queueTriangles(TrianglesCommand* command) {
    // The staging copies are made on the first queued command, not at
    // start-up: a frame that draws no triangles never needs them.
    if (_verts.empty()) {
        _verts.resize(static_cast<size_t>(VBO_SIZE));
        _indices.resize(static_cast<size_t>(INDEX_VBO_SIZE));
    }
    const bool firstCommand = _queuedTriangleCommands.empty();
    if (firstCommand) {
        _triBatchesToDraw[0] = TriBatchToDraw();
        _queuedBatches = 0;
        _queuedMaterialID = -1;
    }
    // Copied, and its draw recorded, while the command is at hand: one pass
    // over the frame's commands instead of one per question. Whole quads
    // streamed need no indices of their own; the first other command makes
    // the flush draw from the shared buffers, which need them all.
    const bool quads = rendererIsQuads(command);
    // Runs before the command is added to the list, so it writes the indices of the earlier
    // commands only. The new command's indices follow through fillVerticesAndIndices.
    if (_queuedOnlyQuads && !quads && _quadStream.isReady()) fillQueuedIndices();
    _queuedOnlyQuads = _queuedOnlyQuads && quads;
    // A quad run alone in the flush streams from its own storage; the first
    // command after it has the run copied into the staging buffer first.
    copyStreamedRun();
    const bool streamRun = firstCommand && _quadStream.isReady() && dynamic_cast<QuadRunCommand*>(command);
    _queuedTriangleCommands.push_back(command);
    const int32_t currentMaterialID = static_cast<int32_t>(command->getMaterialID());
    const bool batchable = !command->isSkipBatching();
    if (streamRun) {
        _streamedRun = static_cast<QuadRunCommand*>(command);
        // Only the counters move: the vertices stay in the run's own storage, yet the record and a
        // later copy into staging rely on the space being accounted for.
        _filledVertex += command->getVertexCount();
        _filledIndex += command->getIndexCount();
    } else {
        fillVerticesAndIndices(command, !(_queuedOnlyQuads && _quadStream.isReady()));
    }

    TriBatchToDraw* record = &_triBatchesToDraw[static_cast<size_t>(_queuedBatches)];
    if (batchable && (firstCommand || currentMaterialID == _queuedMaterialID)) {
        record->indicesToDraw += command->getIndexCount();
        // The record keeps its latest command; with equal material ids, any command of the record
        // can apply the material for the whole.
        record->cmd = command;
        _queuedMaterialID = currentMaterialID;
    } else {
        if (!firstCommand) {
            TriBatchToDraw* next = &_triBatchesToDraw[static_cast<size_t>(_queuedBatches) + 1];
            // Records lie back to back in the index array, so the new one starts where the
            // previous one ends. The remaining fields are overwritten below, since the entry may
            // hold values of an earlier flush.
            next->offset = record->offset + record->indicesToDraw;
            ++_queuedBatches;
            record = next;
        }
        record->cmd = command;
        record->indicesToDraw = command->getIndexCount();
        // A command that refuses batching leaves -1 behind, which keeps a following command with
        // an ordinary material id from joining its record.
        _queuedMaterialID = batchable ? currentMaterialID : -1;
    }
    // Keeps one spare record beyond the current one, because the next command may write to it
    // before this check runs again.
    if (_queuedBatches + 1 >= _triBatchesToDrawCapacity) growBatchRecords();
}

void Renderer::copyStreamedRun() {
    if (!_streamedRun) return;
    // The run goes to the very start of the staging array: only the first command of a flush is
    // streamed, and the fill counters already include its vertices.
    std::memcpy(_verts.data(), _streamedRun->getVertices(),
                sizeof(V3F_C4B_T2F) * static_cast<size_t>(_streamedRun->getVertexCount()));
    _streamedRun = nullptr;
}

// Writes the indices left out while the flush looked like quads only. It walks the commands in
// queue order, so in a list of single quads, index 1 of the second one becomes 5, and the result
// matches the offsets already recorded.
void Renderer::fillQueuedIndices() {
    int vertex = 0;
    GLushort* dst = _indices.data();
    for (const TrianglesCommand* command : _queuedTriangleCommands) {
        const unsigned short* src = command->getIndices();
        const int indexCount = command->getIndexCount();
        for (int i = 0; i < indexCount; ++i) dst[i] = static_cast<GLushort>(vertex + src[i]);
        dst += indexCount;
        vertex += command->getVertexCount();
    }
}

void Renderer::drawBatchedTriangles() {
    if (_queuedTriangleCommands.empty()) return;
    // _queuedBatches is the index of the record being filled, hence one more for the count.
    const int recordCount = _queuedBatches + 1;
    // Sprites are quads: a flush of nothing else draws from the prebuilt
    // quad indices, which never change.
    if (_quadStream.isReady() && _queuedOnlyQuads) {
        drawQuadChunks(recordCount);
    } else {
        drawFromSharedBuffers(recordCount);
    }

    // Everything staged has been drawn. Resetting the counters together lets the next flush start
    // at vertex and index zero.
    _queuedTriangleCommands.clear();
    _queuedOnlyQuads = true;
    _streamedRun = nullptr;
    _filledVertex = 0;
    _filledIndex = 0;
}

void Renderer::drawFromSharedBuffers(int recordCount) {
    // This path uploads from the staging array, so a run still lent from its own storage has to be
    // copied there first.
    copyStreamedRun();
    const bool withVAO = _vao != 0 && Configuration::getInstance()->supportsShareableVAO();
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F) * static_cast<size_t>(_filledVertex));
    // Both buffers keep the storage made for their capacity: a flush only
    // replaces the bytes it uses.
    if (withVAO) {
        ccGLBindVAO(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, _verts.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, _verts.data());
        // Without a vertex array object nothing remembers the attribute layout, so it is set again
        // for each flush while the vertex buffer is bound.
        ccGLEnableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        QuadStreamBuffers::setVertexAttribPointers();
    }

    // With a vertex array in use it is still bound here, so this binding is recorded in it and not
    // in the default one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(sizeof(GLushort) * static_cast<size_t>(_filledIndex)), _indices.data());

    for (int i = 0; i < recordCount; ++i) {
        const TriBatchToDraw& record = _triBatchesToDraw[static_cast<size_t>(i)];
        record.cmd->useMaterial();
        // GL expects the start of the record in bytes: an offset of 12 indices becomes 24.
        gl::drawElementsFromBuffers(GL_TRIANGLES, record.indicesToDraw, GL_UNSIGNED_SHORT,
                                    static_cast<uintptr_t>(record.offset) * sizeof(GLushort));
        addDrawnBatches(1);
        _drawnVertices += record.indicesToDraw;
    }

    if (withVAO) {
        // Only the vertex array is unbound; clearing the index buffer binding before that would
        // remove it from the vertex array.
        ccGLBindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

// Uploads the quads in chunks of at most kChunkQuads and draws each record's part of a chunk. If a
// chunk held 100 quads, a record covering indices 540 to 660 would be drawn as 540 to 600 from the
// first chunk and as the first 60 indices of the second.
void Renderer::drawQuadChunks(int recordCount) {
    // Records are runs of whole quads (offsets and counts in multiples of
    // six indices); a run that crosses a chunk boundary is drawn in pieces
    // with its material applied once.
    const int totalQuads = _filledVertex / 4;
    int record = 0;
    int appliedRecord = -1;
    // A streamed run's vertices are lent to the upload, not copied again.
    const V3F_C4B_T2F* vertices = _streamedRun ? _streamedRun->getVertices() : _verts.data();
    const std::shared_ptr<const void> owner = _streamedRun ? _streamedRun->getVerticesOwner() : nullptr;
    for (int firstQuad = 0; firstQuad < totalQuads; firstQuad += QuadStreamBuffers::kChunkQuads) {
        const int quads = std::min(QuadStreamBuffers::kChunkQuads, totalQuads - firstQuad);
        // The owner is passed along with the pointer so that the lent storage can be kept alive;
        // it is null for the staging array, which belongs to the renderer.
        _quadStream.bindNext(vertices + static_cast<size_t>(firstQuad) * 4, quads, owner);
        const GLsizei chunkBegin = static_cast<GLsizei>(firstQuad) * 6;
        const GLsizei chunkEnd = chunkBegin + static_cast<GLsizei>(quads) * 6;
        while (record < recordCount) {
            const TriBatchToDraw& run = _triBatchesToDraw[static_cast<size_t>(record)];
            const GLsizei runEnd = run.offset + run.indicesToDraw;
            const GLsizei begin = std::max(run.offset, chunkBegin);
            const GLsizei end = std::min(runEnd, chunkEnd);
            // The record begins in a later chunk, so it is kept for the next pass of the outer
            // loop.
            if (begin >= chunkEnd) break;
            if (end > begin) {
                if (appliedRecord != record) {
                    run.cmd->useMaterial();
                    appliedRecord = record;
                }
                // The start is relative to the chunk, because the prebuilt indices begin again at
                // the first quad of each upload.
                gl::drawElementsFromBuffers(GL_TRIANGLES, end - begin, GL_UNSIGNED_SHORT,
                                            static_cast<uintptr_t>(begin - chunkBegin) * sizeof(GLushort));
                addDrawnBatches(1);
                _drawnVertices += end - begin;
            }
            // The rest of this record belongs to the next chunk, so the record index does not
            // advance. A record that ends exactly at the boundary is finished and moves on.
            if (runEnd > chunkEnd) break;
            ++record;
        }
    }
    _quadStream.unbind();
}

// Returns the view used for culling, rebuilt when the visiting camera or the render count has
// changed. Camera movement after the first query is therefore not seen until one of the two
// changes. The generation number rises only if the rebuilt view really differs, so nodes can keep
// their results across frames while the camera stands still.
const Renderer::CullingView& Renderer::cullingView() {
    Camera* visitingCamera = Camera::getVisitingCamera();
    if (visitingCamera == _cullingView.camera && _renderCount == _cullingView.renderCount) return _cullingView;
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    CullingView view;
    view.camera = visitingCamera;
    view.renderCount = _renderCount;
    // Only the default camera's view is known here; render textures and
    // other cameras are never culled.
    view.culls = scene && visitingCamera && visitingCamera == Camera::getDefaultCamera();
    if (view.culls) {
        view.viewProjection = visitingCamera->getViewProjectionMatrix();
        view.winSize = director->getWinSize();
        const Vec2 visibleOrigin = director->getVisibleOrigin();
        const Size visibleSize = director->getVisibleSize();
        view.visibleRect = Rect(visibleOrigin.x, visibleOrigin.y, visibleSize.width, visibleSize.height);
        const float* vp = view.viewProjection.m;
        // x' = vp[0] x + vp[12], y' = vp[5] y + vp[13], w = vp[15] on the
        // plane z = 0; then the window transform of checkVisibility.
        view.planar = vp[1] == 0.0f && vp[3] == 0.0f && vp[4] == 0.0f && vp[7] == 0.0f && vp[15] != 0.0f;
        if (view.planar) {
            const float halfWidth = view.winSize.width * 0.5f;
            const float halfHeight = view.winSize.height * 0.5f;
            // For a width of 800 with vp[0] = 0.0025, vp[12] = -1 and vp[15] = 1, the scale is 400
            // * 0.0025 = 1 and the offset 400 * (-1 + 1) = 0, so x maps onto itself.
            view.windowScale = Vec2(halfWidth * vp[0] / vp[15], halfHeight * vp[5] / vp[15]);
            view.windowOffset = Vec2(halfWidth * (vp[12] / vp[15] + 1.0f), halfHeight * (vp[13] / vp[15] + 1.0f));
        }
    }
    // The matrices are compared byte by byte. Values that are equal but stored differently, such
    // as 0 and -0, count as a change, which costs a new check but never keeps an outdated result.
    const bool sameView = view.culls == _cullingView.culls && view.camera == _cullingView.camera &&
                          std::memcmp(view.viewProjection.m, _cullingView.viewProjection.m,
                                      sizeof(view.viewProjection.m)) == 0 &&
                          view.winSize.width == _cullingView.winSize.width &&
                          view.winSize.height == _cullingView.winSize.height &&
                          view.visibleRect.origin == _cullingView.visibleRect.origin &&
                          view.visibleRect.size.width == _cullingView.visibleRect.size.width &&
                          view.visibleRect.size.height == _cullingView.visibleRect.size.height;
    view.generation = _cullingView.generation;
    if (!sameView) {
        ++view.generation;
        // 0 stays "never current" for nodes that have not asked yet.
        if (view.generation == 0) view.generation = 1;
    }
    _cullingView = view;
    return _cullingView;
}

// Tells whether a stored visibility result must be renewed, and records the current generation at
// once. After a true result the caller has to renew the value itself: asking again with an
// unchanged transform would report it as current. Without culling the answer is always true.
bool Renderer::isVisibilityStale(bool transformChanged, uint32_t* viewGeneration) {
    const CullingView& view = cullingView();
    if (!view.culls || transformChanged || *viewGeneration != view.generation) {
        *viewGeneration = view.generation;
        return true;
    }
    return false;
}

bool Renderer::updateVisibility(bool transformChanged, const Mat4& transform, const Size& size,
                                uint32_t* viewGeneration, bool* inside) {
    // The stored result is reused only if neither the node nor the view has changed. Without
    // culling, a node counts as inside, and the recorded generation differs from that of a later
    // culling view, so the check is then made afresh.
    const CullingView& view = cullingView();
    if (!view.culls) {
        *viewGeneration = view.generation;
        *inside = true;
    } else if (transformChanged || *viewGeneration != view.generation) {
        *viewGeneration = view.generation;
        *inside = isVisibleIn(view, transform, size);
    }
    return *inside;
}

bool Renderer::checkVisibility(const Mat4& transform, const Size& size) {
    // Takes no stored result and keeps none; each call does the full test unless the view does not
    // cull.
    const CullingView& view = cullingView();
    return !view.culls || isVisibleIn(view, transform, size);
}

bool Renderer::isVisibleIn(const CullingView& view, const Mat4& transform, const Size& size) {
    // A copy, because the rectangle is enlarged below and the cached view is shared by all nodes.
    Rect visibleRect = view.visibleRect;

    const float hSizeX = size.width * 0.5f;
    const float hSizeY = size.height * 0.5f;
    const float* m = transform.m;
    // The window position of the node's centre.
    Vec2 v2p;
    // The three elements make up the z of the transformed centre, which is zero whatever the size
    // of the node.
    if (view.planar && m[2] == 0.0f && m[6] == 0.0f && m[14] == 0.0f) {
        // The centre lies on the plane z = 0.
        v2p.x = view.windowScale.x * (hSizeX * m[0] + hSizeY * m[4] + m[12]) + view.windowOffset.x;
        v2p.y = view.windowScale.y * (hSizeX * m[1] + hSizeY * m[5] + m[13]) + view.windowOffset.y;
    } else {
        Vec3 v3p(hSizeX, hSizeY, 0.0f);
        transform.transformPoint(&v3p);
        // The camera's projectGL, with the view-projection of this pass.
        Vec4 clipPos;
        view.viewProjection.transformVector(Vec4(v3p.x, v3p.y, v3p.z, 1.0f), &clipPos);
        const float ndcX = clipPos.x / clipPos.w;
        const float ndcY = clipPos.y / clipPos.w;
        // Maps the range from -1 to 1 onto the window: with a width of 800, -1 gives 0, 0 gives
        // 400 and 1 gives 800.
        v2p = Vec2(view.winSize.width * (ndcX + 1.0f) * 0.5f, view.winSize.height * (ndcY + 1.0f) * 0.5f);
    }

    // Half the width and height of the upright box around the transformed node. Two corners are
    // enough, as the other two mirror them. A 100 by 50 node gives 50 and 25 unrotated, and 25 and
    // 50 after a quarter turn.
    const float wshw = std::max(std::fabs(hSizeX * m[0] + hSizeY * m[4]), std::fabs(hSizeX * m[0] - hSizeY * m[4]));
    const float wshh = std::max(std::fabs(hSizeX * m[1] + hSizeY * m[5]), std::fabs(hSizeX * m[1] - hSizeY * m[5]));

    // Enlarging the view by the half extents turns the overlap test into a point test. If the view
    // spans 0 to 800 and the half width is 50, centres from -50 to 850 pass, so a node centred at
    // -40 that reaches to 10 is kept.
    visibleRect.origin.x -= wshw;
    visibleRect.origin.y -= wshh;
    visibleRect.size.width += wshw * 2.0f;
    visibleRect.size.height += wshh * 2.0f;
    return visibleRect.containsPoint(v2p);
}

}  // namespace mosaic
