/*
 * Builds one layer of a tile map as quads in a single atlas and lets its tiles be read, changed
 * and removed afterwards. initWithTilesetInfo loads the image and takes over the GIDs, then
 * setupTiles appends a quad for the cells that can be drawn. _tiles holds GIDs with flag bits by
 * cell number, x + y * width, while _atlasIndexArray lists the cell numbers of the quads in atlas
 * order. Entry i must describe quad i, so adding or removing a quad changes both and shifts the
 * indices of sprites handed out by getTileAt. After releaseMap cells can't be looked up.
 */
#include "engine/actions/TMXLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/actions/TMXMapInfo.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/NumberCast.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace mosaic {

namespace {

static_assert(TMXMapInfo::kMaxLayerCells <= TextureAtlas::MAX_CAPACITY, "one atlas holds every tile of a layer");

float tmxLayerDirectorContentScale() {
    Director* director = Director::getInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

// Converts a rectangle from pixels to points; the scale is a divisor and must not be zero.
Rect tmxLayerScaledRect(const Rect& rect, float scale) {
    return Rect(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale);
}

}  // namespace

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return initAutoreleased(new (std::nothrow) TMXLayer(), [&](TMXLayer& made) {
        return made.initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo);
    });
}

TMXLayer::TMXLayer()
    : _tileBudget(TMXMapInfo::kMaxMapDrawnTiles),
      _staggerAxis(TMXStaggerAxisY),
      _staggerIndex(TMXStaggerIndexOdd) {}

// _tiles goes through std::free, so an array handed to setTiles has to come from the malloc family
// and not from new.
TMXLayer::~TMXLayer() {
    safeRelease(_tileSet);
    safeRelease(_reusedTile);
    std::free(_tiles);
}

std::string TMXLayer::tmxContentName(TMXMapInfo* mapInfo) {
    return "TMX " +
           (mapInfo->getTMXFileName().empty() ? std::string("text") : mapInfo->getTMXFileName());
}

// Prepares the layer but makes no quads; setupTiles does that. The checks that can refuse the
// layer cheaply come first, and the record gives up its GIDs only after the charge and the batch
// node's initialisation have succeeded.
bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!tilesetInfo || !layerInfo || !mapInfo) return false;
    Director* director = Director::getInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    Texture2D* texture = cache ? cache->addImage(tilesetInfo->_sourceImage) : nullptr;
    if (!texture) {
        // A layer is never left out without a word; one line says it for
        // every layer of the tile set.
        if (tilesetInfo->_imageFailureSaid) return false;
        tilesetInfo->_imageFailureSaid = true;
        const long long pixels = Image::getMaxDecodePixels();
        const std::string image =
            tilesetInfo->_sourceImageElsewhere.empty()
                ? tilesetInfo->_sourceImage
                : tilesetInfo->_sourceImage +
                      " (looked for beside its tile set, and beside the map as " +
                      tilesetInfo->_sourceImageElsewhere + ")";
        log("TMX: %s: layer \"%s\" and the others of its tile set are not drawn: the image %s "
            "cannot be loaded (missing, damaged, or past the %lld pixels an image may hold)",
            mapInfo->getTMXFileName().empty() ? "TMX text" : mapInfo->getTMXFileName().c_str(),
            layerInfo->_name.c_str(), image.c_str(), pixels);
        return false;
    }

    const Size size = layerInfo->_layerSize;
    const long long cells = TMXMapInfo::layerCellCount(size);
    if (cells == 0) return false;
    // Many maps meet the limit of all loaded content one large one does:
    // weighed at its most before anything is made for it.
    _layerName = layerInfo->_name;
    // Name and size are set ahead of the charge because chargeContent reads both: the size gives
    // the number of cells and the name labels the charge.
    _layerSize = size;
    if (!chargeContent(tmxContentName(mapInfo),
                       static_cast<size_t>(std::min(cells, TMXMapInfo::kMaxMapDrawnTiles))))
        return false;
    // About a third of the cells hold tiles; the atlas grows from there up
    // to one quad per cell, which it always has room for.
    const float capacity = size.width * size.height * 0.35f + 1.0f;
    const ssize_t quads = std::min({static_cast<ssize_t>(capacity), TextureAtlas::MAX_CAPACITY,
                                    static_cast<ssize_t>(_tileBudget)});
    if (!SpriteBatchNode::initWithTexture(texture, quads)) return false;

    _layerName = layerInfo->_name;
    _layerSize = size;
    // The layer frees its GIDs, so it takes them over from a record that
    // still owns them and copies them from one that does not (a second
    // layer made from the same record); sharing would free them twice.
    if (layerInfo->_tiles && layerInfo->_ownTiles) {
        // The record keeps its pointer but loses the ownership mark, so it can still be read for
        // another layer while this layer is the one that frees the array.
        _tiles = layerInfo->_tiles;
        layerInfo->_ownTiles = false;
    } else if (layerInfo->_tiles) {
        _tiles = static_cast<uint32_t*>(MemoryRanOut::allocate(size_t(cells) * sizeof(uint32_t)));
        if (!_tiles) return false;
        std::memcpy(_tiles, layerInfo->_tiles, size_t(cells) * sizeof(uint32_t));
    }
    // This count is the bound for cell access, and it stays 0 if the record had no GIDs, whatever
    // the layer's size says.
    _tileCount = _tiles ? cells : 0;
    _opacity = layerInfo->_opacity;
    setProperties(layerInfo->getProperties());
    _contentScaleFactor = director->getContentScaleFactor();

    // Retained before the old one is released, so that setting the same tile set again can't
    // destroy it in between.
    tilesetInfo->retain();
    safeRelease(_tileSet);
    _tileSet = tilesetInfo;

    _mapTileSize = mapInfo->getTileSize();
    _mapFile = mapInfo->describeSource();
    _layerOrientation = mapInfo->getOrientation();
    _hexSideLength = mapInfo->getHexSideLength();
    _staggerAxis = mapInfo->getStaggerAxis();
    _staggerIndex = mapInfo->getStaggerIndex();
    // Finds the lowest first GID above this tile set's own, which marks where its range ends. With
    // sets starting at 1, 101 and 201, a layer using the second gets 201; a layer using the last
    // keeps 0, meaning no upper end.
    _laterFirstGid = 0;
    for (TMXTilesetInfo* other : mapInfo->getTilesets()) {
        if (other && other->_firstGid > tilesetInfo->_firstGid &&
            (_laterFirstGid == 0 || other->_firstGid < _laterFirstGid))
            _laterFirstGid = other->_firstGid;
    }

    // Reads the orientation and tile size copied from the map above, so it can't move ahead of
    // them. The result is in pixels and is divided down to points.
    const Vec2 offset = calculateLayerOffset(layerInfo->_offset);
    setPosition(offset.x / _contentScaleFactor, offset.y / _contentScaleFactor);

    _atlasIndexArray.clear();
    // Reserves for the largest number of quads the layer may draw, so appending tiles doesn't
    // reallocate the list.
    _atlasIndexArray.reserve(size_t(std::min(cells, _tileBudget)));

    const Size pixels = pixelSize();
    setContentSize(Size(pixels.width / _contentScaleFactor, pixels.height / _contentScaleFactor));
    _useAutomaticVertexZ = false;
    _vertexZvalue = 0;
    return true;
}

