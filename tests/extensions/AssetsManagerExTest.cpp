/*
 * Drives the asset update manager end to end against loopback HTTP and HTTPS peers, with real
 * files in a scratch folder of the process. A case writes a shipped manifest into app/, publishes
 * a newer one with its assets into server/, makes a manager on update/, and pumps the main loop
 * until an event ends the wait. The listeners append to one shared event list, which the
 * assertions count and search along with the manager's state and the files on disk. Later fixtures
 * reuse this base for stopped updates, refused archives, script restarts and update() calls made
 * from inside callbacks. The two listener tests stand alone and send or provoke events without a
 * peer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AssetsManagerTestSupport.h"
#include "NetworkTestPeer.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/network/Downloader.h"
#include "engine/network/NetworkTls.h"
#include "engine/platform/FileUtils.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/EventAssetsManagerEx.h"
#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"
#include "extensions/assets-manager/StagedUpdate.h"
#include "support/SharedState.h"

namespace assets_manager_test {

using mosaic::extension::AssetsManagerEx;
using mosaic::extension::EventAssetsManagerEx;
using mosaic::extension::EventListenerAssetsManagerEx;
using Code = EventAssetsManagerEx::EventCode;
using network_test_support::LoopbackPeer;
using network_test_support::pumpUntil;

using assets_manager_test_support::fileExists;
using assets_manager_test_support::md5sum;
using assets_manager_test_support::readFile;
// The stream is a temporary, so it is flushed and closed when the statement ends and the file can
// be hashed or served right after. Old contents are replaced. The folder has to exist already,
// because a failed open is silent here.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
// Blocks until the shell command ends and returns its raw status, so compare it only with 0, which
// means success.
int run(const std::string& command) { return std::system(command.c_str()); }

using Seen = assets_manager_test_support::SeenEvent;

// Each case gets a fresh folder tree and a fresh peer. What the cases change outside the object,
// such as search paths, the CA file and dispatcher listeners, is put back in TearDown.
class AssetsManagerExTest : public ::testing::Test {
protected:
    // Gives back the search paths and writable path the case sets.
    ::mosaic::testing::SharedStateReset sharedStateReset;
    void SetUp() override {
        // Without a GL view the director leaves its dispatcher off.
        mosaic::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        // The process id keeps parallel runs apart. The trailing slash matters, since paths are
        // built by plain concatenation such as dir + "update".
        dir = network_test_support::scratchRoot() + "/assets-" + std::to_string(getpid()) + "/";
        // A folder left by an earlier process with the same id is removed first, so old manifests
        // cannot decide which version a manager starts from.
        run("rm -rf '" + dir + "' && mkdir -p '" + dir + "server' '" + dir + "app' '" + dir + "update'");
        certs = network_test_support::testCertificates();
        // A fatal failure here skips the test body, but TearDown still runs, so TearDown has to
        // cope with a peer that was never made.
        ASSERT_FALSE(certs.empty());
        // The loopback peer's certificate is signed by the test CA, so the https transfers need
        // this file before the first manager is used.
        mosaic::network::NetworkTls::setExtraCaFile(certs + "/ca.pem");
        peer = std::make_unique<LoopbackPeer>(network_test_support::httpPeerArgs(dir + "server", certs));
        ASSERT_TRUE(peer->ok());
        // Saved before a manager exists, because a finished update puts its own folders in front
        // of the search paths.
        savedPaths = mosaic::FileUtils::getInstance()->getSearchPaths();
        // Maps to the server folder: base + "a.js" is answered from dir + "server/a.js". It can
        // only be built once the peer runs.
        base = peer->url("/files/", "https");
    }
    void TearDown() override {
        // The listeners capture this fixture and write into its event list, so they have to leave
        // the dispatcher before the fixture goes.
        for (auto* l : listeners) mosaic::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
        listeners.clear();
        // Balances the retain in makeManager. A case that releases its manager itself must take it
        // out of the vector first, or it would be released twice.
        for (AssetsManagerEx* m : managers) m->release();
        managers.clear();
        // Runs the loop once more while the peer and the folder still exist. What arrives now no
        // longer reaches the removed listeners.
        network_test_support::pumpFor(0.05);
        mosaic::network::NetworkTls::setExtraCaFile("");
        mosaic::FileUtils::getInstance()->setSearchPaths(savedPaths);
        // Cached lookups may still point into the folder deleted below, so they are dropped with
        // the search paths.
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        peer.reset();
        run("rm -rf '" + dir + "'");
    }

    // A manifest text; assets are key -> (md5, compressed).
    std::string manifest(const std::string& version, const std::map<std::string, std::pair<std::string, bool>>& assets,
                         const std::string& versionUrl = "", const std::string& manifestUrl = "",
                         const std::string& packageUrl = "") {
        // Builds the JSON by hand and escapes nothing, so keys, versions and URLs must hold no
        // quotes or backslashes. For example, version 2.0 with one plain asset a.js of digest ab
        // ends in "assets":{"a.js":{"md5":"ab"}}}.
        std::string text = "{\"version\":\"" + version + "\"";
        // An empty URL leaves its key out altogether instead of writing an empty value.
        if (!versionUrl.empty()) text += ",\"remoteVersionUrl\":\"" + versionUrl + "\"";
        if (!manifestUrl.empty()) text += ",\"remoteManifestUrl\":\"" + manifestUrl + "\"";
        if (!packageUrl.empty()) text += ",\"packageUrl\":\"" + packageUrl + "\"";
        // Every manifest made here asks for the search path "scripts"; the fresh update case later
        // expects update/scripts/ at the front because of it.
        text += ",\"searchPaths\":[\"scripts\"],\"assets\":{";
        bool first = true;
        for (const auto& [key, asset] : assets) {
            if (!first) text += ",";
            first = false;
            // The compressed key is written only when true. A plain asset carries its digest
            // alone.
            text += "\"" + key + "\":{\"md5\":\"" + asset.first + "\"" + (asset.second ? ",\"compressed\":true" : "") + "}";
        }
        return text + "}}";
    }
    // Serves a file and answers its digest.
    std::string serve(const std::string& name, const std::string& text) {
        // The digest is taken from the file on disk, so it covers the exact bytes the peer sends.
        // Serving other text later under the same name leaves the published digest as it was,
        // which the mismatch case relies on.
        writeFile(dir + "server/" + name, text);
        return md5sum(dir + "server/" + name);
    }
    // Writes the manifest the application is installed with. It names no package URL, so that has
    // to come from the remote manifest. Without the version URL, only the full manifest is named
    // as a remote source.
    void shipApp(const std::string& version, const std::map<std::string, std::pair<std::string, bool>>& assets,
                 bool withVersionUrl = true) {
        writeFile(dir + "app/project.manifest",
                  manifest(version, assets, withVersionUrl ? base + "version.manifest" : "", base + "project.manifest"));
    }
    void publish(const std::string& version, const std::map<std::string, std::pair<std::string, bool>>& assets) {
        // The full manifest carries the package URL and the assets, while the small version file
        // below holds the version only. Both must name the same version for a case to be
        // consistent.
        writeFile(dir + "server/project.manifest",
                  manifest(version, assets, base + "version.manifest", base + "project.manifest", base));
        writeFile(dir + "server/version.manifest", manifest(version, {}));
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Creation alone may already finish a sealed update or clear old storage, so write the files
    // of a case before calling this.
    AssetsManagerEx* makeManager() {
        // The cases write files behind the back of FileUtils, so remembered lookups are dropped
        // before the manager searches for its manifests.
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        auto* m = AssetsManagerEx::create(dir + "app/project.manifest", dir + "update");
        // Keeps the manager alive while the loop is pumped. TearDown gives this reference back
        // through the vector.
        m->retain();
        managers.push_back(m);
        auto* l = EventListenerAssetsManagerEx::create(m, [this](EventAssetsManagerEx* e) {
            events.push_back({e->getEventCode(), e->getAssetId(), e->getMessage()});
        });
        // Registered before the caller starts a check, so events that are answered within that
        // call are recorded too. Events sent during create itself are not.
        mosaic::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
        listeners.push_back(l);
        return m;
    }
    // Looks through the whole recorded list, not only new events, so it returns at once if a code
    // is already there. Clear the events before waiting for the same code again. Callers also list
    // the failure codes, so a wrong outcome ends the wait early instead of using up the time.
    bool waitFor(std::initializer_list<Code> ends, double seconds = 30) {
        return pumpUntil(
            [&] {
                for (const Seen& s : events)
                    for (Code c : ends)
                        if (s.code == c) return true;
                return false;
            },
            seconds);
    }
    int count(Code code) const { return assets_manager_test_support::countEvents(events, code); }
    std::string codes() const { return assets_manager_test_support::describeEvents(events); }

    // dir ends in a slash, and base is the https address of the served folder, also with a slash
    // at its end.
    std::string dir, certs, base;
    std::unique_ptr<LoopbackPeer> peer;
    std::vector<std::string> savedPaths;
    // Each entry stands for one reference that TearDown releases.
    std::vector<AssetsManagerEx*> managers;
    // Not retained here; kept so that TearDown can take them off the dispatcher.
    std::vector<EventListenerAssetsManagerEx*> listeners;
    // Events in the order they arrived, from all managers of the case together. Clearing the list
    // separates one step from the next.
    std::vector<Seen> events;
};

// Covers the four things that can happen to an asset in one update: a.js is new, b.txt has
// changed, gone.txt is dropped, and pack.zip has to be unpacked.
TEST_F(AssetsManagerExTest, FreshUpdateDownloadsVerifiesUnpacksAndSwapsManifests) {
    // Listed by the shipped manifest but not by the published one, so the update has to delete it.
    writeFile(dir + "update/gone.txt", "old");
    const std::string md5A = serve("a.js", "var a = 2;");
    const std::string md5B = serve("b.txt", "b version 2");
    // An entry written as name=text becomes a file with that text, and a name ending in a slash
    // becomes a folder.
    run(assets_manager_test_support::makeZipCommand() + " '" + dir +
        "server/pack.zip' 'sub/' 'sub/c.txt=inside' 'top.txt=top'");
    const std::string md5Pack = md5sum(dir + "server/pack.zip");
    shipApp("1.0", {{"b.txt", {"00000000000000000000000000000000", false}}, {"gone.txt", {"1", false}}});
    publish("2.0", {{"a.js", {md5A, false}}, {"b.txt", {md5B, false}}, {"pack.zip", {md5Pack, true}}});

    AssetsManagerEx* m = makeManager();
    m->update();
    // The two failure codes let a broken update stop the wait at once; the next line then shows
    // which event came.
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UPDATE_INCOMPLETE, Code::UNPACK_FAILED})) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    // Once for the version file, once for the manifest.
    EXPECT_EQ(count(Code::NEW_VERSION_AVAILABLE), 2) << codes();
    // One for each of a.js, b.txt and pack.zip. The files inside the archive are not counted as
    // downloads.
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 3) << codes();
    EXPECT_EQ(count(Code::ASSET_DOWNLOAD_FAILED), 0) << codes();
    EXPECT_EQ(m->getState(), AssetsManagerEx::State::CURRENT);
    EXPECT_EQ(readFile(dir + "update/a.js"), "var a = 2;");
    EXPECT_EQ(readFile(dir + "update/b.txt"), "b version 2");
    EXPECT_EQ(readFile(dir + "update/sub/c.txt"), "inside");
    EXPECT_EQ(readFile(dir + "update/top.txt"), "top");
    // The archive itself is removed once its contents are in place.
    EXPECT_FALSE(fileExists(dir + "update/pack.zip"));
    EXPECT_FALSE(fileExists(dir + "update/gone.txt"));
    EXPECT_TRUE(fileExists(dir + "update/project.manifest"));
    // The downloaded manifest waits under the .temp name until the update is complete; afterwards
    // only the final name may be left.
    EXPECT_FALSE(fileExists(dir + "update/project.manifest.temp"));
    ASSERT_NE(m->getLocalManifest(), nullptr);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "2.0");
    // The remote manifest has become the local one, so no pending one remains.
    EXPECT_EQ(m->getRemoteManifest(), nullptr);
    const auto paths = mosaic::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    // The manifest's "scripts" entry is joined to the storage folder, gets a closing slash and
    // goes before the paths that were there.
    EXPECT_EQ(paths[0], dir + "update/scripts/");

    // A second manager starts from the cached 2.0 and finds itself current;
    // asking again only repeats the answer.
    events.clear();
    AssetsManagerEx* again = makeManager();
    again->checkUpdate();
    // The shipped manifest still says 1.0, so this answer can only come from the cached 2.0
    // manifest in the storage folder.
    ASSERT_TRUE(waitFor({Code::ALREADY_CURRENT, Code::NEW_VERSION_AVAILABLE})) << codes();
    EXPECT_EQ(count(Code::ALREADY_CURRENT), 1) << codes();
    again->checkUpdate();
    // There is no pumping in between: the second answer arrives before checkUpdate returns. The
    // list was not cleared, so the count is 2.
    EXPECT_EQ(count(Code::ALREADY_CURRENT), 2) << codes();
    // update in CURRENT does nothing.
    again->update();
    EXPECT_EQ(again->getState(), AssetsManagerEx::State::CURRENT);
}

// Shows that a download is checked against its digest before it may replace a file in use, and
// that the same manager can repair the update afterwards.
TEST_F(AssetsManagerExTest, HashMismatchKeepsTheWorkingFileUntilARetrySucceeds) {
    writeFile(dir + "update/b.txt", "working");
    const std::string good = "b version 2";
    // Written outside the server folder: only its digest is needed, while the peer serves other
    // text under b.txt.
    writeFile(dir + "good.txt", good);
    const std::string md5Good = md5sum(dir + "good.txt");
    const std::string md5A = serve("a.js", "var a = 2;");
    serve("b.txt", "tampered");
    shipApp("1.0", {{"b.txt", {"0", false}}});
    publish("2.0", {{"a.js", {md5A, false}}, {"b.txt", {md5Good, false}}});

    AssetsManagerEx* m = makeManager();
    m->update();
    ASSERT_TRUE(waitFor({Code::UPDATE_INCOMPLETE, Code::UPDATE_DONE})) << codes();
    EXPECT_EQ(count(Code::UPDATE_INCOMPLETE), 1) << codes();
    ASSERT_EQ(count(Code::ASSET_DOWNLOAD_FAILED), 1) << codes();
    for (const Seen& s : events) {
        if (s.code == Code::ASSET_DOWNLOAD_FAILED) {
            EXPECT_EQ(s.assetId, "b.txt");
            // The message must name the digest as the cause, which tells this failure from a
            // transfer error.
            EXPECT_NE(s.message.find("MD5"), std::string::npos) << s.message;
        }
    }
    EXPECT_EQ(m->getState(), AssetsManagerEx::State::FAILED);
    // The old text is still in place, no partial file lies beside it, and the new manifest is not
    // installed, so the storage folder still describes the old version.
    EXPECT_EQ(readFile(dir + "update/b.txt"), "working");
    EXPECT_FALSE(fileExists(dir + "update/b.txt.download"));
    EXPECT_FALSE(fileExists(dir + "update/project.manifest"));
    // The resume record says which asset arrived.
    const std::string temp = readFile(dir + "update/project.manifest.temp");
    EXPECT_NE(temp.find("\"downloadState\": 2"), std::string::npos) << temp;

    // These bytes match the digest that was published before, so the retry needs no new manifest.
    serve("b.txt", good);
    events.clear();
    m->downloadFailedAssets();
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UPDATE_INCOMPLETE})) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    EXPECT_EQ(readFile(dir + "update/b.txt"), good);
    EXPECT_TRUE(fileExists(dir + "update/project.manifest"));
    // With no remote manifest left, a retry has nothing to do.
    events.clear();
    m->downloadFailedAssets();
    // Leaves time for a late event to show up before the list is checked for being empty.
    network_test_support::pumpFor(0.1);
    EXPECT_TRUE(events.empty()) << codes();
}

TEST_F(AssetsManagerExTest, FailedBatchResumesOnlyTheRest) {
    const std::string md5A = serve("a.js", "a");
    // Kept off the server, so the manifest can carry the right digest while the request for b.txt
    // fails.
    writeFile(dir + "b.txt", "b");
    const std::string md5B = md5sum(dir + "b.txt");
    shipApp("1.0", {}, false);
    publish("2.0", {{"a.js", {md5A, false}}, {"b.txt", {md5B, false}}});
    AssetsManagerEx* m = makeManager();
    m->update();
    ASSERT_TRUE(waitFor({Code::UPDATE_INCOMPLETE, Code::UPDATE_DONE})) << codes();
    ASSERT_EQ(count(Code::UPDATE_INCOMPLETE), 1) << codes();
    // b arrives on the server; a fresh manager resumes from the record.
    serve("b.txt", "b");
    // The first manager's listener also writes to this list, so it is emptied before the second
    // manager starts.
    events.clear();
    AssetsManagerEx* next = makeManager();
    next->update();
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UPDATE_INCOMPLETE})) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    bool resumed = false;
    // A find result of 0 means that the message begins with this text. Of the two assets, a.js is
    // already recorded as downloaded, which leaves 1.
    for (const Seen& s : events) resumed |= s.message.find("Resuming from previous unfinished update, 1 files") == 0;
    EXPECT_TRUE(resumed) << codes();
    // Only b.txt is fetched. A second event would mean that a.js was downloaded again.
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 1) << codes();
}

// Where a stopped update keeps its files: this version's waiting folder
// beside the storage folder, or the ".pending/" folder an earlier version
// kept inside it (with its bookkeeping among the files).
enum class StagedLayout { Current, Earlier };

// In the current layout the files have a folder of their own, apart from the bookkeeping in
// StagedUpdate::folder. In the earlier layout both share legacyFolder, so the same path serves for
// files and records.
std::string stagedFilesFolder(StagedLayout layout, const std::string& storage) {
    return layout == StagedLayout::Current ? mosaic::extension::StagedUpdate::filesFolder(storage)
                                           : mosaic::extension::StagedUpdate::legacyFolder(storage);
}

// The result becomes part of the test name, so it may hold only letters, digits and underscores
// and must differ for each value.
std::string stagedLayoutName(const ::testing::TestParamInfo<StagedLayout>& info) {
    return info.param == StagedLayout::Current ? "Current" : "Earlier";
}

class AssetsManagerStoppedUpdateTest : public AssetsManagerExTest,
                                       public ::testing::WithParamInterface<StagedLayout> {};

// Rebuilds by hand the state after a stop at byte 120000 of 200000. In both layouts the file must
// end up whole, but only the layout with a stored validator may continue from the partial bytes.
TEST_P(AssetsManagerStoppedUpdateTest, InterruptedAssetTransferIsResumedOnlyWhenProven) {
    std::string big(200000, 'x');
    // A repeating alphabet makes a wrongly joined file visible. 120000 % 26 is 10, so the byte at
    // that offset is 'k'; a full transfer appended there would put 'a' in its place.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    const std::string md5Big = serve("big.bin", big);
    shipApp("1.0", {}, false);
    publish("2.0", {{"big.bin", {md5Big, false}}});
    // What a run killed in the middle of the file leaves: the downloaded
    // manifest as the resume record, the partial file among the waiting ones
    // and (this version's only) the validator of its bytes the server gave.
    const std::string files = stagedFilesFolder(GetParam(), dir + "update/");
    run("mkdir -p '" + files + "'");
    // Copied from the published manifest, so the next manager sees an unfinished 2.0 and resumes
    // it.
    writeFile(dir + "update/project.manifest.temp", readFile(dir + "server/project.manifest"));
    // The name has to be built from the manager's own suffix, or the partial file would not be
    // found.
    const std::string partial = files + "big.bin" + AssetsManagerEx::kStagingSuffix + ".tmp";
    writeFile(partial, big.substr(0, 120000));
    const bool proven = GetParam() == StagedLayout::Current;
    if (proven) {
        // Asks the peer for the headers only and keeps the value of the ETag line. Header lines
        // end in a carriage return and a newline, and both must be trimmed or the stored validator
        // would not equal the one the peer sends.
        std::string etag = assets_manager_test_support::commandOutput(
            "curl -sI --cacert '" + certs + "/ca.pem' '" + base + "big.bin' | sed -n 's/^ETag: //p'");
        while (!etag.empty() && (etag.back() == '\n' || etag.back() == '\r')) etag.pop_back();
        ASSERT_FALSE(etag.empty());
        // The validator lies beside the partial file, under the same name with a further suffix.
        writeFile(partial + mosaic::network::DownloadTask::kValidatorSuffix, etag);
    }
    AssetsManagerEx* m = makeManager();
    m->update();
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UPDATE_INCOMPLETE})) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 200000 characters.
    EXPECT_TRUE(readFile(dir + "update/big.bin") == big);
    // The peer's own record shows how the file was fetched, since the finished file looks the same
    // whether the transfer was resumed or started again.
    const std::string stats = assets_manager_test_support::commandOutput(
        "curl -s --cacert '" + certs + "/ca.pem' '" + peer->url("/stats", "https") + "'");
    // Bytes nothing proves are of this file are not joined to it.
    EXPECT_EQ(stats.find("\"bytes=120000-\"") != std::string::npos, proven) << stats;
    // Expected for both layouts: the earlier folder inside the storage is gone after a completed
    // update.
    EXPECT_FALSE(fileExists(mosaic::extension::StagedUpdate::legacyFolder(dir + "update/")));
}

// A stop after the update was sealed is finished by the next manager made
// on the folder, before it reads its manifest: the shell is not the only one
// that looks.
TEST_P(AssetsManagerStoppedUpdateTest, ASealedUpdateIsFinishedWhenAManagerIsMade) {
    shipApp("1.0", {}, false);
    publish("2.0", {});
    const std::string storage = dir + "update/";
    const std::string files = stagedFilesFolder(GetParam(), storage);
    // Where the records go: beside the files folder in the current layout, in the same folder as
    // the files in the earlier one.
    const std::string sealedAt = GetParam() == StagedLayout::Current
                                     ? mosaic::extension::StagedUpdate::folder(storage)
                                     : mosaic::extension::StagedUpdate::legacyFolder(storage);
    run("mkdir -p '" + files + "scripts' '" + sealedAt + "'");
    // Installed version 1.5 is newer than the shipped 1.0, so without the sealed update the
    // manager would start from 1.5.
    writeFile(storage + "project.manifest", manifest("1.5", {{"old.txt", {"x", false}}}));
    writeFile(storage + "old.txt", "old");
    writeFile(files + "scripts/main.js", "var v = 2;");
    // The removal list names the files the sealed update still has to delete from the storage
    // folder.
    writeFile(sealedAt + "removed.json", "[\"old.txt\"]");
    // Written after main.js, because the digest is read from that file on disk.
    writeFile(sealedAt + "project.manifest", manifest("2.0", {{"scripts/main.js", {md5sum(files + "scripts/main.js"), false}}}));
    // No update() and no pumping follow. The checks below must hold as soon as create returns.
    AssetsManagerEx* m = makeManager();
    EXPECT_EQ(readFile(storage + "scripts/main.js"), "var v = 2;");
    EXPECT_FALSE(fileExists(storage + "old.txt"));
    EXPECT_FALSE(fileExists(mosaic::extension::StagedUpdate::folder(storage)));
    EXPECT_FALSE(fileExists(mosaic::extension::StagedUpdate::legacyFolder(storage)));
    ASSERT_NE(m->getLocalManifest(), nullptr);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "2.0");
}

INSTANTIATE_TEST_SUITE_P(Layouts, AssetsManagerStoppedUpdateTest,
                         mosaic_params::Values(StagedLayout::Current, StagedLayout::Earlier), stagedLayoutName);

// One archive to build and the result expected of it. The entries are passed to the archive tool
// in this order, which matters where a later entry depends on an earlier one.
struct ArchiveCase {
    const char* name;
    std::vector<std::string> entries;
    const char* escapedFile;  // relative to the test folder; must not appear
    const char* refusedEntry;  // named by the failure
};

class AssetsManagerArchiveTest : public AssetsManagerExTest, public ::testing::WithParamInterface<ArchiveCase> {};

// The digest in the manifest belongs to the archive as built, so the download passes its check and
// only the unpacking can fail.
TEST_P(AssetsManagerArchiveTest, HostileArchiveIsRefused) {
    std::string command =
        assets_manager_test_support::makeZipCommand() + " '" + dir + "server/pack.zip'";
    for (const std::string& e : GetParam().entries) command += " '" + e + "'";
    // If the archive tool failed, the case would go on without the archive it is meant to test, so
    // it stops here.
    ASSERT_EQ(run(command), 0);
    const std::string md5Pack = md5sum(dir + "server/pack.zip");
    shipApp("1.0", {}, false);
    publish("2.0", {{"pack.zip", {md5Pack, true}}});
    AssetsManagerEx* m = makeManager();
    m->update();
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UNPACK_FAILED})) << codes();
    EXPECT_EQ(count(Code::UNPACK_FAILED), 1) << codes();
    // An update with a refused archive must not also be reported as done, even though its download
    // succeeded.
    EXPECT_EQ(count(Code::UPDATE_DONE), 0) << codes();
    EXPECT_EQ(m->getState(), AssetsManagerEx::State::FAILED);
    for (const Seen& s : events) {
        if (s.code == Code::UNPACK_FAILED) {
            // A find result of 0 means the message starts with this text. It has to give the
            // archive's path in the waiting folder, not in the storage folder, and the first
            // refused entry.
            EXPECT_EQ(s.message.find("Unable to decompress file " +
                                     mosaic::extension::StagedUpdate::filesFolder(dir + "update/") + "pack.zip: entry \"" +
                                     GetParam().refusedEntry + "\""),
                      0u)
                << s.message;
        }
    }
    if (GetParam().escapedFile[0]) {
        EXPECT_FALSE(fileExists(dir + GetParam().escapedFile));
    }
}

// A package that fails to unpack leaves the previous manifest current, for
// this manager and the next one, and the next update fetches and unpacks it.
TEST_F(AssetsManagerExTest, FailedUnpackIsRetriedByTheNextUpdate) {
    // The ordinary entry comes first, so the archive already holds something that could be
    // unpacked before the refused one is reached.
    ASSERT_EQ(run(assets_manager_test_support::makeZipCommand() + " '" + dir +
                  "server/pack.zip' 'ok.txt=1' '../escaped.txt=x'"),
              0);
    shipApp("1.0", {}, true);
    publish("2.0", {{"pack.zip", {md5sum(dir + "server/pack.zip"), true}}});
    AssetsManagerEx* m = makeManager();
    m->update();
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UNPACK_FAILED})) << codes();
    ASSERT_EQ(count(Code::UNPACK_FAILED), 1) << codes();
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0");
    // No manifest was installed in the storage folder, and this is what makes the next manager
    // start from 1.0 again.
    EXPECT_FALSE(fileExists(dir + "update/project.manifest"));

    // A new manager still starts from 1.0 and is not "already up to date".
    events.clear();
    AssetsManagerEx* again = makeManager();
    EXPECT_EQ(again->getLocalManifest()->getVersion(), "1.0");
    ASSERT_EQ(run(assets_manager_test_support::makeZipCommand() + " '" + dir +
                  "server/pack.zip' 'ok.txt=1' 'sub/' 'sub/two.txt=2'"),
              0);
    // The rebuilt archive has another digest, so the manifest is published again with the version
    // unchanged at 2.0. The update must follow the new digest and not the record left by the first
    // attempt.
    publish("2.0", {{"pack.zip", {md5sum(dir + "server/pack.zip"), true}}});
    again->update();
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UNPACK_FAILED, Code::UPDATE_INCOMPLETE})) << codes();
    // If the failed attempt had been taken for an installed 2.0, this second update would have
    // ended as already current.
    EXPECT_EQ(count(Code::ALREADY_CURRENT), 0) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    EXPECT_EQ(again->getLocalManifest()->getVersion(), "2.0");
    EXPECT_EQ(readFile(dir + "update/ok.txt"), "1");
    EXPECT_EQ(readFile(dir + "update/sub/two.txt"), "2");
    EXPECT_FALSE(fileExists(dir + "update/pack.zip"));
}

// In "nested_parent" the path enters a/ and then goes up twice, ending one level above the unpack
// folder. In "link_entry" the entry out points two levels up and the next entry would be written
// through it, so the refusal has to name out itself.
INSTANTIATE_TEST_SUITE_P(
    Archives, AssetsManagerArchiveTest,
    mosaic_params::Values(ArchiveCase{"parent_step", {"ok.txt=1", "../escaped.txt=x"}, "escaped.txt", "../escaped.txt"},
                      ArchiveCase{"nested_parent", {"a/", "a/../../escaped2.txt=x"}, "escaped2.txt",
                                  "a/../../escaped2.txt"},
                      ArchiveCase{"absolute", {"/tmp/mosaic-absolute-entry.txt=x"}, "",
                                  "/tmp/mosaic-absolute-entry.txt"},
                      ArchiveCase{"link_entry", {"out@../../", "out/escaped3.txt=x"}, "escaped3.txt", "out"}),
    [](const ::testing::TestParamInfo<ArchiveCase>& info) { return info.param.name; });

// Checks that the rule covers the addresses in the shipped manifest itself, before any newer
// version is known.
TEST_F(AssetsManagerExTest, PlainHttpManifestIsRefused) {
    // Written directly, because shipApp always builds its addresses from the https base. Calling
    // url without a scheme gives the plain http address of the same peer.
    writeFile(dir + "app/project.manifest",
              manifest("1.0", {}, peer->url("/files/version.manifest"), peer->url("/files/project.manifest")));
    publish("2.0", {});
    AssetsManagerEx* m = makeManager();
    m->checkUpdate();
    ASSERT_TRUE(waitFor({Code::MANIFEST_DOWNLOAD_FAILED, Code::NEW_VERSION_AVAILABLE}, 5)) << codes();
    EXPECT_EQ(count(Code::MANIFEST_DOWNLOAD_FAILED), 1) << codes();
    // A check that fails goes back to IDLE, unlike a failed asset or archive, which leaves the
    // manager in FAILED.
    EXPECT_EQ(m->getState(), AssetsManagerEx::State::IDLE);
}

// An https peer answering 302 to a plain http peer that serves a newer
// version: the redirect is refused, the update fails as a download, and the
// installed version stays.
TEST_F(AssetsManagerExTest, RedirectToPlainHttpIsRefused) {
    // Serves the same folder without certificates, so a followed redirect would find a complete
    // newer version and the test would notice.
    LoopbackPeer plain(network_test_support::httpPeerArgs(dir + "server"));
    ASSERT_TRUE(plain.ok());
    auto viaRedirect = [&](const std::string& name) {
        // The https peer answers with a redirect to the address given after to=, so the first
        // address is https and only the second is not.
        return peer->url("/redirect?to=" + plain.url("/files/" + name), "https");
    };
    writeFile(dir + "app/project.manifest",
              manifest("1.0", {}, viaRedirect("version.manifest"), viaRedirect("project.manifest")));
    const std::string md5A = serve("a.js", "var a = 2;");
    writeFile(dir + "server/project.manifest", manifest("2.0", {{"a.js", {md5A, false}}}, "", "", plain.url("/files/")));
    writeFile(dir + "server/version.manifest", manifest("2.0", {}));
    AssetsManagerEx* m = makeManager();
    m->update();
    // The success codes are in the list so that a followed redirect ends the wait and fails the
    // counts below.
    ASSERT_TRUE(waitFor({Code::MANIFEST_DOWNLOAD_FAILED, Code::UPDATE_DONE, Code::UPDATE_INCOMPLETE}, 15)) << codes();
    EXPECT_EQ(count(Code::MANIFEST_DOWNLOAD_FAILED), 1) << codes();
    EXPECT_EQ(count(Code::NEW_VERSION_AVAILABLE), 0) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 0) << codes();
    ASSERT_NE(m->getLocalManifest(), nullptr);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0");
    EXPECT_FALSE(fileExists(dir + "update/a.js"));
    // The plain peer never saw a request for the files.
    const std::string stats = assets_manager_test_support::commandOutput("curl -s '" + plain.url("/stats") + "'");
    // Makes sure that the statistics really came back; an empty answer would pass the next check
    // without proving anything.
    EXPECT_NE(stats.find("\"requests\""), std::string::npos) << stats;
    EXPECT_EQ(stats.find("/files/"), std::string::npos) << stats;
}

TEST_F(AssetsManagerExTest, PlainHttpPackageIsRefused) {
    shipApp("1.0", {}, false);
    // The manifest comes over https and is well formed. Only its package address is plain http, so
    // the refusal has to come at the asset download.
    writeFile(dir + "server/project.manifest", manifest("2.0", {{"a", {"1", false}}}, "", "", peer->url("/files/")));
    AssetsManagerEx* m = makeManager();
    m->update();
    ASSERT_TRUE(waitFor({Code::ASSET_DOWNLOAD_FAILED, Code::MANIFEST_PARSE_FAILED, Code::UPDATE_DONE,
                         Code::UPDATE_INCOMPLETE}))
        << codes();
    // The download that would use it fails, naming the URL and the reason.
    EXPECT_EQ(count(Code::MANIFEST_PARSE_FAILED), 0) << codes();
    // The manifest lists one asset, so one failure is expected.
    ASSERT_EQ(count(Code::ASSET_DOWNLOAD_FAILED), 1) << codes();
    for (const Seen& seen : events) {
        if (seen.code != Code::ASSET_DOWNLOAD_FAILED) continue;
        EXPECT_NE(seen.message.find(peer->url("/files/")), std::string::npos) << seen.message;
        EXPECT_NE(seen.message.find("not https"), std::string::npos) << seen.message;
    }
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 0) << codes();
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0");
}

// A manifest that does not parse is reported with what it was; the update
// stops before anything is fetched.
TEST_F(AssetsManagerExTest, UnreadableRemoteManifestSaysWhichOne) {
    shipApp("1.0", {}, false);
    // Cut off after the opening brace of the assets: the version could be read, but the text is
    // not valid JSON.
    writeFile(dir + "server/project.manifest", "{\"version\": \"2.0\", \"assets\": {");
    AssetsManagerEx* m = makeManager();
    m->update();
    ASSERT_TRUE(waitFor({Code::MANIFEST_PARSE_FAILED, Code::UPDATE_DONE, Code::UPDATE_INCOMPLETE})) << codes();
    ASSERT_EQ(count(Code::MANIFEST_PARSE_FAILED), 1) << codes();
    for (const Seen& s : events) {
        if (s.code == Code::MANIFEST_PARSE_FAILED) {
            // The full address is expected in the message, so a reader can tell a bad remote
            // manifest from a bad local one.
            EXPECT_NE(s.message.find(base + "project.manifest"), std::string::npos) << s.message;
        }
    }
    EXPECT_EQ(m->getState(), AssetsManagerEx::State::IDLE);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0");
}

TEST_F(AssetsManagerExTest, MissingShippedManifestIsReportedEveryTime) {
    mosaic::FileUtils::getInstance()->purgeCachedEntries();
    // Built here because makeManager always names app/project.manifest, and this case needs a path
    // where no manifest exists.
    auto* m = AssetsManagerEx::create(dir + "app/none.manifest", dir + "update");
    m->retain();
    managers.push_back(m);
    auto* l = EventListenerAssetsManagerEx::create(m, [this](EventAssetsManagerEx* e) {
        events.push_back({e->getEventCode(), "", ""});
    });
    mosaic::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    listeners.push_back(l);
    m->checkUpdate();
    m->update();
    // One answer per call, both given before the calls return, since nothing pumps the loop in
    // between.
    EXPECT_EQ(count(Code::LOCAL_MANIFEST_MISSING), 2) << codes();
}

// The last parts are 10 and 2, so as numbers the cached version is newer. Compared as text,
// "1.0.10" would come before "1.0.2" and the cached one would be lost.
TEST_F(AssetsManagerExTest, NewerCachedVersionIsKeptNumerically) {
    shipApp("1.0.2", {}, false);
    writeFile(dir + "update/project.manifest", manifest("1.0.10", {}));
    writeFile(dir + "update/keep.txt", "k");
    AssetsManagerEx* m = makeManager();
    ASSERT_NE(m->getLocalManifest(), nullptr);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0.10");
    // No manifest lists this file, so its survival shows that the storage folder was not cleared.
    EXPECT_TRUE(fileExists(dir + "update/keep.txt"));
}

// The reverse of the case above: 9 is less than 10 as a number, though "1.0.9" sorts after
// "1.0.10" as text.
TEST_F(AssetsManagerExTest, OlderCachedVersionIsDropped) {
    shipApp("1.0.10", {}, false);
    writeFile(dir + "update/project.manifest", manifest("1.0.9", {}));
    writeFile(dir + "update/stale.txt", "s");
    AssetsManagerEx* m = makeManager();
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0.10");
    // The file is not listed anywhere, so its loss shows that the storage folder is emptied, not
    // only the files the old manifest names.
    EXPECT_FALSE(fileExists(dir + "update/stale.txt"));
}

TEST_F(AssetsManagerExTest, FailedManifestSwapIsNotReportedAsDone) {
    const std::string md5A = serve("a.js", "a");
    shipApp("1.0", {}, false);
    publish("2.0", {{"a.js", {md5A, false}}});
    // A folder in the way makes the rename fail.
    run("mkdir -p '" + dir + "update/project.manifest/blocker'");
    AssetsManagerEx* m = makeManager();
    m->update();
    // The only asset arrives intact, so nothing but the last step, putting the new manifest in
    // place, can fail.
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UPDATE_INCOMPLETE})) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 0) << codes();
    EXPECT_EQ(m->getState(), AssetsManagerEx::State::FAILED);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "1.0");
}

TEST_F(AssetsManagerExTest, OwnerMayReleaseTheManagerDuringUnpacking) {
    run(assets_manager_test_support::makeZipCommand() + " '" + dir + "server/pack.zip' 'x.txt=x'");
    const std::string md5Pack = md5sum(dir + "server/pack.zip");
    shipApp("1.0", {}, false);
    publish("2.0", {{"pack.zip", {md5Pack, true}}});
    AssetsManagerEx* m = makeManager();
    m->update();
    // CURRENT is accepted too, because a small archive may be unpacked between two looks at the
    // state.
    ASSERT_TRUE(pumpUntil([&] { return m->getState() == AssetsManagerEx::State::UNPACKING ||
                                       m->getState() == AssetsManagerEx::State::CURRENT; }))
        << codes();
    // Drop the test's hold now: the pending unpack keeps the manager alive.
    managers.clear();
    // The vector was emptied first so that TearDown does not release this manager again. From here
    // on m must not be used; the rest is read from the events and the disk.
    m->release();
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UNPACK_FAILED})) << codes();
    EXPECT_EQ(readFile(dir + "update/x.txt"), "x");
}

// The script host, restarted after an update, runs the updated script; a
// rejected download leaves the shipped one in charge.
class AssetsManagerScriptTest : public AssetsManagerExTest, public ::testing::WithParamInterface<bool> {
protected:
    // Starts the script host from nothing, runs main.js as the current search paths find it, and
    // returns the value the script left in globalThis.which. The two texts in angle brackets tell
    // a host that did not start from a script whose result could not be read.
    std::string runMain() {
        mosaic::FileUtils* fu = mosaic::FileUtils::getInstance();
        fu->purgeCachedEntries();
        mosaic::ScriptingCore* core = mosaic::ScriptingCore::getInstance();
        // Clears what an earlier run left behind, so that a value set by the previous main.js
        // cannot be read as the result of this one. The registration has to follow the cleanup and
        // come before the start.
        core->cleanup();
        core->initRegister();
        core->start();
        if (!core->isRunning()) return "<no host>";
        core->runScript("main.js");
        std::string out = "<no result>";
        {
            // The roots must go before the context does.
            JS::RootedValue v(core->getGlobalContext());
            // String() turns an unset value into "undefined", so a main.js that never ran shows up
            // as that text in the failed comparison.
            if (core->evalString("String(globalThis.which)", &v) && v.isString()) {
                JS::RootedString str(core->getGlobalContext(), v.toString());
                JS::UniqueChars chars = JS_EncodeStringToUTF8(core->getGlobalContext(), str);
                // The encoding gives null when it fails, and a std::string must not be built from
                // null.
                out = chars ? chars.get() : "";
            }
        }
        core->cleanup();
        // Leaves the core registered again after the cleanup, ready for the next start.
        core->initRegister();
        return out;
    }
};

// The published digest always belongs to the good script; only the served text depends on the
// parameter. With false the check must fail and the restart must run the shipped script.
TEST_P(AssetsManagerScriptTest, RestartedHostRunsOnlyVerifiedScripts) {
    const bool intact = GetParam();
    mosaic::FileUtils* fu = mosaic::FileUtils::getInstance();
    run("mkdir -p '" + dir + "app/script'");
    writeFile(dir + "app/script/jsb_prepare.js", "var prepared = true;");
    writeFile(dir + "app/main.js", "globalThis.which = 'shipped';");
    fu->setDefaultResourceRootPath(dir + "app/");
    fu->setSearchPaths({dir + "app/"});
    mosaic::ScriptEngineManager::getInstance()->setScriptEngine(mosaic::ScriptingCore::getInstance());
    // Run before any update, to show that the shipped script works and that a later change comes
    // from the update.
    EXPECT_EQ(runMain(), "shipped");

    writeFile(dir + "good.js", "globalThis.which = 'updated';");
    const std::string md5 = md5sum(dir + "good.js");
    serve("main.js", intact ? "globalThis.which = 'updated';" : "globalThis.which = 'tampered';");
    shipApp("1.0", {}, false);
    publish("2.0", {{"main.js", {md5, false}}});
    AssetsManagerEx* m = makeManager();
    m->update();
    ASSERT_TRUE(waitFor({Code::UPDATE_DONE, Code::UPDATE_INCOMPLETE})) << codes();
    EXPECT_EQ(count(intact ? Code::UPDATE_DONE : Code::UPDATE_INCOMPLETE), 1) << codes();
    // Only a completed update puts its folder first.
    EXPECT_EQ(fu->getSearchPaths().front().find(dir + "update/") == 0, intact);
    // main.js lies in update/ itself and not in update/scripts/, so the value "updated" also needs
    // the storage folder among the search paths.
    EXPECT_EQ(runMain(), intact ? "updated" : "shipped");
}

INSTANTIATE_TEST_SUITE_P(Downloads, AssetsManagerScriptTest, mosaic_params::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "intact" : "tampered"; });

// Managers of a manifest that is not there: their checks answer at once.
AssetsManagerEx* makeManifestlessManager() {
    // The folder is never created. The returned manager is not retained here, so a caller that
    // pumps the loop while using it has to retain it.
    const std::string storage =
        network_test_support::scratchRoot() + "/listener-" + std::to_string(getpid()) + "/";
    return AssetsManagerEx::create(storage + "nowhere/project.manifest", storage + "update");
}

TEST(EventListenerAssetsManagerExTest, EachListenerHearsOnlyItsManager) {
    auto* dispatcher = mosaic::Director::getInstance()->getEventDispatcher();
    dispatcher->setEnabled(true);
    AssetsManagerEx* one = makeManifestlessManager();
    AssetsManagerEx* two = makeManifestlessManager();
    ASSERT_TRUE(one && two);
    int heardOne = 0, heardTwo = 0, heardClone = 0;
    // The callbacks capture local counters by reference, so these listeners must be removed before
    // the test returns.
    auto* l1 = EventListenerAssetsManagerEx::create(one, [&](EventAssetsManagerEx* e) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getAssetsManagerEx(), one);
        ++heardOne;
    });
    auto* l2 = EventListenerAssetsManagerEx::create(two, [&](EventAssetsManagerEx*) { ++heardTwo; });
    // The clone is only compared with its source and never added to the dispatcher. The counter
    // heardClone belongs to l3, a second listener on the same manager.
    auto* cloned = l1->clone();
    ASSERT_NE(cloned, nullptr);
    auto* l3 = EventListenerAssetsManagerEx::create(one, [&](EventAssetsManagerEx*) { ++heardClone; });
    dispatcher->addEventListenerWithFixedPriority(l1, 1);
    dispatcher->addEventListenerWithFixedPriority(l2, 1);
    dispatcher->addEventListenerWithFixedPriority(l3, 1);
    // The event lives on the stack and is dispatched directly. Its listener id selects who hears
    // it, so no check or update has to run.
    EventAssetsManagerEx e1(EventListenerAssetsManagerEx::listenerIdFor(one), one, Code::PROGRESS);
    dispatcher->dispatchEvent(&e1);
    EventAssetsManagerEx e2(EventListenerAssetsManagerEx::listenerIdFor(two), two, Code::PROGRESS);
    dispatcher->dispatchEvent(&e2);
    // Sent twice so that the two managers have different totals, 1 and 2, and a mix-up would show.
    dispatcher->dispatchEvent(&e2);
    EXPECT_EQ(heardOne, 1);
    EXPECT_EQ(heardTwo, 2);
    EXPECT_EQ(heardClone, 1);
    EXPECT_EQ(cloned->getListenerID(), l1->getListenerID());
    // The name the manager sends under must equal the id its listeners wait for, or nothing would
    // arrive.
    EXPECT_EQ(one->getEventName(), l1->getListenerID());
    EXPECT_TRUE(cloned->checkAvailable());
    auto* noManager = EventListenerAssetsManagerEx::create(nullptr, [](EventAssetsManagerEx*) {});
    auto* noCallback = EventListenerAssetsManagerEx::create(one, nullptr);
    // A listener needs both a manager and a callback to be available; each of the two is left out
    // once.
    EXPECT_FALSE(noManager->checkAvailable());
    EXPECT_FALSE(noCallback->checkAvailable());
    for (auto* l : {l1, l2, l3}) dispatcher->removeEventListener(l);
}

// The allocator hands a released manager's memory to the next one it makes
// (two managers built one after another in one storage, as it does): the
// first one's listener, kept by the game, hears nothing of the second, and
// a copy of that listener made after the release neither.
TEST(EventListenerAssetsManagerExTest, AManagerMadeWhereAReleasedOneLivedIsNotHeardByItsListeners) {
    auto* dispatcher = mosaic::Director::getInstance()->getEventDispatcher();
    dispatcher->setEnabled(true);
    const std::string storage =
        network_test_support::scratchRoot() + "/reuse-" + std::to_string(getpid()) + "/";
    const std::string manifest = storage + "nowhere/project.manifest";
    // The manager's own sends autorelease it; the pool lets go before the
    // storage is used again.
    auto drainPool = [] { mosaic::PoolManager::getInstance()->getCurrentPool()->clear(); };
    // Holds one manager at a time. Placement new puts each at the same address, so the destructors
    // are called by hand and only the bytes belong to this pointer.
    std::unique_ptr<unsigned char[]> memory(new unsigned char[sizeof(AssetsManagerEx)]);
    drainPool();

    auto* first = new (memory.get()) AssetsManagerEx(manifest, storage + "first");
    std::vector<std::string> heardByFirst, heardBySecond;
    auto* stale = EventListenerAssetsManagerEx::create(
        first, [&](EventAssetsManagerEx* e) { heardByFirst.push_back(e->getEventName()); });
    // An extra reference, so the listener outlives the first manager and can still be cloned
    // afterwards. It is given back on the last line.
    stale->retain();
    dispatcher->addEventListenerWithFixedPriority(stale, 1);
    first->checkUpdate();
    ASSERT_EQ(heardByFirst.size(), 1u) << "the first manager's listener did not hear it";
    // The pool has to let go of the manager while it still exists. Clearing the pool after the
    // destructor would touch an object that is gone.
    drainPool();
    first->~AssetsManagerEx();

    auto* second = new (memory.get()) AssetsManagerEx(manifest, storage + "second");
    // The whole case depends on the shared address, so it is checked before anything is concluded
    // from it.
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    // Cloned only now, when the stored address already belongs to the second manager; the copy
    // must keep to the first one all the same.
    auto* copy = stale->clone();
    dispatcher->addEventListenerWithFixedPriority(copy, 1);
    auto* fresh = EventListenerAssetsManagerEx::create(
        second, [&](EventAssetsManagerEx* e) { heardBySecond.push_back(e->getEventName()); });
    dispatcher->addEventListenerWithFixedPriority(fresh, 1);
    second->checkUpdate();
    // Exactly one event, under the second manager's own name: its own listener works while the
    // stale one and the copy stay silent.
    EXPECT_EQ(heardBySecond, std::vector<std::string>{second->getEventName()});
    EXPECT_EQ(heardByFirst.size(), 1u)
        << "a released manager's listener heard the manager made in its place";
    // The name must differ between the managers even though the address does not, so it cannot be
    // derived from the address alone.
    EXPECT_NE(second->getEventName(), heardByFirst.front());
    drainPool();
    second->~AssetsManagerEx();
    // The callbacks refer to local vectors, so the listeners leave the dispatcher before those are
    // destroyed.
    for (auto* l : {stale, copy, fresh}) dispatcher->removeEventListener(l);
    stale->release();
}

namespace callbacks {

// Where a game calls update() from while a check or an update runs: from
// every event of one code its listener hears, or from a timer every frame.
struct CallbackCase {
    int code;  // the event code whose every event calls update(); -1 none
    bool timer;
};

// Taken as the highest event code. An enumerator added after UNPACK_FAILED would get no case until
// this constant follows it.
constexpr int kLastCode = static_cast<int>(Code::UNPACK_FAILED);

// Gives one case per code from 0 to kLastCode plus one for the timer, so kLastCode + 2 in all. The
// timer case has code -1, which equals no event.
std::vector<CallbackCase> callbackCases() {
    std::vector<CallbackCase> cases;
    for (int code = 0; code <= kLastCode; ++code) cases.push_back({code, false});
    cases.push_back({-1, true});
    return cases;
}

// The timer has a name of its own, since the minus sign of its code is not allowed in a test name.
std::string callbackCaseName(const ::testing::TestParamInfo<CallbackCase>& info) {
    return info.param.timer ? std::string("timer") : "event_" + std::to_string(info.param.code);
}

struct SeenPercent {
    float percent;
    float byFile;
};

class AssetsManagerCallbackTest : public AssetsManagerExTest, public ::testing::WithParamInterface<CallbackCase> {
protected:
    // The timer calls update() through a plain pointer, and the base class releases the managers
    // and then pumps the loop. It therefore has to be stopped first.
    void TearDown() override {
        mosaic::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
        AssetsManagerExTest::TearDown();
    }
    // A manager whose listener records every event, takes the usual second
    // step (update() on NEW_VERSION_AVAILABLE) and calls update() again on
    // every event of the case's code, while `hookBudget` allows (negative:
    // always).
    AssetsManagerEx* makeHookedManager(const std::string& shipped, const std::string& storage) {
        // Does the same steps as makeManager but takes both paths, because the test below also
        // needs a manager without a manifest.
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        auto* m = AssetsManagerEx::create(shipped, storage);
        m->retain();
        managers.push_back(m);
        auto* l = EventListenerAssetsManagerEx::create(m, [this, m](EventAssetsManagerEx* e) {
            const Code code = e->getEventCode();
            // Recorded before any call to update(), which may send further events from inside this
            // callback; the list then keeps the order in which they were sent.
            events.push_back({code, e->getAssetId(), e->getMessage()});
            if (code == Code::UPDATE_DONE) percentsAtDone.push_back({e->getPercent(), e->getPercentByFile()});
            // In the case whose code is NEW_VERSION_AVAILABLE the hook below calls update() as
            // well, so one event leads to two calls in a row.
            if (code == Code::NEW_VERSION_AVAILABLE) m->update();
            if (!GetParam().timer && static_cast<int>(code) == GetParam().code && hookBudget != 0) {
                // Lowered before the call, because update() can enter this callback again before
                // it returns.
                if (hookBudget > 0) --hookBudget;
                ++hookCalls;
                m->update();
            }
        });
        mosaic::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
        listeners.push_back(l);
        return m;
    }
    // How often the peer was asked for a path.
    int requestsFor(const std::string& path) {
        const std::string stats = assets_manager_test_support::commandOutput(
            "curl -s --cacert '" + certs + "/ca.pem' '" + peer->url("/stats", "https") + "'");
        int n = 0;
        // The quotes are part of the search text, so a longer path that merely contains this one
        // is not counted.
        const std::string needle = "\"" + path + "\"";
        for (size_t at = stats.find(needle); at != std::string::npos; at = stats.find(needle, at + 1)) ++n;
        return n;
    }
    int messagesStartingWith(const std::string& text) const {
        int n = 0;
        for (const Seen& s : events) n += s.message.rfind(text, 0) == 0;
        // rfind with position 0 looks only at the start of the message, and each match adds 1.
        return n;
    }
    // Pumps until one more of the ends arrives than there were.
    bool waitForAnother(std::initializer_list<Code> ends, double seconds = 20) {
        auto total = [&] {
            int n = 0;
            for (Code c : ends) n += count(c);
            return n;
        };
        // The total at entry is the mark to pass, so the recorded events need not be cleared. An
        // end that arrived before this call does not count.
        const int before = total();
        return pumpUntil([&] { return total() > before; }, seconds);
    }

    // A negative budget never reaches 0 and so never stops the hook.
    int hookBudget = -1;
    // Counts over the whole test, so the last check can tell whether the hook ran at all.
    int hookCalls = 0;
    std::vector<SeenPercent> percentsAtDone;
};

// The usual two steps (checkUpdate, then update() on NEW_VERSION_AVAILABLE)
// against a peer whose manifest is missing at first and cut short the second
// time, and which cuts one asset off once; the game retries with update()
// after each failure. Whatever else calls update() on the way, the update
// lands once: each step once, 100 % at the end, and after UPDATE_DONE only
// the answers of later calls.
TEST_P(AssetsManagerCallbackTest, UpdateCalledFromAnywhereLandsOnce) {
    const CallbackCase c = GetParam();

    // No shipped manifest: each call is answered once, also when the
    // listener calls again from that answer.
    AssetsManagerEx* missing = makeHookedManager(dir + "app/none.manifest", dir + "none");
    missing->checkUpdate();
    // In the case that hooks this very code, the callback has already called update() again by
    // now. That nested call must add no event.
    EXPECT_EQ(count(Code::LOCAL_MANIFEST_MISSING), 1) << codes();
    missing->update();
    EXPECT_EQ(count(Code::LOCAL_MANIFEST_MISSING), 2) << codes();
    EXPECT_EQ(events.size(), 2u) << codes();
    events.clear();

    // The path tells the peer how to answer: the first request finds nothing, the second gets half
    // the manifest, later ones get all of it.
    const std::string manifestPath = "/as/missing1,half2/project.manifest";
    // Only the first transfer of b.txt is cut off; a.js and pack.zip come through this address
    // untouched.
    const std::string package = peer->url("/as/cut1@b.txt/", "https");
    const std::string md5A = serve("a.js", "var a = 2;");
    const std::string md5B = serve("b.txt", std::string(50000, 'b'));
    run(assets_manager_test_support::makeZipCommand() + " '" + dir +
        "server/pack.zip' 'sub/c.txt=inside'");
    const std::string md5Pack = md5sum(dir + "server/pack.zip");
    writeFile(dir + "app/project.manifest",
              manifest("1.0", {}, base + "version.manifest", peer->url(manifestPath, "https")));
    // The package address is the one that cuts b.txt, while the manifest addresses inside are the
    // ordinary ones for later versions.
    writeFile(dir + "server/project.manifest",
              manifest("2.0", {{"a.js", {md5A, false}}, {"b.txt", {md5B, false}}, {"pack.zip", {md5Pack, true}}},
                       base + "version.manifest", base + "project.manifest", package));
    writeFile(dir + "server/version.manifest", manifest("2.0", {}));

    AssetsManagerEx* m = makeHookedManager(dir + "app/project.manifest", dir + "update");
    if (c.timer) {
        // An interval of 0 calls the function every frame. Using the fixture as target lets
        // unscheduleAllForTarget(this) stop it.
        mosaic::Director::getInstance()->getScheduler()->schedule([m](float) { m->update(); }, this, 0, false,
                                                                    "update every frame");
    }
    m->checkUpdate();
    const std::initializer_list<Code> ends = {Code::MANIFEST_DOWNLOAD_FAILED, Code::MANIFEST_PARSE_FAILED,
                                              Code::UPDATE_INCOMPLETE, Code::UNPACK_FAILED, Code::UPDATE_DONE};
    // Three failures are planned: the absent manifest, the half manifest and the cut asset. The
    // fourth wait should therefore see UPDATE_DONE, and 6 is only an upper limit.
    for (int attempt = 0; attempt < 6 && count(Code::UPDATE_DONE) == 0; ++attempt) {
        ASSERT_TRUE(waitForAnother(ends)) << codes();
        if (count(Code::UPDATE_DONE) == 0) m->update();
    }
    ASSERT_EQ(count(Code::UPDATE_DONE), 1) << codes();
    EXPECT_EQ(count(Code::MANIFEST_DOWNLOAD_FAILED), 1) << codes();
    EXPECT_EQ(count(Code::MANIFEST_PARSE_FAILED), 1) << codes();
    EXPECT_EQ(count(Code::UPDATE_INCOMPLETE), 1) << codes();
    EXPECT_EQ(count(Code::ASSET_DOWNLOAD_FAILED), 1) << codes();
    EXPECT_EQ(count(Code::UNPACK_FAILED), 0) << codes();
    // One from the version file and one from the manifest per check that
    // reached it: the version file alone, twice, then both.
    EXPECT_EQ(count(Code::NEW_VERSION_AVAILABLE), 4) << codes();
    // a.js and pack.zip arrive in the first download and b.txt in the resumed one, which makes 3
    // without repeats.
    EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 3) << codes();
    EXPECT_EQ(messagesStartingWith("Start to update 3 files"), 1) << codes();
    EXPECT_EQ(messagesStartingWith("Resuming from previous unfinished update, 1 files"), 1) << codes();
    ASSERT_EQ(percentsAtDone.size(), 1u);
    EXPECT_EQ(percentsAtDone[0].percent, 100.0f);
    EXPECT_EQ(percentsAtDone[0].byFile, 100.0f);
    // One request each for the absent, the half and the whole manifest. A fourth would mean that
    // one of the extra update() calls started a check of its own.
    EXPECT_EQ(requestsFor(manifestPath), 3);
    // The asset download ran twice, but a.js was already recorded as arrived and must not be asked
    // for again.
    EXPECT_EQ(requestsFor("/as/cut1@b.txt/a.js"), 1);
    EXPECT_EQ(m->getState(), AssetsManagerEx::State::CURRENT);
    ASSERT_NE(m->getLocalManifest(), nullptr);
    EXPECT_EQ(m->getLocalManifest()->getVersion(), "2.0");
    EXPECT_EQ(readFile(dir + "update/a.js"), "var a = 2;");
    EXPECT_EQ(readFile(dir + "update/b.txt"), std::string(50000, 'b'));
    EXPECT_EQ(readFile(dir + "update/sub/c.txt"), "inside");
    EXPECT_FALSE(fileExists(mosaic::extension::StagedUpdate::folder(dir + "update/")));

    // After UPDATE_DONE: nothing more, then a later check's one answer.
    const size_t done = events.size();
    // In the timer case update() is still called every frame during this time, and in the CURRENT
    // state it must send nothing.
    network_test_support::pumpFor(0.15);
    EXPECT_EQ(events.size(), done) << codes();
    m->checkUpdate();
    // Checked right after the call, without pumping. In the case that hooks ALREADY_CURRENT, the
    // nested update() must add nothing either.
    ASSERT_EQ(events.size(), done + 1) << codes();
    EXPECT_EQ(events.back().code, Code::ALREADY_CURRENT) << codes();
    mosaic::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);

    // A later version whose archive cannot unpack, found by the next start:
    // one UNPACK_FAILED per attempt (a listener that retries from it, twice,
    // makes two more), and the installed version stays.
    run(assets_manager_test_support::makeZipCommand() + " '" + dir +
        "server/bad.zip' 'ok.txt=1' '../escaped.txt=x'");
    // The three known assets keep their digests, so bad.zip is the only one left to fetch.
    writeFile(dir + "server/project.manifest",
              manifest("3.0", {{"a.js", {md5A, false}}, {"b.txt", {md5B, false}}, {"pack.zip", {md5Pack, true}},
                               {"bad.zip", {md5sum(dir + "server/bad.zip"), true}}},
                       base + "version.manifest", base + "project.manifest", base));
    writeFile(dir + "server/version.manifest", manifest("3.0", {}));
    events.clear();
    // Without a limit the case that hooks UNPACK_FAILED would retry for ever, since the archive
    // never gets better.
    hookBudget = 2;
    // In that case the first failure lowers the budget from 2 to 1, the second from 1 to 0, and
    // the third makes no call, giving 1 + 2 = 3 failures. In the other cases one is expected.
    const int retries = c.code == static_cast<int>(Code::UNPACK_FAILED) ? 2 : 0;
    AssetsManagerEx* next = makeHookedManager(dir + "app/project.manifest", dir + "update");
    next->update();
    ASSERT_TRUE(pumpUntil([&] { return count(Code::UNPACK_FAILED) == 1 + retries; })) << codes();
    // Gives an unwanted further attempt the time to show itself before the exact count is checked.
    network_test_support::pumpFor(0.1);
    EXPECT_EQ(count(Code::UNPACK_FAILED), 1 + retries) << codes();
    // Each retry resumes the recorded update with bad.zip as its one open file, while the first
    // attempt starts without a record.
    EXPECT_EQ(messagesStartingWith("Resuming from previous unfinished update, 1 files"), retries) << codes();
    EXPECT_EQ(count(Code::UPDATE_DONE), 0) << codes();
    EXPECT_EQ(next->getState(), AssetsManagerEx::State::FAILED);
    EXPECT_EQ(next->getLocalManifest()->getVersion(), "2.0");
    // Each case met its event somewhere on the way.
    if (c.code >= 0) {
        // A case whose event never occurred would pass without testing anything, so at least one
        // hooked call is required.
        EXPECT_GT(hookCalls, 0) << "no event " << c.code;
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, AssetsManagerCallbackTest, mosaic_params::ValuesIn(callbackCases()), callbackCaseName);

}  // namespace callbacks

}  // namespace assets_manager_test
