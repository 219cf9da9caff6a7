// The asset manager's rules where a game meets them without a driver that
// mends each step: a listener that retries on its own, lets go of the manager
// or calls downloadFailedAssets() at any moment, a peer that announces no
// sizes, reports that come again after their step, archives that state more
// (or other) than may be written, and manifests that list more than may be
// read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AssetsManagerTestSupport.h"
#include "NetworkTestPeer.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Scheduler.h"
#include "engine/network/Downloader.h"
#include "engine/network/NetworkTls.h"
#include "engine/platform/FileUtils.h"
#include "extensions/assets-manager/ArchiveUnpack.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/EventAssetsManagerEx.h"
#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"
#include "extensions/assets-manager/Manifest.h"
#include "extensions/assets-manager/StagedUpdate.h"
#include "extensions/assets-manager/UpdateRecord.h"

namespace assets_manager_rules_test {

using mosaic::extension::AssetsManagerEx;
using mosaic::extension::EventAssetsManagerEx;
using mosaic::extension::EventListenerAssetsManagerEx;
using mosaic::extension::Manifest;
using mosaic::extension::setFreeDiskBytesForTesting;
using mosaic::extension::StagedUpdate;
using Code = EventAssetsManagerEx::EventCode;
using State = AssetsManagerEx::State;
using assets_manager_test_support::fileExists;
using assets_manager_test_support::md5sum;
using assets_manager_test_support::readFile;
using network_test_support::LoopbackPeer;
using network_test_support::pumpUntil;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
int run(const std::string& command) {
    return std::system(command.c_str());
}

// One event as a listener saw it, with the manager's state then.
struct Heard {
    Code code;
    std::string assetId;
    std::string message;
    float percent;
    float byFile;
    State state;
};

// A manager that says when it is gone and keeps the downloader's reports,
// so a test can hand one in again after its step.
class WatchedManager : public AssetsManagerEx {
public:
    WatchedManager(const std::string& manifest, const std::string& storage, bool* gone)
        : AssetsManagerEx(manifest, storage), _gone(gone) {
        ++live;
    }
    ~WatchedManager() override {
        *_gone = true;
        --live;
    }
    // Made and not yet freed, in the whole process.
    static inline int live = 0;

    struct Report {
        bool success;
        std::string url, path, id;
    };
    std::vector<Report> reports;

    void replay(const Report& r) {
        if (r.success) {
            AssetsManagerEx::onSuccess(r.url, r.path, r.id);
        } else {
            mosaic::network::DownloadTask task;
            task.identifier = r.id;
            task.requestURL = r.url;
            task.storagePath = r.path;
            AssetsManagerEx::onError(task, mosaic::network::DownloadTask::ERROR_IMPL_INTERNAL, 0,
                                     "replayed");
        }
    }

protected:
    void onSuccess(const std::string& url, const std::string& path,
                   const std::string& id) override {
        reports.push_back({true, url, path, id});
        AssetsManagerEx::onSuccess(url, path, id);
    }
    void onError(const mosaic::network::DownloadTask& task, int code, int internal,
                 const std::string& text) override {
        reports.push_back({false, task.requestURL, task.storagePath, task.identifier});
        AssetsManagerEx::onError(task, code, internal, text);
    }

private:
    bool* _gone;
};

class AssetsManagerRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mosaic::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        dir =
            network_test_support::scratchRoot() + "/assets-rules-" + std::to_string(getpid()) + "/";
        run("rm -rf '" + dir + "' && mkdir -p '" + dir + "server' '" + dir + "app'");
        certs = network_test_support::testCertificates();
        ASSERT_FALSE(certs.empty());
        mosaic::network::NetworkTls::setExtraCaFile(certs + "/ca.pem");
        peer = std::make_unique<LoopbackPeer>(
            network_test_support::httpPeerArgs(dir + "server", certs));
        ASSERT_TRUE(peer->ok());
        savedPaths = mosaic::FileUtils::getInstance()->getSearchPaths();
        base = peer->url("/files/", "https");
        liveBefore = WatchedManager::live;
    }
    void TearDown() override {
        mosaic::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
        for (auto* l : listeners)
            mosaic::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
        listeners.clear();
        if (manager && !gone && held) manager->release();
        drainPool();
        network_test_support::pumpFor(0.05);
        // Every manager the case made is freed once its owners let go and
        // its own work (a check on the worker) has come back.
        EXPECT_TRUE(pumpUntil(
            [this] {
                drainPool();
                return WatchedManager::live == liveBefore;
            },
            10))
            << WatchedManager::live - liveBefore << " managers outlived the case";
        AssetsManagerEx::setUnpackLimitForTesting(0);
        Manifest::setAssetLimitForTesting(0);
        Manifest::setSearchPathLimitForTesting(0);
        mosaic::network::NetworkTls::setExtraCaFile("");
        mosaic::FileUtils::getInstance()->setSearchPaths(savedPaths);
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        peer.reset();
        run("rm -rf '" + dir + "'");
    }
    static void drainPool() { mosaic::PoolManager::getInstance()->getCurrentPool()->clear(); }

    std::string manifestText(const std::string& version,
                             const std::map<std::string, std::string>& assets,
                             const std::string& package,
                             const std::set<std::string>& compressed = {},
                             const std::string& manifestUrl = "") {
        std::string text = "{\"version\":\"" + version + "\",\"remoteVersionUrl\":\"" + base +
                           "version.manifest\",\"remoteManifestUrl\":\"" +
                           (manifestUrl.empty() ? base + "project.manifest" : manifestUrl) + "\"";
        if (!package.empty()) text += ",\"packageUrl\":\"" + package + "\"";
        text += ",\"assets\":{";
        bool first = true;
        for (const auto& [key, md5] : assets) {
            text +=
                std::string(first ? "" : ",") + "\"" + key + "\":{\"md5\":\"" + md5 + "\"" +
                (compressed.count(key) ? ",\"compressed\":true" : "") +
                (statedPaths.count(key) ? ",\"path\":\"" + statedPaths.at(key) + "\"" : "") +
                (statedSizes.count(key) ? ",\"size\":" + std::to_string(statedSizes.at(key)) : "") +
                "}";
            first = false;
        }
        return text + "}}";
    }
    std::string serve(const std::string& name, const std::string& text) {
        writeFile(dir + "server/" + name, text);
        return md5sum(dir + "server/" + name);
    }
    std::string zip(const std::string& name, const std::vector<std::string>& entries) {
        std::string command =
            assets_manager_test_support::makeZipCommand() + " '" + dir + "server/" + name + "'";
        for (const std::string& e : entries) command += " '" + e + "'";
        EXPECT_EQ(run(command), 0) << command;
        return md5sum(dir + "server/" + name);
    }
    // Ships 1.0 (listing `shipped`) and publishes 2.0.
    void publish(const std::map<std::string, std::string>& assets, const std::string& package,
                 const std::set<std::string>& compressed = {},
                 const std::map<std::string, std::string>& shipped = {},
                 const std::string& manifestUrl = "") {
        writeFile(dir + "app/project.manifest", manifestText("1.0", shipped, "", {}, manifestUrl));
        writeFile(dir + "server/project.manifest",
                  manifestText("2.0", assets, package, compressed));
        writeFile(dir + "server/version.manifest", "{\"version\":\"2.0\"}");
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
    }

    // The manager under test, held once by the test, and a listener that
    // records what it hears and then does what `react` says.
    WatchedManager* makeManager(
        std::function<void(WatchedManager*, EventAssetsManagerEx*)> react = {}) {
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        // The flag is the new manager's: an earlier one's end is no news of it.
        gone = false;
        manager = new WatchedManager(dir + "app/project.manifest", dir + "update", &gone);
        held = true;
        WatchedManager* m = manager;
        auto* l =
            EventListenerAssetsManagerEx::create(m, [this, m, react](EventAssetsManagerEx* e) {
                heard.push_back({e->getEventCode(), e->getAssetId(), e->getMessage(),
                                 e->getPercent(), e->getPercentByFile(), m->getState()});
                if (react) react(m, e);
            });
        mosaic::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l,
                                                                                                 1);
        listeners.push_back(l);
        return m;
    }
    int count(Code code) const {
        int n = 0;
        for (const Heard& h : heard) n += h.code == code;
        return n;
    }
    int refusals() const {
        int n = 0;
        for (const Heard& h : heard)
            n += h.code == Code::ASSET_DOWNLOAD_FAILED && h.assetId.empty() &&
                 h.message.rfind("downloadFailedAssets() refused: ", 0) == 0;
        return n;
    }
    // The peer's statistics (every request, the ranges asked) as JSON text.
    std::string peerStats() const {
        return assets_manager_test_support::commandOutput("curl -s --max-time 10 --cacert '" +
                                                          certs + "/ca.pem' '" +
                                                          peer->url("/stats", "https") + "'");
    }
    std::string codes() const {
        std::string out;
        for (const Heard& h : heard)
            out += std::to_string(static_cast<int>(h.code)) + "(" + h.assetId + ")@" +
                   std::to_string(static_cast<int>(h.state)) + " ";
        return out;
    }
    bool waitFor(Code code, double seconds = 20) {
        return pumpUntil([&] { return count(code) > 0; }, seconds);
    }
    // Every file below the update folder and its waiting folder.
    std::vector<std::string> filesLeft() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (const std::string& root : {dir + "update", StagedUpdate::folder(dir + "update/")}) {
            if (!std::filesystem::is_directory(root, ec)) continue;
            for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
                 it.increment(ec))
                if (it->is_regular_file())
                    found.push_back(it->path().lexically_relative(dir).generic_string());
        }
        return found;
    }

    std::string dir, certs, base;
    std::map<std::string, int64_t> statedSizes;  // the "size" manifestText gives an asset
    std::map<std::string, std::string> statedPaths;  // the "path" it gives one
    std::unique_ptr<LoopbackPeer> peer;
    std::vector<std::string> savedPaths;
    WatchedManager* manager = nullptr;
    int liveBefore = 0;  // managers alive when the case began
    bool gone = false;
    bool held = false;
    std::vector<EventListenerAssetsManagerEx*> listeners;
    std::vector<Heard> heard;
};

