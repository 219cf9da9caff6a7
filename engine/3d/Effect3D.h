#pragma once

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

class EffectSprite3D;
class GLProgramState;

// A draw effect of an EffectSprite3D, run by a render command of its own.
class Effect3D : public Ref {
public:
    virtual void draw(const Mat4& transform) = 0;
    virtual void bindSprite(EffectSprite3D* sprite) = 0;
    GLProgramState* getGLProgramState() const { return _glProgramState; }

protected:
    Effect3D() = default;
    ~Effect3D() override;

    GLProgramState* _glProgramState = nullptr;
};

}  // namespace mosaic
