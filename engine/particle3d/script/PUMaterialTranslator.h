#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUMaterial;
class PUMaterialCache;

// Makes one PUMaterial per "material" object and adds it to a cache.
class CCPUMaterialTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    void setMaterialCache(PUMaterialCache* cache) { _ms = cache; }

private:
    PUMaterial* _material = nullptr;
    PUMaterialCache* _ms = nullptr;
};

// The "technique" level of a material: hands its passes on.
class PUMaterialTechniqueTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// The "pass" level: lighting, colours, blending and depth.
class PUMaterialPassTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// The "texture_unit" level: texture file and address mode.
class PUMaterialTextureUnitTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

}  // namespace mosaic