// Takes ownership of the array and frees the previous one, unless it is the same pointer. The
// length isn't passed: the array must hold as many cells as _layerSize describes.
void TMXLayer::setTiles(uint32_t* tiles) {
    if (tiles != _tiles) std::free(_tiles);
    _tiles = tiles;
    _tileCount = tiles ? TMXMapInfo::layerCellCount(_layerSize) : 0;
    _mapReleased = false;
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info) info->retain();
    safeRelease(_tileSet);
    _tileSet = info;
}

// Gives up the means to look up or change cells while the quads in the atlas go on being drawn.
// Later lookups find _mapReleased set and answer as if the cell were outside the map.
void TMXLayer::releaseMap() {
    std::free(_tiles);
    _tiles = nullptr;
    _tileCount = 0;
    // Swapping with an empty vector returns the memory; clear would keep the capacity.
    std::vector<ssize_t>().swap(_atlasIndexArray);
    _mapReleased = true;
}

// Turns an offset in cells into pixels. Map rows count downwards and y grows upwards, hence the
// minus signs: with tiles of 32 by 32, an offset of (2, 3) becomes (64, -96). An isometric offset
// of (2, 1) with tiles of 64 by 32 becomes (32, -48). Hexagonal layers fall to the default and
// aren't moved.
Vec2 TMXLayer::calculateLayerOffset(const Vec2& offset) {
    const float tw = _mapTileSize.width;
    const float th = _mapTileSize.height;
    switch (_layerOrientation) {
        case TMXOrientationOrtho:
            return Vec2(offset.x * tw, -offset.y * th);
        case TMXOrientationIso:
            return Vec2(tw / 2 * (offset.x - offset.y), th / 2 * (-offset.x - offset.y));
        case TMXOrientationStaggered: {
            // An odd number of rows also moves a staggered layer sideways by half a tile; fabs
            // makes the test work for negative offsets, where the remainder would be -1.
            const float shift = (static_cast<long long>(std::fabs(offset.y)) % 2 == 1) ? tw / 2 : 0.0f;
            return Vec2(offset.x * tw + shift, -offset.y * th / 2);
        }
        default:
            return Vec2(0.0f, 0.0f);
    }
}

// ----------------------------------------------------------------- building

void TMXLayer::setupTiles() {
    if (!_tileSet || !_textureAtlas) return;
    Texture2D* texture = _textureAtlas->getTexture();
    if (!texture) return;
    // The size comes from the texture really loaded, and it is stored before any GID is checked or
    // any message quotes it.
    _tileSet->_imageSize = texture->getContentSizeInPixels();
    // Without smoothing, a tile's edge doesn't pick up colours from its neighbours on the sheet.
    texture->setAliasTexParameters();
    // Must precede the loop, because the depth given to a tile depends on the properties read
    // here.
    parseInternalProperties();
    if (!_tiles) return;

    const int width = static_cast<int>(_layerSize.width);
    const int height = static_cast<int>(_layerSize.height);
    // Cells naming a tile past the sheet's last are left empty and said once:
    // drawn, they would show whatever lies beyond the sheet's tiles. So are
    // cells of other tile sets (a layer draws from one; collections and GIDs
    // past every set included).
    long long pastSet = 0, otherSet = 0;
    uint32_t pastSetGid = 0, otherSetGid = 0;
    for (int y = 0; y < height; ++y) {
        for (int step = 0; step < width; ++step) {
            // Cells are visited in the order they are drawn. appendTileForGID puts its quad last,
            // so this order is what leaves _atlasIndexArray sorted by drawKey, as the binary
            // searches in it require.
            const int x = columnDrawnAt(step);
            const size_t z = size_t(x) + size_t(y) * size_t(width);
            if (static_cast<long long>(z) >= _tileCount)
                continue;  // the size was changed after loading
            const uint32_t gid = _tiles[z];
            if ((gid & kTMXTileIdMask) == 0) continue;
            // The flag bits are masked off first; a flipped tile would otherwise look like a huge
            // GID and be counted as belonging to another set.
            if (ofAnotherTileSet(gid & kTMXTileIdMask)) {
                if (!otherSet) otherSetGid = gid & kTMXTileIdMask;
                ++otherSet;
                continue;
            }
            if (!_tileSet->holdsGID(gid)) {
                if (!pastSet) pastSetGid = gid;
                ++pastSet;
                continue;
            }
            appendTileForGID(gid, Vec2(float(x), float(y)));
        }
    }
    TMXNotices own;
    // With a shared collection the notes are added there and left for its owner to flush; without
    // one they are gathered locally and flushed at the end of this method.
    TMXNotices& notices = _notices ? *_notices : own;
    const std::string layer = "layer \"" + _layerName + "\"";
    if (otherSet) {
        notices.note(TMXNotices::MixedTilesets,
                     layer + " draws from tile set \"" + _tileSet->_name + "\" (GIDs from " +
                         std::to_string(_tileSet->_firstGid) + ") and " + std::to_string(otherSet) +
                         " cell(s) name tiles of other tile sets (one names " +
                         std::to_string(otherSetGid) + ")",
                     "a layer draws from one tile set; those cells are not drawn");
    }
    if (pastSet) notePastTileSet(notices, pastSetGid, pastSet);
    if (!_notices) own.flush(_mapFile);
}

