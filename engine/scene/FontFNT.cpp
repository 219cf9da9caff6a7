/*
 * Reads bitmap font descriptions, in text or binary form, and turns them into font atlases.
 * BMFontConfiguration parses a file into glyph, kerning and page tables and is shared through a
 * cache keyed by file name. FontFNT::create takes a configuration from that cache, loads its page
 * images and sets the font size; createFontAtlas then joins glyph table and pages into letters. A
 * font holds its own references to the configuration and the textures, so it does not depend on
 * the caches keeping them.
 */
#include "engine/scene/FontFNT.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/foundation/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontAtlas.h"

namespace mosaic {

namespace {

// Null until the first loadCached and again after purgeCache. Each entry owns one reference to its
// configuration.
std::map<std::string, BMFontConfiguration*>* bmFontConfigurationCache = nullptr;

float bmFontContentScale() {
    Director* director = Director::peekInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

// Null without a director, in which case loadPages fails and no font is made.
TextureCache* bmFontTextureCache() {
    Director* director = Director::peekInstance();
    return director ? director->getTextureCache() : nullptr;
}

// Finds "key" in the line from `from` on; on success `from` moves past it
// and the value's text starts there.
bool bmFontFindKey(const std::string& line, const char* key, size_t& from) {
    // A plain substring match that does not look at what stands before the key. On a miss `from`
    // stays put, so the search for the next key starts from the same place.
    const size_t at = line.find(key, from);
    if (at == std::string::npos) return false;
    // In "char id=65 x=10" the key "id=" is found at 5, so `from` becomes 8, where "65" starts.
    from = at + std::strlen(key);
    return true;
}

// The result always fits an int, whatever the width of long: 3000000000 comes back as 2147483647.
// Text without digits, or a position at the end of the line, gives 0.
long bmFontReadLong(const std::string& line, size_t from) {
    if (from >= line.size()) return 0;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would be taken for this
    // call's.
    errno = 0;
    const long value = std::strtol(line.c_str() + from, nullptr, 10);
    if (errno == ERANGE) return value < 0 ? INT_MIN : INT_MAX;
    return std::max<long>(INT_MIN, std::min<long>(INT_MAX, value));
}

// Limited to the range of unsigned int: 4294967296 gives 4294967295. strtoul accepts a minus sign
// and wraps, so "-1" also ends as 4294967295.
unsigned long bmFontReadUnsigned(const std::string& line, size_t from) {
    if (from >= line.size()) return 0;
    errno = 0;
    const unsigned long value = std::strtoul(line.c_str() + from, nullptr, 10);
    if (errno == ERANGE || value > UINT_MAX) return UINT_MAX;
    return value;
}

// strtod also accepts "inf" and "nan", which is why parseCharLine tests its values for being
// finite.
double bmFontReadFloat(const std::string& line, size_t from) {
    if (from >= line.size()) return 0.0;
    return std::strtod(line.c_str() + from, nullptr);
}

// Limits instead of wrapping: 40000 becomes 32767, where a bare cast would usually give -25536.
int16_t bmFontClamp16(long value) {
    return static_cast<int16_t>(std::max<long>(INT16_MIN, std::min<long>(INT16_MAX, value)));
}

// Puts little-endian values together byte by byte, so neither the host's byte order nor the
// alignment of the pointer matters. The bytes 2C 01 give 300. Callers must have checked that the
// bytes are there.
uint16_t bmFontU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t bmFontS16(const unsigned char* p) { return static_cast<int16_t>(bmFontU16(p)); }
uint32_t bmFontU32(const unsigned char* p) {
    // Each byte is widened before its shift, because a byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// A line shorter than the prefix compares unequal, so no length check is needed.
bool bmFontStartsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

// ---------------------------------------------------------------- configuration

BMFontConfiguration* BMFontConfiguration::loadCached(const std::string& fntFile) {
    // purgeCache deletes the map and clears the pointer, so the next load passes through here
    // again and starts with an empty map.
    if (!bmFontConfigurationCache) {
        ReleaseCaches::add(
            {"bitmap font configurations", [] { purgeCache(); },
             [] { return bmFontConfigurationCache ? bmFontConfigurationCache->size() : size_t(0); },
             0});
        bmFontConfigurationCache = new std::map<std::string, BMFontConfiguration*>();
    }
    // The key is the name as the caller wrote it, before any path is resolved, so two spellings of
    // one file get two configurations.
    auto it = bmFontConfigurationCache->find(fntFile);
    if (it != bmFontConfigurationCache->end()) return it->second;
    // A file that fails to parse is not remembered; the next request reads it again.
    BMFontConfiguration* configuration = create(fntFile);
    if (configuration) {
        // This reference belongs to the cache. The caller gets none of its own and must retain
        // what it keeps, as the FontFNT constructor does.
        configuration->retain();
        (*bmFontConfigurationCache)[fntFile] = configuration;
    }
    return configuration;
}

void BMFontConfiguration::purgeCache() {
    if (!bmFontConfigurationCache) return;
    // Gives back only the cache's references. A configuration that a FontFNT still uses lives on
    // until that font is destroyed.
    for (auto& entry : *bmFontConfigurationCache) entry.second->release();
    delete bmFontConfigurationCache;
    bmFontConfigurationCache = nullptr;
}

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    return initAutoreleased(new (std::nothrow) BMFontConfiguration(),
                            [&](BMFontConfiguration& configuration) { return configuration.initWithFNTfile(fntFile); });
}

BMFontConfiguration::BMFontConfiguration() = default;
BMFontConfiguration::~BMFontConfiguration() = default;

bool BMFontConfiguration::initWithFNTfile(const std::string& fntFile) {
    // Null means the file could not be read or is damaged. An empty set is a success here, but
    // createFontAtlas refuses a font without characters.
    _characterSet = parseConfigFile(fntFile);
    return _characterSet != nullptr;
}

const std::string& BMFontConfiguration::getAtlasName() const {
    // Static, so that the reference returned for a font without pages stays valid.
    static const std::string none;
    return _pageFiles.empty() ? none : _pageFiles.begin()->second;
}

// Replaces the name of the first page and keeps its id, or creates page 0 when there is none. The
// name is stored as given, without the path lookup that addPage does.
void BMFontConfiguration::setAtlasName(const std::string& atlasName) {
    if (_pageFiles.empty())
        _pageFiles[0] = atlasName;
    else
        _pageFiles.begin()->second = atlasName;
}

void BMFontConfiguration::addPage(unsigned int id, const std::string& name,
                                  const std::string& controlFile) {
    if (name.empty()) return;
    // Only a new id counts against the limit; a known id may still have its name replaced when the
    // table is full.
    if (!_pageFiles.count(id) && _pageFiles.size() >= ContentLimits::kMaxBitmapFontPages) {
        if (!_saidTooManyPages)
            log("BMFont: '%s' has more than %zu pages: page %u ('%s') and those after it are not "
                "read, their "
                "glyphs not drawn",
                controlFile.c_str(), ContentLimits::kMaxBitmapFontPages, id, name.c_str());
        // Keeps the message to one per configuration, however many pages follow.
        _saidTooManyPages = true;
        return;
    }
    // Page names are relative to the description file, so they are resolved against its path.
    _pageFiles[id] = FileUtils::getInstance()->fullPathForReference(name, controlFile);
}

std::string BMFontConfiguration::getDescription() const {
    return StringUtils::format("<BMFontConfiguration = %p | Glyphs:%d Kernings:%d | Image = %s>",
                               static_cast<const void*>(this), static_cast<int>(_fontDefDictionary.size()),
                               static_cast<int>(_kerningDictionary.size()), getAtlasName().c_str());
}

// Picks the parser by the first bytes of the file. The returned set holds the ids of the
// characters read, while sizes, pages, glyphs and kernings go straight into the fields. Null means
// failure, and fields filled before the failure are left as they are.
std::unique_ptr<std::set<unsigned int>> BMFontConfiguration::parseConfigFile(const std::string& controlFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForLoading(controlFile);
    const Data data = files->getDataFromFile(fullPath);
    if (data.isNull()) return nullptr;
    const unsigned char* bytes = data.getBytes();
    const size_t size = static_cast<size_t>(data.getSize());

    if (size >= 3 && std::memcmp(bytes, "BMF", 3) == 0) return parseBinaryConfigFile(bytes, size, fullPath);
    if (bytes[0] == 0) {
        log("BMFont: '%s' is neither a text nor a binary font description", controlFile.c_str());
        return nullptr;
    }

    auto characterSet = std::make_unique<std::set<unsigned int>>();
    size_t start = 0;
    while (start < size) {
        const void* found = std::memchr(bytes + start, '\n', size - start);
        // The last line may lack its newline; it then ends at the end of the data.
        const size_t end = found ? static_cast<size_t>(static_cast<const unsigned char*>(found) - bytes) : size;
        // Stop at an embedded 0: nothing after it is text.
        const void* zero = std::memchr(bytes + start, 0, end - start);
        std::string line(reinterpret_cast<const char*>(bytes + start),
                         zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - (bytes + start))
                              : end - start);
        // Files with CR LF line ends leave a CR after the split at LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();

        // The order of the tests matters: "chars count=95" also begins with "char", so "chars c"
        // has to come first or the count line would go to parseCharLine. Lines that match no
        // prefix are ignored.
        if (bmFontStartsWith(line, "info face")) {
            parseInfoLine(line);
        } else if (bmFontStartsWith(line, "common lineHeight")) {
            parseCommonLine(line);
        } else if (bmFontStartsWith(line, "page id")) {
            parsePageLine(line, fullPath);
        } else if (bmFontStartsWith(line, "chars c")) {
            // The character count: the table counts for itself.
        } else if (bmFontStartsWith(line, "char")) {
            BMFontCharDef def;
            if (parseCharLine(line, def)) {
                // A character listed twice keeps its last definition.
                _fontDefDictionary[def.charID] = def;
                characterSet->insert(def.charID);
            }
        } else if (bmFontStartsWith(line, "kerning first")) {
            parseKerningLine(line);
        }
        // The text before the 0 has been parsed as a line of its own by now, so reading ends only
        // after it.
        if (zero) break;
        // Steps over the newline. After a last line without one, start becomes size + 1 and the
        // loop ends.
        start = end + 1;
    }
    return characterSet;
}

// Looks for "padding=" only after "size=", since both searches move the same position. A missing
// key leaves its field unchanged.
void BMFontConfiguration::parseInfoLine(const std::string& line) {
    size_t at = 0;
    if (bmFontFindKey(line, "size=", at)) _fontSize = static_cast<int>(bmFontReadLong(line, at));
    if (bmFontFindKey(line, "padding=", at)) {
        int values[4] = {0, 0, 0, 0};
        const char* p = line.c_str() + at;
        // Reads up to four numbers separated by commas, in the order top, right, bottom, left. A
        // list that breaks off leaves the rest at 0: "padding=1,2" gives top 1, right 2, bottom 0,
        // left 0.
        for (int i = 0; i < 4; ++i) {
            char* end = nullptr;
            errno = 0;
            const long v = std::strtol(p, &end, 10);
            // No digits were read, so there is no number here and nothing to step over.
            if (end == p) break;
            values[i] = static_cast<int>(std::max<long>(INT_MIN, std::min<long>(INT_MAX, v)));
            p = end;
            if (*p != ',') break;
            ++p;
        }
        _paddingTop = values[0];
        _paddingRight = values[1];
        _paddingBottom = values[2];
        _paddingLeft = values[3];
    }
}

void BMFontConfiguration::parseCommonLine(const std::string& line) {
    size_t at = 0;
    if (bmFontFindKey(line, "lineHeight=", at)) _commonHeight = static_cast<int>(bmFontReadLong(line, at));
}

// A line without an id counts as page 0. The name is what stands between the first two quotes, so
// it may contain spaces; without both quotes the line is dropped.
void BMFontConfiguration::parsePageLine(const std::string& line, const std::string& controlFile) {
    size_t at = 0;
    const unsigned int id = bmFontFindKey(line, "id=", at)
                                ? static_cast<unsigned int>(bmFontReadUnsigned(line, at))
                                : 0;
    const size_t open = line.find('"');
    if (open == std::string::npos) return;
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return;
    addPage(id, line.substr(open + 1, close - open - 1), controlFile);
}

// Keys are searched from left to right, each from where the last one was found. For "char id=65
// x=10 y=20 width=8 height=9 xoffset=1" the rectangle is (10, 20, 8, 9) and the x offset 1. A key
// that stands earlier than the position reached is not found, and its value keeps the default.
// False means the caller must not store the glyph.
bool BMFontConfiguration::parseCharLine(const std::string& line, BMFontCharDef& out) {
    size_t at = 0;
    if (!bmFontFindKey(line, "id=", at)) return false;
    out.charID = static_cast<unsigned int>(bmFontReadUnsigned(line, at));
    double values[4] = {0, 0, 0, 0};
    const char* keys[4] = {"x=", "y=", "width=", "height="};
    for (int i = 0; i < 4; ++i)
        if (bmFontFindKey(line, keys[i], at)) values[i] = bmFontReadFloat(line, at);
    // The finite test cannot be left to the range test, because a comparison with NaN is false and
    // would let it through.
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) > 1.0e7) return false;
    // A negative position is accepted, a negative size is not.
    if (values[2] < 0 || values[3] < 0) return false;
    out.rect = Rect(float(values[0]), float(values[1]), float(values[2]), float(values[3]));
    if (bmFontFindKey(line, "xoffset=", at)) out.xOffset = bmFontClamp16(bmFontReadLong(line, at));
    if (bmFontFindKey(line, "yoffset=", at)) out.yOffset = bmFontClamp16(bmFontReadLong(line, at));
    if (bmFontFindKey(line, "xadvance=", at)) out.xAdvance = bmFontClamp16(bmFontReadLong(line, at));
    // Tools write the page after the advance; looked for in the whole line
    // all the same ("page=" is no other key's tail).
    size_t pageAt = 0;
    if (bmFontFindKey(line, "page=", pageAt))
        out.page = static_cast<unsigned int>(bmFontReadUnsigned(line, pageAt));
    return true;
}

