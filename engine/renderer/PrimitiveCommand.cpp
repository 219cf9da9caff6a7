/*
 * Carries the inputs of one primitive draw from init to execute, which sets texture, blending and
 * program state before drawing and then updates the renderer's statistics. The program state and
 * primitive are bare pointers, so their owner must keep both alive until execute has run.
 */
#include "engine/renderer/PrimitiveCommand.h"

#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Primitive.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

PrimitiveCommand::PrimitiveCommand() { _type = Type::PRIMITIVE_COMMAND; }

PrimitiveCommand::~PrimitiveCommand() = default;

void PrimitiveCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                            BlendFunc blendType, Primitive* primitive, const Mat4& mv, uint32_t flags) {
    RenderCommand::init(globalOrder, mv, flags);
    _textureID = textureID;
    _glProgramState = glProgramState;
    _blendType = blendType;
    _primitive = primitive;
    _mv = mv;
}

void PrimitiveCommand::execute() const {
    if (!_primitive || !_glProgramState) return;
    ccGLBindTexture2D(_textureID);
    ccGLBlendFunc(_blendType.src, _blendType.dst);
    _glProgramState->apply(_mv);
    _primitive->draw();
    if (Director* director = Director::getInstance()) {
        if (Renderer* renderer = director->getRenderer()) {
            renderer->addDrawnBatches(1);
            // For an indexed primitive this is the number of indices, so a shared vertex counts
            // once per use.
            renderer->addDrawnVertices(_primitive->getCount());
        }
    }
}

}  // namespace mosaic
