#pragma once

#include <string>

#include "engine/scene/Font.h"

namespace mosaic {

class Texture2D;

// The font of char-map labels: one texture cut into a grid of equal cells,
// one character per cell, numbered row by row from a first character code.
class FontCharMap : public Font {
public:
    // From a property list with "textureFilename" (relative to the list's
    // folder), "itemWidth", "itemHeight" and "firstChar". Null when the image
    // cannot be loaded or a cell size is not positive.
    static FontCharMap* create(const std::string& plistFile);
    static FontCharMap* create(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static FontCharMap* create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    FontAtlas* createFontAtlas() override;
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override {
        return nullptr;
    }
    int getFontMaxHeight() const override { return 0; }

    Texture2D* getTexture() const { return _texture; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getMapStartChar() const { return _mapStartChar; }

protected:
    FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
        : _texture(texture), _mapStartChar(startCharMap), _itemWidth(itemWidth), _itemHeight(itemHeight) {}
    ~FontCharMap() override;

    // Not retained: the texture cache keeps it.
    Texture2D* _texture;
    int _mapStartChar;
    int _itemWidth;
    int _itemHeight;
};

}  // namespace mosaic
