#pragma once

#include "engine/platform/GLCalls.h"

#include <string>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec4.h"

namespace mosaic {

// A named material of a ".material" script: texture, depth and blend
// settings the particle renderers take.
class PUMaterial : public Ref {
public:
    PUMaterial() = default;

    std::string fileName;
    std::string name;
    bool lighting = true;
    Vec4 ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 specular{0.0f, 0.0f, 0.0f, 0.0f};
    Vec4 emissive{0.0f, 0.0f, 0.0f, 0.0f};
    float shininess = 0.0f;
    BlendFunc blendFunc{GL_ONE, GL_ZERO};
    bool depthTest = true;
    bool depthWrite = true;
    std::string textureFile;
    GLuint wrapMode = GL_CLAMP_TO_EDGE;
};

// The process-wide list of materials, first name wins.
class PUMaterialCache {
public:
    static PUMaterialCache* Instance();

    PUMaterial* getMaterial(const std::string& name) const;
    // False (nothing added) when a material of that name is present.
    bool addMaterial(PUMaterial* material);
    // Compiles one material script; the first compilation of the file adds
    // its materials. False when the script yields no nodes.
    bool loadMaterials(const std::string& file);
    // Loads every ".material" file below the folder (extension compared in
    // lower case). Always false; callers ignore it.
    bool loadMaterialsFromSearchPaths(const std::string& fileFolder);
    // Releases every material (tests).
    void clear();
    size_t size() const { return _materialMap.size(); }

    PUMaterialCache() = default;
    ~PUMaterialCache();

private:
    std::vector<PUMaterial*> _materialMap;
};

}  // namespace mosaic
