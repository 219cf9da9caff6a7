/*
 * Opens font files through one shared FreeType library and turns characters into bitmaps that an
 * atlas can copy into its pages. A font is made by create, which opens the face; createFontAtlas
 * then hands it to an atlas, getGlyphBitmap renders a character into the font's own buffer, and
 * renderGlyphAt copies such a bitmap into a page. File bytes sit in a reference-counted cache
 * keyed by font name, because open faces read from them. The library, the cache and a generation
 * number are shared by all fonts without locking, and a shutdown raises the generation so that
 * older fonts stop using their handles.
 */
#include "engine/scene/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/DistanceFieldTransform.h"
#include "engine/scene/FontAtlas.h"

namespace mosaic {

// Pixels added on each side of a glyph in its distance map, so a 5 x 4 bitmap gives an 11 x 10
// map. renderGlyphAt sizes its copy loops with the same value.
const int FontFreeType::DistanceMapSpread = 3;

namespace {

// The largest glyph size loaded, in pixels: what a glyph bitmap may be a side.
constexpr float kFontFreeTypeMaxPixelSize = float(Device::kMaxTextBitmapSide);

FT_Library fontFreeTypeLibrary = nullptr;
bool fontFreeTypeInitialized = false;
// Counts the library's lives: faces and cached bytes of an earlier life died
// with it.
unsigned fontFreeTypeGeneration = 1;

// One font file's bytes and the number of fonts holding them. The destructor of the last holder
// erases the entry.
struct FontFreeTypeDataEntry {
    Data data;
    int referenceCount = 0;
};

// The map is allocated on first use and never deleted, so a font destroyed late in program exit
// can still look up its entry.
std::unordered_map<std::string, FontFreeTypeDataEntry>& fontFreeTypeDataCache() {
    static auto* cache = [] {
        auto* map = new std::unordered_map<std::string, FontFreeTypeDataEntry>();
        map->max_load_factor(1.0f);
        return map;
    }();
    return *cache;
}

// Starts FreeType on first need, also after a shutdown. A failed start leaves the flag false, so
// the next call tries again.
bool fontFreeTypeEnsureLibrary() {
    if (fontFreeTypeInitialized) return true;
    if (FT_Init_FreeType(&fontFreeTypeLibrary) != 0) {
        fontFreeTypeLibrary = nullptr;
        return false;
    }
    fontFreeTypeInitialized = true;
    return true;
}

// Pixels per font unit: at a scale of 2, a font size of 24 is opened at 48 pixels. Without a
// Director the scale is 1.
float fontFreeTypeContentScale() {
    Director* director = Director::peekInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

// The characters that createFontAtlas asks the atlas to prepare, 95 for PRINTABLE_ASCII and 189
// for LATIN1. DYNAMIC gives an empty string, as does custom text that fails to convert, and then
// nothing is prepared.
std::u16string fontFreeTypeGlyphString(GlyphCollection collection, const std::string& custom) {
    std::u16string out;
    switch (collection) {
        case GlyphCollection::PRINTABLE_ASCII:
            for (char16_t c = 0x21; c <= 0x7E; ++c) out.push_back(c);
            out.push_back(u' ');
            break;
        case GlyphCollection::LATIN1:
            // These two come in swapped order, but with the loop from 0x23 the whole range 0x21 to
            // 0x7E is still covered once.
            out.push_back(0x22);
            out.push_back(0x21);
            for (char16_t c = 0x23; c <= 0x7E; ++c) out.push_back(c);
            for (char16_t c = 0xA1; c <= 0xFE; ++c) out.push_back(c);
            out.push_back(u' ');
            break;
        case GlyphCollection::CUSTOM:
            if (!StringUtils::UTF8ToUTF16(custom, out)) out.clear();
            break;
        case GlyphCollection::DYNAMIC:
            break;
    }
    return out;
}

}  // namespace

// The glyph collection is only stored here; rendering waits for createFontAtlas. The custom string
// is kept for CUSTOM alone, and a null one leaves the set empty.
FontFreeType* FontFreeType::create(const std::string& fontName, float fontSize, GlyphCollection glyphs,
                                   const char* customGlyphs, bool distanceFieldEnabled, float outline) {
    MadeRef<FontFreeType> font(new (std::nothrow) FontFreeType(distanceFieldEnabled, outline));
    if (!font) return nullptr;
    font->_usedGlyphs = glyphs;
    if (glyphs == GlyphCollection::CUSTOM && customGlyphs) font->_customGlyphs = customGlyphs;
    if (!font->loadFontFace(fontName, fontSize)) return nullptr;
    return font.release();
}

// The outline is settled before the face is opened, since the stroker needs only the library. An
// outline of zero or less leaves _outlineSize at 0, which selects one byte per pixel in the
// rendering methods.
FontFreeType::FontFreeType(bool distanceFieldEnabled, float outline)
    : _encoding(FT_ENCODING_UNICODE), _distanceFieldEnabled(distanceFieldEnabled) {
    _libraryGeneration = fontFreeTypeGeneration;
    if (outline > 0.0f) {
        // The stroker's radius sizes every outlined glyph's buffers, and the
        // outlined glyph is drawn into one glyph atlas page: an outline wider
        // than half a page leaves no room for the glyph in it.
        const float asked = outline * fontFreeTypeContentScale();
        // With pages of 512 x 512 the widest outline is 256 pixels.
        const float widest = 0.5f * static_cast<float>(std::min(FontAtlas::CacheTextureWidth, FontAtlas::CacheTextureHeight));
        _outlineSize = std::min(Device::clampOutlineSize(asked), widest);
        if (_outlineSize < asked)
            log("FontFreeType: an outline of %g pixels is wider than half a glyph atlas page; drawn %g wide",
                double(asked), double(_outlineSize));
        if (fontFreeTypeEnsureLibrary() && FT_Stroker_New(fontFreeTypeLibrary, &_stroker) == 0) {
            // The radius is in 26.6 fixed point, where 64 units make a pixel: an outline of 2
            // pixels is passed as 128.
            FT_Stroker_Set(_stroker, static_cast<FT_Fixed>(_outlineSize * 64), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
        } else {
            // _outlineSize keeps its value here. renderOutlineBitmap then returns nothing, and
            // getGlyphBitmap returns null for a glyph that has pixels.
            _stroker = nullptr;
        }
    }
}

FontFreeType::~FontFreeType() {
    // FT_Done_FreeType closes every face of its library, so a face from an earlier generation must
    // not be closed a second time.
    if (fontFreeTypeInitialized && _libraryGeneration == fontFreeTypeGeneration) {
        if (_stroker) FT_Stroker_Done(_stroker);
        if (_fontRef) FT_Done_Face(_fontRef);
    }
    _stroker = nullptr;
    _fontRef = nullptr;
    // This comes after the face is closed, because the face reads from the cached bytes. The
    // generation test matters too: after a shutdown an entry of the same name belongs to newer
    // fonts, and lowering its count would take away their share.
    if (_holdsFontData && _libraryGeneration == fontFreeTypeGeneration) {
        auto& cache = fontFreeTypeDataCache();
        auto it = cache.find(_fontName);
        if (it != cache.end() && --it->second.referenceCount <= 0) cache.erase(it);
    }
}

// Takes a share of the file's bytes, opens a face on them, picks a character map and sets the
// size. _fontRef is set only when all of this has worked; each failure after the face is opened
// closes it first.
bool FontFreeType::loadFontFace(const std::string& fontName, float fontSize) {
    // Stored first because the destructor uses it as the key for giving back the cached bytes.
    _fontName = fontName;
    if (!fontFreeTypeEnsureLibrary()) return false;
    // The library may have been restarted since the constructor ran, so the generation is taken
    // again for the face about to be opened.
    _libraryGeneration = fontFreeTypeGeneration;
    auto& cache = fontFreeTypeDataCache();
    auto it = cache.find(fontName);
    if (it != cache.end()) {
        it->second.referenceCount += 1;
    } else {
        Data data = FileUtils::getInstance()->getDataFromFile(fontName);
        if (data.isNull()) return false;
        FontFreeTypeDataEntry entry;
        entry.data = std::move(data);
        entry.referenceCount = 1;
        it = cache.emplace(fontName, std::move(entry)).first;
    }
    // Set before the steps that can still fail, so that the destructor gives the count back even
    // when no face was opened.
    _holdsFontData = true;

    if (!fontFreeTypeEnsureLibrary()) return false;
    FT_Face face = nullptr;
    const Data& bytes = it->second.data;
    // FreeType does not copy the bytes of a memory face. They have to stay in place until the face
    // is closed, which is what the reference count ensures.
    if (FT_New_Memory_Face(fontFreeTypeLibrary, bytes.getBytes(), static_cast<FT_Long>(bytes.getSize()), 0, &face))
        return false;

    // Without a Unicode map, the first map with a known encoding is used. Character codes given to
    // this font are then looked up in that encoding, which getEncoding reports.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
        int found = -1;
        for (int i = 0; i < face->num_charmaps; ++i) {
            if (face->charmaps[i]->encoding != FT_ENCODING_NONE) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            FT_Done_Face(face);
            return false;
        }
        _encoding = face->charmaps[found]->encoding;
        if (FT_Select_Charmap(face, face->charmaps[found]->encoding)) {
            FT_Done_Face(face);
            return false;
        }
    }

    // The size comes from a label's file or script: anything FreeType's
    // 26.6 fixed point cannot hold, or no glyph bitmap could, is refused.
    const float pixels = fontSize * fontFreeTypeContentScale();
    // Written as a negated range test so that NaN is refused as well. Zero, negative and NaN sizes
    // fail without a log line; only a size that is too large is reported.
    if (!(pixels > 0.0f && pixels <= kFontFreeTypeMaxPixelSize)) {
        if (pixels > kFontFreeTypeMaxPixelSize)
            log("FontFreeType: %s at font size %g is larger than %g pixels; not loaded", fontName.c_str(),
                double(fontSize), double(kFontFreeTypeMaxPixelSize));
        FT_Done_Face(face);
        return false;
    }
    // Converts to 26.6 fixed point: 24.5 pixels become 1568. A size below 1/64 pixel truncates to
    // 0 and is refused on the next line. At 72 dpi a point equals a pixel, so the value is the
    // pixel size.
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(pixels * 64.0f);
    if (size <= 0 || FT_Set_Char_Size(face, size, size, 72, 72)) {
        FT_Done_Face(face);
        return false;
    }

    _fontRef = face;
    // Kept as a plain number in whole pixels, so getFontMaxHeight still answers after the library
    // is shut down.
    _lineHeight = static_cast<int>(_fontRef->size->metrics.height >> 6);
    return true;
}

// The library goes first, since closing it closes the faces that read from the cached bytes; the
// bytes are freed after that. Fonts that still exist keep stale pointers, and the raised
// generation makes liveFace return null for them.
void FontFreeType::shutdownFreeType() {
    if (!fontFreeTypeInitialized) return;
    FT_Done_FreeType(fontFreeTypeLibrary);
    fontFreeTypeLibrary = nullptr;
    fontFreeTypeDataCache().clear();
    fontFreeTypeInitialized = false;
    ++fontFreeTypeGeneration;
}

std::size_t FontFreeType::getCachedFontDataCount() { return fontFreeTypeDataCache().size(); }

// The face is reached through this check before use: _fontRef can be non-null and yet point to a
// face that a shutdown has closed.
FT_FaceRec_* FontFreeType::liveFace() const {
    if (!fontFreeTypeInitialized || _libraryGeneration != fontFreeTypeGeneration) return nullptr;
    return _fontRef;
}

// Whole pixels above the baseline, or 0 when the face is no longer live.
int FontFreeType::getFontAscender() const {
    FT_Face face = liveFace();
    if (!face) return 0;
    return static_cast<int>(face->size->metrics.ascender >> 6);
}

// Entry c is the adjustment between characters c - 1 and c, so entry 0 stays 0. The array comes
// from new[] and is not kept here, so the caller has to delete[] it. Null is returned for empty
// text, a failed allocation or a dead face; in the last case outNumLetters is left untouched.
int* FontFreeType::getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const {
    FT_Face face = liveFace();
    if (!face) return nullptr;
    outNumLetters = static_cast<int>(text.size());
    if (outNumLetters == 0) return nullptr;
    int* sizes = new (std::nothrow) int[outNumLetters];
    if (!sizes) return nullptr;
    std::fill(sizes, sizes + outNumLetters, 0);
    if (!FT_HAS_KERNING(face)) return sizes;
    for (int c = 1; c < outNumLetters; ++c) {
        const FT_UInt first = FT_Get_Char_Index(face, text[c - 1]);
        const FT_UInt second = FT_Get_Char_Index(face, text[c]);
        // Index 0 means that the face lacks the character; the pair keeps a kerning of 0.
        if (!first || !second) continue;
        FT_Vector kerning;
        if (FT_Get_Kerning(face, first, second, FT_KERNING_DEFAULT, &kerning)) continue;
        // FT_KERNING_DEFAULT gives distances fitted to whole pixels in 26.6 units, so -128 becomes
        // -2 and the shift loses nothing.
        sizes[c] = static_cast<int>(kerning.x >> 6);
    }
    return sizes;
}

// Loads and renders the glyph, copies its coverage and, with an outline, merges both into one
// two-channel bitmap. The outputs are cleared first so that the early returns leave zero sizes and
// advance.
unsigned char* FontFreeType::getGlyphBitmap(uint64_t theChar, long& outWidth, long& outHeight, Rect& outRect,
                                            int& xAdvance) {
    outWidth = 0;
    outHeight = 0;
    outRect.size = Size(0.0f, 0.0f);
    xAdvance = 0;
    if (!liveFace()) return nullptr;
    // A character outside the face's map would render the face's "missing"
    // box; it has no glyph.
    const FT_UInt glyphIndex = FT_Get_Char_Index(_fontRef, static_cast<FT_ULong>(theChar));
    if (glyphIndex == 0) return nullptr;

    // FT_LOAD_RENDER makes FreeType draw the bitmap during the load. Hinting is turned off for
    // distance fields, so the shape is not snapped to the pixel grid of this one size.
    FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT;
    if (_distanceFieldEnabled) flags |= FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(_fontRef, glyphIndex, flags)) return nullptr;

