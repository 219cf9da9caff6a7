#include "engine/renderer/StencilStateManager.h"

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {
namespace {

// Stencil bits of the bound frame buffer, read once per level opened at the
// top (the frame buffer does not change while levels are open).
GLint stencilStateManagerBits() {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits;
}

void stencilStateManagerSetDefaultDepthWrite(bool enabled) {
    if (RenderState::StateBlock::_defaultState) RenderState::StateBlock::_defaultState->setDepthWrite(enabled);
}

}  // namespace

int StencilStateManager::s_layer = -1;
const StencilStateManager* StencilStateManager::s_drawing = nullptr;

void StencilStateManager::abandonLevels() {
    s_layer = -1;
    s_drawing = nullptr;
    glDisable(GL_STENCIL_TEST);
    glStencilMask(~0u);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void StencilStateManager::onBeforeVisit() {
    ++s_layer;
    // A level at the top has no outer one, whatever was left behind.
    _outerDrawing = s_layer == 0 ? nullptr : s_drawing;
    s_drawing = nullptr;

    static GLint stencilBits = -1;
    if (s_layer == 0 || stencilBits < 0) stencilBits = stencilStateManagerBits();
    _overflowed = s_layer >= stencilBits || s_layer >= 31;
    if (_overflowed) {
        static bool warned = false;
        if (!warned) {
            log("Nesting more than %d stencils is not supported. Everything will be drawn without stencil for "
                "this node and its children.",
                static_cast<int>(stencilBits));
            warned = true;
        }
        // Keep the shape from showing: it would otherwise draw in colour.
        GLint depthWriteMask = GL_TRUE;
        glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWriteMask);
        _currentDepthWriteMask = depthWriteMask ? GL_TRUE : GL_FALSE;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        stencilStateManagerSetDefaultDepthWrite(false);
        return;
    }

    const GLuint mask_layer = 1u << s_layer;
    const GLuint mask_layer_l = mask_layer - 1;
    _mask_layer_le = mask_layer | mask_layer_l;
    _mask_layer = mask_layer;

    if (const StencilStateManager* outer = _outerDrawing) {
        // Inside an outer level's clipped drawing the state is the one that
        // level set: each of a chain of levels would otherwise wait on the
        // render thread for seven answers.
        _currentStencilEnabled = GL_TRUE;
        _currentStencilWriteMask = outer->_mask_layer;
        _currentStencilFunc = GL_EQUAL;
        _currentStencilRef = static_cast<GLint>(outer->_mask_layer_le);
        _currentStencilValueMask = outer->_mask_layer_le;
        _currentStencilFail = _currentStencilPassDepthFail = _currentStencilPassDepthPass = GL_KEEP;
    } else {
        readStencilState();
    }

    glEnable(GL_STENCIL_TEST);
    glStencilMask(mask_layer);

    GLint depthWriteMask = GL_TRUE;
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    _currentDepthWriteMask = depthWriteMask ? GL_TRUE : GL_FALSE;
    glDepthMask(GL_FALSE);
    stencilStateManagerSetDefaultDepthWrite(false);

    // Clear this level's bit everywhere (set it, when inverted).
    glStencilFunc(GL_NEVER, static_cast<GLint>(mask_layer), mask_layer);
    glStencilOp(!_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    drawFullScreenQuadClearStencil();

    // The shape fails the test everywhere it covers, writing the bit (or
    // clearing it when inverted) without drawing colour.
    glStencilFunc(GL_NEVER, static_cast<GLint>(mask_layer), mask_layer);
    glStencilOp(!_inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
}

void StencilStateManager::onAfterDrawStencil() {
    glDepthMask(_currentDepthWriteMask);
    stencilStateManagerSetDefaultDepthWrite(_currentDepthWriteMask != GL_FALSE);
    if (_overflowed) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glStencilFunc(GL_EQUAL, static_cast<GLint>(_mask_layer_le), _mask_layer_le);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    s_drawing = this;
}

void StencilStateManager::readStencilState() {
    _currentStencilEnabled = glIsEnabled(GL_STENCIL_TEST);
    GLint value = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &value);
    _currentStencilWriteMask = static_cast<GLuint>(value);
    glGetIntegerv(GL_STENCIL_FUNC, &value);
    _currentStencilFunc = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_REF, &value);
    _currentStencilRef = value;
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &value);
    _currentStencilValueMask = static_cast<GLuint>(value);
    glGetIntegerv(GL_STENCIL_FAIL, &value);
    _currentStencilFail = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &value);
    _currentStencilPassDepthFail = static_cast<GLenum>(value);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &value);
    _currentStencilPassDepthPass = static_cast<GLenum>(value);
}

void StencilStateManager::onAfterVisit() {
    if (!_overflowed) {
        glStencilFunc(_currentStencilFunc, _currentStencilRef, _currentStencilValueMask);
        glStencilOp(_currentStencilFail, _currentStencilPassDepthFail, _currentStencilPassDepthPass);
        glStencilMask(_currentStencilWriteMask);
        if (!_currentStencilEnabled) glDisable(GL_STENCIL_TEST);
    }
    _overflowed = false;
    // The outer level (if any) draws its clipped children again.
    s_drawing = _outerDrawing;
    _outerDrawing = nullptr;
    --s_layer;
}

void StencilStateManager::drawFullScreenQuadClearStencil() {
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);

    static const GLfloat vertices[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f};

    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    if (program) {
        // Asked once per program object: the answer waits on the render
        // thread, and each clipping level clears its bit every frame.
        static const GLProgram* colorProgram = nullptr;
        static GLuint colorProgramName = 0;
        static GLint colorLocation = -1;
        if (program != colorProgram || program->getProgram() != colorProgramName) {
            colorProgram = program;
            colorProgramName = program->getProgram();
            colorLocation = program->getUniformLocation("u_color");
        }
        program->use();
        program->setUniformsForBuiltins();
        program->setUniformLocationWith4f(colorLocation, 1.0f, 1.0f, 1.0f, 1.0f);

        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        if (Renderer* renderer = director->getRenderer()) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(4);
        }
    } else {
        log("StencilStateManager: the program \"%s\" is missing; the stencil layer is not cleared",
            GLProgram::SHADER_NAME_POSITION_U_COLOR);
    }

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

}  // namespace mosaic
