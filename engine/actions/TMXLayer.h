#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/SpriteBatchNode.h"

namespace mosaic {

class Sprite;
class TMXLayerInfo;
class TMXMapInfo;
class TMXNotices;
class TMXTilesetInfo;

// One tile layer of a TMX map, drawn as a sprite batch: every tile is one
// quad written through a single reusable sprite, and a real sprite child
// exists only for tiles a game asked for with getTileAt.
//
// Tile coordinates count tiles from the top-left corner, y growing
// downwards. Coordinates outside the layer, and every tile operation after
// releaseMap, are refused: getters answer 0 or null, setters do nothing.
class TMXLayer : public SpriteBatchNode {
public:
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayer();
    ~TMXLayer() override;

    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // Builds the quads of all tiles; the map calls it once.
    void setupTiles();
    // Where setupTiles notes what it does not draw: the map's collector while
    // the map builds its layers; without one, setupTiles says it itself.
    void setNotices(TMXNotices* notices) { _notices = notices; }
    // The most tiles the layer draws (its atlas shrinks to it); tiles past it
    // are counted by getTilesCut and not drawn. The map shares its budget
    // among its layers; a layer made alone has the whole of it.
    void setTileBudget(long long tiles);
    long long getTileBudget() const { return _tileBudget; }
    long long getTilesCut() const { return _tilesCut; }
    // Frees the GID and atlas index arrays; the built quads keep drawing.
    void releaseMap();

    Value getProperty(const std::string& propertyName) const;
    // Lower-left corner of the tile, in points.
    Vec2 getPositionAt(const Vec2& tileCoordinate);
    // The tile as a sprite child (made on first request); null for an empty cell.
    Sprite* getTileAt(const Vec2& tileCoordinate);
    // The GID without flag bits; the flag bits go to *flags when given.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags = nullptr);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate, uint32_t flags);
    void removeTileAt(const Vec2& tileCoordinate);

    std::string getDescription() const override;
    using SpriteBatchNode::addChild;
    // Tiles come only through setTileGID: adding a child does nothing.
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup) override;
    // A quad a tile, summed over the scene's content.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Charges the layer's cells and room for `tiles` in its atlas to all
    // loaded content while it lives, in place of what it held; false (and
    // the account's one line) when they do not fit, and then the layer is
    // left out. Charged for a tile a cell before the atlas is made, and for
    // the atlas's room once its tiles are built.
    bool chargeContent(const std::string& file, size_t tiles);
    // The map as the lines of loaded content name it.
    static std::string tmxContentName(TMXMapInfo* mapInfo);

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& layerName) { _layerName = layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    void setLayerSize(const Size& size) { _layerSize = size; }
    const Size& getMapTileSize() const { return _mapTileSize; }
    void setMapTileSize(const Size& size) { _mapTileSize = size; }
    // The array must hold layer width × height GIDs and come from malloc;
    // the layer owns it from now on.
    void setTiles(uint32_t* tiles);
    const uint32_t* getTiles() const { return _tiles; }
    // GIDs the tile array really holds: 0 after releaseMap, and unchanged
    // when setLayerSize changes the nominal size afterwards.
    long long getTileCount() const { return _tileCount; }
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    void setTileSet(TMXTilesetInfo* info);
    int getLayerOrientation() const { return _layerOrientation; }
    void setLayerOrientation(int orientation) { _layerOrientation = orientation; }
    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    // The tile index of each quad, in atlas order (ascending, but for a map
    // staggered along x each row's upper columns before its lower ones); empty
    // after releaseMap.
    const std::vector<ssize_t>& getAtlasIndexArray() const { return _atlasIndexArray; }
    // -1 when no quad draws tile index z.
    ssize_t atlasIndexForExistantZ(ssize_t z) const;

protected:
    Vec2 calculateLayerOffset(const Vec2& offset);
    Vec2 getPositionForIsoAt(const Vec2& pos);
    Vec2 getPositionForOrthoAt(const Vec2& pos);
    // Staggered and hexagonal maps, along either axis and either index.
    Vec2 getPositionForStaggerAt(const Vec2& pos);
    bool staggers() const;
    // The layer's size in pixels, as the map editor gives it for the map's
    // orientation.
    Size pixelSize() const;
    // The order tiles are drawn in: the column drawn at a step of a row, and
    // where a tile index comes in that order (the atlas index array is
    // ascending in it).
    int columnDrawnAt(int step) const;
    // The parity of the columns a row draws first, -1 when it draws from left
    // to right.
    int upperColumnParity() const;
    ssize_t drawKey(ssize_t z) const;
    // Whether a GID (flag bits masked) is one of another tile set's.
    bool ofAnotherTileSet(uint32_t gid) const;
    int getVertexZForPos(const Vec2& pos);
    void parseInternalProperties();
    void setupTileSprite(Sprite* sprite, const Vec2& pos, uint32_t gid);
    Sprite* reusedTileWithRect(const Rect& rect);
    void appendTileForGID(uint32_t gid, const Vec2& pos);
    void insertTileForGID(uint32_t gid, const Vec2& pos);
    void updateTileForGID(uint32_t gid, const Vec2& pos);
    // The tile index of the coordinate, or -1 when it is outside the layer
    // or the map was released.
    ssize_t tileIndexAt(const Vec2& pos) const;
    // Grows the atlas when it is full; false when it cannot take another quad.
    bool ensureRoomForQuad();
    // Whether a stored GID has a quad: non-empty and within the tileset.
    bool drawsQuad(uint32_t gidAndFlags) const;
    // Cells that name a tile past its sheet's last, noted once a layer.
    void notePastTileSet(TMXNotices& notices, uint32_t gid, long long cells);
    Rect rectForGIDInPoints(uint32_t gid) const;

    std::string _layerName;
    unsigned char _opacity = 255;
    int _vertexZvalue = 0;
    bool _useAutomaticVertexZ = false;
    Sprite* _reusedTile = nullptr;  // retained
    std::vector<ssize_t> _atlasIndexArray;
    long long _tileBudget;  // TMXMapInfo::kMaxMapDrawnTiles until set
    long long _tilesCut = 0;
    bool _pastTileSetSaid = false;
    TMXNotices* _notices = nullptr;  // the map's while it builds the layer
    std::string _mapFile;            // for the lines about the layer
    bool _tileBudgetLogged = false;
    bool _mapReleased = false;
    float _contentScaleFactor = 1.0f;
    Size _layerSize;
    Size _mapTileSize;
    uint32_t* _tiles = nullptr;
    long long _tileCount = 0;  // GIDs in _tiles
    ContentCharge _contentCharge;
    TMXTilesetInfo* _tileSet = nullptr;  // retained
    // The first GID of the tile set after this layer's, 0 when it is the
    // last: GIDs from there on are another set's.
    uint32_t _laterFirstGid = 0;
    int _layerOrientation = 0;
    int _hexSideLength = 0;  // pixels, as the map draws it
    int _staggerAxis;        // TMXStaggerAxis, the map's
    int _staggerIndex;       // TMXStaggerIndex, the map's
    ValueMap _properties;
};

}  // namespace mosaic
