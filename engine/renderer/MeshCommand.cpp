/*
 * Draws one indexed mesh, either through the passes of a material or with a program state, a
 * texture and an optional state block; the init overload called last decides which. There are two
 * ways to draw: preBatchDraw, batchDraw and postBatchDraw in that order, where a vertex array
 * object may hold the buffer setup, or execute alone, which binds the buffers itself.
 */
#include "engine/renderer/MeshCommand.h"

#include <xxhash.h>

#include <cstring>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLExtensions.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Technique.h"

namespace mosaic {

namespace {

// Called once per draw call and counts indices, not distinct vertices: a material with 2 passes
// over 36 indices adds 2 batches and 72 vertices.
void meshCommandAddStats(ssize_t indexCount) {
    Director* director = Director::getInstance();
    if (Renderer* renderer = director ? director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(indexCount);
    }
}

}  // namespace

MeshCommand::MeshCommand() { _type = Type::MESH_COMMAND; }

MeshCommand::~MeshCommand() { releaseVAO(); }

void MeshCommand::releaseVAO() {
    if (!_vao) return;
    // GL falls back to object 0 when the bound one is deleted, and the bind below brings the cache
    // in line. Otherwise a reused name could look already bound and be skipped. Clearing _vao
    // makes a second call harmless.
    glext::deleteVertexArrays(1, &_vao);
    _vao = 0;
    ccGLBindVAO(0);
}

void MeshCommand::init(float globalZOrder, GLuint textureID, GLProgramState* glProgramState,
                       RenderState::StateBlock* stateBlock, GLuint vertexBuffer, GLuint indexBuffer,
                       GLenum primitive, GLenum indexFormat, ssize_t indexCount, const Mat4& mv, uint32_t flags) {
    RenderCommand::init(globalZOrder, mv, flags);
    _textureID = textureID;
    _glProgramState = glProgramState;
    _stateBlock = stateBlock;
    // The draw methods test _material first, so one left over from an earlier init would win over
    // the program state given here.
    _material = nullptr;
    _vertexBuffer = vertexBuffer;
    _indexBuffer = indexBuffer;
    _primitive = primitive;
    _indexFormat = indexFormat;
    _indexCount = indexCount;
    _mv = mv;
    _is3D = true;
}

void MeshCommand::init(float globalZOrder, Material* material, GLuint vertexBuffer, GLuint indexBuffer,
                       GLenum primitive, GLenum indexFormat, ssize_t indexCount, const Mat4& mv, uint32_t flags) {
    RenderCommand::init(globalZOrder, mv, flags);
    // With a material set, preBatchDraw and postBatchDraw return at once and the passes do their
    // own binding and unbinding.
    _material = material;
    _textureID = 0;
    _glProgramState = nullptr;
    _stateBlock = nullptr;
    _vertexBuffer = vertexBuffer;
    _indexBuffer = indexBuffer;
    _primitive = primitive;
    _indexFormat = indexFormat;
    _indexCount = indexCount;
    _mv = mv;
    _is3D = true;
}

void MeshCommand::genMaterialID(GLuint texId, void* glProgramState, GLuint vertexBuffer, GLuint indexBuffer,
                                BlendFunc blend) {
    // Packed: the pointer is 8 bytes whatever the platform's alignment.
    unsigned char key[28] = {};
    const uint32_t tex = texId;
    const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(glProgramState));
    const uint32_t vbo = vertexBuffer;
    const uint32_t ibo = indexBuffer;
    const uint32_t src = blend.src;
    const uint32_t dst = blend.dst;
    std::memcpy(key + 0, &tex, 4);
    std::memcpy(key + 4, &address, 8);
    std::memcpy(key + 12, &vbo, 4);
    std::memcpy(key + 16, &ibo, 4);
    std::memcpy(key + 20, &src, 4);
    std::memcpy(key + 24, &dst, 4);
    // The 28 bytes are the texture (4), the pointer (8) and four 4-byte values, with no padding
    // that could differ between equal inputs. Equal inputs therefore give equal ids within a run,
    // while different ones can still collide in 32 bits. The state block is not part of the key.
    _materialID = XXH32(key, sizeof(key), 0);
}

