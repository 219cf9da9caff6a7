#pragma once

#include <sys/types.h>

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/AtlasNode.h"

namespace mosaic {

struct TgaImage;

// A tile map whose map is a small TGA image: one pixel per cell, the red
// component choosing the item of the tile sheet drawn there (0 = empty).
// Cell (x, y) is pixel x + y × image width of the loaded image, whose rows
// the TGA loader hands over bottom row first, so the map is drawn the way
// it looks: the quad of cell (x, y) sits at (x × item width, y × item height).
class TileMapAtlas : public AtlasNode {
public:
    // Larger maps are refused: every drawn cell costs a quad.
    static constexpr long long kMaxCells = 1LL << 20;

    static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int tileWidth,
                                int tileHeight);

    TileMapAtlas();
    ~TileMapAtlas() override;

    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    // The pixel at the cell; black for a cell outside the map or after
    // releaseMap.
    Color3B getTileAt(const Vec2& position) const;
    // Changes which item a drawn cell shows (any item, 0 included). Empty
    // cells (current red 0), cells outside the map and calls after
    // releaseMap are ignored.
    void setTile(const Color3B& tile, const Vec2& position);
    void releaseMap();
    void updateAtlasValues() override;

    TgaImage* getTGAInfo() const { return _TGAInfo; }
    // Takes ownership; frees the image held before. An image other than 24-
    // or 32-bit true colour is kept but has no cells to read or change.
    void setTGAInfo(TgaImage* TGAInfo);

    // Parses TGA bytes as a map: null unless they are a readable 24- or
    // 32-bit true-colour image of at most kMaxCells pixels (the colour bytes of other depths do not hold
    // a red component per pixel). Free the result with tgaDestroy.
    static TgaImage* readMapImage(const unsigned char* data, ssize_t size);
    // Cells whose red component is not 0.
    static int countTiles(const TgaImage* image);

protected:
    void loadTGAfile(const std::string& file);
    void calculateItemsToRender();
    void updateAtlasValueAt(const Vec2& pos, const Color3B& value, int index);
    // Byte offset of the cell's pixel, or -1 when there is none.
    ssize_t pixelOffset(const Vec2& position) const;

    ValueMap _posToAtlasIndex;
    int _itemsToRender = 0;
    TgaImage* _TGAInfo = nullptr;
};

}  // namespace mosaic
