// seeds: fixtures/tilemap
// Feeds arbitrary bytes to the tile map atlas's TGA map reader.
#include <cstddef>
#include <cstdint>

#include "engine/actions/TileMapAtlas.h"
#include "engine/foundation/TgaImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mosaic::TgaImage* image = mosaic::TileMapAtlas::readMapImage(data, static_cast<ssize_t>(size));
    if (image) {
        // Every cell of an accepted map is readable at its real depth.
        const int cells = mosaic::TileMapAtlas::countTiles(image);
        (void)cells;
    }
    mosaic::tgaDestroy(image);
    return 0;
}
