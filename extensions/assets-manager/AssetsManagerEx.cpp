#include "extensions/assets-manager/AssetsManagerEx.h"

#include <unistd.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <unordered_set>

#include "engine/foundation/AsyncTaskPool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/StringUtils.h"
#include "engine/network/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "extensions/assets-manager/ArchiveUnpack.h"
#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"
#include "extensions/assets-manager/StagedUpdate.h"
#include "extensions/assets-manager/UpdateRecord.h"
#include "extensions/assets-manager/WaitingFolder.h"

namespace mosaic {
namespace extension {

namespace {

constexpr const char* kVersionFilename = AssetsManagerEx::kManagerFileNames[0];
constexpr const char* kManifestFilename = AssetsManagerEx::kManagerFileNames[1];
constexpr const char* kTempManifestFilename = AssetsManagerEx::kManagerFileNames[2];
constexpr const char* kVersionId = "@version";
constexpr const char* kManifestId = "@manifest";
constexpr size_t kMd5BufferSize = 8192;

using Code = EventAssetsManagerEx::EventCode;

// One component of a version: its leading number and what follows it.
bool isManagerFilePath(const std::string& path) {
    const std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
    for (const char* name : AssetsManagerEx::kManagerFileNames)
        if (normal == name) return true;
    return false;
}

struct VersionPart {
    unsigned long long number = 0;
    std::string tail;
};

std::vector<VersionPart> splitVersion(const std::string& text) {
    std::vector<VersionPart> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        VersionPart part;
        size_t i = 0;
        while (i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i]))) {
            // Saturate instead of wrapping: an absurdly long component stays "big".
            if (part.number > (~0ULL - 9) / 10)
                part.number = ~0ULL;
            else
                part.number = part.number * 10 + static_cast<unsigned>(piece[i] - '0');
            ++i;
        }
        part.tail = piece.substr(i);
        parts.push_back(part);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder part of a relative path, with its "/" ("" at the top).
std::string folderPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// An archive among the waiting files unpacked: recorded with its entries
// (given relative to its folder), by their paths among the waiting files.
void recordUnpacked(UpdateRecord* record, const std::string& filesRoot, const std::string& zip,
                    const std::string& md5, std::vector<std::string>* entries) {
    if (!record || zip.compare(0, filesRoot.size(), filesRoot) != 0) return;
    const std::string path = zip.substr(filesRoot.size());
    const std::string folder = folderPart(path);
    for (std::string& entry : *entries) entry = folder + entry;
    record->recordArchive(path, md5, *entries);
}

// A byte no URL carries as it is (a newline, a tab, DEL): a name holding
// one cannot be asked for.
bool hasControlCharacter(const std::string& path) {
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

// The path as one line says it: a control character as its escape.
std::string printable(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

// Why the file at path cannot be the asset by its size alone ("" when it
// may be): a file of another size would only be read whole to learn that
// its MD5 differs (a sparse file of terabytes reads for hours).
std::string sizeMismatch(const std::string& path, int64_t stated, int64_t most) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "";  // told by the hash as unreadable
    const auto size = static_cast<int64_t>(st.st_size);
    if (stated > 0 && size != stated)
        return StringUtils::format("%s holds %lld bytes, not the %lld its manifest states",
                                   path.c_str(), static_cast<long long>(size),
                                   static_cast<long long>(stated));
    if (size > most)
        return StringUtils::format("%s holds %lld bytes, past the %s an asset may hold",
                                   path.c_str(), static_cast<long long>(size),
                                   bytesText(static_cast<uint64_t>(most)).c_str());
    return "";
}

// FNV-1a: the same name gives the same short name at every start.
uint64_t nameHash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

bool AssetsManagerEx::isUsableAssetPath(const std::string& path) {
    return Manifest::isSafeRelativePath(path) && !isManagerFilePath(path) &&
           !hasControlCharacter(path);
}

std::string AssetsManagerEx::stagingPath(const std::string& path) {
    const size_t nameAt =
        path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const std::string name = path.substr(nameAt);
    // What the downloader adds to the staged name: its temporary file's
    // suffix and its validator's.
    const size_t room = std::strlen(kStagingSuffix) +
                        network::DownloaderHints().tempFileNameSuffix.size() +
                        std::strlen(network::DownloadTask::kValidatorSuffix);
    if (name.size() + room <= kMaxFileNameBytes) return path + kStagingSuffix;
    char hash[18];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(nameHash(name)));
    const size_t keep = kMaxFileNameBytes - room - std::strlen(hash);
    return path.substr(0, nameAt) + name.substr(0, keep) + hash + kStagingSuffix;
}

int64_t AssetsManagerEx::statedSize(const Manifest::Asset& asset) const {
    return asset.size > 0 && asset.size <= _maxAssetBytes ? asset.size : 0;
}

std::string AssetsManagerEx::impossibleSizeText(const Manifest::Asset& asset) const {
    if (!asset.impossibleSize.empty())
        return "the manifest states " + asset.path + " as " + asset.impossibleSize +
               " bytes, a size no file can have";
    if (asset.size > _maxAssetBytes)
        return "the manifest states " + asset.path + " as " + std::to_string(asset.size) +
               " bytes, past the " + bytesText(static_cast<uint64_t>(_maxAssetBytes)) +
               " an asset may hold";
    return "";
}

int AssetsManagerEx::compareVersions(const std::string& a, const std::string& b) {
    // A pre-release is what follows the first "-": "1.0.1-rc1" comes before
    // "1.0.1", so a game on the candidate takes the release.
    const size_t dashA = a.find('-');
    const size_t dashB = b.find('-');
    const std::vector<VersionPart> pa = splitVersion(a.substr(0, dashA));
    const std::vector<VersionPart> pb = splitVersion(b.substr(0, dashB));
    const size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        // A missing component counts as 0: "2.0" is "2.0.0".
        const VersionPart x = i < pa.size() ? pa[i] : VersionPart();
        const VersionPart y = i < pb.size() ? pb[i] : VersionPart();
        if (x.number != y.number) return x.number < y.number ? -1 : 1;
        if (x.tail != y.tail) return x.tail < y.tail ? -1 : 1;
    }
    const bool preA = dashA != std::string::npos;
    const bool preB = dashB != std::string::npos;
    if (preA != preB) return preA ? -1 : 1;
    if (!preA) return 0;
    // Two pre-releases of one version compare as text.
    const int text = a.compare(dashA, std::string::npos, b, dashB, std::string::npos);
    return (text > 0) - (text < 0);
}

std::string AssetsManagerEx::fileMd5(const std::string& path) {
    // Through the files' door: a regular file only, never a FIFO's wait.
    const int fd = FileUtils::openRegularFile(path, nullptr);
    FILE* in = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!in) {
        if (fd >= 0) close(fd);
        return "";
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    unsigned char buffer[kMd5BufferSize];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) EVP_DigestUpdate(ctx, buffer, n);
    const bool readError = std::ferror(in) != 0;
    std::fclose(in);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    EVP_MD_CTX_free(ctx);
    if (readError) return "";
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

