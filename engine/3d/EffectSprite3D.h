#pragma once

#include <string>
#include <vector>

#include "engine/3d/Sprite3D.h"
#include "engine/renderer/CustomCommand.h"

namespace mosaic {

class Effect3D;

// A Sprite3D with an ordered list of effects drawn before (negative order)
// or after (positive order) it, and an optional effect that replaces its
// own drawing.
class EffectSprite3D : public Sprite3D {
public:
    static EffectSprite3D* create(const std::string& modelPath);
    static EffectSprite3D* createFromObjFileAndTexture(const std::string& objFilePath,
                                                       const std::string& textureFilePath);

    void setEffect3D(Effect3D* effect);
    Effect3D* getEffect3D() const { return _defaultEffect; }
    void addEffect(Effect3D* effect, ssize_t order);
    std::size_t getEffectCount() const { return _effects.size(); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    EffectSprite3D() = default;
    ~EffectSprite3D() override;

private:
    struct EffectEntry {
        ssize_t order;
        Effect3D* effect;
        CustomCommand* command;
    };
    std::vector<EffectEntry> _effects;
    Effect3D* _defaultEffect = nullptr;
    CustomCommand _command;
};

}  // namespace mosaic
