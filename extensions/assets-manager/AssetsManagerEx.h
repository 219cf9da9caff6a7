#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/foundation/Ref.h"
#include "extensions/assets-manager/EventAssetsManagerEx.h"
#include "extensions/assets-manager/Manifest.h"

namespace mosaic {
class EventDispatcher;
class FileUtils;
namespace network {
class Downloader;
class DownloadTask;
}  // namespace network
namespace extension {

class UpdateRecord;
class WaitingFolder;

// Updates the game's scripts and resources in place from a remote manifest:
// version check, manifest diff, downloads verified against the manifest's
// MD5 before they replace anything, archives unpacked inside the storage
// folder only, and the new manifest's search paths put first. Remote URLs
// must be https (verified peers); every step is reported as an
// EventAssetsManagerEx under this manager's own event name.
//
// One flow runs per manager, whoever calls it and from where: a listener may
// call checkUpdate(), update() or downloadFailedAssets() while an event is
// being sent, so each step sets its state before it sends and reads it again
// after. checkUpdate() or update() that finds a flow running joins it
// (nothing more is sent; update() during a check makes the check lead on into
// the update); downloadFailedAssets() there, or before any batch of an
// update ran, is refused with a line and an ASSET_DOWNLOAD_FAILED whose asset
// id is empty and whose message says why. A call whose answer is the very
// event its listener is hearing is that answer, not sent a second time.
class AssetsManagerEx : public Ref {
public:
    enum class State : int {
        IDLE = 0,
        VERSION_PENDING = 1,
        VERSION_DOWNLOADING = 2,
        VERSION_DOWNLOADED = 3,
        MANIFEST_PENDING = 4,
        MANIFEST_DOWNLOADING = 5,
        MANIFEST_DOWNLOADED = 6,
        UPDATE_AVAILABLE = 7,
        DOWNLOADING_ASSETS = 8,
        UNPACKING = 9,
        CURRENT = 10,
        FAILED = 11,
    };

    static AssetsManagerEx* create(const std::string& manifestUrl, const std::string& storagePath);
    AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath);
    ~AssetsManagerEx() override;

    void checkUpdate();
    void update();
    void downloadFailedAssets();

    State getState() const { return _updateState; }
    const std::string& getStoragePath() const { return _storagePath; }
    const Manifest* getLocalManifest() const { return _localManifest; }
    const Manifest* getRemoteManifest() const { return _remoteManifest; }
    const std::string& getEventName() const { return _eventName; }

    // Dot-separated versions compared component by component: the leading
    // numbers numerically ("1.0.10" > "1.0.2", "2.0" == "2.0.0"), then what
    // follows them as text. Negative, zero or positive like strcmp. The
    // shell's start-up check uses the same order.
    static int compareVersions(const std::string& a, const std::string& b);
    // Lower-case hexadecimal MD5 of a file's bytes; empty when unreadable.
    static std::string fileMd5(const std::string& path);
    // Finishes an update of storagePath that was complete when the process
    // stopped while its files moved into place (the shell calls it before it
    // looks at the folder; a manager does on construction). False when none
    // was waiting or it could not be finished (logged).
    static bool finishPendingUpdate(const std::string& storagePath);

    // The largest asset accepted when the manifest does not give its "size"
    // (the version file and the manifest are bounded by it too).
    static constexpr int64_t kDefaultMaxAssetBytes = 256ll * 1024 * 1024;
    void setMaxAssetBytes(int64_t bytes) { _maxAssetBytes = bytes > 0 ? bytes : kDefaultMaxAssetBytes; }
    int64_t getMaxAssetBytes() const { return _maxAssetBytes; }

    // What the archives of one update may unpack to together (entries
    // weighed as they state, and as they are written, each at least
    // ContentCosts::kUnpackedEntryBytes): ContentLimits'
    // kMaxUnpackedArchiveBytes unless a test narrowed it (0 restores it).
    static size_t unpackLimit();
    static void setUnpackLimitForTesting(size_t bytes);