// ---------------------------------------------------------------------------
// A game that reacts only from its listener: each failure event sees the
// state it left (IDLE after a manifest failure), so the listener's own call
// starts the next try; the flow lands with no outside call.

// How the listener tries again after a batch with a failed asset.
enum class Retry { Update, DownloadFailedAssets };

class ListenerOnlyTest : public AssetsManagerRulesTest,
                         public ::testing::WithParamInterface<Retry> {};

TEST_P(ListenerOnlyTest, RetriesFromTheListenerAloneLandTheUpdate) {
    const std::string md5A = serve("a.js", "var a = 2;");
    const std::string md5B = serve("b.txt", std::string(40000, 'b'));
    // The manifest is missing at first and cut short the second time; b.txt
    // is cut off once.
    publish({{"a.js", md5A}, {"b.txt", md5B}}, peer->url("/as/cut1@b.txt/", "https"), {}, {},
            peer->url("/as/missing1,half2/project.manifest", "https"));
    const Retry retry = GetParam();
    WatchedManager* m = makeManager([retry](WatchedManager* am, EventAssetsManagerEx* e) {
        switch (e->getEventCode()) {
            case Code::NEW_VERSION_AVAILABLE:
            case Code::MANIFEST_DOWNLOAD_FAILED:
            case Code::MANIFEST_PARSE_FAILED:
                am->update();
                break;
            case Code::UPDATE_INCOMPLETE:
                if (retry == Retry::Update)
                    am->update();
                else
                    am->downloadFailedAssets();
                break;
            default:
                break;
        }
    });
    m->checkUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_DONE)) << codes();
    network_test_support::pumpFor(0.1);
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    EXPECT_EQ(count(Code::MANIFEST_DOWNLOAD_FAILED), 1) << codes();
    EXPECT_EQ(count(Code::MANIFEST_PARSE_FAILED), 1) << codes();
    EXPECT_EQ(count(Code::UPDATE_INCOMPLETE), 1) << codes();
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 2) << codes();
    for (const Heard& h : heard) {
        if (h.code == Code::MANIFEST_DOWNLOAD_FAILED || h.code == Code::MANIFEST_PARSE_FAILED) {
            EXPECT_EQ(h.state, State::IDLE) << codes();
        }
    }
    EXPECT_EQ(m->getState(), State::CURRENT);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "2.0");
    EXPECT_EQ(readFile(dir + "update/b.txt"), std::string(40000, 'b'));
}

INSTANTIATE_TEST_SUITE_P(Retries, ListenerOnlyTest,
                         mosaic_params::Values(Retry::Update, Retry::DownloadFailedAssets),
                         [](const ::testing::TestParamInfo<Retry>& info) {
                             return info.param == Retry::Update ? "update" : "downloadFailedAssets";
                         });

// ---------------------------------------------------------------------------
// A check whose manifest decides (no version file, or one that cannot be
// fetched) ends at NEW_VERSION_AVAILABLE: nothing is downloaded until the
// game asks for the update.

class CheckOnlyTest : public AssetsManagerRulesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CheckOnlyTest, ACheckDownloadsNoAsset) {
    const bool versionFileMissing = GetParam();
    const std::string md5A = serve("a.js", "var a = 2;");
    publish({{"a.js", md5A}}, base);
    std::string shipped = readFile(dir + "app/project.manifest");
    const std::string versionUrl = "\"remoteVersionUrl\":\"" + base + "version.manifest\",";
    ASSERT_NE(shipped.find(versionUrl), std::string::npos);
    if (versionFileMissing) {
        run("rm '" + dir + "server/version.manifest'");
    } else {
        shipped.erase(shipped.find(versionUrl), versionUrl.size());
    }
    writeFile(dir + "app/project.manifest", shipped);
    WatchedManager* m = makeManager();
    m->checkUpdate();
    ASSERT_TRUE(waitFor(Code::NEW_VERSION_AVAILABLE)) << codes();
    network_test_support::pumpFor(0.3);
    EXPECT_EQ(count(Code::NEW_VERSION_AVAILABLE), 1) << codes();
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 0) << codes();
    EXPECT_EQ(m->getState(), State::UPDATE_AVAILABLE) << codes();
    EXPECT_FALSE(fileExists(StagedUpdate::filesFolder(dir + "update/") + "a.js"));
    // The game asks: the update goes on from the manifest it has.
    m->update();
    ASSERT_TRUE(waitFor(Code::UPDATE_DONE)) << codes();
    EXPECT_EQ(readFile(dir + "update/a.js"), "var a = 2;");
}

INSTANTIATE_TEST_SUITE_P(Checks, CheckOnlyTest, mosaic_params::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "version_file_missing" : "no_version_file";
                         });

// ---------------------------------------------------------------------------
// A listener that lets go of the manager (its last hold) on the first event
// of a code: the step that sent it goes on with the manager alive, and the
// manager goes once the frame's pool is drained.

class ReleasingListenerTest : public AssetsManagerRulesTest,
                              public ::testing::WithParamInterface<Code> {};

TEST_P(ReleasingListenerTest, TheManagerOutlivesTheEventItsLastHoldWentIn) {
    const std::string md5A = serve("a.js", "var a = 2;");
    const std::string md5B = serve("b.txt", std::string(40000, 'b'));
    const std::string md5Pack = zip("pack.zip", {"sub/c.txt=inside"});
    publish({{"a.js", md5A}, {"b.txt", md5B}, {"pack.zip", md5Pack}},
            peer->url("/as/cut1@b.txt/", "https"), {"pack.zip"}, {},
            peer->url("/as/missing1,half2/project.manifest", "https"));
    const Code releaseOn = GetParam();
    bool released = false;
    bool aliveAfterRelease = false;
    makeManager([&](WatchedManager* am, EventAssetsManagerEx* e) {
        if (released) return;
        const Code code = e->getEventCode();
        if (code == releaseOn) {
            released = true;
            held = false;
            am->release();
            aliveAfterRelease = !gone;
            return;
        }
        if (code == Code::NEW_VERSION_AVAILABLE || code == Code::MANIFEST_DOWNLOAD_FAILED ||
            code == Code::MANIFEST_PARSE_FAILED)
            am->update();
        if (code == Code::UPDATE_INCOMPLETE) am->downloadFailedAssets();
    });
    manager->checkUpdate();
    ASSERT_TRUE(pumpUntil([&] { return released; })) << codes();
    EXPECT_TRUE(aliveAfterRelease) << "freed while its event was sent";
    // Its own work (an unpack on the worker) may hold it a little longer.
    ASSERT_TRUE(pumpUntil(
        [&] {
            drainPool();
            return gone;
        },
        10))
        << "never freed";
    const size_t after = heard.size();
    network_test_support::pumpFor(0.2);
    EXPECT_EQ(heard.size(), after) << codes();
}

INSTANTIATE_TEST_SUITE_P(Codes, ReleasingListenerTest,
                         mosaic_params::Values(Code::MANIFEST_DOWNLOAD_FAILED,
                                           Code::MANIFEST_PARSE_FAILED, Code::NEW_VERSION_AVAILABLE,
                                           Code::PROGRESS, Code::ASSET_DOWNLOADED,
                                           Code::ASSET_DOWNLOAD_FAILED, Code::UPDATE_INCOMPLETE,
                                           Code::UPDATE_DONE),
                         [](const ::testing::TestParamInfo<Code>& info) {
                             return "event_" + std::to_string(static_cast<int>(info.param));
                         });

// ---------------------------------------------------------------------------
// The percentages whatever sizes the peer announces: never past 100, and
// 100 by bytes and by files when the update lands.

struct SizesCase {
    const char* name;
    const char* modes;  // how the peer sends the assets; "-" nothing to download
    bool stated = false;  // the manifest states each asset's size too
    float reached = 0;    // the byte percent the download reaches before its end
};

class PeerSizesTest : public AssetsManagerRulesTest,
                      public ::testing::WithParamInterface<SizesCase> {};