void MeshCommand::buildVAO() {
    releaseVAO();
    glext::genVertexArrays(1, &_vao);
    // The object must be bound before the attribute setup and the index buffer below, since it
    // records both.
    ccGLBindVAO(_vao);
    // Attribute pointers take the array buffer bound when they are set, so this has to come before
    // applyAttributes.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const uint32_t flags = _glProgramState->getVertexAttribsFlags();
    for (int i = 0; flags && i < 32; ++i) {
        // Enabled directly rather than through enableVertexAttribs, which would bind object 0
        // first and record the arrays there. Flags 0b101 enable arrays 0 and 2.
        if (flags & (1u << i)) glEnableVertexAttribArray(static_cast<GLuint>(i));
    }
    _glProgramState->applyAttributes(false);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    // Unbound before the index buffer is cleared: the element array binding is part of the object,
    // which would otherwise lose its index buffer.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Remembered so that preBatchDraw can tell whether the object still matches the command.
    _vaoVertexBuffer = _vertexBuffer;
    _vaoIndexBuffer = _indexBuffer;
    _vaoProgramState = _glProgramState;
}

void MeshCommand::drawElements() {
    // The mesh draws from its own vertex and index buffers.
    gl::drawElementsFromBuffers(_primitive, static_cast<GLsizei>(_indexCount), _indexFormat, 0);
    meshCommandAddStats(_indexCount);
}

void MeshCommand::preBatchDraw() {
    if (_material || !_glProgramState) return;
    const bool vaoSupported =
        Configuration::getInstance()->supportsShareableVAO() && glext::hasVertexArrayEntryPoints();
    // A vertex array object records buffers and attributes: rebuild it when
    // the command was re-initialised with others.
    if (vaoSupported && (!_vao || _vaoVertexBuffer != _vertexBuffer || _vaoIndexBuffer != _indexBuffer ||
                         _vaoProgramState != _glProgramState)) {
        buildVAO();
    }
    if (_vao && vaoSupported) {
        ccGLBindVAO(_vao);
    } else {
        // Without a vertex array object the same setup is made for each batch, again with the
        // array buffer bound before the attributes.
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        _glProgramState->applyAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    }
}

void MeshCommand::batchDraw() {
    if (_material) {
        Technique* technique = _material->getTechnique();
        if (!technique) return;
        // Each pass draws the complete index range, in the technique's order, and is unbound
        // before the next one is bound.
        for (const auto& pass : technique->getPasses()) {
            pass->bind(_mv);
            drawElements();
            pass->unbind();
        }
        return;
    }
    // Relies on preBatchDraw having bound the buffers and attributes; only the program, texture
    // and render state are set here.
    if (!_glProgramState) return;
    _glProgramState->applyGLProgram(_mv);
    ccGLBindTexture2D(_textureID);
    if (_stateBlock) _stateBlock->bind();
    drawElements();
}

void MeshCommand::postBatchDraw() {
    if (_material) return;
    if (_vao && Configuration::getInstance()->supportsShareableVAO()) {
        ccGLBindVAO(0);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (RenderState::StateBlock::_defaultState) RenderState::StateBlock::restore(0);
}

void MeshCommand::execute() {
    // Binding buffers under another vertex array object would change it.
    ccGLBindVAO(0);
    // Bound before the passes or the program state are applied, because any attribute pointer set
    // there refers to the array buffer bound at that moment. This path does not use _vao.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    if (_material) {
        if (Technique* technique = _material->getTechnique()) {
            for (const auto& pass : technique->getPasses()) {
                pass->bind(_mv, true);
                drawElements();
                pass->unbind();
            }
        }
    } else if (_glProgramState) {
        _glProgramState->apply(_mv);
        ccGLBindTexture2D(_textureID);
        if (_stateBlock) _stateBlock->bind();
        drawElements();
    }
    // With no buffer bound, later code that passes client memory to GL has its pointers read as
    // addresses, not as offsets into this mesh's buffers.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace mosaic
