#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/renderer/RenderCommand.h"

namespace mosaic {

class GLProgram;
class GLProgramState;

// Indexed triangles whose vertices the renderer copies, transformed by the
// model-view matrix, into its shared buffer; consecutive commands with the
// same material id are drawn with one call. The vertex and index arrays
// belong to the issuing node and must stay valid until the frame is drawn.
class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        V3F_C4B_T2F* verts = nullptr;
        unsigned short* indices = nullptr;
        int vertCount = 0;
        int indexCount = 0;
    };

    TrianglesCommand();
    ~TrianglesCommand() override;

    // The index count is cut down to a multiple of 3. The material id is
    // recomputed only when texture, blend function, program state or its
    // program changed.
    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              const Triangles& triangles, const Mat4& mv, uint32_t flags);

    // Texture, blend function, then the program state with this command's
    // model-view matrix. The renderer calls it once per batch.
    void useMaterial() const;

    uint32_t getMaterialID() const { return _materialID; }
    GLuint getTextureID() const { return _textureID; }
    const Triangles& getTriangles() const { return _triangles; }
    int getVertexCount() const { return _triangles.vertCount; }
    int getIndexCount() const { return _triangles.indexCount; }
    const V3F_C4B_T2F* getVertices() const { return _triangles.verts; }
    const unsigned short* getIndices() const { return _triangles.indices; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    BlendFunc getBlendType() const { return _blendType; }
    const Mat4& getModelView() const { return _mv; }

    // XXH32 (seed 0) of the 16 bytes: program name, texture, blend source,
    // blend destination, each a 32-bit integer in that order.
    static uint32_t computeMaterialID(GLuint programName, GLuint textureID, BlendFunc blendType);

    // Set once the renderer has said why it does not draw this command, so a
    // command refused every frame is logged once.
    bool& refusalLogged() { return _refusalLogged; }

protected:
    // A program state with uniform values of its own cannot be shared:
    // material id 0 and skip batching.
    void generateMaterialID();

    uint32_t _materialID = 0;
    GLuint _textureID = 0;
    GLProgramState* _glProgramState = nullptr;  // not retained
    GLProgram* _glProgram = nullptr;            // the state's program at the last id
    BlendFunc _blendType = BlendFunc::DISABLE;
    Triangles _triangles;
    Mat4 _mv;
    bool _refusalLogged = false;
};

}  // namespace mosaic
