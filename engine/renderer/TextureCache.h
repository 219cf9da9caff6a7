#pragma once

#include <string>

#include "engine/foundation/Ref.h"

namespace mosaic {

// The cache of loaded textures, keyed by full path; owned by the director.
class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;

    std::string getDescription() const;

    // Stops the asynchronous loader and waits for it; the director calls it
    // before releasing the cache.
    void waitForQuit();
    bool hasQuit() const { return _quit; }

    void removeAllTextures();
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeTextureForKey(const std::string& key);

    // One line per texture and a summary line.
    std::string getCachedTextureInfo() const;

private:
    bool _quit = false;
};

}  // namespace mosaic
