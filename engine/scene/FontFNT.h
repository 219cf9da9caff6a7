#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/Font.h"

namespace mosaic {

class Texture2D;

// One character of a bitmap font.
struct BMFontCharDef {
    unsigned int charID = 0;
    // In the page image, pixels.
    Rect rect;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
    // The id of the page image the glyph lies in.
    unsigned int page = 0;
};

// What a ".fnt" file (text form, or binary form beginning with "BMF") says:
// characters (each on its page), kerning pairs, line height, padding, font
// size and the page images by id. Configurations are cached by path until
// purgeCache.
class BMFontConfiguration : public Ref {
public:
    // The cached configuration of the file, else a new one (cached on success).
    static BMFontConfiguration* loadCached(const std::string& fntFile);
    static void purgeCache();
    // Autoreleased; null when the file is missing, empty or malformed.
    static BMFontConfiguration* create(const std::string& fntFile);

    BMFontConfiguration();
    ~BMFontConfiguration() override;

    bool initWithFNTfile(const std::string& fntFile);
    std::string getDescription() const;

    std::unordered_map<unsigned int, BMFontCharDef>& getFontDefDictionary() { return _fontDefDictionary; }
    const std::unordered_map<unsigned int, BMFontCharDef>& getFontDefDictionary() const { return _fontDefDictionary; }
    // Key: kerningKey(first, second).
    const std::unordered_map<uint64_t, int>& getKerningDictionary() const {
        return _kerningDictionary;
    }
    const std::set<unsigned int>* getCharacterSet() const { return _characterSet.get(); }
    int getCommonHeight() const { return _commonHeight; }
    // The page images by page id, resolved beside the ".fnt" file.
    const std::map<unsigned int, std::string>& getPageFiles() const { return _pageFiles; }
    // The image of the first page (the lowest id); empty without pages.
    const std::string& getAtlasName() const;
    // Replaces the first page's image (page 0's when there is none).
    void setAtlasName(const std::string& atlasName);
    int getFontSize() const { return _fontSize; }
    int getPaddingLeft() const { return _paddingLeft; }
    int getPaddingTop() const { return _paddingTop; }
    int getPaddingRight() const { return _paddingRight; }
    int getPaddingBottom() const { return _paddingBottom; }

    // Both characters whole, whatever their plane.
    static uint64_t kerningKey(unsigned int first, unsigned int second) {
        return (static_cast<uint64_t>(first) << 32) | second;
    }

protected:
    // The character set read, or null when the file cannot be used.
    std::unique_ptr<std::set<unsigned int>> parseConfigFile(const std::string& controlFile);
    std::unique_ptr<std::set<unsigned int>> parseBinaryConfigFile(const unsigned char* data, size_t size,
                                                                  const std::string& controlFile);
    void parseInfoLine(const std::string& line);
    void parseCommonLine(const std::string& line);
    void parsePageLine(const std::string& line, const std::string& controlFile);
    // Page `id` is the image `name` beside the ".fnt" file; pages past
    // ContentLimits::kMaxBitmapFontPages are refused with a line.
    void addPage(unsigned int id, const std::string& name, const std::string& controlFile);
    bool parseCharLine(const std::string& line, BMFontCharDef& out);
    void parseKerningLine(const std::string& line);

    std::unordered_map<unsigned int, BMFontCharDef> _fontDefDictionary;
    int _commonHeight = 0;
    int _paddingLeft = 0;
    int _paddingTop = 0;
    int _paddingRight = 0;
    int _paddingBottom = 0;
    std::map<unsigned int, std::string> _pageFiles;
    bool _saidTooManyPages = false;
    std::unordered_map<uint64_t, int> _kerningDictionary;
    std::unique_ptr<std::set<unsigned int>> _characterSet;
    int _fontSize = 0;
};

// The font of bitmap-font labels: its page images and one letter definition
// per character of its configuration, each naming its page.
class FontFNT : public Font {
public:
    // Autoreleased; null when the configuration cannot be read or none of
    // its page images can be loaded. A page whose image cannot be loaded is
    // said in a line naming the font and the page; its glyphs keep their
    // advance but are not drawn.
    static FontFNT* create(const std::string& fntFilePath, const Vec2& imageOffset = Vec2::ZERO);

    FontAtlas* createFontAtlas() override;
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override;
    int getFontMaxHeight() const override { return 0; }

    void setFontSize(float fontSize) { _fontSize = fontSize; }
    int getOriginalFontSize() const;
    BMFontConfiguration* getConfiguration() const { return _configuration; }
    const Vec2& getImageOffset() const { return _imageOffset; }

protected:
    FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset);
    ~FontFNT() override;
    // Loads each page's image; false when none loads.
    bool loadPages(const std::string& fntFilePath);

    BMFontConfiguration* _configuration;
    // The loaded pages by page id (retained); a page missing here is one
    // whose image could not be loaded.
    std::map<unsigned int, Texture2D*> _pages;
    Vec2 _imageOffset;
    float _fontSize = 0.0f;
};

}  // namespace mosaic