// All three keys must be present in this order, or the pair is skipped. A pair given twice keeps
// its last amount.
void BMFontConfiguration::parseKerningLine(const std::string& line) {
    size_t at = 0;
    if (!bmFontFindKey(line, "first=", at)) return;
    const long first = bmFontReadLong(line, at);
    if (!bmFontFindKey(line, "second=", at)) return;
    const long second = bmFontReadLong(line, at);
    if (!bmFontFindKey(line, "amount=", at)) return;
    const long amount = bmFontReadLong(line, at);
    _kerningDictionary[kerningKey(static_cast<unsigned int>(first), static_cast<unsigned int>(second))] =
        static_cast<int>(amount);
}

// Walks the blocks one after another and fills the same tables as the text parser. Every read is
// covered by a check of the file size or of the block's own size, so a new block type or field
// needs its own length check. `controlFile` is the resolved path here, used for page names and
// messages.
std::unique_ptr<std::set<unsigned int>> BMFontConfiguration::parseBinaryConfigFile(const unsigned char* data,
                                                                                   size_t size,
                                                                                   const std::string& controlFile) {
    auto characterSet = std::make_unique<std::set<unsigned int>>();
    if (size < 4) {
        log("BMFont: '%s' is truncated in its header", controlFile.c_str());
        return nullptr;
    }
    // The blocks start after the three letters and one further byte, which is not examined.
    size_t at = 4;
    while (at < size) {
        // Every block is a type byte, a 32-bit size and that many bytes, all
        // inside the file; anything else is a damaged file.
        if (size - at < 5) {
            log("BMFont: '%s' ends inside a block header", controlFile.c_str());
            return nullptr;
        }
        const unsigned char type = data[at];
        const uint32_t blockSize = bmFontU32(data + at + 1);
        at += 5;
        // Compared with what is left rather than by adding to `at`, so a huge size cannot overflow
        // the sum. With 20 bytes in the file and a block header at 4, the block starts at 9 and
        // may hold at most 11 bytes.
        if (blockSize > size - at) {
            log("BMFont: block %d of '%s' runs past the end of the file", int(type), controlFile.c_str());
            return nullptr;
        }
        const unsigned char* block = data + at;
        switch (type) {
            case 1:
                // A block too short for a field leaves that field as it was. The size is signed;
                // the paddings are single bytes at 7 to 10, hence the minimum of 11.
                if (blockSize >= 2) _fontSize = bmFontS16(block);
                if (blockSize >= 11) {
                    _paddingTop = block[7];
                    _paddingRight = block[8];
                    _paddingBottom = block[9];
                    _paddingLeft = block[10];
                }
                break;
            case 2:
                if (blockSize >= 2) _commonHeight = bmFontU16(block);
                break;
            case 3: {
                // The page names, each ending in a 0, in page id order.
                unsigned int id = 0;
                // The id goes up for empty names too, so the names after them keep their numbers
                // although addPage ignores an empty one. In a 12-byte block with "a.png" and
                // "b.png", each followed by a 0, page 0 starts at 0 and page 1 at 6, and the loop
                // ends at 12.
                for (size_t from = 0; from < blockSize; ++id) {
                    // A last name without its 0 takes the rest of the block.
                    const void* zero = std::memchr(block + from, 0, blockSize - from);
                    const size_t end =
                        zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - block)
                             : blockSize;
                    addPage(id,
                            std::string(reinterpret_cast<const char*>(block + from), end - from),
                            controlFile);
                    from = end + 1;
                }
                break;
            }
            case 4: {
                // Each character takes 20 bytes; an incomplete record at the end is dropped, so 45
                // bytes give 2 characters.
                const size_t count = blockSize / 20;
                for (size_t i = 0; i < count; ++i) {
                    const unsigned char* r = block + i * 20;
                    BMFontCharDef def;
                    def.charID = bmFontU32(r);
                    def.rect = Rect(bmFontU16(r + 4), bmFontU16(r + 6), bmFontU16(r + 8), bmFontU16(r + 10));
                    def.xOffset = bmFontS16(r + 12);
                    def.yOffset = bmFontS16(r + 14);
                    def.xAdvance = bmFontS16(r + 16);
                    // The page is a single byte here, and byte 19 of the record is not read.
                    def.page = r[18];
                    _fontDefDictionary[def.charID] = def;
                    characterSet->insert(def.charID);
                }
                break;
            }
            case 5: {
                // Each pair takes 10 bytes: two 32-bit character ids and a signed 16-bit amount.
                const size_t count = blockSize / 10;
                for (size_t i = 0; i < count; ++i) {
                    const unsigned char* r = block + i * 10;
                    _kerningDictionary[kerningKey(bmFontU32(r), bmFontU32(r + 4))] = bmFontS16(r + 8);
                }
                break;
            }
            // Unknown blocks are passed over by their size.
            default:
                break;
        }
        at += blockSize;
    }
    return characterSet;
}