bool AssetsManagerEx::isSecureUrl(const std::string& url) {
    if (url.size() < 9) return false;
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https://";
}

AssetsManagerEx* AssetsManagerEx::create(const std::string& manifestUrl, const std::string& storagePath) {
    auto* manager = new (std::nothrow) AssetsManagerEx(manifestUrl, storagePath);
    if (manager) manager->autorelease();
    return manager;
}

AssetsManagerEx::AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath)
    : _manifestUrl(manifestUrl) {
    _eventDispatcher = Director::getInstance()->getEventDispatcher();
    _eventName = EventListenerAssetsManagerEx::listenerIdFor(this);
    _fileUtils = FileUtils::getInstance();

    makeDownloader();

    _storagePath = storagePath;
    if (!_storagePath.empty() && _storagePath.back() != '/') _storagePath += "/";
    _fileUtils->createDirectory(_storagePath);
    _cacheVersionPath = _storagePath + kVersionFilename;
    _cacheManifestPath = _storagePath + kManifestFilename;
    _tempManifestPath = _storagePath + kTempManifestFilename;
    _pendingPath = StagedUpdate::filesFolder(_storagePath);
    _waiting = std::make_unique<WaitingFolder>(_storagePath);
    // An update stopped while its files moved into place is finished before
    // the cached manifest is read.
    finishPendingUpdate(_storagePath);
    try {
        createManifests();
    } catch (...) {
        releaseManifests();
        throw;
    }
    _constructed = true;
}

void AssetsManagerEx::makeDownloader() {
    // Hot updates travel over https only, their redirects included: a 302 to
    // plain http must not let an unverified peer drive an update.
    network::DownloaderHints hints;
    hints.httpsOnly = true;
    _downloader = std::make_shared<network::Downloader>(hints);
    _downloader->onTaskError = [this](const network::DownloadTask& task, int errorCode, int errorCodeInternal,
                                      const std::string& errorStr) {
        onError(task, errorCode, errorCodeInternal, errorStr);
    };
    _downloader->onTaskProgress = [this](const network::DownloadTask& task, int64_t, int64_t totalBytesReceived,
                                         int64_t totalBytesExpected) {
        onProgress(static_cast<double>(totalBytesExpected), static_cast<double>(totalBytesReceived), task.requestURL,
                   task.identifier);
    };
    _downloader->onFileTaskSuccess = [this](const network::DownloadTask& task) {
        onSuccess(task.requestURL, task.storagePath, task.identifier);
    };
}

AssetsManagerEx::~AssetsManagerEx() {
    _downloader->onTaskError = nullptr;
    _downloader->onFileTaskSuccess = nullptr;
    _downloader->onTaskProgress = nullptr;
    releaseManifests();
}

void AssetsManagerEx::releaseManifests() {
    if (_tempManifest == _localManifest || _tempManifest == _remoteManifest)
        _tempManifest = nullptr;
    for (Manifest** m : {&_localManifest, &_tempManifest, &_remoteManifest}) safeRelease(*m);
}

bool AssetsManagerEx::finishPendingUpdate(const std::string& storagePath) {
    std::string folder = storagePath;
    if (!folder.empty() && folder.back() != '/') folder += "/";
    if (folder.empty()) return false;
    std::string error;
    // What an earlier version left in the storage folder is finished, or
    // becomes the waiting files, first.
    const bool legacySealed = FileUtils::getInstance()->isFileExist(StagedUpdate::legacyFolder(folder) + kManifestFilename);
    if (!StagedUpdate::adoptLegacy(folder, &error)) {
        log("AssetsManagerEx: cannot take over the update waiting in %s: %s", StagedUpdate::legacyFolder(folder).c_str(),
            error.c_str());
        return false;
    }
    if (legacySealed) {
        log("AssetsManagerEx: finished the update that was moving into %s", folder.c_str());
        return true;
    }
    if (!StagedUpdate::isSealed(folder)) return false;
    if (!StagedUpdate::apply(folder, &error)) {
        log("AssetsManagerEx: cannot finish the update waiting in %s: %s", folder.c_str(), error.c_str());
        return false;
    }
    log("AssetsManagerEx: finished the update that was moving into %s", folder.c_str());
    return true;
}

void AssetsManagerEx::createManifests() {
    _initialized = true;
    _localManifest = new (std::nothrow) Manifest();
    if (_localManifest) chooseLocalManifest();
    _tempManifest = new (std::nothrow) Manifest();
    if (_tempManifest) {
        _tempManifest->parse(_tempManifestPath);
        if (!_tempManifest->isLoaded() && _fileUtils->isFileExist(_tempManifestPath)) {
            _fileUtils->removeFile(_tempManifestPath);
        }
    }
    _remoteManifest = new (std::nothrow) Manifest();
    if (!_localManifest || !_tempManifest || !_remoteManifest) {
        _initialized = false;
        releaseManifests();
    }
}

void AssetsManagerEx::chooseLocalManifest() {
    Manifest* cached = nullptr;
    if (_fileUtils->isFileExist(_cacheManifestPath)) {
        cached = new (std::nothrow) Manifest();
        if (cached) {
            cached->parse(_cacheManifestPath);
            if (!cached->isLoaded()) {
                _fileUtils->removeFile(_cacheManifestPath);
                cached->release();
                cached = nullptr;
            }
        }
    }
    _localManifest->parse(_manifestUrl);
    if (_localManifest->isLoaded()) {
        if (cached) {
            // Numeric comparison: "1.0.10" is newer than "1.0.2".
            if (compareVersions(_localManifest->getVersion(), cached->getVersion()) > 0) {
                _fileUtils->removeDirectory(_storagePath);
                _fileUtils->createDirectory(_storagePath);
                cached->release();
            } else {
                _localManifest->release();
                _localManifest = cached;
            }
        }
        _assets = &_localManifest->getAssets();
        _localManifest->prependSearchPaths();
    } else {
        if (cached) cached->release();
        dispatchUpdateEvent(Code::LOCAL_MANIFEST_MISSING);
    }
}

void AssetsManagerEx::dispatchUpdateEvent(EventAssetsManagerEx::EventCode code, const std::string& assetId,
                                          const std::string& message, int curleCode, int curlmCode) {
    // A listener that calls back from an event and gets that same event, in
    // the same state, is hearing its answer already: sent again, a listener
    // that retries on it would call itself without end.
    for (const Sending& outer : _sending)
        if (outer.code == code && outer.state == _updateState) return;
    // The step that sends goes on after its event: a listener that lets go
    // of the manager there must not free it under that step.
    if (_constructed) {
        retain();
        autorelease();
    }
    EventAssetsManagerEx event(_eventName, this, code, _percent, _percentByFile, assetId, message, curleCode,
                               curlmCode);
    _sending.push_back({code, _updateState});
    _eventDispatcher->dispatchEvent(&event);
    _sending.pop_back();
}

