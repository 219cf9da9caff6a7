// Hot updates from 1.0.0 to 1.0.1 against a server that misbehaves the way
// real ones do. Every case checks the events, what is on disk, and that the
// next start runs a version it has in full.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AssetsManagerTestSupport.h"
#include "NetworkTestPeer.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/network/NetworkTls.h"
#include "engine/platform/FileUtils.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"
#include "extensions/assets-manager/StagedUpdate.h"

namespace hot_update_cases_test {

using mosaic::extension::AssetsManagerEx;
using mosaic::extension::EventAssetsManagerEx;
using mosaic::extension::EventListenerAssetsManagerEx;
using mosaic::extension::Manifest;
using mosaic::extension::StagedUpdate;
using Code = EventAssetsManagerEx::EventCode;
using network_test_support::LoopbackPeer;

using assets_manager_test_support::readFile;
bool exists(const std::string& path) { return assets_manager_test_support::fileExists(path); }
void writeFile(const std::string& path, const std::string& text) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary) << text;
}
std::string md5Of(const std::string& text) {
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/md5-" + std::to_string(getpid());
    writeFile(path, text);
    const std::string sum = AssetsManagerEx::fileMd5(path);
    unlink(path.c_str());
    return sum;
}

// One file of a version: its text, or a zip made of entries.
struct File {
    std::string text;
    std::vector<std::string> zipEntries;  // make_zip.py arguments; empty: plain
    int64_t declaredSize = 0;
};

struct UpdateCase {
    const char* name;
    // Extra files of 1.0.1 beside the common ones (main.js, pic.png,
    // sub/level.json; old.txt removed), by manifest path.
    std::map<std::string, File> extra;
    const char* modes;         // how the server sends the extra files ("" plain)
    const char* remoteVersion;
    int64_t ceiling;           // the manager's size ceiling; 0 the default
    // The first run.
    Code firstEnd;
    const char* failedAsset;   // "" none
    const char* failureText;   // in the failed asset's message
    // A second start against the same server.
    Code secondEnd;
    bool expectRange;          // the second run asked for a range
};

class HotUpdateCasesTest : public ::testing::TestWithParam<UpdateCase> {
protected:
    static void SetUpTestSuite() {
        root = network_test_support::scratchRoot() + "/hotupdate-" + std::to_string(getpid()) + "/";
        std::system(("rm -rf '" + root + "' && mkdir -p '" + root + "'").c_str());
        const std::string certs = network_test_support::testCertificates();
        ASSERT_FALSE(certs.empty());
        ca = certs + "/ca.pem";
        peer = new LoopbackPeer(network_test_support::httpPeerArgs(root, certs));
    }
    static void TearDownTestSuite() {
        delete peer;
        peer = nullptr;
        std::system(("rm -rf '" + root + "'").c_str());
    }