bool TMXLayer::chargeContent(const std::string& file, size_t tiles) {
    const size_t cells = static_cast<size_t>(TMXMapInfo::layerCellCount(_layerSize));
    // The earlier charge is dropped before the new one is made, so calling this again doesn't
    // count the layer twice.
    _contentCharge.reset();
    return _contentCharge.charge(
        ContentCosts::kMapLayerBytes + cells * ContentCosts::kMapCellBytes +
            tiles * ContentCosts::kMapTileQuadBytes,
        file,
        ("layer \"" + _layerName + "\"").c_str());
}

void TMXLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0) return;
    FrameLoad::current().addVertices(
        FrameLoad::Kind::MapLayers,
        static_cast<size_t>(_textureAtlas->getTotalQuads()) * ContentCosts::kQuadVertices);
    SpriteBatchNode::draw(renderer, transform, flags);
}

// Handles the cc_vertexz property. The value "automatic" derives depth from the cell's position
// and switches to the alpha test program; any other value is taken as one depth for all tiles.
// Without the property nothing changes.
void TMXLayer::parseInternalProperties() {
    const Value vertexz = getProperty("cc_vertexz");
    if (vertexz.isNull()) return;
    if (vertexz.asString() == "automatic") {
        _useAutomaticVertexZ = true;
        // With depth in play, transparent pixels must be discarded, or they would write depth too
        // and hide tiles behind them.
        GLProgramState* state =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST);
        if (!state) return;
        setGLProgramState(state);
        const float alphaFuncValue = getProperty("cc_alpha_func").asFloat();
        GLProgram* program = state->getGLProgram();
        if (!program) return;
        // A uniform is set on the program currently in use, so this has to come first.
        program->use();
        program->setUniformLocationWith1f(program->getUniformLocationForName(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE),
                                          alphaFuncValue);
        return;
    }
    _vertexZvalue = vertexz.asInt();
}

Value TMXLayer::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    if (it == _properties.end()) return Value();
    return it->second;
}

// -------------------------------------------------------------- positions

Vec2 TMXLayer::getPositionAt(const Vec2& pos) {
    Vec2 ret(0.0f, 0.0f);
    switch (_layerOrientation) {
        case TMXOrientationOrtho:
            ret = getPositionForOrthoAt(pos);
            break;
        case TMXOrientationIso:
            ret = getPositionForIsoAt(pos);
            break;
        case TMXOrientationHex:
        case TMXOrientationStaggered:
            ret = getPositionForStaggerAt(pos);
            break;
        default:
            break;
    }
    const float scale = tmxLayerDirectorContentScale();
    return Vec2(ret.x / scale, ret.y / scale);
}

// Row 0 is at the top of the map but y counts from the bottom. With 10 rows of 32 pixels, row 0
// lies at 288 and row 9 at 0.
Vec2 TMXLayer::getPositionForOrthoAt(const Vec2& pos) {
    return Vec2(pos.x * _mapTileSize.width, (_layerSize.height - pos.y - 1) * _mapTileSize.height);
}

Vec2 TMXLayer::getPositionForIsoAt(const Vec2& pos) {
    // The diamond of (0, 0) is at the top, in the middle of the map's width,
    // which is as many half tiles as the layer is wide and high together.
    return Vec2(
        _mapTileSize.width / 2 * (_layerSize.height + pos.x - pos.y - 1),
        _mapTileSize.height / 2 * ((_layerSize.width + _layerSize.height - pos.x - pos.y) - 2));
}

namespace {

// The map editor's geometry of staggered and hexagonal maps, in whole
// pixels, as tmxrasterizer draws them: a staggered map is a hexagonal one
// whose sides have no length. Tiled lays the grid out on the tile size made
// even; a tile's picture stands on its cell's bottom-left corner.
struct TMXStaggerGrid {
    bool alongX;       // columns staggered (else rows)
    bool evenShifted;  // the even ones pushed along (else the odd ones)
    int tileWidth, tileHeight;
    int sideOffsetX, sideOffsetY;  // the slanted part of a tile's outline
    int columnStep, rowStep;       // from one column (row) to the next
    // Along x with an odd slant the columns are half a pixel further apart
    // than the grid's whole pixels and fall on half pixels: Tiled's painter
    // rounds them up or down by the picture's height (tmxrasterizer's
    // pictures), the engine down.
    int slant;  // the tile's width made even, less its side
    // Makes up for the half pixel that integer division drops from columnStep. With a width of 64
    // and a side of 31 the slant is 33 and the step 47 instead of 47.5, so with odd columns
    // pushed, column 2 gets 1 extra pixel and column 3 also 1. A negative slant was cut towards
    // zero the other way, so its correction is subtracted.
    int columnHalves(int c) const {
        if ((slant & 1) == 0) return 0;
        const int halves = evenShifted ? c / 2 + (c & 1) : c / 2;  // (c + 1) / 2 without overflow
        return slant < 0 ? -halves : halves;
    }

