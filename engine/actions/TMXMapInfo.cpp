/*
 * Reads a tile map's XML and builds its layers, tile sets, object groups and property tables. An
 * init call resets the parse state, runs a SAX parser that reports back through startElement,
 * textHandler and endElement, then lets finishParse log what was gathered. Those callbacks share a
 * stack of open elements, which tells where an element stands, and _parentElement, which decides
 * whose property is being read. A tile set kept in its own file is parsed by a nested run on the
 * same object while the map's parse is still under way, so the two share stack, budget and GID
 * state. Encoded layer text is collected as it arrives and decoded when its data element ends, and
 * it is refused unless it fills the layer exactly.
 */
#include "engine/actions/TMXMapInfo.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/Base64.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/NumberCast.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

// One shared null for absent attributes, so that tmxAttributeOf can return a reference in either
// case.
const Value kTmxNullValue;

// The result refers into `attributes` or to the shared null, so it must not be kept longer than
// the map passed in.
const Value& tmxAttributeOf(const ValueMap& attributes, const char* name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? kTmxNullValue : it->second;
}

// An absent attribute and an empty one look the same here. Callers that must tell them apart ask
// tmxAttributeOf and test isNull().
std::string tmxStringOf(const ValueMap& attributes, const char* name) {
    const Value& v = tmxAttributeOf(attributes, name);
    return v.isNull() ? std::string() : v.asString();
}

// GIDs are unsigned 32-bit with flag bits on top, so they are read wider
// than int and cut to their low 32 bits.
uint32_t tmxGidOf(const ValueMap& attributes, const char* name) {
    // A GID such as 2147483649 (0x80000001, the top bit plus tile 1) does not fit an int, hence
    // the 64-bit parse. Text that does not begin with a number gives 0.
    const std::string text = tmxStringOf(attributes, name);
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    // The cast to unsigned comes before the mask so that a negative number has a defined result:
    // -1 becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(static_cast<unsigned long long>(n) & 0xFFFFFFFFull);
}

// Inflates a zlib or gzip stream that must come out exactly `expected` bytes
// long; a longer stream is cut off at that size and refused, so a small
// input cannot grow without bound.
unsigned char* tmxInflateExactly(const unsigned char* in, size_t inLength, size_t expected) {
    // zlib counts its input and output in uInt, so a size above UINT_MAX would be cut short by the
    // casts below.
    if (expected == 0 || inLength == 0 || inLength > UINT_MAX || expected > UINT_MAX) return nullptr;
    // The block belongs to the caller on success and is released with std::free, here and in the
    // layer's destructor.
    auto* out = static_cast<unsigned char*>(MemoryRanOut::allocate(expected));
    if (!out) return nullptr;
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 15 is zlib's largest window, and adding 32 makes it detect a zlib or gzip header by itself.
    // That is why startData can map both compressions to the one Deflate case.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(expected);
    // With room for exactly `expected` bytes, a longer stream cannot reach Z_STREAM_END, and a
    // shorter one reaches it with a smaller total_out. Both tests are needed to accept the exact
    // length alone.
    const int rc = inflate(&stream, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && stream.total_out == expected;
    // Releases what inflateInit2 set up, so it has to run before either return below.
    inflateEnd(&stream);
    if (!ok) {
        std::free(out);
        return nullptr;
    }
    return out;
}

// Decompresses a zstd frame that must come out exactly `expected` bytes long.
unsigned char* tmxZstdExactly(const unsigned char* in, size_t inLength, size_t expected) {
    if (expected == 0 || inLength == 0) return nullptr;
    // A frame may leave its size out of the header. A declared size that does not match is refused
    // before any memory is taken; an undeclared one is judged by the length that comes out.
    const unsigned long long declared = ZSTD_getFrameContentSize(in, inLength);
    if (declared == ZSTD_CONTENTSIZE_ERROR) return nullptr;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != expected) return nullptr;
    // One byte of room more than wanted tells a longer frame from an exact one.
    auto* out = static_cast<unsigned char*>(MemoryRanOut::allocate(expected + 1));
    if (!out) return nullptr;
    const size_t got = ZSTD_decompress(out, expected + 1, in, inLength);
    // A frame of expected + 1 bytes still fits the buffer and fails the length comparison, while a
    // still longer one comes back as an error for want of room.
    if (ZSTD_isError(got) || got != expected) {
        std::free(out);
        return nullptr;
    }
    return out;
}

// Reads Tiled's CSV layer text: `cells` unsigned decimal GIDs separated by
// commas, with any white space between. Null for anything else.
uint32_t* tmxCsvExactly(const std::string& text, size_t cells) {
    // The caller passes a count from layerCellCount, which is already held to kMaxLayerCells, and
    // it owns the returned array.
    auto* tiles = static_cast<uint32_t*>(MemoryRanOut::allocate(cells * sizeof(uint32_t)));
    if (!tiles) return nullptr;
    size_t count = 0;
    size_t i = 0;
    const size_t n = text.size();
    auto skipSpace = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
    };
    bool ok = true;
    skipSpace();
    while (ok && i < n) {
        // Testing the count before a number is read keeps a surplus GID from being written past
        // the array. A sign or a second comma in a row also ends here, as neither is a digit.
        if (text[i] < '0' || text[i] > '9' || count == cells) {
            ok = false;
            break;
        }
        uint64_t value = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + uint64_t(text[i] - '0');
            // Checked after each digit, so the 64-bit value cannot wrap however long the number
            // is: 4294967295 passes and 4294967296 is refused.
            if (value > 0xFFFFFFFFull) {
                ok = false;
                break;
            }
            ++i;
        }
        if (!ok) break;
        tiles[count++] = static_cast<uint32_t>(value);
        skipSpace();
        // After a number comes a comma or the end of the text. "1 2" fails because the 2 stands
        // where a comma is due.
        if (i < n && text[i] == ',') {
            ++i;
            skipSpace();
            if (i == n) ok = false;  // a trailing comma promises one more GID
        } else if (i < n) {
            ok = false;
        }
    }
    // Too few GIDs are caught here, including a text that is empty or all white space, which
    // leaves count at 0.
    if (!ok || count != cells) {
        std::free(tiles);
        return nullptr;
    }
    return tiles;
}

// The folder of a path, up to and including its last "/"; empty without one.
std::string tmxFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A polygon or polyline point's pixel coordinate: the file's integer plus
// the group's offset cut to whole pixels, held to what an int holds (a point
// far out or a huge offset must not wrap).
int tmxPointCoordinate(const std::string& text, float offset) {
    // The sum is made in double, where two large int-sized values cannot overflow. Truncation goes
    // towards zero, so a text of 10 with an offset of -1.5 gives 10 - 1 = 9.
    return saturatingCast<int>(double(Value(text).asInt()) + std::trunc(double(offset)));
}

}  // namespace

