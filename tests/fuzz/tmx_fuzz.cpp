// seeds: fixtures/tmx
// Feeds arbitrary text to the TMX map reader and walks whatever records it made.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/foundation/AutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    mosaic::TMXMapInfo* info = mosaic::TMXMapInfo::createWithXML(text, "");
    if (info) {
        uint32_t sum = 0;
        // What a map node takes from the record: each layer's opacity and
        // visibility after its groups, the sides of hexagonal tiles.
        sum += static_cast<uint32_t>(info->getHexSideLength());
        for (mosaic::TMXLayerInfo* layer : info->getLayers()) {
            sum += layer->_opacity + (layer->_visible ? 1u : 0u);
            if (!layer->_tiles) continue;
            // A layer with tiles must hold exactly width × height of them.
            const long long cells = mosaic::TMXMapInfo::layerCellCount(layer->_layerSize);
            for (long long i = 0; i < cells; ++i) sum += layer->_tiles[i];
        }
        for (mosaic::TMXTilesetInfo* tileset : info->getTilesets()) {
            tileset->_imageSize = mosaic::Size(64, 64);
            sum += tileset->_declaredTileCount + static_cast<uint32_t>(tileset->_sourceImageElsewhere.size());
            // Tile sizes come from the file: the rectangle may lie far out.
            sum += tileset->getRectForGID(sum).origin.x > 0 ? 1u : 0u;
        }
        for (mosaic::TMXObjectGroup* group : info->getObjectGroups()) group->getObject("");
        (void)sum;
    }
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
