#include "engine/particle3d/renderers/PUParticleMesh.h"

#include <algorithm>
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
    state->retain();
    const GLsizei stride = sizeof(VertexInfo);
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
    if (!command) return nullptr;
    command->setTransparent(true);
    command->setSkipBatching(true);
    return command;
}

namespace {

void releaseParts(ParticleMeshDraw& draw) {
    for (ParticleMeshPart& part : draw.moreParts) {
        delete part.command;
        safeRelease(part.indexBuffer);
        safeRelease(part.vertexBuffer);
    }
    draw.moreParts.clear();
}

// Buffers of at least the given sizes, made anew when smaller.
bool fitBuffers(VertexBuffer*& vertexBuffer, IndexBuffer*& indexBuffer, size_t vertices, size_t indices) {
    if (vertexBuffer && static_cast<size_t>(vertexBuffer->getVertexNumber()) < vertices) safeRelease(vertexBuffer);
    if (indexBuffer && static_cast<size_t>(indexBuffer->getIndexNumber()) < indices) safeRelease(indexBuffer);
    if (!vertexBuffer) {
        vertexBuffer = VertexBuffer::create(sizeof(VertexInfo), static_cast<int>(vertices), GL_DYNAMIC_DRAW);
        if (!vertexBuffer) return false;
        vertexBuffer->retain();
    }
    if (!indexBuffer) {
        indexBuffer = IndexBuffer::create(IndexBuffer::IndexType::INDEX_16_BIT, static_cast<int>(indices),
                                          GL_DYNAMIC_DRAW);
        if (!indexBuffer) return false;
        indexBuffer->retain();
    }
    return true;
}

void queueOneDraw(MeshCommand* command, VertexBuffer* vertexBuffer, IndexBuffer* indexBuffer,
                  const ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                  const std::vector<VertexInfo>& vertices, const std::vector<unsigned short>& indices,
                  const ParticleMeshRange& range) {
    vertexBuffer->updateVertices(vertices.data() + range.firstVertex, static_cast<int>(range.vertexCount), 0);
    indexBuffer->updateIndices(indices.data() + range.firstIndex, static_cast<int>(range.indexCount), 0);
    const GLuint textureName = draw.texture ? draw.texture->getName() : 0;
    command->init(0.0f, textureName, draw.programState, draw.stateBlock, vertexBuffer->getVBO(),
                  indexBuffer->getVBO(), GL_TRIANGLES, GL_UNSIGNED_SHORT, static_cast<ssize_t>(range.indexCount),
                  transform, Node::FLAG_RENDER_AS_3D);
    command->setTransparent(true);
    command->setSkipBatching(true);
    if (renderer) renderer->addCommand(command);
}

}  // namespace

size_t itemsPerParticleDraw(size_t perItemVertices, size_t perItemIndices) {
    if (perItemVertices == 0 || perItemIndices == 0) return 0;
    return std::min(kMaxParticleVertices / perItemVertices, size_t(65535) / perItemIndices);
}

std::vector<ParticleMeshRange> splitParticleItems(size_t items, size_t perItemVertices, size_t perItemIndices) {
    std::vector<ParticleMeshRange> ranges;
    const size_t perDraw = itemsPerParticleDraw(perItemVertices, perItemIndices);
    if (perDraw == 0) return ranges;
    for (size_t first = 0; first < items; first += perDraw) {
        const size_t count = std::min(perDraw, items - first);
        ParticleMeshRange range;
        range.firstVertex = first * perItemVertices;
        range.vertexCount = count * perItemVertices;
        range.firstIndex = first * perItemIndices;
        range.indexCount = count * perItemIndices;
        ranges.push_back(range);
    }
    return ranges;
}

void resetParticleDraw(ParticleMeshDraw& draw, bool textured, bool depthTest, bool depthWrite) {
    safeRelease(draw.programState);
    draw.programState = createParticleProgramState(textured);
    delete draw.command;
    draw.command = createParticleMeshCommand();
    releaseParts(draw);
    draw.stateBlock->setDepthTest(depthTest);
    draw.stateBlock->setDepthWrite(depthWrite);
    draw.stateBlock->setCullFaceSide(GL_BACK);
    draw.stateBlock->setCullFace(true);
}

void releaseParticleDraw(ParticleMeshDraw& draw) {
    releaseParts(draw);
    delete draw.command;
    draw.command = nullptr;
    safeRelease(draw.stateBlock);
    safeRelease(draw.programState);
    safeRelease(draw.indexBuffer);
    safeRelease(draw.vertexBuffer);
}

void queueParticleMesh(ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                       const BlendFunc& blend, const std::vector<VertexInfo>& vertices, size_t vertexCount,
                       const std::vector<unsigned short>& indices, size_t indexCount) {
    ParticleMeshRange range;
    range.vertexCount = vertexCount;
    range.indexCount = indexCount;
    queueParticleMeshRanges(draw, renderer, transform, blend, vertices, indices, {range});
}

void queueParticleMeshRanges(ParticleMeshDraw& draw, Renderer* renderer, const Mat4& transform,
                             const BlendFunc& blend, const std::vector<VertexInfo>& vertices,
                             const std::vector<unsigned short>& indices, const std::vector<ParticleMeshRange>& ranges) {
    if (!draw.command || !draw.programState) return;
    draw.stateBlock->setBlendFunc(blend);
    draw.programState->setUniformVec4("u_color", Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    size_t queued = 0;
    for (const ParticleMeshRange& range : ranges) {
        if (range.vertexCount == 0 || range.indexCount == 0) continue;
        if (range.firstVertex + range.vertexCount > vertices.size() ||
            range.firstIndex + range.indexCount > indices.size()) {
            continue;
        }
        if (queued == 0) {
            if (!fitBuffers(draw.vertexBuffer, draw.indexBuffer, range.vertexCount, range.indexCount)) return;
            queueOneDraw(draw.command, draw.vertexBuffer, draw.indexBuffer, draw, renderer, transform, vertices,
                         indices, range);
        } else {
            if (draw.moreParts.size() < queued) draw.moreParts.resize(queued);
            ParticleMeshPart& part = draw.moreParts[queued - 1];
            if (!part.command) part.command = createParticleMeshCommand();
            if (!part.command || !fitBuffers(part.vertexBuffer, part.indexBuffer, range.vertexCount, range.indexCount)) {
                return;
            }
            queueOneDraw(part.command, part.vertexBuffer, part.indexBuffer, draw, renderer, transform, vertices,
                         indices, range);
        }
        ++queued;
    }
}

Tex2F turnTextureCoordinate(const Mat4& turn, float u, float v) {
    Vec3 turned;
    turn.transformVector(Vec3(u, v, 0.0f), &turned);
    return Tex2F(turned.x, turned.y);
}

Mat4 visitingCameraTransform() {
    Camera* camera = Camera::getVisitingCamera();
    return camera ? camera->getNodeToWorldTransform() : Mat4();
}

}  // namespace mosaic
