#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

class PUMaterial;
class PUMaterialCache;

// One keyword of a material level: the values it takes, as the reference of
// the format says them, and what it sets.
template <typename Material>
struct PUMaterialKeyword {
    const char* keyword;
    const char* values;
    void (*apply)(PUScriptCompiler*, PUPropertyAbstractNode*, Material*);
};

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
    // Its keywords and the values each takes, in its table's order.
    static std::vector<std::pair<std::string, std::string>> keywords();
};

// The "texture_unit" level: texture file and address mode.
class PUMaterialTextureUnitTranslator : public PUScriptTranslator {
public:
    bool translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    static std::vector<std::pair<std::string, std::string>> keywords();
};

}  // namespace mosaic