// ---------------------------------------------------------------- font

FontFNT* FontFNT::create(const std::string& fntFilePath, const Vec2& imageOffset) {
    // Fonts of the same file share this configuration, whatever their image offsets.
    BMFontConfiguration* configuration = BMFontConfiguration::loadCached(fntFilePath);
    if (!configuration) return nullptr;
    return initAutoreleased(
        new (std::nothrow) FontFNT(configuration, imageOffset), [&](FontFNT& font) {
            if (!font.loadPages(fntFilePath)) {
                log("BMFont: the page image of '%s' cannot be loaded", fntFilePath.c_str());
                return false;
            }
            // Starting at the file's own size makes the line height factor in createFontAtlas 1
            // until the size is changed.
            font.setFontSize(static_cast<float>(configuration->getFontSize()));
            return true;
        });
}

// One loaded page is enough for success. Must run before createFontAtlas, which needs `_pages`
// filled.
bool FontFNT::loadPages(const std::string& fntFilePath) {
    TextureCache* textures = bmFontTextureCache();
    if (!textures) return false;
    const auto& files = _configuration->getPageFiles();
    // Collected first and reported later: when no page loads at all, create writes a single
    // message instead of one for each page.
    std::vector<unsigned int> failed;
    for (const auto& page : files) {
        Texture2D* texture = textures->addImage(page.second);
        if (!texture) {
            failed.push_back(page.first);
            continue;
        }
        // Balanced by the release in the destructor; it keeps the texture alive even if the
        // texture cache drops it.
        texture->retain();
        _pages[page.first] = texture;
    }
    if (_pages.empty()) return false;
    for (unsigned int id : failed)
        log("BMFont: page %u of '%s' ('%s') cannot be loaded: its glyphs are not drawn", id,
            fntFilePath.c_str(), files.at(id).c_str());
    // Of several pages, one its characters name but the file never gives
    // has no picture either.
    if (files.size() > 1) {
        // A set, so each page counts once however many characters name it, and its first element
        // is the lowest id.
        std::set<unsigned int> undeclared;
        for (const auto& entry : _configuration->getFontDefDictionary())
            if (!files.count(entry.second.page)) undeclared.insert(entry.second.page);
        if (!undeclared.empty())
            log("BMFont: characters of '%s' name %zu page(s) it does not give, the first page %u: "
                "their glyphs "
                "are not drawn",
                fntFilePath.c_str(), undeclared.size(), *undeclared.begin());
    }
    return true;
}