    void SetUp() override {
        ASSERT_TRUE(peer && peer->ok());
        mosaic::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        mosaic::network::NetworkTls::setExtraCaFile(ca);
        savedPaths = mosaic::FileUtils::getInstance()->getSearchPaths();
        const UpdateCase& c = GetParam();
        dir = root + c.name + "/";
        app = dir + "app/";
        update = dir + "update/";
        const std::string base = peer->url("/files/" + std::string(c.name) + "/server/", "https");
        std::string package = base;
        if (c.modes[0]) package = peer->url("/as/" + std::string(c.modes) + "/" + c.name + "/server/", "https");

        // 1.0.0 as shipped.
        const std::map<std::string, File> shipped = {
            {"main.js", {"var version = '1.0.0';", {}, 0}},
            {"pic.png", {"picture one", {}, 0}},
            {"old.txt", {"dropped by 1.0.1", {}, 0}}};
        for (const auto& [path, file] : shipped) writeFile(app + path, file.text);
        writeFile(app + "project.manifest", manifestText("1.0.0", shipped, base, ""));

        std::map<std::string, File> next = {{"main.js", {"var version = '1.0.1';", {}, 0}},
                                            {"pic.png", {"picture two", {}, 0}},
                                            {"sub/level.json", {"{\"level\": 2}", {}, 0}}};
        for (const auto& [path, file] : c.extra) next[path] = file;
        for (const auto& [path, file] : next) {
            if (file.zipEntries.empty()) {
                writeFile(dir + "server/" + path, file.text);
                continue;
            }
            std::string command =
                assets_manager_test_support::makeZipCommand() + " '" + dir + "server/" + path + "'";
            for (const std::string& e : file.zipEntries) command += " '" + e + "'";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
        writeFile(dir + "server/project.manifest", manifestText(c.remoteVersion, next, base, package));
        writeFile(dir + "server/version.manifest", "{\"version\": \"" + std::string(c.remoteVersion) + "\"}");
    }
    void TearDown() override {
        dropManager();
        network_test_support::pumpFor(0.02);
        mosaic::network::NetworkTls::setExtraCaFile("");
        mosaic::FileUtils::getInstance()->setSearchPaths(savedPaths);
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
    }

    std::string manifestText(const std::string& version, const std::map<std::string, File>& files,
                             const std::string& base, const std::string& package) {
        std::string text = "{\"version\": \"" + version + "\", \"remoteManifestUrl\": \"" + base +
                           "project.manifest\", \"remoteVersionUrl\": \"" + base + "version.manifest\"";
        if (!package.empty()) text += ", \"packageUrl\": \"" + package + "\"";
        text += ", \"assets\": {";
        bool first = true;
        for (const auto& [path, file] : files) {
            const std::string md5 = file.zipEntries.empty() ? md5Of(file.text)
                                                            : AssetsManagerEx::fileMd5(dir + "server/" + path);
            text += std::string(first ? "" : ", ") + "\"" + path + "\": {\"md5\": \"" + md5 + "\"";
            if (!file.zipEntries.empty()) text += ", \"compressed\": true";
            if (file.declaredSize > 0) text += ", \"size\": " + std::to_string(file.declaredSize);
            text += "}";
            first = false;
        }
        return text + "}}";
    }

    // Runs one manager's update to its end; false when it never ended.
    bool runUpdate(int64_t ceiling) {
        dropManager();
        events.clear();
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        manager = AssetsManagerEx::create(app + "project.manifest", update);
        manager->retain();
        if (ceiling > 0) manager->setMaxAssetBytes(ceiling);
        listener = EventListenerAssetsManagerEx::create(manager, [this](EventAssetsManagerEx* e) {
            events.push_back({e->getEventCode(), e->getAssetId(), e->getMessage()});
        });
        mosaic::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        manager->update();
        return network_test_support::pumpUntil([&] { return ended() != Code::PROGRESS; }, 30);
    }
    void dropManager() {
        if (listener) mosaic::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listener = nullptr;
        if (manager) manager->release();
        manager = nullptr;
    }
    // The event that ended the run; PROGRESS while it goes on.
    Code ended() const {
        for (const Seen& s : events) {
            if (s.code == Code::UPDATE_DONE || s.code == Code::UPDATE_INCOMPLETE || s.code == Code::ALREADY_CURRENT ||
                s.code == Code::UNPACK_FAILED || s.code == Code::MANIFEST_PARSE_FAILED ||
                s.code == Code::MANIFEST_DOWNLOAD_FAILED)
                return s.code;
        }
        return Code::PROGRESS;
    }
    int count(Code code) const { return assets_manager_test_support::countEvents(events, code); }
    std::string codes() const { return assets_manager_test_support::describeEvents(events); }

    // What a new start of the game runs, as the shell and a new manager see
    // it: an update folder is searched only when its manifest is there. The
    // version, or what is missing or wrong in it.
    std::string nextStart() {
        AssetsManagerEx::finishPendingUpdate(update);
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        const bool updated = exists(update + "project.manifest");
        auto* manifest = new Manifest(updated ? update + "project.manifest" : app + "project.manifest");
        std::string result = manifest->getVersion();
        for (const auto& [key, asset] : manifest->getAssets()) {
            if (asset.compressed) continue;
            const std::string found = updated && exists(update + asset.path) ? update + asset.path : app + asset.path;
            if (AssetsManagerEx::fileMd5(found) != asset.md5) result += " wrong " + asset.path;
        }
        manifest->release();
        return result;
    }
    std::string stats() const {
        return assets_manager_test_support::commandOutput("curl -s --cacert '" + ca + "' '" +
                                                           peer->url("/stats", "https") + "'");
    }

    using Seen = assets_manager_test_support::SeenEvent;
    static std::string root, ca;
    static LoopbackPeer* peer;
    std::string dir, app, update;
    std::vector<std::string> savedPaths;
    AssetsManagerEx* manager = nullptr;
    EventListenerAssetsManagerEx* listener = nullptr;
    std::vector<Seen> events;
};

std::string HotUpdateCasesTest::root;
std::string HotUpdateCasesTest::ca;
LoopbackPeer* HotUpdateCasesTest::peer = nullptr;

TEST_P(HotUpdateCasesTest, EndsOnACompleteVersion) {
    const UpdateCase& c = GetParam();
    ASSERT_TRUE(runUpdate(c.ceiling)) << codes();
    EXPECT_EQ(ended(), c.firstEnd) << codes();
    // The waiting folder, with its bookkeeping, and the update's files in it.
    const std::string waiting = StagedUpdate::folder(update);
    const std::string pending = StagedUpdate::filesFolder(update);
    if (c.failedAsset[0]) {
        bool named = false;
        for (const Seen& s : events) {
            if (s.code != Code::ASSET_DOWNLOAD_FAILED) continue;
            EXPECT_EQ(s.assetId, c.failedAsset) << codes();
            EXPECT_NE(s.message.find(c.failureText), std::string::npos) << s.message;
            named = true;
        }
        EXPECT_TRUE(named) << codes();
        // Nothing of the unfinished update is where the game looks; what
        // arrived waits for the rest.
        EXPECT_FALSE(exists(update + "project.manifest"));
        EXPECT_FALSE(exists(update + "main.js"));
        EXPECT_TRUE(exists(pending + "main.js"));
        // Only a transfer cut short is kept, to be resumed.
        EXPECT_EQ(exists(pending + c.failedAsset + AssetsManagerEx::kStagingSuffix + ".tmp"),
                  std::string(c.modes).find("cut1@big.bin") == 0);
        EXPECT_EQ(nextStart(), "1.0.0");
    }
    if (c.firstEnd == Code::ALREADY_CURRENT) {
        EXPECT_EQ(count(Code::NEW_VERSION_AVAILABLE), 0) << codes();
        EXPECT_EQ(count(Code::ASSET_DOWNLOADED), 0) << codes();
        EXPECT_FALSE(exists(waiting));
        EXPECT_EQ(stats().find("/" + std::string(c.name) + "/server/main.js"), std::string::npos)
            << "nothing downloaded";
        EXPECT_EQ(nextStart(), "1.0.0");
        return;
    }
    if (c.firstEnd != Code::UPDATE_DONE) {
        ASSERT_TRUE(runUpdate(c.ceiling)) << codes();
        EXPECT_EQ(ended(), c.secondEnd) << codes();
    }
    const std::string expected = c.secondEnd == Code::UPDATE_DONE ? "1.0.1" : "1.0.0";
    EXPECT_EQ(nextStart(), expected);
    if (expected == "1.0.1") {
        EXPECT_EQ(readFile(update + "main.js"), "var version = '1.0.1';");
        EXPECT_EQ(readFile(update + "sub/level.json"), "{\"level\": 2}");
        EXPECT_FALSE(exists(waiting)) << "the waiting folder went with the update";
        EXPECT_FALSE(exists(update + "project.manifest.temp"));
        EXPECT_EQ(mosaic::FileUtils::getInstance()->getSearchPaths().front(), update);
    }
    if (c.expectRange) {
        EXPECT_NE(stats().find("[\"" + std::string(c.name) + "/server/big.bin\", \"bytes="), std::string::npos)
            << stats();
    }
    for (const auto& [path, file] : c.extra) {
        if (expected != "1.0.1") continue;
        if (file.zipEntries.empty()) {
            EXPECT_EQ(readFile(update + path), file.text) << path;
        } else {
            EXPECT_FALSE(exists(update + path)) << "the archive went once unpacked";
        }
    }
}

std::string big(size_t n) {
    std::string text(n, 'x');
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + (i * 7) % 26);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Servers, HotUpdateCasesTest,
    mosaic_params::Values(
        UpdateCase{"plain", {}, "", "1.0.1", 0, Code::UPDATE_DONE, "", "", Code::UPDATE_DONE, false},
        // The connection drops in the middle of the file; the next start
        // resumes it with a range.
        UpdateCase{"cut_then_resumed", {{"big.bin", {big(300000), {}, 0}}}, "cut1@big.bin", "1.0.1", 0,
                   Code::UPDATE_INCOMPLETE, "big.bin", "", Code::UPDATE_DONE, true},
        // The same against a server that ignores ranges: the file is asked
        // for again from its first byte.
        UpdateCase{"cut_then_no_ranges", {{"big.bin", {big(300000), {}, 0}}}, "cut1@big.bin,norange@big.bin", "1.0.1", 0,
                   Code::UPDATE_INCOMPLETE, "big.bin", "", Code::UPDATE_DONE, true},
        // The same against a server that refuses the range outright (416).
        UpdateCase{"cut_then_range_refused", {{"big.bin", {big(300000), {}, 0}}}, "cut1@big.bin,range416@big.bin",
                   "1.0.1", 0, Code::UPDATE_INCOMPLETE, "big.bin", "", Code::UPDATE_DONE, true},
        // Assets named like the update's own bookkeeping are assets like any
        // other, also when the update stops and goes on at the next start.
        UpdateCase{"bookkeeping_names",
                   {{"removed.json", {"[\"main.js\"]", {}, 0}}, {"big.bin", {big(300000), {}, 0}}},
                   "cut1@big.bin", "1.0.1", 0, Code::UPDATE_INCOMPLETE, "big.bin", "", Code::UPDATE_DONE, true},
        // Far more than the manifest says; nothing of it is kept.
        UpdateCase{"too_much_for_its_size", {{"big.bin", {big(1000), {}, 1000}}}, "flood1@big.bin", "1.0.1", 0,
                   Code::UPDATE_INCOMPLETE, "big.bin", "larger than its limit of 1000 bytes", Code::UPDATE_DONE,
                   false},
        UpdateCase{"too_much_for_the_ceiling", {{"big.bin", {big(1000), {}, 0}}}, "flood1@big.bin", "1.0.1", 200000,
                   Code::UPDATE_INCOMPLETE, "big.bin", "larger than its limit of 200000 bytes", Code::UPDATE_DONE,
                   false},
        UpdateCase{"lower_version", {}, "", "0.9.0", 0, Code::ALREADY_CURRENT, "", "", Code::ALREADY_CURRENT, false},
        // Python's zipfile and many tools list no folder entries.
        UpdateCase{"archive_without_folders", {{"pack.zip", {"", {"deep/er/c.txt=inside", "top.txt=top"}, 0}}}, "",
                   "1.0.1", 0, Code::UPDATE_DONE, "", "", Code::UPDATE_DONE, false},
        UpdateCase{"manager_file_name", {{"project.manifest.temp", {"not a record", {}, 0}}}, "", "1.0.1", 0,
                   Code::UPDATE_INCOMPLETE, "project.manifest.temp", "keeps its own file under that name",
                   Code::UPDATE_INCOMPLETE, false},
        UpdateCase{"unsafe_path", {{"../outside.txt", {"x", {}, 0}}}, "", "1.0.1", 0, Code::UPDATE_INCOMPLETE,
                   "../outside.txt", "leads out of the update folder", Code::UPDATE_INCOMPLETE, false}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

}  // namespace hot_update_cases_test

namespace hot_update_cases_test {

// Where a stop leaves the move of a finished update into place.
enum class StopAt { BeforeSealing, AfterSealing, AfterTheManifestWent, AfterTheFirstFile };

// A storage folder at v1 (a.txt) with v2 (a.txt, sub/b.txt) pending and its
// manifest downloaded.
std::string stagedUpdateOf(const std::string& name) {
    const std::string storage = std::string(MOSAIC_TEST_TMP_DIR) + "/" + name + "-" + std::to_string(getpid()) + "/";
    std::system(("rm -rf '" + storage + "'").c_str());
    writeFile(storage + "project.manifest", "v1");
    writeFile(storage + "a.txt", "a1");
    writeFile(StagedUpdate::filesFolder(storage) + "a.txt", "a2");
    writeFile(StagedUpdate::filesFolder(storage) + "sub/b.txt", "b2");
    // Assets named like the bookkeeping: no sign of a finished update, and
    // not a list of paths to remove.
    writeFile(StagedUpdate::filesFolder(storage) + "project.manifest", "an asset");
    writeFile(StagedUpdate::filesFolder(storage) + "removed.json", "[\"a.txt\"]");
    writeFile(storage + "project.manifest.temp", "v2");
    return storage;
}

class StagedUpdateStopTest : public ::testing::TestWithParam<StopAt> {};

// What a start finds: the update folder's manifest and files, or nothing of
// it (no manifest: the folder is not searched).
std::string startSees(const std::string& storage) {
    AssetsManagerEx::finishPendingUpdate(storage);
    if (!exists(storage + "project.manifest")) return "application";
    return readFile(storage + "project.manifest") + " a=" + readFile(storage + "a.txt") + " b=" +
           readFile(storage + "sub/b.txt") + (exists(storage + "gone.txt") ? " gone=" + readFile(storage + "gone.txt") : "") +
           (exists(storage + "removed.json") ? " removed=" + readFile(storage + "removed.json") : "");
}

TEST_P(StagedUpdateStopTest, TheNextStartFindsOneWholeVersion) {
    const std::string storage = stagedUpdateOf("staged");
    const std::string waiting = StagedUpdate::folder(storage);
    const std::string pending = StagedUpdate::filesFolder(storage);
    writeFile(storage + "sub/b.txt", "b1");
    writeFile(storage + "gone.txt", "g1");
    const std::string v1 = "v1 a=a1 b=b1 gone=g1", v2 = "v2 a=a2 b=b2 removed=[\"a.txt\"]";

    std::string error;
    if (GetParam() != StopAt::BeforeSealing) {
        ASSERT_TRUE(StagedUpdate::seal(storage, storage + "project.manifest.temp", {"gone.txt", "../x"}, &error))
            << error;
    }
    if (GetParam() == StopAt::AfterTheManifestWent || GetParam() == StopAt::AfterTheFirstFile)
        unlink((storage + "project.manifest").c_str());
    if (GetParam() == StopAt::AfterTheFirstFile) rename((pending + "a.txt").c_str(), (storage + "a.txt").c_str());
    EXPECT_EQ(startSees(storage), GetParam() == StopAt::BeforeSealing ? v1 : v2);
    EXPECT_EQ(exists(waiting), GetParam() == StopAt::BeforeSealing) << "a finished move takes the folder away";
    std::system(("rm -rf '" + storage + "'").c_str());
}

INSTANTIATE_TEST_SUITE_P(Stops, StagedUpdateStopTest,
                         mosaic_params::Values(StopAt::BeforeSealing, StopAt::AfterSealing, StopAt::AfterTheManifestWent,
                                           StopAt::AfterTheFirstFile));

// A move that fails half way leaves a folder no start searches, and the next
// start that can finishes it.
TEST(StagedUpdateTest, AFailedMoveIsFinishedByALaterStart) {
    const std::string storage = stagedUpdateOf("staged-fail");
    writeFile(storage + "sub", "a file where a folder must go");
    std::string error;
    ASSERT_TRUE(StagedUpdate::seal(storage, storage + "project.manifest.temp", {}, &error)) << error;
    EXPECT_FALSE(StagedUpdate::apply(storage, &error));
    EXPECT_NE(error.find("sub"), std::string::npos) << error;
    EXPECT_EQ(startSees(storage), "application");
    unlink((storage + "sub").c_str());
    EXPECT_EQ(startSees(storage), "v2 a=a2 b=b2 removed=[\"a.txt\"]");
    std::system(("rm -rf '" + storage + "'").c_str());
}

}  // namespace hot_update_cases_test