TEST_P(PeerSizesTest, TheUpdateLandsAtOneHundredPercent) {
    const SizesCase c = GetParam();
    const bool nothing = std::string(c.modes) == "-";
    const std::string md5A = serve("a.js", std::string(30000, 'a'));
    const std::string md5B = serve("b.txt", std::string(50000, 'b'));
    const std::string package =
        c.modes[0] ? peer->url("/as/" + std::string(c.modes) + "/", "https") : base;
    if (nothing) {
        // Only a removal: no asset is downloaded.
        publish({}, base, {}, {{"gone.txt", "1"}});
    } else {
        if (c.stated) statedSizes = {{"a.js", 30000}, {"b.txt", 50000}};
        publish({{"a.js", md5A}, {"b.txt", md5B}}, package);
    }
    makeManager([](WatchedManager* am, EventAssetsManagerEx* e) {
        if (e->getEventCode() == Code::NEW_VERSION_AVAILABLE) am->update();
        if (e->getEventCode() == Code::UPDATE_INCOMPLETE) am->downloadFailedAssets();
    });
    manager->checkUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_DONE)) << codes();
    // Each file's bytes count once, whoever states its size.
    float downloading = 0;
    for (const Heard& h : heard)
        if (h.code == Code::PROGRESS && h.state == State::DOWNLOADING_ASSETS)
            downloading = std::max(downloading, h.percent);
    EXPECT_GE(downloading, c.reached) << codes();
    for (const Heard& h : heard) {
        EXPECT_LE(h.percent, 100.0f) << codes();
        EXPECT_LE(h.byFile, 100.0f) << codes();
        if (h.code != Code::UPDATE_DONE) continue;
        EXPECT_EQ(h.percent, 100.0f) << codes();
        EXPECT_EQ(h.byFile, 100.0f) << codes();
    }
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), nothing ? 0 : 2) << codes();
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerSizesTest,
                         mosaic_params::Values(SizesCase{"true_sizes", "", false, 99},
                                               SizesCase{"stated_and_served", "", true, 99},
                                               SizesCase{"no_sizes", "nolength"},
                                               SizesCase{"one_size_missing", "nolength@b.txt"},
                                               SizesCase{"cut_then_retried", "cut1@b.txt"},
                                               SizesCase{"nothing_to_download", "-"}),
                         [](const ::testing::TestParamInfo<SizesCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// downloadFailedAssets() from every event and every frame of a flow: each
// call made while a step runs, or before a batch ran, is refused with a
// line and an event that says so; the update lands once.

TEST_F(AssetsManagerRulesTest, DownloadFailedAssetsMidFlowIsRefusedAndSaysSo) {
    const std::string md5A = serve("a.js", "var a = 2;");
    // Big enough to unpack over a few frames.
    const std::string md5Pack = zip("pack.zip", {"sub/c.txt=inside", "zeros%60000000"});
    publish({{"a.js", md5A}, {"pack.zip", md5Pack}}, base, {"pack.zip"});
    makeManager([](WatchedManager* am, EventAssetsManagerEx* e) {
        am->downloadFailedAssets();
        if (e->getEventCode() == Code::NEW_VERSION_AVAILABLE) am->update();
    });
    WatchedManager* m = manager;
    std::set<State> refusedIn;
    mosaic::Director::getInstance()->getScheduler()->schedule(
        [&, m](float) {
            const State before = m->getState();
            const int refusedBefore = refusals();
            m->downloadFailedAssets();
            if (refusals() > refusedBefore) refusedIn.insert(before);
        },
        this, 0, false, "retry every frame");
    m->checkUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_DONE, 30)) << codes();
    const size_t done = heard.size();
    network_test_support::pumpFor(0.15);
    EXPECT_EQ(heard.size(), done) << "after the update: " << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    EXPECT_EQ(count(Code::UNPACK_FAILED), 0) << codes();
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 2) << codes();
    // Every failure heard is a refusal, each in a state a flow runs in (or
    // before a batch ran).
    EXPECT_EQ(count(Code::ASSET_DOWNLOAD_FAILED), refusals()) << codes();
    for (const Heard& h : heard) {
        if (h.code != Code::ASSET_DOWNLOAD_FAILED) continue;
        EXPECT_NE(h.state, State::IDLE) << codes();
        EXPECT_NE(h.state, State::FAILED) << codes();
        EXPECT_NE(h.state, State::CURRENT) << codes();
        refusedIn.insert(h.state);
    }
    for (State s : {State::VERSION_DOWNLOADING, State::MANIFEST_DOWNLOADING,
                    State::UPDATE_AVAILABLE, State::DOWNLOADING_ASSETS, State::UNPACKING})
        EXPECT_EQ(refusedIn.count(s), 1u)
            << "no refusal in state " << static_cast<int>(s) << ": " << codes();
    EXPECT_EQ(readFile(dir + "update/sub/c.txt"), "inside");
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "2.0");
}

// ---------------------------------------------------------------------------
// The downloader's reports handed in again after their step (late, or
// repeated): none moves the flow, sends an event or counts for the batch.

TEST_F(AssetsManagerRulesTest, AReportOutsideItsStepIsDropped) {
    const std::string md5A = serve("a.js", "var a = 2;");
    const std::string md5B = serve("b.txt", std::string(40000, 'b'));
    publish({{"a.js", md5A}, {"b.txt", md5B}}, peer->url("/as/cut1@b.txt/", "https"));
    WatchedManager* m = makeManager([](WatchedManager* am, EventAssetsManagerEx* e) {
        if (e->getEventCode() == Code::NEW_VERSION_AVAILABLE) am->update();
    });
    m->checkUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_INCOMPLETE)) << codes();
    ASSERT_EQ(m->getState(), State::FAILED);
    const std::vector<WatchedManager::Report> first = m->reports;
    // The version file, the manifest, a.js and the cut b.txt.
    ASSERT_EQ(first.size(), 4u);
    // (b.txt's own report while its retry runs is that retry's: left out.)
    auto replayAll = [&](const char* when, const std::string& running = "") {
        const size_t before = heard.size();
        const State state = m->getState();
        for (const auto& r : first)
            if (r.id != running) m->replay(r);
        EXPECT_EQ(heard.size(), before) << when << ": " << codes();
        EXPECT_EQ(m->getState(), state) << when;
    };
    replayAll("after the batch failed");
    // The retry's batch holds only b.txt: a.js reported again is not its own.
    m->downloadFailedAssets();
    ASSERT_EQ(m->getState(), State::DOWNLOADING_ASSETS);
    replayAll("while the retry runs", "b.txt");
    ASSERT_TRUE(waitFor(Code::UPDATE_DONE)) << codes();
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 2) << codes();
    EXPECT_EQ(readFile(dir + "update/a.js"), "var a = 2;");
    EXPECT_EQ(readFile(dir + "update/b.txt"), std::string(40000, 'b'));
    replayAll("after the update");
    EXPECT_EQ(m->getState(), State::CURRENT);
}

// ---------------------------------------------------------------------------
// Archives weighed before and while they are written.

struct ArchiveLimitCase {
    const char* name;
    std::vector<std::vector<std::string>> archives;  // make_zip.py entries, one list an archive
    size_t limit;         // the unpack limit
    const char* refusal;  // in UNPACK_FAILED's message; "" lands
    const char* leftOut;  // a file of the archives that must not be left anywhere
    bool retryLands;      // with the limit restored, downloadFailedAssets() lands
    int failures = 1;     // archives refused
};

class ArchiveLimitTest : public AssetsManagerRulesTest,
                         public ::testing::WithParamInterface<ArchiveLimitCase> {};

TEST_P(ArchiveLimitTest, AnArchivePastWhatMayBeWrittenLeavesNothingAndStaysFailed) {
    const ArchiveLimitCase& c = GetParam();
    const std::vector<std::vector<std::string>>& archives = c.archives;
    std::map<std::string, std::string> assets{{"a.js", serve("a.js", "var a = 2;")}};
    std::set<std::string> compressed;
    for (size_t i = 0; i < archives.size(); ++i) {
        const std::string name = "pack" + std::to_string(i) + ".zip";
        assets[name] = zip(name, archives[i]);
        compressed.insert(name);
    }
    publish(assets, base, compressed);
    AssetsManagerEx::setUnpackLimitForTesting(c.limit);
    // What the record says as the failure is heard.
    std::map<std::string, Manifest::AssetDownloadState> recorded;
    WatchedManager* m = makeManager([&](WatchedManager* am, EventAssetsManagerEx* e) {
        if (e->getEventCode() == Code::NEW_VERSION_AVAILABLE) am->update();
        if (e->getEventCode() != Code::UNPACK_FAILED) return;
        auto* record = new Manifest(dir + "update/project.manifest.temp");
        for (const auto& [key, asset] : record->getAssets()) recorded[key] = asset.downloadState;
        record->release();
    });
    m->checkUpdate();
    ASSERT_TRUE(
        pumpUntil([&] { return count(Code::UPDATE_DONE) + count(Code::UNPACK_FAILED) > 0; }, 30))
        << codes();
    if (!c.refusal[0]) {
        EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
        return;
    }
    ASSERT_TRUE(pumpUntil([&] { return count(Code::UNPACK_FAILED) >= c.failures; })) << codes();
    network_test_support::pumpFor(0.05);
    ASSERT_EQ(count(Code::UNPACK_FAILED), c.failures) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 0) << codes();
    for (const Heard& h : heard) {
        if (h.code != Code::UNPACK_FAILED) continue;
        EXPECT_NE(h.message.find(c.refusal), std::string::npos) << h.message;
        EXPECT_EQ(h.message.find("Unable to decompress file " +
                                 StagedUpdate::filesFolder(dir + "update/") + "pack"),
                  0u)
            << h.message;
        // The record kept what arrived and gives the archive up.
        EXPECT_EQ(recorded["a.js"], Manifest::AssetDownloadState::DONE);
        EXPECT_NE(recorded[h.assetId], Manifest::AssetDownloadState::DONE) << h.assetId;
    }
    // Nothing half-written of it anywhere, and the installed version stays.
    if (c.leftOut[0]) {
        for (const std::string& file : filesLeft())
            EXPECT_EQ(file.find(c.leftOut), std::string::npos) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(StagedUpdate::folder(dir + "update/") + "unpacking"));
    EXPECT_EQ(m->getState(), State::FAILED);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0");
    EXPECT_FALSE(fileExists(dir + "update/project.manifest"));

    // The archive is a failed asset: fetched again, it lands where it fits.
    AssetsManagerEx::setUnpackLimitForTesting(0);
    heard.clear();
    m->downloadFailedAssets();
    ASSERT_TRUE(
        pumpUntil([&] { return count(Code::UPDATE_DONE) + count(Code::UNPACK_FAILED) > 0; }, 30))
        << codes();
    ASSERT_TRUE(pumpUntil([&] {
        return count(Code::UNPACK_FAILED) >= (c.retryLands ? 0 : c.failures);
    })) << codes();
    network_test_support::pumpFor(0.05);
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), c.failures) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), c.retryLands ? 1 : 0) << codes();
    if (c.retryLands) {
        if (c.leftOut[0]) {
            EXPECT_TRUE(fileExists(dir + "update/" + c.leftOut)) << c.leftOut;
        }
        EXPECT_EQ(m->getLocalManifest()->getVersion(), "2.0");
    }
}