// ---------------------------------------------------------------- TMXNotices

void TMXNotices::note(Kind kind, const std::string& what, const std::string& instead) {
    // The kind is the index into _entries, so the array needs a slot for every kind. The first
    // note of a kind supplies the wording and later ones just raise the count: three tinted layers
    // give one line naming the first, with "(and 2 more like it)".
    Entry& entry = _entries[size_t(kind)];
    if (entry.count++ == 0) {
        entry.what = what;
        entry.instead = instead;
    }
}

void TMXNotices::flush(const std::string& file) {
    for (Entry& entry : _entries) {
        if (entry.count == 0) continue;
        const std::string more = entry.count > 1
                                     ? " (and " + std::to_string(entry.count - 1) + " more like it)"
                                     : std::string();
        log("TMX: %s: %s%s: %s", file.c_str(), entry.what.c_str(), more.c_str(),
            entry.instead.c_str());
        // Back to zero, so a second flush does not repeat the line and the next note of this kind
        // stores its own wording again.
        entry.count = 0;
    }
}

// ------------------------------------------------------------ TMXTilesetInfo

TMXTilesetInfo::TMXTilesetInfo() = default;
TMXTilesetInfo::~TMXTilesetInfo() = default;

namespace {

// Tiles that fit along one side of the sheet; 0 for a side shorter than one
// tile or a nonsensical size.
uint32_t tmxTilesAlong(float side, float tile, int margin, int spacing) {
    // A row of n tiles takes n * tile + (n - 1) * spacing pixels after the margin; adding one
    // spacing to the side makes every tile cost the same. For a side of 137, tiles of 32, margin 1
    // and spacing 2, this is 138 / 34 = 4.05, so 4 tiles.
    const float count = (side - float(margin) + float(spacing)) / (tile + float(spacing));
    // A tile size and spacing that add up to zero divide to infinity or NaN, which isfinite
    // rejects. A negative count fails the second test.
    if (!std::isfinite(count) || count < 1.0f) return 0;
    // As a float the limit rounds to 2^32, so whatever lies below it fits the cast. Converting a
    // larger float to uint32_t would be undefined.
    return count >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(count);
}

}  // namespace

uint32_t TMXTilesetInfo::tileCount() const {
    // The counts are held in 64 bits so that their product cannot wrap before it is clamped.
    const uint64_t columns = tmxTilesAlong(_imageSize.width, _tileSize.width, _margin, _spacing);
    const uint64_t rows = tmxTilesAlong(_imageSize.height, _tileSize.height, _margin, _spacing);
    return static_cast<uint32_t>(std::min<uint64_t>(columns * rows, 0xFFFFFFFFu));
}

// Flag bits are masked off first. While the sheet's size is not known, any GID from the first one
// on is accepted; after that the range has an end: with a first GID of 10 and 20 tiles, 10 to 29
// are held.
bool TMXTilesetInfo::holdsGID(uint32_t gid) const {
    gid &= kTMXTileIdMask;
    if (gid < _firstGid) return false;
    if (_imageSize.width <= 0.0f || _imageSize.height <= 0.0f) return true;
    return gid - _firstGid < tileCount();
}

// The GID must not lie below _firstGid, or the unsigned subtraction wraps. With first GID 1, 4
// columns, tiles of 32, margin 1 and spacing 2, GID 6 gives index 5, so column 1 and row 1, and
// the origin is 1 + 34 * 1 = 35 on both axes.
Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    const uint32_t g = (gid & kTMXTileIdMask) - _firstGid;
    const uint32_t columns = tmxTilesAlong(_imageSize.width, _tileSize.width, _margin, _spacing);
    // Zero columns means the sheet has no usable width. The tile is then placed on the first row,
    // which also avoids a division by zero.
    const uint32_t column = columns ? g % columns : g;
    const uint32_t row = columns ? g / columns : 0;
    Rect rect;
    rect.size = _tileSize;
    rect.origin.x = float(_margin) + (_tileSize.width + float(_spacing)) * float(column);
    rect.origin.y = float(_margin) + float(row) * (_tileSize.height + float(_spacing));
    return rect;
}

// -------------------------------------------------------------- TMXLayerInfo

TMXLayerInfo::TMXLayerInfo() : _offset(0.0f, 0.0f) {}

TMXLayerInfo::~TMXLayerInfo() {
    // The array is freed here just while the layer still owns it. It has to come from the malloc
    // family, as the arrays made by the decoders do.
    if (_ownTiles) std::free(_tiles);
}

// ---------------------------------------------------------------- TMXMapInfo

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    return initAutoreleased(new (std::nothrow) TMXMapInfo(),
                            [&](TMXMapInfo& made) { return made.initWithTMXFile(tmxFile); });
}

// Text has no file of its own, so resourcePath stands in as the folder that relative paths start
// from (see mapReferrer).
TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return initAutoreleased(new (std::nothrow) TMXMapInfo(), [&](TMXMapInfo& made) {
        return made.initWithXML(tmxString, resourcePath);
    });
}

// A budget exists from the start because the parse methods use _budget without a null test.
// internalInit replaces it with one named after the real source.
TMXMapInfo::TMXMapInfo() : _budget(std::make_unique<LoadBudget>("TMX text")) {
    _objectGroups.reserve(4);
}

TMXMapInfo::~TMXMapInfo() = default;

// Has to run before a parse, as the callbacks rely on the state set here. An empty argument leaves
// the matching member as it was.
void TMXMapInfo::internalInit(const std::string& tmxFileName, const std::string& resourcePath) {
    if (!tmxFileName.empty()) {
        FileUtils* files = FileUtils::getInstance();
        _TMXFileName = files ? files->fullPathForLoading(tmxFileName) : tmxFileName;
    }
    if (!resourcePath.empty()) _resources = resourcePath;
    _objectGroups.reserve(4);
    _currentString.clear();
    _storingCharacters = false;
    _layerAttribs = TMXLayerAttribNone;
    _parentElement = TMXPropertyNone;
    _currentFirstGID = -1;
    _budget = std::make_unique<LoadBudget>(describeSource());
    _layerCount.seen = _layerCount.kept = 0;
    _objectCount.seen = _objectCount.kept = 0;
    _inCutLayer = _inCutObject = false;
    // A parse that stopped halfway leaves elements open. Without these resets the next document's
    // root would seem to have a parent, or would be skipped altogether.
    _open.clear();
    _groups.clear();
    _skipDepth = _textPropertyDepth = 0;
}

// Runs after a failed parse too, so that what was noticed up to the stopping point is still
// logged. A nested tile set file goes through parseXMLFile directly, which keeps its notices
// together with the map's.
bool TMXMapInfo::finishParse(bool parsed) {
    _budget->sayCut(_layerCount);
    _budget->sayCut(_objectCount);
    _notices.flush(describeSource());
    return parsed;
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    internalInit(tmxFile, "");
    return finishParse(parseXMLFile(_TMXFileName));
}

bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    internalInit("", resourcePath);
    return finishParse(parseXMLString(tmxString));
}

// Used for the map itself and, from startTileset, for a tile set's file in the middle of the map's
// parse. Both runs draw on the same budget and send their events to this object.
bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    FileUtils* files = FileUtils::getInstance();
    if (!files) return false;
    const std::string path = files->fullPathForLoading(xmlFilename);
    // The parser holds the whole document as a tree before the map sees it.
    const long size = path.empty() ? 0 : files->getFileSize(path);
    // A file whose size is not known (zero or negative) is not charged and goes on to the parser,
    // which decides whether it can be read.
    if (size > 0 && !_budget->take("bytes of XML", size_t(size), kXmlTreeBytesPerByte))
        return false;
    SAXParser parser;
    if (!parser.init()) return false;
    parser.setDelegator(this);
    return saidIfUnparsed(parser, parser.parse(path));
}

bool TMXMapInfo::parseXMLString(const std::string& xmlString) {
    if (xmlString.empty()) return false;
    if (!_budget->take("bytes of XML", xmlString.size(), kXmlTreeBytesPerByte)) return false;
    SAXParser parser;
    if (!parser.init()) return false;
    parser.setDelegator(this);
    return saidIfUnparsed(parser, parser.parse(xmlString.c_str(), xmlString.size()));
}

bool TMXMapInfo::saidIfUnparsed(const SAXParser& parser, bool parsed) const {
    // A document cut off or mistyped gives no map: say where it stopped, as
    // the map editor would.
    if (!parsed && !parser.error().empty())
        log("TMX: %s is not a map: %s", describeSource().c_str(), parser.error().c_str());
    return parsed;
}

// Gives 0 for any size that cannot be used, and callers take 0 as a refusal. A layer of 100 x 50
// gives 5000, while 10.5 x 4 gives 0 because a layer has whole cells.
long long TMXMapInfo::layerCellCount(const Size& layerSize) {
    const float w = layerSize.width;
    const float h = layerSize.height;
    if (!std::isfinite(w) || !std::isfinite(h)) return 0;
    if (w < 1.0f || h < 1.0f || w > float(kMaxLayerSide) || h > float(kMaxLayerSide)) return 0;
    if (w != std::floor(w) || h != std::floor(h)) return 0;
    // Widened before multiplying, so two sides that each pass the limit cannot overflow an int
    // together.
    const long long cells = static_cast<long long>(w) * static_cast<long long>(h);
    return cells > kMaxLayerCells ? 0 : cells;
}

// Called before a layer's array is allocated, so the limit holds before the memory is taken. On
// refusal the reason is left in _dataProblem for the caller's log line. Cells once counted stay
// counted even if the layer's data then fails to decode.
bool TMXMapInfo::takeMapCells(const TMXLayerInfo* layer, long long cells) {
    if (_mapCells + cells > kMaxMapCells) {
        _dataProblem = "its " + std::to_string(cells) + " cells would take the layers of " + describeSource() +
                       " past " + std::to_string(kMaxMapCells) + " cells (" + std::to_string(_mapCells) +
                       " are held by the layers before it)";
        return false;
    }
    _mapCells += cells;
    return true;
}

// Names the file that relative paths in the map are read against. For a map given as text, the
// added "/" makes the folder look like a path with no file name, so tmxFolderOf("maps/") is
// "maps/" itself. The result is empty when neither is known.
std::string TMXMapInfo::mapReferrer() const {
    if (!_TMXFileName.empty()) return _TMXFileName;
    return _resources.empty() ? std::string() : _resources + "/";
}

std::string TMXMapInfo::resolveAgainstMap(const std::string& source) const {
    FileUtils* files = FileUtils::getInstance();
    // Without FileUtils the two are simply joined: "maps/town.tmx" and "../a.png" give
    // "maps/../a.png".
    if (!files) return tmxFolderOf(mapReferrer()) + source;
    return files->fullPathForReference(source, mapReferrer());
}

// Each named element is pushed on _open, even one that will be skipped, because endElement pops
// one entry for each named element that closes.
void TMXMapInfo::startElement(void* /*ctx*/, const char* name, const char** atts) {
    if (!name) return;
    const std::string element = name;
    // Parent and grandparent are read before the push below, while the top of the stack is still
    // the enclosing element.
    const Open parent = _open.empty() ? Open::Other : _open.back();
    const Open grandparent = _open.size() < 2 ? Open::Other : _open[_open.size() - 2];
    _open.push_back(element == "tileset"    ? Open::Tileset
                    : element == "tile"     ? Open::Tile
                    : element == "object"   ? Open::Object
                    : element == "property" ? Open::Property
                                            : Open::Other);
    // Inside a skipped element just the stack is kept up. _skipDepth is the depth of the element
    // that started the skip, taken after its push, so endElement can tell when that same element
    // closes.
    if (_skipDepth) return;
    if (_textPropertyDepth) {
        // A property with elements inside (a class of properties) is not a
        // text, and what it holds is not the map's.
        _textPropertyHasChildren = true;
        _skipDepth = _open.size();
        return;
    }
    ValueMap attributes;
    // `atts` is a list of name and value pointers ended by a null. emplace keeps the first value
    // if a name should come twice.
    for (int i = 0; atts && atts[i] && atts[i + 1]; i += 2) attributes.emplace(atts[i], Value(atts[i + 1]));
    // This comes before any handler: true means that the element and all it holds are passed over,
    // and false lets it be read as usual even if something was noted about it.
    if (notesUnread(element, attributes, parent, grandparent)) {
        _skipDepth = _open.size();
        return;
    }

    if (element == "map") {
        startMap(attributes);
    } else if (element == "tileset") {
        startTileset(attributes);
    } else if (element == "image") {
        // Only a tile set's own image is its sheet (an image layer's is not).
        if (parent == Open::Tileset) startImage(attributes);
    } else if (element == "tile") {
        // The same element name has two meanings. Within a layer's data it is one cell holding a
        // GID; within a tile set it describes a tile by its id. _parentElement tells them apart.
        if (_parentElement == TMXPropertyLayer) {
            if (_layers.empty() || _inCutLayer) return;
            TMXLayerInfo* layer = _layers.back();
            const long long cells = layerCellCount(layer->_layerSize);
            // The array has exactly `cells` entries, so cell elements beyond that number are
            // ignored. There is no array at all if the layer's size or the map's cell limit was
            // refused in startData.
            if (!layer->_tiles || _xmlTileIndex < 0 || _xmlTileIndex >= cells) return;
            layer->_tiles[_xmlTileIndex] = tmxGidOf(attributes, "gid");
            ++_xmlTileIndex;
            return;
        }
        if (parent != Open::Tileset || _tilesets.empty()) return;
        // Tile ids count from 0 within their set, so first GID 1 and id 5 give the key 6. The sum
        // is made in 64 bits, as a first GID and an id can together pass what an int holds.
        const long long gid =
            static_cast<long long>(_tilesets.back()->_firstGid) + tmxAttributeOf(attributes, "id").asInt();
        _parentGID = static_cast<int>(static_cast<uint32_t>(gid));
        // The tile gets an entry even if it has no properties, and a tile described twice starts
        // again from an empty one.
        _tileProperties[_parentGID] = Value(ValueMap());
        _parentElement = TMXPropertyTile;
    } else if (element == "layer") {
        startLayer(attributes);
    } else if (element == "objectgroup") {
        const MadeRef<TMXObjectGroup> group(new (std::nothrow) TMXObjectGroup());
        if (!group) return;
        group->setGroupName(tmxStringOf(attributes, "name"));
        // A group's x and y count tiles, so 2 on tiles 32 pixels wide is 64 pixels. This needs the
        // tile size that startMap stored from the enclosing map element.
        Vec2 offset(tmxAttributeOf(attributes, "x").asFloat() * _tileSize.width,
                    tmxAttributeOf(attributes, "y").asFloat() * _tileSize.height);
        // An absurd tile size (or offset) gives no pixel position at all.
        if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
            log("TMX: object group \"%s\" has no finite pixel offset (tiles %g x %g); its objects are placed "
                "without one",
                group->getGroupName().c_str(), double(_tileSize.width), double(_tileSize.height));
            offset = Vec2::ZERO;
        }
        group->setPositionOffset(offset);
        _objectGroups.pushBack(group.get());
        _parentElement = TMXPropertyObjectGroup;
    } else if (element == "group") {
        startGroup(attributes);
    } else if (element == "data") {
        startData(attributes);
    } else if (element == "object") {
        startObject(attributes);
    } else if (element == "property") {
        startProperty(attributes);
    } else if (element == "polygon") {
        startPoints(attributes, "points");
    } else if (element == "polyline") {
        startPoints(attributes, "polylinePoints");
    }
}

