/*
 * Keeps loaded models under string keys in one instance that is made on first use. The map holds
 * raw pointers that it owns: an entry is deleted when it is removed, when the cache is emptied or
 * when the instance goes. Pointers from getSpriteData are therefore good only until then.
 */
#include "engine/3d/Sprite3DCache.h"

#include "engine/3d/Bundle3DData.h"
#include "engine/3d/MeshVertexIndexData.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/renderer/GLProgramState.h"

namespace mosaic {

namespace {
Sprite3DCache* gSprite3DCache = nullptr;
}

Sprite3DCache::CachedModel::~CachedModel() {
    delete nodedatas;
    delete materialdatas;
}

Sprite3DCache* Sprite3DCache::getInstance() {
    if (gSprite3DCache == nullptr) {
        gSprite3DCache = new Sprite3DCache();
        // The count is read through the global and not through getInstance, so asking for it after
        // destroyInstance gives 0 and makes no new cache.
        ReleaseCaches::add(
            {"3D models", [] { destroyInstance(); },
             [] { return gSprite3DCache ? gSprite3DCache->_spriteDatas.size() : size_t(0); }, 0});
    }
    return gSprite3DCache;
}

void Sprite3DCache::destroyInstance() {
    delete gSprite3DCache;
    gSprite3DCache = nullptr;
}

Sprite3DCache::~Sprite3DCache() { removeAllSprite3DData(); }

Sprite3DCache::CachedModel* Sprite3DCache::getSpriteData(const std::string& key) const {
    const auto found = _spriteDatas.find(key);
    return found == _spriteDatas.end() ? nullptr : found->second;
}

// A false return leaves spritedata with the caller, who still has to delete it.
bool Sprite3DCache::addSprite3DData(const std::string& key, CachedModel* spritedata) {
    if (_spriteDatas.count(key) != 0) return false;
    _spriteDatas[key] = spritedata;
    return true;
}

void Sprite3DCache::removeSprite3DData(const std::string& key) {
    const auto found = _spriteDatas.find(key);
    if (found == _spriteDatas.end()) return;
    delete found->second;
    _spriteDatas.erase(found);
}

void Sprite3DCache::removeAllSprite3DData() {
    for (auto& entry : _spriteDatas) delete entry.second;
    _spriteDatas.clear();
}

}  // namespace mosaic