    // With evenShifted false, 0 gives false and 1 gives true. The parity is taken on the unsigned
    // value, so negative columns and rows work as well.
    bool shifted(int n) const { return ((static_cast<unsigned>(n) & 1u) == 0) == evenShifted; }
};

TMXStaggerGrid tmxStaggerGrid(const Size& tile, int orientation, int axis, int index, int hexSide) {
    TMXStaggerGrid grid;
    grid.alongX = axis == TMXStaggerAxisX;
    grid.evenShifted = index == TMXStaggerIndexEven;
    // Clearing the lowest bit rounds down to an even number, 65 to 64, so the halves below are
    // whole pixels.
    grid.tileWidth = saturatingCast<int>(tile.width) & ~1;
    grid.tileHeight = saturatingCast<int>(tile.height) & ~1;
    // A staggered map is given a side of 0 here and then uses the same formulas. With rows
    // staggered, tiles of 64 by 32 give a row step of 16; a hexagonal tile of 64 by 64 with a side
    // of 32 gives 16 + 32 = 48.
    const int side = orientation == TMXOrientationHex ? hexSide : 0;
    grid.slant = 0;
    if (grid.alongX) {
        grid.sideOffsetX = (grid.tileWidth - side) / 2;
        grid.sideOffsetY = grid.tileHeight / 2;
        grid.columnStep = grid.sideOffsetX + side;
        grid.rowStep = grid.tileHeight;
        grid.slant = grid.tileWidth - side;
    } else {
        grid.sideOffsetX = grid.tileWidth / 2;
        grid.sideOffsetY = (grid.tileHeight - side) / 2;
        grid.columnStep = grid.tileWidth;
        grid.rowStep = grid.sideOffsetY + side;
    }
    return grid;
}

}  // namespace

bool TMXLayer::staggers() const {
    return _layerOrientation == TMXOrientationHex || _layerOrientation == TMXOrientationStaggered;
}

// The layer's extent in pixels, used for the content size and for flipping staggered rows. A map
// of 10 by 10 staggered rows with tiles of 64 by 32 measures 10 * 64 + 32 = 672 by 10 * 16 + 16 =
// 176.
Size TMXLayer::pixelSize() const {
    const float w = _layerSize.width;
    const float h = _layerSize.height;
    if (staggers()) {
        const TMXStaggerGrid grid = tmxStaggerGrid(_mapTileSize, _layerOrientation, _staggerAxis,
                                                   _staggerIndex, _hexSideLength);
        // The pushed half reaches past the last column (row) only when there
        // is a second row (column) to push.
        if (grid.alongX)
            return Size(w * float(grid.columnStep) + float(grid.sideOffsetX),
                        h * float(grid.rowStep) + (w > 1 ? float(grid.sideOffsetY) : 0.0f));
        return Size(w * float(grid.columnStep) + (h > 1 ? float(grid.sideOffsetX) : 0.0f),
                    h * float(grid.rowStep) + float(grid.sideOffsetY));
    }
    if (_layerOrientation == TMXOrientationIso)
        return Size((w + h) * _mapTileSize.width / 2, (w + h) * _mapTileSize.height / 2);
    return Size(w * _mapTileSize.width, h * _mapTileSize.height);
}

// Tiles overlap their neighbours on a map staggered along x: the map editor
// draws each row's upper columns (those not pushed down) first, then the
// lower ones. Elsewhere a row is drawn from left to right.
int TMXLayer::upperColumnParity() const {
    // The -1 means that columns are drawn in plain order, and columnDrawnAt and drawKey both test
    // for it.
    if (!staggers() || _staggerAxis != TMXStaggerAxisX) return -1;
    return _staggerIndex == TMXStaggerIndexEven ? 1 : 0;
}

// Maps a step of the drawing order to a column. With 5 columns and the odd ones pushed down, steps
// 0 to 4 give columns 0, 2, 4, 1, 3; with the even ones pushed down they give 1, 3, 0, 2, 4.
int TMXLayer::columnDrawnAt(int step) const {
    const int parity = upperColumnParity();
    if (parity < 0) return step;
    const int width = saturatingCast<int>(_layerSize.width);
    const int upper = parity == 0 ? (width + 1) / 2 : width / 2;
    return step < upper ? 2 * step + parity : 2 * (step - upper) + 1 - parity;
}

// The inverse of columnDrawnAt, applied to a cell number: the row stays and the column is replaced
// by its step. In a row of 5 with odd columns pushed down, cell 6 is column 1 of row 1 and gets 5
// + 3 = 8. The two must be changed together, or the searches in _atlasIndexArray stop finding
// cells.
ssize_t TMXLayer::drawKey(ssize_t z) const {
    const int parity = upperColumnParity();
    if (parity < 0) return z;
    // At least 1, so that a layer of no width doesn't divide by zero.
    const ssize_t width = std::max<ssize_t>(1, saturatingCast<ssize_t>(_layerSize.width));
    const ssize_t x = z % width;
    const ssize_t upper = parity == 0 ? (width + 1) / 2 : width / 2;
    return z - x + (x % 2 == parity ? x / 2 : upper + x / 2);
}