    const FT_GlyphSlot slot = _fontRef->glyph;
    const FT_Glyph_Metrics& metrics = slot->metrics;
    // FreeType measures upwards from the baseline while this rectangle measures downwards, hence
    // the sign: a glyph whose top is 20 pixels above the baseline gets y = -20.
    Rect rect(static_cast<float>(metrics.horiBearingX >> 6), static_cast<float>(-(metrics.horiBearingY >> 6)),
              static_cast<float>(metrics.width >> 6), static_cast<float>(metrics.height >> 6));
    const int advance = static_cast<int>(metrics.horiAdvance >> 6);
    const long width = static_cast<long>(slot->bitmap.width);
    const long height = static_cast<long>(slot->bitmap.rows);

    // Copy the rows out so the answer has row length = width whatever the
    // bitmap's pitch.
    std::vector<unsigned char> glyph(static_cast<size_t>(width * height), 0);
    // A bitmap in another pixel mode, or one without a buffer, leaves the copy all zero.
    if (slot->bitmap.buffer && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const int pitch = slot->bitmap.pitch;
        for (long r = 0; r < height; ++r) {
            // A negative pitch means that the rows are stored bottom up, so with 10 rows, row 0 of
            // the copy comes from stored row 9.
            const long srcRow = pitch >= 0 ? r : (height - 1 - r);
            const unsigned char* src = slot->bitmap.buffer + srcRow * std::abs(pitch);
            std::memcpy(glyph.data() + r * width, src, static_cast<size_t>(width));
        }
    }