// An orientation that is not one of the four leaves _orientation as it was. The stagger settings
// do fall back: anything but "x" means the y axis, and anything but "even" means odd.
void TMXMapInfo::startMap(const ValueMap& attributes) {
    const std::string orientation = tmxStringOf(attributes, "orientation");
    if (orientation == "orthogonal") {
        _orientation = TMXOrientationOrtho;
    } else if (orientation == "isometric") {
        _orientation = TMXOrientationIso;
    } else if (orientation == "hexagonal") {
        _orientation = TMXOrientationHex;
    } else if (orientation == "staggered") {
        _orientation = TMXOrientationStaggered;
    }
    _mapSize = Size(tmxAttributeOf(attributes, "width").asFloat(),
                    tmxAttributeOf(attributes, "height").asFloat());
    _tileSize = Size(tmxAttributeOf(attributes, "tilewidth").asFloat(),
                     tmxAttributeOf(attributes, "tileheight").asFloat());
    _staggerAxis =
        tmxStringOf(attributes, "staggeraxis") == "x" ? TMXStaggerAxisX : TMXStaggerAxisY;
    _staggerIndex = tmxStringOf(attributes, "staggerindex") == "even" ? TMXStaggerIndexEven
                                                                      : TMXStaggerIndexOdd;
    // -1 records that the map gave no side length, which getHexSideLength answers with half the
    // tile.
    const Value& side = tmxAttributeOf(attributes, "hexsidelength");
    _hexSideLength = side.isNull() ? -1 : side.asInt();
    // getHexSideLength reads the tile size, stagger axis and raw side length, so this check has to
    // follow their assignment. A difference between the raw and the returned value means the map's
    // own number was replaced, and that is what gets noted.
    if (_orientation == TMXOrientationHex && !side.isNull() &&
        getHexSideLength() != _hexSideLength) {
        const bool alongX = _staggerAxis == TMXStaggerAxisX;
        _notices.note(
            TMXNotices::HexSideLength,
            "the hexagonal map's hexsidelength " + side.asString() + " is not one its " +
                std::to_string(saturatingCast<int>(alongX ? _tileSize.width : _tileSize.height)) +
                (alongX ? " pixels wide" : " pixels high") + " tiles hold",
            "its tiles are drawn with sides of " + std::to_string(getHexSideLength()) + " pixels");
    }
    if (tmxStringOf(attributes, "infinite") == "1") noteInfinite();
    _parentElement = TMXPropertyMap;
}

void TMXMapInfo::noteInfinite() {
    // Said once a map, whether its map element or its chunks tell it.
    if (!_notices.holds(TMXNotices::Infinite))
        _notices.note(TMXNotices::Infinite, "an infinite map", "its chunks are not read");
}

int TMXMapInfo::getHexSideLength() const {
    // The side lies along the stagger axis: a tile that long holds it.
    const float along = _staggerAxis == TMXStaggerAxisX ? _tileSize.width : _tileSize.height;
    // Converting a float that is not finite or too large to int would be undefined, so such a tile
    // size counts as 0, and the result is then 0 as well.
    const int extent =
        std::isfinite(along) && along > 0.0f && along < float(INT_MAX) ? int(along) : 0;
    // With 64 pixels along the axis, a given length of 20 is used as it is, while 80 or the
    // missing value -1 gives 32.
    if (_hexSideLength >= 0 && _hexSideLength <= extent) return _hexSideLength;
    return extent / 2;
}

void TMXMapInfo::startImage(const ValueMap& attributes) {
    // An image belongs to the tile set opened last, so with no tile set there is nothing to give
    // it to.
    if (_tilesets.empty()) return;
    TMXTilesetInfo* tileset = _tilesets.back();
    const std::string source = tmxStringOf(attributes, "source");
    tileset->_originSourceImage = source;
    tileset->_sourceImageElsewhere.clear();
    FileUtils* files = FileUtils::getInstance();
    // For a tile set written in the map itself, or with no FileUtils to search with, the picture's
    // path is relative to the map.
    if (_externalTilesetDepth == 0 || !files) {
        tileset->_sourceImage = resolveAgainstMap(source);
        return;
    }
    // The map editor finds an external tile set's picture beside the tile
    // set's file; maps that kept it beside the map still find it there.
    tileset->_sourceImage = files->findReference(source, _externalTilesetFile);
    if (!tileset->_sourceImage.empty()) return;
    tileset->_sourceImage = files->findReference(source, mapReferrer());
    if (!tileset->_sourceImage.empty()) return;
    // Neither search found the picture. The path beside the tile set's file becomes its name, and
    // the one beside the map is kept as a second place, unless it is the same path or leads
    // outside the roots.
    tileset->_sourceImage = files->fullPathForReference(source, _externalTilesetFile);
    const std::string besideMap = tmxFolderOf(mapReferrer()) + source;
    if (!tileset->_sourceImage.empty() && besideMap != tileset->_sourceImage &&
        !files->referenceLeavesRoots(source, mapReferrer()))
        tileset->_sourceImageElsewhere = besideMap;
}