// Expects a GID without flag bits and a tile set in place. It compares with the ranges' starts
// alone; a GID within the range but past the last tile is left to holdsGID.
bool TMXLayer::ofAnotherTileSet(uint32_t gid) const {
    return gid < _tileSet->_firstGid || (_laterFirstGid != 0 && gid >= _laterFirstGid);
}

// Works from the top left in pixels and turns the result over at the end. With 10 by 10 cells,
// tiles of 64 by 32 and odd rows pushed, cell (0, 1) has left 32 and top 16, so its bottom is 176
// - 16 - 32 = 128.
Vec2 TMXLayer::getPositionForStaggerAt(const Vec2& pos) {
    const TMXStaggerGrid grid = tmxStaggerGrid(_mapTileSize, _layerOrientation, _staggerAxis,
                                               _staggerIndex, _hexSideLength);
    const int column = saturatingCast<int>(pos.x);
    const int row = saturatingCast<int>(pos.y);
    float left = pos.x * float(grid.columnStep);
    float top = pos.y * float(grid.rowStep);
    if (grid.alongX) {
        if (grid.shifted(column)) top += float(grid.sideOffsetY);
        left += float(grid.columnHalves(column));
    } else if (grid.shifted(row)) {
        left += float(grid.sideOffsetX);
    }
    // The tile's bottom, counted up from the bottom of the map.
    return Vec2(left, pixelSize().height - top - float(grid.tileHeight));
}

// Automatic depths are negative and rise towards the viewer's side of the map. With 10 rows, an
// orthogonal layer runs from -10 in row 0 to -1 in row 9; an isometric one of 10 by 10 runs from
// -20 at (0, 0) to -2 at (9, 9). Hexagonal layers get 0.
int TMXLayer::getVertexZForPos(const Vec2& pos) {
    if (!_useAutomaticVertexZ) return _vertexZvalue;
    switch (_layerOrientation) {
        case TMXOrientationIso: {
            const float maxVal = float(saturatingCast<int>(_layerSize.width + _layerSize.height));
            return saturatingCast<int>(-(maxVal - (pos.x + pos.y)));
        }
        case TMXOrientationOrtho:
        case TMXOrientationStaggered:
            return saturatingCast<int>(-(_layerSize.height - pos.y));
        default:
            return 0;
    }
}

// ------------------------------------------------------------ tile sprites

void TMXLayer::setupTileSprite(Sprite* sprite, const Vec2& pos, uint32_t gid) {
    sprite->setPosition(getPositionAt(pos));
    sprite->setPositionZ(float(getVertexZForPos(pos)));
    sprite->setAnchorPoint(Vec2(0.0f, 0.0f));
    sprite->setOpacity(_opacity);
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    sprite->setRotation(0.0f);

    if (_layerOrientation == TMXOrientationHex) {
        // A hexagonal tile is mirrored first, then turned clockwise about its
        // picture's centre: the diagonal bit by 60 degrees, the fourth bit by
        // 120.
        if (!(gid & (kTMXTileDiagonalFlag | kTMXTileHexagonal120Flag))) {
            sprite->setFlippedX((gid & kTMXTileHorizontalFlag) != 0);
            sprite->setFlippedY((gid & kTMXTileVerticalFlag) != 0);
            return;
        }
        const Size& size = sprite->getContentSize();
        const Vec2 corner = getPositionAt(pos);
        // Turning about the centre needs a centred anchor, so the position moves by half the
        // picture to leave it in place. With both bits set the angles add up to 180 degrees.
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(corner.x + size.width / 2, corner.y + size.height / 2);
        sprite->setFlippedX((gid & kTMXTileHorizontalFlag) != 0);
        sprite->setFlippedY((gid & kTMXTileVerticalFlag) != 0);
        sprite->setRotation(((gid & kTMXTileDiagonalFlag) ? 60.0f : 0.0f) +
                            ((gid & kTMXTileHexagonal120Flag) ? 120.0f : 0.0f));
        return;
    }
    if (gid & kTMXTileDiagonalFlag) {
        // A diagonal flip is a transpose: a quarter turn about the centre,
        // mirrored where the other two bits say so.
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size& size = sprite->getContentSize();
        // A quarter turn swaps the sides, so the centre lies half the height across and half the
        // width up. A picture of 32 by 64 has its centre at (32, 16) from the cell's corner.
        sprite->setPosition(getPositionAt(pos).x + size.height / 2, getPositionAt(pos).y + size.width / 2);
        const uint32_t flag = gid & (kTMXTileHorizontalFlag | kTMXTileVerticalFlag);
        if (flag == kTMXTileHorizontalFlag) {
            sprite->setRotation(90.0f);
        } else if (flag == kTMXTileVerticalFlag) {
            sprite->setRotation(270.0f);
        } else if (flag == (kTMXTileVerticalFlag | kTMXTileHorizontalFlag)) {
            sprite->setRotation(90.0f);
            sprite->setFlippedX(true);
        } else {
            // The plain transpose. Mirroring takes the top-right corner to the top left, and 270
            // degrees clockwise then take it to the bottom left, which is the swap of x and y that
            // the diagonal bit asks for.
            sprite->setRotation(270.0f);
            sprite->setFlippedX(true);
        }
        return;
    }
    if (gid & kTMXTileHorizontalFlag) sprite->setFlippedX(true);
    if (gid & kTMXTileVerticalFlag) sprite->setFlippedY(true);
}

