/*
 * Turns a parsed TMX map into a node tree. Both init paths get a TMXMapInfo and pass it to
 * buildWithMapInfo, which copies the map-wide data and then builds the visible layers in order.
 * Each layer first gets one tile set picked from its cells, then its tiles under a drawing limit
 * shared by the whole map, so an earlier layer leaves less for a later one. Notices gathered on
 * the way are flushed once, after the last layer. The lookups afterwards read the copied data and
 * the children, not the map info.
 */
#include "engine/actions/TMXTiledMap.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "engine/actions/TMXLayer.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/TextureAtlas.h"

namespace mosaic {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return initAutoreleased(new (std::nothrow) TMXTiledMap(),
                            [&](TMXTiledMap& made) { return made.initWithTMXFile(tmxFile); });
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return initAutoreleased(new (std::nothrow) TMXTiledMap(), [&](TMXTiledMap& made) {
        return made.initWithXML(tmxString, resourcePath);
    });
}

TMXTiledMap::TMXTiledMap() = default;
TMXTiledMap::~TMXTiledMap() = default;

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (tmxFile.empty()) return false;
    _tmxFile = tmxFile;
    // The size restarts at zero because buildWithMapInfo only ever widens it to fit its layers.
    setContentSize(Size(0.0f, 0.0f));
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    if (!mapInfo) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    _tmxFile = tmxString;
    setContentSize(Size(0.0f, 0.0f));
    TMXMapInfo* mapInfo = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (!mapInfo) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

// Returns null only when the layer has no tiles, its size is unusable, or no nonzero GID reaches a
// set. Otherwise it falls back to a set that cannot draw the cells.
TMXTilesetInfo* TMXTiledMap::tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!layerInfo->_tiles) return nullptr;
    const long long cells = TMXMapInfo::layerCellCount(layerInfo->_layerSize);
    const int width = static_cast<int>(layerInfo->_layerSize.width);
    const int height = static_cast<int>(layerInfo->_layerSize.height);
    // The loop reads exactly this many cells, so a size whose whole-number sides do not multiply
    // to the same count is refused.
    if (cells == 0 || static_cast<long long>(width) * height != cells) return nullptr;

    // Each cell's tile set is the last whose first GID is at most the cell's
    // GID; the layer draws from the last of the sheets its cells use. An
    // image collection, or a GID past the tiles its set states, never
    // chooses: the layer's other cells are drawn, those said.
    std::vector<std::pair<uint32_t, TMXTilesetInfo*>> byFirstGid;
    for (TMXTilesetInfo* tileset : mapInfo->getTilesets()) {
        if (tileset) byFirstGid.emplace_back(tileset->_firstGid, tileset);
    }
    // upper_bound needs ascending first GIDs. The stable sort keeps sets with equal first GIDs in
    // map order, so the later of them wins.
    std::stable_sort(byFirstGid.begin(), byFirstGid.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    TMXTilesetInfo* chosen = nullptr;
    TMXTilesetInfo* reached = nullptr;  // the last set any cell reaches
    uint32_t lastGid = 0;  // cells repeat their neighbours': one look-up a run
    for (long long z = 0; z < cells; ++z) {
        // The mask strips the flag bits, so a flipped tile finds the same set as an unflipped one.
        const uint32_t gid = layerInfo->_tiles[size_t(z)] & kTMXTileIdMask;
        if (gid == 0 || gid == lastGid) continue;
        lastGid = gid;
        auto after =
            std::upper_bound(byFirstGid.begin(), byFirstGid.end(), gid,
                             [](uint32_t g, const auto& entry) { return g < entry.first; });
        // With first GIDs 1, 101 and 201, GID 150 stops at 201 and the entry before it, 101, owns
        // the cell. A GID below the lowest first GID has no owner.
        if (after == byFirstGid.begin()) continue;
        TMXTilesetInfo* own = std::prev(after)->second;
        if (!reached || own->_firstGid > reached->_firstGid) reached = own;
        if (own->_imageCollection) continue;
        // A set starting at 101 that declares 40 tiles ends at GID 140, so GID 150 gives 49 and is
        // passed over. A declared count of 0 means no upper limit is checked.
        if (own->_declaredTileCount != 0 && gid - own->_firstGid >= own->_declaredTileCount)
            continue;
        if (!chosen || own->_firstGid > chosen->_firstGid) chosen = own;
    }
    // A layer none of whose cells a sheet draws is still said: by its set's
    // line (a collection's, or the cells past the sheet).
    return chosen ? chosen : reached;
}