// An entry on the stack already combines all the groups around it, so a layer needs just the top
// one. A group of opacity 0.5 inside another of 0.5 is stored as 0.25, and a group inside a hidden
// one stays hidden whatever it says.
void TMXMapInfo::startGroup(const ValueMap& attributes) {
    _parentElement = TMXPropertyNone;  // a group layer's properties are not read
    GroupState state = _groups.empty() ? GroupState{1.0, true} : _groups.back();
    const Value& visible = tmxAttributeOf(attributes, "visible");
    if (!visible.isNull() && !visible.asBool()) state.visible = false;
    const Value& opacity = tmxAttributeOf(attributes, "opacity");
    if (!opacity.isNull()) {
        const double own = double(opacity.asFloat());
        // Held to 0..1, with a value that is not finite counting as 1, so that one bad number
        // cannot spoil the product for everything inside.
        state.opacity *= std::isfinite(own) ? std::min(1.0, std::max(0.0, own)) : 1.0;
    }
    // endElement pops this entry when the group closes; without that, later layers outside the
    // group would inherit its state.
    _groups.push_back(state);
}

// Changes nothing in the map. It records which of a layer's or group layer's attributes have no
// effect, and the notices later reach the log as one line a kind.
void TMXMapInfo::noteLayerAttributes(const std::string& element, const ValueMap& attributes) {
    const std::string named = (element == "layer" ? "layer \"" : "group layer \"") +
                              tmxStringOf(attributes, "name") + "\"";
    const std::string tint = tmxStringOf(attributes, "tintcolor");
    if (!tint.empty()) {
        _notices.note(TMXNotices::Tint, named + " is tinted " + tint,
                      "layers are drawn without their tints");
    }
    for (const char* axis : {"parallaxx", "parallaxy"}) {
        const Value& factor = tmxAttributeOf(attributes, axis);
        if (factor.isNull() || factor.asFloat() == 1.0f) continue;
        _notices.note(TMXNotices::Parallax,
                      named + " has the parallax factor " + axis + "=" + factor.asString(),
                      "layers scroll with the map (parallax factors are not applied)");
        // One axis is enough: a layer with both factors counts as one in the notice's total.
        break;
    }
    // What the map editor writes and a game does not see (ids, class names,
    // the editor's lock) or what is read or said elsewhere.
    static const char* const kKnown[] = {
        "id",        "name",      "class",     "x",         "y",          "width",    "height",
        "opacity",   "visible",   "tintcolor", "offsetx",   "offsety",    "parallaxx", "parallaxy",
        "locked"};
    for (const auto& attribute : attributes) {
        bool known = false;
        for (const char* name : kKnown) known = known || attribute.first == name;
        if (known) continue;
        _notices.note(TMXNotices::LayerAttribute,
                      named + " has the attribute " + attribute.first + "=\"" +
                          attribute.second.asString() + "\"",
                      "it is not applied");
    }
}

// Handles two forms. With a `source` the tile set lies in another file, which is parsed at once
// and calls this method again for the tile set inside it. Without one, the attributes here
// describe the tile set.
void TMXMapInfo::startTileset(const ValueMap& attributes) {
    const std::string externalName = tmxStringOf(attributes, "source");
    if (!externalName.empty()) {
        // An external file may not lead to another one. This also stops files that name each other
        // from nesting without end.
        if (_externalTilesetDepth > 0) return;
        _externalTilesetFilename = externalName;
        const std::string path = resolveAgainstMap(externalName);
        const int firstGid = tmxAttributeOf(attributes, "firstgid").asInt();
        // The first GID is written in the map, not in the tile set's file, so it is handed to the
        // nested call through _currentFirstGID, and _recordFirstGID tells that call to use it.
        _currentFirstGID = firstGid < 0 ? 0 : firstGid;
        _recordFirstGID = false;
        _externalTilesetFile = path;
        // The depth and _externalTilesetFile must be set before the nested parse, because
        // startImage uses them to look for the picture. The element stack is not cleared, so the
        // file's elements sit on top of the map's own.
        ++_externalTilesetDepth;
        parseXMLFile(path);
        --_externalTilesetDepth;
        // A missing or empty tileset file never reached its end element; the
        // next inline tileset must still read its own first GID.
        _recordFirstGID = true;
        return;
    }
    const MadeRef<TMXTilesetInfo> tileset(new (std::nothrow) TMXTilesetInfo());
    if (!tileset) return;
    tileset->_name = tmxStringOf(attributes, "name");
    if (_recordFirstGID) {
        const int firstGid = tmxAttributeOf(attributes, "firstgid").asInt();
        tileset->_firstGid = static_cast<uint32_t>(firstGid < 0 ? 0 : firstGid);
    } else {
        // The nested call for an external tile set arrives here: if the map said firstgid 101, the
        // set starts at 101 whatever its own file says.
        tileset->_firstGid = static_cast<uint32_t>(_currentFirstGID < 0 ? 0 : _currentFirstGID);
        _currentFirstGID = 0;
    }
    tileset->_spacing = tmxAttributeOf(attributes, "spacing").asInt();
    tileset->_margin = tmxAttributeOf(attributes, "margin").asInt();
    const int declared = tmxAttributeOf(attributes, "tilecount").asInt();
    tileset->_declaredTileCount = declared > 0 ? uint32_t(declared) : 0;
    tileset->_tileSize =
        Size(tmxAttributeOf(attributes, "tilewidth").asFloat(), tmxAttributeOf(attributes, "tileheight").asFloat());
    _tilesets.pushBack(tileset.get());
}

