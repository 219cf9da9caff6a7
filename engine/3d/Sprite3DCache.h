#pragma once

#include <string>
#include <unordered_map>

#include "engine/foundation/Vector.h"

namespace mosaic {

class GLProgramState;
class MeshVertexData;
struct MaterialDatas;
struct NodeDatas;

// Every model parsed once, keyed by the path as the caller passed it, so
// further sprites of it share the GL buffers and skip reading the file.
class Sprite3DCache {
public:
    struct CachedModel {
        Vector<MeshVertexData*> meshVertexDatas;
        Vector<GLProgramState*> glProgramStates;
        NodeDatas* nodedatas = nullptr;
        MaterialDatas* materialdatas = nullptr;
        CachedModel() = default;
        CachedModel(const CachedModel&) = delete;
        CachedModel& operator=(const CachedModel&) = delete;
        ~CachedModel();
    };

    static Sprite3DCache* getInstance();
    static void destroyInstance();

    CachedModel* getSpriteData(const std::string& key) const;
    // False (and nothing stored) when the key is present; the cache owns a
    // stored entry.
    bool addSprite3DData(const std::string& key, CachedModel* spritedata);
    void removeSprite3DData(const std::string& key);
    void removeAllSprite3DData();

private:
    Sprite3DCache() { _spriteDatas.max_load_factor(1.0f); }
    ~Sprite3DCache();
    std::unordered_map<std::string, CachedModel*> _spriteDatas;
};

}  // namespace mosaic
