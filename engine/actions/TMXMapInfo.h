#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/TMXObjectGroup.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vector.h"
#include "engine/platform/SAXParser.h"

namespace mosaic {

enum TMXOrientation : int {
    TMXOrientationOrtho = 0,
    TMXOrientationHex = 1,
    TMXOrientationIso = 2,
    TMXOrientationStaggered = 3,
};

// Which half of a staggered or hexagonal map's rows (axis y) or columns
// (axis x) is pushed half a tile along: Tiled's "staggeraxis" and
// "staggerindex", y and odd where the file states none.
enum TMXStaggerAxis : int {
    TMXStaggerAxisX = 0,
    TMXStaggerAxisY = 1,
};

enum TMXStaggerIndex : int {
    TMXStaggerIndexOdd = 0,
    TMXStaggerIndexEven = 1,
};

// How the data elements of a map are encoded; the bits accumulate over a map.
enum TMXLayerAttrib : int {
    TMXLayerAttribNone = 1 << 0,  // plain XML tile elements
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
    TMXLayerAttribCSV = 1 << 4,
    TMXLayerAttribZstd = 1 << 5,
};

// Which record the next property element belongs to.
enum TMXParentElement : int {
    TMXPropertyNone = 0,
    TMXPropertyMap = 1,
    TMXPropertyLayer = 2,
    TMXPropertyObjectGroup = 3,
    TMXPropertyObject = 4,
    TMXPropertyTile = 5,
};

// The top three bits of a stored GID flip the tile; the rest is its id.
enum TileFlipFlags : uint32_t {
    kTMXTileHorizontalFlag = 0x80000000u,
    kTMXTileVerticalFlag = 0x40000000u,
    kTMXTileDiagonalFlag = 0x20000000u,
    kTMXFlipedAll = 0xE0000000u,
    kTMXFlippedMask = 0x1FFFFFFFu,
};

// Tiled's fourth flag bit: on a hexagonal map it turns the tile by 120
// degrees (and the diagonal bit by 60); elsewhere Tiled draws the tile as
// if it were clear. A tile's id is what the four bits leave.
constexpr uint32_t kTMXTileHexagonal120Flag = 0x10000000u;
constexpr uint32_t kTMXTileFlagsAll = kTMXFlipedAll | kTMXTileHexagonal120Flag;
constexpr uint32_t kTMXTileIdMask = ~kTMXTileFlagsAll;

// What a map holds that this reader does not read or draw, gathered while
// the map is read and built and said as one line a kind for the whole map,
// naming its file: a game has many maps, and a line a place would repeat
// itself for every layer, object or tile.
class TMXNotices {
public:
    enum Kind : int {
        LayerOffset,
        TileOffset,
        ImageLayer,
        Template,
        Animation,
        ImageCollection,
        TextObject,
        TileShapes,
        MixedTilesets,
        PastTileSet,
        Infinite,
        Tint,
        Parallax,
        LayerAttribute,
        HexSideLength,
        kKindCount
    };

    // `what` is this case ("layer \"ground\" is offset by 4,8 pixels"),
    // `instead` what the engine does instead; the first case of a kind is
    // named, the later ones counted.
    void note(Kind kind, const std::string& what, const std::string& instead);
    bool holds(Kind kind) const { return _entries[size_t(kind)].count > 0; }
    // Logs "TMX: <file>: <what>[ (and N more like it)]: <instead>" for each
    // kind noted since the last flush, then forgets them.
    void flush(const std::string& file);

private:
    struct Entry {
        std::string what;
        std::string instead;
        long long count = 0;
    };
    std::array<Entry, kKindCount> _entries;
};

// One tileset: a sheet of equal tiles whose first tile has GID firstGid.
class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo();
    ~TMXTilesetInfo() override;

    // The tile's rectangle in the sheet, in pixels, y growing downwards.
    // Needs _imageSize, which the layer sets from the loaded texture.
    Rect getRectForGID(uint32_t gid) const;
    // How many tiles the sheet holds (columns × rows of _imageSize); 0 while
    // the image's size is not known.
    uint32_t tileCount() const;
    // Whether a GID (flag bits masked) names one of the sheet's tiles; any
    // GID from _firstGid on while the size is not known.
    bool holdsGID(uint32_t gid) const;

    std::string _name;
    uint32_t _firstGid = 0;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    std::string _sourceImage;        // resolved path of the sheet
    // Where else the sheet was looked for, when found in neither place (an
    // external tile set's picture is looked for beside its file, then beside
    // the map); empty otherwise.
    std::string _sourceImageElsewhere;
    // The "tilecount" the file states; 0 when it states none.
    uint32_t _declaredTileCount = 0;
    bool _imageFailureSaid = false;  // one line for the layers that use it
    bool _imageCollection = false;   // its tiles bring their own images
    Size _imageSize;
    std::string _originSourceImage;  // the "source" attribute as written
};