    // A glyph without pixels, such as a space, skips this and takes the plain path below, which
    // still reports its advance.
    if (_outlineSize > 0.0f && width > 0 && height > 0) {
        long outlineWidth = 0;
        long outlineHeight = 0;
        long bbox[4] = {0, 0, 0, 0};
        // This loads the character again and overwrites the face's glyph slot. The rectangle,
        // advance, size and coverage must therefore have been copied out before it; slot and
        // metrics no longer describe the rendered glyph afterwards.
        std::vector<unsigned char> outline = renderOutlineBitmap(theChar, outlineWidth, outlineHeight, bbox);
        if (outline.empty()) {
            outRect.size = Size(0.0f, 0.0f);
            return nullptr;
        }
        // From here both boxes are in whole pixels with y upwards from the baseline. A rectangle y
        // of -20 with height 20 gives a glyph from 0 to 20.
        const long glyphMinX = static_cast<long>(rect.origin.x);
        const long glyphMaxX = glyphMinX + width;
        const long glyphMinY = -height - static_cast<long>(rect.origin.y);
        const long glyphMaxY = -static_cast<long>(rect.origin.y);
        const long outlineMinX = bbox[0] >> 6;
        const long outlineMinY = bbox[1] >> 6;
        const long outlineMaxX = bbox[2] >> 6;
        const long outlineMaxY = bbox[3] >> 6;
        // The blend box is the union of both boxes. A glyph spanning x 1 to 11 and y 0 to 20, with
        // an outline spanning x -1 to 13 and y -2 to 22, gives a box 14 wide and 24 high.
        const long blendMinX = std::min(outlineMinX, glyphMinX);
        const long blendMaxY = std::max(outlineMaxY, glyphMaxY);
        const long blendWidth = std::max(outlineMaxX, glyphMaxX) - blendMinX;
        const long blendHeight = blendMaxY - std::min(outlineMinY, glyphMinY);

        // Two bytes per pixel, the outline's coverage first and the glyph's second. Zeroing
        // matters because each of the two loops fills only its own channel inside its own box.
        _glyphBuffer.assign(static_cast<size_t>(blendWidth * blendHeight * 2), 0);
        long px = outlineMinX - blendMinX;
        // Rows run from the top down, so the vertical offset is the distance between the two top
        // edges.
        long py = blendMaxY - outlineMaxY;
        for (long y = 0; y < outlineHeight; ++y)
            for (long x = 0; x < outlineWidth; ++x)
                _glyphBuffer[size_t(2 * (px + x + (py + y) * blendWidth))] = outline[size_t(x + y * outlineWidth)];
        px = glyphMinX - blendMinX;
        // In the example above the glyph starts at column 1 - (-1) = 2 and row 22 - 20 = 2 of the
        // blend.
        py = blendMaxY - glyphMaxY;
        for (long y = 0; y < height; ++y)
            for (long x = 0; x < width; ++x)
                _glyphBuffer[size_t(2 * (px + x + (py + y) * blendWidth) + 1)] = glyph[size_t(x + y * width)];

        // The top is moved down by the outline's width: with a top of 22 and an outline of 2, y is
        // -20, the same as for the glyph without an outline.
        outRect = Rect(static_cast<float>(blendMinX), static_cast<float>(-blendMaxY + _outlineSize),
                       static_cast<float>(blendWidth), static_cast<float>(blendHeight));
        outWidth = blendWidth;
        outHeight = blendHeight;
        xAdvance = advance;
        return _glyphBuffer.data();
    }

