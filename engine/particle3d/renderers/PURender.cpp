/*
 * Keeps the render state of the particle renderers. The depth setters write to both the renderer's
 * flags and its state block, while blending lives in the block alone.
 */
#include "engine/particle3d/renderers/PURender.h"

#include "engine/platform/GLCalls.h"

namespace mosaic {

RenderState::StateBlock* newParticleStateBlock() {
    RenderState::StateBlock* block = RenderState::StateBlock::create();
    block->setCullFace(false);
    block->setCullFaceSide(GL_BACK);
    block->setDepthTest(false);
    block->setDepthWrite(false);
    block->setBlend(true);
    // The caller owns this reference; a renderer gives it up in its destructor.
    block->retain();
    return block;
}

Particle3DRender::Particle3DRender() : _stateBlock(newParticleStateBlock()) {}

Particle3DRender::~Particle3DRender() { safeRelease(_stateBlock); }

void Particle3DRender::setDepthTest(bool enabled) {
    _depthTest = enabled;
    _stateBlock->setDepthTest(enabled);
}

void Particle3DRender::setDepthWrite(bool enabled) {
    _depthWrite = enabled;
    _stateBlock->setDepthWrite(enabled);
}

void Particle3DRender::setBlendFunc(const BlendFunc& blendFunc) { _stateBlock->setBlendFunc(blendFunc); }

void Particle3DRender::copyAttributesTo(Particle3DRender* render) {
    // From here both renderers hold one block, so a later setter on either changes the state of
    // both but updates only its own flags.
    setRetained(render->_stateBlock, _stateBlock);
    render->_isVisible = _isVisible;
    render->_rendererScale = _rendererScale;
    render->_depthTest = _depthTest;
    render->_depthWrite = _depthWrite;
}

void PURender::copyAttributesTo(PURender* render) {
    Particle3DRender::copyAttributesTo(render);
    render->_renderType = _renderType;
}

}  // namespace mosaic
