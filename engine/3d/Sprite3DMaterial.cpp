/*
 * Builds ten prototype materials from the program cache and answers requests with clones of them.
 * A request first checks that the prototypes match the current cache generation and rebuilds all
 * ten if not, then picks one by type and skinning. The globals hold one reference to each
 * prototype until releaseBuiltInMaterial. Clones are autoreleased, so a caller that keeps one must
 * retain it.
 */
#include "engine/3d/Sprite3DMaterial.h"

#include <new>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"

namespace mosaic {

namespace {

Sprite3DMaterial* gUnlit = nullptr;
Sprite3DMaterial* gUnlitNoTex = nullptr;
Sprite3DMaterial* gDiffuse = nullptr;
Sprite3DMaterial* gDiffuseNoTex = nullptr;
Sprite3DMaterial* gBumpedDiffuse = nullptr;
Sprite3DMaterial* gUnlitSkinned = nullptr;
Sprite3DMaterial* gDiffuseSkinned = nullptr;
Sprite3DMaterial* gBumpedDiffuseSkinned = nullptr;
// A skinned mesh without texture coordinates still follows its bones.
Sprite3DMaterial* gUnlitNoTexSkinned = nullptr;
Sprite3DMaterial* gDiffuseNoTexSkinned = nullptr;
// The program cache the prototypes were built from.
unsigned int gPrototypeGeneration = 0;

}  // namespace

// Returns a material even when the program is missing or the state cannot be set up: it then stays
// CUSTOM, the default of _type, and only a failed allocation gives null. The result is not
// autoreleased, so the slot it is stored in owns it.
Sprite3DMaterial* Sprite3DMaterial::makePrototype(const char* programKey, MaterialType type) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache ? cache->getGLProgram(programKey) : nullptr;
    GLProgramState* state = program ? GLProgramState::create(program) : nullptr;
    auto* material = new (std::nothrow) Sprite3DMaterial();
    if (material == nullptr) return nullptr;
    if (state != nullptr && material->initWithGLProgramState(state)) material->_type = type;
    return material;
}

void Sprite3DMaterial::createBuiltInMaterial() {
    // Drops the previous set first, since the assignments below overwrite the slots without
    // releasing what they hold.
    releaseBuiltInMaterial();
    // The cache is obtained before its generation is read, so that the number recorded belongs to
    // the cache the programs come from.
    GLProgramCache::getInstance();
    gPrototypeGeneration = GLProgramCache::getGeneration();
    gUnlitSkinned = makePrototype("Shader3DSkinPositionTexture", MaterialType::UNLIT);
    gDiffuseSkinned = makePrototype("Shader3DSkinPositionNormalTexture", MaterialType::DIFFUSE);
    gDiffuse = makePrototype("Shader3DPositionNormalTexture", MaterialType::DIFFUSE);
    gUnlit = makePrototype("Shader3DPositionTexture", MaterialType::UNLIT);
    gUnlitNoTex = makePrototype("Shader3DPosition", MaterialType::UNLIT_NOTEX);
    gDiffuseNoTex = makePrototype("Shader3DPositionNormal", MaterialType::DIFFUSE_NOTEX);
    gBumpedDiffuse = makePrototype("Shader3DPositionBumpedNormalTexture", MaterialType::BUMPED_DIFFUSE);
    gBumpedDiffuseSkinned = makePrototype("Shader3DSkinPositionBumpedNormalTexture", MaterialType::BUMPED_DIFFUSE);
    gUnlitNoTexSkinned = makePrototype("Shader3DSkinPosition", MaterialType::UNLIT_NOTEX);
    gDiffuseNoTexSkinned = makePrototype("Shader3DSkinPositionNormal", MaterialType::DIFFUSE_NOTEX);
}

void Sprite3DMaterial::releaseBuiltInMaterial() {
    for (Sprite3DMaterial** slot : {&gUnlit, &gUnlitNoTex, &gDiffuse, &gDiffuseNoTex, &gBumpedDiffuse, &gUnlitSkinned,
                                    &gDiffuseSkinned, &gBumpedDiffuseSkinned, &gUnlitNoTexSkinned,
                                    &gDiffuseNoTexSkinned})
        safeRelease(*slot);
}

namespace {

// The prototypes hold programs of the cache they were built from; a renewed
// cache (a new GL context) makes them stale.
bool prototypesAreCurrent() {
    GLProgramCache::getInstance();
    // gDiffuse stands for the whole set, because the ten are made and released together.
    return gDiffuse != nullptr && gPrototypeGeneration == GLProgramCache::getGeneration();
}

}  // namespace

Sprite3DMaterial* Sprite3DMaterial::createBuiltInMaterial(MaterialType type, bool skinned) {
    if (!prototypesAreCurrent()) createBuiltInMaterial();
    Sprite3DMaterial* prototype = nullptr;
    switch (type) {
        case MaterialType::UNLIT: prototype = skinned ? gUnlitSkinned : gUnlit; break;
        case MaterialType::UNLIT_NOTEX:
            prototype = skinned ? gUnlitNoTexSkinned : gUnlitNoTex;
            break;
        case MaterialType::DIFFUSE: prototype = skinned ? gDiffuseSkinned : gDiffuse; break;
        case MaterialType::DIFFUSE_NOTEX:
            prototype = skinned ? gDiffuseNoTexSkinned : gDiffuseNoTex;
            break;
        case MaterialType::BUMPED_DIFFUSE: prototype = skinned ? gBumpedDiffuseSkinned : gBumpedDiffuse; break;
        // VERTEX_LIT and CUSTOM have no prototype and end here.
        default: return nullptr;
    }
    return prototype ? prototype->clone() : nullptr;
}

Material* Sprite3DMaterial::createBuiltInMaterial(int type, bool skinned) {
    // Checks the number before the cast: 0 to 5 pass, though 2 (VERTEX_LIT) still gives null
    // further on, while 6 (CUSTOM) is refused here.
    if (type < 0 || type > 5) return nullptr;
    return createBuiltInMaterial(static_cast<MaterialType>(type), skinned);
}

Sprite3DMaterial* Sprite3DMaterial::clone() const {
    auto* material = new (std::nothrow) Sprite3DMaterial();
    if (material == nullptr) return nullptr;
    cloneMaterialInto(material);
    // The type is a field of this class and not of Material, so it is copied separately.
    material->_type = _type;
    material->autorelease();
    return material;
}

}  // namespace mosaic