void TMXMapInfo::startLayer(const ValueMap& attributes) {
    _parentElement = TMXPropertyLayer;
    // Past the budget's limit no layer is made, and _inCutLayer keeps the data, cells and
    // properties that follow from landing on the layer before, which is still _layers.back().
    _inCutLayer = !_budget->next(_layerCount);
    if (_inCutLayer) return;
    const MadeRef<TMXLayerInfo> layer(new (std::nothrow) TMXLayerInfo());
    if (!layer) return;
    layer->_name = tmxStringOf(attributes, "name");
    layer->_layerSize = Size(tmxAttributeOf(attributes, "width").asFloat(), tmxAttributeOf(attributes, "height").asFloat());
    const GroupState groups = _groups.empty() ? GroupState{1.0, true} : _groups.back();
    const Value& visible = tmxAttributeOf(attributes, "visible");
    // A layer shows if it is visible itself and no group around it is hidden.
    layer->_visible = (visible.isNull() ? true : visible.asBool()) && groups.visible;
    const Value& opacity = tmxAttributeOf(attributes, "opacity");
    if (opacity.isNull() && groups.opacity == 1.0) {
        layer->_opacity = 255;
    } else {
        // A missing opacity counts as 1. An opacity of 0.5 outside any group gives 127.5, which is
        // cut to 127.
        const double own = opacity.isNull() ? 1.0 : double(opacity.asFloat());
        const double scaled = own * groups.opacity * 255.0;
        // Casting a double that is not finite or too large to an integer is undefined, so such an
        // opacity becomes 0.
        const long long whole = (std::isfinite(scaled) && std::fabs(scaled) < 9.0e18) ? static_cast<long long>(scaled) : 0;
        layer->_opacity = static_cast<unsigned char>(static_cast<unsigned long long>(whole) & 0xFFu);
    }
    layer->_offset = Vec2(tmxAttributeOf(attributes, "x").asFloat(), tmxAttributeOf(attributes, "y").asFloat());
    _layers.pushBack(layer.get());
    _parentElement = TMXPropertyLayer;
}

// Prepares one of two ways of reading. Without an encoding the cells come as tile elements and go
// straight into an array made here. With one, the text is gathered by textHandler and decoded in
// endData according to _dataText and _dataCompression.
void TMXMapInfo::startData(const ValueMap& attributes) {
    const std::string encoding = tmxStringOf(attributes, "encoding");
    const std::string compression = tmxStringOf(attributes, "compression");
    TMXLayerInfo* layer = _layers.empty() || _inCutLayer ? nullptr : _layers.back();
    _dataProblem.clear();
    _dataChunked = false;
    _dataCompression = DataCompression::None;
    if (encoding.empty()) {
        _dataText = DataText::Xml;
        _layerAttribs |= TMXLayerAttribNone;
        if (!layer) return;
        // Frees the array of an earlier data element in the same layer before it is replaced.
        std::free(layer->_tiles);
        layer->_tiles = nullptr;
        const long long cells = layerCellCount(layer->_layerSize);
        if (cells == 0) return;
        if (!takeMapCells(layer, cells)) {
            log("TMX: %s: layer \"%s\" has no tiles: %s", describeSource().c_str(),
                layer->_name.c_str(), _dataProblem.c_str());
            return;
        }
        // Zeroed, so a layer with fewer tile elements than cells keeps GID 0 in the rest.
        layer->_tiles =
            static_cast<uint32_t*>(MemoryRanOut::allocateZeroed(size_t(cells), sizeof(uint32_t)));
        _xmlTileIndex = 0;
        return;
    }
    // Text is gathered even when the encoding turns out to be unreadable. endData then drops it
    // and logs the problem recorded here.
    _storingCharacters = true;
    if (encoding == "csv") {
        _dataText = DataText::Csv;
        _layerAttribs |= TMXLayerAttribCSV;
    } else if (encoding == "base64") {
        _dataText = DataText::Base64;
        _layerAttribs |= TMXLayerAttribBase64;
    } else {
        _dataText = DataText::Unreadable;
        _dataProblem = "the encoding \"" + encoding + "\" is not one this reader knows";
        return;
    }
    if (compression.empty()) return;
    if (_dataText == DataText::Csv) {
        _dataText = DataText::Unreadable;
        _dataProblem = "CSV data cannot be compressed (\"" + compression + "\")";
    } else if (compression == "gzip") {
        _layerAttribs |= TMXLayerAttribGzip;
        _dataCompression = DataCompression::Deflate;
    } else if (compression == "zlib") {
        _layerAttribs |= TMXLayerAttribZlib;
        _dataCompression = DataCompression::Deflate;
    } else if (compression == "zstd") {
        _layerAttribs |= TMXLayerAttribZstd;
        _dataCompression = DataCompression::Zstd;
    } else {
        _dataText = DataText::Unreadable;
        _dataProblem = "the compression \"" + compression + "\" is not one this reader knows";
    }
}

void TMXMapInfo::startObject(const ValueMap& attributes) {
    if (_objectGroups.empty()) return;
    _parentElement = TMXPropertyObject;
    // As with layers, the flag keeps an object over the limit from passing its properties and
    // points to the object stored before it.
    _inCutObject = !_budget->next(_objectCount);
    if (_inCutObject) return;
    TMXObjectGroup* group = _objectGroups.back();
    ValueMap object;
    // Copied as written, with a null value for an absent key, so a reader of the object must
    // expect nulls. Width and height are replaced by scaled numbers below.
    for (const char* key : {"name", "type", "width", "height", "gid"}) object[key] = tmxAttributeOf(attributes, key);

    const int x = tmxAttributeOf(attributes, "x").asInt();
    const int y = tmxAttributeOf(attributes, "y").asInt();
    const int w = tmxAttributeOf(attributes, "width").asInt();
    const int h = tmxAttributeOf(attributes, "height").asInt();
    Director* director = Director::getInstance();
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    // The file measures y downwards from the top, while the stored y runs upwards and marks the
    // object's lower edge. On a map 320 pixels high, an object at y 64 with height 32, no offset
    // and scale 1 ends up at 320 - 64 - 32 = 224.
    const float mapHeight = _mapSize.height * _tileSize.height;
    const Vec2& offset = group->getPositionOffset();
    object["x"] = Value((float(x) + offset.x) / scale);
    object["y"] = Value((mapHeight - float(y) - offset.y - float(h)) / scale);
    object["width"] = Value(float(w) / scale);
    object["height"] = Value(float(h) / scale);
    group->getObjects().push_back(Value(std::move(object)));
    _parentElement = TMXPropertyObject;
}

// A `value` attribute is stored at once, as a string whatever type the property declares. Without
// one the value is the element's text, which is not complete until the element closes.
void TMXMapInfo::startProperty(const ValueMap& attributes) {
    const std::string key = tmxStringOf(attributes, "name");
    const Value& value = tmxAttributeOf(attributes, "value");
    if (!value.isNull()) {
        storeProperty(key, Value(value.asString()));
        return;
    }
    // Tiled writes a text with line breaks as the element's text; it is
    // stored when the element ends.
    _textPropertyDepth = _open.size();
    _textPropertyHasChildren = false;
    _textPropertyKey = key;
    _textPropertyValue.clear();
}

