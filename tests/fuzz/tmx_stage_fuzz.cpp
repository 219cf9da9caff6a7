// seeds: fixtures/tmx
// TMX maps the way a game uses them: a tiled map made from the file, put on
// a running scene in a headless view and drawn, then, on each of its first
// layers, a tile read as a sprite, one changed and one removed, as a game's
// script does, and the map drawn again moved. The input is the map file; its
// tile sets' pictures ("tiles.png", "wide.png", the seeds' names) lie beside
// it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/actions/TMXLayer.h"
#include "engine/actions/TMXTiledMap.h"
#include "tests/fuzz/FuzzStage.h"

namespace {

constexpr int kMaxEditedLayers = 4;

// Every picture the seeds' tile sets name, as a small image beside the map.
bool prepareTilePictures() {
    fuzz_stage::scene();
    fuzz_support::writeScratchPictures({"tiles.png", "wide.png"});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mosaic;
    static const bool ready = prepareTilePictures();
    (void)ready;
    if (size > (1u << 16)) return 0;
    fuzz_watchdog::Input watched;
    const std::string path = fuzz_support::writeScratch("map.tmx", data, size);

    if (TMXTiledMap* map = TMXTiledMap::create(path)) {
        fuzz_stage::show(map);
        fuzz_stage::runFrames(2);
        int edited = 0;
        for (Node* child : map->getChildren()) {
            auto* layer = dynamic_cast<TMXLayer*>(child);
            if (layer == nullptr || edited >= kMaxEditedLayers) continue;
            ++edited;
            const Size& cells = layer->getLayerSize();
            if (!(cells.width >= 1 && cells.height >= 1)) continue;
            const Vec2 first(0, 0);
            const Vec2 last(cells.width - 1, cells.height - 1);
            const uint32_t gid = layer->getTileGIDAt(first);
            layer->getTileAt(first);
            layer->setTileGID(gid + 1, last);
            layer->removeTileAt(first);
        }
        map->setPosition(-8, -8);
        fuzz_stage::runFrames(2);
    }
    fuzz_stage::clear();
    return 0;
}
