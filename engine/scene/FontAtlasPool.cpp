/*
 * Builds a text key from a font description, looks it up in one process-wide map, and makes the
 * font and its atlas only on a miss. Each getter follows the same path: key, fontAtlasPoolFind,
 * then a font's create and fontAtlasPoolStore. The map keeps bare pointers, so an entry has to
 * leave it before its atlas dies; releaseFontAtlas and unregisterFontAtlas see to that by
 * searching for the pointer.
 */
#include "engine/scene/FontAtlasPool.h"

#include <unordered_map>
#include <vector>

#include "engine/foundation/ReleaseCaches.h"
#include "engine/foundation/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontCharMap.h"
#include "engine/scene/FontFNT.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/TTFConfig.h"

namespace mosaic {

namespace {

std::unordered_map<std::string, FontAtlas*>& fontAtlasPoolRegistry() {
    // The map is made once on the heap and never deleted, so it outlives static destruction. The
    // callbacks call this function again, so they may run only after this initialiser has
    // returned.
    static auto* registry = [] {
        auto* map = new std::unordered_map<std::string, FontAtlas*>();
        map->max_load_factor(1.0f);
        // The pool holds no reference: forgetting an entry leaves its atlas
        // to the labels that hold it, and the next label makes a fresh one.
        ReleaseCaches::add({"font atlases", [] { fontAtlasPoolRegistry().clear(); },
                            [] { return fontAtlasPoolRegistry().size(); }, 0});
        return map;
    }();
    return *registry;
}

// A hit comes back with one reference added for the caller, which releaseFontAtlas later takes
// back.
FontAtlas* fontAtlasPoolFind(const std::string& key) {
    auto& registry = fontAtlasPoolRegistry();
    auto it = registry.find(key);
    if (it == registry.end()) return nullptr;
    it->second->retain();
    return it->second;
}

// A null font or a failed atlas stores nothing, so the next request for that key tries again.
FontAtlas* fontAtlasPoolStore(const std::string& key, Font* font) {
    if (!font) return nullptr;
    MadeRef<FontAtlas> atlas(font->createFontAtlas());
    if (!atlas) return nullptr;
    FontAtlas*& entry = fontAtlasPoolRegistry()[key];  // first: it may find no memory
    // The creation reference passes to the caller; the map keeps only the address.
    entry = atlas.release();
    return entry;
}

}  // namespace

FontAtlas* FontAtlasPool::getFontAtlasTTF(const TTFConfig& config) {
    // An outline of 1 or more turns the distance field off. Size 24 without outline gives "df
    // 24.00 0 a.ttf", while outline 2 gives "24.00 2 a.ttf".
    const bool useDistanceField = config.distanceFieldEnabled && config.outlineSize < 1;
    const std::string key = StringUtils::format(useDistanceField ? "df %.2f %d %s" : "%.2f %d %s", config.fontSize,
                                                config.outlineSize, config.fontFilePath.c_str());
    if (FontAtlas* atlas = fontAtlasPoolFind(key)) return atlas;
    FontFreeType* font = FontFreeType::create(config.fontFilePath, config.fontSize, config.glyphs, config.customGlyphs,
                                              useDistanceField, static_cast<float>(config.outlineSize));
    return fontAtlasPoolStore(key, font);
}

FontAtlas* FontAtlasPool::getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset) {
    // The offset is part of the key because the atlas has it worked into its letters' U and V. Its
    // decimals, as in "0.00 0.00 a.fnt", also tell this key from a TrueType one, whose outline is
    // a whole number.
    const std::string key = StringUtils::format("%.2f %.2f %s", imageOffset.x, imageOffset.y, fontFileName.c_str());
    if (FontAtlas* atlas = fontAtlasPoolFind(key)) return atlas;
    return fontAtlasPoolStore(key, FontFNT::create(fontFileName, imageOffset));
}

FontAtlas* FontAtlasPool::getFontAtlasCharMap(const std::string& plistFile) {
    // The other char-map keys contain spaces or "name:"; a plist key is kept
    // apart from them by its own prefix.
    const std::string key = "plist:" + plistFile;
    if (FontAtlas* atlas = fontAtlasPoolFind(key)) return atlas;
    return fontAtlasPoolStore(key, FontCharMap::create(plistFile));
}

FontAtlas* FontAtlasPool::getFontAtlasCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    // Tested here because the key reads the texture's name before create could refuse a null.
    if (!texture) return nullptr;
    const std::string key =
        StringUtils::format("name:%u_%d_%d_%d", texture->getName(), itemWidth, itemHeight, startCharMap);
    if (FontAtlas* atlas = fontAtlasPoolFind(key)) return atlas;
    return fontAtlasPoolStore(key, FontCharMap::create(texture, itemWidth, itemHeight, startCharMap));
}

FontAtlas* FontAtlasPool::getFontAtlasCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                              int startCharMap) {
    // A first field without a decimal point, as in "16 16 32 a.png", keeps these keys apart from
    // the TrueType and FNT ones.
    const std::string key =
        StringUtils::format("%d %d %d %s", itemWidth, itemHeight, startCharMap, charMapFile.c_str());
    if (FontAtlas* atlas = fontAtlasPoolFind(key)) return atlas;
    return fontAtlasPoolStore(key, FontCharMap::create(charMapFile, itemWidth, itemHeight, startCharMap));
}

bool FontAtlasPool::releaseFontAtlas(FontAtlas* atlas) {
    if (!atlas) return false;
    auto& registry = fontAtlasPoolRegistry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->second != atlas) continue;
        // The count is read before the release, since the atlas may be gone afterwards. At 2 the
        // entry stays for the other holder; at 1 it goes first.
        if (atlas->getReferenceCount() == 1) registry.erase(it);
        break;
    }
    atlas->release();
    return true;
}

void FontAtlasPool::unregisterFontAtlas(FontAtlas* atlas) {
    auto& registry = fontAtlasPoolRegistry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->second == atlas) {
            // The erased iterator is no longer valid, so the loop must end here.
            registry.erase(it);
            return;
        }
    }
}

void FontAtlasPool::purgeCachedData() {
    // Purging changes the registry, so the loop runs over a copy, and the extra references keep
    // each atlas alive while its labels let go.
    std::vector<FontAtlas*> atlases;
    for (auto& entry : fontAtlasPoolRegistry()) {
        entry.second->retain();
        atlases.push_back(entry.second);
    }
    // Each TrueType atlas forgets its own entry before its labels ask for a
    // fresh one, so the fresh atlases stay registered.
    for (FontAtlas* atlas : atlases) atlas->purgeTextures();
    for (FontAtlas* atlas : atlases) atlas->release();
}

std::size_t FontAtlasPool::getRegisteredCount() { return fontAtlasPoolRegistry().size(); }

// Compares addresses only; the atlas itself is not touched.
bool FontAtlasPool::isRegistered(const FontAtlas* atlas) {
    for (auto& entry : fontAtlasPoolRegistry())
        if (entry.second == atlas) return true;
    return false;
}

}  // namespace mosaic
