/*
 * Takes down a draw's inputs in init and issues them to GL in execute. The atlas and program are
 * borrowed, so both must live until execute has run.
 */
#include "engine/renderer/BatchCommand.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace mosaic {

BatchCommand::BatchCommand() { _type = Type::BATCH_COMMAND; }

BatchCommand::~BatchCommand() = default;

void BatchCommand::init(float globalZOrder, GLProgram* shader, BlendFunc blendType, TextureAtlas* textureAtlas,
                        const Mat4& modelViewTransform, uint32_t flags) {
    RenderCommand::init(globalZOrder, modelViewTransform, flags);
    Texture2D* texture = textureAtlas ? textureAtlas->getTexture() : nullptr;
    // Read once, here: if the atlas changes texture after init, execute still binds this name. It
    // is 0 without an atlas or texture.
    _textureID = texture ? texture->getName() : 0;
    _shader = shader;
    _blendType = blendType;
    _textureAtlas = textureAtlas;
    _mv = modelViewTransform;
}

void BatchCommand::execute() {
    // Without an atlas or a program there is nothing that could be drawn.
    if (!_textureAtlas || !_shader) return;
    // GL sets uniforms on the program in use, so this comes first.
    _shader->use();
    _shader->setUniformsForBuiltins(_mv);
    ccGLBindTexture2D(_textureID);
    ccGLBlendFunc(_blendType.src, _blendType.dst);
    _textureAtlas->drawQuads();
}

}  // namespace mosaic
