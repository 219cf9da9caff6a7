#pragma once

#include "engine/3d/Effect3D.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// Draws the sprite's first mesh again, front faces culled and pushed out
// along the normals: a coloured rim around the model.
class Effect3DOutline : public Effect3D {
public:
    static const char* const VERTEX_SHADER_FILE;
    static const char* const SKINNED_VERTEX_SHADER_FILE;
    static const char* const FRAGMENT_SHADER_FILE;

    static Effect3DOutline* create();

    void setOutlineColor(const Vec3& color);
    const Vec3& getOutlineColor() const { return _outlineColor; }
    void setOutlineWidth(float width);
    float getOutlineWidth() const { return _outlineWidth; }

    void draw(const Mat4& transform) override;
    void bindSprite(EffectSprite3D* sprite) override;

protected:
    Effect3DOutline() = default;
    ~Effect3DOutline() override = default;

private:
    Vec3 _outlineColor{1.0f, 1.0f, 1.0f};
    float _outlineWidth = 1.0f;
    EffectSprite3D* _sprite = nullptr;
};

}  // namespace mosaic