    // The pixels move into the member so that the returned pointer outlives this call; the next
    // rendered glyph replaces them.
    _glyphBuffer.swap(glyph);
    outRect = rect;
    outWidth = width;
    outHeight = height;
    xAdvance = advance;
    return _glyphBuffer.data();
}

// Works on a copy of the glyph, which it strokes and draws into a tight bitmap. The sizes stay 0
// and bbox is left unwritten whenever the result is empty, so callers test the result first.
std::vector<unsigned char> FontFreeType::renderOutlineBitmap(uint64_t theChar, long& outWidth, long& outHeight,
                                                             long bbox[4]) {
    std::vector<unsigned char> result;
    outWidth = 0;
    outHeight = 0;
    if (!liveFace() || !_stroker) return result;
    // FT_LOAD_NO_BITMAP skips embedded bitmaps, because the stroker needs vector outlines.
    if (FT_Load_Char(_fontRef, static_cast<FT_ULong>(theChar), FT_LOAD_NO_BITMAP)) return result;
    if (_fontRef->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return result;

    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(_fontRef->glyph, &glyph)) return result;
    // The arguments 0 and 1 ask for the outer border and for the old glyph to be freed once it is
    // replaced. The pointer may change here, so the glyph is read and released through it
    // afterwards.
    FT_Glyph_StrokeBorder(&glyph, _stroker, 0, 1);
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
        FT_BBox box;
        // The box is rounded outwards to whole pixels but stays in 26.6 units, so the shifts by 6
        // are exact.
        FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &box);
        const long width = static_cast<long>((box.xMax - box.xMin) >> 6);
        const long rows = static_cast<long>((box.yMax - box.yMin) >> 6);
        if (width > 0 && rows > 0) {
            result.assign(static_cast<size_t>(width * rows), 0);
            FT_Bitmap bitmap;
            std::memset(&bitmap, 0, sizeof(bitmap));
            bitmap.buffer = result.data();
            bitmap.width = static_cast<unsigned>(width);
            bitmap.rows = static_cast<unsigned>(rows);
            bitmap.pitch = static_cast<int>(width);
            bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
            bitmap.num_grays = 256;

            FT_Raster_Params params;
            std::memset(&params, 0, sizeof(params));
            params.source = outline;
            params.target = &bitmap;
            params.flags = FT_RASTER_FLAG_AA;
            // Moves the box's lower left corner to the bitmap's origin; parts at negative
            // coordinates would otherwise be cut off. The box itself is not changed, so bbox still
            // tells the caller where the outline lies relative to the baseline.
            FT_Outline_Translate(outline, -box.xMin, -box.yMin);
            FT_Outline_Render(fontFreeTypeLibrary, outline, &params);
            outWidth = width;
            outHeight = rows;
            bbox[0] = static_cast<long>(box.xMin);
            bbox[1] = static_cast<long>(box.yMin);
            bbox[2] = static_cast<long>(box.xMax);
            bbox[3] = static_cast<long>(box.yMax);
        }
    }
    FT_Done_Glyph(glyph);
    return result;
}