bool AssetsManagerEx::isRunningJob(const std::string& key) const {
    return _updateState == State::DOWNLOADING_ASSETS &&
           _downloadJobs.find(key) != _downloadJobs.end();
}

void AssetsManagerEx::checkUpdate() {
    if (!_initialized || !_localManifest->isLoaded()) {
        dispatchUpdateEvent(Code::LOCAL_MANIFEST_MISSING);
        return;
    }
    switch (_updateState) {
        case State::IDLE:
        case State::VERSION_PENDING:
            downloadVersion();
            break;
        case State::UPDATE_AVAILABLE:
        case State::FAILED:
            dispatchUpdateEvent(Code::NEW_VERSION_AVAILABLE);
            break;
        case State::CURRENT:
            dispatchUpdateEvent(Code::ALREADY_CURRENT);
            break;
        default:
            break;
    }
}

void AssetsManagerEx::update() {
    if (!_initialized || !_localManifest->isLoaded()) {
        dispatchUpdateEvent(Code::LOCAL_MANIFEST_MISSING);
        return;
    }
    _updateRequested = true;
    switch (_updateState) {
        case State::IDLE:
            _updateState = State::VERSION_PENDING;
            downloadVersion();
            break;
        case State::VERSION_PENDING:
            downloadVersion();
            break;
        case State::VERSION_DOWNLOADED:
            parseVersion();
            break;
        case State::MANIFEST_PENDING:
            downloadManifest();
            break;
        case State::MANIFEST_DOWNLOADED:
            parseManifest();
            break;
        case State::UPDATE_AVAILABLE:
        case State::FAILED:
            // After a completed swap there is no remote manifest: not loaded.
            if (_remoteManifest && _remoteManifest->isLoaded()) {
                if (_updateState == State::FAILED) _updateState = State::UPDATE_AVAILABLE;
                startUpdate();
            } else {
                _updateState = State::MANIFEST_PENDING;
                downloadManifest();
            }
            break;
        case State::DOWNLOADING_ASSETS:
        case State::UNPACKING:
        case State::CURRENT:
            _updateRequested = false;
            break;
        default:
            break;
    }
}

bool AssetsManagerEx::ensureRemoteManifest() {
    // A completed update hands its remote manifest over as the local one.
    if (!_remoteManifest) _remoteManifest = new (std::nothrow) Manifest();
    return _remoteManifest != nullptr;
}

void AssetsManagerEx::downloadVersion() {
    if (_updateState != State::IDLE && _updateState != State::VERSION_PENDING) return;
    if (!ensureRemoteManifest()) return;
    const std::string& url = _localManifest->getVersionFileUrl();
    // A version file from a peer that cannot be verified is skipped like
    // an unreachable one: the manifest step follows.
    if (!url.empty() && isSecureUrl(url)) {
        _updateState = State::VERSION_DOWNLOADING;
        // Small, and what decides the rest: always fetched whole.
        _downloader->createDownloadFileTask(url, _cacheVersionPath, kVersionId, _maxAssetBytes,
                                            false);
        return;
    }
    if (!url.empty()) log("AssetsManagerEx: refusing the version file over a plain connection: %s", url.c_str());
    _updateState = State::MANIFEST_PENDING;
    downloadManifest();
}

void AssetsManagerEx::downloadManifest() {
    if (_updateState != State::MANIFEST_PENDING) return;
    if (!ensureRemoteManifest()) return;
    const std::string& url = _localManifest->getManifestFileUrl();
    if (!url.empty() && isSecureUrl(url)) {
        _updateState = State::MANIFEST_DOWNLOADING;
        // The one file that says what every other must be: never joined
        // from two transfers, always fetched whole.
        _downloader->createDownloadFileTask(url, _tempManifestPath, kManifestId, _maxAssetBytes,
                                            false);
        return;
    }
    _updateState = State::IDLE;
    dispatchUpdateEvent(Code::MANIFEST_DOWNLOAD_FAILED, "",
                        url.empty() ? "" : "refusing a manifest URL that is not https: " + url);
}

bool AssetsManagerEx::remoteIsNewer() const {
    const int order = compareVersions(_remoteManifest->getVersion(), _localManifest->getVersion());
    if (order != 0) return order > 0;
    // The same version with other group versions stays an update.
    return !_localManifest->versionEquals(_remoteManifest);
}

void AssetsManagerEx::remoteNotNewer() {
    _updateState = State::CURRENT;
    std::string message;
    if (compareVersions(_remoteManifest->getVersion(), _localManifest->getVersion()) < 0) {
        message = "The remote version " + _remoteManifest->getVersion() + " is older than " +
                  _localManifest->getVersion() + ": nothing is downloaded";
        log("AssetsManagerEx: %s", message.c_str());
    }
    dispatchUpdateEvent(Code::ALREADY_CURRENT, "", message);
}

void AssetsManagerEx::parseVersion() {
    if (_updateState != State::VERSION_DOWNLOADED) return;
    _remoteManifest->parseVersion(_cacheVersionPath);
    if (!_remoteManifest->isVersionLoaded()) {
        log("AssetsManagerEx: the version file %s does not parse; the manifest decides",
            _localManifest->getVersionFileUrl().c_str());
        _updateState = State::MANIFEST_PENDING;
        downloadManifest();
    } else if (!remoteIsNewer()) {
        remoteNotNewer();
    } else {
        _updateState = State::UPDATE_AVAILABLE;
        dispatchUpdateEvent(Code::NEW_VERSION_AVAILABLE);
        // The listener may have gone on already (update() from the event).
        if (_updateRequested && _updateState == State::UPDATE_AVAILABLE) {
            _updateState = State::MANIFEST_PENDING;
            downloadManifest();
        }
    }
}

void AssetsManagerEx::parseManifest() {
    if (_updateState != State::MANIFEST_DOWNLOADED) return;
    _remoteManifest->parse(_tempManifestPath);
    const std::string& package = _remoteManifest->getPackageUrl();
    if (!_remoteManifest->isLoaded()) {
        const std::string why = _remoteManifest->getLoadError();
        const std::string message =
            "Unable to parse the remote manifest " + _localManifest->getManifestFileUrl() +
            " (saved as " + _tempManifestPath + "): " + (why.empty() ? "not a JSON object" : why);
        log("AssetsManagerEx: %s", message.c_str());
        // IDLE before the event: a listener's update() starts over.
        _updateState = State::IDLE;
        dispatchUpdateEvent(Code::MANIFEST_PARSE_FAILED, "", message);
    } else if (!package.empty() && !isSecureUrl(package)) {
        // Assets would come over a connection nobody verifies: their
        // download is refused before it starts, and said so.
        _updateState = State::IDLE;
        dispatchUpdateEvent(
            Code::ASSET_DOWNLOAD_FAILED, "",
            "refusing to download the assets from " + package + ": the package URL is not https");
    } else if (!remoteIsNewer()) {
        remoteNotNewer();
    } else {
        _updateState = State::UPDATE_AVAILABLE;
        dispatchUpdateEvent(Code::NEW_VERSION_AVAILABLE);
        // Only an update asked for goes on; a listener's update() from the
        // event has started it already (and the request with it).
        if (_updateRequested) startUpdate();
    }
}

