#pragma once

#include "engine/platform/GLCalls.h"
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/renderer/DrawFootprint.h"
#include "engine/renderer/QuadStreamBuffers.h"
#include "engine/renderer/RenderQueue.h"

namespace mosaic {

class CustomCommand;
class GroupCommandManager;
class GLProgramState;
class MeshCommand;
class QuadRunCommand;
class RenderCommand;
class TrianglesCommand;

// Collects the render commands nodes issue while the scene is visited, files
// them into render queues, orders them and draws them once per frame. It is
// the one place that decides the draw order of a frame and the depth, blend
// and cull state between its groups. Triangles and quad commands are copied,
// already transformed, into one shared vertex buffer and consecutive ones of
// one material id are drawn with a single glDrawElements; meshes of one
// material id keep the previous mesh's GL set-up. Owned by the director;
// main (GL) thread only.
class Renderer {
public:
    // The shared triangle buffers: vertices and (16-bit) indices per flush,
    // and so the most one triangles command may carry.
    static constexpr int VBO_SIZE = 65536;
    static constexpr int INDEX_VBO_SIZE = VBO_SIZE * 6 / 4;
    // Batch records made before the first growth.
    static constexpr int BATCH_TRIAGCOMMAND_RESERVED_SIZE = 64;
    static constexpr int INITIAL_BATCH_RECORDS = 500;

    Renderer();
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes the GL buffers (and the vertex array object when the
    // configuration reports them); nothing is drawn before. The director
    // calls it when it adopts a GL view.
    void initGLView();
    bool isGLViewAssigned() const { return _glViewAssigned; }

    // Files the command into the render queue on top of the group stack.
    void addCommand(RenderCommand* command);
    // Files the command into the given render queue (ignored for an id that
    // names no queue).
    void addCommand(RenderCommand* command, int renderQueueID);
    // Queues a node's 2D quad (four vertices in the order of
    // V3F_C4B_T2F_Quad, the quad index pattern) transformed by `transform`,
    // into the run of quads queued just before it when they share its
    // material, else into a new run: drawn as a command per quad would be,
    // without one. Returns false, queuing nothing, when the quad needs a
    // command of its own: a global z order other than 0, a 3D visit, a
    // program state with uniforms of its own or a program that reads the
    // model-view, or a call while the queues are drawn.
    bool queueQuad(float globalZOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                   const V3F_C4B_T2F* quad, const Mat4& transform, uint32_t flags);
    void pushGroup(int renderQueueID);
    void popGroup();
    // Appends an empty render queue; returns its id. The group command
    // manager calls it.
    int createRenderQueue();

    // Sorts and draws the queued commands (once a GL view is assigned), then
    // forgets them either way.
    void render();
    // Forgets the queued commands without drawing them.
    void clean();
    // Ends a frame that failed while it was queued or drawn (memory ran out
    // in a command or a copy for the render thread): what it queued is
    // forgotten, its groups are closed, and the next frame starts afresh.
    void abandonFrame();
    // Clears the colour and depth buffers with the clear colour.
    void clear();
    // The frame's one clear of the bound frame buffer: colour, depth and
    // stencil at once, with depth writes on for it and off after, as clear().
    // submitAtOnce flushes it: a software rasteriser then clears while the
    // scene is visited, which helps where the frame's end waits for its
    // drawing. Where frames are in flight, a clear that goes with the
    // frame's draws costs the rasteriser less: it clears and draws each tile
    // while the tile is in its cache.
    void clearFrame(const Color4F& color, float depth, int stencil, bool submitAtOnce = true);
    // True from clearFrame(…, 1.0, …) until a render draws a command or
    // markFrameTouched: the bound target's depth is still the far plane.
    bool isFrameDepthAtFarPlane() const { return _frameDepthAtFarPlane; }
    // Something drew outside the queue (a camera brush, say).
    void markFrameTouched() { _frameDepthAtFarPlane = false; }

    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }
    // Decides the depth state of the three 2D groups.
    void setDepthTest(bool enable);
    bool getDepthTest() const { return _isDepthTestFor2D; }