// Runs the distance transform twice, on the coverage for distances outside the glyph and on its
// inverse for distances inside, then joins both into one byte per pixel. The bitmap must hold one
// byte per pixel with row length equal to width.
std::vector<unsigned char> FontFreeType::buildDistanceMap(const unsigned char* bitmap, long width, long height) {
    const int spread = DistanceMapSpread;
    const long outWidth = width + 2 * spread;
    const long outHeight = height + 2 * spread;
    const size_t count = static_cast<size_t>(outWidth * outHeight);
    std::vector<double> grid(count, 0.0);
    std::vector<double> gradX(count, 0.0);
    std::vector<double> gradY(count, 0.0);
    std::vector<double> outside(count, 0.0);
    std::vector<double> inside(count, 0.0);
    std::vector<int16_t> offX(count, 0);
    std::vector<int16_t> offY(count, 0);

    // The glyph sits in the middle, the spread on every side, so the cell
    // that the atlas reserves around it (half the padding each way) matches.
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            grid[size_t((y + spread) * outWidth + x + spread)] = bitmap[y * width + x] / 255.0;

    const int w = static_cast<int>(outWidth);
    const int h = static_cast<int>(outHeight);
    computeGradient(grid.data(), w, h, gradX.data(), gradY.data());
    distanceTransform(grid.data(), gradX.data(), gradY.data(), w, h, offX.data(), offY.data(), outside.data());
    // Antialiased edge pixels can come out slightly below zero; they count as lying on the edge.
    for (double& d : outside)
        if (d < 0.0) d = 0.0;

    // Inverting the coverage swaps inside and outside for the second pass. The gradients are
    // cleared and computed again so that nothing from the first pass carries over.
    for (double& v : grid) v = 1.0 - v;
    std::fill(gradX.begin(), gradX.end(), 0.0);
    std::fill(gradY.begin(), gradY.end(), 0.0);
    computeGradient(grid.data(), w, h, gradX.data(), gradY.data());
    distanceTransform(grid.data(), gradX.data(), gradY.data(), w, h, offX.data(), offY.data(), inside.data());
    for (double& d : inside)
        if (d < 0.0) d = 0.0;

    std::vector<unsigned char> out(count, 0);
    for (size_t i = 0; i < count; ++i) {
        // The edge gives 128, two pixels outside gives 96 and two pixels inside gives 160. From 8
        // pixels outside the value is 0, and just under 8 pixels inside it reaches 255.
        double value = 128.0 - (outside[i] - inside[i]) * 16.0;
        if (value < 0.0) value = 0.0;
        if (value > 255.0) value = 255.0;
        out[i] = static_cast<unsigned char>(value);
    }
    return out;
}

