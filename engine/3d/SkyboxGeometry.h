#pragma once

#include "engine/platform/GLCalls.h"

#include "engine/foundation/Vec4.h"

namespace mosaic {

class Camera;
class GLProgramState;
class Mat4;
class TextureCube;

namespace skybox {

// The unit cube that sky boxes draw: corners (±1, ±1, ±1), two triangles per
// face (+z, +x, -z, -x, +y, -y). The sky shader flattens it onto the far
// plane, so only the face that is not culled covers the screen; its corners
// turned by the camera's rotation are the directions looked up in the cube map.
inline constexpr GLfloat kVertices[8 * 3] = {
    1.0f,  -1.0f, 1.0f,  1.0f,  1.0f,  1.0f,  -1.0f, 1.0f,  1.0f,  -1.0f, -1.0f, 1.0f,
    1.0f,  -1.0f, -1.0f, 1.0f,  1.0f,  -1.0f, -1.0f, 1.0f,  -1.0f, -1.0f, -1.0f, -1.0f,
};

inline constexpr GLubyte kIndices[36] = {
    2, 1, 0, 3, 2, 0,  // +z
    1, 5, 4, 1, 4, 0,  // +x
    4, 5, 6, 4, 6, 7,  // -z
    7, 6, 2, 7, 2, 3,  // -x
    2, 6, 5, 2, 5, 1,  // +y
    3, 0, 4, 3, 4, 7,  // -y
};

inline constexpr GLsizei kVertexCount = 8;
inline constexpr GLsizei kIndexCount = 36;
inline constexpr GLsizei kVertexStride = 3 * sizeof(GLfloat);

// The sky box's GL objects: a vertex array (0 where vertex arrays are not
// shared) and the cube's two buffers.
struct Buffers {
    GLuint& vao;
    GLuint& vertexBuffer;
    GLuint& indexBuffer;
};

// Makes the cube's buffers (and its vertex array, recording the position
// attribute of `state` in it). The previous names are overwritten: after a
// context loss they belong to no context.
void createBuffers(Buffers buffers, GLProgramState* state);
void deleteBuffers(Buffers buffers);

// The sky shader's uniforms: the tint, the camera's rotation (its position
// does not move the sky) and the cube map; then applies the state.
void applyUniforms(GLProgramState* state, const Vec4& color, const Camera* camera, const TextureCube* texture,
                   const Mat4& transform);

// The state a sky box draws in: depth test with the given function, back
// faces culled (the far-plane cube's inner face is the one wound
// counter-clockwise on screen, so the sky seen is the one in front of the
// camera), no blending; depth writing is turned on only when asked. The
// default render-state block is told, so that the next pass restores it.
void setDrawState(GLenum depthFunction, bool enableDepthWrite);

// Draws the cube with whatever depth and cull state the caller set, and
// counts one batch of its vertices in the renderer's statistics.
void drawCube(Buffers buffers);


}  // namespace skybox
}  // namespace mosaic
