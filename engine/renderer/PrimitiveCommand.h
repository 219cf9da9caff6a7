#pragma once

#include "engine/platform/GLCalls.h"

#include <cstdint>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Types.h"
#include "engine/renderer/RenderCommand.h"

namespace mosaic {

class GLProgramState;
class Primitive;

// Draws one Primitive (vertex data, optional indices, a range) with a
// texture, blend function and program state. Nothing in the engine issues
// one; owners may.
class PrimitiveCommand : public RenderCommand {
public:
    PrimitiveCommand();
    ~PrimitiveCommand() override;

    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              Primitive* primitive, const Mat4& mv, uint32_t flags);

    void execute() const;

    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    BlendFunc getBlendType() const { return _blendType; }
    Primitive* getPrimitive() const { return _primitive; }
    const Mat4& getModelView() const { return _mv; }

protected:
    GLuint _textureID = 0;
    GLProgramState* _glProgramState = nullptr;  // not retained
    BlendFunc _blendType = BlendFunc::DISABLE;
    Primitive* _primitive = nullptr;  // not retained
    Mat4 _mv;
};

}  // namespace mosaic