    // Whether a node of this size under this transform can be seen by the
    // running scene's default camera (always true for other cameras).
    bool checkVisibility(const Mat4& transform, const Size& size);
    // Whether a node's last checkVisibility answer may no longer hold: its
    // transform changed, the visiting camera is not the default one, or the
    // default camera's view (its view-projection, through its parents too,
    // or the visible rectangle) changed since the node's view generation,
    // which this then brings up to date. Nodes keep the generation beside
    // their answer, starting from 0 (never current).
    bool isVisibilityStale(bool transformChanged, uint32_t* viewGeneration);
    // Both in one: a drawn node's answer (*inside, kept beside its view
    // generation) asked again only when it is stale; returns the answer.
    bool updateVisibility(bool transformChanged, const Mat4& transform, const Size& size, uint32_t* viewGeneration,
                          bool* inside);

    // Draw statistics: one batch and its vertices per GL draw call. Each
    // batch is also work the driver holds until the frame is presented: a
    // frame hands its draws to the driver's rasteriser every
    // ContentLimits::kDrawsBetweenDriverFlushes (glFlush) and waits for
    // them to be drawn every kMostDrawsHeldByDriver (glFinish), so what a
    // frame holds in the driver is bounded whatever it draws.
    void addDrawnBatches(ssize_t number);
    void addDrawnVertices(ssize_t number) { _drawnVertices += number; }
    int64_t getDrawnBatches() const { return _drawnBatches; }
    int64_t getDrawnVertices() const { return _drawnVertices; }
    // A frame's start: the driver took the last frame's draws at its swap.
    void clearDrawStats() {
        _drawnBatches = 0;
        _drawnVertices = 0;
        _drawsHeldByDriver = 0;
    }

    // Draws no pixel would show are left out (on by default): a colour
    // layer that cannot change a pixel, draws that a later opaque layer of
    // the same pass covers wholly with nothing between them that does more
    // than draw, a sky box that the next one draws over. Each only on what
    // the draws say of themselves (DrawFootprint) and the GL state read:
    // the frame is the same pixel for pixel. Off, every draw is made (the
    // oracle of the tests and the benchmarks).
    void setLeavesOutUnseenDraws(bool leavesOut) { _leavesOutUnseenDraws = leavesOut; }
    bool leavesOutUnseenDraws() const { return _leavesOutUnseenDraws; }
    // Commands left out since the renderer was made.
    int64_t getLeftOutDraws() const { return _leftOutDraws; }

    GroupCommandManager* getGroupCommandManager() const { return _groupCommandManager; }

    // Inspection (diagnostics and tests).
    int getRenderQueueCount() const { return static_cast<int>(_renderGroups.size()); }
    const RenderQueue* getRenderQueue(int renderQueueID) const;
    int getCurrentRenderQueueID() const { return _commandGroupStack.back(); }
    int getBatchRecordCapacity() const { return _triBatchesToDrawCapacity; }
    // Whether the last flush went through the vertex array object.
    bool usesVAO() const { return _vao != 0; }
    GLuint getVAO() const { return _vao; }
    GLuint getVertexBuffer() const { return _buffersVBO[0]; }
    GLuint getIndexBuffer() const { return _buffersVBO[1]; }
    const QuadStreamBuffers& getQuadStream() const { return _quadStream; }
    // Holds the index pattern of consecutive quads for the whole capacity;
    // a flush made only of quads draws from it and uploads no indices.
    GLuint getQuadIndexBuffer() const { return _quadIndexVBO; }

    // How many times render and clear ran (for diagnostics and tests).
    unsigned long getRenderCount() const { return _renderCount; }
    unsigned long getClearCount() const { return _clearCount; }

protected:
    // One draw call of a triangle flush: the last command merged into it,
    // its index count and the offset of its first index.
    struct TriBatchToDraw {
        TrianglesCommand* cmd = nullptr;
        GLsizei indicesToDraw = 0;
        GLsizei offset = 0;
    };

    // What culling sees in one camera pass: worked out on the pass's first
    // question, kept until the next render (each pass ends with one).
    struct CullingView {
        const void* camera = nullptr;
        unsigned long renderCount = ~0ul;
        bool culls = false;
        Mat4 viewProjection;
        Size winSize;
        Rect visibleRect;
        // A camera looking straight down the z axis (the default 2D view)
        // takes a point of the plane z = 0 to the window by a scale and an
        // offset per axis; culling then needs no matrix product.
        bool planar = false;
        Vec2 windowScale;
        Vec2 windowOffset;
        // Bumped whenever the view differs from the one worked out before.
        uint32_t generation = 1;
    };
    const CullingView& cullingView();
    static bool isVisibleIn(const CullingView& view, const Mat4& transform, const Size& size);