// Sends a property to the element named by _parentElement, in practice the last layer, group,
// object or tile begun. If a name comes twice, the map, layers and groups keep the first value, as
// emplace does not replace, while objects and tiles keep the last.
void TMXMapInfo::storeProperty(const std::string& key, Value value) {
    switch (_parentElement) {
        case TMXPropertyMap:
            _properties.emplace(key, std::move(value));
            break;
        case TMXPropertyLayer:
            if (!_layers.empty() && !_inCutLayer)
                _layers.back()->getProperties().emplace(key, std::move(value));
            break;
        case TMXPropertyObjectGroup:
            if (!_objectGroups.empty()) _objectGroups.back()->getProperties().emplace(key, std::move(value));
            break;
        case TMXPropertyObject: {
            if (_objectGroups.empty() || _inCutObject) break;
            ValueVector& objects = _objectGroups.back()->getObjects();
            if (objects.empty() || objects.back().getType() != Value::Type::MAP) break;
            // Properties share one map with the object's own keys, so a property called "type"
            // replaces the value read from the attribute.
            objects.back().asValueMap()[key] = std::move(value);
            break;
        }
        case TMXPropertyTile: {
            Value& entry = _tileProperties[_parentGID];
            if (entry.getType() != Value::Type::MAP) entry = Value(ValueMap());
            entry.asValueMap()[key] = std::move(value);
            break;
        }
        // Properties of group layers and image layers arrive with no parent set and are dropped
        // here.
        default:
            break;
    }
}

// Adds a list of points to the object begun last. Unlike the object's own position they are
// neither scaled nor turned upside down: "0,0 32,-16" in a group offset by 5,0 gives 5,0 and
// 37,-16.
void TMXMapInfo::startPoints(const ValueMap& attributes, const char* key) {
    if (_objectGroups.empty() || _inCutObject) return;
    TMXObjectGroup* group = _objectGroups.back();
    ValueVector& objects = group->getObjects();
    if (objects.empty() || objects.back().getType() != Value::Type::MAP) return;
    const std::string points = tmxStringOf(attributes, "points");
    if (points.empty()) return;

    const Vec2 offset = group->getPositionOffset();
    ValueVector list;
    size_t start = 0;
    // Splits at single spaces. The last piece sets start to size + 1, which ends the loop. Two
    // spaces in a row yield an entry with neither x nor y, and a pair without a comma has an x
    // alone, so a reader must test for the keys.
    while (start <= points.size()) {
        size_t end = points.find(' ', start);
        if (end == std::string::npos) end = points.size();
        const std::string pair = points.substr(start, end - start);
        ValueMap point;
        if (!pair.empty()) {
            const size_t comma = pair.find(',');
            point["x"] = Value(tmxPointCoordinate(pair.substr(0, comma), offset.x));
            if (comma != std::string::npos) point["y"] = Value(tmxPointCoordinate(pair.substr(comma + 1), offset.y));
        }
        list.push_back(Value(std::move(point)));
        start = end + 1;
    }
    objects.back().asValueMap()[key] = Value(std::move(list));
}

// For tile elements the array was filled as they came, so nothing is left to decode. Otherwise the
// gathered text is decoded now, and a failure leaves the layer with a null _tiles.
void TMXMapInfo::endData() {
    if (_dataText == DataText::Xml) {
        _xmlTileIndex = 0;
        return;
    }
    _storingCharacters = false;
    const std::string text = std::move(_currentString);
    // A moved-from string may hold anything, so it is emptied before the next layer's text is
    // appended to it.
    _currentString.clear();
    TMXLayerInfo* layer = _layers.empty() || _inCutLayer ? nullptr : _layers.back();
    if (!layer) return;
    std::free(layer->_tiles);
    layer->_tiles = nullptr;
    if (_dataText != DataText::Unreadable) decodeDataText(layer, text);
    // A layer left without GIDs is never dropped without a word (a layer of
    // an infinite map's is the map's line about its chunks).
    if (!layer->_tiles && !_dataChunked && !_notices.holds(TMXNotices::Infinite)) {
        log("TMX: %s: layer \"%s\" has no tiles: %s", describeSource().c_str(),
            layer->_name.c_str(),
            _dataProblem.empty() ? "its data could not be read" : _dataProblem.c_str());
    }
    _dataText = DataText::Xml;
}