std::vector<std::string> emptyEntries(int n) {
    std::vector<std::string> entries;
    for (int i = 0; i < n; ++i) entries.push_back("e" + std::to_string(i) + ".txt=");
    return entries;
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ArchiveLimitTest,
    mosaic_params::Values(
        ArchiveLimitCase{"within", {{"ok.txt=1", "big.bin%40000"}}, 64 << 10, "", "", false},
        // Honest, and more than the limit: refused from its directory.
        ArchiveLimitCase{
            "past_the_limit",
            {{"ok.txt=1", "big.bin%200000"}},
            100000,
            "past the 97.7 KiB left of the 97.7 KiB an update's archives may unpack to",
            "ok.txt",
            true},
        // Nothing in them, but each entry weighs a block.
        ArchiveLimitCase{"many_empty_entries",
                         {emptyEntries(30)},
                         64 << 10,
                         "30 entries state 120.0 KiB",
                         "e29.txt",
                         true},
        // Each within, together past it.
        ArchiveLimitCase{"two_together",
                         {{"x.bin%40000"}, {"y.bin%40000"}},
                         64 << 10,
                         "left of the 64.0 KiB",
                         "",
                         true},
        // States less than it holds: the read stops at the stated size and
        // the checksum fails the entry; what came before it goes too.
        ArchiveLimitCase{"states_less",
                         {{"ok.txt=1", "lie.bin~10=" + std::string(3000, 'z')}},
                         64 << 10,
                         "entry \"lie.bin\": checksum mismatch",
                         "ok.txt",
                         false},
        // States more than it holds.
        ArchiveLimitCase{"states_more",
                         {{"ok.txt=1", "lie.bin~5000=short"}},
                         64 << 10,
                         "entry \"lie.bin\": holds 5 bytes, not the 4.9 KiB it states",
                         "ok.txt",
                         false},
        // Both refused: one that fails leaves the others to be tried.
        ArchiveLimitCase{"two_lying",
                         {{"x.bin~5000=x"}, {"y.bin~5000=y"}},
                         64 << 10,
                         "not the 4.9 KiB it states",
                         "",
                         false,
                         2}),
    [](const ::testing::TestParamInfo<ArchiveLimitCase>& info) {
        return std::string(info.param.name);
    });

// An archive past the limit in a batch that failed anyway: unpacked (and
// refused) as the batch ends, it is one more failed asset.
TEST_F(AssetsManagerRulesTest, AnArchivePastTheLimitInAFailedBatchIsAFailedAsset) {
    serve("b.txt", "tampered");
    writeFile(dir + "good.txt", "good");
    const std::string md5Pack = zip("pack.zip", {"ok.txt=1", "big.bin%200000"});
    publish({{"b.txt", md5sum(dir + "good.txt")}, {"pack.zip", md5Pack}}, base, {"pack.zip"});
    AssetsManagerEx::setUnpackLimitForTesting(100000);
    makeManager([](WatchedManager* am, EventAssetsManagerEx* e) {
        if (e->getEventCode() == Code::NEW_VERSION_AVAILABLE) am->update();
    });
    manager->checkUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_INCOMPLETE)) << codes();
    EXPECT_EQ(count(Code::UNPACK_FAILED), 1) << codes();
    for (const Heard& h : heard) {
        if (h.code == Code::UPDATE_INCOMPLETE) {
            EXPECT_EQ(h.message.find("2 assets failed"), 0u) << h.message;
        }
    }
    for (const std::string& file : filesLeft())
        EXPECT_EQ(file.find("ok.txt"), std::string::npos) << file;
    EXPECT_EQ(manager->getLocalManifest()->getVersion(), "1.0");
}

// ---------------------------------------------------------------------------
// Manifests weighed as they are read.

struct ManifestLimitCase {
    const char* name;
    int assets;
    int searchPaths;
    size_t limit;
    const char* refusal;  // in MANIFEST_PARSE_FAILED's message; "" goes on
    size_t pathLimit = 0;  // the search paths a manifest may list; 0 the default
};

class ManifestLimitTest : public AssetsManagerRulesTest,
                          public ::testing::WithParamInterface<ManifestLimitCase> {};

TEST_P(ManifestLimitTest, AManifestPastItsLimitIsRefusedBeforeAnythingIsFetched) {
    const ManifestLimitCase& c = GetParam();
    std::map<std::string, std::string> assets;
    for (int i = 0; i < c.assets; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        assets[name] = serve(name, "file " + std::to_string(i));
    }
    publish(assets, base);
    std::string text = readFile(dir + "server/project.manifest");
    std::string paths = ",\"searchPaths\":[";
    for (int i = 0; i < c.searchPaths; ++i)
        paths += std::string(i ? "," : "") + "\"p" + std::to_string(i) + "\"";
    text.insert(text.size() - 1, paths + "]");
    writeFile(dir + "server/project.manifest", text);
    Manifest::setAssetLimitForTesting(c.limit);
    Manifest::setSearchPathLimitForTesting(c.pathLimit);
    WatchedManager* m = makeManager([](WatchedManager* am, EventAssetsManagerEx* e) {
        if (e->getEventCode() == Code::NEW_VERSION_AVAILABLE) am->update();
    });
    m->checkUpdate();
    ASSERT_TRUE(pumpUntil([&] {
        return count(Code::UPDATE_DONE) + count(Code::MANIFEST_PARSE_FAILED) > 0;
    })) << codes();
    if (!c.refusal[0]) {
        EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
        EXPECT_EQ(count(Code::ASSET_DOWNLOADED), c.assets) << codes();
        return;
    }
    ASSERT_EQ(count(Code::MANIFEST_PARSE_FAILED), 1) << codes();
    for (const Heard& h : heard) {
        if (h.code == Code::MANIFEST_PARSE_FAILED) {
            EXPECT_NE(h.message.find(c.refusal), std::string::npos) << h.message;
        }
    }
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 0) << codes();
    EXPECT_EQ(m->getState(), State::IDLE);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0");
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, ManifestLimitTest,
    mosaic_params::Values(
        ManifestLimitCase{"at_the_limit", 3, 0, 3, ""},
        ManifestLimitCase{"one_past", 4, 0, 3, "it lists 4 assets, past the 3 a manifest may list"},
        ManifestLimitCase{"values_past", 1, 60, 3, "values, past the 48 a manifest of at most 3"},
        ManifestLimitCase{"search_paths_at_the_limit", 1, 4, 3, "", 4},
        ManifestLimitCase{"search_paths_past", 1, 5, 3,
                          "it lists 5 search paths, past the 4 a manifest may list", 4}),
    [](const ::testing::TestParamInfo<ManifestLimitCase>& info) {
        return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------
// An update across starts: what arrived is kept through any end of the
// process, a corrected publish is taken, and UPDATE_DONE only for a whole
// install.

enum class Between { Nothing, TornRecord, RecordLost, CorruptFile, FileGone, EntriesGone, ArchiveSwapped };
// LateChanged: late.bin's bytes change, its length and time do not (a
// server whose validator stays): only the MD5 tells the partial file is
// of another file.
enum class Publish { Same, Dropped, Added, Changed, LateChanged };

struct ResumeCase {
    const char* name;
    bool killed;  // the first run ends with the process (else late.bin 404s)
    Between between;
    Publish publish;
    const char* message;  // the next start's start message ("" none)
    std::set<std::string> fetched;
    bool lateRanged = false;  // the next start asked late.bin for a range
};

class AcrossStartsTest : public AssetsManagerRulesTest {
protected:
    std::string pack;  // the archive's MD5
    std::map<std::string, std::string> published(Publish change) {
        std::map<std::string, std::string> assets;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
            assets[name] = serve(name, std::string("file ") + name);
        const std::string late = dir + "server/late.bin";
        struct stat before {};
        const bool pinTime = change == Publish::LateChanged && stat(late.c_str(), &before) == 0;
        assets["late.bin"] = serve("late.bin", std::string(200000, pinTime ? 'm' : 'l'));
        if (pinTime) {
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            EXPECT_EQ(utimensat(AT_FDCWD, late.c_str(), times, 0), 0);
        }
        // Made once: a zip made again may differ in its times.
        if (pack.empty()) pack = zip("pack.zip", {"in/x.txt=inside"});
        assets["pack.zip"] = pack;
        if (change == Publish::Dropped) assets.erase("late.bin");
        if (change == Publish::Added) assets["f.txt"] = serve("f.txt", "added");
        if (change == Publish::Changed) assets["a.txt"] = serve("a.txt", "corrected a");
        return assets;
    }
    std::set<std::string> downloaded() const {
        std::set<std::string> keys;
        for (const Heard& h : heard)
            if (h.code == Code::ASSET_DOWNLOADED) keys.insert(h.assetId);
        return keys;
    }
    std::string startMessage() const {
        for (const Heard& h : heard)
            if (h.code == Code::PROGRESS && !h.message.empty()) return h.message;
        return "";
    }
    void startUpdate() {
        makeManager([](WatchedManager* am, EventAssetsManagerEx* e) {
            if (e->getEventCode() == Code::NEW_VERSION_AVAILABLE) am->update();
        });
        manager->checkUpdate();
    }
    // One update to its end while no file may grow past `bytes`: the disk
    // full to this process (a short write, then EFBIG), with no privilege
    // needed. False when it never ended.
    bool updateWithinFileSize(rlim_t bytes) {
        struct rlimit before {};
        if (getrlimit(RLIMIT_FSIZE, &before) != 0) return false;
        struct rlimit narrow = before;
        narrow.rlim_cur = bytes;
        void (*signalBefore)(int) = signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &narrow) != 0) return false;
        startUpdate();
        const bool ended = pumpUntil([&] {
            return count(Code::UPDATE_INCOMPLETE) + count(Code::UPDATE_DONE) + count(Code::UNPACK_FAILED) > 0;
        });
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, signalBefore);
        return ended;
    }
    // The process ends: the manager goes in the middle of its download.
    void endProcess() {
        for (auto* l : listeners)
            mosaic::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
        listeners.clear();
        manager->release();
        held = false;
        drainPool();
        manager = nullptr;
        heard.clear();
    }
};

