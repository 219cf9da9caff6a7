/*
 * Runs Manifest, UpdateRecord and a few AssetsManagerEx helpers against small JSON and record
 * texts written to a scratch folder on the real file system. Most tests follow one path: write a
 * text, let a Manifest or UpdateRecord read it back, then check the parsed values, the files left
 * on disk or the search paths set in FileUtils. The fixture owns that folder and the manifests it
 * loads, and restores the search paths, because FileUtils is one shared instance for the whole
 * process. Table-driven tests pair a case struct with a fixture, so a new case is usually one more
 * row. Limits and lists held in static members of Manifest also outlast a test, so the tests that
 * use them reset them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "extensions/assets-manager/ArchiveUnpack.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/Manifest.h"
#include "extensions/assets-manager/UpdateRecord.h"
#include "extensions/assets-manager/WaitingFolder.h"

namespace manifest_test {

using mosaic::extension::AssetsManagerEx;
using mosaic::extension::DownloadJobs;
using mosaic::extension::Manifest;

// Gives each test an empty folder of its own and a FileUtils that looks untouched to the next
// test. Fixtures that need parameters derive from it and add WithParamInterface.
class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder. The
        // trailing slash is part of the value: the tests build paths as dir + name, and expected
        // search paths are compared with it included.
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/manifest-" + std::to_string(getpid()) + "/";
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        // Taken before the test body can change the list, so TearDown puts back what was there and
        // not what a test set.
        savedPaths = mosaic::FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override {
        mosaic::FileUtils::getInstance()->setSearchPaths(savedPaths);
        // Lookups are cached by FileUtils, so entries pointing into the folder removed below must
        // not live on into the next test.
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Writes the text to a file in the scratch folder and parses it from there, so loading goes
    // through the file system as well as the JSON reader. The pointer returned belongs to the
    // fixture, so a test must not release it. Calls with the same name overwrite the file, while
    // manifests parsed from it earlier keep their values.
    Manifest* load(const std::string& text, const std::string& name = "project.manifest") {
        // The stream is a temporary, closed at the end of this statement. Were it a named
        // variable, the text could still sit in its buffer when the Manifest reads the file.
        std::ofstream(dir + name) << text;
        // Several tests write the same file name more than once; without the purge an earlier
        // lookup could answer for the new file.
        mosaic::FileUtils::getInstance()->purgeCachedEntries();
        auto* m = new Manifest(dir + name);
        owned.emplace_back(m);
        return m;
    }
    // A Manifest is reference counted, so unique_ptr has to drop its reference through release()
    // and not call delete.
    struct Releaser {
        void operator()(Manifest* m) const { m->release(); }
    };
    // Destroyed with the fixture, after TearDown, so the manifests outlive the folder they were
    // read from.
    std::vector<std::unique_ptr<Manifest, Releaser>> owned;
    std::string dir;
    std::vector<std::string> savedPaths;
};

// One text holds a good value, a wrong type and a duplicate for several keys. A value of the wrong
// type falls back to its default and does not fail the load, so one bad field costs that field
// only.
TEST_F(ManifestTest, ReadsKeysWithTheirDefaults) {
    Manifest* m = load(R"({"packageUrl":"https://h/base","remoteManifestUrl":"https://h/p","version":"1.2",
        "groupVersions":{"g1":"3","g2":4,"g1":"9"},"engineVersion":"3.x",
        "assets":{"a.js":{"md5":"ABC","compressed":true,"downloadState":2},
                  "b.png":{"path":"img/b.png","compressed":"true"},
                  "c":{"compressed":1,"downloadState":"2"},"d":7,"a.js":{"md5":"second"}},
        "searchPaths":["s1",3,"s2/"]})");
    ASSERT_TRUE(m->isLoaded());
    EXPECT_TRUE(m->isVersionLoaded());
    EXPECT_EQ(m->getPackageUrl(), "https://h/base/");
    EXPECT_EQ(m->getManifestFileUrl(), "https://h/p");
    // The text names no version file, and a missing URL reads as an empty string.
    EXPECT_EQ(m->getVersionFileUrl(), "");
    EXPECT_EQ(m->getVersion(), "1.2");
    // The group list keeps the file's order and its duplicates, while the map of versions keeps
    // the first value: g1 is listed twice but stays "3", not "9". The number 4 given for g2 is no
    // string, so its version becomes "0".
    EXPECT_EQ(m->getGroups(), (std::vector<std::string>{"g1", "g2", "g1"}));
    EXPECT_EQ(m->getGroupVersions().at("g1"), "3");
    EXPECT_EQ(m->getGroupVersions().at("g2"), "0");
    const auto& assets = m->getAssets();
    // Five entries give four assets, because the second "a.js" is dropped and the first one's hash
    // stays.
    ASSERT_EQ(assets.size(), 4u);
    EXPECT_EQ(assets.at("a.js").md5, "ABC");
    EXPECT_TRUE(assets.at("a.js").compressed);
    EXPECT_EQ(assets.at("a.js").downloadState, Manifest::AssetDownloadState::DONE);
    EXPECT_EQ(assets.at("b.png").path, "img/b.png");
    // Only a JSON true counts as compressed; the string "true" here and the number 1 for "c" both
    // read as false.
    EXPECT_FALSE(assets.at("b.png").compressed);
    EXPECT_FALSE(assets.at("c").compressed);
    // The state is "2" in quotes, so it is not taken for the number 2, which means DONE for "a.js"
    // above.
    EXPECT_EQ(assets.at("c").downloadState, Manifest::AssetDownloadState::NOT_STARTED);
    // The entry is the number 7 and not an object, yet the asset is kept, with its key as its
    // path.
    EXPECT_EQ(assets.at("d").path, "d");
    // The root comes first and the manifest's folders follow last to first, with the number 3
    // skipped and a missing slash added. prependSearchPaths lists them the other way round, so the
    // folder named first is searched first.
    EXPECT_EQ(m->getSearchPaths(), (std::vector<std::string>{dir, dir + "s2/", dir + "s1/"}));
}

// The download URL is the package URL joined to the asset's path, so a slash is added when there
// is none and not doubled when there is one. An empty URL stays empty; a lone "/" would look like
// a real address.
TEST_F(ManifestTest, PackageUrlSlashRule) {
    EXPECT_EQ(load(R"({"packageUrl":"base"})")->getPackageUrl(), "base/");
    EXPECT_EQ(load(R"({"packageUrl":"base/"})")->getPackageUrl(), "base/");
    EXPECT_EQ(load(R"({"packageUrl":""})")->getPackageUrl(), "");
}

struct HostileCase {
    const char* name;
    // A std::string and not a char pointer, because the binary case holds zero bytes that would
    // end a C string early.
    std::string text;
};

class ManifestHostileTest : public ManifestTest, public ::testing::WithParamInterface<HostileCase> {};

// A text that can't be parsed whole gives nothing at all. The truncated case has a complete
// "version" before it breaks off, and even then isVersionLoaded() must be false, so no half-read
// manifest can be compared or used.
TEST_P(ManifestHostileTest, IsNotLoaded) {
    Manifest* m = load(GetParam().text);
    EXPECT_FALSE(m->isLoaded());
    EXPECT_FALSE(m->isVersionLoaded());
    EXPECT_TRUE(m->getAssets().empty());
}

// The binary text is built with its length, 10 bytes, so that its two closing zeros are kept. The
// nested one opens 100000 arrays, enough to exhaust the stack of a parser that calls itself once
// per level. The last one is a valid document followed by a second, which must be refused and not
// read as version 1.
INSTANTIATE_TEST_SUITE_P(
    Files, ManifestHostileTest,
    mosaic_params::Values(HostileCase{"truncated", R"({"version":"1.0","assets":{"a":{"md5":")"},
                      HostileCase{"array_root", R"(["version","1.0"])"}, HostileCase{"string_root", R"("x")"},
                      HostileCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
                      HostileCase{"deep_nesting", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
                      HostileCase{"trailing_garbage", R"({"version":"1"} {"version":"2"})"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// The constructor does not throw for a file that isn't there; callers learn of it from isLoaded().
// The manifest isn't made by load(), so the test releases it itself.
TEST_F(ManifestTest, MissingFileLeavesNewManifestUnloaded) {
    auto* m = new Manifest(dir + "none.manifest");
    EXPECT_FALSE(m->isLoaded());
    m->release();
}

// Two manifests are equal only when the version string and the groups both match: a and b share
// "1.0" but differ because just one of them has a group. Here it is a matter of equal or not;
// ordering versions is the work of AssetsManagerEx::compareVersions.
TEST_F(ManifestTest, VersionEqualsComparesVersionAndGroups) {
    Manifest* a = load(R"({"version":"1.0"})", "a");
    Manifest* b = load(R"({"version":"1.0","groupVersions":{"g":"1"}})", "b");
    Manifest* c = load(R"({"version":"1.0","groupVersions":{"g":"1"}})", "c");
    Manifest* d = load(R"({"version":"1.0","groupVersions":{"g":"2"}})", "d");
    Manifest* e = load(R"({"version":"1.10"})", "e");
    Manifest* f = load(R"({"version":"1.9"})", "f");
    EXPECT_FALSE(a->versionEquals(b));
    EXPECT_TRUE(b->versionEquals(c));
    EXPECT_FALSE(c->versionEquals(d));
    EXPECT_FALSE(e->versionEquals(f));
    EXPECT_TRUE(a->versionEquals(a));
}

// A change is judged by the hash alone. "moved" keeps hash 2 while its path goes from x to y, so
// it is not in the diff, and of the five keys in the two manifests only three are listed.
TEST_F(ManifestTest, DiffListsNewRemovedAndChangedByHash) {
    Manifest* old = load(R"({"assets":{"same":{"md5":"1"},"moved":{"md5":"2","path":"x"},
        "changed":{"md5":"3"},"gone":{"md5":"4"}}})", "old");
    Manifest* fresh = load(R"({"assets":{"same":{"md5":"1"},"moved":{"md5":"2","path":"y"},
        "changed":{"md5":"33"},"added":{"md5":"5"}}})", "new");
    // The direction matters: the manifest called on is the old state and the argument the new one.
    // Swapped, "added" would be reported as removed and "gone" as new.
    const auto diff = old->genDiff(fresh);
    ASSERT_EQ(diff.size(), 3u);
    EXPECT_EQ(diff.at("changed").kind, Manifest::AssetChangeKind::CHANGED);
    // A changed entry carries the new manifest's asset, 33 and not 3, since that is the file to
    // fetch.
    EXPECT_EQ(diff.at("changed").asset.md5, "33");
    EXPECT_EQ(diff.at("gone").kind, Manifest::AssetChangeKind::REMOVED);
    EXPECT_EQ(diff.at("added").kind, Manifest::AssetChangeKind::NEW);
    EXPECT_TRUE(old->genDiff(old).empty());
}

// Whatever is not DONE is queued again, as long as its path stays inside the manifest's folder. Of
// eight assets a, b and d remain: c is done, and e to h climb out or are absolute, one of them
// with backslashes.
TEST_F(ManifestTest, ResumeListSkipsDoneAndUnsafePaths) {
    Manifest* m = load(R"({"packageUrl":"https://h/p","assets":{"a":{"downloadState":0},"b":{"downloadState":1},
        "c":{"downloadState":2},"d":{"downloadState":7},"e":{"path":"../e"},"f":{"path":"/etc/f"},
        "g":{"path":"x/../../g"},"h":{"path":"x\\..\\h"}}})");
    DownloadJobs jobs;
    // A job already queued under the same key must win, so the call adds to the map and does not
    // overwrite. The text "earlier" shows which of the two survived.
    jobs.emplace("a", mosaic::extension::DownloadJob{"earlier", "earlier", "a"});
    m->genResumeAssetsList(&jobs);
    EXPECT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs.at("a").sourceUrl, "earlier");
    // The package URL was given without its slash; the one added at parsing makes the plain join
    // come out right.
    EXPECT_EQ(jobs.at("b").sourceUrl, "https://h/p/b");
    EXPECT_EQ(jobs.at("b").storagePath, dir + "b");
    // State 7 is no known state. It counts as not done, so a damaged value costs another download
    // and not a missing file.
    EXPECT_EQ(jobs.count("d"), 1u);
    for (const char* key : {"c", "e", "f", "g", "h"}) EXPECT_EQ(jobs.count(key), 0u) << key;
}

// The folders go ahead of the paths already set, in the manifest's order and with its root last,
// so a file in "a" hides one of the same name in "b" or in the game's own folders.
TEST_F(ManifestTest, PrependSearchPathsPutsManifestPathsFirst) {
    mosaic::FileUtils::getInstance()->setSearchPaths({"/old/"});
    Manifest* m = load(R"({"searchPaths":["a","b/"]})");
    m->prependSearchPaths();
    const auto paths = mosaic::FileUtils::getInstance()->getSearchPaths();
    // The list can hold more than the four paths known here, such as the resource root, so "/old/"
    // is searched for behind the first three and not expected at a fixed index.
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(paths[0], dir + "a/");
    EXPECT_EQ(paths[1], dir + "b/");
    EXPECT_EQ(paths[2], dir);
    EXPECT_NE(std::find(paths.begin() + 3, paths.end(), "/old/"), paths.end());
}

// Many paths, some listed twice, some leading out: each kept one is listed
// once, in the manifest's order, ahead of the root and the earlier list, and
// a second call changes nothing.
TEST_F(ManifestTest, ManySearchPathsAreAddedOnceEachInsideTheFolder) {
    mosaic::FileUtils::getInstance()->setSearchPaths({"/old/"});
    // The third path starts inside but climbs out: x goes down one step, the two ".." go up two. A
    // check for a leading ".." alone would miss it.
    std::string list = "\"../out\",\"/abs\",\"x/../../y\"";
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        // The modulo makes p0 to p999 appear twice: 3000 items name 2000 folders.
        list += ",\"p" + std::to_string(i % 2000) + "\"";
        if (i < 2000) expected.push_back(dir + "p" + std::to_string(i) + "/");
    }
    Manifest* m = load("{\"searchPaths\":[" + list + "]}");
    ASSERT_TRUE(m->isLoaded());
    // The manifest itself keeps the duplicates: 3000 listed folders plus the root give 3001. They
    // are merged only by prependSearchPaths, which leaves 2000 folders and the root.
    EXPECT_EQ(m->getSearchPaths().size(), 3001u) << "the three leading out are left out";
    expected.push_back(dir);
    m->prependSearchPaths();
    std::vector<std::string> paths = mosaic::FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + expected.size()), expected);
    EXPECT_EQ(paths[expected.size()], "/old/");
    m->prependSearchPaths();
    EXPECT_EQ(mosaic::FileUtils::getInstance()->getSearchPaths(), paths);
}

// The record of what arrived: a torn last line is ignored and cut off, so
// the next line follows a whole one and is read back.
TEST_F(ManifestTest, TheUpdateRecordDropsATornLastLine) {
    const std::string path = dir + "arrived.journal";
    const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
    {
        mosaic::extension::UpdateRecord record(path);
        record.load();
        EXPECT_TRUE(record.recordFile("one.txt", a));
        EXPECT_TRUE(record.recordArchive("sub/pack.zip", b, {"sub/in.txt", "sub/deep/"}));
    }
    // Written behind the closed record's back, with neither the whole path nor a newline, as a
    // write cut short would leave it.
    std::ofstream(path, std::ios::app) << "F " << c << " 9 two.t";
    mosaic::extension::UpdateRecord record(path);
    testing::internal::CaptureStdout();
    record.load();
    // Cut with its line.
    const std::string said = testing::internal::GetCapturedStdout();
    // The count is that of the torn text: 2 for "F ", 32 for the hash and 8 for " 9 two.t", so 42
    // bytes.
    EXPECT_NE(said.find("the record " + path + " ends in " +
                        std::to_string(2 + c.size() + 8) + " bytes of no whole line; they are "
                        "dropped"),
              std::string::npos)
        << said;
    ASSERT_NE(record.fileMd5("one.txt"), nullptr);
    EXPECT_EQ(*record.fileMd5("one.txt"), a);
    ASSERT_NE(record.archive("sub/pack.zip"), nullptr);
    EXPECT_EQ(record.archive("sub/pack.zip")->entries,
              (std::vector<std::string>{"sub/in.txt", "sub/deep/"}));
    EXPECT_EQ(record.fileMd5("two.txt"), nullptr);
    // Appended after the cut. If the torn bytes were still there, this line would be glued to them
    // and lost at the next load, which the third record checks.
    EXPECT_TRUE(record.recordFile("three.txt", c));
    mosaic::extension::UpdateRecord again(path);
    again.load();
    // One line for one.txt, two entries and the Z line for the archive, and one for three.txt make
    // five.
    EXPECT_EQ(again.lines(), 5u);
    ASSERT_NE(again.fileMd5("three.txt"), nullptr);
    EXPECT_EQ(*again.fileMd5("three.txt"), c);
}

// An archive's entry lines torn from their Z line are cut with it: the next
// archive recorded does not take them for its own.
TEST_F(ManifestTest, EntryLinesWithoutTheirArchiveAreCut) {
    const std::string path = dir + "arrived.journal";
    const std::string a(32, 'a'), b(32, 'b');
    // The entries come before the Z line that names their archive, so two whole E lines stand here
    // without an owner once the torn Z line is gone. Cutting only the torn line would leave them
    // in front of the next Z line.
    std::ofstream(path) << "F " << a << " 5 f.txt\nE - 5 old/x\nE - 4 old/\nZ " << a << " 9 ol";
    {
        mosaic::extension::UpdateRecord record(path);
        record.load();
        EXPECT_EQ(record.archive("old.zip"), nullptr);
        EXPECT_TRUE(record.recordArchive("new.zip", b, {"new/y"}));
    }
    mosaic::extension::UpdateRecord record(path);
    record.load();
    ASSERT_NE(record.archive("new.zip"), nullptr);
    EXPECT_EQ(record.archive("new.zip")->entries, std::vector<std::string>{"new/y"});
    EXPECT_NE(record.fileMd5("f.txt"), nullptr);
}

// Only a manifest's paths are read from the record, and only as far as the
// bound: a line of another path is dropped, and what is past the bound is
// cut so the next line follows what was read.
TEST_F(ManifestTest, TheRecordReadsManifestPathsWithinItsBound) {
    const std::string path = dir + "arrived.journal";
    const std::string a(32, 'a');
    const std::string first = "F " + a + " 5 f.txt\n";
    // The lengths are right for their paths (6 for "../out", 4 for "/abs"), so these lines are
    // dropped for where they lead and not for being malformed.
    std::ofstream(path) << first << "F " << a << " 6 ../out\nF " << a << " 4 /abs\nE - 4 ../x\nZ " << a
                        << " 5 p.zip\n"
                        << "F " << a << " 5 g.txt\n";
    {
        mosaic::extension::UpdateRecord record(path);
        record.load();
        EXPECT_NE(record.fileMd5("f.txt"), nullptr);
        EXPECT_NE(record.fileMd5("g.txt"), nullptr);
        EXPECT_EQ(record.fileMd5("../out"), nullptr);
        EXPECT_EQ(record.fileMd5("/abs"), nullptr);
        ASSERT_NE(record.archive("p.zip"), nullptr);
        // The archive survives although its only entry, "../x", was refused: a bad line is dropped
        // alone and does not take its neighbours with it.
        EXPECT_TRUE(record.archive("p.zip")->entries.empty());
    }
    mosaic::extension::UpdateRecord record(path);
    // The bound of 46 bytes falls three bytes into the second line, so only the 43 bytes of the
    // first are whole. The file must end up as exactly those, not as 46 bytes with a torn tail.
    record.load(first.size() + 3);
    EXPECT_NE(record.fileMd5("f.txt"), nullptr);
    EXPECT_EQ(record.fileMd5("g.txt"), nullptr);
    std::ifstream in(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), first);
}

// Anything but a plain file under the record's name is removed as itself,
// never read through (a pipe would block the reader for good) nor written.
struct OtherCase {
    const char* name;
    const char* make;  // a shell command; $R is the record's path, $O a file outside
};

class RecordOtherTest : public ManifestTest, public ::testing::WithParamInterface<OtherCase> {};

TEST_P(RecordOtherTest, IsRemovedAsItself) {
    const std::string path = dir + "arrived.journal";
    const std::string outside = dir + "outside.txt";
    // A valid record line, so that reading through the link would show up as a known f.txt, and
    // writing or cutting through it as a changed file.
    std::ofstream(outside) << "F " << std::string(32, 'a') << " 5 f.txt\n";
    std::string command = GetParam().make;
    // Each placeholder is replaced by a path in single quotes, so the shell takes it as one word.
    // The loop starts its search afresh after each replacement and ends when no placeholder is
    // left.
    for (size_t at; (at = command.find("$R")) != std::string::npos;) command.replace(at, 2, "'" + path + "'");
    for (size_t at; (at = command.find("$O")) != std::string::npos;) command.replace(at, 2, "'" + outside + "'");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    mosaic::extension::UpdateRecord record(path);
    record.load();
    EXPECT_EQ(record.fileMd5("f.txt"), nullptr);
    // Recording has to work straight after load(), so the name must be free again and a new file
    // made under it.
    EXPECT_TRUE(record.recordFile("g.txt", std::string(32, 'b')));
    struct stat st {};
    // lstat looks at the name itself. With stat, a link left in place would be followed and its
    // target reported as a regular file.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::ifstream in(outside);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "F " + std::string(32, 'a') + " 5 f.txt\n")
        << "the file outside is untouched";
}

INSTANTIATE_TEST_SUITE_P(Things, RecordOtherTest,
                         mosaic_params::Values(OtherCase{"link", "ln -s $O $R"}, OtherCase{"pipe", "mkfifo $R"}),
                         [](const ::testing::TestParamInfo<OtherCase>& info) { return std::string(info.param.name); });

// The three assets start with no state, a valid state and one of the wrong type; saving has to add
// the member, change it and replace it. Reading the file back shows that what was written is also
// what the parser accepts.
TEST_F(ManifestTest, SavedStatesSurviveAReparse) {
    Manifest* m = load(R"({"version":"2","assets":{"a":{"md5":"1"},"b":{"md5":"2","downloadState":0},
        "c":{"md5":"3","downloadState":"bad"}}})");
    m->setAssetDownloadState("a", Manifest::AssetDownloadState::DONE);
    m->setAssetDownloadState("b", Manifest::AssetDownloadState::IN_PROGRESS);
    m->setAssetDownloadState("c", Manifest::AssetDownloadState::DONE);
    // An unknown key is ignored. Were it added, the saved file would list an asset that no publish
    // contains.
    m->setAssetDownloadState("nope", Manifest::AssetDownloadState::DONE);
    ASSERT_TRUE(m->saveToFile(dir + "saved.manifest"));
    mosaic::FileUtils::getInstance()->purgeCachedEntries();
    auto* back = new Manifest(dir + "saved.manifest");
    ASSERT_TRUE(back->isLoaded());
    EXPECT_EQ(back->getAssets().at("a").downloadState, Manifest::AssetDownloadState::DONE);
    EXPECT_EQ(back->getAssets().at("b").downloadState, Manifest::AssetDownloadState::IN_PROGRESS);
    EXPECT_EQ(back->getAssets().at("c").downloadState, Manifest::AssetDownloadState::DONE);
    EXPECT_EQ(back->getAssets().count("nope"), 0u);
    EXPECT_EQ(back->getVersion(), "2");
    back->release();
    std::ifstream in(dir + "saved.manifest");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is written indented by four spaces and ends in a newline.
    EXPECT_NE(text.find("\n    \"version\": \"2\""), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_FALSE(m->saveToFile(dir + "no/such/folder/x"));
    // Written whole but not moved into place (a folder holds the name): no
    // success, and nothing of it left.
    std::system(("mkdir -p '" + dir + "taken/x'").c_str());
    EXPECT_FALSE(m->saveToFile(dir + "taken"));
    // The text is first written beside the target under the name plus ".saving"; after a failed
    // move that file has to be gone as well.
    EXPECT_NE(access((dir + "taken.saving").c_str(), F_OK), 0);
}

// The same publish: equal versions and every asset with the same MD5, path
// and packing. Anything else is another publish, whose partial files are not
// joined to this one's.
struct PublishCase {
    const char* name;
    const char* other;  // the asset "a" of the other manifest
    const char* version;
    bool same;
};

class SamePublishTest : public ManifestTest, public ::testing::WithParamInterface<PublishCase> {};

// Each case changes one thing about asset "a" or the version, while "b" stays the same, so one
// asset that differs is enough. The question is asked both ways because the answer must not depend
// on which manifest is asked.
TEST_P(SamePublishTest, OnlyTheSameAssetsMakeTheSamePublish) {
    const PublishCase& c = GetParam();
    Manifest* one = load(R"({"version":"2","assets":{"a":{"md5":"1","path":"p/a"},"b":{"md5":"2"}}})", "one.manifest");
    Manifest* two = load(std::string(R"({"version":")") + c.version + R"(","assets":{"a":)" + c.other +
                             R"(,"b":{"md5":"2"}}})",
                         "two.manifest");
    ASSERT_TRUE(one->isLoaded() && two->isLoaded());
    EXPECT_EQ(one->sameAssets(two), c.same);
    EXPECT_EQ(two->sameAssets(one), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Publishes, SamePublishTest,
    mosaic_params::Values(PublishCase{"same", R"({"md5":"1","path":"p/a"})", "2", true},
                          PublishCase{"other_md5", R"({"md5":"9","path":"p/a"})", "2", false},
                          PublishCase{"other_path", R"({"md5":"1","path":"q/a"})", "2", false},
                          PublishCase{"packed", R"({"md5":"1","path":"p/a","compressed":true})", "2", false},
                          PublishCase{"other_version", R"({"md5":"1","path":"p/a"})", "3", false}),
    [](const ::testing::TestParamInfo<PublishCase>& info) { return std::string(info.param.name); });

// A manifest's text weighed before its document is built, at a limit of
// three assets (48 values): only the members of the top-level "assets"
// object are assets.
struct WeighCase {
    const char* name;
    const char* text;
    const char* error;  // in getLoadError(); "" loads
};

class ManifestWeighTest : public ManifestTest, public ::testing::WithParamInterface<WeighCase> {
protected:
    void TearDown() override {
        // The limit is static and outlasts the test. Left at three, it would turn away larger
        // manifests in whichever tests run next in this process.
        Manifest::setAssetLimitForTesting(0);
        ManifestTest::TearDown();
    }
};

TEST_P(ManifestWeighTest, OnlyATextWithinTheLimitsLoads) {
    Manifest::setAssetLimitForTesting(3);
    Manifest* m = load(GetParam().text);
    const std::string error = GetParam().error;
    // The load error is printed on a mismatch, so a case that fails says which limit it ran into.
    EXPECT_EQ(m->isLoaded(), error.empty()) << m->getLoadError();
    if (!error.empty()) {
        EXPECT_NE(m->getLoadError().find(error), std::string::npos) << m->getLoadError();
        EXPECT_TRUE(m->getAssets().empty());
    }
    // A text within the limits loads again, from the same object.
    load(R"({"version":"1","assets":{"a":{}}})", "small.manifest");
    // Parsing again on the same object has to clear what the refused text left: the error text
    // becomes empty and the manifest counts as loaded.
    m->parse(dir + "small.manifest");
    EXPECT_TRUE(m->isLoaded());
    EXPECT_EQ(m->getLoadError(), "");
}

// Two "assets" objects are counted together, 2 + 2 = 4, so the limit can't be passed by splitting
// the list. An object of that name inside "groupVersions" and an "assets" array count no assets.
// The last case has none either but fails on values: 48 numbers, the array, its key and the root
// object make 51.
INSTANTIATE_TEST_SUITE_P(
    Texts, ManifestWeighTest,
    mosaic_params::Values(
        WeighCase{"three_assets", R"({"version":"1","assets":{"a":{"md5":"1"},"b":{},"c":{}}})",
                  ""},
        WeighCase{"four_assets", R"({"version":"1","assets":{"a":1,"b":2,"c":3,"d":4}})",
                  "it lists 4 assets, past the 3 a manifest may list"},
        WeighCase{"two_assets_objects", R"({"assets":{"a":1,"b":2},"assets":{"c":3,"d":4}})",
                  "it lists 4 assets"},
        WeighCase{"an_assets_key_deeper_down",
                  R"({"groupVersions":{"assets":{"a":1,"b":2,"c":3,"d":4}},"assets":{}})", ""},
        WeighCase{
            "an_asset_of_many_members",
            R"({"assets":{"a":{"md5":"1","path":"p","size":3,"compressed":true,)"
            R"("downloadState":2}}})",
            ""},
        WeighCase{"assets_as_an_array", R"({"assets":[1,2,3,4,5]})", ""},
        WeighCase{"values_past",
                  R"({"searchPaths":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,
                  25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48]})",
                  "it holds 51 values, past the 48"}),
    [](const ::testing::TestParamInfo<WeighCase>& info) { return std::string(info.param.name); });

std::string readBack(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The record keeps each asset's state in the entry it was read from, also
// when a later entry has the same key.
TEST_F(ManifestTest, TheRecordKeepsTheStateInTheEntryRead) {
    // Asset "a" is listed twice and the parser keeps the first, with hash 1. If the state were
    // saved into the second entry, the next load would read the first, find no state and fetch the
    // file again.
    Manifest* m = load(
        R"({"version":"2","assets":{"z":{"md5":"0"},"a":{"md5":"1"},"a":{"md5":"2"},)"
        R"("b":{"md5":"3"}}})");
    m->setAssetDownloadState("a", Manifest::AssetDownloadState::DONE);
    m->setAssetDownloadState("b", Manifest::AssetDownloadState::IN_PROGRESS);
    ASSERT_TRUE(m->saveToFile(dir + "saved.manifest"));
    // The saved text is loaded through a copy under another name, which puts it through the
    // fixture's own load and ownership.
    Manifest* back = load(readBack(dir + "saved.manifest"), "again.manifest");
    ASSERT_TRUE(back->isLoaded());
    EXPECT_EQ(back->getAssets().at("a").md5, "1");
    EXPECT_EQ(back->getAssets().at("a").downloadState, Manifest::AssetDownloadState::DONE);
    EXPECT_EQ(back->getAssets().at("b").downloadState, Manifest::AssetDownloadState::IN_PROGRESS);
    // An asset whose state was not set must not pick up a neighbour's when the states are written
    // back.
    EXPECT_EQ(back->getAssets().at("z").downloadState, Manifest::AssetDownloadState::NOT_STARTED);
}

struct VersionCase {
    const char* a;
    const char* b;
    int expected;
};

class AssetsManagerVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(AssetsManagerVersionTest, ComparesComponentsNumerically) {
    EXPECT_EQ(AssetsManagerEx::compareVersions(GetParam().a, GetParam().b), GetParam().expected);
    // Comparing the other way round must give exactly the negated result, so the function returns
    // -1, 0 or 1 and not just some value of the right sign.
    EXPECT_EQ(AssetsManagerEx::compareVersions(GetParam().b, GetParam().a), -GetParam().expected);
}

// Missing components count as zero, so "1.0" equals "1.0.0", and 10 beats 2 as a number. A number
// of twenty digits, too large for 64 bits, must still come out larger than 1. A suffix after a
// dash ranks below the same version without one, and suffixes are compared as text: "rc.10" is
// below "rc.9" because '1' comes before '9'.
INSTANTIATE_TEST_SUITE_P(Cases, AssetsManagerVersionTest,
                         mosaic_params::Values(VersionCase{"1.0.10", "1.0.2", 1}, VersionCase{"1.0", "1.0.0", 0},
                                           VersionCase{"2", "10", -1}, VersionCase{"1.0.2", "1.0.2", 0},
                                           VersionCase{"1.0.b", "1.0.a", 1}, VersionCase{"1.1", "1.0.9", 1},
                                           VersionCase{"", "", 0},
                                           VersionCase{"99999999999999999999", "1", 1},
                                           VersionCase{"1.0.1", "1.0.1-rc1", 1}, VersionCase{"2.0", "2.0.0-beta", 1},
                                           VersionCase{"1.0.1-rc2", "1.0.1-rc1", 1},
                                           VersionCase{"1.0.1-rc1", "1.0.1-rc1", 0},
                                           VersionCase{"1.0.1-rc1", "1.0.0", 1}, VersionCase{"1.0.2-a", "1.0.10", -1},
                                           VersionCase{"1.0.1-rc.10", "1.0.1-rc.9", -1}));

struct PathCase {
    const char* path;
    bool safe;
};

class ManifestPathTest : public ::testing::TestWithParam<PathCase> {};

// Backslashes and drive letters are refused on every platform, since a manifest is one text for
// all of them. Dots within a name, as in "a..b", are no parent step and stay allowed.
TEST_P(ManifestPathTest, OnlyRelativePathsWithoutParentSteps) {
    EXPECT_EQ(Manifest::isSafeRelativePath(GetParam().path), GetParam().safe) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Cases, ManifestPathTest,
                         mosaic_params::Values(PathCase{"a/b.js", true}, PathCase{"a..b/c", true},
                                           PathCase{"../a", false}, PathCase{"a/../../b", false},
                                           PathCase{"/etc/passwd", false}, PathCase{"a\\..\\b", false},
                                           PathCase{"\\x", false}, PathCase{"C:x", false}, PathCase{"", false},
                                           PathCase{"..", false}));

class AssetPathManagerFileTest : public ::testing::TestWithParam<const char*> {};

// An asset at one of the manager's own files would overwrite it (the cached
// version file, at the next check) or be taken for it (a resume record, the
// manifest); the same name below a folder is an asset like any other.
TEST_P(AssetPathManagerFileTest, TheManagersOwnFilesAreNoAssetPaths) {
    const std::string name = GetParam();
    EXPECT_FALSE(AssetsManagerEx::isUsableAssetPath(name));
    // The same file can be written in other ways, so "./" in front or a detour through a folder
    // must not get past the check.
    EXPECT_FALSE(AssetsManagerEx::isUsableAssetPath("./" + name));
    EXPECT_FALSE(AssetsManagerEx::isUsableAssetPath("sub/../" + name));
    EXPECT_TRUE(AssetsManagerEx::isUsableAssetPath("sub/" + name));
    // The whole name is compared: one that merely begins like a manager's file stays usable.
    EXPECT_TRUE(AssetsManagerEx::isUsableAssetPath(name + ".bak"));
}

// The names come from the manager's own list, so one added there is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Names, AssetPathManagerFileTest, mosaic_params::ValuesIn(AssetsManagerEx::kManagerFileNames));

// A record cut past its bound says so, and is cut to its last whole line
// below the bound (wherever the bound falls), so the next line follows it.
struct BoundCase {
    const char* name;
    long offset;  // the bound past the first line's end (each line is 43 bytes)
    bool cut;     // the file is cut to the first line, and said so
};

class RecordBoundTest : public ManifestTest, public ::testing::WithParamInterface<BoundCase> {};

// With two lines of 43 bytes the bounds are 46, 43, 86 and 443. The first two leave only the first
// line; the last two reach the end of the file, so nothing is cut and nothing is printed.
TEST_P(RecordBoundTest, WhatIsPastTheBoundIsCutAndSaid) {
    const BoundCase& c = GetParam();
    const std::string path = dir + "arrived.journal";
    const std::string a(32, 'a');
    const std::string first = "F " + a + " 5 f.txt\n", second = "F " + a + " 5 g.txt\n";
    std::ofstream(path) << first << second;
    const size_t bound = static_cast<size_t>(static_cast<long>(first.size()) + c.offset);
    // Capture starts before load(), which is where the message is printed.
    testing::internal::CaptureStdout();
    mosaic::extension::UpdateRecord record(path);
    record.load(bound);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(record.fileMd5("f.txt"), nullptr);
    EXPECT_EQ(record.fileMd5("g.txt") != nullptr, !c.cut);
    // The message and the cut go together: it must appear when the file was shortened, and must
    // not when it was left whole.
    EXPECT_EQ(out.find("past the " + std::to_string(bound) +
                       " the manifest's assets could write") != std::string::npos,
              c.cut)
        << out;
    std::ifstream in(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              c.cut ? first : first + second);
}

INSTANTIATE_TEST_SUITE_P(Bounds, RecordBoundTest,
                         mosaic_params::Values(BoundCase{"within_a_line", 3, true},
                                               BoundCase{"at_a_line_end", 0, true},
                                               BoundCase{"at_the_file_end", 43, false},
                                               BoundCase{"past_the_file", 400, false}),
                         [](const ::testing::TestParamInfo<BoundCase>& info) {
                             return std::string(info.param.name);
                         });

// The record's bound holds every line an update of the manifest writes:
// each asset's line from two starts, an archive's both as it arrived and
// as unpacked, with its entries (which its own bytes bound).
struct RecordSpan {
    const char* name;
    int archives;
    int entries;  // of each archive
};

class RecordSpanTest : public ManifestTest, public ::testing::WithParamInterface<RecordSpan> {};

TEST_P(RecordSpanTest, TheBoundHoldsWhatTheUpdateWrites) {
    const RecordSpan& c = GetParam();
    const std::string md5(32, 'f');
    std::vector<std::string> entries;
    size_t entryBytes = 0;
    for (int i = 0; i < c.entries; ++i) {
        entries.push_back("unpacked/entry-" + std::string(40, 'e') + std::to_string(i) + ".json");
        // A zip holds each entry's name twice, with a local and a central
        // header (30 and 46 bytes).
        entryBytes += 76 + 2 * entries.back().size();
    }
    std::string text = "{\"version\":\"2\",\"assets\":{\"plain.txt\":{\"md5\":\"" + md5 + "\"}";
    std::vector<std::string> archives;
    for (int i = 0; i < c.archives; ++i) {
        // Long names make the fixed part matter: the first path has 161 characters, so its F and Z
        // lines take 201 bytes each, far more than the size of 22 given for an archive without
        // entries.
        archives.push_back("packs/" + std::string(150, 'p') + std::to_string(i) + ".zip");
        text +=
            ",\"" + archives.back() + "\":{\"md5\":\"" + md5 +
            "\",\"compressed\":true,\"size\":" + std::to_string(std::max<size_t>(entryBytes, 22)) +
            "}";
    }
    Manifest* m = load(text + "}}");
    ASSERT_TRUE(m->isLoaded());
    const std::string path = dir + "arrived.journal";
    size_t lines = 0;
    // The second start loads the record and writes everything again, as an update that was
    // interrupted and repeated may do. Repeated lines are appended and not merged, which is why
    // the count below grows with both starts.
    for (int start = 0; start < 2; ++start) {
        mosaic::extension::UpdateRecord record(path);
        record.load();
        ASSERT_TRUE(record.recordFile("plain.txt", md5));
        for (const std::string& archive : archives) {
            ASSERT_TRUE(record.recordFile(archive, md5));
            ASSERT_TRUE(record.recordArchive(archive, md5, entries));
        }
        // One line for the plain file, and for each archive an F line, a Z line and its entries.
        // That is 2 x 2001 = 4002 lines for the thousand archives and 2 x 3003 = 6006 for the one
        // with many entries.
        lines += 1 + archives.size() * (2 + entries.size());
    }
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    mosaic::extension::UpdateRecord record(path);
    // This load uses the bound worked out from the manifest, while the ones above used the
    // default. A bound that is too small would show as missing lines here and as a shorter file
    // below.
    record.load(
        mosaic::extension::WaitingFolder::recordBound(*m, AssetsManagerEx::kDefaultMaxAssetBytes));
    EXPECT_EQ(record.lines(), lines);
    for (const std::string& archive : archives) {
        ASSERT_NE(record.archive(archive), nullptr) << archive;
        EXPECT_EQ(record.archive(archive)->entries.size(), entries.size());
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size) << "nothing of it was cut";
}

INSTANTIATE_TEST_SUITE_P(Updates, RecordSpanTest,
                         mosaic_params::Values(RecordSpan{"many_archives", 1000, 0},
                                               RecordSpan{"an_archive_of_many_entries", 1, 3000}),
                         [](const ::testing::TestParamInfo<RecordSpan>& info) {
                             return std::string(info.param.name);
                         });

// The folders prependSearchPaths adds are those not listed before: a
// restart takes out only those, never one the game listed itself.
struct AddedCase {
    const char* name;
    std::vector<std::string> before;  // below dir ("" the manifest's root)
    std::vector<std::string> added;   // the same
};

class SearchPathsAddedTest : public ManifestTest,
                             public ::testing::WithParamInterface<AddedCase> {};

TEST_P(SearchPathsAddedTest, OnlyWhatWasNotListedIsAdded) {
    const AddedCase& c = GetParam();
    auto* files = mosaic::FileUtils::getInstance();
    std::vector<std::string> before;
    // "/old/" stands for a folder of the game's own and is used as it is; the other names are
    // placed below the scratch folder.
    for (const std::string& p : c.before) before.push_back(p == "/old/" ? p : dir + p);
    files->setSearchPaths(before);
    // The list of added folders is static and is emptied by taking it, so this call throws away
    // what earlier tests left there.
    Manifest::takeSearchPathsAdded();
    Manifest* m = load(R"({"version":"1","searchPaths":["first","second"]})");
    ASSERT_TRUE(m->isLoaded());
    m->prependSearchPaths();
    std::vector<std::string> expected;
    for (const std::string& p : c.added) expected.push_back(dir + p);
    // Folders come in search order with the root last. When all three were listed before, the
    // result is empty, though prependSearchPaths was called.
    EXPECT_EQ(Manifest::takeSearchPathsAdded(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SearchPathsAddedTest,
    mosaic_params::Values(AddedCase{"none_listed", {"/old/"}, {"first/", "second/", ""}},
                          AddedCase{"one_listed", {"/old/", "second/"}, {"first/", ""}},
                          AddedCase{"all_listed", {"", "first/", "second/"}, {}}),
    [](const ::testing::TestParamInfo<AddedCase>& info) { return std::string(info.param.name); });

// A write that failed for room is the disk full to the writer, whichever
// way it says so; any other failure is not.
struct ErrnoCase {
    const char* name;
    int error;
    bool room;
};

class RoomErrorTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(RoomErrorTest, TellsAFullDiskFromOtherFailures) {
    EXPECT_EQ(mosaic::extension::isRoomError(GetParam().error), GetParam().room);
}

// Three codes mean no room: the disk is full, the user's quota is used up, or the file has reached
// its size limit. Zero, for no error at all, must not be taken for one of them.
INSTANTIATE_TEST_SUITE_P(
    Errors, RoomErrorTest,
    mosaic_params::Values(ErrnoCase{"no_space", ENOSPC, true}, ErrnoCase{"quota", EDQUOT, true},
                          ErrnoCase{"file_size", EFBIG, true}, ErrnoCase{"io", EIO, false},
                          ErrnoCase{"access", EACCES, false}, ErrnoCase{"none", 0, false}),
    [](const ::testing::TestParamInfo<ErrnoCase>& info) { return std::string(info.param.name); });

// A manifest's "size": a whole number of bytes is the asset's size; one no
// file can have is kept as given, to be said.
struct SizeCase {
    const char* name;
    const char* json;
    int64_t size;
    // Empty for a size that can be used. A refused size also reads as 0, the same as an empty
    // file, so this text is the only thing that tells the two apart.
    const char* impossible;
};

class ManifestSizeTest : public ManifestTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ManifestSizeTest, ASizeIsAWholeNumberOfBytes) {
    const SizeCase& c = GetParam();
    Manifest* m =
        load(std::string(R"({"version":"1","assets":{"a":{"md5":"1","size":)") + c.json + "}}}");
    ASSERT_TRUE(m->isLoaded());
    const Manifest::Asset& a = m->getAssets().at("a");
    EXPECT_EQ(a.size, c.size);
    EXPECT_EQ(a.impossibleSize, c.impossible);
}

// 1e15 is written as a float but is a whole number, so it is accepted. 1e19 is whole too, but past
// the largest signed 64-bit value of about 9.2e18, so it is kept as text and not converted.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ManifestSizeTest,
    mosaic_params::Values(SizeCase{"bytes", "300000", 300000, ""},
                          SizeCase{"huge", "1e15", 1000000000000000, ""},
                          SizeCase{"empty_file", "0", 0, ""}, SizeCase{"below_zero", "-5", 0, "-5"},
                          SizeCase{"a_fraction", "2.5", 0, "2.5"},
                          SizeCase{"past_any_file", "1e19", 0, "10000000000000000000.0"},
                          SizeCase{"text", "\"12\"", 0, "\"12\""}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });


// A manifest named below the search paths (as a program that adds its game
// folder names "res/project.manifest") has its folders inside the folder it
// was found in, not a folder of that name under the resource root.
struct FoundManifestCase {
    const char* name;
    const char* manifest;  // the name given, below the game folder
    const char* root;      // where its folders are, below the game folder
};

class FoundManifestTest : public ManifestTest,
                          public ::testing::WithParamInterface<FoundManifestCase> {};

TEST_P(FoundManifestTest, ItsFoldersAreInsideTheFolderItWasFoundIn) {
    const FoundManifestCase& c = GetParam();
    auto* files = mosaic::FileUtils::getInstance();
    // TearDown restores the search paths but not the resource root, so the test keeps the old root
    // and sets it again at its end.
    const std::string savedRoot = files->getDefaultResourceRootPath();
    const std::string game = dir + "game/";
    const std::string root = game + c.root;
    // The resource root is given a folder named "res" as well, so a manifest asked for as
    // "res/project.manifest" has two places that could be mistaken for its root. The file itself
    // exists only in the game folder.
    std::system(("mkdir -p '" + dir + "app/res' '" + root + "patch/ui'").c_str());
    std::ofstream(game + c.manifest) << R"({"version":"1","searchPaths":["patch"]})";
    std::ofstream(root + "patch/ui/title.json") << "{}";
    files->setDefaultResourceRootPath(dir + "app/res/");
    files->setSearchPaths({game});
    files->purgeCachedEntries();
    // Made with the bare name and not through load(), which would pass a full path and skip the
    // lookup this test is about. The fixture still takes ownership.
    auto* m = new Manifest(c.manifest);
    owned.emplace_back(m);
    ASSERT_TRUE(m->isLoaded());
    EXPECT_EQ(m->getSearchPaths(), (std::vector<std::string>{root, root + "patch/"}));
    m->prependSearchPaths();
    // Finding a file below "patch" by its short name shows that the added paths work in a real
    // lookup, not just that the list looks right.
    EXPECT_EQ(files->fullPathForFilename("ui/title.json"), root + "patch/ui/title.json");
    // Only the resource root itself stands outside the game folder.
    for (const std::string& path : files->getSearchPaths()) {
        if (path == dir + "app/res/") continue;
        EXPECT_EQ(path.compare(0, game.size(), game), 0) << path << " is no folder of the game";
    }
    files->setDefaultResourceRootPath(savedRoot);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FoundManifestTest,
    mosaic_params::Values(FoundManifestCase{"in_a_folder", "res/project.manifest", "res/"},
                          FoundManifestCase{"at_the_top", "project.manifest", ""}),
    [](const ::testing::TestParamInfo<FoundManifestCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace manifest_test