void TMXMapInfo::decodeDataText(TMXLayerInfo* layer, const std::string& text) {
    // The GID array must cover the layer exactly; anything shorter would be
    // read past its end when the layer is drawn.
    const long long cells = layerCellCount(layer->_layerSize);
    if (cells == 0) {
        _dataProblem = "its size is not one this reader takes";
        return;
    }
    // On refusal takeMapCells has already written the reason, so there is nothing to add here.
    if (!takeMapCells(layer, cells)) return;
    const size_t expected = size_t(cells) * 4;
    if (_dataText == DataText::Csv) {
        layer->_tiles = tmxCsvExactly(text, size_t(cells));
        if (!layer->_tiles) _dataProblem = "its CSV data is not " + std::to_string(cells) + " GIDs";
        return;
    }
    // base64Decode takes its length as unsigned, and a longer text would be cut by the cast.
    if (text.size() > UINT_MAX) {
        _dataProblem = "its base64 data is too long";
        return;
    }
    unsigned char* decoded = nullptr;
    const int decodedLength =
        base64Decode(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()), &decoded);
    if (!decoded || decodedLength <= 0) {
        std::free(decoded);
        _dataProblem = "its base64 data does not decode";
        return;
    }
    // From here on there is one block to account for: `bytes` is either the decoded block itself
    // or the decompressor's result, and `decoded` is freed in every branch that does not pass it
    // on. For a layer of 10 x 10 it must hold 400 bytes.
    unsigned char* bytes = decoded;
    if (_dataCompression == DataCompression::Deflate) {
        bytes = tmxInflateExactly(decoded, size_t(decodedLength), expected);
        std::free(decoded);
    } else if (_dataCompression == DataCompression::Zstd) {
        bytes = tmxZstdExactly(decoded, size_t(decodedLength), expected);
        std::free(decoded);
    } else if (size_t(decodedLength) != expected) {
        std::free(decoded);
        bytes = nullptr;
    }
    if (!bytes) {
        _dataProblem = "its data does not hold " + std::to_string(cells) + " GIDs";
        return;
    }
    // The GIDs are stored low byte first and are assembled by hand, so the result does not depend
    // on the machine: 01 00 00 80 gives 0x80000001. It can be done in place because the four bytes
    // are read before the same four are overwritten.
    auto* tiles = reinterpret_cast<uint32_t*>(bytes);
    for (size_t i = 0; i < size_t(cells); ++i) {
        const unsigned char* p = bytes + i * 4;
        tiles[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    layer->_tiles = tiles;
}

// Takes the first GID off again to get the tile's id within its set: GID 6 in a set starting at 1
// is tile 5. Unsigned arithmetic undoes the addition made in startElement even where that wrapped.
std::string TMXMapInfo::tileBeingRead() const {
    if (_tilesets.empty()) return "a tile";
    const TMXTilesetInfo* tileset = _tilesets.back();
    return "tile " + std::to_string(uint32_t(_parentGID) - tileset->_firstGid) + " of tile set \"" +
           tileset->_name + "\"";
}

// Looks at an element before it is read and notes what will have no effect on the map. True makes
// the caller skip the element with all it holds. The parent matters because one name can mean
// different things: an object group inside a tile is not one of the map's.
bool TMXMapInfo::notesUnread(const std::string& element, const ValueMap& attributes, Open parent,
                             Open grandparent) {
    if (element == "chunk") {
        // Tiled's infinite maps hold their cells in chunks of the data.
        _dataChunked = true;
        noteInfinite();
        return true;
    }
    if (element == "layer" || element == "group") noteLayerAttributes(element, attributes);
    if (element == "layer" || element == "group" ||
        (element == "objectgroup" && parent != Open::Tile)) {
        const float x = tmxAttributeOf(attributes, "offsetx").asFloat();
        const float y = tmxAttributeOf(attributes, "offsety").asFloat();
        if (x != 0.0f || y != 0.0f) {
            char offset[64];
            // %g writes at most six significant digits, so two numbers and a comma fit the buffer
            // with room to spare, however large the offsets are.
            std::snprintf(offset, sizeof offset, "%g,%g", double(x), double(y));
            const char* kind = element == "layer"   ? "layer"
                               : element == "group" ? "group layer"
                                                    : "object group";
            _notices.note(TMXNotices::LayerOffset,
                          std::string(kind) + " \"" + tmxStringOf(attributes, "name") +
                              "\" is offset by " + offset + " pixels",
                          "layers and objects are placed without their offsets");
        }
        return false;
    }
    if (element == "imagelayer") {
        // Its properties are no one's, and its image is not a tile set's.
        _parentElement = TMXPropertyNone;
        _notices.note(TMXNotices::ImageLayer,
                      "image layer \"" + tmxStringOf(attributes, "name") + "\"",
                      "image layers are not drawn (nor is their image taken for a tile set's)");
        return false;
    }
    if (element == "objectgroup") {  // inside a tile: the shapes of Tiled's collision editor
        _notices.note(TMXNotices::TileShapes, tileBeingRead() + " has collision shapes",
                      "a tile's shapes are not read (the map's object groups hold only the map's "
                      "own objects)");
        return true;
    }
    if (element == "animation" && parent == Open::Tile) {
        _notices.note(TMXNotices::Animation, tileBeingRead() + " is animated",
                      "tiles are drawn still, as the tile itself");
        return true;
    }
    if (element == "image" && parent == Open::Tile && grandparent == Open::Tileset &&
        !_tilesets.empty()) {
        TMXTilesetInfo* tileset = _tilesets.back();
        // Such a set has one image for each tile. The flag makes the whole set count once in the
        // notice.
        if (!tileset->_imageCollection) {
            tileset->_imageCollection = true;
            tileset->_imageFailureSaid = true;  // this line says why its layers are not drawn
            _notices.note(TMXNotices::ImageCollection,
                          "tile set \"" + tileset->_name + "\" is a collection of images",
                          "its tiles are not drawn (a tile set is read as one sheet)");
        }
        return true;
    }
    if (element == "tileoffset" && parent == Open::Tileset && !_tilesets.empty()) {
        const float x = tmxAttributeOf(attributes, "x").asFloat();
        const float y = tmxAttributeOf(attributes, "y").asFloat();
        if (x != 0.0f || y != 0.0f) {
            char offset[64];
            std::snprintf(offset, sizeof offset, "%g,%g", double(x), double(y));
            _notices.note(TMXNotices::TileOffset,
                          "tile set \"" + _tilesets.back()->_name +
                              "\" draws its tiles offset by " + offset + " pixels",
                          "tiles are drawn without the offset");
        }
        return true;
    }
    if (element == "text" && parent == Open::Object) {
        std::string name;
        if (!_objectGroups.empty() && !_objectGroups.back()->getObjects().empty()) {
            const Value& object = _objectGroups.back()->getObjects().back();
            if (object.getType() == Value::Type::MAP) {
                // startObject stores a null under "name" when the attribute is absent, so finding
                // the key is not enough.
                auto it = object.asValueMap().find("name");
                if (it != object.asValueMap().end() && !it->second.isNull())
                    name = it->second.asString();
            }
        }
        _notices.note(TMXNotices::TextObject, "object \"" + name + "\" is a text object",
                      "its text is neither read nor drawn; the object is read as a rectangle");
        return true;
    }
    // An object made from a template is still read, with the attributes written in the map, so
    // this case goes on to the final false.
    if (element == "object") {
        const std::string source = tmxStringOf(attributes, "template");
        if (!source.empty()) {
            _notices.note(
                TMXNotices::Template,
                "object " + tmxStringOf(attributes, "id") + " comes from the template " + source,
                "an object is read with only what the map writes (the template's name, type, size "
                "and "
                "properties are not read)");
        }
    }
    return false;
}

void TMXMapInfo::endElement(void* /*ctx*/, const char* name) {
    if (!name) return;
    // Taken before the pop, so it is the closing element's own depth and can be compared with the
    // depths that startElement recorded after its push.
    const size_t depth = _open.size();
    if (!_open.empty()) _open.pop_back();
    if (_skipDepth) {
        // If the skip began at depth 4, a child closing at depth 5 leaves it on, and the element
        // closing at 4 ends it. That element's own end needs no further handling, as its start was
        // never acted on.
        if (depth <= _skipDepth) _skipDepth = 0;
        return;
    }
    if (_textPropertyDepth && depth <= _textPropertyDepth) {
        _textPropertyDepth = 0;
        // _parentElement still names the property's owner, since a property element does not
        // change it. One that had elements inside is stored with an empty string in place of its
        // text.
        storeProperty(_textPropertyKey,
                      Value(_textPropertyHasChildren ? std::string() : _textPropertyValue));
        _textPropertyValue.clear();
        return;
    }
    const std::string element = name;
    if (element == "data") {
        endData();
    } else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object") {
        // Once an object closes, its group is no longer the parent either. A group's own
        // properties therefore have to come before its objects, which is the order Tiled writes.
        _parentElement = TMXPropertyNone;
        if (element == "layer") _inCutLayer = false;
        if (element == "object") _inCutObject = false;
    } else if (element == "tileset") {
        _recordFirstGID = true;
    } else if (element == "group" && !_groups.empty()) {
        _groups.pop_back();
    }
}

// The parser may hand over one text in several pieces, so they are appended. `ch` is used with
// `len` and is not taken to end in a zero.
void TMXMapInfo::textHandler(void* /*ctx*/, const char* ch, int len) {
    if (!ch || len <= 0) return;
    if (_textPropertyDepth && !_skipDepth && _open.size() == _textPropertyDepth) {
        _textPropertyValue.append(ch, size_t(len));
        return;
    }
    // Outside encoded layer data the text is of no interest, such as the line breaks and
    // indentation between elements.
    if (!_storingCharacters) return;
    _currentString.append(ch, size_t(len));
}

}  // namespace mosaic