class ResumeTest : public AcrossStartsTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, TheNextStartFetchesOnlyWhatDidNotArrive) {
    const ResumeCase& c = GetParam();
    const std::string waiting = StagedUpdate::folder(dir + "update/");
    publish(published(Publish::Same),
            peer->url(c.killed ? "/as/hold@late.bin/" : "/as/missing1@late.bin/", "https"),
            {"pack.zip"});
    startUpdate();
    // Killed, the archive has arrived but is not unpacked yet; failed, it
    // unpacks as the batch ends.
    if (c.killed) {
        ASSERT_TRUE(pumpUntil([&] { return count(Code::ASSET_DOWNLOADED) == 6; })) << codes();
        // Some of the held file has reached its partial file.
        const std::string partial = StagedUpdate::filesFolder(dir + "update/") + "late.bin" +
                                    AssetsManagerEx::kStagingSuffix + ".tmp";
        ASSERT_TRUE(pumpUntil([&] {
            struct stat st {};
            return stat(partial.c_str(), &st) == 0 && st.st_size > 0;
        })) << codes();
        endProcess();
        // Each file was recorded as it arrived.
        mosaic::extension::UpdateRecord record(waiting + "arrived.journal");
        record.load();
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
            EXPECT_NE(record.fileMd5(name), nullptr) << name;
    } else {
        ASSERT_TRUE(waitFor(Code::UPDATE_INCOMPLETE)) << codes();
        EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 6) << codes();
        endProcess();
    }
    if (c.between == Between::TornRecord)
        std::ofstream(waiting + "arrived.journal", std::ios::app) << "F 0123456789abcdef 5 a.t";
    if (c.between == Between::RecordLost) unlink((waiting + "arrived.journal").c_str());
    if (c.between == Between::CorruptFile)
        writeFile(StagedUpdate::filesFolder(dir + "update/") + "a.txt", "damaged");
    if (c.between == Between::FileGone)
        unlink((StagedUpdate::filesFolder(dir + "update/") + "a.txt").c_str());
    if (c.between == Between::ArchiveSwapped) {
        // Another whole archive where the one that arrived waits.
        const std::string waitingPack = StagedUpdate::filesFolder(dir + "update/") + "pack.zip";
        EXPECT_EQ(run(assets_manager_test_support::makeZipCommand() + " '" + waitingPack + "' 'in/x.txt=other'"), 0);
    }
    if (c.between == Between::EntriesGone)
        unlink((StagedUpdate::filesFolder(dir + "update/") + "in/x.txt").c_str());

    const std::map<std::string, std::string> assets = published(c.publish);
    writeFile(dir + "server/project.manifest", manifestText("2.0", assets, base, {"pack.zip"}));
    startUpdate();
    ASSERT_TRUE(pumpUntil([&] {
        return count(Code::UPDATE_DONE) + count(Code::UPDATE_INCOMPLETE) > 0;
    })) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    EXPECT_EQ(startMessage(), c.message);
    EXPECT_EQ(downloaded(), c.fetched) << codes();
    const std::string stats = assets_manager_test_support::commandOutput(
        "curl -s --cacert '" + certs + "/ca.pem' '" + peer->url("/stats", "https") + "'");
    EXPECT_EQ(stats.find("[\"late.bin\", \"bytes=") != std::string::npos, c.lateRanged) << stats;
    // Installed whole: every listed file as its MD5 states, nothing else.
    EXPECT_EQ(manager->getLocalManifest()->getVersion(), "2.0");
    std::set<std::string> installed{"update/project.manifest", "update/version.manifest",
                                    "update/in/x.txt"};
    EXPECT_EQ(readFile(dir + "update/in/x.txt"), "inside");
    for (const auto& [name, md5] : assets) {
        if (name == "pack.zip") continue;
        EXPECT_EQ(md5sum(dir + "update/" + name), md5) << name;
        installed.insert("update/" + name);
    }
    const std::vector<std::string> left = filesLeft();
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), installed);
}

const char* const kResumeOne =
    "Resuming from previous unfinished update, 1 files remains to be finished.";
const char* const kResumeTwo =
    "Resuming from previous unfinished update, 2 files remains to be finished.";

INSTANTIATE_TEST_SUITE_P(
    Starts, ResumeTest,
    mosaic_params::Values(
        // The archive arrived whole before the stop: it unpacks at the next
        // start, not fetched again; the cut file goes on from its bytes.
        ResumeCase{"killed", true, Between::Nothing, Publish::Same, kResumeOne, {"late.bin"}, true},
        ResumeCase{"killed_torn_record",
                   true,
                   Between::TornRecord,
                   Publish::Same,
                   kResumeOne,
                   {"late.bin"},
                   true},
        // Files that arrived without their lines are taken by their bytes.
        ResumeCase{"killed_record_lost",
                   true,
                   Between::RecordLost,
                   Publish::Same,
                   kResumeOne,
                   {"late.bin"},
                   true},
        // A file the record vouches for that is damaged since is found by its
        // bytes before the update is made visible, and fetched again.
        ResumeCase{"killed_file_damaged",
                   true,
                   Between::CorruptFile,
                   Publish::Same,
                   kResumeOne,
                   {"late.bin", "a.txt"},
                   true},
        // An archive waiting to unpack is taken only as it arrived.
        ResumeCase{"killed_archive_swapped",
                   true,
                   Between::ArchiveSwapped,
                   Publish::Same,
                   kResumeTwo,
                   {"late.bin", "pack.zip"},
                   true},
        // A file the record names that is gone is fetched with the rest.
        ResumeCase{"killed_file_gone",
                   true,
                   Between::FileGone,
                   Publish::Same,
                   kResumeTwo,
                   {"a.txt", "late.bin"},
                   true},
        ResumeCase{"killed_then_dropped", true, Between::Nothing, Publish::Dropped, "", {}},
        ResumeCase{"killed_then_changed",
                   true,
                   Between::Nothing,
                   Publish::Changed,
                   "Start to update 2 files from remote package.",
                   {"a.txt", "late.bin"},
                   true},
        // The cut file's MD5 changed: its bytes are not joined to the new
        // file, whatever the server's validator says.
        ResumeCase{"killed_then_late_changed",
                   true,
                   Between::Nothing,
                   Publish::LateChanged,
                   "Start to update 1 files from remote package.",
                   {"late.bin"}},
        // An unpacked archive whose entry is gone is fetched again.
        ResumeCase{"failed_entries_gone",
                   false,
                   Between::EntriesGone,
                   Publish::Same,
                   kResumeTwo,
                   {"late.bin", "pack.zip"}},
        ResumeCase{"failed", false, Between::Nothing, Publish::Same, kResumeOne, {"late.bin"}},
        ResumeCase{"failed_then_dropped", false, Between::Nothing, Publish::Dropped, "", {}},
        ResumeCase{"failed_then_added",
                   false,
                   Between::Nothing,
                   Publish::Added,
                   "Start to update 2 files from remote package.",
                   {"f.txt", "late.bin"}},
        ResumeCase{"failed_then_changed",
                   false,
                   Between::Nothing,
                   Publish::Changed,
                   "Start to update 2 files from remote package.",
                   {"a.txt", "late.bin"}}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

// Files a start takes by their own bytes (their lines lost) are recorded
// again: the start after that does not read them whole once more.
TEST_F(AcrossStartsTest, FilesTakenByTheirBytesAreRecordedAgain) {
    const std::string journal = StagedUpdate::folder(dir + "update/") + "arrived.journal";
    const std::string package = peer->url("/as/hold@late.bin/", "https");
    publish(published(Publish::Same), package, {"pack.zip"});
    startUpdate();
    ASSERT_TRUE(pumpUntil([&] { return count(Code::ASSET_DOWNLOADED) == 6; })) << codes();
    endProcess();
    ASSERT_EQ(unlink(journal.c_str()), 0);
    startUpdate();
    ASSERT_TRUE(pumpUntil([&] { return !startMessage().empty(); })) << codes();
    EXPECT_EQ(startMessage(), "Resuming from previous unfinished update, 1 files remains to be finished.");
    endProcess();
    mosaic::extension::UpdateRecord record(journal);
    record.load();
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "pack.zip"})
        EXPECT_NE(record.fileMd5(name), nullptr) << name;
}

// A waiting file the check before the update is made visible finds wrong
// goes: no later start takes it for arrived, whatever its line says.
TEST_F(AcrossStartsTest, AWaitingFileFoundWrongIsNotKept) {
    publish(published(Publish::Same), peer->url("/as/missing1@late.bin/", "https"), {"pack.zip"});
    startUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_INCOMPLETE)) << codes();
    endProcess();
    const std::string waitingA = StagedUpdate::filesFolder(dir + "update/") + "a.txt";
    writeFile(waitingA, "damaged");
    // The server cannot mend it now.
    unlink((dir + "server/a.txt").c_str());
    startUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_INCOMPLETE)) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 0) << codes();
    EXPECT_FALSE(fileExists(waitingA));
}

// A manifest the update cannot save is said, not dropped in silence.
TEST_F(AcrossStartsTest, AManifestThatCannotBeSavedIsSaid) {
    publish(published(Publish::Same), peer->url("/as/missing1@late.bin/", "https"), {"pack.zip"});
    // Where the save writes first: taken by a folder with a file in it.
    ASSERT_EQ(run("mkdir -p '" + dir + "update/project.manifest.temp.saving/x'"), 0);
    testing::internal::CaptureStdout();
    startUpdate();
    const bool ended = waitFor(Code::UPDATE_INCOMPLETE);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended) << codes();
    EXPECT_NE(out.find("cannot save the update's manifest to " + dir + "update/project.manifest.temp"),
              std::string::npos)
        << out;
}