    // Suffix of a downloaded asset waiting for its hash check.
    static constexpr const char* kStagingSuffix = ".download";
    // The longest name a folder of the file systems a game writes to holds
    // (NAME_MAX of Linux's): the downloader's temporary names fit within it.
    static constexpr size_t kMaxFileNameBytes = 255;
    // Where the asset at path downloads before its hash is checked: beside
    // it, path + kStagingSuffix, or, for a name too long to take that and
    // the downloader's own suffixes, its name cut and made unique again by a
    // hash of it whole.
    static std::string stagingPath(const std::string& path);
    // The manager's own files at the top of the storage folder: the cached
    // version file, the manifest and the resume record.
    static constexpr std::array<const char*, 3> kManagerFileNames{
        {"version.manifest", "project.manifest", "project.manifest.temp"}};
    // An asset path the update can use: inside the storage folder, and not
    // one of the manager's own files there (which it would overwrite, or be
    // taken for); the others are refused with a line saying why.
    static bool isUsableAssetPath(const std::string& path);

protected:
    virtual void onError(const network::DownloadTask& task, int errorCode, int errorCodeInternal,
                         const std::string& errorStr);
    virtual void onProgress(double total, double downloaded, const std::string& url, const std::string& customId);
    virtual void onSuccess(const std::string& srcUrl, const std::string& storagePath, const std::string& customId);

private:
    // An archive to unpack: its asset key, where it was stored, its MD5.
    struct Archive {
        std::string key;
        std::string path;
        std::string md5;
    };
    // A file the finished update lists, to be checked against its MD5 before
    // the update is made visible.
    struct WholeCheck {
        std::string key;
        std::string file;  // where the game will find it
        std::string md5;   // lower case
        bool waiting;      // among the update's waiting files
        int64_t size;      // the size its manifest states, 0 none
    };
    // A write that failed for want of room: its errno (0: none), why, and
    // what the archive it met states it unpacks to.
    struct RoomFailure {
        int error = 0;
        std::string why;
        uint64_t unpackNeeded = 0;
    };
    struct UnpackJob {
        std::vector<Archive> archives;
        std::string scratch;  // where an archive's entries wait until it is whole
        std::string filesRoot;  // the waiting files
        UpdateRecord* record = nullptr;
        std::vector<WholeCheck> checks;
        int64_t maxAssetBytes = 0;  // no file of the update is larger
        // The archives that did not unpack, with why (empty when all did).
        std::vector<std::pair<Archive, std::string>> failed;
        // The archives left whole when a write failed for room, with why.
        std::vector<Archive> waitingForRoom;
        RoomFailure room;
        // The listed files missing or not as their MD5 states, with why.
        std::vector<std::pair<std::string, std::string>> wrong;
    };
    // The new manifest becomes current; false (and UPDATE_INCOMPLETE) when
    // it cannot be put in place.
    bool makeRemoteManifestCurrent();

