/*
 * Packs glyphs into fixed-size pages row by row and records where each character went.
 * prepareLetterDefinitions drives the work: it collects the unknown characters of a text,
 * translates them to the font's codes, renders each bitmap into one CPU page buffer and uploads
 * the changed rows to the current page's texture. That buffer is reused for each page, so a full
 * page has to be uploaded before openNewPage clears it. The pen position and row height persist
 * between calls, and later texts continue where the last one stopped. Purging resets this state
 * and tells listeners through two events.
 */
#include "engine/scene/FontAtlas.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/FontAtlasPool.h"
#include "engine/scene/FontFreeType.h"

namespace mosaic {

const int FontAtlas::CacheTextureWidth = 512;
const int FontAtlas::CacheTextureHeight = 512;
const char* const FontAtlas::CMD_PURGE_FONTATLAS = "__cc_PURGE_FONTATLAS";
const char* const FontAtlas::CMD_RESET_FONTATLAS = "__cc_RESET_FONTATLAS";

namespace {

constexpr uint32_t kFontAtlasEncodingUnicode = 0x756E6963u;  // 'unic'
constexpr uint32_t kFontAtlasEncodingGB2312 = 0x67622020u;   // 'gb  '
// iconv_open reports failure with this value, not with null, so a null _iconv can mean that no
// converter was opened yet.
const iconv_t kFontAtlasIconvFailed = reinterpret_cast<iconv_t>(-1);

// Pixels per point, used to turn page positions into points; 1 without a director.
float fontAtlasContentScale() {
    Director* director = Director::peekInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

}  // namespace

// Only a FreeType font gets metrics, a page buffer and a first page here. For other fonts the
// atlas stays empty, with line height 0, until textures and definitions are added from outside.
FontAtlas::FontAtlas(Font& font) : _font(&font) {
    _font->retain();
    _fontFreeType = dynamic_cast<FontFreeType*>(&font);
    if (!_fontFreeType) return;

    _lineHeight = static_cast<float>(_font->getFontMaxHeight());
    _fontAscender = _fontFreeType->getFontAscender();
    _letterEdgeExtend = 2;
    _letterPadding = _fontFreeType->isDistanceFieldEnabled() ? 2 * FontFreeType::DistanceMapSpread : 0;

    _currentPageDataSize = CacheTextureWidth * CacheTextureHeight;
    const float outline = _fontFreeType->getOutlineSize();
    // An outline widens the line on both sides, so a size of 2 adds 4 pixels. It also needs two
    // bytes per pixel, which doubles the page buffer from 262144 to 524288 bytes.
    if (outline > 0.0f) {
        _lineHeight += 2 * outline;
        _currentPageDataSize *= 2;
        _twoBytesPerPixel = true;
    }
    // Has to come before makePageTexture, which uploads this buffer and picks its format from
    // _twoBytesPerPixel.
    _currentPageData.assign(static_cast<size_t>(_currentPageDataSize), 0);

    if (Texture2D* texture = makePageTexture()) {
        addTexture(texture, 0);
        // addTexture took its own reference; dropping the creator's leaves the map as the owner.
        texture->release();
    }
}

FontAtlas::~FontAtlas() {
    if (_font) _font->release();
    releaseTextures();
    // Neither null nor the failure value is a converter that can be closed.
    if (_iconv && _iconv != kFontAtlasIconvFailed) iconv_close(_iconv);
}

// Creates a texture from the whole page buffer, which callers zero beforehand so that a new page
// starts blank. The caller owns the returned reference; null means the allocation failed.
Texture2D* FontAtlas::makePageTexture() {
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    const auto format = _twoBytesPerPixel ? Texture2D::PixelFormat::AI88 : Texture2D::PixelFormat::A8;
    texture->initWithData(_currentPageData.data(), static_cast<ssize_t>(_currentPageData.size()), format,
                          CacheTextureWidth, CacheTextureHeight, Size(float(CacheTextureWidth), float(CacheTextureHeight)));
    return texture;
}

void FontAtlas::addTexture(Texture2D* texture, int slot) {
    if (!texture) return;
    // Retained before the old entry is released, so putting a texture into the slot it already
    // occupies does not destroy it.
    texture->retain();
    auto it = _atlasTextures.find(slot);
    if (it != _atlasTextures.end()) {
        it->second->release();
        it->second = texture;
        return;
    }
    _atlasTextures[slot] = texture;
}

Texture2D* FontAtlas::getTexture(int slot) const {
    auto it = _atlasTextures.find(slot);
    return it == _atlasTextures.end() ? nullptr : it->second;
}

void FontAtlas::addLetterDefinition(char32_t character, const LetterDefinition& letterDefinition) {
    _letterDefinitions[character] = letterDefinition;
}

bool FontAtlas::getLetterDefinition(char32_t character, LetterDefinition& letterDefinition) const {
    auto it = _letterDefinitions.find(character);
    if (it == _letterDefinitions.end()) return false;
    letterDefinition = it->second;
    // The copy is made even for an invalid definition, so a false result does not mean the output
    // was left untouched.
    return letterDefinition.validDefinition;
}

void FontAtlas::scaleLetterDefinitions(float scaleFactor) {
    for (auto& entry : _letterDefinitions) {
        LetterDefinition& d = entry.second;
        d.width *= scaleFactor;
        d.height *= scaleFactor;
        d.offsetX *= scaleFactor;
        d.offsetY *= scaleFactor;
        // The fraction is lost: an advance of 7 scaled by 0.5 becomes 3, and scaling back by 2
        // gives 6.
        d.xAdvance = static_cast<int>(d.xAdvance * scaleFactor);
    }
}

// Definitions stay behind, and characters that have one are not rendered again. purgeTextures
// therefore clears them as well.
void FontAtlas::releaseTextures() {
    for (auto& entry : _atlasTextures) entry.second->release();
    _atlasTextures.clear();
}

void FontAtlas::purgeTextures() {
    if (!_fontFreeType) return;
    // The labels return their references while the purge event runs; keep
    // the atlas alive until both events are done.
    retain();
    releaseTextures();
    // Back to the top-left corner of page 0. No texture is made here; prepareLetterDefinitions
    // creates one if this atlas is used again.
    _currLineHeight = 0;
    _currentPage = 0;
    _currentPageOrigX = 0.0f;
    _currentPageOrigY = 0.0f;
    _letterDefinitions.clear();
    std::fill(_currentPageData.begin(), _currentPageData.end(), 0);

    Director* director = Director::peekInstance();
    EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (dispatcher) dispatcher->dispatchCustomEvent(CMD_PURGE_FONTATLAS, this);
    // The labels' reset listeners ask the pool for this font again: they must
    // get a fresh atlas, not this emptied one.
    FontAtlasPool::unregisterFontAtlas(this);
    if (dispatcher) dispatcher->dispatchCustomEvent(CMD_RESET_FONTATLAS, this);
    release();
}

// Appends one pair per character, in order: the character and its GB2312 code as high byte times
// 256 plus low byte. U+4E2D converts to the bytes D6 D0, giving 0xD6D0. Without a working
// converter, characters from 256 up get code 0.
void FontAtlas::mapCodesToGB2312(const std::u32string& characters,
                                 std::vector<std::pair<char32_t, char32_t>>& out) {
    bool converterReady = false;
    if (_fontFreeType && _fontFreeType->getEncoding() == kFontAtlasEncodingGB2312) {
        // Opened on first need and kept for later texts. A failed open is kept too, and being
        // non-null it is not tried again.
        if (!_iconv) _iconv = iconv_open("GB2312", "UTF-16LE");
        converterReady = _iconv != kFontAtlasIconvFailed;
    }
    // Each character is converted on its own: converting the text in one go
    // lets a Latin-1 letter that GB2312 writes in two bytes shift the codes
    // of every later character, and an unencodable one stop the conversion
    // for all that follow.
    for (char32_t ch : characters) {
        if (ch < 256) {
            out.emplace_back(ch, ch);
            continue;
        }
        unsigned char code[4] = {0, 0, 0, 0};
        // GB2312 has no character past the basic plane.
        if (converterReady && ch <= 0xFFFF) {
            // Low byte first, to match the UTF-16LE the converter was opened with.
            char input[2] = {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
            char* in = input;
            size_t inLeft = sizeof(input);
            char* outPtr = reinterpret_cast<char*>(code);
            size_t outLeft = sizeof(code);
            // Puts the converter back into its initial state, so a failed conversion cannot affect
            // this character.
            iconv(_iconv, nullptr, nullptr, nullptr, nullptr);
            const size_t result = iconv(_iconv, &in, &inLeft, &outPtr, &outLeft);
            // Only a complete two-byte code names a glyph; anything else is 0.
            if (result == static_cast<size_t>(-1) || sizeof(code) - outLeft != 2) code[0] = code[1] = 0;
        }
        out.emplace_back(ch, static_cast<char32_t>(code[0] * 256u + code[1]));
    }
}

// Skips characters that already have a definition and repeats within the text, so "abca" on an
// empty atlas gives a, b, c. An encoding other than the two handled here yields an empty list, and
// nothing is rendered.
std::vector<std::pair<char32_t, char32_t>> FontAtlas::collectNewCharacters(
    const std::u16string& text) {
    std::u32string newChars;
    std::unordered_set<char32_t> seen;
    for (size_t at = 0; at < text.size();) {
        // Advances at past the code point it read, which is why the loop has no increment of its
        // own.
        const char32_t ch = StringUtils::codePointAt(text, at);
        if (_letterDefinitions.count(ch) || seen.count(ch)) continue;
        seen.insert(ch);
        newChars.push_back(ch);
    }
    std::vector<std::pair<char32_t, char32_t>> codes;
    if (newChars.empty() || !_fontFreeType) return codes;
    const uint32_t encoding = _fontFreeType->getEncoding();
    if (encoding == kFontAtlasEncodingUnicode) {
        for (char32_t ch : newChars) codes.emplace_back(ch, ch);
    } else if (encoding == kFontAtlasEncodingGB2312) {
        mapCodesToGB2312(newChars, codes);
    }
    return codes;
}

// Sends full-width rows of the page buffer to the current page's texture. The range is cut to the
// page: start 500 with 40 rows uploads 12. An empty range or a missing texture uploads nothing and
// is not counted.
void FontAtlas::uploadPageRows(int startY, int rows) {
    Texture2D* page = getTexture(_currentPage);
    if (!page) return;
    startY = std::max(0, std::min(startY, CacheTextureHeight));
    rows = std::min(rows, CacheTextureHeight - startY);
    if (rows <= 0) return;
    const size_t bytesPerPixel = _twoBytesPerPixel ? 2 : 1;
    // Rows are contiguous, so the offset is whole rows: row 100 at two bytes per pixel begins at
    // byte 102400.
    const unsigned char* data = _currentPageData.data() + size_t(startY) * CacheTextureWidth * bytesPerPixel;
    page->updateWithData(data, 0, startY, CacheTextureWidth, rows);
    ++_uploadCount;
}

// Discards the buffer's pixels, so the rows drawn since the last upload have to be sent first. The
// index moves on before the texture is stored, leaving the finished page in its own slot.
void FontAtlas::openNewPage() {
    std::fill(_currentPageData.begin(), _currentPageData.end(), 0);
    _currentPage++;
    _currentPageOrigX = 0.0f;
    _currentPageOrigY = 0.0f;
    _currLineHeight = 0;
    if (Texture2D* texture = makePageTexture()) {
        texture->setAntiAliasTexParameters();
        addTexture(texture, _currentPage);
        texture->release();
    }
}

bool FontAtlas::prepareLetterDefinitions(const std::u16string& utf16Text) {
    if (!_fontFreeType) return false;
    const std::vector<std::pair<char32_t, char32_t>> codes = collectNewCharacters(utf16Text);
    if (codes.empty()) return false;

    // A purge drops the pages; a later use starts a fresh first page.
    if (!getTexture(_currentPage)) {
        std::fill(_currentPageData.begin(), _currentPageData.end(), 0);
        if (Texture2D* texture = makePageTexture()) {
            addTexture(texture, _currentPage);
            texture->release();
        }
    }

    const int halfPadding = _letterPadding / 2;
    const int halfExtend = _letterEdgeExtend / 2;
    const float scale = fontAtlasContentScale();
    const int pad = _letterPadding + _letterEdgeExtend;
    // First row not uploaded yet. It begins at the top of the current row, not below it, because
    // new glyphs may still be added to that row.
    int startY = static_cast<int>(_currentPageOrigY);

    long bitmapWidth = 0;
    long bitmapHeight = 0;
    Rect rect;
    int xAdvance = 0;
    for (const auto& code : codes) {
        LetterDefinition def;
        unsigned char* bitmap = _fontFreeType->getGlyphBitmap(code.second, bitmapWidth, bitmapHeight, rect, xAdvance);
        if (bitmap && bitmapWidth > 0 && bitmapHeight > 0) {
            def.validDefinition = true;
            def.width = rect.size.width + pad;
            def.height = rect.size.height + pad;
            def.offsetX = rect.origin.x + halfPadding + halfExtend;
            def.offsetY = _fontAscender + rect.origin.y - halfPadding - halfExtend;

            const int cellHeight = static_cast<int>(bitmapHeight) + pad;
            // The cell does not fit beside its neighbours: at x 500 a width of 20 would end at
            // 520, past 512, so a new row starts below the tallest cell of this one.
            if (_currentPageOrigX + def.width > CacheTextureWidth) {
                _currentPageOrigY += _currLineHeight;
                _currLineHeight = 0;
                _currentPageOrigX = 0.0f;
                // Tested with the font's line height, before this glyph's own height is
                // considered. With line height 30 and pad 2, a row at 470 stays on the page and
                // one at 480 moves to the next.
                if (_currentPageOrigY + _lineHeight + pad >= CacheTextureHeight) {
                    uploadPageRows(startY, CacheTextureHeight - startY);
                    startY = 0;
                    openNewPage();
                }
            }
            // A cell taller than what is left of the page (a glyph higher
            // than the font's line height) goes to a new page too, so that
            // no glyph is cut by the page's bottom edge.
            if (_currentPageOrigY > 0.0f && _currentPageOrigY + cellHeight > CacheTextureHeight) {
                uploadPageRows(startY, CacheTextureHeight - startY);
                startY = 0;
                openNewPage();
            }
            // The row is as tall as its tallest cell, so the next row cannot overlap it.
            if (cellHeight > _currLineHeight) _currLineHeight = cellHeight;

            // The inset by half the edge extension keeps the bitmap off the cell's border.
            _fontFreeType->renderGlyphAt(_currentPageData.data(), static_cast<int>(_currentPageOrigX) + halfExtend,
                                         static_cast<int>(_currentPageOrigY) + halfExtend, bitmap, bitmapWidth,
                                         bitmapHeight);

            // Read only after the wrapping above, which may have changed both the position and the
            // page.
            def.U = _currentPageOrigX;
            def.V = _currentPageOrigY;
            def.textureID = _currentPage;
            def.xAdvance = xAdvance;
            // One spare pixel separates neighbouring cells. This uses the width in pixels, so it
            // has to precede the division below.
            _currentPageOrigX += def.width + 1;

            // Cell geometry is stored in points, while offsets and advance stay in pixels. At
            // scale 2, a cell at x 100 of width 22 is stored as U 50, width 11, and the next cell
            // starts at pixel 123.
            def.width /= scale;
            def.height /= scale;
            def.U /= scale;
            def.V /= scale;
        } else {
            // Without a bitmap, a character such as a space still counts as valid if it moves the
            // pen.
            def.validDefinition = xAdvance != 0;
            def.xAdvance = xAdvance;
            _currentPageOrigX += 1;
        }
        // Keyed by the character, not by the font's code. Invalid definitions are stored too, so a
        // character the font lacks is not looked up again for each text.
        _letterDefinitions[code.first] = def;
    }

    // Covers everything from the first pending row to the bottom of the current one: with startY
    // 60, the last row at 90 and its height 30, 60 rows are sent.
    uploadPageRows(startY, static_cast<int>(_currentPageOrigY) - startY + _currLineHeight);
    return true;
}

}  // namespace mosaic
