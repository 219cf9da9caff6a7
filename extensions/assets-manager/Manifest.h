#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "engine/foundation/Ref.h"

namespace mosaic {
class FileUtils;
namespace extension {

struct DownloadJob {
    std::string sourceUrl;
    std::string storagePath;
    std::string assetKey;
};
using DownloadJobs = std::unordered_map<std::string, DownloadJob>;

// The in-memory form of a hot-update manifest: where the newest manifest and
// version file live, the content version and group versions, the package URL,
// every asset with its hash, and the search paths the update adds.
class Manifest : public Ref {
public:
    enum class AssetDownloadState : int { NOT_STARTED = 0, IN_PROGRESS = 1, DONE = 2 };
    enum class AssetChangeKind : int { NEW = 0, REMOVED = 1, CHANGED = 2 };

    struct Asset {
        std::string md5;
        std::string path;
        bool compressed = false;
        // The file's size in bytes when the manifest gives one ("size"), else 0.
        int64_t size = 0;
        // A "size" given that no file can have (below 0, not a whole number,
        // not a number), as given; "" when none was.
        std::string impossibleSize;
        AssetDownloadState downloadState = AssetDownloadState::NOT_STARTED;
        // Where its entry sits among the manifest's assets (the record
        // setAssetDownloadState keeps); none when another entry had its key.
        uint32_t recordIndex = UINT32_MAX;
    };
    struct AssetChange {
        Asset asset;
        AssetChangeKind kind = AssetChangeKind::NEW;
    };

    explicit Manifest(const std::string& manifestUrl = "");

    void parse(const std::string& manifestUrl);
    void parseVersion(const std::string& versionUrl);

    bool isVersionLoaded() const { return _versionLoaded; }
    bool isLoaded() const { return _loaded; }
    // Why the last parse refused a text it could read (past a limit); empty
    // when it did not, or the text was not JSON.
    const std::string& getLoadError() const { return _loadError; }

    // The assets a manifest may list: ContentLimits' kMaxManifestAssets
    // unless a test narrowed it (0 restores it). A text past it, or holding
    // more values than kManifestValuesPerAsset times it, is refused with a
    // line before its document is built.
    static size_t assetLimit();
    static void setAssetLimitForTesting(size_t count);
    // The search paths a manifest may list: ContentLimits'
    // kMaxManifestSearchPaths unless a test narrowed it (0 restores it); a
    // text listing more is refused with a line before its document is built.
    // A listed path that would lead out of the manifest's folder (absolute,
    // or a ".." step) is left out with a line.
    static size_t searchPathLimit();
    static void setSearchPathLimitForTesting(size_t count);

    const std::string& getVersion() const { return _version; }
    const std::string& getPackageUrl() const { return _packageUrl; }
    const std::string& getManifestFileUrl() const { return _remoteManifestUrl; }
    const std::string& getVersionFileUrl() const { return _remoteVersionUrl; }
    const std::string& getManifestRoot() const { return _manifestRoot; }
    const std::vector<std::string>& getGroups() const { return _groups; }
    const std::map<std::string, std::string>& getGroupVersions() const { return _groupVersions; }
    const std::string& getEngineVersion() const { return _engineVersion; }
    const std::unordered_map<std::string, Asset>& getAssets() const { return _assets; }
    std::vector<std::string> getSearchPaths() const;

    bool versionEquals(const Manifest* other) const;
    // Equal versions, and the same assets, each with the same MD5, path and
    // packing: the same publish of the manifest.
    bool sameAssets(const Manifest* other) const;
    std::unordered_map<std::string, AssetChange> genDiff(const Manifest* other) const;
    void genResumeAssetsList(DownloadJobs* jobs) const;
    // Puts this manifest's folders at the head of the engine's search paths;
    // an entry already listed moves there instead of being listed twice.
    void prependSearchPaths();
    // The search-path entries prependSearchPaths added that were not listed
    // before, since the last call (main thread): a restart of the game takes
    // them out again.
    static std::vector<std::string> takeSearchPathsAdded();
    void setAssetDownloadState(const std::string& key, AssetDownloadState state);
    bool saveToFile(const std::string& filepath);

    // A path that may be joined to a local folder: relative, no ".."
    // component (either separator).
    static bool isSafeRelativePath(const std::string& path);

protected:
    void loadJson(const std::string& url);
    void loadVersion(const rapidjson::Document& json);
    void loadManifest(const rapidjson::Document& json);
    Asset parseAsset(const std::string& key, const rapidjson::Value& json);
    void clear();

private:
    static std::vector<std::string>& searchPathsAdded();

    bool _versionLoaded = false;
    bool _loaded = false;
    FileUtils* _fileUtils = nullptr;
    std::string _manifestRoot;
    std::string _packageUrl;
    std::string _remoteManifestUrl;
    std::string _remoteVersionUrl;
    std::string _version;
    std::vector<std::string> _groups;
    std::map<std::string, std::string> _groupVersions;
    std::string _engineVersion;
    std::unordered_map<std::string, Asset> _assets;
    std::vector<std::string> _searchPaths;
    std::string _loadError;
    rapidjson::Document _json;
};

}  // namespace extension
}  // namespace mosaic
