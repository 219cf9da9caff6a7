/*
 * Keeps the process's particle materials in one list and fills it from ".material" scripts, given
 * one by one or found by walking a folder. A walk passes each such file to loadMaterials, whose
 * translation step is handed the cache to fill. The cache holds a reference to each material until
 * it is cleared.
 */
#include "engine/particle3d/system/PUMaterialCache.h"

#include <ftw.h>

#include "engine/foundation/ReleaseCaches.h"
#include "engine/particle3d/script/PUScriptCompiler.h"
#include "engine/particle3d/script/PUTranslateManager.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

PUMaterialCache* PUMaterialCache::Instance() {
    static PUMaterialCache cache;
    // The folders read go with the materials: a folder read before is read again.
    static const bool listed = [] {
        ReleaseCaches::add(
            {"particle materials",
             [] {
                 cache.clear();
                 PUParticleSystem3D::forgetLoadedMaterialFolders();
             },
             [] { return cache.size() + PUParticleSystem3D::loadedMaterialFolderCount(); }, 0});
        return true;
    }();
    (void)listed;
    return &cache;
}

PUMaterialCache::~PUMaterialCache() { clear(); }

void PUMaterialCache::clear() {
    // Gives back the reference addMaterial took; a material retained elsewhere lives on.
    for (PUMaterial* material : _materialMap) material->release();
    _materialMap.clear();
}

PUMaterial* PUMaterialCache::getMaterial(const std::string& name) const {
    for (PUMaterial* material : _materialMap) {
        if (material->name == name) return material;
    }
    return nullptr;
}

bool PUMaterialCache::addMaterial(PUMaterial* material) {
    if (!material || getMaterial(material->name)) return false;
    material->retain();
    _materialMap.push_back(material);
    return true;
}

bool PUMaterialCache::loadMaterials(const std::string& file) {
    bool isFirstCompile = true;
    const PUAbstractNodeList* nodes = PUScriptCompiler::Instance()->compile(file, isFirstCompile);
    if (!nodes || nodes->empty()) return false;
    // A file compiled before still yields its nodes, but its materials are not translated again;
    // the call returns true all the same.
    if (isFirstCompile) PUTranslateManager::Instance()->translateMaterialSystem(this, nodes);
    return true;
}

namespace {

// ftw has no user pointer; the walk runs on the main thread only.
PUMaterialCache* walkingCache = nullptr;

int materialFileVisitor(const char* path, const struct stat*, int typeflag) {
    if (typeflag != FTW_F) return 0;
    if (FileUtils::getInstance()->getFileExtension(path) == ".material") walkingCache->loadMaterials(path);
    // Zero keeps ftw going, so a script that fails to load does not end the walk.
    return 0;
}

}  // namespace

bool PUMaterialCache::loadMaterialsFromSearchPaths(const std::string& fileFolder) {
    // Saved and put back below, so that a walk begun inside another leaves the outer one its
    // cache.
    PUMaterialCache* previous = walkingCache;
    walkingCache = this;
    ftw(fileFolder.c_str(), materialFileVisitor, 500);
    walkingCache = previous;
    return false;
}

}  // namespace mosaic
