/*
 * Bundles the font file, size, glyph set and style switches of a label font, with a default for
 * each, so that a path and a size are enough for a plain font.
 */
#pragma once

#include <string>

#include "engine/scene/FontFreeType.h"

namespace mosaic {

// The description of a TrueType label font.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize;
    GlyphCollection glyphs;
    // Not owned; used with GlyphCollection::CUSTOM.
    const char* customGlyphs;
    bool distanceFieldEnabled;
    int outlineSize;
    bool italics;
    bool bold;
    bool underline;
    bool strikethrough;

    // The outline check runs after the initialisers, so `useDistanceField` true with `outline` 2
    // ends as false, while `outline` 0 keeps it true. The fields are public and later assignments
    // don't repeat the check.
    TTFConfig(const std::string& filePath = "", float size = 12.0f, GlyphCollection glyphCollection = GlyphCollection::DYNAMIC,
              const char* customGlyphCollection = nullptr, bool useDistanceField = false, int outline = 0,
              bool useItalics = false, bool useBold = false, bool useUnderline = false, bool useStrikethrough = false)
        : fontFilePath(filePath),
          fontSize(size),
          glyphs(glyphCollection),
          customGlyphs(customGlyphCollection),
          distanceFieldEnabled(useDistanceField),
          outlineSize(outline),
          italics(useItalics),
          bold(useBold),
          underline(useUnderline),
          strikethrough(useStrikethrough) {
        // An outline switches the distance field off.
        if (outline > 0) distanceFieldEnabled = false;
    }
};

}  // namespace mosaic