// One tile layer: width × height GIDs, row-major, row 0 at the top.
class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo();
    ~TMXLayerInfo() override;

    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    ValueMap _properties;
    std::string _name;
    Size _layerSize;
    uint32_t* _tiles = nullptr;  // malloc'd; null when the data was unusable
    // Its own visibility and opacity times those of the groups it sits in.
    bool _visible = true;
    unsigned char _opacity = 255;
    bool _ownTiles = true;  // cleared when a TMXLayer takes the array over
    Vec2 _offset;
};

// The whole map as read from a TMX file or TMX text.
class TMXMapInfo : public Ref, public SAXDelegator {
public:
    // Layers larger than this are refused (the layer keeps no GIDs), so a few
    // bytes of map cannot ask for gigabytes.
    static constexpr int kMaxLayerSide = 65536;
    static constexpr long long kMaxLayerCells = 1LL << 22;
    // All the layers of one map hold at most this many GIDs (16 MiB): a layer
    // that would pass it is refused with a line naming the file and the layer.
    static constexpr long long kMaxMapCells = 1LL << 22;
    // All the layers of one map draw at most this many tiles. A drawn tile
    // costs about 400 bytes (its quad and indices in the layer's atlas, their
    // copy in the GL buffer, its atlas index), so this is about 400 MiB; the
    // tiles past it are not drawn, with a line naming the file and the layer.
    static constexpr long long kMaxMapDrawnTiles = 1LL << 20;

    static TMXMapInfo* create(const std::string& tmxFile);
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXMapInfo();
    ~TMXMapInfo() override;

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    // False when the file cannot be read or is not well-formed XML.
    bool parseXMLFile(const std::string& xmlFilename);
    bool parseXMLString(const std::string& xmlString);

    // Number of GIDs a layer of this size holds; 0 for a size that is not a
    // whole, positive number of tiles within the limits above.
    static long long layerCellCount(const Size& layerSize);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    const ValueMapIntKey& getTileProperties() const { return _tileProperties; }
    void setTileProperties(const ValueMapIntKey& tileProperties) { _tileProperties = tileProperties; }

    int getOrientation() const { return _orientation; }
    void setOrientation(int orientation) { _orientation = orientation; }
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    // The length of a hexagonal tile's flat side, in pixels, as drawn: the
    // file's "hexsidelength", or half the tile width where it states none
    // (or one no tile holds).
    int getHexSideLength() const;
    void setHexSideLength(int pixels) { _hexSideLength = pixels; }
    int getStaggerAxis() const { return _staggerAxis; }
    void setStaggerAxis(int axis) { _staggerAxis = axis; }
    int getStaggerIndex() const { return _staggerIndex; }
    void setStaggerIndex(int index) { _staggerIndex = index; }

    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    void setLayers(const Vector<TMXLayerInfo*>& layers) { _layers = layers; }
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    void setTilesets(const Vector<TMXTilesetInfo*>& tilesets) { _tilesets = tilesets; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }

    int getParentElement() const { return _parentElement; }
    void setParentElement(int element) { _parentElement = element; }
    int getParentGID() const { return _parentGID; }
    void setParentGID(int gid) { _parentGID = gid; }
    int getLayerAttribs() const { return _layerAttribs; }
    void setLayerAttribs(int attribs) { _layerAttribs = attribs; }
    bool isStoringCharacters() const { return _storingCharacters; }
    void setStoringCharacters(bool storing) { _storingCharacters = storing; }

    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    const std::string& getCurrentString() const { return _currentString; }
    void setCurrentString(const std::string& currentString) { _currentString = currentString; }
    const std::string& getTMXFileName() const { return _TMXFileName; }
    void setTMXFileName(const std::string& fileName) { _TMXFileName = fileName; }
    const std::string& getExternalTilesetFileName() const { return _externalTilesetFilename; }

