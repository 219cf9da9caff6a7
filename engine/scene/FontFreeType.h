#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/Data.h"
#include "engine/foundation/Geometry.h"
#include "engine/scene/Font.h"

// FreeType's handle types, declared so that this header needs no FreeType
// headers.
struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace mosaic {

// The glyphs a TrueType atlas renders when it is created.
enum class GlyphCollection : int32_t {
    DYNAMIC = 0,          // nothing in advance
    PRINTABLE_ASCII = 1,  // 0x21 .. 0x7E and the space
    LATIN1 = 2,           // printable ASCII, U+00A1 .. U+00FE and the space
    CUSTOM = 3,           // the custom glyph string
};

// A TrueType or OpenType face at one pixel size, through FreeType. Renders
// single glyphs as 8-bit coverage, as two-channel outline + glyph bitmaps, or
// as 8-bit distance fields, and creates the atlas that asks it for them.
// Font files are read once and shared by every face opened on them.
class FontFreeType : public Font {
public:
    static const int DistanceMapSpread;

    // A font with one reference (not autoreleased; createFontAtlas gives it
    // to the atlas), or null when the file cannot be read or opened, has no
    // usable character map or refuses the size.
    static FontFreeType* create(const std::string& fontName, float fontSize, GlyphCollection glyphs,
                                const char* customGlyphs, bool distanceFieldEnabled = false, float outline = 0.0f);

    // Closes FreeType and forgets every cached font file.
    static void shutdownFreeType();
    // How many font files are held in memory (tests and diagnostics).
    static std::size_t getCachedFontDataCount();

    FontAtlas* createFontAtlas() override;
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override;
    int getFontMaxHeight() const override { return _lineHeight; }

    int getFontAscender() const;
    // The face's character-map encoding as FreeType's four-letter tag.
    uint32_t getEncoding() const { return _encoding; }
    bool isDistanceFieldEnabled() const { return _distanceFieldEnabled; }
    float getOutlineSize() const { return _outlineSize; }
    const std::string& getFontName() const { return _fontName; }
    GlyphCollection getGlyphCollection() const { return _usedGlyphs; }

    // The glyph of a character code of the face's encoding: its bitmap
    // (row length = width; two bytes per pixel with an outline), its glyph
    // rectangle in pixels and its advance. The bitmap belongs to the font and
    // stays valid until the next call. Null, with zero sizes and advance,
    // when there is no face or the glyph cannot be loaded.
    unsigned char* getGlyphBitmap(uint64_t theChar, long& outWidth, long& outHeight, Rect& outRect,
                                  int& xAdvance);
    // Writes a glyph into a page buffer of 512 x 512 pixels (one byte per
    // pixel, two with an outline) at (x, y); whatever falls outside the page
    // is dropped.
    void renderGlyphAt(unsigned char* dest, int posX, int posY, unsigned char* bitmap, long bitmapWidth,
                       long bitmapHeight);

    // A (w + 6) x (h + 6) distance map of a coverage bitmap, the glyph in the
    // middle; bytes are 128 - 16 x (outside - inside distance), clamped.
    static std::vector<unsigned char> buildDistanceMap(const unsigned char* bitmap, long width, long height);

protected:
    FontFreeType(bool distanceFieldEnabled, float outline);
    ~FontFreeType() override;

    bool loadFontFace(const std::string& fontName, float fontSize);
    // The stroked outline's coverage (row length = width) and its box in
    // 26.6 units; empty when the glyph has no outline.
    std::vector<unsigned char> renderOutlineBitmap(uint64_t theChar, long& outWidth, long& outHeight,
                                                   long bbox[4]);

    // The face while the FreeType library that opened it lives, else null.
    FT_FaceRec_* liveFace() const;

    FT_FaceRec_* _fontRef = nullptr;
    FT_StrokerRec_* _stroker = nullptr;
    uint32_t _encoding;
    std::string _fontName;
    bool _distanceFieldEnabled = false;
    float _outlineSize = 0.0f;
    int _lineHeight = 0;
    FontAtlas* _fontAtlas = nullptr;
    GlyphCollection _usedGlyphs = GlyphCollection::LATIN1;
    std::string _customGlyphs;
    bool _holdsFontData = false;
    unsigned _libraryGeneration = 0;
    std::vector<unsigned char> _glyphBuffer;
};

}  // namespace mosaic