// Lends out a single sprite that is used to compute quads one after the other. The layer keeps a
// reference until its destructor, and a caller has to finish with the sprite before asking again,
// since the next call overwrites its rectangle.
Sprite* TMXLayer::reusedTileWithRect(const Rect& rect) {
    if (!_reusedTile) {
        _reusedTile = PlacingSprite::create(_textureAtlas->getTexture(), rect);
        if (!_reusedTile) return nullptr;
        _reusedTile->setBatchNode(this);
        _reusedTile->retain();
        return _reusedTile;
    }
    // Detached while the rectangle changes, so the sprite does not write its
    // quad into the atlas at a stale index.
    _reusedTile->setBatchNode(nullptr);
    _reusedTile->setTextureRect(rect, false, rect.size);
    _reusedTile->setBatchNode(this);
    return _reusedTile;
}

Rect TMXLayer::rectForGIDInPoints(uint32_t gid) const {
    return tmxLayerScaledRect(_tileSet->getRectForGID(gid), tmxLayerDirectorContentScale());
}

// Limits how many tiles the layer may draw and gives back atlas room beyond that. Quads already
// present are kept: a budget of 100 with 200 quads in the atlas shrinks it to 200. The capacity
// stays at 1 or more even for a budget of 0.
void TMXLayer::setTileBudget(long long tiles) {
    _tileBudget = std::max(0LL, std::min(tiles, TMXMapInfo::kMaxMapDrawnTiles));
    if (!_textureAtlas) return;
    const ssize_t room = std::max<ssize_t>(static_cast<ssize_t>(_tileBudget), _textureAtlas->getTotalQuads());
    if (_textureAtlas->getCapacity() > room) _textureAtlas->resizeCapacity(std::max<ssize_t>(room, 1));
}

// Answers whether one more quad fits, growing the atlas if it has to. Both callers ask before
// inserting and give up on false, leaving the list of cells as it was.
bool TMXLayer::ensureRoomForQuad() {
    const ssize_t capacity = _textureAtlas->getCapacity();
    if (_textureAtlas->getTotalQuads() >= _tileBudget) {
        logOnce(_tileBudgetLogged, "TMX: layer \"%s\" draws at most %lld tiles (its share of the map's %lld); a tile "
                "set past them is not drawn",
                _layerName.c_str(), _tileBudget, TMXMapInfo::kMaxMapDrawnTiles);
        return false;
    }
    if (_textureAtlas->getTotalQuads() < capacity) return true;
    // A layer never has more quads than cells, and the reader's cell limit is
    // within what one atlas holds.
    const ssize_t cells = static_cast<ssize_t>(TMXMapInfo::layerCellCount(_layerSize));
    if (capacity >= cells) return false;
    // Grows by about a third, 30 to 41. The 1 is added before the division because a capacity of 1
    // would otherwise stay at 1 * 4 / 3 = 1.
    const ssize_t grown = std::min({(capacity + 1) * 4 / 3, cells, TextureAtlas::MAX_CAPACITY,
                                    static_cast<ssize_t>(_tileBudget)});
    return _textureAtlas->resizeCapacity(grown);
}

// Accepts a GID with or without flag bits, and says no for an empty cell, a missing tile set or a
// tile the set doesn't hold.
bool TMXLayer::drawsQuad(uint32_t gidAndFlags) const {
    const uint32_t gid = gidAndFlags & kTMXTileIdMask;
    return gid != 0 && _tileSet && _tileSet->holdsGID(gid);
}

void TMXLayer::notePastTileSet(TMXNotices& notices, uint32_t gid, long long cells) {
    // One such note per layer is enough, so repeated setTileGID calls with bad GIDs don't fill the
    // log.
    if (_pastTileSetSaid) return;
    _pastTileSetSaid = true;
    const uint32_t first = _tileSet->_firstGid;
    const uint32_t count = _tileSet->tileCount();
    const std::string layer =
        "layer \"" + _layerName + "\": " + std::to_string(cells) + " cell(s) name ";
    const std::string named = std::to_string(gid & kTMXTileIdMask);
    // An empty set is worded separately because first + count - 1 would name an id below the
    // first. A set starting at 101 with 100 tiles is reported as 101 to 200.
    if (count == 0) {
        char sizes[96];
        std::snprintf(sizes, sizeof sizes, "%g x %g pixels, is smaller than one %g x %g tile",
                      double(_tileSet->_imageSize.width), double(_tileSet->_imageSize.height),
                      double(_tileSet->_tileSize.width), double(_tileSet->_tileSize.height));
        notices.note(TMXNotices::PastTileSet,
                     layer + "tiles of tile set \"" + _tileSet->_name +
                         "\", which holds none (its image, " + sizes + "; one cell names " + named +
                         ")",
                     "those cells are not drawn");
        return;
    }
    notices.note(TMXNotices::PastTileSet,
                 layer + "a tile past its tile set \"" + _tileSet->_name + "\" (ids " +
                     std::to_string(first) + " to " + std::to_string(first + count - 1) +
                     " hold tiles; one cell names " + named + ")",
                 "those cells are not drawn");
}

// The gate for access by position: it returns the cell number, or -1 when there is no such cell or
// the map was released. On a layer 10 wide, (3, 2) is cell 23. Callers index _tiles without
// further checks, so the bounds must be settled here.
ssize_t TMXLayer::tileIndexAt(const Vec2& pos) const {
    if (!_tiles || _mapReleased) return -1;
    // NaN would pass the range test below, since its comparisons are all false, and converting it
    // to an integer is undefined.
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y)) return -1;
    if (pos.x < 0.0f || pos.y < 0.0f || pos.x >= _layerSize.width || pos.y >= _layerSize.height) return -1;
    const long long x = static_cast<long long>(pos.x);
    const long long y = static_cast<long long>(pos.y);
    const long long z = x + y * static_cast<long long>(_layerSize.width);
    // The layer's size can differ from the one the array was made for, so the number is also
    // checked against the cells really held.
    if (z < 0 || z >= _tileCount) return -1;
    return static_cast<ssize_t>(z);
}

