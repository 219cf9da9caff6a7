#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/renderer/RenderCommand.h"

namespace mosaic {

class GLProgram;
class TextureAtlas;

// Draws every quad of a texture atlas with one program and blend function
// (sprite and particle batch nodes, labels, atlas nodes).
class BatchCommand : public RenderCommand {
public:
    BatchCommand();
    ~BatchCommand() override;

    void init(float globalZOrder, GLProgram* shader, BlendFunc blendType, TextureAtlas* textureAtlas,
              const Mat4& modelViewTransform, uint32_t flags);

    // Program with the built-ins for the model-view matrix, texture, blend
    // function, then the atlas draws its quads.
    void execute();

    GLuint getTextureID() const { return _textureID; }
    GLProgram* getShader() const { return _shader; }
    BlendFunc getBlendType() const { return _blendType; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    const Mat4& getModelView() const { return _mv; }

protected:
    GLuint _textureID = 0;
    GLProgram* _shader = nullptr;  // not retained
    BlendFunc _blendType = BlendFunc::DISABLE;
    TextureAtlas* _textureAtlas = nullptr;  // not retained
    Mat4 _mv;
};

}  // namespace mosaic