// Gives back a layer with its tiles built, or null when there is no set, creation fails or the
// content charge is refused. The caller adds it to the tree.
TMXLayer* TMXTiledMap::parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    TMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    if (!tileset) return nullptr;
    TMXLayer* layer = TMXLayer::create(tileset, layerInfo, mapInfo);
    if (!layer) return nullptr;
    // Cleared only once the layer exists, so a failed create leaves the layer info marked as owner
    // of its tiles.
    layerInfo->_ownTiles = false;
    // The budget must be set before setupTiles. Were the limit 100 and 70 tiles already drawn,
    // this layer could draw 30.
    layer->setTileBudget(TMXMapInfo::kMaxMapDrawnTiles - _drawnTiles);
    layer->setNotices(&mapInfo->notices());
    layer->setupTiles();
    // The notices belong to the map info and are lent only while the tiles are built.
    layer->setNotices(nullptr);
    // Charged for what its atlas holds now that its tiles are built.
    if (!layer->chargeContent(TMXLayer::tmxContentName(mapInfo),
                              static_cast<size_t>(layer->getTextureAtlas()->getCapacity())))
        return nullptr;
    const long long drawn = static_cast<long long>(layer->getTextureAtlas()->getTotalQuads());
    // Reached only by a layer that is kept, so one refused above uses none of the map's budget.
    _drawnTiles += drawn;
    if (layer->getTilesCut() > 0) {
        log("TMX: %s: layer \"%s\" draws %lld of its %lld tiles: the layers of a map draw at most %lld",
            mapInfo->getTMXFileName().empty() ? "TMX text" : mapInfo->getTMXFileName().c_str(),
            layerInfo->_name.c_str(), drawn, drawn + layer->getTilesCut(), TMXMapInfo::kMaxMapDrawnTiles);
    }
    return layer;
}

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) {
    _mapSize = mapInfo->getMapSize();
    _tileSize = mapInfo->getTileSize();
    _mapOrientation = mapInfo->getOrientation();
    _objectGroups = mapInfo->getObjectGroups();
    _properties = mapInfo->getProperties();
    _tileProperties = mapInfo->getTileProperties();

    int idx = 0;
    _drawnTiles = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        // A hidden layer takes no index, while a visible one that yields no child still does. With
        // A visible, B hidden, C visible but empty and D visible, A gets 0, D gets 2 and the layer
        // count is 3.
        if (!layerInfo || !layerInfo->_visible) continue;
        if (TMXLayer* child = parseLayer(layerInfo, mapInfo)) {
            addChild(child, idx, idx);
            const Size& childSize = child->getContentSize();
            Size current = getContentSize();
            // Each side grows on its own: layers of 100 by 50 and 60 by 80 give 100 by 80.
            current.width = std::max(current.width, childSize.width);
            current.height = std::max(current.height, childSize.height);
            setContentSize(current);
        }
        ++idx;
    }
    _layerCount = idx;
    mapInfo->notices().flush(mapInfo->describeSource());
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (Node* child : _children) {
        // Children need not be layers, so the cast skips other nodes.
        TMXLayer* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == layerName) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (TMXObjectGroup* group : _objectGroups) {
        if (group && group->getGroupName() == groupName) return group;
    }
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    if (it == _properties.end()) return Value();
    return it->second;
}

Value TMXTiledMap::getPropertiesForGID(int gid) const {
    auto it = _tileProperties.find(gid);
    if (it == _tileProperties.end()) return Value();
    return it->second;
}

bool TMXTiledMap::getPropertiesForGID(int gid, Value** value) {
    auto it = _tileProperties.find(gid);
    if (it == _tileProperties.end()) return false;
    // Points into _tileProperties, so a write through it changes the map's own entry. When nothing
    // is found *value stays untouched, and a null value makes this a plain test for presence.
    if (value) *value = &it->second;
    return true;
}

std::string TMXTiledMap::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof text, "<TMXTiledMap | Tag = %d, Layers = %d", getTag(),
                  static_cast<int>(_children.size()));
    return text;
}

}  // namespace mosaic
