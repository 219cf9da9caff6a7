#pragma once

#include "engine/platform/GLCalls.h"

#include <string>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/particle3d/system/PUCosts.h"
#include "engine/particle3d/system/PUSystemBudget.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {

class GLProgramState;
class IndexBuffer;
class MeshCommand;
class ParticleSystem3D;
class Renderer;
class Texture2D;
class VertexBuffer;

// The vertex of the mesh-building particle renderers and the billboard chain.
struct VertexInfo {
    Vec3 position;
    Tex2F uv;
    Vec4 color;
};
static_assert(sizeof(VertexInfo) == 36, "the particle vertex is 36 bytes");

// The largest vertex number a 16-bit index can name.
constexpr size_t kMaxParticleVertices = 65536;

// What the frame path holds of a mesh of this many vertices and 16-bit
// indices, every copy of the upload included.
constexpr size_t particleMeshBytes(size_t vertices, size_t indices) {
    const size_t once = vertices * sizeof(VertexInfo) + indices * sizeof(unsigned short);
    return PUCosts::kUploadCopies * once;
}
// One item of a mesh: the bytes the frame path holds of it, `visits` calls
// a frame, and its vertices drawn.
constexpr PUCost particleMeshCost(size_t vertices, size_t indices, size_t visits) {
    return {particleMeshBytes(vertices, indices), visits, vertices};
}

// The texture through the director's cache; null for an empty name, a file
// that does not load, or no director.
Texture2D* loadParticleTexture(const std::string& textureFile);
// A new program state (retained) of "Shader3DParticleTexture" with a
// texture, else "Shader3DParticleColor", with the three attributes of
// VertexInfo bound.
GLProgramState* createParticleProgramState(bool textured);
// A new transparent mesh command excluded from batching.
MeshCommand* createParticleMeshCommand();

// A further draw of a mesh that 16-bit indices cannot name in one: a
// command and buffers of its own, drawn with the mesh's program state,
// state block and texture.
struct ParticleMeshPart {
    MeshCommand* command = nullptr;
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
};

// What the indexed draws of a particle mesh need: the first draw's command
// and buffers, and the parts of the draws after it.
struct ParticleMeshDraw {
    MeshCommand* command = nullptr;
    GLProgramState* programState = nullptr;
    RenderState::StateBlock* stateBlock = nullptr;
    Texture2D* texture = nullptr;
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
    std::vector<ParticleMeshPart> moreParts;
    // The indices the last queueing submitted, every draw's together.
    size_t queuedIndices = 0;
};

// A run of a mesh that one draw holds: its indices name vertices counted
// from `firstVertex`, so that every run stays within 16-bit indices.
struct ParticleMeshRange {
    size_t firstVertex = 0;
    size_t vertexCount = 0;
    size_t firstIndex = 0;
    size_t indexCount = 0;
};

// How many items of the given size one draw holds: index values name
// vertices in 16 bits, and index positions stay below 65536 too.
size_t itemsPerParticleDraw(size_t perItemVertices, size_t perItemIndices);
// The runs of `items` equal items laid out one after another, each run
// holding itemsPerParticleDraw items (the last one the rest).
std::vector<ParticleMeshRange> splitParticleItems(size_t items, size_t perItemVertices, size_t perItemIndices);
// The draw of the mesh, uploaded from position 0.
// Replaces the program state and the mesh command (releasing and deleting
// the old ones) and sets the state block's depth flags, culling back faces.
void resetParticleDraw(ParticleMeshDraw& draw, bool textured, bool depthTest, bool depthWrite);
// Deletes the command and releases the program state, state block and buffers.
void releaseParticleDraw(ParticleMeshDraw& draw);
// One draw of the first vertexCount vertices and indexCount indices.
void queueParticleMesh(ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                       const BlendFunc& blend, const std::vector<VertexInfo>& vertices, size_t vertexCount,
                       const std::vector<unsigned short>& indices, size_t indexCount);
// One draw per range, queued in the order of the ranges with the same
// transform and blend; buffers too small for a range are made anew. The
// triangles are metered against the system's frame fill (ParticleFillMeter):
// the first that does not fit ends this and the frame's later draws.
void queueParticleMeshRanges(ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                             const BlendFunc& blend, const std::vector<VertexInfo>& vertices,
                             const std::vector<unsigned short>& indices, const std::vector<ParticleMeshRange>& ranges,
                             ParticleSystem3D* system);

// Weighs what one render call of a system is about to submit by the screen
// pixels it covers for the visiting camera and viewport, against what the
// system's frame has left (PUFrameFill). A triangle costs its area clipped
// to the view volume: behind the camera or outside the view it costs
// nothing, and at most it costs the viewport. Inactive (everything fits)
// without a system, outside a camera's visit or without a director.
class ParticleFillMeter {
public:
    ParticleFillMeter(ParticleSystem3D* system, const Mat4& transform);

    bool isActive() const { return _fill != nullptr; }
    // Triangles that the state block culls cost nothing.
    void setCulling(const RenderState::StateBlock* block);
    // The pixels of the triangle, its corners in the space of `transform`.
    double triangleArea(const Vec3& a, const Vec3& b, const Vec3& c) const;
    // Takes the pixels when they fit in what the system's frame has left
    // (and adds them to the scene's frame load); the first cut of the
    // system's life is said in one line.
    bool take(double pixels);
    // Adds `vertices` to the scene's frame load; false once the system's
    // frame is full.
    bool takeVertices(size_t vertices);
    // True once the frame has no room left (nothing more is drawn in it).
    bool isFull() const { return _fill && _fill->isFull(); }
    // How many of the `indexCount` indices, whole triangles from the first,
    // fit; those are taken.
    size_t fitTriangles(const std::vector<VertexInfo>& vertices, size_t firstVertex, const unsigned short* indices,
                        size_t indexCount);
    double screenPixels() const { return _width * _height; }

private:
    enum class Culled { None, Clockwise, CounterClockwise, All };

    ParticleSystem3D* _system = nullptr;
    PUFrameFill* _fill = nullptr;
    Culled _culled = Culled::None;
    double _mvp[16] = {};
    double _width = 0.0;
    double _height = 0.0;
};

// (u, v, 0) turned as a direction by `turn`.
Tex2F turnTextureCoordinate(const Mat4& turn, float u, float v);

// The visiting camera's node-to-world matrix; identity outside a visit.
Mat4 visitingCameraTransform();

}  // namespace mosaic
