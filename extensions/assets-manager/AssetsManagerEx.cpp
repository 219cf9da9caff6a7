#include "extensions/assets-manager/AssetsManagerEx.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unzip.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/foundation/AsyncTaskPool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/StringUtils.h"
#include "engine/network/Downloader.h"
#include "engine/platform/FileUtils.h"
#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"

namespace mosaic {
namespace extension {

namespace {

constexpr const char* kVersionFilename = "version.manifest";
constexpr const char* kManifestFilename = "project.manifest";
constexpr const char* kTempManifestFilename = "project.manifest.temp";
constexpr const char* kVersionId = "@version";
constexpr const char* kManifestId = "@manifest";
constexpr size_t kBufferSize = 8192;
constexpr size_t kMaxFilename = 512;

using Code = EventAssetsManagerEx::EventCode;

struct VersionPart {
    bool numeric = false;
    unsigned long long number = 0;
    std::string text;
};

std::vector<VersionPart> splitVersion(const std::string& version) {
    std::vector<VersionPart> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = version.find('.', start);
        VersionPart part;
        part.text = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        part.numeric = !part.text.empty() && part.text.size() < 19 &&
                       std::all_of(part.text.begin(), part.text.end(),
                                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        if (part.numeric) part.number = std::stoull(part.text);
        parts.push_back(part);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

bool isSymlink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// No component below root (root excluded) may be a link: it could lead out.
bool noLinksBelow(const std::string& root, const std::string& relative) {
    size_t start = 0;
    for (;;) {
        const size_t slash = relative.find('/', start);
        const std::string prefix = root + relative.substr(0, slash);
        if (isSymlink(prefix)) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

int AssetsManagerEx::compareVersions(const std::string& a, const std::string& b) {
    const std::vector<VersionPart> pa = splitVersion(a);
    const std::vector<VersionPart> pb = splitVersion(b);
    const size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        VersionPart zero;
        zero.numeric = true;
        const VersionPart& x = i < pa.size() ? pa[i] : zero;
        const VersionPart& y = i < pb.size() ? pb[i] : zero;
        if (x.numeric && y.numeric) {
            if (x.number != y.number) return x.number < y.number ? -1 : 1;
            continue;
        }
        const std::string& tx = i < pa.size() ? x.text : std::string("0");
        const std::string& ty = i < pb.size() ? y.text : std::string("0");
        const int c = tx.compare(ty);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

std::string AssetsManagerEx::fileMd5(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return "";
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    unsigned char buffer[kBufferSize];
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

std::string AssetsManagerEx::parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return path;
    return path.substr(0, slash);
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

    _storagePath = storagePath;
    if (!_storagePath.empty() && _storagePath.back() != '/') _storagePath += "/";
    _fileUtils->createDirectory(_storagePath);
    _cacheVersionPath = _storagePath + kVersionFilename;
    _cacheManifestPath = _storagePath + kManifestFilename;
    _tempManifestPath = _storagePath + kTempManifestFilename;
    createManifests();
}

AssetsManagerEx::~AssetsManagerEx() {
    _downloader->onTaskError = nullptr;
    _downloader->onFileTaskSuccess = nullptr;
    _downloader->onTaskProgress = nullptr;
    if (_localManifest) _localManifest->release();
    if (_tempManifest && _tempManifest != _localManifest && _tempManifest != _remoteManifest) _tempManifest->release();
    if (_remoteManifest) _remoteManifest->release();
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
        for (Manifest** m : {&_localManifest, &_tempManifest, &_remoteManifest}) {
            if (*m) (*m)->release();
            *m = nullptr;
        }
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
    EventAssetsManagerEx event(_eventName, this, code, _percent, _percentByFile, assetId, message, curleCode,
                               curlmCode);
    _eventDispatcher->dispatchEvent(&event);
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
        _downloader->createDownloadFileTask(url, _cacheVersionPath, kVersionId);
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
        _downloader->createDownloadFileTask(url, _tempManifestPath, kManifestId);
        return;
    }
    dispatchUpdateEvent(Code::MANIFEST_DOWNLOAD_FAILED, "",
                        url.empty() ? "" : "refusing a manifest URL that is not https: " + url);
    _updateState = State::IDLE;
}

void AssetsManagerEx::parseVersion() {
    if (_updateState != State::VERSION_DOWNLOADED) return;
    _remoteManifest->parseVersion(_cacheVersionPath);
    if (!_remoteManifest->isVersionLoaded()) {
        _updateState = State::MANIFEST_PENDING;
        downloadManifest();
    } else if (_localManifest->versionEquals(_remoteManifest)) {
        _updateState = State::CURRENT;
        dispatchUpdateEvent(Code::ALREADY_CURRENT);
    } else {
        _updateState = State::UPDATE_AVAILABLE;
        dispatchUpdateEvent(Code::NEW_VERSION_AVAILABLE);
        if (_updateRequested) {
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
        dispatchUpdateEvent(Code::MANIFEST_PARSE_FAILED);
        _updateState = State::IDLE;
    } else if (!package.empty() && !isSecureUrl(package)) {
        // Assets would come over a connection nobody verifies: their
        // download is refused before it starts, and said so.
        dispatchUpdateEvent(Code::ASSET_DOWNLOAD_FAILED, "",
                            "refusing to download the assets from " + package + ": the package URL is not https");
        _updateState = State::IDLE;
    } else if (_localManifest->versionEquals(_remoteManifest)) {
        _updateState = State::CURRENT;
        dispatchUpdateEvent(Code::ALREADY_CURRENT);
    } else {
        _updateState = State::UPDATE_AVAILABLE;
        dispatchUpdateEvent(Code::NEW_VERSION_AVAILABLE);
        if (_updateRequested) startUpdate();
    }
}

void AssetsManagerEx::startUpdate() {
    if (_updateState != State::UPDATE_AVAILABLE) return;
    _updateState = State::DOWNLOADING_ASSETS;
    _failedJobs.clear();
    _downloadJobs.clear();
    _archivesToUnpack.clear();
    _bytesByAsset.clear();
    _jobCount = _jobsWaiting = _sizesKnown = 0;
    _totalBytes = 0;
    _percent = _percentByFile = 0;
    _allSizesKnown = 0;

    const bool resumable = _tempManifest && _tempManifest->isLoaded() &&
                           _tempManifest->versionEquals(_remoteManifest) &&
                           (_tempManifest->getPackageUrl().empty() || isSecureUrl(_tempManifest->getPackageUrl()));
    if (resumable) {
        _tempManifest->genResumeAssetsList(&_downloadJobs);
        _jobCount = _jobsWaiting = static_cast<int>(_downloadJobs.size());
        batchDownload();
        dispatchUpdateEvent(Code::PROGRESS, "",
                            StringUtils::format("Resuming from previous unfinished update, %d files remains to be finished.",
                                                _jobCount));
    } else {
        if (_tempManifest && _tempManifest != _localManifest && _tempManifest != _remoteManifest) {
            _tempManifest->release();
        }
        _tempManifest = _remoteManifest;
        const auto diff = _localManifest->genDiff(_remoteManifest);
        if (diff.empty()) {
            updateSucceed();
        } else {
            const std::string& package = _remoteManifest->getPackageUrl();
            for (const auto& [key, change] : diff) {
                const std::string& path = change.asset.path;
                if (!Manifest::isSafeRelativePath(path)) continue;
                if (change.kind == Manifest::AssetChangeKind::REMOVED) {
                    _fileUtils->removeFile(_storagePath + path);
                } else {
                    _fileUtils->createDirectory(parentFolder(_storagePath + path));
                    _downloadJobs.emplace(key, DownloadJob{package + path, _storagePath + path, key});
                }
            }
            for (const auto& [key, asset] : _remoteManifest->getAssets()) {
                if (diff.find(key) == diff.end()) {
                    _tempManifest->setAssetDownloadState(key, Manifest::AssetDownloadState::DONE);
                }
            }
            _jobCount = _jobsWaiting = static_cast<int>(_downloadJobs.size());
            if (_jobCount == 0) {
                updateSucceed();
            } else {
                batchDownload();
                dispatchUpdateEvent(Code::PROGRESS, "",
                                    StringUtils::format("Start to update %d files from remote package.", _jobCount));
            }
        }
    }
    _updateRequested = false;
}

void AssetsManagerEx::batchDownload() {
    for (const auto& [key, job] : _downloadJobs) {
        // Downloads land beside their target and replace it only once their
        // hash has been checked.
        _downloader->createDownloadFileTask(job.sourceUrl, job.storagePath + kStagingSuffix, job.assetKey);
    }
}

void AssetsManagerEx::onProgress(double total, double downloaded, const std::string& url,
                                 const std::string& customId) {
    if (customId == kVersionId || customId == kManifestId) {
        _percent = total > 0 ? static_cast<float>(100.0 * downloaded / total) : 0.0f;
        dispatchUpdateEvent(Code::PROGRESS, customId);
        return;
    }
    double sum = 0;
    bool found = false;
    for (auto& [key, bytes] : _bytesByAsset) {
        if (key == customId) {
            bytes = downloaded;
            found = true;
        }
        sum += bytes;
    }
    if (!found) {
        if (_tempManifest) _tempManifest->setAssetDownloadState(customId, Manifest::AssetDownloadState::IN_PROGRESS);
        _bytesByAsset.emplace(customId, downloaded);
        if (total > 0) _totalBytes += total;
        ++_sizesKnown;
        if (_sizesKnown == _jobCount) _allSizesKnown = 1;
    }
    if (_allSizesKnown && _updateState == State::DOWNLOADING_ASSETS && _totalBytes > 0) {
        const float percent = static_cast<float>(100.0 * sum / _totalBytes);
        if (static_cast<int>(percent) != static_cast<int>(_percent)) {
            _percent = percent;
            dispatchUpdateEvent(Code::PROGRESS, customId);
        }
    }
}

void AssetsManagerEx::onSuccess(const std::string& srcUrl, const std::string& storagePath,
                                const std::string& customId) {
    if (customId == kVersionId) {
        _updateState = State::VERSION_DOWNLOADED;
        parseVersion();
        return;
    }
    if (customId == kManifestId) {
        _updateState = State::MANIFEST_DOWNLOADED;
        parseManifest();
        return;
    }
    const Manifest* remote = _remoteManifest ? _remoteManifest : _tempManifest;
    const Manifest::Asset* asset = nullptr;
    if (remote) {
        auto found = remote->getAssets().find(customId);
        if (found != remote->getAssets().end()) asset = &found->second;
    }
    const bool listed = asset != nullptr;

    std::string finalPath = storagePath;
    const std::string suffix = kStagingSuffix;
    if (finalPath.size() > suffix.size() && finalPath.compare(finalPath.size() - suffix.size(), suffix.size(), suffix) == 0) {
        finalPath.erase(finalPath.size() - suffix.size());
    }
    // Only a file whose hash the manifest names may replace anything.
    if (!listed) {
        _fileUtils->removeFile(storagePath);
        assetFailed(customId, network::DownloadTask::ERROR_FILE_OP_FAILED, 0, "Asset is not in the manifest");
        return;
    }
    std::string expected = asset->md5;
    for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
    if (asset->compressed) _archivesToUnpack.push_back({customId, finalPath});
    if (_downloadJobs.find(customId) != _downloadJobs.end()) {
        --_jobsWaiting;
        _percentByFile = 100.0f * static_cast<float>(_jobCount - _jobsWaiting) / static_cast<float>(_jobCount);
        dispatchUpdateEvent(Code::PROGRESS);
    }
    dispatchUpdateEvent(Code::ASSET_DOWNLOADED, customId);
    _failedJobs.erase(customId);
    if (_jobsWaiting <= 0 && _updateState == State::DOWNLOADING_ASSETS) onDownloadUnitsFinished();
}

void AssetsManagerEx::onError(const network::DownloadTask& task, int errorCode, int errorCodeInternal,
                              const std::string& errorStr) {
    if (task.identifier == kVersionId) {
        _updateState = State::MANIFEST_PENDING;
        downloadManifest();
        return;
    }
    if (task.identifier == kManifestId) {
        dispatchUpdateEvent(Code::MANIFEST_DOWNLOAD_FAILED, task.identifier, errorStr, errorCode, errorCodeInternal);
        _updateState = State::IDLE;
        return;
    }
    assetFailed(task.identifier, errorCode, errorCodeInternal, errorStr);
}

void AssetsManagerEx::assetFailed(const std::string& key, int errorCode, int errorCodeInternal,
                                  const std::string& errorStr) {
    auto job = _downloadJobs.find(key);
    if (job != _downloadJobs.end()) {
        --_jobsWaiting;
        _failedJobs.emplace(key, job->second);
    }
    dispatchUpdateEvent(Code::ASSET_DOWNLOAD_FAILED, key, errorStr, errorCode, errorCodeInternal);
    if (_jobsWaiting <= 0 && _updateState == State::DOWNLOADING_ASSETS) onDownloadUnitsFinished();
}

void AssetsManagerEx::onDownloadUnitsFinished() {
    if (_failedJobs.empty()) {
        updateSucceed();
        return;
    }
    if (_tempManifest) _tempManifest->saveToFile(_tempManifestPath);
    decompressDownloadedZip();
    _updateState = State::FAILED;
    dispatchUpdateEvent(Code::UPDATE_INCOMPLETE);
}

void AssetsManagerEx::updateSucceed() {
    if (!_remoteManifest) return;
    const std::string temp = _storagePath + kTempManifestFilename;
    if (_remoteManifest == _tempManifest && !_fileUtils->isFileExist(temp)) _remoteManifest->saveToFile(temp);
    // Archives unpack first: the new manifest becomes current only once every
    // file and package of the update is in place. Until then the previous
    // manifest stays current, so a failed unpack is retried by the next
    // update instead of being taken for done.
    _updateState = State::UNPACKING;
    auto* job = new UnpackJob();
    job->archives.swap(_archivesToUnpack);
    // The owner may let go of the manager before the worker is done.
    retain();
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_OTHER,
        [this, job](void*) {
            if (!job->failed.path.empty()) {
                // The archive is fetched again by the next update.
                _fileUtils->removeFile(job->failed.path);
                if (_tempManifest) {
                    _tempManifest->setAssetDownloadState(job->failed.key, Manifest::AssetDownloadState::NOT_STARTED);
                    _tempManifest->saveToFile(_storagePath + kTempManifestFilename);
                }
                _updateState = State::FAILED;
                dispatchUpdateEvent(Code::UNPACK_FAILED, "", "Unable to decompress file " + job->failed.path);
            } else if (makeRemoteManifestCurrent()) {
                _updateState = State::CURRENT;
                dispatchUpdateEvent(Code::UPDATE_DONE);
            }
            delete job;
            release();
        },
        nullptr,
        [job] {
            for (const Archive& archive : job->archives) {
                if (!decompress(archive.path)) {
                    job->failed = archive;
                    break;
                }
                std::remove(archive.path.c_str());
            }
        });
}

bool AssetsManagerEx::makeRemoteManifestCurrent() {
    const std::string temp = _storagePath + kTempManifestFilename;
    const std::string target = _storagePath + kManifestFilename;
    if (!_fileUtils->renameFile(temp, target)) {
        _updateState = State::FAILED;
        dispatchUpdateEvent(Code::UPDATE_INCOMPLETE, "", "Unable to rename " + temp + " to " + target);
        return false;
    }
    if (_tempManifest && _tempManifest != _remoteManifest && _tempManifest != _localManifest) {
        _tempManifest->release();
    }
    _tempManifest = nullptr;
    _localManifest->release();
    _localManifest = _remoteManifest;
    _remoteManifest = nullptr;
    _assets = &_localManifest->getAssets();
    _localManifest->prependSearchPaths();
    return true;
}

void AssetsManagerEx::decompressDownloadedZip() {
    for (const Archive& archive : _archivesToUnpack) {
        if (!decompress(archive.path))
            dispatchUpdateEvent(Code::UNPACK_FAILED, "", "Unable to decompress file " + archive.path);
        _fileUtils->removeFile(archive.path);
    }
    _archivesToUnpack.clear();
}

void AssetsManagerEx::updateAssets(const DownloadJobs& jobs) {
    if (!_initialized) {
        dispatchUpdateEvent(Code::LOCAL_MANIFEST_MISSING);
        return;
    }
    if (_updateState == State::DOWNLOADING_ASSETS) return;
    if (!_localManifest || !_localManifest->isLoaded() || !_remoteManifest || !_remoteManifest->isLoaded()) return;
    if (!jobs.empty()) {
        _updateState = State::DOWNLOADING_ASSETS;
        _downloadJobs = jobs;
        _jobCount = _jobsWaiting = static_cast<int>(_downloadJobs.size());
        batchDownload();
    } else if (_jobsWaiting == 0) {
        updateSucceed();
    }
}

void AssetsManagerEx::downloadFailedAssets() {
    const DownloadJobs jobs = _failedJobs;
    updateAssets(jobs);
}

bool AssetsManagerEx::decompress(const std::string& zip) {
    const size_t slash = zip.find_last_of("/\\");
    if (slash == std::string::npos) return false;
    const std::string root = zip.substr(0, slash + 1);
    FileUtils* files = FileUtils::getInstance();
    unzFile archive = unzOpen(files->getSuitableFOpen(zip).c_str());
    if (!archive) return false;
    unz_global_info global;
    if (unzGetGlobalInfo(archive, &global) != UNZ_OK) {
        unzClose(archive);
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(kBufferSize);
    for (uLong i = 0; i < global.number_entry && ok; ++i) {
        char name[kMaxFilename];
        unz_file_info info;
        if (unzGetCurrentFileInfo(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= kMaxFilename) {
            ok = false;
            break;
        }
        const std::string entry(name, info.size_filename);
        const std::string relative = entry.back() == '/' ? entry.substr(0, entry.size() - 1) : entry;
        const unsigned host = static_cast<unsigned>(info.version >> 8);
        const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
        const bool link = host == 3 && S_ISLNK(mode);
        if (relative.empty() || !Manifest::isSafeRelativePath(entry) || entry.find('\\') != std::string::npos ||
            link || !noLinksBelow(root, relative)) {
            log("AssetsManagerEx: refusing archive entry \"%s\" of %s", entry.c_str(), zip.c_str());
            ok = false;
            break;
        }
        const std::string out = root + entry;
        if (entry.back() == '/') {
            if (!files->createDirectory(parentFolder(out))) ok = false;
        } else if (unzOpenCurrentFile(archive) != UNZ_OK) {
            ok = false;
        } else {
            FILE* file = std::fopen(files->getSuitableFOpen(out).c_str(), "wb");
            if (!file) {
                ok = false;
            } else {
                int n = 0;
                while ((n = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
                    if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), file) != static_cast<size_t>(n)) {
                        ok = false;
                        break;
                    }
                }
                if (n < 0) ok = false;
                if (std::fclose(file) != 0) ok = false;
            }
            if (unzCloseCurrentFile(archive) != UNZ_OK) ok = false;
        }
        if (ok && i + 1 < global.number_entry && unzGoToNextFile(archive) != UNZ_OK) ok = false;
    }
    unzClose(archive);
    return ok;
}

}  // namespace extension
}  // namespace mosaic
