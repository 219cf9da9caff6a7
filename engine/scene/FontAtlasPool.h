#pragma once

#include <string>

#include "engine/foundation/Vec2.h"

namespace mosaic {

class FontAtlas;
class Texture2D;
struct TTFConfig;

// The engine-wide registry through which labels share font atlases: equal
// font descriptions get the same atlas, one reference per holder. The
// registry itself holds no reference. Main thread only.
class FontAtlasPool {
public:
    // Each answers the registered atlas with one more reference, or creates
    // the font and its atlas (whose one reference goes to the caller); null
    // when the font cannot be made.
    static FontAtlas* getFontAtlasTTF(const TTFConfig& config);
    static FontAtlas* getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset = Vec2::ZERO);
    static FontAtlas* getFontAtlasCharMap(const std::string& plistFile);
    static FontAtlas* getFontAtlasCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static FontAtlas* getFontAtlasCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                          int startCharMap);

    // Gives one reference back; the entry goes with the last holder. An atlas
    // the registry does not know (for instance one dropped by a purge) is
    // still released. False only for null.
    static bool releaseFontAtlas(FontAtlas* atlas);

    // The director's memory purge: every TrueType atlas drops its pages and
    // its labels take fresh atlases; bitmap and char-map atlases stay.
    static void purgeCachedData();

    // Forgets the atlas's entry without releasing it (a purged atlas must not
    // be handed out again).
    static void unregisterFontAtlas(FontAtlas* atlas);

    // Registered atlases (tests and diagnostics).
    static std::size_t getRegisteredCount();
    static bool isRegistered(const FontAtlas* atlas);
};

// The name the label code and older callers use.
using FontAtlasCache = FontAtlasPool;

}  // namespace mosaic