// The offset is given in pixels and divided by the content scale, so that createFontAtlas can add
// it to glyph positions scaled the same way.
FontFNT::FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset)
    : _configuration(configuration), _imageOffset(imageOffset / bmFontContentScale()) {
    // Keeps the configuration alive past a purgeCache, and is given back in the destructor.
    _configuration->retain();
}

FontFNT::~FontFNT() {
    for (auto& page : _pages) page.second->release();
    _configuration->release();
}

int FontFNT::getOriginalFontSize() const { return _configuration->getFontSize(); }

// Returns one amount per UTF-16 unit, or null for empty text or when memory runs out. The array
// comes from new[] and passes to the caller, who must free it with delete[]. For "AV" element 0 is
// 0 and element 1 holds the kerning of the pair.
int* FontFNT::getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const {
    outNumLetters = static_cast<int>(text.size());
    if (outNumLetters == 0) return nullptr;
    // The empty parentheses set every element to 0, the value for pairs without kerning.
    int* sizes = new (std::nothrow) int[outNumLetters]();
    if (!sizes) return nullptr;
    // Pairs of code points: a character's kerning sits at its first unit.
    const auto& kernings = _configuration->getKerningDictionary();
    size_t at = 0;
    // codePointAt moves `at` past the character it reads, so the loop starts at the second
    // character and the first has no kerning.
    char32_t previous = StringUtils::codePointAt(text, at);
    while (at < text.size()) {
        const size_t start = at;
        const char32_t current = StringUtils::codePointAt(text, at);
        auto it = kernings.find(BMFontConfiguration::kerningKey(previous, current));
        // For "A", a surrogate pair and "B", four units in all, amounts can land at 1 and 3, while
        // 2, the second half of the pair, stays 0.
        if (it != kernings.end()) sizes[start] = it->second;
        previous = current;
    }
    return sizes;
}

