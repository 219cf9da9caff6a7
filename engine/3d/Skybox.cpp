/*
 * Draws the sky as one opaque 3D command per visit, using the buffer, uniform and draw-state
 * helpers of the skybox namespace. An init sets up the program state first and the buffers second,
 * because the buffers' vertex array records the attribute layout held by that state. On each visit
 * draw() only queues _customCommand; the GL work happens in renderSkybox() when the renderer runs
 * the command. The three GL names in the members are shared by initBuffers(), renderSkybox() and
 * the destructor, and zero means there is no such object.
 */
#include "engine/3d/Skybox.h"

#include <new>

#include "engine/3d/SkyboxGeometry.h"
#include "engine/3d/TextureCube.h"
#include "engine/foundation/Vec4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"

namespace mosaic {

Skybox::Skybox() {}

Skybox::~Skybox() {
    skybox::deleteBuffers({_vao, _vertexBuffer, _indexBuffer});
    safeRelease(_texture);
}

Skybox* Skybox::create() {
    return initAutoreleased(new (std::nothrow) Skybox(), [](Skybox& skybox) { return skybox.init(); });
}

Skybox* Skybox::create(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
                       const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ) {
    return initAutoreleased(new (std::nothrow) Skybox(), [&](Skybox& skybox) {
        return skybox.init(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ);
    });
}

bool Skybox::init() {
    if (!Node::init()) return false;
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache ? cache->getGLProgram(GLProgram::SHADER_3D_SKYBOX) : nullptr;
    if (!program) return false;
    GLProgramState* state = GLProgramState::create(program);
    if (!state) return false;
    // This layout has to be set before initBuffers(), which passes the node's state to
    // createBuffers() to be recorded in the vertex array.
    state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 3, GL_FLOAT, GL_FALSE, skybox::kVertexStride,
                                  nullptr);
    setGLProgramState(state);
    initBuffers();
    return true;
}

bool Skybox::init(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
                  const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ) {
    TextureCube* texture = TextureCube::create(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ);
    if (!texture) return false;
    // The texture is made before this call, so a bad set of images fails before any GL buffer
    // exists. setTexture() comes after it because u_Env can only be set once the node has a
    // program state.
    if (!init()) return false;
    setTexture(texture);
    return true;
}

void Skybox::initBuffers() {
    // After a context loss the previous names belong to no context: they are
    // replaced, not deleted.
    skybox::createBuffers({_vao, _vertexBuffer, _indexBuffer}, getGLProgramState());
}

void Skybox::reload() { initBuffers(); }

void Skybox::setTexture(TextureCube* texture) {
    setRetained(_texture, texture);
    if (GLProgramState* state = getGLProgramState())
        state->setUniformTexture("u_Env", _texture ? _texture->getName() : 0u);
}

void Skybox::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    _customCommand.init(getGlobalZOrder());
    // The transform and flags are captured by value, as the function runs after draw() has
    // returned.
    _customCommand.func = [this, transform, flags]() { renderSkybox(transform, flags); };
    _customCommand.setTransparent(false);
    _customCommand.set3D(true);
    // Only its own program draws on the far plane (a clipping node's stencil
    // may have been given another); without buffers it draws nothing.
    static const std::string kSkyProgram(GLProgram::SHADER_3D_SKYBOX);
    const GLProgramState* state = getGLProgramState();
    GLProgramCache* programs = GLProgramCache::getInstance();
    if (state && programs && state->getGLProgram() &&
        state->getGLProgram() == programs->getGLProgram(kSkyProgram) && _vertexBuffer &&
        _indexBuffer)
        _customCommand.footprint = DrawFootprint::farPlaneSky();
    renderer->addCommand(&_customCommand);
}

void Skybox::renderSkybox(const Mat4& transform, uint32_t flags) {
    GLProgramState* state = getGLProgramState();
    if (!state || !_vertexBuffer || !_indexBuffer) return;

    const Color3B& color = getDisplayedColor();
    // Each colour channel is scaled from 0..255 to 0..1, so 51 becomes 0.2. Alpha is fixed at 1,
    // so the node's opacity has no effect here.
    skybox::applyUniforms(state, Vec4(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f),
                          Camera::getVisitingCamera(), _texture, transform);

    // Depth writing is left as the 3D queue set it.
    skybox::setDrawState(GL_LEQUAL, false);
    skybox::drawCube({_vao, _vertexBuffer, _indexBuffer});
}

}  // namespace mosaic
