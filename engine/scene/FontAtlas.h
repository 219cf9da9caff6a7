#pragma once

#include <iconv.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Ref.h"

namespace mosaic {

class Font;
class FontFreeType;
class Texture2D;

// Where one character's glyph lies in its atlas page and how it is placed.
struct LetterDefinition {
    // Top-left corner of the glyph cell in its page, points.
    float U = 0.0f;
    float V = 0.0f;
    // Cell size, points.
    float width = 0.0f;
    float height = 0.0f;
    // Cell top-left relative to the pen and the line top, pixels of the font.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // Page index.
    int textureID = 0;
    bool validDefinition = false;
    // Pen advance, pixels.
    int xAdvance = 0;
};

// The glyph store of one font at one size and style: page textures and one
// letter definition per character (a code point, of any plane). TrueType
// atlases render glyphs on demand into 512 x 512 pages; bitmap fonts fill
// their pages (one slot each) and char-map fonts their single page, with the
// definitions, when they create the atlas.
class FontAtlas : public Ref {
public:
    static const int CacheTextureWidth;
    static const int CacheTextureHeight;
    static const char* const CMD_PURGE_FONTATLAS;
    static const char* const CMD_RESET_FONTATLAS;

    explicit FontAtlas(Font& font);
    ~FontAtlas() override;

    using LetterDefinitions = std::unordered_map<char32_t, LetterDefinition>;

    void addLetterDefinition(char32_t character, const LetterDefinition& letterDefinition);
    // False when the character is unknown; else copies it out and answers
    // whether it is valid.
    bool getLetterDefinition(char32_t character, LetterDefinition& letterDefinition) const;
    LetterDefinitions& getLetterDefinitions() { return _letterDefinitions; }
    const LetterDefinitions& getLetterDefinitions() const { return _letterDefinitions; }

    // Renders the characters of the text that the atlas does not know yet.
    // False without a TrueType font or when nothing is new.
    bool prepareLetterDefinitions(const std::u16string& utf16String);

    void addTexture(Texture2D* texture, int slot);
    Texture2D* getTexture(int slot) const;
    const std::unordered_map<ssize_t, Texture2D*>& getTextures() const { return _atlasTextures; }

    float getLineHeight() const { return _lineHeight; }
    void setLineHeight(float newHeight) { _lineHeight = newHeight; }
    Font* getFont() const { return _font; }

    // Multiplies sizes and offsets (u, v stay) and truncates the advances.
    void scaleLetterDefinitions(float scaleFactor);

    // TrueType atlases only: drops every page and definition, then tells the
    // labels ("__cc_PURGE_FONTATLAS", then "__cc_RESET_FONTATLAS") so they
    // take a fresh atlas.
    void purgeTextures();
    void releaseTextures();

    // The page being filled and where the next glyph goes (pixels).
    int getCurrentPage() const { return _currentPage; }
    float getCurrentPageOriginX() const { return _currentPageOrigX; }
    float getCurrentPageOriginY() const { return _currentPageOrigY; }
    int getLetterPadding() const { return _letterPadding; }
    // Times a page's pixels were sent to GL (tests and diagnostics).
    unsigned long getUploadCount() const { return _uploadCount; }

protected:
    // New characters (code points) of the text in text order, each with the
    // font's code.
    std::vector<std::pair<char32_t, char32_t>> collectNewCharacters(const std::u16string& text);
    void mapCodesToGB2312(const std::u32string& characters,
                          std::vector<std::pair<char32_t, char32_t>>& out);
    Texture2D* makePageTexture();
    void uploadPageRows(int startY, int rows);
    void openNewPage();

    std::unordered_map<ssize_t, Texture2D*> _atlasTextures;
    LetterDefinitions _letterDefinitions;
    float _lineHeight = 0.0f;
    Font* _font = nullptr;
    FontFreeType* _fontFreeType = nullptr;
    iconv_t _iconv = nullptr;

    int _currentPage = 0;
    std::vector<unsigned char> _currentPageData;
    int _currentPageDataSize = 0;
    float _currentPageOrigX = 0.0f;
    float _currentPageOrigY = 0.0f;
    int _letterPadding = 0;
    int _letterEdgeExtend = 0;
    int _fontAscender = 0;
    int _currLineHeight = 0;
    bool _twoBytesPerPixel = false;
    unsigned long _uploadCount = 0;
};

}  // namespace mosaic