// A write that fails for room ends the update at once, with one event that
// says so; what arrived whole stays, nothing partial does, and the next try
// fetches only the rest. The disk is made full to the process by a file
// size limit (a short write, then EFBIG), which needs no privilege.
TEST_F(AcrossStartsTest, AFullDiskEndsTheUpdateAtOnceAndSaysSo) {
    std::map<std::string, std::string> assets;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        assets[name] = serve(name, std::string("small ") + name);
        statedSizes[name] = static_cast<int64_t>(std::strlen("small ") + std::strlen(name));
    }
    assets["big.bin"] = serve("big.bin", std::string(300000, 'b'));
    statedSizes["big.bin"] = 300000;
    publish(assets, base);
    ASSERT_TRUE(updateWithinFileSize(100000)) << codes();
    network_test_support::pumpFor(0.2);  // nothing more is told
    ASSERT_EQ(count(Code::UPDATE_INCOMPLETE), 1) << codes();
    EXPECT_EQ(count(Code::ASSET_DOWNLOAD_FAILED), 0) << codes();
    std::string said;
    for (const Heard& h : heard)
        if (h.code == Code::UPDATE_INCOMPLETE) said = h.message;
    EXPECT_EQ(said.rfind("the disk is full (", 0), 0u) << said;
    EXPECT_NE(said.find("File too large"), std::string::npos) << said;
    EXPECT_NE(said.find("the update still needs 29"), std::string::npos) << said;
    // Only whole files, each as listed, wait for the next try.
    std::set<std::string> arrived;
    const std::string files = StagedUpdate::filesFolder(dir + "update/");
    for (const std::string& left : filesLeft()) {
        const std::string name = left.substr(left.find_last_of('/') + 1);
        if (left.find("update.pending/files/") == std::string::npos) continue;
        ASSERT_EQ(assets.count(name), 1u) << left << " is no whole file";
        EXPECT_EQ(md5sum(files + name), assets.at(name)) << name;
        arrived.insert(name);
    }
    EXPECT_EQ(arrived.count("big.bin"), 0u);
    endProcess();
    startUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_DONE)) << codes();
    // The update's manifest was saved as the disk filled: the next start
    // goes on with it.
    EXPECT_EQ(startMessage(), "Resuming from previous unfinished update, " +
                                  std::to_string(assets.size() - arrived.size()) +
                                  " files remains to be finished.");
    for (const std::string& name : downloaded()) EXPECT_EQ(arrived.count(name), 0u) << name << " fetched twice";
    EXPECT_EQ(downloaded().size() + arrived.size(), assets.size()) << codes();
    EXPECT_EQ(md5sum(dir + "update/big.bin"), assets.at("big.bin"));
}

// The same when the room runs out after every file arrived: as an archive
// unpacks, when its unpacking is refused for room before anything is
// written, and when the update is put in place. What arrived stays whole for
// the next start, which fetches nothing again.
struct FullDiskCase {
    const char* name;
    const char* entry;    // make_zip.py entry of the archive
    rlim_t fileSize;      // no file may grow past it
    uint64_t freeDisk;    // what the disk says is free to the archives; 0: its own word
    int removedPaths;     // long paths of the shipped version the update removes
    const char* why;      // what the line says the room ran out in
    const char* needs;    // and what the update still needs
    bool batchFails = false;  // b.txt fails its first request: the batch ends failed
};

class FullDiskTest : public AcrossStartsTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskTest, WhatArrivedWaitsWholeForTheNextStart) {
    const FullDiskCase& c = GetParam();
    const std::map<std::string, std::string> assets = {{"a.txt", serve("a.txt", "file a")},
                                                       {"pack.zip", zip("pack.zip", {c.entry})}};
    std::map<std::string, std::string> shipped;
    for (int i = 0; i < c.removedPaths; ++i)
        shipped["gone/" + std::string(100, 'r') + std::to_string(i) + ".txt"] = std::string(32, '0');
    std::map<std::string, std::string> listed = assets;
    if (c.batchFails) listed["b.txt"] = serve("b.txt", "file b");
    publish(listed, c.batchFails ? peer->url("/as/missing1@b.txt/", "https") : base, {"pack.zip"},
            shipped);
    if (c.freeDisk) setFreeDiskBytesForTesting(c.freeDisk);
    const bool ended = updateWithinFileSize(c.fileSize);
    setFreeDiskBytesForTesting(0);
    ASSERT_TRUE(ended) << codes();
    network_test_support::pumpFor(0.1);  // nothing more is told
    EXPECT_EQ(count(Code::UPDATE_INCOMPLETE), 1) << codes();
    EXPECT_EQ(count(Code::UNPACK_FAILED) + count(Code::UPDATE_DONE), 0) << codes();
    EXPECT_EQ(count(Code::ASSET_DOWNLOAD_FAILED), c.batchFails ? 1 : 0) << codes();
    std::string said;
    for (const Heard& h : heard)
        if (h.code == Code::UPDATE_INCOMPLETE) said = h.message;
    EXPECT_EQ(said.rfind(std::string("the disk is full (") + c.why, 0), 0u) << said;
    EXPECT_NE(said.find(c.needs), std::string::npos) << said;
    const std::string files = StagedUpdate::filesFolder(dir + "update/");
    EXPECT_EQ(md5sum(files + "a.txt"), assets.at("a.txt"));
    EXPECT_FALSE(fileExists(StagedUpdate::folder(dir + "update/") + "unpacking"));
    EXPECT_FALSE(fileExists(dir + "update/project.manifest"));
    endProcess();
    startUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_DONE)) << codes();
    EXPECT_EQ(downloaded(), c.batchFails ? std::set<std::string>{"b.txt"} : std::set<std::string>{})
        << codes();
    EXPECT_EQ(md5sum(dir + "update/a.txt"), assets.at("a.txt"));
    const std::string entry = c.entry;
    const size_t mark = entry.find_first_of("%=");
    struct stat st {};
    ASSERT_EQ(stat((dir + "update/" + entry.substr(0, mark)).c_str(), &st), 0) << entry;
    if (entry[mark] == '%') {
        EXPECT_EQ(st.st_size, std::stoll(entry.substr(mark + 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, FullDiskTest,
    mosaic_params::Values(
        FullDiskCase{"as_it_unpacks", "big.dat%300000", 100000, 0, 0,
                     "entry \"big.dat\": cannot write ",
                     "still needs at least 297.0 KiB to unpack 1 archives"},
        FullDiskCase{
            "before_it_unpacks", "big.dat%300000", 1 << 30, 100000, 0,
            "1 entries state 297.0 KiB (an entry costing at least 4.0 KiB), past the 97.7 KiB free",
            "still needs at least 297.0 KiB to unpack 1 archives"},
        // The list of removed paths is the largest file the update writes.
        FullDiskCase{"as_it_is_put_in_place", "in/x.txt=inside", 3000, 0, 40, "Unable to write ",
                     "still needs room to put its files in place"},
        // The entry's bytes fit the writer's buffer: the room runs out as
        // the entry closes.
        FullDiskCase{"as_an_entry_closes", "small.dat%3000", 1000, 0, 0,
                     "entry \"small.dat\": cannot write ",
                     "still needs at least 6.9 KiB to unpack 1 archives"},
        // The archive unpacks as a batch with a failed asset ends.
        FullDiskCase{"at_a_failed_batchs_end", "big.dat%300000", 100000, 0, 0,
                     "entry \"big.dat\": cannot write ",
                     "still needs room for 1 files whose sizes neither the manifest nor the server "
                     "states and at "
                     "least 297.0 KiB to unpack 1 archives",
                     true}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) {
        return std::string(info.param.name);
    });

// The byte percent counts from the sizes the manifest states: it moves
// while files of the batch still wait for a transfer slot (and so for the
// server's word on their size).
TEST_F(AcrossStartsTest, TheBytePercentMovesFromTheFirstFile) {
    std::map<std::string, std::string> assets;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        assets[name] = serve(name, std::string(40000, static_cast<char>('a' + i)));
        statedSizes[name] = 40000;
    }
    // Every transfer sends half its file and holds: six run, two wait.
    publish(assets, peer->url("/as/hold/", "https"));
    startUpdate();
    const bool moved = pumpUntil([&] {
        for (const Heard& h : heard)
            if (h.code == Code::PROGRESS && h.state == State::DOWNLOADING_ASSETS && h.percent > 0) return true;
        return false;
    }, 10);
    EXPECT_TRUE(moved) << codes();
    for (const Heard& h : heard) {
        if (h.state == State::DOWNLOADING_ASSETS) {
            EXPECT_LT(h.percent, 50.0f) << "half of six of eight files at most";
        }
    }
    endProcess();
}

// The waiting folder as a damaged disk or another local program may leave
// it: the update lands whole from what it proves, and nothing outside the
// folder is read, written or removed.
struct WaitingCase {
    const char* name;
    // A shell command run on the waiting folder before the update: $W the
    // waiting folder, $O a folder outside with keep.txt in it; $P pack.zip's MD5.
    const char* make;
    std::set<std::string> fetched;
    // Of those, the ones fetched only once the check before the update is
    // made visible found them wrong (the rest go in the first batch).
    size_t refetched = 0;
    // a.txt's size in the manifest (0: its own 10 bytes).
    int64_t aStated = 0;
};

class WaitingFolderTest : public AcrossStartsTest, public ::testing::WithParamInterface<WaitingCase> {};

// What the process has read so far (its read calls' bytes).
uint64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

TEST_P(WaitingFolderTest, TheUpdateLandsFromWhatTheFolderProves) {
    const WaitingCase& c = GetParam();
    statedSizes["a.txt"] = c.aStated ? c.aStated : static_cast<int64_t>(std::strlen("file a.txt"));
    const std::map<std::string, std::string> assets = published(Publish::Same);
    publish(assets, base, {"pack.zip"});
    const std::string outside = dir + "outside/";
    ASSERT_EQ(run("mkdir -p '" + outside + "' && echo kept > '" + outside + "keep.txt'"), 0);
    std::string command = std::string("mkdir -p $W && ") + c.make;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"$W", StagedUpdate::folder(dir + "update/")},
          {"$O", outside},
          {"$P", pack},
          {"$A", assets.at("a.txt")},
          {"$B", assets.at("b.txt")}})
        for (size_t at; (at = command.find(from)) != std::string::npos;) command.replace(at, 2, "'" + to + "'");
    ASSERT_EQ(run(command), 0) << command;
    const uint64_t readBefore = bytesRead();
    startUpdate();
    ASSERT_TRUE(pumpUntil([&] { return count(Code::UPDATE_DONE) + count(Code::UPDATE_INCOMPLETE) > 0; }, 30))
        << codes();
    // A file that cannot be an asset by its size is not read to learn it.
    EXPECT_LT(bytesRead() - readBefore, uint64_t(64) << 20);
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    EXPECT_EQ(downloaded(), c.fetched) << codes();
    EXPECT_NE(startMessage().find(" " + std::to_string(c.fetched.size() - c.refetched) + " files"),
              std::string::npos)
        << startMessage();
    EXPECT_EQ(readFile(dir + "update/in/x.txt"), "inside");
    for (const auto& [name, md5] : assets) {
        if (name != "pack.zip") {
            EXPECT_EQ(md5sum(dir + "update/" + name), md5) << name;
        }
    }
    EXPECT_EQ(readFile(outside + "keep.txt"), "kept\n");
    EXPECT_EQ(run("test $(ls -A '" + outside + "' | wc -l) -eq 1"), 0) << "nothing fetched outside";
}