// Finds the quad of a cell by binary search in drawing order. The search yields the place where
// the cell would be, so the entry found must be compared with z to tell a cell that has a quad
// from one that hasn't.
ssize_t TMXLayer::atlasIndexForExistantZ(ssize_t z) const {
    auto it = std::lower_bound(_atlasIndexArray.begin(), _atlasIndexArray.end(), z,
                               [this](ssize_t a, ssize_t b) { return drawKey(a) < drawKey(b); });
    if (it == _atlasIndexArray.end() || *it != z) return -1;
    return static_cast<ssize_t>(it - _atlasIndexArray.begin());
}

// Used while building: the new quad goes behind all others, so cells have to arrive in drawing
// order. insertTileForGID is the one for arbitrary places.
void TMXLayer::appendTileForGID(uint32_t gid, const Vec2& pos) {
    if (!drawsQuad(gid)) return;
    if (_textureAtlas->getTotalQuads() >= _tileBudget) {
        // Tiles over the budget are counted here and not logged one by one; their GIDs stay in
        // _tiles.
        ++_tilesCut;
        return;
    }
    const Rect rect = rectForGIDInPoints(gid);
    const ssize_t z = static_cast<ssize_t>(pos.x + pos.y * _layerSize.width);
    Sprite* tile = reusedTileWithRect(rect);
    if (!tile) return;
    setupTileSprite(tile, pos, gid);
    const ssize_t indexForZ = static_cast<ssize_t>(_atlasIndexArray.size());
    if (!ensureRoomForQuad()) return;
    insertQuadFromSprite(tile, indexForZ);
    // If no quad was added, recording the cell would put the list one entry ahead of the atlas,
    // and later lookups would return the wrong quads.
    if (_textureAtlas->getTotalQuads() <= indexForZ) return;  // the atlas could not grow
    _atlasIndexArray.insert(_atlasIndexArray.begin() + indexForZ, z);
}

// Gives a quad to a cell that has none and puts it where the drawing order wants it. Whenever a
// step fails the method returns before _tiles is written, so the cell keeps its former GID.
void TMXLayer::insertTileForGID(uint32_t gid, const Vec2& pos) {
    if (!drawsQuad(gid)) return;
    const ssize_t z = tileIndexAt(pos);
    if (z < 0) return;
    const Rect rect = rectForGIDInPoints(gid);
    Sprite* tile = reusedTileWithRect(rect);
    if (!tile) return;
    setupTileSprite(tile, pos, gid);

    // The place is found before the quad exists, and the same index is then used for the atlas and
    // for the list. Inserting cell 7 between cells 5 and 9, for example, pushes the quad of 9 and
    // those behind it up by one.
    const auto at =
        std::upper_bound(_atlasIndexArray.begin(), _atlasIndexArray.end(), z,
                         [this](ssize_t a, ssize_t b) { return drawKey(a) < drawKey(b); });
    const ssize_t indexForZ = static_cast<ssize_t>(at - _atlasIndexArray.begin());
    const ssize_t quadsBefore = _textureAtlas->getTotalQuads();
    if (!ensureRoomForQuad()) return;
    insertQuadFromSprite(tile, indexForZ);
    if (_textureAtlas->getTotalQuads() == quadsBefore) return;  // the atlas could not grow
    _atlasIndexArray.insert(_atlasIndexArray.begin() + indexForZ, z);

    // Sprites handed out by getTileAt remember their quad's index, so those at or behind the
    // insertion move up by one. The shared sprite isn't among the children and needs no change.
    for (Node* child : _children) {
        Sprite* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getAtlasIndex() >= indexForZ) sprite->setAtlasIndex(sprite->getAtlasIndex() + 1);
    }
    _tiles[z] = gid;
}

// Redraws a cell in the quad it already has, so neither the list nor other sprites' indices
// change. Cells without a quad are left alone.
void TMXLayer::updateTileForGID(uint32_t gid, const Vec2& pos) {
    const ssize_t z = tileIndexAt(pos);
    if (z < 0) return;
    const ssize_t atlasIndex = atlasIndexForExistantZ(z);
    if (atlasIndex < 0) return;
    Rect rect = _tileSet->getRectForGID(gid);
    rect = tmxLayerScaledRect(rect, _contentScaleFactor);
    Sprite* tile = reusedTileWithRect(rect);
    if (!tile) return;
    setupTileSprite(tile, pos, gid);
    // The shared sprite is pointed at the existing quad and marked dirty, so that updateTransform
    // writes its new corners and texture coordinates there.
    tile->setAtlasIndex(atlasIndex);
    tile->setDirty(true);
    tile->updateTransform();
    _tiles[z] = gid;
}

// ------------------------------------------------------------ tile access

Sprite* TMXLayer::getTileAt(const Vec2& pos) {
    const ssize_t z = tileIndexAt(pos);
    if (z < 0) return nullptr;
    const uint32_t stored = _tiles[z];
    if (!drawsQuad(stored)) return nullptr;

    // The cell number serves as the child's tag, so asking twice returns the same sprite. Code
    // that changes such a sprite's tag would break this and the lookups in setTileGID and
    // removeTileAt.
    if (Node* existing = getChildByTag(static_cast<int>(z))) return dynamic_cast<Sprite*>(existing);
    const ssize_t atlasIndex = atlasIndexForExistantZ(z);
    if (atlasIndex < 0) return nullptr;

    Sprite* tile = Sprite::createWithTexture(_textureAtlas->getTexture(), rectForGIDInPoints(stored), false);
    if (!tile) return nullptr;
    tile->setBatchNode(this);
    setupTileSprite(tile, pos, stored);
    // The sprite adopts the quad that is already in the atlas; adding it in the ordinary way would
    // insert a second one.
    addSpriteWithoutQuad(tile, static_cast<int>(atlasIndex), static_cast<int>(z));
    return tile;
}