void AssetsManagerEx::startUpdate() {
    _updateState = State::DOWNLOADING_ASSETS;
    _failedJobs.clear();
    _downloadJobs.clear();
    _refusedAssets.clear();
    _archivesToUnpack.clear();
    _bytesByAsset.clear();
    _announcedBytes.clear();
    _jobCount = _jobsWaiting = 0;
    _bytesSum = 0;
    _percent = _percentByFile = 0;

    _verifiedNow.clear();
    _wholeRefetched = false;

    // The record's manifest is the one published now (the same assets with
    // the same MD5s): the update goes on from it. Any other publish is a
    // fresh update; either way each file that arrived with the MD5 the
    // published manifest lists is kept, and only the rest is fetched.
    Manifest* earlier = _tempManifest;
    const bool samePublish =
        earlier && (earlier == _remoteManifest ||
                    (earlier->isLoaded() && earlier->sameAssets(_remoteManifest)));
    const bool resuming = samePublish && _fileUtils->isDirectoryExist(_pendingPath);
    loadRecord();
    const auto diff = _localManifest->genDiff(_remoteManifest);
    const std::string& package = _remoteManifest->getPackageUrl();
    std::unordered_set<std::string> keep;
    std::vector<std::string> arrived;
    for (const auto& [key, asset] : _remoteManifest->getAssets()) {
        if (!isUsableAssetPath(asset.path)) {
            if (diff.find(key) != diff.end()) _refusedAssets.push_back(key);
            continue;
        }
        if (_waiting->arrivedWhole(asset, &keep)) {
            arrived.push_back(key);
            continue;
        }
        // A waiting file no line vouches for (a stop between its arrival and
        // its line, or an earlier version's waiting files) is taken by its
        // own bytes; so is an archive that arrived but was not unpacked when
        // the process ended (whatever its line says): it unpacks with this
        // batch, not fetched again.
        const std::string waiting = _pendingPath + asset.path;
        if (_waiting->hasPlainFile(asset.path) &&
            sizeMismatch(waiting, statedSize(asset), _maxAssetBytes).empty() &&
            fileMd5(waiting) == UpdateRecord::md5Text(asset.md5)) {
            _waiting->record()->recordFile(asset.path, UpdateRecord::md5Text(asset.md5));
            keep.insert(asset.path);
            if (asset.compressed)
                _archivesToUnpack.push_back({key, waiting, UpdateRecord::md5Text(asset.md5)});
            arrived.push_back(key);
            continue;
        }
        // Unchanged from the installed version: the check before the update
        // is made visible finds whether its file is as listed.
        if (diff.find(key) == diff.end()) continue;
        _downloadJobs.emplace(key,
                              DownloadJob{package + asset.path, _pendingPath + asset.path, key});
        // A transfer cut short goes on from its bytes only for the file the
        // record's manifest listed with the same MD5.
        bool sameFile = samePublish;
        if (!sameFile && earlier && earlier->isLoaded()) {
            auto before = earlier->getAssets().find(key);
            sameFile = before != earlier->getAssets().end() && before->second.md5 == asset.md5 &&
                       before->second.path == asset.path;
        }
        if (sameFile) {
            const std::string partial =
                stagingPath(asset.path) + network::DownloaderHints().tempFileNameSuffix;
            keep.insert(partial);
            keep.insert(partial + network::DownloadTask::kValidatorSuffix);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(unpackScratchFolder(), ignored);
    _waiting->prune(keep);
    if (earlier && earlier != _localManifest && earlier != _remoteManifest) earlier->release();
    _tempManifest = _remoteManifest;
    _fileUtils->createDirectory(_pendingPath);
    for (const auto& [key, asset] : _remoteManifest->getAssets()) {
        if (diff.find(key) == diff.end())
            _tempManifest->setAssetDownloadState(key, Manifest::AssetDownloadState::DONE);
    }
    for (const std::string& key : arrived)
        _tempManifest->setAssetDownloadState(key, Manifest::AssetDownloadState::DONE);
    const std::string message =
        resuming ? StringUtils::format(
                       "Resuming from previous unfinished update, %d files remains to be finished.",
                       static_cast<int>(_downloadJobs.size()))
                 : StringUtils::format("Start to update %d files from remote package.",
                                       static_cast<int>(_downloadJobs.size()));
    _jobCount = _jobsWaiting = static_cast<int>(_downloadJobs.size());
    countStatedSizes();
    _updateRequested = false;
    if (_jobCount > 0) {
        batchDownload();
        dispatchUpdateEvent(Code::PROGRESS, "", message);
    }
    reportRefusedAssets();
    if (_jobCount == 0 && _updateState == State::DOWNLOADING_ASSETS) onDownloadUnitsFinished();
}

void AssetsManagerEx::loadRecord() {
    // A link or other thing where the waiting folders belong goes first:
    // nothing is read or written through it.
    _waiting->makeFolders();
    _waiting->loadRecord(WaitingFolder::recordBound(*_remoteManifest, _maxAssetBytes));
}

void AssetsManagerEx::countStatedSizes() {
    const Manifest* listing = _remoteManifest ? _remoteManifest : _tempManifest;
    _sizeStated.clear();
    _totalBytes = 0;
    _sizesKnown = 0;
    for (const auto& [key, job] : _downloadJobs) {
        if (!listing) break;
        auto found = listing->getAssets().find(key);
        if (found == listing->getAssets().end() || statedSize(found->second) == 0) continue;
        _totalBytes += static_cast<double>(statedSize(found->second));
        ++_sizesKnown;
        _sizeStated.insert(key);
    }
    _allSizesKnown = _sizesKnown == _jobCount ? 1 : 0;
}

bool AssetsManagerEx::saveTempManifest() {
    if (!_tempManifest || _tempManifest->saveToFile(_tempManifestPath)) return true;
    const int error = errno;
    log("AssetsManagerEx: cannot save the update's manifest to %s (%s): a later start fetches "
        "what arrived again",
        _tempManifestPath.c_str(), std::strerror(error));
    errno = error;
    return false;
}

bool AssetsManagerEx::savedUnlessFull() {
    if (saveTempManifest()) return true;
    const int error = errno;
    return !endedForRoom(
        {error, "cannot save " + _tempManifestPath + ": " + std::strerror(error), 0});
}

bool AssetsManagerEx::endedForRoom(const RoomFailure& failure) {
    if (!isRoomError(failure.error)) return false;
    diskFull(failure);
    return true;
}

void AssetsManagerEx::diskFull(const RoomFailure& failure) {
    // Nothing more is written: the game's own saves keep the room left.
    _downloader->cancelAll();
    const Manifest* listing = _remoteManifest ? _remoteManifest : _tempManifest;
    uint64_t needed = 0;
    int files = 0;
    int unstated = 0;
    std::string impossible;  // the first size stated that no file can have
    int impossibleCount = 0;
    const std::string temp = network::DownloaderHints().tempFileNameSuffix;
    for (const auto& [key, job] : _downloadJobs) {
        if (_verifiedNow.count(key)) continue;
        // What arrived whole and verified stays for the next try; partial
        // files go.
        const std::string staged = stagingPath(job.storagePath);
        for (const std::string& partial :
             {staged, staged + temp, staged + temp + network::DownloadTask::kValidatorSuffix})
            std::remove(partial.c_str());
        _failedJobs[key] = job;
        ++files;
        // The server's length where it gave one: it is what the file takes;
        // else what the manifest states, where a file can have it.
        int64_t size = 0;
        auto announced = _announcedBytes.find(key);
        if (announced != _announcedBytes.end()) size = static_cast<int64_t>(announced->second);
        const auto found =
            listing ? listing->getAssets().find(key) : decltype(listing->getAssets().end())();
        if (listing && found != listing->getAssets().end()) {
            if (size <= 0) size = statedSize(found->second);
            const std::string words = impossibleSizeText(found->second);
            if (!words.empty() && impossibleCount++ == 0) impossible = words;
        }
        if (size > 0)
            needed = addSaturated(needed, static_cast<uint64_t>(size));
        else
            ++unstated;
    }
    _jobsWaiting = 0;
    _updateState = State::FAILED;
    // Nothing is saved here: the next start goes on from the manifest as it
    // was downloaded and from the record of what arrived, and a write now
    // would only meet the full disk.
    std::string needs;
    if (files > 0 && unstated == files)
        needs = "room for " + std::to_string(files) +
                " files whose sizes neither the manifest nor the server states";
    else if (files > 0)
        needs = bytesText(needed) + (unstated ? " and more" : "") + " for " +
                std::to_string(files) + " files";
    if (impossibleCount > 0)
        needs += " (" + impossible +
                 (impossibleCount > 1 ? ", and " + std::to_string(impossibleCount - 1) + " more"
                                      : std::string()) +
                 ")";
    if (failure.unpackNeeded > 0)
        needs += (needs.empty() ? "at least " : " and at least ") +
                 bytesText(failure.unpackNeeded) + " to unpack " +
                 std::to_string(_archivesToUnpack.size()) + " archives";
    // Everything arrived and unpacked: what is left is putting it in place.
    if (needs.empty()) needs = "room to put its files in place";
    const std::string message = "the disk is full (" + failure.why + "): the update still needs " +
                                needs + "; the installed version stays in use";
    log("AssetsManagerEx: update to %s incomplete: %s",
        _remoteManifest ? _remoteManifest->getVersion().c_str() : "?", message.c_str());
    dispatchUpdateEvent(Code::UPDATE_INCOMPLETE, "", message);
}

std::string AssetsManagerEx::installedFile(const std::string& path) const {
    const std::string stored = _storagePath + path;
    if (isRegularFile(stored)) return stored;
    const std::string found = _fileUtils->fullPathForFilename(path);
    return !found.empty() && isRegularFile(found) ? found : std::string();
}

void AssetsManagerEx::reportRefusedAssets() {
    if (_refusedAssets.empty()) return;
    const auto& assets = _remoteManifest ? _remoteManifest->getAssets() : _tempManifest->getAssets();
    for (const std::string& key : _refusedAssets) {
        auto found = assets.find(key);
        const std::string path = found == assets.end() ? key : found->second.path;
        const std::string why =
            hasControlCharacter(path) ? "no URL can carry it (it holds a control character)"
            : isManagerFilePath(path)
                ? "the update keeps its own file under that name at the top of the update folder"
                : "it leads out of the update folder";
        const std::string message = "refusing the asset path \"" + printable(path) + "\": " + why;
        log("AssetsManagerEx: asset %s failed: %s", printable(key).c_str(), message.c_str());
        dispatchUpdateEvent(Code::ASSET_DOWNLOAD_FAILED, key, message, network::DownloadTask::ERROR_INVALID_PARAMS);
    }
}

void AssetsManagerEx::batchDownload() {
    const Manifest* listing = _remoteManifest ? _remoteManifest : _tempManifest;
    for (const auto& [key, job] : _downloadJobs) {
        int64_t limit = _maxAssetBytes;
        if (listing) {
            auto found = listing->getAssets().find(key);
            if (found != listing->getAssets().end() && statedSize(found->second) > 0)
                limit = statedSize(found->second);
        }
        _fileUtils->createDirectory(folderOf(job.storagePath));
        // Downloads land beside their target and replace it only once their
        // hash has been checked.
        _downloader->createDownloadFileTask(job.sourceUrl, stagingPath(job.storagePath),
                                            job.assetKey, limit);
    }
}

void AssetsManagerEx::onProgress(double total, double downloaded, const std::string& url,
                                 const std::string& customId) {
    if (customId == kVersionId || customId == kManifestId) {
        const State downloading =
            customId == kVersionId ? State::VERSION_DOWNLOADING : State::MANIFEST_DOWNLOADING;
        if (_updateState != downloading) return;
        _percent = total > 0 ? static_cast<float>(100.0 * downloaded / total) : 0.0f;
        dispatchUpdateEvent(Code::PROGRESS, customId);
        return;
    }
    if (!isRunningJob(customId)) return;
    auto entry = _bytesByAsset.find(customId);
    if (entry == _bytesByAsset.end()) {
        if (_tempManifest) _tempManifest->setAssetDownloadState(customId, Manifest::AssetDownloadState::IN_PROGRESS);
        entry = _bytesByAsset.emplace(customId, 0.0).first;
        // The bytes make a percentage once every file of the batch has a
        // size: the manifest's from the start, the server's for a file the
        // manifest gives none (a peer that announces none leaves it to the
        // files' count, and 100 at the end).
        if (total > 0) _announcedBytes[customId] = total;
        if (total > 0 && !_sizeStated.count(customId)) {
            _totalBytes += total;
            ++_sizesKnown;
        }
        if (_sizesKnown == _jobCount) _allSizesKnown = 1;
    }
    _bytesSum += downloaded - entry->second;
    entry->second = downloaded;
    if (_allSizesKnown && _updateState == State::DOWNLOADING_ASSETS && _totalBytes > 0) {
        const float percent = static_cast<float>(100.0 * _bytesSum / _totalBytes);
        if (static_cast<int>(percent) != static_cast<int>(_percent)) {
            _percent = percent;
            dispatchUpdateEvent(Code::PROGRESS, customId);
        }
    }
}

void AssetsManagerEx::onSuccess(const std::string& srcUrl, const std::string& storagePath,
                                const std::string& customId) {
    if (customId == kVersionId) {
        if (_updateState != State::VERSION_DOWNLOADING) return;
        _updateState = State::VERSION_DOWNLOADED;
        parseVersion();
        return;
    }
    if (customId == kManifestId) {
        if (_updateState != State::MANIFEST_DOWNLOADING) return;
        _updateState = State::MANIFEST_DOWNLOADED;
        parseManifest();
        return;
    }
    if (!isRunningJob(customId)) {
        log("AssetsManagerEx: dropping %s: not an asset of the running update", customId.c_str());
        _fileUtils->removeFile(storagePath);
        return;
    }
    const Manifest* remote = _remoteManifest ? _remoteManifest : _tempManifest;
    const Manifest::Asset* asset = nullptr;
    if (remote) {
        auto found = remote->getAssets().find(customId);
        if (found != remote->getAssets().end()) asset = &found->second;
    }
    const bool listed = asset != nullptr;

    const std::string finalPath = _downloadJobs.at(customId).storagePath;
    // Only a file whose hash the manifest names may replace anything.
    if (!listed) {
        _fileUtils->removeFile(storagePath);
        assetFailed(customId, network::DownloadTask::ERROR_FILE_OP_FAILED, 0, "Asset is not in the manifest");
        return;
    }
    const std::string expected = UpdateRecord::md5Text(asset->md5);
    const std::string actual = fileMd5(storagePath);
    if (expected.empty() || actual != expected) {
        _fileUtils->removeFile(storagePath);
        assetFailed(customId, network::DownloadTask::ERROR_FILE_OP_FAILED, 0,
                    "MD5 mismatch: expected " + (expected.empty() ? std::string("none") : expected) + ", got " + actual);
        return;
    }
    if (storagePath != finalPath) {
        _fileUtils->removeFile(finalPath);
        if (!_fileUtils->renameFile(storagePath, finalPath)) {
            _fileUtils->removeFile(storagePath);
            assetFailed(customId, network::DownloadTask::ERROR_FILE_OP_FAILED, 0, "Unable to move " + storagePath);
            return;
        }
    }
    if (_tempManifest) _tempManifest->setAssetDownloadState(customId, Manifest::AssetDownloadState::DONE);
    _verifiedNow.insert(customId);
    // Recorded as it arrives: a stop from here on does not fetch it again
    // (an archive is unpacked at the next start, and recorded again with its
    // entries once unpacked).
    if (asset->compressed) _archivesToUnpack.push_back({customId, finalPath, actual});
    if (finalPath.compare(0, _pendingPath.size(), _pendingPath) == 0 &&
        !_waiting->record()->recordFile(finalPath.substr(_pendingPath.size()), actual) &&
        endedForRoom(
            {errno,
             "cannot add to the record of what arrived: " + std::string(std::strerror(errno)), 0}))
        return;
    --_jobsWaiting;
    _failedJobs.erase(customId);
    _percentByFile =
        100.0f * static_cast<float>(_jobCount - _jobsWaiting) / static_cast<float>(_jobCount);
    dispatchUpdateEvent(Code::PROGRESS);
    dispatchUpdateEvent(Code::ASSET_DOWNLOADED, customId);
    if (_jobsWaiting <= 0 && _updateState == State::DOWNLOADING_ASSETS) onDownloadUnitsFinished();
}

void AssetsManagerEx::onError(const network::DownloadTask& task, int errorCode, int errorCodeInternal,
                              const std::string& errorStr) {
    if (task.identifier == kVersionId) {
        if (_updateState != State::VERSION_DOWNLOADING) return;
        log("AssetsManagerEx: the version file %s did not download (%s); the manifest decides",
            task.requestURL.c_str(), errorStr.c_str());
        _updateState = State::MANIFEST_PENDING;
        downloadManifest();
        return;
    }
    if (task.identifier == kManifestId) {
        if (_updateState != State::MANIFEST_DOWNLOADING) return;
        log("AssetsManagerEx: the manifest %s did not download: %s", task.requestURL.c_str(), errorStr.c_str());
        // IDLE before the event: a listener's update() starts over.
        _updateState = State::IDLE;
        dispatchUpdateEvent(Code::MANIFEST_DOWNLOAD_FAILED, task.identifier, errorStr, errorCode,
                            errorCodeInternal);
        return;
    }
    if (!isRunningJob(task.identifier)) return;
    if (errorCode == network::DownloadTask::ERROR_FILE_OP_FAILED &&
        endedForRoom({errorCodeInternal, errorStr, 0}))
        return;
    assetFailed(task.identifier, errorCode, errorCodeInternal, errorStr);
}

void AssetsManagerEx::assetFailed(const std::string& key, int errorCode, int errorCodeInternal,
                                  const std::string& errorStr) {
    log("AssetsManagerEx: asset %s failed: %s", key.c_str(), errorStr.c_str());
    auto job = _downloadJobs.find(key);
    if (job != _downloadJobs.end()) {
        --_jobsWaiting;
        _failedJobs.emplace(key, job->second);
    }
    dispatchUpdateEvent(Code::ASSET_DOWNLOAD_FAILED, key, errorStr, errorCode, errorCodeInternal);
    if (_jobsWaiting <= 0 && _updateState == State::DOWNLOADING_ASSETS) onDownloadUnitsFinished();
}

void AssetsManagerEx::onDownloadUnitsFinished() {
    if (_failedJobs.empty() && _refusedAssets.empty()) {
        // Every byte is in, whatever the sizes the peer announced.
        _percent = _percentByFile = 100;
        updateSucceed();
        return;
    }
    // The archives that arrived unpack now (into the pending folder); one
    // that fails joins the failed assets, fetched again by the next try.
    RoomFailure room = decompressDownloadedZip();
    if (endedForRoom(room)) return;
    if (!savedUnlessFull()) return;
    _updateState = State::FAILED;
    const std::string message =
        StringUtils::format("%d assets failed; the installed version stays in use",
                            static_cast<int>(_failedJobs.size() + _refusedAssets.size()));
    log("AssetsManagerEx: update to %s incomplete: %s",
        _remoteManifest ? _remoteManifest->getVersion().c_str() : "?", message.c_str());
    dispatchUpdateEvent(Code::UPDATE_INCOMPLETE, "", message);
}

void AssetsManagerEx::wholeCheckFailed(
    const std::vector<std::pair<std::string, std::string>>& wrong) {
    const std::string& package = _remoteManifest->getPackageUrl();
    DownloadJobs jobs;
    std::string names;
    for (const auto& [key, why] : wrong) {
        const Manifest::Asset& asset = _remoteManifest->getAssets().at(key);
        jobs.emplace(key, DownloadJob{package + asset.path, _pendingPath + asset.path, key});
        if (names.size() < 200) names += (names.empty() ? "" : ", ") + asset.path;
    }
    if (!_wholeRefetched) {
        // Once: a file fetched now was checked as it arrived.
        _wholeRefetched = true;
        log("AssetsManagerEx: %d files %s lists are missing or not as it states (%s): fetched "
            "again",
            static_cast<int>(wrong.size()), _remoteManifest->getVersion().c_str(), names.c_str());
        _updateState = State::DOWNLOADING_ASSETS;
        _downloadJobs = jobs;
        _jobCount = _jobsWaiting = static_cast<int>(_downloadJobs.size());
        _bytesByAsset.clear();
        _bytesSum = 0;
        countStatedSizes();
        batchDownload();
        return;
    }
    _updateState = State::FAILED;
    for (const auto& [key, why] : wrong) {
        _failedJobs[key] = jobs.at(key);
        const std::string message = "\"" + _remoteManifest->getAssets().at(key).path + "\": " + why;
        log("AssetsManagerEx: asset %s failed: %s", key.c_str(), message.c_str());
        dispatchUpdateEvent(Code::ASSET_DOWNLOAD_FAILED, key, message,
                            network::DownloadTask::ERROR_FILE_OP_FAILED);
    }
    saveTempManifest();
    const std::string message = StringUtils::format(
        "%d assets failed; the installed version stays in use", static_cast<int>(wrong.size()));
    log("AssetsManagerEx: update to %s incomplete: %s", _remoteManifest->getVersion().c_str(),
        message.c_str());
    dispatchUpdateEvent(Code::UPDATE_INCOMPLETE, "", message);
}

void AssetsManagerEx::unpackFailed(const Archive& archive, const std::string& reason) {
    _fileUtils->removeFile(archive.path);
    if (_tempManifest) _tempManifest->setAssetDownloadState(archive.key, Manifest::AssetDownloadState::NOT_STARTED);
    // The archive is fetched again by downloadFailedAssets() as by update().
    const Manifest* listing = _remoteManifest ? _remoteManifest : _tempManifest;
    if (listing) {
        auto found = listing->getAssets().find(archive.key);
        if (found != listing->getAssets().end())
            _failedJobs[archive.key] = DownloadJob{listing->getPackageUrl() + found->second.path,
                                                   archive.path, archive.key};
    }
    // Saved before the event: a listener's update() goes on from the record.
    saveTempManifest();
    const std::string message = "Unable to decompress file " + archive.path + ": " + reason;
    log("AssetsManagerEx: %s", message.c_str());
    dispatchUpdateEvent(Code::UNPACK_FAILED, archive.key, message);
}

void AssetsManagerEx::updateSucceed() {
    if (!_remoteManifest) return;
    if (_remoteManifest == _tempManifest && !_fileUtils->isFileExist(_tempManifestPath) &&
        !savedUnlessFull())
        return;
    // Archives unpack inside the pending folder first: the new files become
    // visible together, once every file and package of the update is there.
    // Until then the previous version stays current, so a failed unpack is
    // retried by the next update instead of being taken for done.
    _updateState = State::UNPACKING;
    auto* job = new UnpackJob();
    job->archives.swap(_archivesToUnpack);
    job->scratch = unpackScratchFolder();
    job->filesRoot = _pendingPath;
    job->record = _waiting->record();
    job->maxAssetBytes = _maxAssetBytes;
    // Done means whole: every asset the manifest lists is in the update or
    // in the installed version, and its file is checked against its MD5
    // (those checked as they arrived in this update excepted). An archive is
    // whole once unpacked; one unchanged from the installed version was.
    for (const auto& [key, asset] : _remoteManifest->getAssets()) {
        if (!isUsableAssetPath(asset.path)) continue;
        if (asset.compressed) {
            bool present = _waiting->arrivedWhole(asset, nullptr);
            for (const Archive& archive : job->archives) present = present || archive.key == key;
            if (!present) {
                auto installed = _localManifest->getAssets().find(key);
                present = installed != _localManifest->getAssets().end() &&
                          installed->second.md5 == asset.md5;
            }
            if (!present)
                job->wrong.emplace_back(key,
                                        "the archive is in neither the update nor "
                                        "the installed version");
            continue;
        }
        if (_verifiedNow.count(key)) continue;
        std::string file = _pendingPath + asset.path;
        const bool waiting = _waiting->hasPlainFile(asset.path);
        if (!waiting) file = installedFile(asset.path);
        if (file.empty())
            job->wrong.emplace_back(key, "it is in neither the update nor the installed version");
        else
            job->checks.push_back(
                {key, file, UpdateRecord::md5Text(asset.md5), waiting, statedSize(asset)});
    }
    // The owner may let go of the manager before the worker is done.
    retain();
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_OTHER,
        [this, job](void*) {
            if (!job->waitingForRoom.empty()) {
                _updateState = State::FAILED;
                for (const auto& [archive, reason] : job->failed) unpackFailed(archive, reason);
                // Whole and verified, they unpack at the next try.
                _archivesToUnpack = job->waitingForRoom;
                endedForRoom(job->room);
            } else if (!job->failed.empty()) {
                _updateState = State::FAILED;
                for (const auto& [archive, reason] : job->failed) unpackFailed(archive, reason);
            } else if (!job->wrong.empty()) {
                wholeCheckFailed(job->wrong);
            } else if (makeRemoteManifestCurrent()) {
                _updateState = State::CURRENT;
                log("AssetsManagerEx: updated to %s", _localManifest->getVersion().c_str());
                dispatchUpdateEvent(Code::UPDATE_DONE);
            }
            delete job;
            release();
        },
        nullptr,
        [job] {
            UnpackBudget budget;
            budget.limit = unpackLimit();
            // Every archive is tried: one left untried would stay a packed
            // file among the update's, taken for arrived.
            for (const Archive& archive : job->archives) {
                std::string reason;
                std::vector<std::string> entries;
                if (budget.roomError != 0) {
                    job->waitingForRoom.push_back(archive);
                } else if (unpackArchive(archive.path, job->scratch, &budget, &reason, &entries)) {
                    recordUnpacked(job->record, job->filesRoot, archive.path, archive.md5,
                                   &entries);
                    std::remove(archive.path.c_str());
                } else if (budget.roomError != 0) {
                    job->waitingForRoom.push_back(archive);
                    job->room = {budget.roomError, reason, budget.roomNeeded};
                } else {
                    job->failed.emplace_back(archive, reason);
                }
            }
            if (!job->failed.empty() || !job->waitingForRoom.empty()) return;
            for (const WholeCheck& check : job->checks) {
                std::string wrongSize = sizeMismatch(check.file, check.size, job->maxAssetBytes);
                const std::string actual = wrongSize.empty() ? fileMd5(check.file) : std::string();
                if (wrongSize.empty() && actual == check.md5) continue;
                job->wrong.emplace_back(check.key, !wrongSize.empty() ? wrongSize
                                                   : actual.empty()
                                                       ? check.file + " is unreadable"
                                                       : check.file + " has the MD5 " + actual +
                                                             ", not the " + check.md5 +
                                                             " its manifest states");
                // Not kept for a later start to take as arrived.
                if (check.waiting) std::remove(check.file.c_str());
            }
        });
}

bool AssetsManagerEx::makeRemoteManifestCurrent() {
    std::vector<std::string> removed;
    for (const auto& [key, change] : _localManifest->genDiff(_remoteManifest)) {
        if (change.kind == Manifest::AssetChangeKind::REMOVED) removed.push_back(change.asset.path);
    }
    std::string error;
    int failed = 0;
    // A retry after a failed move finds the manifest already sealed.
    if (!_fileUtils->isFileExist(_tempManifestPath) && !StagedUpdate::isSealed(_storagePath) &&
        !_remoteManifest->saveToFile(_tempManifestPath)) {
        failed = errno;
        error = "cannot save the manifest to " + _tempManifestPath + ": " + std::strerror(failed);
    }
    errno = 0;
    bool sealed =
        failed == 0 && (_fileUtils->isFileExist(_tempManifestPath)
                            ? StagedUpdate::seal(_storagePath, _tempManifestPath, removed, &error)
                            : StagedUpdate::isSealed(_storagePath));
    if (failed == 0 && !sealed) failed = errno;
    if (sealed && !StagedUpdate::apply(_storagePath, &error)) {
        sealed = false;
        failed = errno;
    }
    if (!sealed) {
        if (endedForRoom({failed, error, 0})) return false;
        _updateState = State::FAILED;
        log("AssetsManagerEx: cannot put the update in place: %s", error.c_str());
        dispatchUpdateEvent(Code::UPDATE_INCOMPLETE, "", error);
        return false;
    }
    if (_tempManifest && _tempManifest != _remoteManifest && _tempManifest != _localManifest) {
        _tempManifest->release();
    }
    _tempManifest = nullptr;
    // The record went with the waiting folder.
    _waiting = std::make_unique<WaitingFolder>(_storagePath);
    _localManifest->release();
    _localManifest = _remoteManifest;
    _remoteManifest = nullptr;
    _assets = &_localManifest->getAssets();
    _localManifest->prependSearchPaths();
    return true;
}

AssetsManagerEx::RoomFailure AssetsManagerEx::decompressDownloadedZip() {
    RoomFailure room;
    UnpackBudget budget;
    budget.limit = unpackLimit();
    std::vector<Archive> archives;
    archives.swap(_archivesToUnpack);
    for (const Archive& archive : archives) {
        std::string reason;
        std::vector<std::string> entries;
        if (budget.roomError != 0) {
            _archivesToUnpack.push_back(archive);
        } else if (unpackArchive(archive.path, unpackScratchFolder(), &budget, &reason, &entries)) {
            recordUnpacked(_waiting->record(), _pendingPath, archive.path, archive.md5, &entries);
            _fileUtils->removeFile(archive.path);
        } else if (budget.roomError != 0) {
            // Whole and verified, it unpacks at the next try.
            _archivesToUnpack.push_back(archive);
            room = {budget.roomError, reason, budget.roomNeeded};
        } else {
            unpackFailed(archive, reason);
        }
    }
    return room;
}

std::string AssetsManagerEx::unpackScratchFolder() const {
    return StagedUpdate::folder(_storagePath) + "unpacking/";
}

namespace {
NarrowableLimit unpackedArchiveBytes{ContentLimits::kMaxUnpackedArchiveBytes};
}  // namespace

size_t AssetsManagerEx::unpackLimit() { return unpackedArchiveBytes.get(); }

void AssetsManagerEx::setUnpackLimitForTesting(size_t bytes) {
    unpackedArchiveBytes.narrowForTesting(bytes);
}

bool AssetsManagerEx::isFlowRunning() const {
    return _updateState != State::IDLE && _updateState != State::UPDATE_AVAILABLE &&
           _updateState != State::FAILED && _updateState != State::CURRENT;
}

void AssetsManagerEx::updateAssets(const DownloadJobs& jobs) {
    if (!_initialized) {
        dispatchUpdateEvent(Code::LOCAL_MANIFEST_MISSING);
        return;
    }
    // A retry belongs after a batch that failed: a check, a batch or an
    // unpack that runs goes on as it is (its own events tell how it ends),
    // and before any batch of an update nothing has failed.
    if (isFlowRunning()) {
        refuseRetry("an update step runs; its own events tell how it ends");
        return;
    }
    if (_updateState == State::UPDATE_AVAILABLE) {
        refuseRetry("no batch of this update has run yet; update() starts it");
        return;
    }
    if (!_localManifest || !_localManifest->isLoaded() || !_remoteManifest || !_remoteManifest->isLoaded()) return;
    if (!jobs.empty()) {
        _updateState = State::DOWNLOADING_ASSETS;
        _downloadJobs = jobs;
        _jobCount = _jobsWaiting = static_cast<int>(_downloadJobs.size());
        _bytesByAsset.clear();
        _bytesSum = 0;
        countStatedSizes();
        batchDownload();
    } else if (_jobsWaiting == 0) {
        // Nothing to fetch: the round ends at once, refused assets still
        // keeping the update from finishing. Asked for from one of this
        // manager's events, it ends on the next frame: its end sent now
        // would be the very event being heard, which is not sent again.
        if (!_sending.empty() && endRoundNextFrame()) return;
        reportRefusedAssets();
        onDownloadUnitsFinished();
    }
}

bool AssetsManagerEx::endRoundNextFrame() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler) return false;
    // Running until then: a retry asked for meanwhile is refused as one
    // asked for while a batch runs.
    _updateState = State::DOWNLOADING_ASSETS;
    retain();
    scheduler->performFunctionInMainThread([this] {
        if (_updateState == State::DOWNLOADING_ASSETS && _jobsWaiting == 0) {
            reportRefusedAssets();
            onDownloadUnitsFinished();
        }
        release();
    });
    return true;
}

void AssetsManagerEx::refuseRetry(const std::string& why) {
    const std::string message = "downloadFailedAssets() refused: " + why;
    log("AssetsManagerEx: %s", message.c_str());
    dispatchUpdateEvent(Code::ASSET_DOWNLOAD_FAILED, "", message,
                        network::DownloadTask::ERROR_INVALID_PARAMS);
}

void AssetsManagerEx::downloadFailedAssets() {
    const DownloadJobs jobs = _failedJobs;
    updateAssets(jobs);
}

}  // namespace extension
}  // namespace mosaic
