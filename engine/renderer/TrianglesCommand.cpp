/*
 * Fills a triangle draw command and gives it a material id that stands for its GL state. init
 * copies the triangle description and the matrix, then refreshes the id through generateMaterialID
 * if an input to it differs from the last call. useMaterial later sends that same state to GL.
 */
#include "engine/renderer/TrianglesCommand.h"

#include <xxhash.h>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"

namespace mosaic {

TrianglesCommand::TrianglesCommand() { _type = Type::TRIANGLES_COMMAND; }

TrianglesCommand::~TrianglesCommand() = default;

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                            BlendFunc blendType, const Triangles& triangles, const Mat4& mv, uint32_t flags) {
    RenderCommand::init(globalOrder, mv, flags);

    _triangles = triangles;
    // Only the command's copy is trimmed: 8 indices become 6, and the caller's struct keeps 8.
    if (_triangles.indexCount % 3 != 0) _triangles.indexCount -= _triangles.indexCount % 3;
    _mv = mv;

    GLProgram* program = glProgramState ? glProgramState->getGLProgram() : nullptr;
    // The program is compared too, since the same state object may now return a different one.
    if (_textureID != textureID || _blendType.src != blendType.src || _blendType.dst != blendType.dst ||
        _glProgramState != glProgramState || _glProgram != program) {
        _textureID = textureID;
        _blendType = blendType;
        _glProgramState = glProgramState;
        _glProgram = program;
        generateMaterialID();
    }
}

uint32_t TrianglesCommand::computeMaterialID(GLuint programName, GLuint textureID, BlendFunc blendType) {
    const uint32_t key[4] = {static_cast<uint32_t>(programName), static_cast<uint32_t>(textureID),
                             static_cast<uint32_t>(blendType.src), static_cast<uint32_t>(blendType.dst)};
    static_assert(sizeof(key) == 16, "the material key is 16 bytes");
    return XXH32(key, sizeof(key), 0);
}

void TrianglesCommand::generateMaterialID() {
    // The hash does not cover uniform values, so commands differing only in those would get equal
    // ids.
    if (_glProgramState && _glProgramState->getUniformCount() > 0) {
        _materialID = 0;
        _skipBatching = true;
        return;
    }
    const GLuint programName = _glProgram ? _glProgram->getProgram() : 0;
    _materialID = computeMaterialID(programName, _textureID, _blendType);
}

void TrianglesCommand::useMaterial() const {
    ccGLBindTexture2D(_textureID);
    ccGLBlendFunc(_blendType.src, _blendType.dst);
    // Without a program state, the program already in use stays current.
    if (_glProgramState) _glProgramState->apply(_mv);
}

}  // namespace mosaic