const std::set<std::string> kEveryAsset{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "late.bin", "pack.zip"};

INSTANTIATE_TEST_SUITE_P(
    Folders, WaitingFolderTest,
    mosaic_params::Values(
        WaitingCase{"files_a_link_outside", "ln -s $O $Wfiles", kEveryAsset},
        WaitingCase{"a_waiting_file_a_link_outside",
                    "mkdir -p $Wfiles && ln -s $Okeep.txt $Wfiles/a.txt", kEveryAsset},
        WaitingCase{"a_waiting_folder_a_link_outside", "mkdir -p $Wfiles && ln -s $O $Wfiles/in",
                    kEveryAsset},
        WaitingCase{"record_a_pipe", "mkfifo $Warrived.journal", kEveryAsset},
        // An archive's line that names no entry proves nothing.
        WaitingCase{"record_of_an_archive_alone",
                    "printf 'Z %s 8 pack.zip\\n' $P > $Warrived.journal && mkdir -p $Wfiles",
                    kEveryAsset},
        WaitingCase{"record_sparse_and_huge", "truncate -s 3G $Warrived.journal", kEveryAsset},
        // An archive's line of another MD5 proves nothing of this one.
        WaitingCase{"record_of_an_archive_of_another_md5",
                    "mkdir -p $Wfiles/in && echo other > $Wfiles/in/x.txt && "
                    "printf 'E - 8 in/x.txt\\nZ 0123456789abcdef0123456789abcdef 8 pack.zip\\n' > "
                    "$Warrived.journal",
                    kEveryAsset},
        // An entry the record names, reached through a link to a folder.
        WaitingCase{"record_of_an_entry_through_a_link",
                    "mkdir -p $Wfiles && ln -s $O $Wfiles/in && "
                    "printf 'E - 11 in/keep.txt\\nZ %s 8 pack.zip\\n' $P > $Warrived.journal",
                    kEveryAsset},
        // Files the record vouches for, or none does, whose size no asset of
        // the manifest has (sparse: they cost no room).
        WaitingCase{"a_vouched_file_past_its_stated_size",
                    "mkdir -p $Wfiles && truncate -s 200M $Wfiles/a.txt && printf 'F %s 5 "
                    "a.txt\\n' $A > $Warrived.journal",
                    kEveryAsset, 1},
        // A recorded file that is now a link to the very bytes: not the
        // update's file, fetched again, nothing written through the link.
        WaitingCase{"a_recorded_file_now_a_link",
                    "mkdir -p $Wfiles && printf 'file a.txt' > $O/../elsewhere-a.txt && "
                    "ln -s $O/../elsewhere-a.txt $Wfiles/a.txt && printf 'F %s 5 a.txt\\n' $A > "
                    "$Warrived.journal",
                    kEveryAsset},
        WaitingCase{"a_vouched_file_short_of_its_stated_size",
                    "mkdir -p $Wfiles && truncate -s 100M $Wfiles/a.txt && printf 'F %s 5 "
                    "a.txt\\n' $A > $Warrived.journal",
                    kEveryAsset, 1, 200 << 20},
        WaitingCase{"a_vouched_file_past_any_assets_size",
                    "mkdir -p $Wfiles && truncate -s 2G $Wfiles/b.txt && printf 'F %s 5 b.txt\\n' "
                    "$B > $Warrived.journal",
                    kEveryAsset, 1},
        WaitingCase{"an_unvouched_file_past_any_assets_size",
                    "mkdir -p $Wfiles && truncate -s 2G $Wfiles/c.txt", kEveryAsset}),
    [](const ::testing::TestParamInfo<WaitingCase>& info) { return std::string(info.param.name); });

// An asset unchanged from the installed version is taken only if its file is
// as its MD5 states: one missing or wrong is fetched, or the update fails
// naming it.
struct WholeCase {
    const char* name;
    const char* installed;  // keep.txt in the application; nullptr: none
    const char* served;     // keep.txt on the server
    Code end;
    std::set<std::string> fetched;
};

class WholeInstallTest : public AcrossStartsTest,
                         public ::testing::WithParamInterface<WholeCase> {};

TEST_P(WholeInstallTest, UpdateDoneOnlyForEveryFileAsListed) {
    const WholeCase& c = GetParam();
    writeFile(dir + "good.txt", "kept");
    const std::string keep = md5sum(dir + "good.txt");
    if (c.installed) writeFile(dir + "app/keep.txt", c.installed);
    serve("keep.txt", c.served);
    publish({{"a.txt", serve("a.txt", "new a")}, {"keep.txt", keep}}, base, {},
            {{"keep.txt", keep}});
    startUpdate();
    ASSERT_TRUE(pumpUntil([&] {
        return count(Code::UPDATE_DONE) + count(Code::UPDATE_INCOMPLETE) > 0;
    })) << codes();
    EXPECT_EQ(count(c.end), 1) << codes();
    EXPECT_EQ(downloaded(), c.fetched) << codes();
    if (c.end == Code::UPDATE_DONE) {
        EXPECT_EQ(manager->getLocalManifest()->getVersion(), "2.0");
        const std::string found =
            fileExists(dir + "update/keep.txt") ? dir + "update/keep.txt" : dir + "app/keep.txt";
        EXPECT_EQ(md5sum(found), keep);
        return;
    }
    bool named = false;
    for (const Heard& h : heard)
        named = named || (h.code == Code::ASSET_DOWNLOAD_FAILED && h.assetId == "keep.txt");
    EXPECT_TRUE(named) << codes();
    EXPECT_EQ(manager->getLocalManifest()->getVersion(), "1.0");
    EXPECT_FALSE(fileExists(dir + "update/project.manifest"));
}