    void createManifests();
    // Gives back the manifests held: the destructor's, and a constructor's
    // that runs out of memory half-way (no destructor runs for it).
    void releaseManifests();
    bool ensureRemoteManifest();
    void chooseLocalManifest();
    void downloadVersion();
    void downloadManifest();
    void parseVersion();
    void parseManifest();
    // From UPDATE_AVAILABLE only (its callers see to it).
    void startUpdate();
    void batchDownload();
    void updateAssets(const DownloadJobs& jobs);
    // A check, a batch or an unpack runs (not between flows).
    bool isFlowRunning() const;
    // downloadFailedAssets() at a time it has nothing to do: a line and an
    // ASSET_DOWNLOAD_FAILED with no asset that says why.
    void refuseRetry(const std::string& why);
    // Ends a retry round with nothing to fetch on the next frame; false
    // when no scheduler runs (it ends now then).
    bool endRoundNextFrame();
    void onDownloadUnitsFinished();
    // Reads the record of what arrived for the waiting files, as far as the
    // remote manifest's assets could have written it.
    void loadRecord();
    // Every write of the update that fails goes through here: one that
    // failed for want of room (isRoomError) ends the update as a full disk
    // (diskFull), and true; any other is left to its caller, and false.
    bool endedForRoom(const RoomFailure& failure);
    // A write failed for room: every transfer stops, the partial files go
    // (what arrived whole stays for the next try, archives waiting to unpack
    // too) and one line and one UPDATE_INCOMPLETE say the disk is full and
    // what the update still needs.
    void diskFull(const RoomFailure& failure);
    // The record manifest saved; a failure is said (the next start then
    // takes the update for a fresh one), and errno says why.
    bool saveTempManifest();
    // The same; false when it failed for room and ended the update so.
    bool savedUnlessFull();
    // The byte percent's total: the sizes the manifest states for the
    // batch's files (the server's are added for the others as they come).
    void countStatedSizes();
    // The size the manifest states for an asset where a file of the update
    // can have it (1 byte to _maxAssetBytes); 0 otherwise.
    int64_t statedSize(const Manifest::Asset& asset) const;
    // The words on a size the manifest states that no file of the update
    // can have ("" for a size it can have, or none).
    std::string impossibleSizeText(const Manifest::Asset& asset) const;
    void makeDownloader();
    // Where the game finds a file of the installed version; empty: nowhere.
    std::string installedFile(const std::string& path) const;
    // Files the finished update lists that are missing or wrong: fetched
    // once more, then the update fails naming them.
    void wholeCheckFailed(const std::vector<std::pair<std::string, std::string>>& wrong);
    void updateSucceed();
    // The archives that arrived unpack; those that meet a full disk wait
    // whole, and what they met is returned.
    RoomFailure decompressDownloadedZip();
    void assetFailed(const std::string& key, int errorCode, int errorCodeInternal, const std::string& errorStr);
    // An archive that did not unpack is a failed asset: fetched again by
    // the next update or downloadFailedAssets().
    void unpackFailed(const Archive& archive, const std::string& reason);
    std::string unpackScratchFolder() const;
    // The remote manifest is newer than the local one (by version, or by
    // group versions at an equal version).
    bool remoteIsNewer() const;
    void remoteNotNewer();
    // Assets the remote manifest names with a path that may not be joined
    // to a local folder: each one is a failed asset of this update.
    void reportRefusedAssets();
    // An asset's callback belongs to the running batch: anything else (a
    // batch that ended) is dropped.
    bool isRunningJob(const std::string& key) const;
    void dispatchUpdateEvent(EventAssetsManagerEx::EventCode code, const std::string& assetId = "",
                             const std::string& message = "", int curleCode = 0, int curlmCode = 0);
    static bool isSecureUrl(const std::string& url);

    std::string _eventName;
    EventDispatcher* _eventDispatcher = nullptr;
    FileUtils* _fileUtils = nullptr;
    State _updateState = State::IDLE;
    std::shared_ptr<network::Downloader> _downloader;
    const std::unordered_map<std::string, Manifest::Asset>* _assets = nullptr;
    std::string _storagePath;
    std::string _cacheVersionPath;
    std::string _cacheManifestPath;
    std::string _tempManifestPath;
    std::string _pendingPath;  // where the files of a running update wait
    std::string _manifestUrl;
    Manifest* _localManifest = nullptr;
    Manifest* _tempManifest = nullptr;
    Manifest* _remoteManifest = nullptr;
    bool _updateRequested = false;
    DownloadJobs _downloadJobs;
    DownloadJobs _failedJobs;
    std::vector<std::string> _refusedAssets;
    std::unique_ptr<WaitingFolder> _waiting;
    // Assets whose download was checked against their MD5 in this update.
    std::unordered_set<std::string> _verifiedNow;
    bool _wholeRefetched = false;
    int64_t _maxAssetBytes = kDefaultMaxAssetBytes;
    std::vector<Archive> _archivesToUnpack;
    float _percent = 0;
    float _percentByFile = 0;
    int _allSizesKnown = 0;
    std::unordered_set<std::string> _sizeStated;  // jobs whose size the manifest gives
    int _sizesKnown = 0;
    double _totalBytes = 0;
    double _bytesSum = 0;  // of _bytesByAsset
    std::unordered_map<std::string, double> _bytesByAsset;
    // The length each transfer's server announced (none where it gave none).
    std::unordered_map<std::string, double> _announcedBytes;
    int _jobCount = 0;
    int _jobsWaiting = 0;
    bool _initialized = false;
    // The events being sent now, with the state each was sent in (the
    // innermost last): a listener's call that would answer with one of them
    // in that same state is already being answered.
    struct Sending {
        EventAssetsManagerEx::EventCode code;
        State state;
    };
    std::vector<Sending> _sending;
    // Until its constructor ends no one else holds the manager, and one
    // whose constructor throws is freed as it unwinds: no event sent then
    // may hand it to the pool.
    bool _constructed = false;
};

}  // namespace extension
}  // namespace mosaic
