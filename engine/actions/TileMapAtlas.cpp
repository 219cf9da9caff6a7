/*
 * Draws a tile map read from a TGA image, giving a quad to each cell whose red byte is not 0.
 * Initialisation loads the image, counts those cells, sizes the atlas by that count and then fills
 * the quads. The fill also records which quad belongs to which cell, and setTile depends on that
 * record to change one quad in place. The image, the count and the record are shared state that
 * must describe the same map.
 */
#include "engine/actions/TileMapAtlas.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "engine/foundation/Data.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/TgaImage.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace mosaic {

namespace {

// The fixed TGA header fills bytes 0 to 17, so data of at least this size has the depth and
// dimension bytes read below.
constexpr ssize_t kTileMapAtlasTgaHeaderSize = 18;

int tileMapAtlasBytesPerPixel(const TgaImage* image) { return image->pixelDepth / 8; }

// Only true-colour pixels hold a red, green and blue byte each.
bool tileMapAtlasUsable(const TgaImage* image) {
    return image && image->imageData && image->width > 0 && image->height > 0 &&
           (image->pixelDepth == 24 || image->pixelDepth == 32);
}

// The comma keeps cells apart: (1, 23) gives "1,23" and (12, 3) gives "12,3".
std::string tileMapAtlasCellKey(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

TileMapAtlas* TileMapAtlas::create(const std::string& tile, const std::string& mapFile, int tileWidth,
                                   int tileHeight) {
    return initAutoreleased(new (std::nothrow) TileMapAtlas(), [&](TileMapAtlas& made) {
        return made.initWithTileFile(tile, mapFile, tileWidth, tileHeight);
    });
}

TileMapAtlas::TileMapAtlas() = default;

TileMapAtlas::~TileMapAtlas() { tgaDestroy(_TGAInfo); }

TgaImage* TileMapAtlas::readMapImage(const unsigned char* data, ssize_t size) {
    if (!data || size < kTileMapAtlasTgaHeaderSize) return nullptr;
    // Refused from the header, before the pixels are allocated: a few bytes
    // of run-length data can claim a 32767 × 32767 image.
    const int depth = data[16];
    // The sizes are little-endian: bytes 64 and 1 give 64 + 256 = 320. A value above 32767 turns
    // negative in the signed cast and is refused below.
    const long long width = int16_t(uint16_t(data[12]) | (uint16_t(data[13]) << 8));
    const long long height = int16_t(uint16_t(data[14]) | (uint16_t(data[15]) << 8));
    if (depth != 24 && depth != 32) return nullptr;
    // 1024 × 1024 is exactly the limit of 1048576 cells; 1025 × 1024 is over it.
    if (width <= 0 || height <= 0 || width * height > kMaxCells) return nullptr;
    TgaImage* image = tgaLoadBuffer(data, static_cast<long>(size));
    if (!image) return nullptr;
    // A good header does not prove that the pixels could be read, so the loader's status and the
    // loaded image are checked too.
    if (image->status != TGA_OK || !tileMapAtlasUsable(image)) {
        tgaDestroy(image);
        return nullptr;
    }
    return image;
}

int TileMapAtlas::countTiles(const TgaImage* image) {
    if (!tileMapAtlasUsable(image)) return 0;
    const int bpp = tileMapAtlasBytesPerPixel(image);
    const size_t cells = size_t(image->width) * size_t(image->height);
    int count = 0;
    for (size_t i = 0; i < cells; ++i) {
        // Steps a whole pixel at a time and looks at its first byte only, the one that
        // updateAtlasValues tests, so both agree on which cells are drawn.
        if (image->imageData[i * size_t(bpp)] != 0) ++count;
    }
    return count;
}

void TileMapAtlas::setTGAInfo(TgaImage* TGAInfo) {
    // Setting the held image again must do nothing, or it would be freed while still in use.
    if (TGAInfo == _TGAInfo) return;
    tgaDestroy(_TGAInfo);
    _TGAInfo = TGAInfo;
}

void TileMapAtlas::loadTGAfile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    if (!files) return;
    const Data data = files->getDataFromFile(files->fullPathForLoading(file));
    // An unreadable file gives null here, which also drops the image held before; initWithTileFile
    // tests for that.
    setTGAInfo(readMapImage(data.getBytes(), data.getSize()));
}

void TileMapAtlas::calculateItemsToRender() { _itemsToRender = countTiles(_TGAInfo); }

// The order matters: the count comes from the loaded image, the atlas is created for that count,
// and the quads can be filled only once the atlas and _itemsPerRow are set.
bool TileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                    int tileHeight) {
    loadTGAfile(mapFile);
    if (!_TGAInfo) return false;
    calculateItemsToRender();
    if (!AtlasNode::initWithTileFile(tile, tileWidth, tileHeight, _itemsToRender)) return false;
    // An item wider than the sheet leaves no column to pick from.
    if (_itemsPerRow <= 0) return false;
    updateAtlasValues();
    setContentSize(Size(float(_TGAInfo->width) * float(_itemWidth), float(_TGAInfo->height) * float(_itemHeight)));
    return true;
}

// Fractions are dropped: (2.7, 1.2) in a 24-bit map 10 wide is cell (2, 1), at byte (2 + 1 × 10) ×
// 3 = 36. The range checks come before the casts, since converting a negative, huge or NaN float
// to size_t is undefined.
ssize_t TileMapAtlas::pixelOffset(const Vec2& position) const {
    if (!tileMapAtlasUsable(_TGAInfo)) return -1;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return -1;
    if (position.x < 0.0f || position.y < 0.0f) return -1;
    if (position.x >= float(_TGAInfo->width) || position.y >= float(_TGAInfo->height)) return -1;
    const size_t x = static_cast<size_t>(position.x);
    const size_t y = static_cast<size_t>(position.y);
    return static_cast<ssize_t>((x + y * size_t(_TGAInfo->width)) * size_t(tileMapAtlasBytesPerPixel(_TGAInfo)));
}

