#pragma once

#include "engine/renderer/Material.h"

namespace mosaic {

// The built-in materials of 3D models: one prototype per combination of
// textured, lit, normal-mapped and skinned over the engine's 3D programs;
// every request hands out a clone, so each mesh owns its render state.
class Sprite3DMaterial : public Material {
public:
    enum class MaterialType {
        UNLIT = 0,
        UNLIT_NOTEX = 1,
        VERTEX_LIT = 2,
        DIFFUSE = 3,
        DIFFUSE_NOTEX = 4,
        BUMPED_DIFFUSE = 5,
        CUSTOM = 6,
    };

    // A clone of the prototype, or null for a type without one.
    static Sprite3DMaterial* createBuiltInMaterial(MaterialType type, bool skinned);
    static Material* createBuiltInMaterial(int type, bool skinned);
    static void createBuiltInMaterial();
    static void releaseBuiltInMaterial();

    MaterialType getMaterialType() const { return _type; }
    Sprite3DMaterial* clone() const override;

protected:
    Sprite3DMaterial() = default;
    ~Sprite3DMaterial() override = default;

private:
    static Sprite3DMaterial* makePrototype(const char* programKey, MaterialType type);

    MaterialType _type = MaterialType::CUSTOM;
};

}  // namespace mosaic
