/*
 * Reads a version file or a manifest into version fields and an asset table, compares two
 * manifests, and keeps a record of each asset's download state that can be saved and read back.
 * parse() and parseVersion() go through loadJson(), which bounds nesting and counts before it
 * builds the document; parse() then finds the root folder that asset and search paths are joined
 * to. The document is kept beside the table: setAssetDownloadState() changes both, and
 * saveToFile() writes the document. The two count limits and the list of added search paths are
 * shared by the whole process.
 */
#include "extensions/assets-manager/Manifest.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {
namespace extension {

namespace {

// The weigher and loadManifest() look up "assets" and "searchPaths" by the same constants, so what
// is counted against the limits is what gets loaded.
constexpr const char* kKeyPackageUrl = "packageUrl";
constexpr const char* kKeyManifestUrl = "remoteManifestUrl";
constexpr const char* kKeyVersionUrl = "remoteVersionUrl";
constexpr const char* kKeyVersion = "version";
constexpr const char* kKeyGroupVersions = "groupVersions";
constexpr const char* kKeyEngineVersion = "engineVersion";
constexpr const char* kKeyAssets = "assets";
constexpr const char* kKeySearchPaths = "searchPaths";
constexpr const char* kKeyMd5 = "md5";
constexpr const char* kKeyPath = "path";
constexpr const char* kKeyCompressed = "compressed";
constexpr const char* kKeySize = "size";
constexpr const char* kKeyDownloadState = "downloadState";

// A missing member and one that is not a string both give the fallback. The value is taken with
// its stated length, so a zero byte inside it survives to be seen by isSafeRelativePath(). The
// value passed in must be an object.
std::string readString(const rapidjson::Value& object, const char* key, const std::string& fallback = "") {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return fallback;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Manifests are outside input: a document nested deeper than this is refused
// before it reaches the (recursive) writer.
constexpr int kMaxNesting = 128;

// Scans the raw text without parsing it: 128 open brackets pass, the 129th is refused. Malformed
// text may pass too; the parser rejects that later.
bool nestingWithinLimit(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets inside strings are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > kMaxNesting) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// loadJson() reads these at each load, so narrowing one affects later loads of every manifest but
// not those already loaded.
NarrowableLimit manifestAssets{ContentLimits::kMaxManifestAssets};
NarrowableLimit manifestSearchPaths{ContentLimits::kMaxManifestSearchPaths};

// Weighs a manifest's text before its document is built: the assets its
// top-level "assets" object lists, and every value it holds, counted as the
// text is read (nothing is kept of it).
struct ManifestWeigher : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ManifestWeigher> {
    size_t assets = 0;
    size_t searchPaths = 0;
    // Keys count as well as values: {"assets":{"a":{"md5":"x"}}} has three objects, three keys and
    // one string, which makes 7 values and 1 asset.
    size_t values = 0;
    // The objects and arrays open now; the members of the root object are met at depth 1.
    int depth = 0;
    int assetsDepth = 0;  // the depth of the assets object while inside it
    int pathsDepth = 0;   // the depth of the searchPaths array while inside it
    // Set by a top-level key and cleared by the value that follows it, so it can only mark that
    // value.
    bool assetsNext = false;
    bool pathsNext = false;

    // A value directly inside the top-level searchPaths array.
    void counted() {
        ++values;
        // Called before the depth grows, so the searchPaths array does not count itself, and an
        // array or object nested in it counts as one entry whatever it holds.
        if (pathsDepth != 0 && depth == pathsDepth) ++searchPaths;
    }
    // The base handler sends nulls, booleans, numbers and strings here; a scalar under "assets"
    // clears the mark without opening a section.
    bool Default() {
        counted();
        assetsNext = pathsNext = false;
        return true;
    }
    bool StartObject() {
        counted();
        ++depth;
        if (assetsNext) assetsDepth = depth;
        // An array clears the assets mark as well, so an object inside "assets": [...] is not
        // taken for the asset table.
        assetsNext = pathsNext = false;
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        // Compared before the depth drops, while it still names the object being closed; the same
        // holds for arrays.
        if (depth == assetsDepth) assetsDepth = 0;
        --depth;
        return true;
    }
    bool StartArray() {
        counted();
        ++depth;
        if (pathsNext) pathsDepth = depth;
        assetsNext = pathsNext = false;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        if (depth == pathsDepth) pathsDepth = 0;
        --depth;
        return true;
    }
    static bool is(const char* text, rapidjson::SizeType length, const char* key) {
        return length == std::strlen(key) && std::memcmp(text, key, length) == 0;
    }
    // Only keys of the root choose a section, so an asset that happens to be called "assets" is
    // just counted. Keys directly inside the section count as assets, those of an asset's own
    // entry one level deeper do not. A repeated key counts each time.
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        ++values;
        if (depth == 1) {
            assetsNext = is(text, length, kKeyAssets);
            pathsNext = is(text, length, kKeySearchPaths);
        } else if (assetsDepth != 0 && depth == assetsDepth)
            ++assets;
        return true;
    }
};

// An empty path stays empty: joined to a root it then means the root itself, and alone it does not
// become "/".
std::string withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

}  // namespace

// Tells whether a path joined to a folder stays below it by its text alone; the disk is not
// consulted, so links are not followed.
bool Manifest::isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    if (path.size() > 1 && path[1] == ':') return false;  // drive letter
    // File calls taking a C string would stop at the zero byte and open another path than the one
    // checked here.
    if (path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        // Both separators split on every platform. "res/../x" gives "res", then "..", and is
        // refused even though it would end up inside; "a..b" is one part and passes, as do "." and
        // empty parts.
        const size_t end = path.find_first_of("/\\", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

Manifest::Manifest(const std::string& manifestUrl) : _fileUtils(FileUtils::getInstance()) {
    // An empty name leaves the manifest unloaded, to be filled by a later parse() or
    // parseVersion().
    if (!manifestUrl.empty()) parse(manifestUrl);
}

size_t Manifest::assetLimit() {
    return manifestAssets.get();
}

void Manifest::setAssetLimitForTesting(size_t count) {
    manifestAssets.narrowForTesting(count);
}

size_t Manifest::searchPathLimit() {
    return manifestSearchPaths.get();
}

void Manifest::setSearchPathLimitForTesting(size_t count) {
    manifestSearchPaths.narrowForTesting(count);
}

// A document that is refused or does not parse becomes null, which the callers' IsObject() test
// turns away. _loadError is set only when a count is past its limit; a missing, empty, too deeply
// nested or malformed file leaves it empty.
void Manifest::loadJson(const std::string& url) {
    clear();
    _loadError.clear();
    if (!_fileUtils || !_fileUtils->isFileExist(url)) return;
    const std::string content = _fileUtils->getStringFromFile(url);
    if (content.empty()) return;
    if (!nestingWithinLimit(content)) {
        _json.SetNull();
        return;
    }
    // Weighed before the document is built: a manifest's document and its
    // asset table cost some hundreds of bytes an asset.
    ManifestWeigher weigher;
    rapidjson::Reader reader;
    rapidjson::MemoryStream bytes(content.data(), content.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> text(bytes);
    // The iterative parser keeps its stack on the heap, so nesting costs no call stack. The result
    // is not looked at: on a syntax error the counts cover the text before it, and building the
    // document meets the same error.
    reader.Parse<rapidjson::kParseIterativeFlag>(text, weigher);
    const size_t assets = assetLimit();
    // Bounds what the asset count alone would not: a few assets with very many members, or large
    // sections under other keys.
    const size_t values = assets * ContentLimits::kManifestValuesPerAsset;
    const size_t paths = searchPathLimit();
    if (weigher.searchPaths > paths) {
        _loadError = "it lists " + std::to_string(weigher.searchPaths) +
                     " search paths, past the " + std::to_string(paths) + " a manifest may list";
        log("Manifest: %s: %s; not loaded", url.c_str(), _loadError.c_str());
        _json.SetNull();
        return;
    }
    if (weigher.assets > assets || weigher.values > values) {
        _loadError = weigher.assets > assets
                         ? "it lists " + std::to_string(weigher.assets) + " assets, past the " +
                               std::to_string(assets) + " a manifest may list"
                         : "it holds " + std::to_string(weigher.values) + " values, past the " +
                               std::to_string(values) + " a manifest of at most " +
                               std::to_string(assets) + " assets may hold";
        log("Manifest: %s: %s; not loaded", url.c_str(), _loadError.c_str());
        _json.SetNull();
        return;
    }
    // The text is parsed a second time, now that its counts are known to fit.
    _json.Parse<rapidjson::kParseIterativeFlag>(content.c_str(), content.size());
    if (_json.HasParseError()) _json.SetNull();
}

// Loads version fields, assets and search paths. For a file found as "/game/res/project.manifest"
// the root becomes "/game/res/", with its slash kept so that relative paths can be appended
// directly.
void Manifest::parse(const std::string& manifestUrl) {
    loadJson(manifestUrl);
    if (!_json.IsObject()) return;
    // The manifest's folders are inside the folder it was found in: a name
    // below the search paths ("res/project.manifest" in a game folder a
    // program added) is not a folder of the resource root.
    const std::string found =
        _fileUtils ? _fileUtils->fullPathForFilename(manifestUrl) : std::string();
    // When the file service gives no full path, the folder comes from the name as it was passed.
    const std::string& where = found.empty() ? manifestUrl : found;
    const size_t slash = where.find_last_of("/\\");
    if (slash != std::string::npos) _manifestRoot = where.substr(0, slash + 1);
    loadManifest(_json);
}

// Loads the version fields only, even from a full manifest; the asset table and the root folder
// are not set here.
void Manifest::parseVersion(const std::string& versionUrl) {
    loadJson(versionUrl);
    if (_json.IsObject()) loadVersion(_json);
}

// Needed before each load because the loaders add to what is there: group names would be listed
// twice, and emplace would keep the earlier group versions and assets.
void Manifest::clear() {
    if (_versionLoaded || _loaded) {
        _groups.clear();
        _groupVersions.clear();
        _remoteManifestUrl.clear();
        _remoteVersionUrl.clear();
        _version.clear();
        _engineVersion.clear();
        _versionLoaded = false;
    }
    if (_loaded) {
        _assets.clear();
        _searchPaths.clear();
        _loaded = false;
    }
}

void Manifest::loadVersion(const rapidjson::Document& json) {
    _remoteManifestUrl = readString(json, kKeyManifestUrl);
    _remoteVersionUrl = readString(json, kKeyVersionUrl);
    _version = readString(json, kKeyVersion);
    auto groups = json.FindMember(kKeyGroupVersions);
    if (groups != json.MemberEnd() && groups->value.IsObject()) {
        // Group names keep the document's order, which versionEquals() relies on. A version that
        // is not a string counts as "0"; for a repeated name the first version stands.
        for (auto it = groups->value.MemberBegin(); it != groups->value.MemberEnd(); ++it) {
            const std::string name(it->name.GetString(), it->name.GetStringLength());
            const std::string version =
                it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength()) : "0";
            _groups.push_back(name);
            _groupVersions.emplace(name, version);
        }
    }
    _engineVersion = readString(json, kKeyEngineVersion);
    _versionLoaded = true;
}

void Manifest::loadManifest(const rapidjson::Document& json) {
    loadVersion(json);
    auto package = json.FindMember(kKeyPackageUrl);
    if (package != json.MemberEnd() && package->value.IsString()) {
        _packageUrl = withSlash(std::string(package->value.GetString(), package->value.GetStringLength()));
    }
    auto assets = json.FindMember(kKeyAssets);
    if (assets != json.MemberEnd() && assets->value.IsObject()) {
        // The weigher has already bounded this count, so the reservation is bounded too.
        _assets.reserve(assets->value.MemberCount());
        uint32_t index = 0;
        // The index counts every member, including a repeated key that emplace turns away: for
        // keys a, a, b the table holds a at 0 and b at 2, which are their places in the document.
        for (auto it = assets->value.MemberBegin(); it != assets->value.MemberEnd();
             ++it, ++index) {
            const std::string key(it->name.GetString(), it->name.GetStringLength());
            auto added = _assets.emplace(key, parseAsset(key, it->value));
            if (added.second) added.first->second.recordIndex = index;
        }
    }
    auto paths = json.FindMember(kKeySearchPaths);
    if (paths != json.MemberEnd() && paths->value.IsArray()) {
        for (const auto& entry : paths->value.GetArray()) {
            if (!entry.IsString()) continue;
            std::string path(entry.GetString(), entry.GetStringLength());
            // Joined to the update folder: one that leads out of it is
            // refused, as an asset's path is (an empty one is the folder).
            if (!path.empty() && !isSafeRelativePath(path)) {
                log("Manifest: refusing the search path \"%s\": it leads out of the update folder",
                    path.c_str());
                continue;
            }
            _searchPaths.push_back(std::move(path));
        }
    }
    _loaded = true;
}

// An entry that is not an object still gives an asset, with its key as path and no MD5. The path
// is not checked here, so users of it must do so before joining it to a folder.
Manifest::Asset Manifest::parseAsset(const std::string& key, const rapidjson::Value& json) {
    Asset asset;
    asset.path = key;
    if (!json.IsObject()) return asset;
    asset.md5 = readString(json, kKeyMd5);
    asset.path = readString(json, kKeyPath, key);
    auto compressed = json.FindMember(kKeyCompressed);
    // Only the literal true marks an archive; 1 or "true" does not.
    asset.compressed = compressed != json.MemberEnd() && compressed->value.IsTrue();
    auto size = json.FindMember(kKeySize);
    if (size != json.MemberEnd()) {
        const rapidjson::Value& value = size->value;
        const double bytes = value.IsNumber() ? value.GetDouble() : -1;
        // Whole numbers from 1 to below 9.0e18 fit int64_t, so the cast is defined: 1024 and
        // 1024.0 are taken. A stated 0 counts as no size given. 10.5, -3 and the string "12"
        // (which becomes -1 above) are kept as text for a message instead.
        if (bytes >= 1 && bytes < 9.0e18 && std::floor(bytes) == bytes) {
            asset.size = static_cast<int64_t>(bytes);
        } else if (!(bytes == 0 && value.IsNumber())) {
            rapidjson::StringBuffer text;
            rapidjson::Writer<rapidjson::StringBuffer> writer(text);
            value.Accept(writer);
            // At most 40 bytes of the JSON text are kept, since the value may be a long string or
            // a whole object.
            asset.impossibleSize =
                std::string(text.GetString(), std::min<size_t>(text.GetSize(), 40));
        }
    }
    auto state = json.FindMember(kKeyDownloadState);
    if (state != json.MemberEnd() && state->value.IsInt()) {
        // This is how a saved record gets its progress back: the integer setAssetDownloadState()
        // put in the document.
        asset.downloadState = static_cast<AssetDownloadState>(state->value.GetInt());
    }
    return asset;
}

// Groups must agree in order as well as in name and version, so the same groups listed differently
// are not equal. A null manifest equals none.
bool Manifest::versionEquals(const Manifest* other) const {
    if (!other) return false;
    if (_version != other->_version) return false;
    if (_groups.size() != other->_groups.size()) return false;
    for (size_t i = 0; i < _groups.size(); ++i) {
        const std::string& name = _groups[i];
        if (name != other->_groups[i]) return false;
        auto mine = _groupVersions.find(name);
        auto theirs = other->_groupVersions.find(name);
        if (mine == _groupVersions.end() || theirs == other->_groupVersions.end()) return false;
        if (mine->second != theirs->second) return false;
    }
    return true;
}

// Equal table sizes plus each key found in the other mean the same set of keys. Sizes and download
// states are left out, so manifests that differ only in progress still match.
bool Manifest::sameAssets(const Manifest* other) const {
    if (!versionEquals(other) || _assets.size() != other->_assets.size()) return false;
    for (const auto& [key, asset] : _assets) {
        auto found = other->_assets.find(key);
        if (found == other->_assets.end() || found->second.md5 != asset.md5 ||
            found->second.path != asset.path || found->second.compressed != asset.compressed)
            return false;
    }
    return true;
}

// This manifest is the old side, other the new one. With {a:1, b:2} here and {b:3, c:4} there, a
// is REMOVED with this side's asset, while b is CHANGED and c is NEW with the other side's. Only
// MD5s are compared: a different path or compressed flag alone gives no change. A null other gives
// an empty diff.
std::unordered_map<std::string, Manifest::AssetChange> Manifest::genDiff(const Manifest* other) const {
    std::unordered_map<std::string, AssetChange> diff;
    if (!other) return diff;
    for (const auto& [key, asset] : _assets) {
        auto found = other->_assets.find(key);
        if (found == other->_assets.end()) {
            diff.emplace(key, AssetChange{asset, AssetChangeKind::REMOVED});
        } else if (asset.md5 != found->second.md5) {
            diff.emplace(key, AssetChange{found->second, AssetChangeKind::CHANGED});
        }
    }
    for (const auto& [key, asset] : other->_assets) {
        if (_assets.find(key) == _assets.end()) diff.emplace(key, AssetChange{asset, AssetChangeKind::NEW});
    }
    return diff;
}

// Any state but DONE is fetched again. jobs must not be null; it is added to, and a job already
// there under the same key is kept.
void Manifest::genResumeAssetsList(DownloadJobs* jobs) const {
    for (const auto& [key, asset] : _assets) {
        if (asset.downloadState == AssetDownloadState::DONE) continue;
        // Checked before the path is joined to the root folder, where a ".." would name a file
        // outside it.
        if (!isSafeRelativePath(asset.path)) continue;
        jobs->emplace(key, DownloadJob{_packageUrl + asset.path, _manifestRoot + asset.path, key});
    }
}

// Lowest priority first: root "/u/" with paths a, b gives "/u/", "/u/b/", "/u/a/". Putting each in
// turn at the front of a list ends in the order prependSearchPaths() builds.
std::vector<std::string> Manifest::getSearchPaths() const {
    std::vector<std::string> paths{_manifestRoot};
    for (auto it = _searchPaths.rbegin(); it != _searchPaths.rend(); ++it) paths.push_back(_manifestRoot + withSlash(*it));
    return paths;
}

// Changes the file service's list for the whole process, not just for this manifest.
void Manifest::prependSearchPaths() {
    if (!_fileUtils) return;
    const std::vector<std::string> before = _fileUtils->getSearchPaths();
    // Built in order at once: the manifest's paths first to last, its root,
    // then the earlier list (an insert at the front for each would cost the
    // square of their number).
    std::vector<std::string> paths;
    paths.reserve(_searchPaths.size() + 1 + before.size());
    for (const std::string& path : _searchPaths) paths.push_back(_manifestRoot + withSlash(path));
    paths.push_back(_manifestRoot);
    paths.insert(paths.end(), before.begin(), before.end());
    // The file service completes each entry (a relative one gets the
    // resource root); duplicates are found among the completed forms.
    _fileUtils->setSearchPaths(paths);
    std::vector<std::string> unique;
    std::unordered_set<std::string> seen;
    for (const std::string& path : _fileUtils->getSearchPaths()) {
        // The first occurrence is kept, so a folder that was already in the list moves up to the
        // manifest's place and its later copy goes.
        if (seen.insert(path).second) unique.push_back(path);
    }
    // The list is set a second time only if a duplicate was dropped.
    if (unique.size() != _fileUtils->getSearchPaths().size()) _fileUtils->setSearchPaths(unique);
    std::vector<std::string>& added = searchPathsAdded();
    const std::unordered_set<std::string> earlier(before.begin(), before.end());
    std::unordered_set<std::string> known(added.begin(), added.end());
    for (const std::string& path : unique) {
        // Only folders new to the list are recorded, once each: with x there before and a, x now,
        // just a is added. A folder that merely moved up is not recorded.
        if (earlier.count(path) == 0 && known.insert(path).second) added.push_back(path);
    }
}

// Made on first use and returned by reference, so callers change the one shared list.
std::vector<std::string>& Manifest::searchPathsAdded() {
    static std::vector<std::string> added;
    return added;
}

// The swap empties the shared list as it hands it over; a second call gives nothing until more
// paths are added.
std::vector<std::string> Manifest::takeSearchPathsAdded() {
    std::vector<std::string> added;
    added.swap(searchPathsAdded());
    return added;
}

// An unknown key changes nothing. Nothing is written to disk here: the new state lasts beyond the
// process only after saveToFile().
void Manifest::setAssetDownloadState(const std::string& key, AssetDownloadState state) {
    auto found = _assets.find(key);
    if (found == _assets.end()) return;
    found->second.downloadState = state;
    if (!_json.IsObject()) return;
    auto assets = _json.FindMember(kKeyAssets);
    if (assets == _json.MemberEnd() || !assets->value.IsObject()) return;
    // Its own entry, found by where it was read: the record of a manifest of
    // many assets is kept without a search an asset.
    const uint32_t index = found->second.recordIndex;
    // The index holds as long as no member of the assets object is removed or moved. The bound and
    // the key comparison below make a mismatch leave the document alone rather than mark another
    // asset.
    if (index >= assets->value.MemberCount()) return;
    auto it = assets->value.MemberBegin() + index;
    if (key != std::string(it->name.GetString(), it->name.GetStringLength()) ||
        !it->value.IsObject())
        return;
    auto& allocator = _json.GetAllocator();
    auto member = it->value.FindMember(kKeyDownloadState);
    if (member != it->value.MemberEnd() && member->value.IsInt()) {
        member->value.SetInt(static_cast<int>(state));
    } else {
        // AddMember does not replace a member of the same name, and a lookup would find the old
        // one first, so a state that is not an integer is removed before. The name is referenced
        // without a copy, which its static lifetime allows.
        if (member != it->value.MemberEnd()) it->value.RemoveMember(member);
        it->value.AddMember(rapidjson::StringRef(kKeyDownloadState), static_cast<int>(state),
                            allocator);
    }
}

// Returns true only when the new file stands under its final name; on failure the earlier file is
// left as it was.
bool Manifest::saveToFile(const std::string& filepath) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    // The writer recurses through the document, which is why loadJson() limits nesting.
    _json.Accept(writer);
    // Written beside it and moved over it: a stop at any moment leaves the
    // whole earlier file or the whole new one.
    const std::string partial = filepath + ".saving";
    FILE* out = std::fopen(partial.c_str(), "w");
    if (!out) return false;
    bool ok = std::fwrite(buffer.GetString(), 1, buffer.GetSize(), out) == buffer.GetSize() &&
              std::fputc('\n', out) != EOF;
    // fclose comes first in the condition so that the file is closed even after a failed write.
    // Its result matters: buffered bytes may reach the disk only now, and a full disk may first
    // show here.
    ok = std::fclose(out) == 0 && ok;
    if (ok) ok = std::rename(partial.c_str(), filepath.c_str()) == 0;
    if (!ok) std::remove(partial.c_str());
    return ok;
}

}  // namespace extension
}  // namespace mosaic
