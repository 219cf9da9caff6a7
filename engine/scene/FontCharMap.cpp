/*
 * Cuts one texture into equal cells and turns each into a letter of a FontAtlas. The plist and
 * file overloads of create load the texture through the director's cache and end in the texture
 * overload, which checks the arguments and builds the font. createFontAtlas then walks the grid
 * and gives out consecutive character codes.
 */
#include "engine/scene/FontCharMap.h"

#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontAtlas.h"

namespace mosaic {

namespace {

// Null as well when there is no director or no texture cache, which makes create fail.
Texture2D* fontCharMapLoadTexture(const std::string& path) {
    Director* director = Director::peekInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    return cache ? cache->addImage(path) : nullptr;
}

float fontCharMapContentScale() {
    Director* director = Director::peekInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

}  // namespace

FontCharMap* FontCharMap::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForLoading(plistFile);
    ValueMap dict = files->getValueMapFromFile(fullPath);
    const std::string texturePath =
        files->fullPathForReference(dict["textureFilename"].asString(), plistFile);
    const int width = dict["itemWidth"].asInt();
    const int height = dict["itemHeight"].asInt();
    const int startChar = dict["firstChar"].asInt();
    // Checked before the image is loaded, so a bad cell size costs no loading.
    if (width <= 0 || height <= 0) return nullptr;

    Texture2D* texture = fontCharMapLoadTexture(texturePath);
    if (!texture) return nullptr;
    return create(texture, width, height, startChar);
}

FontCharMap* FontCharMap::create(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    if (itemWidth <= 0 || itemHeight <= 0) return nullptr;
    Texture2D* texture = fontCharMapLoadTexture(charMapFile);
    if (!texture) return nullptr;
    return create(texture, itemWidth, itemHeight, startCharMap);
}

FontCharMap* FontCharMap::create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    // Positive cell sizes are what createFontAtlas relies on when it divides by them.
    if (!texture || itemWidth <= 0 || itemHeight <= 0) return nullptr;
    auto* font = new (std::nothrow) FontCharMap(texture, itemWidth, itemHeight, startCharMap);
    if (!font) return nullptr;
    font->autorelease();
    return font;
}

FontCharMap::~FontCharMap() = default;

FontAtlas* FontCharMap::createFontAtlas() {
    // Given back should a letter find no memory.
    MadeRef<FontAtlas> atlas(new (std::nothrow) FontAtlas(*this));
    if (!atlas) return nullptr;

    // Whole cells only: a texture 130 pixels wide with 16-pixel cells has 8 columns, and the last
    // 2 pixels are unused.
    const int columns = _texture->getPixelsWide() / _itemWidth;
    const int rows = _texture->getPixelsHigh() / _itemHeight;
    const float scale = fontCharMapContentScale();
    atlas->setLineHeight(static_cast<float>(_itemHeight));

    LetterDefinition def;
    def.textureID = 0;
    def.offsetX = 0.0f;
    def.offsetY = 0.0f;
    def.validDefinition = true;
    // At scale 2 a 32-pixel cell is 16 wide here, while the advance and the line height stay in
    // pixels.
    def.width = _itemWidth / scale;
    def.height = _itemHeight / scale;
    def.xAdvance = _itemWidth;

    // With first code 32 and 8 columns, row 2, column 3 is 32 + 2 * 8 + 3 = 51.
    int charId = _mapStartChar;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            def.U = float(col * _itemWidth) / scale;
            def.V = float(row * _itemHeight) / scale;
            atlas->addLetterDefinition(static_cast<char16_t>(charId), def);
            ++charId;
        }
    }
    // Slot 0 is the textureID that every letter above carries.
    atlas->addTexture(_texture, 0);
    return atlas.release();
}

}  // namespace mosaic
