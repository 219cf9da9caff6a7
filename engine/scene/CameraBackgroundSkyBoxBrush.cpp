/*
 * Draws a cube map as a camera's background and builds the GL objects for it as late as needed.
 * init tries to build them only if the program cache exists, and drawBackground tries again while
 * any are missing, so a brush made early starts drawing once the programs are there. The program
 * state comes before the buffers, because creating them takes it as an argument. Texture and
 * program state may arrive in either order: whichever comes second hands the texture to the
 * sampler uniform.
 */
#include "engine/scene/CameraBackgroundSkyBoxBrush.h"

#include <new>

#include "engine/3d/SkyboxGeometry.h"
#include "engine/3d/TextureCube.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Vec4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"

namespace mosaic {

CameraBackgroundSkyBoxBrush* CameraBackgroundBrush::createSkyboxBrush(
    const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
    const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ) {
    return CameraBackgroundSkyBoxBrush::create(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ);
}

CameraBackgroundSkyBoxBrush::CameraBackgroundSkyBoxBrush() {}

CameraBackgroundSkyBoxBrush::~CameraBackgroundSkyBoxBrush() {
    safeRelease(_texture);
    deleteBuffers();
}

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create(const std::string& positiveX,
                                                                 const std::string& negativeX,
                                                                 const std::string& positiveY,
                                                                 const std::string& negativeY,
                                                                 const std::string& positiveZ,
                                                                 const std::string& negativeZ) {
    TextureCube* cube = TextureCube::create(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ);
    if (!cube) return nullptr;
    // Clamping keeps linear filtering at a face's border from blending in texels of the opposite
    // edge, which would show as seams.
    Texture2D::TexParams params{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    cube->setTexParameters(params);
    return initAutoreleased(new (std::nothrow) CameraBackgroundSkyBoxBrush(),
                            [&](CameraBackgroundSkyBoxBrush& brush) {
                                if (!brush.init()) return false;
                                brush.setTexture(cube);
                                return true;
                            });
}

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create() {
    return initAutoreleased(new (std::nothrow) CameraBackgroundSkyBoxBrush(),
                            [](CameraBackgroundSkyBoxBrush& brush) { return brush.init(); });
}

bool CameraBackgroundSkyBoxBrush::init() {
    // The result is ignored on purpose of the retry: a brush without its GL objects still
    // initialises, and drawBackground asks for them again.
    if (GLProgramCache::peekInstance()) prepareGLObjects();
    return true;
}

bool CameraBackgroundSkyBoxBrush::prepareGLObjects() {
    if (!_glProgramState) loadProgramState();
    if (!_glProgramState) return false;
    // One missing buffer is enough to rebuild the set; initBuffer deletes what is left first, so a
    // surviving buffer does not leak.
    if (!_vertexBuffer || !_indexBuffer) initBuffer();
    return _vertexBuffer && _indexBuffer;
}

void CameraBackgroundSkyBoxBrush::loadProgramState() {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache ? cache->getGLProgram(GLProgram::SHADER_3D_SKYBOX) : nullptr;
    if (!program) return;
    GLProgramState* state = GLProgramState::create(program);
    if (!state) return;
    state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 3, GL_FLOAT, GL_FALSE, skybox::kVertexStride,
                                  nullptr);
    setRetained(_glProgramState, state);
    // Covers a texture set while there was no program state, when setTexture could only store it.
    if (_texture) _glProgramState->setUniformTexture("u_Env", _texture->getName());
}

void CameraBackgroundSkyBoxBrush::deleteBuffers() { skybox::deleteBuffers({_vao, _vertexBuffer, _indexBuffer}); }

void CameraBackgroundSkyBoxBrush::initBuffer() {
    deleteBuffers();
    skybox::createBuffers({_vao, _vertexBuffer, _indexBuffer}, _glProgramState);
}

void CameraBackgroundSkyBoxBrush::setTexture(TextureCube* texture) {
    setRetained(_texture, texture);
    // Without a program state the texture is only kept, and loadProgramState passes it on later.
    // Null sets texture name 0.
    if (_glProgramState) _glProgramState->setUniformTexture("u_Env", _texture ? _texture->getName() : 0u);
}

void CameraBackgroundSkyBoxBrush::drawBackground(Camera* camera) {
    if (!_actived) return;
    if (!prepareGLObjects()) return;

    skybox::applyUniforms(_glProgramState, Vec4(1.0f, 1.0f, 1.0f, 1.0f), camera, _texture, Mat4::IDENTITY);

    // GL_ALWAYS lets the sky pass whatever depth the target already holds, so no depth clear has
    // to come first.
    skybox::setDrawState(GL_ALWAYS, true);
    skybox::drawCube({_vao, _vertexBuffer, _indexBuffer});
}

}  // namespace mosaic