// Needs at least one glyph, a line height other than 0 and a loaded page; otherwise there is no
// atlas. Each call builds a new one, and its reference goes to the caller.
FontAtlas* FontFNT::createFontAtlas() {
    const auto& defs = _configuration->getFontDefDictionary();
    const std::set<unsigned int>* characterSet = _configuration->getCharacterSet();
    if (defs.empty() || !characterSet || characterSet->empty() || _configuration->getCommonHeight() == 0)
        return nullptr;

    // Given back should a page or a letter find no memory.
    MadeRef<FontAtlas> atlas(new (std::nothrow) FontAtlas(*this));
    if (!atlas) return nullptr;

    const int originalSize = _configuration->getFontSize();
    float factor = 1.0f;
    // The factor stays 1 for an unchanged size, and for an original size of 0, which cannot be
    // divided by. A font of size 32 set to 48 gives 1.5, so a line height of 40 becomes 60.
    if (std::fabs(_fontSize - float(originalSize)) >= 1.1920929e-7f && originalSize != 0)
        factor = _fontSize / float(originalSize);
    atlas->setLineHeight(_configuration->getCommonHeight() * factor);

    // The loaded pages take the atlas's slots 0, 1, ... in page id order,
    // so that a label has one batch a page and no gap.
    if (_pages.empty()) return nullptr;
    // A font of one page draws every glyph from it, whatever page its
    // characters name, as it always has.
    const bool onePage = _configuration->getPageFiles().size() == 1;
    // Maps page ids to atlas slots. If pages 0 and 2 loaded and page 1 did not, they get slots 0
    // and 1.
    std::map<unsigned int, int> slots;
    for (const auto& page : _pages) {
        const int slot = static_cast<int>(slots.size());
        slots[page.first] = slot;
        atlas->addTexture(page.second, slot);
    }

    const float scale = bmFontContentScale();
    for (const auto& entry : defs) {
        const BMFontCharDef& fontDef = entry.second;
        // Position and size are divided by the content scale: at scale 2 a glyph at x 64 and 32
        // wide becomes 32 and 16. Offsets and advance below are copied as the file gives them.
        const Rect rect(fontDef.rect.origin.x / scale, fontDef.rect.origin.y / scale, fontDef.rect.size.width / scale,
                        fontDef.rect.size.height / scale);
        LetterDefinition def;
        def.U = rect.origin.x + _imageOffset.x;
        def.V = rect.origin.y + _imageOffset.y;
        def.width = rect.size.width;
        def.height = rect.size.height;
        def.offsetX = fontDef.xOffset;
        def.offsetY = fontDef.yOffset;
        // A glyph of a page that did not load keeps its place and advance.
        auto slot = slots.find(fontDef.page);
        // With slots 0 and 1 given to pages 0 and 2, a glyph of page 2 gets 1 and one of page 1
        // gets -1. The single-page case comes first, so a wrong page number does no harm there.
        def.textureID = onePage ? 0 : slot == slots.end() ? -1 : slot->second;
        def.validDefinition = true;
        def.xAdvance = fontDef.xAdvance;
        atlas->addLetterDefinition(static_cast<char32_t>(fontDef.charID), def);
    }
    return atlas.release();
}

}  // namespace mosaic