// Takes a bitmap as getGlyphBitmap lays it out and picks the copy loop by the font's mode, so dest
// must have the matching number of bytes per pixel. Clipping is done pixel by pixel, which makes
// negative and overhanging positions valid.
void FontFreeType::renderGlyphAt(unsigned char* dest, int posX, int posY, unsigned char* bitmap, long bitmapWidth,
                                 long bitmapHeight) {
    if (!dest || !bitmap || bitmapWidth <= 0 || bitmapHeight <= 0) return;
    const long page = FontAtlas::CacheTextureWidth;
    const long pageRows = FontAtlas::CacheTextureHeight;

    if (_distanceFieldEnabled) {
        // The position is the corner of the widened map, so the glyph's own pixels start 3 to the
        // right and 3 down from it.
        const std::vector<unsigned char> map = buildDistanceMap(bitmap, bitmapWidth, bitmapHeight);
        const long w = bitmapWidth + 2 * DistanceMapSpread;
        const long h = bitmapHeight + 2 * DistanceMapSpread;
        for (long r = 0; r < h; ++r) {
            const long row = posY + r;
            if (row < 0 || row >= pageRows) continue;
            for (long c = 0; c < w; ++c) {
                const long col = posX + c;
                if (col < 0 || col >= page) continue;
                dest[row * page + col] = map[size_t(r * w + c)];
            }
        }
        return;
    }
    if (_outlineSize > 0.0f) {
        for (long r = 0; r < bitmapHeight; ++r) {
            const long row = posY + r;
            if (row < 0 || row >= pageRows) continue;
            for (long c = 0; c < bitmapWidth; ++c) {
                const long col = posX + c;
                if (col < 0 || col >= page) continue;
                // Pixel offsets are doubled for the two channels: on a page 512 wide, row 2 and
                // column 5 start at byte 2058.
                const long at = (row * page + col) * 2;
                const long from = (r * bitmapWidth + c) * 2;
                dest[at] = bitmap[from];
                dest[at + 1] = bitmap[from + 1];
            }
        }
        return;
    }
    for (long r = 0; r < bitmapHeight; ++r) {
        const long row = posY + r;
        if (row < 0 || row >= pageRows) continue;
        for (long c = 0; c < bitmapWidth; ++c) {
            const long col = posX + c;
            if (col < 0 || col >= page) continue;
            dest[row * page + col] = bitmap[r * bitmapWidth + c];
        }
    }
}

// The first call creates the atlas, fills it with the chosen glyphs and gives up the reference
// that create returned. Later calls return the stored atlas before reaching release, so that
// reference is given up once.
FontAtlas* FontFreeType::createFontAtlas() {
    if (_fontAtlas) return _fontAtlas;
    _fontAtlas = new (std::nothrow) FontAtlas(*this);
    if (_fontAtlas && _usedGlyphs != GlyphCollection::DYNAMIC) {
        const std::u16string glyphs = fontFreeTypeGlyphString(_usedGlyphs, _customGlyphs);
        if (!glyphs.empty()) _fontAtlas->prepareLetterDefinitions(glyphs);
    }
    // Copied to a local because release may destroy this font, after which the member can no
    // longer be read.
    FontAtlas* atlas = _fontAtlas;
    // The atlas holds the font now; without one the font goes.
    release();
    return atlas;
}

}  // namespace mosaic
