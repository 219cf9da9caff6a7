#include "engine/renderer/TextureCache.h"

#include "engine/foundation/StringUtils.h"

namespace mosaic {

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() = default;

std::string TextureCache::getDescription() const { return "<TextureCache | Number of textures = 0>"; }

void TextureCache::waitForQuit() { _quit = true; }

void TextureCache::removeAllTextures() {}

void TextureCache::removeUnusedTextures() {}

void TextureCache::removeTextureForKey(const std::string& key) {}

std::string TextureCache::getCachedTextureInfo() const {
    return StringUtils::format("TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n", 0L, 0UL, 0.0);
}

}  // namespace mosaic
