/*
 * Builds, fills and queues the indexed triangle draws of particle meshes. resetParticleDraw makes
 * the program state and command, ensureParticleBuffers makes the GL buffers, and queueParticleMesh
 * then uploads the mesh and hands the command to the renderer. ParticleMeshDraw carries these
 * between calls until releaseParticleDraw; its texture comes from the cache with no reference
 * taken, so release leaves it alone.
 */
#include "engine/particle3d/PUParticleMesh.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/VertexIndexBuffer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace mosaic {

Texture2D* loadParticleTexture(const std::string& textureFile) {
    if (textureFile.empty()) return nullptr;
    Director* director = Director::getInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    return cache ? cache->addImage(textureFile) : nullptr;
}

GLProgramState* createParticleProgramState(bool textured) {
    GLProgramCache* programs = GLProgramCache::getInstance();
    GLProgram* program = programs->getGLProgram(textured ? "Shader3DParticleTexture" : "Shader3DParticleColor");
    GLProgramState* state = GLProgramState::create(program);
    if (!state) return nullptr;
    // The draw keeps the state between frames, so it needs a reference of its own;
    // resetParticleDraw and releaseParticleDraw give it back.
    state->retain();
    const GLsizei stride = sizeof(VertexInfo);
    // The last argument is a byte offset into the vertex buffer, not an address: position starts
    // at 0, the texture coordinates at 12 and the colour at 20 of each 36-byte vertex.
    state->setVertexAttribPointer("a_position", 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<GLvoid*>(offsetof(VertexInfo, position)));
    state->setVertexAttribPointer("a_texCoord", 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<GLvoid*>(offsetof(VertexInfo, uv)));
    state->setVertexAttribPointer("a_color", 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<GLvoid*>(offsetof(VertexInfo, color)));
    return state;
}

MeshCommand* createParticleMeshCommand() {
    auto* command = new (std::nothrow) MeshCommand();
    // Failed allocation gives null instead of throwing, and initRender then returns false.
    if (!command) return nullptr;
    command->setTransparent(true);
    command->setSkipBatching(true);
    return command;
}

void resetParticleDraw(ParticleMeshDraw& draw, bool textured, bool depthTest, bool depthWrite) {
    safeRelease(draw.programState);
    draw.programState = createParticleProgramState(textured);
    delete draw.command;
    draw.command = createParticleMeshCommand();
    // The state block is not created here, so it must already exist. Texture and buffers stay as
    // they were.
    draw.stateBlock->setDepthTest(depthTest);
    draw.stateBlock->setDepthWrite(depthWrite);
    draw.stateBlock->setCullFaceSide(GL_BACK);
    draw.stateBlock->setCullFace(true);
}

void releaseParticleDraw(ParticleMeshDraw& draw) {
    delete draw.command;
    // Nulled so that queueParticleMesh skips the draw instead of using a deleted command.
    draw.command = nullptr;
    safeRelease(draw.stateBlock);
    safeRelease(draw.programState);
    safeRelease(draw.indexBuffer);
    safeRelease(draw.vertexBuffer);
}

void queueParticleMesh(const ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                       const BlendFunc& blend, const std::vector<VertexInfo>& vertices, size_t vertexCount,
                       const std::vector<unsigned short>& indices, size_t indexCount) {
    // A draw that could not be fully set up is skipped silently, before anything is uploaded.
    if (!draw.command || !draw.programState || !draw.vertexBuffer || !draw.indexBuffer) return;
    if (vertexCount == 0 || indexCount == 0) return;
    // Only the first vertexCount entries are uploaded, so the vector may be longer than the live
    // mesh; the count must fit both the vector and the buffer.
    draw.vertexBuffer->updateVertices(vertices.data(), static_cast<int>(vertexCount), 0);
    draw.indexBuffer->updateIndices(indices.data(), static_cast<int>(indexCount), 0);
    draw.stateBlock->setBlendFunc(blend);
    const GLuint textureName = draw.texture ? draw.texture->getName() : 0;
    // The live index count bounds the draw, so indices left in the buffer by a larger earlier mesh
    // are not drawn.
    draw.command->init(0.0f, textureName, draw.programState, draw.stateBlock, draw.vertexBuffer->getVBO(),
                       draw.indexBuffer->getVBO(), GL_TRIANGLES, GL_UNSIGNED_SHORT,
                       static_cast<ssize_t>(indexCount), transform, Node::FLAG_RENDER_AS_3D);
    draw.command->setTransparent(true);
    draw.command->setSkipBatching(true);
    draw.programState->setUniformVec4("u_color", Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    if (renderer) renderer->addCommand(draw.command);
}

bool ensureParticleBuffers(VertexBuffer*& vertexBuffer, IndexBuffer*& indexBuffer, size_t vertices, size_t indices) {
    // Buffers are made once and not grown by later calls, so the first call must ask for the
    // largest counts the mesh will need.
    if (!vertexBuffer && !indexBuffer) {
        vertexBuffer = VertexBuffer::create(sizeof(VertexInfo), static_cast<int>(vertices), GL_DYNAMIC_DRAW);
        if (!vertexBuffer) return false;
        vertexBuffer->retain();
        indexBuffer = IndexBuffer::create(IndexBuffer::IndexType::INDEX_16_BIT, static_cast<int>(indices),
                                          GL_DYNAMIC_DRAW);
        // The vertex buffer stays held here, so later calls skip creation and keep returning false
        // until both pointers are cleared.
        if (!indexBuffer) return false;
        indexBuffer->retain();
    }
    return vertexBuffer && indexBuffer;
}

Tex2F turnTextureCoordinate(const Mat4& turn, float u, float v) {
    Vec3 turned;
    // Translation in the matrix has no effect on a direction, so the pair turns about (0, 0): a
    // quarter turn about z takes (1, 0) to (0, 1).
    turn.transformVector(Vec3(u, v, 0.0f), &turned);
    return Tex2F(turned.x, turned.y);
}

Mat4 visitingCameraTransform() {
    Camera* camera = Camera::getVisitingCamera();
    return camera ? camera->getNodeToWorldTransform() : Mat4();
}

}  // namespace mosaic
