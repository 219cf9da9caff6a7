/*
 * Prepares GL for one draw of a mesh and puts it back afterwards. bind finds a program state,
 * applies it with the model-view matrix and its uniforms, then applies the render state; unbind
 * restores the defaults, so callers pair the two around a draw. The program state is the pass's
 * own or, failing that, the one of the node reached through technique and material. The pass
 * retains its program state and vertex binding; a clone gets its own copy of the first and shares
 * the second.
 */
#include "engine/renderer/Pass.h"

#include <new>

#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/VertexAttribBinding.h"
#include "engine/scene/Node.h"

namespace mosaic {

Pass* Pass::create(Technique* parent) {
    return initAutoreleased(new (std::nothrow) Pass(), [&](Pass& pass) { return pass.init(parent); });
}

Pass* Pass::createWithGLProgramState(Technique* parent, GLProgramState* programState) {
    return initAutoreleased(new (std::nothrow) Pass(),
                            [&](Pass& pass) { return pass.initWithGLProgramState(parent, programState); });
}

bool Pass::init(Technique* parent) { return RenderState::init(parent); }

bool Pass::initWithGLProgramState(Technique* parent, GLProgramState* glProgramState) {
    if (!RenderState::init(parent)) return false;
    setGLProgramState(glProgramState);
    return true;
}

Pass::~Pass() {
    safeRelease(_glProgramState);
    safeRelease(_vertexAttribBinding);
}

// Retaining the new state before releasing the old keeps the new one alive should the old hold its
// last reference. Null is accepted and makes draws fall back to the target node's state.
void Pass::setGLProgramState(GLProgramState* glProgramState) {
    if (_glProgramState == glProgramState) return;
    if (glProgramState) glProgramState->retain();
    if (_glProgramState) _glProgramState->release();
    _glProgramState = glProgramState;
    _hashDirty = true;
}

void Pass::setVertexAttribBinding(VertexAttribBinding* binding) {
    if (_vertexAttribBinding == binding) return;
    if (binding) binding->retain();
    if (_vertexAttribBinding) _vertexAttribBinding->release();
    _vertexAttribBinding = binding;
}

// The static casts rely on a pass having only a technique as parent and a technique only a
// material; a detached pass yields null.
Node* Pass::getTarget() const {
    auto* technique = static_cast<Technique*>(_parent);
    if (!technique) return nullptr;
    auto* material = static_cast<Material*>(technique->_parent);
    return material ? material->getTarget() : nullptr;
}

GLProgramState* Pass::resolveGLProgramState() const {
    if (_glProgramState) return _glProgramState;
    Node* target = getTarget();
    return target ? target->getGLProgramState() : nullptr;
}

void Pass::bind(const Mat4& modelView) { bind(modelView, true); }

void Pass::bind(const Mat4& modelView, bool bindAttributes) {
    if (bindAttributes && _vertexAttribBinding) _vertexAttribBinding->bind();
    GLProgramState* programState = resolveGLProgramState();
    if (programState) {
        programState->applyGLProgram(modelView);
        programState->applyUniforms();
    } else {
        // Nothing to draw with: the render state is still applied, so the
        // matching unbind stays balanced.
        static bool warned = false;
        // One flag serves all passes, so the message appears once per process, not once per pass.
        if (!warned) {
            log("Pass::bind: the pass has no program state and its material no target node; "
                "drawing with the current program");
            warned = true;
        }
    }
    RenderState::bind(this);
}

void Pass::unbind() {
    RenderState::StateBlock::restore(0);
    if (_vertexAttribBinding) _vertexAttribBinding->unbind();
}

Pass* Pass::clone() const {
    auto* pass = new (std::nothrow) Pass();
    if (!pass) return nullptr;
    RenderState::cloneInto(pass);
    // A pass without its own program state is cloned without one, so the clone too resolves it
    // through its target.
    if (_glProgramState) {
        GLProgramState* copy = _glProgramState->clone();
        pass->setGLProgramState(copy);
    }
    pass->setVertexAttribBinding(_vertexAttribBinding);
    pass->autorelease();
    return pass;
}

uint32_t Pass::getHash() const {
    // Recomputed on every call: the state block always reports itself dirty.
    const uint32_t program =
        (_glProgramState && _glProgramState->getGLProgram()) ? _glProgramState->getGLProgram()->getProgram() : 0;
    const uint32_t texture = _texture ? _texture->getName() : 0xFFFFFFFFu;
    const uint32_t stateHash = _state ? _state->getHash() : 0;
    auto* self = const_cast<Pass*>(this);
    // Program 3, texture 5 and state hash 0 give 3 ^ 5 ^ 0 = 6. A program state borrowed from the
    // target node is not counted: the program part is then 0.
    self->_hash = program ^ texture ^ stateHash;
    self->_hashDirty = false;
    return _hash;
}

}  // namespace mosaic