    void setupBuffer();
    void setupVBOAndVAO();
    void setupVBO();

    void visitRenderQueue(RenderQueue& queue);
    // Draws one group's commands in order, leaving out the unseen ones.
    void drawCommands(std::vector<RenderCommand*>& list);
    void processRenderCommand(RenderCommand* command);
    // The run of draws from `from` that only draw (up to the first other
    // command, at *runEnd): the index of the last of them that covers the
    // whole viewport opaquely, which hides those before it; `from` if none.
    size_t findCoverOfRun(const std::vector<RenderCommand*>& list, size_t from, size_t* runEnd);
    // Whether a colour layer's draw would leave every pixel as it was; its
    // blend function is set as the draw would have set it.
    bool leavesFrameAsItIs(const CustomCommand& command);
    // The GL state a covered draw would have left for what follows.
    void keepStateOfCoveredDraw(const RenderCommand& command);
    const DrawPassState& passState();
    // Copies a triangles command into the staging buffers and records its
    // draw (merged with the one before when their materials match).
    void queueTriangles(TrianglesCommand* command);
    // Writes the indices of the commands queued so far (whole quads, whose
    // indices the quad stream did not need).
    void fillQueuedIndices();
    void copyStreamedRun();
    void drawBatchedTriangles();
    // The recorded draws of a flush: from the shared buffers (any
    // triangles), or streamed in chunks (whole quads only).
    void drawFromSharedBuffers(int recordCount);
    void drawQuadChunks(int recordCount);
    void fillVerticesAndIndices(const TrianglesCommand* command, bool withIndices);
    void setupQuadIndexBuffer();
    void flush();
    void flushTriangles() { drawBatchedTriangles(); }
    // The 2D state of the three 2D groups.
    void setRenderState2D();
    // False (logged) for a command the shared buffers could never hold.
    bool acceptTrianglesCommand(TrianglesCommand* command) const;
    void growBatchRecords();

    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<int> _commandGroupStack;
    // A deque, so queues keep their addresses when one is added mid-frame.
    std::deque<RenderQueue> _renderGroups;
    MeshCommand* _lastBatchedMeshCommand = nullptr;
    std::vector<TrianglesCommand*> _queuedTriangleCommands;
    // The quad runs, reused from frame to frame; the first _quadRunsInUse are
    // queued. The run each render queue may still extend (its last command),
    // by queue id.
    std::vector<QuadRunCommand*> _quadRuns;
    size_t _quadRunsInUse = 0;
    std::vector<QuadRunCommand*> _openQuadRuns;
    // The flush's only command so far, a run drawn from its own vertices.
    QuadRunCommand* _streamedRun = nullptr;
    // Whether every queued command is whole quads (drawn from the quad
    // stream).
    bool _queuedOnlyQuads = true;
    // The last draw record of the queued commands, and its material id (-1:
    // nothing may merge into it).
    int _queuedBatches = 0;
    int32_t _queuedMaterialID = -1;
    std::vector<V3F_C4B_T2F> _verts;
    std::vector<GLushort> _indices;
    GLuint _vao = 0;
    GLuint _buffersVBO[2] = {0, 0};
    GLuint _quadIndexVBO = 0;
    QuadStreamBuffers _quadStream;
    std::vector<TriBatchToDraw> _triBatchesToDraw;
    int _triBatchesToDrawCapacity = 0;
    int _filledVertex = 0;
    int _filledIndex = 0;
    bool _glViewAssigned = false;
    bool _frameDepthAtFarPlane = false;
    int64_t _drawnBatches = 0;
    // Batches given to the driver since it last drew all it held.
    int64_t _drawsHeldByDriver = 0;
    int64_t _drawnVertices = 0;
    bool _isDepthTestFor2D = false;
    GroupCommandManager* _groupCommandManager = nullptr;
    // Queues being drawn, innermost last (a group command naming one of
    // them would recurse forever).
    std::vector<const RenderQueue*> _visitingQueues;
    CullingView _cullingView;
    bool _isRendering = false;
    bool _leavesOutUnseenDraws = true;
    int64_t _leftOutDraws = 0;
    // Read on the first question of a run of draws.
    DrawPassState _passState;
    bool _passStateKnown = false;
    unsigned long _renderCount = 0;
    unsigned long _clearCount = 0;
};

}  // namespace mosaic
