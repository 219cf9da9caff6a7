#pragma once

#include "engine/platform/GLCalls.h"

#include <string>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {

class GLProgramState;
class IndexBuffer;
class MeshCommand;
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

// The texture through the director's cache; null for an empty name, a file
// that does not load, or no director.
Texture2D* loadParticleTexture(const std::string& textureFile);
// A new program state (retained) of "Shader3DParticleTexture" with a
// texture, else "Shader3DParticleColor", with the three attributes of
// VertexInfo bound.
GLProgramState* createParticleProgramState(bool textured);
// A new transparent mesh command excluded from batching.
MeshCommand* createParticleMeshCommand();

// What one indexed draw of a particle mesh needs.
struct ParticleMeshDraw {
    MeshCommand* command = nullptr;
    GLProgramState* programState = nullptr;
    RenderState::StateBlock* stateBlock = nullptr;
    Texture2D* texture = nullptr;
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
};
// The draw of the mesh, uploaded from position 0.
// Replaces the program state and the mesh command (releasing and deleting
// the old ones) and sets the state block's depth flags, culling back faces.
void resetParticleDraw(ParticleMeshDraw& draw, bool textured, bool depthTest, bool depthWrite);
// Deletes the command and releases the program state, state block and buffers.
void releaseParticleDraw(ParticleMeshDraw& draw);
void queueParticleMesh(const ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                       const BlendFunc& blend, const std::vector<VertexInfo>& vertices, size_t vertexCount,
                       const std::vector<unsigned short>& indices, size_t indexCount);

// Creates both GL buffers (dynamic) when neither exists yet; false while
// either is missing.
bool ensureParticleBuffers(VertexBuffer*& vertexBuffer, IndexBuffer*& indexBuffer, size_t vertices, size_t indices);
// (u, v, 0) turned as a direction by `turn`.
Tex2F turnTextureCoordinate(const Mat4& turn, float u, float v);

// The visiting camera's node-to-world matrix; identity outside a visit.
Mat4 visitingCameraTransform();

}  // namespace mosaic
