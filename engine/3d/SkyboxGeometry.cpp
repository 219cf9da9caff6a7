/*
 * Holds the GL side of a sky box: making and deleting the cube's buffers, setting uniforms and
 * render state, and issuing the draw call. The functions keep no state of their own; the GL names
 * live with the caller and are reached through the references in Buffers. There are two paths, one
 * with a vertex array and one that binds the attribute and both buffers for each draw, and a vao
 * of zero selects the second. For a draw, the uniforms and state are applied before drawCube().
 */
#include "engine/3d/SkyboxGeometry.h"

#include "engine/3d/TextureCube.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Mat4.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"

namespace mosaic {
namespace skybox {

namespace {

bool skyboxGeometryUsesVAO() {
    Configuration* configuration = Configuration::getInstance();
    return configuration && configuration->supportsShareableVAO();
}

}  // namespace

// Buffers is passed by value but its members are references, so the new names land in the caller's
// own variables.
void createBuffers(Buffers buffers, GLProgramState* state) {
    buffers.vao = 0;
    const bool useVAO = skyboxGeometryUsesVAO();
    if (useVAO) {
        glext::genVertexArrays(1, &buffers.vao);
        GL::bindVAO(buffers.vao);
    }

    glGenBuffers(1, &buffers.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kVertices), kVertices, GL_STATIC_DRAW);
    glGenBuffers(1, &buffers.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kIndices), kIndices, GL_STATIC_DRAW);

    if (useVAO && buffers.vao) {
        // The pointer is recorded in the vertex array, against the bound buffer.
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        if (state) state->applyAttributes(false);
        // The vertex array is unbound while the index buffer is still bound, because that binding
        // is part of the vertex array; unbinding the buffer first would erase it from the
        // recording. The GL_ARRAY_BUFFER binding is not part of it and can be cleared afterwards
        // on both paths.
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void deleteBuffers(Buffers buffers) {
    if (buffers.vertexBuffer) glDeleteBuffers(1, &buffers.vertexBuffer);
    if (buffers.indexBuffer) glDeleteBuffers(1, &buffers.indexBuffer);
    buffers.vertexBuffer = 0;
    buffers.indexBuffer = 0;
    if (buffers.vao) {
        // Unbinding through the cache first keeps it from holding a deleted name, which GL may
        // hand out again for a new vertex array.
        if (GL::getCachedVAO() == buffers.vao) GL::bindVAO(0);
        glext::deleteVertexArrays(1, &buffers.vao);
        buffers.vao = 0;
    }
}

void applyUniforms(GLProgramState* state, const Vec4& color, const Camera* camera, const TextureCube* texture,
                   const Mat4& transform) {
    Mat4 cameraRotation = camera ? camera->getNodeToWorldTransform() : Mat4::IDENTITY;
    // Elements 12 to 14 are the translation: a camera at (10, 5, 3) gives the same matrix as one
    // at the origin with the same rotation.
    cameraRotation.m[12] = cameraRotation.m[13] = cameraRotation.m[14] = 0.0f;
    state->setUniformVec4("u_color", color);
    state->setUniformMat4("u_cameraRot", cameraRotation);
    // The cube gets a new GL name when it is rebuilt after a context loss.
    if (texture) state->setUniformTexture("u_Env", texture->getName());
    state->apply(transform);
}

void setDrawState(GLenum depthFunction, bool enableDepthWrite) {
    glEnable(GL_DEPTH_TEST);
    if (enableDepthWrite) glDepthMask(GL_TRUE);
    glDepthFunc(depthFunction);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Through the cache, so that its idea of the blend function stays true.
    GL::blendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    if (RenderState::StateBlock* defaultState = RenderState::StateBlock::_defaultState) {
        defaultState->setDepthTest(true);
        if (enableDepthWrite) defaultState->setDepthWrite(true);
        defaultState->setDepthFunction(depthFunction);
        defaultState->setCullFace(true);
        defaultState->setCullFaceSide(GL_BACK);
        defaultState->setBlend(false);
    }
}

void drawCube(Buffers buffers) {
    const bool useVAO = buffers.vao != 0 && skyboxGeometryUsesVAO();
    if (useVAO) {
        GL::bindVAO(buffers.vao);
    } else {
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
        // The null pointer means offset zero in the buffer bound to GL_ARRAY_BUFFER, so that bind
        // must come first.
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    }

    // The index type must match the GLubyte elements of kIndices; 36 indices give 12 triangles.
    glDrawElements(GL_TRIANGLES, kIndexCount, GL_UNSIGNED_BYTE, nullptr);

    if (useVAO) {
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    Director* director = Director::peekInstance();
    // Without a director or renderer the cube is still drawn and only the statistics are skipped.
    // The count added is the 8 shared corners, not the 36 indices.
    if (Renderer* renderer = director ? director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(kVertexCount);
    }
}

}  // namespace skybox
}  // namespace mosaic