Color3B TileMapAtlas::getTileAt(const Vec2& position) const {
    const ssize_t at = pixelOffset(position);
    if (at < 0) return Color3B(0, 0, 0);
    const unsigned char* p = _TGAInfo->imageData + at;
    return Color3B(p[0], p[1], p[2]);
}

void TileMapAtlas::setTile(const Color3B& tile, const Vec2& position) {
    const ssize_t at = pixelOffset(position);
    if (at < 0) return;
    unsigned char* p = _TGAInfo->imageData + at;
    // Only a drawn cell (current red not 0) has a quad to change; the new
    // value may be any item, item 0 included.
    if (p[0] == 0) return;
    // The image is changed along with the quad, so getTileAt reports the new value.
    p[0] = tile.r;
    p[1] = tile.g;
    p[2] = tile.b;
    // Whole numbers are needed to form the key stored by updateAtlasValues and to place the quad
    // on its cell.
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    auto it = _posToAtlasIndex.find(tileMapAtlasCellKey(x, y));
    if (it == _posToAtlasIndex.end()) return;
    updateAtlasValueAt(Vec2(float(x), float(y)), tile, it->second.asInt());
}

// Frees the image and the cell record but leaves the quads alone, so what was built stays in the
// atlas.
void TileMapAtlas::releaseMap() {
    tgaDestroy(_TGAInfo);
    _TGAInfo = nullptr;
    _posToAtlasIndex.clear();
}

// Writes the complete quad at index: which item it shows, where it stands and its colour. An index
// outside the atlas capacity is ignored.
void TileMapAtlas::updateAtlasValueAt(const Vec2& pos, const Color3B& value, int index) {
    if (!_textureAtlas || index < 0 || index >= _textureAtlas->getCapacity() || _itemsPerRow <= 0) return;
    Texture2D* texture = _textureAtlas->getTexture();
    if (!texture) return;
    V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
    if (!quads) return;
    V3F_C4B_T2F_Quad& quad = quads[index];

    const int x = static_cast<int>(pos.x);
    const int y = static_cast<int>(pos.y);
    // Items are numbered along each row of the sheet: with 4 per row, red 10 is column 2, row 2.
    // If items are 16 pixels wide on a sheet 64 wide, that column spans 0.5 to 0.75.
    const int column = value.r % _itemsPerRow;
    const int row = value.r / _itemsPerRow;

    const float textureWide = float(texture->getPixelsWide());
    const float textureHigh = float(texture->getPixelsHigh());
    // Texture coordinates are worked out in pixels, so the item size is scaled here; the vertices
    // below use it unscaled.
    const float scale = _director ? _director->getContentScaleFactor() : 1.0f;
    const float itemWidthInPixels = float(_itemWidth) * scale;
    const float itemHeightInPixels = float(_itemHeight) * scale;

    const float left = float(column) * itemWidthInPixels / textureWide;
    const float right = left + itemWidthInPixels / textureWide;
    const float top = float(row) * itemHeightInPixels / textureHigh;
    const float bottom = top + itemHeightInPixels / textureHigh;

    quad.tl.texCoords = Tex2F(left, top);
    quad.tr.texCoords = Tex2F(right, top);
    quad.bl.texCoords = Tex2F(left, bottom);
    quad.br.texCoords = Tex2F(right, bottom);

    const float w = float(_itemWidth);
    const float h = float(_itemHeight);
    // Vertex y grows upwards while the texture row grows downwards, so the top corners take the
    // larger y and the smaller texture coordinate.
    quad.bl.vertices = Vec3(float(x) * w, float(y) * h, 0.0f);
    quad.br.vertices = Vec3(float(x) * w + w, float(y) * h, 0.0f);
    quad.tl.vertices = Vec3(float(x) * w, float(y) * h + h, 0.0f);
    quad.tr.vertices = Vec3(float(x) * w + w, float(y) * h + h, 0.0f);

    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    quad.tl.colors = color;
    quad.tr.colors = color;
    quad.bl.colors = color;
    quad.br.colors = color;

    _textureAtlas->setDirty(true);
    const ssize_t totalQuads = _textureAtlas->getTotalQuads();
    // The quad count only grows: writing index 4 with 4 quads adds one, while rewriting index 2
    // adds none.
    if (index + 1 > totalQuads) _textureAtlas->increaseTotalQuadsWith(index + 1 - totalQuads);
}

void TileMapAtlas::updateAtlasValues() {
    if (!tileMapAtlasUsable(_TGAInfo)) return;
    const int bpp = tileMapAtlasBytesPerPixel(_TGAInfo);
    int total = 0;
    for (int x = 0; x < _TGAInfo->width; ++x) {
        for (int y = 0; y < _TGAInfo->height; ++y) {
            // Keeps the indices within the count the atlas was created for.
            if (total >= _itemsToRender) return;
            const unsigned char* p = _TGAInfo->imageData + (size_t(x) + size_t(y) * size_t(_TGAInfo->width)) * size_t(bpp);
            if (p[0] == 0) continue;
            updateAtlasValueAt(Vec2(float(x), float(y)), Color3B(p[0], p[1], p[2]), total);
            // Quads are numbered column by column over drawn cells only, so an index cannot be
            // worked out from the position and has to be stored.
            _posToAtlasIndex[tileMapAtlasCellKey(x, y)] = Value(total);
            ++total;
        }
    }
}

}  // namespace mosaic