// Splits the stored entry into the GID, which is returned, and the flip and rotation bits, which
// go to flags if it isn't null. A position outside the map gives 0 for both, the same as an empty
// cell.
uint32_t TMXLayer::getTileGIDAt(const Vec2& pos, uint32_t* flags) {
    const ssize_t z = tileIndexAt(pos);
    if (z < 0) {
        if (flags) *flags = 0;
        return 0;
    }
    const uint32_t entry = _tiles[z];
    if (flags) *flags = entry & kTMXTileFlagsAll;
    return entry & kTMXTileIdMask;
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& pos) { setTileGID(gid, pos, 0); }

// Chooses the cheapest way to a new tile: nothing if it is unchanged, removal for GID 0, insertion
// if the cell has no quad, and otherwise a change in place, through the cell's sprite if getTileAt
// made one. GIDs the layer can't draw leave the cell as it is.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& pos, uint32_t flags) {
    const ssize_t z = tileIndexAt(pos);
    if (z < 0 || !_tileSet) return;
    // Flag bits may come inside the gid (as getTiles holds them) or apart.
    flags = (flags | gid) & kTMXTileFlagsAll;
    gid &= kTMXTileIdMask;
    // A GID outside this layer's tileset has no rectangle to draw.
    if (gid != 0 && ofAnotherTileSet(gid)) return;
    if (gid != 0 && !_tileSet->holdsGID(gid)) {
        TMXNotices notices;
        notePastTileSet(notices, gid, 1);
        notices.flush(_mapFile);
        return;
    }

    uint32_t currentFlags = 0;
    const uint32_t currentGID = getTileGIDAt(pos, &currentFlags);
    if (currentGID == gid && currentFlags == flags) return;

    const uint32_t gidAndFlags = gid | flags;
    if (gid == 0) {
        removeTileAt(pos);
        return;
    }
    // A cell beyond what the atlas could hold has a GID but no quad yet.
    if (!drawsQuad(_tiles[z]) || atlasIndexForExistantZ(z) < 0) {
        insertTileForGID(gidAndFlags, pos);
        return;
    }
    if (Node* child = getChildByTag(static_cast<int>(z))) {
        Sprite* sprite = dynamic_cast<Sprite*>(child);
        if (sprite) {
            const Rect rect = rectForGIDInPoints(gid);
            sprite->setTextureRect(rect, false, rect.size);
            if (flags) setupTileSprite(sprite, pos, gidAndFlags);
        }
        _tiles[z] = gidAndFlags;
        return;
    }
    updateTileForGID(gidAndFlags, pos);
}

// Empties a cell and takes its quad out of the atlas. The list entry is erased on both paths
// below, so the list and the atlas shrink together.
void TMXLayer::removeTileAt(const Vec2& pos) {
    const ssize_t z = tileIndexAt(pos);
    if (z < 0) return;
    const uint32_t stored = _tiles[z];
    if (stored == 0) return;
    _tiles[z] = 0;
    const ssize_t atlasIndex = atlasIndexForExistantZ(z);
    // A GID outside the tileset never had a quad: clearing it is all.
    if (atlasIndex < 0) return;
    _atlasIndexArray.erase(_atlasIndexArray.begin() + atlasIndex);

    if (Node* child = getChildByTag(static_cast<int>(z))) {
        // Calls the base class directly. This class's own removeChild would erase a list entry as
        // well, and with this cell's entry already gone it would hit the next cell's.
        SpriteBatchNode::removeChild(child, true);
        return;
    }
    _textureAtlas->removeQuadAtIndex(atlasIndex);
    // Mirrors the shift in insertTileForGID: the quads behind the removed one have moved down by
    // one, and the sprites bound to them must follow.
    for (Node* node : _children) {
        Sprite* sprite = dynamic_cast<Sprite*>(node);
        if (sprite && sprite->getAtlasIndex() >= atlasIndex) sprite->setAtlasIndex(sprite->getAtlasIndex() - 1);
    }
}

// Does nothing on purpose of the pairing above: a child added from outside would bring a quad with
// no entry in _atlasIndexArray. Tiles are added with setTileGID.
void TMXLayer::addChild(Node* /*child*/, int /*zOrder*/, int /*tag*/) {}

// Removing a tile's sprite also empties its cell. The sprite's atlas index leads through the list
// to the cell number, so it is read before the base class detaches the sprite. After releaseMap
// there is no cell to clear and just the sprite goes.
void TMXLayer::removeChild(Node* node, bool cleanup) {
    Sprite* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite || !_children.contains(node)) return;
    const ssize_t atlasIndex = sprite->getAtlasIndex();
    if (_tiles && !_mapReleased && atlasIndex >= 0 && size_t(atlasIndex) < _atlasIndexArray.size()) {
        const ssize_t z = _atlasIndexArray[size_t(atlasIndex)];
        if (z >= 0 && z < _tileCount) _tiles[z] = 0;
        _atlasIndexArray.erase(_atlasIndexArray.begin() + atlasIndex);
    }
    SpriteBatchNode::removeChild(sprite, cleanup);
}

std::string TMXLayer::getDescription() const {
    char text[96];
    // The size printed is that of one map tile in pixels, not the layer's size in cells.
    std::snprintf(text, sizeof text, "<TMXLayer | tag = %d, size = %d,%d>", getTag(), static_cast<int>(_mapTileSize.width),
                  static_cast<int>(_mapTileSize.height));
    return text;
}

}  // namespace mosaic