    // The file's name for the lines about it ("TMX text" for a map read from
    // a string).
    std::string describeSource() const { return _TMXFileName.empty() ? "TMX text" : _TMXFileName; }
    // What the map holds and the engine does not read or draw; flushed when
    // the map is read and again when a map node has built its layers.
    TMXNotices& notices() { return _notices; }

protected:
    void internalInit(const std::string& tmxFileName, const std::string& resourcePath);

private:
    // What the map's references are resolved from: its file, or the folder
    // its text was given with.
    std::string mapReferrer() const;
    std::string resolveAgainstMap(const std::string& source) const;
    void startMap(const ValueMap& attributes);
    void startImage(const ValueMap& attributes);
    void startGroup(const ValueMap& attributes);
    void noteInfinite();
    // Notes the attributes of a layer, group or image layer that are not
    // applied (tints, parallax factors, any the reader does not know).
    void noteLayerAttributes(const std::string& element, const ValueMap& attributes);
    void startTileset(const ValueMap& attributes);
    void startLayer(const ValueMap& attributes);
    void startData(const ValueMap& attributes);
    void startObject(const ValueMap& attributes);
    void startProperty(const ValueMap& attributes);
    void storeProperty(const std::string& key, Value value);
    // Notes what the element holds that is not read; true when the element
    // and everything inside it are to be skipped.
    enum class Open : unsigned char { Other, Tileset, Tile, Object, Property };
    bool notesUnread(const std::string& element, const ValueMap& attributes, Open parent,
                     Open grandparent);
    std::string tileBeingRead() const;
    void startPoints(const ValueMap& attributes, const char* key);
    void endData();

    int _orientation = TMXOrientationOrtho;
    Size _mapSize;
    Size _tileSize;
    int _hexSideLength = -1;  // -1: not stated
    int _staggerAxis = TMXStaggerAxisY;
    int _staggerIndex = TMXStaggerIndexOdd;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    int _parentElement = TMXPropertyNone;
    int _parentGID = 0;
    int _layerAttribs = TMXLayerAttribNone;
    bool _storingCharacters = false;
    ValueMap _properties;
    int _xmlTileIndex = 0;
    long long _mapCells = 0;  // GIDs held by the layers read so far
    std::string _TMXFileName;
    std::string _resources;
    std::string _currentString;
    ValueMapIntKey _tileProperties;
    int _currentFirstGID = -1;
    bool _recordFirstGID = true;
    std::string _externalTilesetFilename;
    // External tilesets are read one level deep: a tileset file that refers
    // to a tileset file (itself, say) would otherwise recurse without end.
    int _externalTilesetDepth = 0;
    std::string _externalTilesetFile;  // the tile set file being read
    // The group layers open around the element being read, innermost last:
    // the product of their opacities and whether all of them are visible.
    struct GroupState {
        double opacity;
        bool visible;
    };
    std::vector<GroupState> _groups;
    // Whether the current data element holds its GIDs in chunks.
    bool _dataChunked = false;
    // How the current data element is written.
    enum class DataText { Xml, Base64, Csv, Unreadable };
    enum class DataCompression { None, Deflate, Zstd };
    DataText _dataText = DataText::Xml;
    DataCompression _dataCompression = DataCompression::None;
    // What the current data element gave no GIDs for (logged with the layer's
    // name at its end); empty while it reads.
    std::string _dataProblem;
    // Counts the layer's cells into the map's; false (and the problem set)
    // when they would pass kMaxMapCells.
    bool takeMapCells(const TMXLayerInfo* layer, long long cells);
    void decodeDataText(TMXLayerInfo* layer, const std::string& text);
    // After a parse: says what the budget cut.
    bool finishParse(bool parsed);
    // Says why a document did not parse; answers `parsed`.
    bool saidIfUnparsed(const SAXParser& parser, bool parsed) const;

    // What the map's layers and objects take of its reader's budget. A layer
    // or object past it is skipped with everything inside it.
    std::unique_ptr<LoadBudget> _budget;
    LoadBudget::Streamed _layerCount{"layers", kLayerBytes, ContentLimits::kMaxMapLayers, "a map"};
    LoadBudget::Streamed _objectCount{"objects", kObjectBytes, ContentLimits::kMaxMapObjects,
                                      "a map"};
    bool _inCutLayer = false;
    bool _inCutObject = false;

    // The open elements, outermost first: an element's meaning depends on
    // where it stands (an image in a tile set or in an image layer, an object
    // group of the map or of a tile's shapes).
    std::vector<Open> _open;
    size_t _skipDepth = 0;  // depth of a subtree not read (0: none)
    // A property written as its element's text (Tiled's multi-line strings).
    size_t _textPropertyDepth = 0;  // 0: none open
    bool _textPropertyHasChildren = false;
    std::string _textPropertyKey;
    std::string _textPropertyValue;
    TMXNotices _notices;

public:
    // A layer as read and as a node of the map (its batch, atlas and
    // buffers), beside its cells; an object as its map of values.
    static constexpr size_t kLayerBytes = 10 * 1024;
    static constexpr size_t kObjectBytes = 900;
    // The parser's tree of a document, for each byte of its text (measured:
    // 15 for a map of small objects).
    static constexpr size_t kXmlTreeBytesPerByte = 16;
};

}  // namespace mosaic
