#pragma once

#include "engine/platform/GLCalls.h"
#include <sys/types.h>

#include <cstdint>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/RenderState.h"

namespace mosaic {

class GLProgramState;
class Material;

// One indexed draw of a 3D mesh from its own buffers, either with a
// material (every pass of its current technique) or with a texture,
// program state and state block. Consecutive meshes with one material id
// keep the GL set-up of the first (preBatchDraw once, batchDraw each,
// postBatchDraw at the end of the run). None of the pointers is retained.
class MeshCommand : public RenderCommand {
public:
    MeshCommand();
    ~MeshCommand() override;

    MeshCommand(const MeshCommand&) = delete;
    MeshCommand& operator=(const MeshCommand&) = delete;

    // Both forms make the command 3D whatever the flags.
    void init(float globalZOrder, GLuint textureID, GLProgramState* glProgramState,
              RenderState::StateBlock* stateBlock, GLuint vertexBuffer, GLuint indexBuffer, GLenum primitive,
              GLenum indexFormat, ssize_t indexCount, const Mat4& mv, uint32_t flags);
    void init(float globalZOrder, Material* material, GLuint vertexBuffer, GLuint indexBuffer, GLenum primitive,
              GLenum indexFormat, ssize_t indexCount, const Mat4& mv, uint32_t flags);

    // XXH32 (seed 0) of the 28 packed bytes: texture (4), the program
    // state's address (8), vertex buffer (4), index buffer (4), blend source
    // (4), blend destination (4). The owning mesh calls it.
    void genMaterialID(GLuint texId, void* glProgramState, GLuint vertexBuffer, GLuint indexBuffer,
                       BlendFunc blend);
    uint32_t getMaterialID() const { return _materialID; }

    // Binds the buffers (through the command's vertex array object when
    // there are such objects) once for a run of equal ids.
    void preBatchDraw();
    // Draws with the buffers bound by preBatchDraw.
    void batchDraw();
    // Unbinds and restores the state blocks' defaults.
    void postBatchDraw();
    // Binds, draws and unbinds on its own (skip batching).
    void execute();

    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    Material* getMaterial() const { return _material; }
    RenderState::StateBlock* getStateBlock() const { return _stateBlock; }
    GLuint getVertexBuffer() const { return _vertexBuffer; }
    GLuint getIndexBuffer() const { return _indexBuffer; }
    GLenum getPrimitive() const { return _primitive; }
    GLenum getIndexFormat() const { return _indexFormat; }
    ssize_t getIndexCount() const { return _indexCount; }
    const Mat4& getModelView() const { return _mv; }
    GLuint getVAO() const { return _vao; }

protected:
    void buildVAO();
    void releaseVAO();
    void drawElements();

    uint32_t _materialID = 0;
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLenum _primitive = GL_TRIANGLES;
    GLenum _indexFormat = GL_UNSIGNED_SHORT;
    ssize_t _indexCount = 0;
    Mat4 _mv;
    Material* _material = nullptr;
    GLProgramState* _glProgramState = nullptr;
    RenderState::StateBlock* _stateBlock = nullptr;
    GLuint _textureID = 0;
    // The buffers and program state the vertex array object was built for.
    GLuint _vaoVertexBuffer = 0;
    GLuint _vaoIndexBuffer = 0;
    GLProgramState* _vaoProgramState = nullptr;
};

}  // namespace mosaic