INSTANTIATE_TEST_SUITE_P(
    Installs, WholeInstallTest,
    mosaic_params::Values(
        WholeCase{"installed_right", "kept", "kept", Code::UPDATE_DONE, {"a.txt"}},
        WholeCase{"installed_wrong", "damaged", "kept", Code::UPDATE_DONE, {"a.txt", "keep.txt"}},
        WholeCase{"installed_missing", nullptr, "kept", Code::UPDATE_DONE, {"a.txt", "keep.txt"}},
        WholeCase{
            "cannot_be_mended", "damaged", "damaged too", Code::UPDATE_INCOMPLETE, {"a.txt"}}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

// The full disk's line says what the update still needs as the server
// states it where it states it (its Content-Length), else as the manifest
// does where a file can have that size, and names a size no file can have.
struct NeedsCase {
    const char* name;
    int64_t stated;     // big.bin's "size" in the manifest (0: none)
    const char* modes;  // how the peer sends the files ("" as they are)
    bool unsized;       // c.bin too, whose size nobody states
    const char* needs;  // what the line says the update still needs
    int64_t otherStated = 0;  // d.bin too, stated so: `needs` is the line's end
};

class FullDiskNeedsTest : public AcrossStartsTest,
                          public ::testing::WithParamInterface<NeedsCase> {};

TEST_P(FullDiskNeedsTest, TheLineSaysWhatTheServerStates) {
    const NeedsCase& c = GetParam();
    std::map<std::string, std::string> assets{
        {"big.bin", serve("big.bin", std::string(300000, 'b'))}};
    if (c.stated) statedSizes["big.bin"] = c.stated;
    if (c.unsized) assets["c.bin"] = serve("c.bin", std::string(200000, 'c'));
    if (c.otherStated) {
        assets["d.bin"] = serve("d.bin", std::string(200000, 'd'));
        statedSizes["d.bin"] = c.otherStated;
    }
    publish(assets, c.modes[0] ? peer->url("/as/" + std::string(c.modes) + "/", "https") : base);
    ASSERT_TRUE(updateWithinFileSize(100000)) << codes();
    std::string said;
    for (const Heard& h : heard)
        if (h.code == Code::UPDATE_INCOMPLETE) said = h.message;
    EXPECT_EQ(said.rfind("the disk is full (", 0), 0u) << said;
    // With d.bin, what the server states depends on which transfer met the
    // full disk first: its size's words alone are asked for.
    EXPECT_NE(said.find((c.otherStated ? std::string() : "the update still needs ") + c.needs +
                        "; the installed version stays in use"),
              std::string::npos)
        << said;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FullDiskNeedsTest,
    mosaic_params::Values(
        NeedsCase{"manifest_and_server_agree", 300000, "", false, "293.0 KiB for 1 files"},
        NeedsCase{"manifest_states_too_much", 1000000000000000, "", false,
                  "293.0 KiB for 1 files (the manifest states big.bin as 1000000000000000 bytes, "
                  "past the 256.0 MiB "
                  "an asset may hold)"},
        NeedsCase{"manifest_states_too_much_server_nothing", 1000000000000000, "nolength", false,
                  "room for 1 files whose sizes neither the manifest nor the server states (the "
                  "manifest states "
                  "big.bin as 1000000000000000 bytes, past the 256.0 MiB an asset may hold)"},
        NeedsCase{"one_past_the_asset_bound", 268435457, "", false,
                  "293.0 KiB for 1 files (the manifest states big.bin as 268435457 bytes, past "
                  "the 256.0 MiB an asset may hold)"},
        NeedsCase{"at_the_asset_bound", 268435456, "", false, "293.0 KiB for 1 files"},
        NeedsCase{"two_impossible", -5, "", false,
                  " files (the manifest states big.bin as -5 bytes, a size no "
                  "file can have, and 1 more)",
                  -7},
        NeedsCase{"manifest_states_below_zero", -5, "", false,
                  "293.0 KiB for 1 files (the manifest states big.bin as -5 bytes, a size no file "
                  "can have)"},
        NeedsCase{"server_states_alone", 0, "", false, "293.0 KiB for 1 files"},
        NeedsCase{"neither_states", 0, "nolength", false,
                  "room for 1 files whose sizes neither the manifest nor the server states"},
        NeedsCase{"one_of_two_unsized", 300000, "nolength@c.bin", true,
                  "293.0 KiB and more for 2 files"}),
    [](const ::testing::TestParamInfo<NeedsCase>& info) { return std::string(info.param.name); });

// The version file and the manifest decide the rest: each is fetched whole
// every time, and one cut short is never joined to its next answer, though
// the server's validator would let it be.
class WholeManagerFileTest : public AcrossStartsTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(WholeManagerFileTest, ACutFileIsFetchedWholeAtTheNextStart) {
    const std::string name = GetParam();
    publish({{"a.txt", serve("a.txt", "file a")}}, base);
    // The installed manifest finds the file where its first answer is cut.
    std::string shipped = readFile(dir + "app/project.manifest");
    const std::string from = "\"" + base + name + "\"";
    ASSERT_NE(shipped.find(from), std::string::npos) << shipped;
    shipped.replace(shipped.find(from), from.size(),
                    "\"" + peer->url("/as/cut1/", "https") + name + "\"");
    writeFile(dir + "app/project.manifest", shipped);
    // The first start ends without the manifest (cut, or not published
    // yet); the next one lands.
    const std::string manifest = readFile(dir + "server/project.manifest");
    if (name == "version.manifest") unlink((dir + "server/project.manifest").c_str());
    for (const Code end : {Code::MANIFEST_DOWNLOAD_FAILED, Code::UPDATE_DONE}) {
        startUpdate();
        ASSERT_TRUE(pumpUntil([&] {
            return count(Code::UPDATE_DONE) + count(Code::MANIFEST_DOWNLOAD_FAILED) > 0;
        })) << codes();
        EXPECT_EQ(count(end), 1) << codes();
        endProcess();
        writeFile(dir + "server/project.manifest", manifest);
    }
    const std::string stats = peerStats();
    size_t asked = 0;
    for (size_t at = 0;
         (at = stats.find("\"path\": \"/as/cut1/" + name + "\"", at)) != std::string::npos; ++at)
        ++asked;
    EXPECT_EQ(asked, 2u) << stats;
    EXPECT_EQ(stats.find("[\"" + name + "\", \"bytes="), std::string::npos) << stats;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WholeManagerFileTest, mosaic_params::Values("version.manifest", "project.manifest"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return std::string(info.param).substr(0, std::string(info.param).find('.'));
    });

// A partial file goes on only as the asset it was of: a publish that puts
// another asset at its path (two assets swap paths, each keeping its MD5)
// fetches each whole.
TEST_F(AcrossStartsTest, APartialFileGoesOnOnlyAsTheAssetItWasOf) {
    const std::string x(200000, 'x'), y(200000, 'y');
    std::map<std::string, std::string> assets{{"x.bin", serve("x.bin", x)},
                                              {"y.bin", serve("y.bin", y)}};
    publish(assets, peer->url("/as/hold/", "https"));
    startUpdate();
    const std::string files = StagedUpdate::filesFolder(dir + "update/");
    for (const char* name : {"x.bin", "y.bin"}) {
        const std::string partial = files + AssetsManagerEx::stagingPath(name) + ".tmp";
        ASSERT_TRUE(pumpUntil([&] {
            struct stat st {};
            return stat(partial.c_str(), &st) == 0 && st.st_size > 0;
        })) << partial;
    }
    endProcess();
    serve("x.bin", y);
    serve("y.bin", x);
    statedPaths = {{"x.bin", "y.bin"}, {"y.bin", "x.bin"}};
    assets["z.txt"] = serve("z.txt", "added");
    writeFile(dir + "server/project.manifest", manifestText("2.0", assets, base));
    startUpdate();
    ASSERT_TRUE(waitFor(Code::UPDATE_DONE)) << codes();
    EXPECT_TRUE(readFile(dir + "update/y.bin") == x);
    EXPECT_TRUE(readFile(dir + "update/x.bin") == y);
    const std::string stats = peerStats();
    EXPECT_EQ(stats.find("\"bytes="), std::string::npos) << stats.substr(0, 2000);
}

// A staged name and the downloader's names beside it fit the file
// system's limit on a name, whatever the asset's name; a name with room for
// them keeps its own, and two long names stay two.
TEST(StagingNameTest, EveryNameFitsAndNamesStayApart) {
    const size_t added = std::strlen(AssetsManagerEx::kStagingSuffix) + std::strlen(".tmp") +
                         std::strlen(mosaic::network::DownloadTask::kValidatorSuffix);
    std::set<std::string> staged;
    for (size_t length = 1; length <= AssetsManagerEx::kMaxFileNameBytes; ++length) {
        const std::string name(length, 'n');
        const std::string path = AssetsManagerEx::stagingPath("sub/" + name);
        ASSERT_EQ(path.compare(0, 4, "sub/"), 0) << path;
        EXPECT_LE(path.size() - 4 + added - std::strlen(AssetsManagerEx::kStagingSuffix),
                  AssetsManagerEx::kMaxFileNameBytes)
            << length;
        if (length + added <= AssetsManagerEx::kMaxFileNameBytes) {
            EXPECT_EQ(path, "sub/" + name + AssetsManagerEx::kStagingSuffix) << length;
        }
        EXPECT_TRUE(staged.insert(path).second) << length << " staged as another name is";
        EXPECT_EQ(AssetsManagerEx::stagingPath("sub/" + name), path) << "the same at every start";
    }
}

// Asset names as studios publish them, to the file system's limit on a
// name: each lands, whatever the downloader adds to its temporary names; a
// name no URL can carry is refused, saying so.
struct NameCase {
    const char* name;
    std::string asset;
    const char* refusal;  // in its ASSET_DOWNLOAD_FAILED ("" lands)
};

class AssetNameTest : public AcrossStartsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AssetNameTest, ANameLandsOrIsRefusedSayingWhy) {
    const NameCase& c = GetParam();
    const size_t slash = c.asset.find_last_of('/');
    if (slash != std::string::npos) {
        ASSERT_EQ(run("mkdir -p '" + dir + "server/" + c.asset.substr(0, slash) + "'"), 0);
    }
    std::map<std::string, std::string> assets{{"a.txt", serve("a.txt", "file a")}};
    if (c.refusal[0]) {
        assets[c.asset] = std::string(32, '0');
    } else {
        assets[c.asset] = serve(c.asset, "the long one");
    }
    // JSON: the name's control characters written as escapes.
    std::string listed = manifestText("2.0", assets, base);
    for (size_t at; (at = listed.find('\n')) != std::string::npos;) listed.replace(at, 1, "\\n");
    publish(assets, base);
    writeFile(dir + "server/project.manifest", listed);
    // The first retry is asked for from the first round's end event.
    int fromListener = 1;
    makeManager([&fromListener](WatchedManager* am, EventAssetsManagerEx* e) {
        if (e->getEventCode() == Code::NEW_VERSION_AVAILABLE) am->update();
        if (e->getEventCode() == Code::UPDATE_INCOMPLETE && fromListener-- > 0)
            am->downloadFailedAssets();
    });
    manager->checkUpdate();
    ASSERT_TRUE(pumpUntil([&] {
        return count(Code::UPDATE_DONE) + count(Code::UPDATE_INCOMPLETE) > 0;
    })) << codes();
    if (!c.refusal[0]) {
        EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
        EXPECT_EQ(readFile(dir + "update/" + c.asset), "the long one");
        return;
    }
    std::string said;
    for (const Heard& h : heard)
        if (h.code == Code::ASSET_DOWNLOAD_FAILED && h.assetId == c.asset) said = h.message;
    EXPECT_NE(said.find(c.refusal), std::string::npos) << said << " / " << codes();
    // Each retry round is refused the same and ends in its end event: the
    // one its listener asked for, and those after.
    ASSERT_TRUE(pumpUntil([&] { return count(Code::UPDATE_INCOMPLETE) == 2; }, 5)) << codes();
    for (int round = 3; round <= 4; ++round) {
        manager->downloadFailedAssets();
        ASSERT_TRUE(pumpUntil([&] { return count(Code::UPDATE_INCOMPLETE) == round; }, 5))
            << "round " << round << ": " << codes();
        int refused = 0;
        for (const Heard& h : heard)
            refused += h.code == Code::ASSET_DOWNLOAD_FAILED && h.assetId == c.asset;
        EXPECT_EQ(refused, round) << codes();
    }
    EXPECT_EQ(count(Code::UPDATE_DONE), 0) << codes();
}

std::string repeated(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Names, AssetNameTest,
    mosaic_params::Values(
        NameCase{"room_for_every_suffix", std::string(228, 'n') + ".bin", ""},
        NameCase{"one_past_room_for_the_validator", std::string(229, 'n') + ".bin", ""},
        NameCase{"past_room_for_the_temporary_name", std::string(243, 'n') + ".bin", ""},
        NameCase{"at_the_limit", "deep/" + std::string(251, 'n') + ".bin", ""},
        NameCase{"letters_of_two_bytes", repeated("\xc3\xa9", 124) + ".txt", ""},
        NameCase{"a_newline", "two\nlines.txt",
                 "refusing the asset path \"two\\nlines.txt\": no URL can carry it"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace assets_manager_rules_test
