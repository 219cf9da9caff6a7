/*
 * Runs the shared file utilities on real files through private FileUtilsLinux instances: name
 * lookup and its cache, the lookup dictionary, reading, ZIP entries, writing, and directory work.
 * The main fixture supplies the scratch folder, root and instance, and derived fixtures add a
 * plist writer or a small archive. The state that carries over between calls is chiefly the full
 * path cache, so tests either purge it or show when an old answer is kept. Input is mostly
 * prepared with raw helpers or Python, so a mistake in the writing code cannot mask one in the
 * reading code.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/linux/FileUtilsLinux.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace file_utils_test {

namespace fs = std::filesystem;
using filestest::readRaw;
using filestest::writeRaw;

// One private instance per test, rooted in a scratch folder: "res/" is the
// resource root, other folders serve as extra search paths.
class FileUtilsPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = filestest::makeScratchDir();
        root = dir + "res/";
        fs::create_directories(root);
        utils.reset(FileUtilsLinux::create(root));
        ASSERT_NE(utils, nullptr);
    }

    std::string dir;
    std::string root;
    std::unique_ptr<FileUtilsLinux> utils;
};

// --- search paths and resolution directories -------------------------------

struct SearchPathCase {
    // Becomes the case's test name through the lambda in the instantiation, so it must be unique
    // and made of letters, digits or underscores.
    const char* label;
    std::string defaultRoot;
    std::vector<std::string> given;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of a byte dump
// of the struct. It has to stay in the namespace of its type.
void PrintTo(const SearchPathCase& c, std::ostream* os) {
    *os << c.label;
}

class FileUtilsSearchPathTable : public ::testing::TestWithParam<SearchPathCase> {};

TEST_P(FileUtilsSearchPathTable, NormalisesAndAddsTheDefaultRoot) {
    const auto& c = GetParam();
    // The folder does not have to exist: these cases look at path strings and open nothing.
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create("/nonexistent-root/"));
    ASSERT_NE(utils, nullptr);
    // Set before the search paths, which are prefixed with it. The list from creation is replaced
    // entirely, so "/nonexistent-root/" shows up in no expected result.
    utils->setDefaultResourceRootPath(c.defaultRoot);
    utils->setSearchPaths(c.given);
    EXPECT_EQ(utils->getSearchPaths(), c.expected);
}

// With root "/r/", the list "a", "/abs", "b/" becomes "/r/a/", "/abs/", "/r/b/": relative paths
// get the root in front and missing slashes are added. "/r/" is then appended because no entry
// equals it. The path "" turns into "/r/" itself, so nothing is appended there.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileUtilsSearchPathTable,
    mosaic_params::Values(
        SearchPathCase{"RelativeWithEmptyRoot", "", {"res"}, {"res/", ""}},
        SearchPathCase{"OnlyEmptyPath", "", {""}, {""}},
        SearchPathCase{"RelativeGetRootPrefix", "/r/", {"a", "/abs", "b/"}, {"/r/a/", "/abs/", "/r/b/", "/r/"}},
        SearchPathCase{"RootGivenExplicitly", "/r/", {"x", "/r/"}, {"/r/x/", "/r/"}},
        SearchPathCase{"EmptyPathIsTheRoot", "/r/", {""}, {"/r/"}},
        SearchPathCase{"NothingGiven", "/r/", {}, {"/r/"}}),
    [](const auto& info) { return std::string(info.param.label); });

struct ResolutionCase {
    const char* label;
    std::vector<std::string> given;
    std::vector<std::string> expected;
};

void PrintTo(const ResolutionCase& c, std::ostream* os) {
    *os << c.label;
}

class FileUtilsResolutionTable : public ::testing::TestWithParam<ResolutionCase> {};

// The empty string stands for "no resolution folder" and gets no slash. It is appended only when
// the given list lacks it, so a caller can rank it: "hd/", "", "sd" keeps it in second place.
TEST_P(FileUtilsResolutionTable, AddsSlashesAndTheDefaultEntry) {
    const auto& c = GetParam();
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create("/nonexistent-root/"));
    ASSERT_NE(utils, nullptr);
    utils->setSearchResolutionsOrder(c.given);
    EXPECT_EQ(utils->getSearchResolutionsOrder(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileUtilsResolutionTable,
    mosaic_params::Values(ResolutionCase{"TwoNamed", {"hd", "sd"}, {"hd/", "sd/", ""}},
                      ResolutionCase{"DefaultInTheMiddle", {"hd/", "", "sd"}, {"hd/", "", "sd/"}},
                      ResolutionCase{"NothingGiven", {}, {""}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileUtilsPathsTest, InitGivesTheRootAndTheEmptyResolution) {
    EXPECT_EQ(utils->getSearchPaths(), std::vector<std::string>{root});
    EXPECT_EQ(utils->getSearchResolutionsOrder(), std::vector<std::string>{""});
    EXPECT_EQ(utils->getDefaultResourceRootPath(), root);
}

// Entries go to the end unless the second argument is true. Adding does not move the default root
// back to the end: the list grows from root, to root and extra, to "/abs/first/", root and extra.
TEST_F(FileUtilsPathsTest, AddSearchPathPrefixesAndInserts) {
    utils->addSearchPath("extra");
    utils->addSearchPath("/abs/first", true);
    EXPECT_EQ(utils->getSearchPaths(), (std::vector<std::string>{"/abs/first/", root, root + "extra/"}));
    utils->addSearchResolutionsOrder("hd", true);
    utils->addSearchResolutionsOrder("sd/");
    EXPECT_EQ(utils->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", "", "sd/"}));
}

// The resolution folder goes between the directory part and the file name: "a/b.png" with "hd/" is
// looked for as "a/hd/b.png". The search path is the outer loop, so a plain file in U beats an
// "hd" file in R.
TEST_F(FileUtilsPathsTest, TriesResolutionsInsideEachSearchPathInOrder) {
    const std::string u = dir + "U/";
    const std::string r = dir + "R/";
    utils->setSearchPaths({u, r});
    utils->setSearchResolutionsOrder({"hd"});
    const std::vector<std::string> expectedOrder = {u + "a/hd/b.png", u + "a/b.png", r + "a/hd/b.png",
                                                    r + "a/b.png"};
    // All four candidates exist at first. Each pass deletes the current winner, so the next one in
    // the order has to answer.
    for (const auto& path : expectedOrder) writeRaw(path, path);
    for (const auto& path : expectedOrder) {
        // Needed because a hit is cached under "a/b.png", and the answer here has to come from the
        // disk, not from the previous pass.
        utils->purgeCachedEntries();
        EXPECT_EQ(utils->fullPathForFilename("a/b.png"), path);
        fs::remove(path);
    }
    utils->purgeCachedEntries();
    EXPECT_EQ(utils->fullPathForFilename("a/b.png"), "");
}

TEST_F(FileUtilsPathsTest, FullPathsForFilenamesListsEveryMatchInSearchOrder) {
    const std::string u = dir + "U/";
    const std::string r = dir + "R/";
    utils->setSearchPaths({u, r});
    utils->setSearchResolutionsOrder({"hd"});
    for (const auto& path : {u + "s/m.jsc", u + "s/hd/m.js", r + "s/m.jsc", r + "s/m.js"}) writeRaw(path, path);
    // Matches are ordered by place first and by request second. U's "hd" folder gives name 1, then
    // U itself gives name 0, and in R, where both names sit in one folder, 0 comes before 1. The
    // absent and the climbing name add nothing.
    const auto found = utils->fullPathsForFilenames({"s/m.jsc", "s/m.js", "s/absent", "../s/m.js"});
    std::vector<std::pair<size_t, std::string>> got;
    // name is the index into the requested list, not the text, so a caller can map each match back
    // to what it asked for.
    for (const auto& f : found) got.emplace_back(f.name, f.fullPath);
    const std::vector<std::pair<size_t, std::string>> expected = {
        {1, u + "s/hd/m.js"}, {0, u + "s/m.jsc"}, {0, r + "s/m.jsc"}, {1, r + "s/m.js"}};
    EXPECT_EQ(got, expected);
    // The first match of each name is fullPathForFilename's answer.
    EXPECT_EQ(utils->fullPathForFilename("s/m.js"), u + "s/hd/m.js");
    EXPECT_EQ(utils->fullPathForFilename("s/m.jsc"), u + "s/m.jsc");
    // An absolute name finds itself, when it exists.
    const auto absolute = utils->fullPathsForFilenames({r + "s/m.js", r + "s/none.js"});
    ASSERT_EQ(absolute.size(), 1u);
    EXPECT_EQ(absolute[0].fullPath, r + "s/m.js");
}

TEST_F(FileUtilsPathsTest, CachedAnswerSurvivesAddSearchPathUntilPurged) {
    const std::string a = dir + "A/";
    const std::string b = dir + "B/";
    writeRaw(a + "f.png", "A");
    writeRaw(b + "f.png", "B");
    utils->setSearchPaths({a, b});
    EXPECT_EQ(utils->fullPathForFilename("f.png"), a + "f.png");

    // B now comes first, but addSearchPath does not empty the cache, so the earlier answer stays
    // in force until the purge below.
    utils->addSearchPath(b, true);
    EXPECT_EQ(utils->fullPathForFilename("f.png"), a + "f.png");
    EXPECT_EQ(utils->getFullPathCache().at("f.png"), a + "f.png");

    utils->purgeCachedEntries();
    EXPECT_TRUE(utils->getFullPathCache().empty());
    EXPECT_EQ(utils->fullPathForFilename("f.png"), b + "f.png");
}

TEST_F(FileUtilsPathsTest, SettersEmptyTheCache) {
    writeRaw(root + "f.png", "x");
    // Proves that an entry is really cached before each setter runs; otherwise the emptiness
    // checks would pass without testing anything. A failed ASSERT leaves only the lambda, not the
    // test.
    auto fill = [&] {
        ASSERT_FALSE(utils->fullPathForFilename("f.png").empty());
        ASSERT_EQ(utils->getFullPathCache().count("f.png"), 1u);
    };
    fill();
    // The path "" resolves to the default root, so f.png can still be found by the next fill.
    utils->setSearchPaths({""});
    EXPECT_TRUE(utils->getFullPathCache().empty());
    fill();
    utils->setSearchResolutionsOrder({""});
    EXPECT_TRUE(utils->getFullPathCache().empty());
    fill();
    utils->setFilenameLookupDictionary(ValueMap{});
    EXPECT_TRUE(utils->getFullPathCache().empty());
}

TEST_F(FileUtilsPathsTest, EmptyAndAbsoluteNames) {
    EXPECT_EQ(utils->fullPathForFilename(""), "");
    // An absolute name comes back unchanged without a check that it exists, and is not cached.
    // fullPathsForFilenames differs here: it drops absolute names that are missing.
    EXPECT_EQ(utils->fullPathForFilename("/x/y"), "/x/y");
    EXPECT_TRUE(utils->getFullPathCache().empty());
}

TEST_F(FileUtilsPathsTest, MissesAreNotCached) {
    EXPECT_EQ(utils->fullPathForFilename("late.txt"), "");
    EXPECT_TRUE(utils->getFullPathCache().empty());
    // No purge is needed before the next lookup: a failed search leaves no entry, so a file
    // created later is found at once.
    writeRaw(root + "late.txt", "now");
    EXPECT_EQ(utils->fullPathForFilename("late.txt"), root + "late.txt");
}

TEST_F(FileUtilsPathsTest, ADirectoryIsNotAFile) {
    fs::create_directories(root + "folder");
    EXPECT_EQ(utils->fullPathForFilename("folder"), "");
    EXPECT_FALSE(utils->isFileExist("folder"));
    EXPECT_FALSE(utils->isFileExist(root + "folder"));
}

// The target exists in each refused case, so the empty answers come from the climbing rule and not
// from a missing file. "a/../../secret.txt" goes one level down and two up, which ends one above
// the root. "../res" is refused although it leads back to the root itself.
TEST_F(FileUtilsPathsTest, NamesCannotClimbOutOfTheSearchPaths) {
    writeRaw(dir + "secret.txt", "s");
    writeRaw(root + "b.txt", "b");
    EXPECT_EQ(utils->fullPathForFilename("../secret.txt"), "");
    EXPECT_EQ(utils->fullPathForFilename("a/../../secret.txt"), "");
    EXPECT_FALSE(utils->isFileExist("../secret.txt"));
    EXPECT_TRUE(utils->getDataFromFile("../secret.txt").isNull());
    EXPECT_FALSE(utils->isDirectoryExist("../res"));
    // Going down and back up stays inside and is fine.
    fs::create_directories(root + "a");
    // The ".." stays in the returned path. The folder "a" has to exist, because the system walks
    // through it when it resolves the path.
    EXPECT_EQ(utils->fullPathForFilename("a/../b.txt"), root + "a/../b.txt");
    // The absolute form is the caller's explicit choice.
    EXPECT_EQ(utils->getStringFromFile(dir + "secret.txt"), "s");
}

TEST_F(FileUtilsPathsTest, NamesWithNulBytesAreRefused) {
    writeRaw(root + "a.txt", "a");
    // The length 10 is 5 for "a.txt", 1 for the zero byte and 4 for ".png"; without it the string
    // would end at "a.txt". A C file call would also stop there and act on the real a.txt, which
    // is why that file is created.
    const std::string withNul("a.txt\0.png", 10);
    EXPECT_EQ(utils->fullPathForFilename(withNul), "");
    EXPECT_TRUE(utils->getDataFromFile(withNul).isNull());
    EXPECT_FALSE(utils->isFileExist(std::string("/") + withNul));
    EXPECT_FALSE(utils->removeFile(root + withNul));
    EXPECT_TRUE(fs::exists(root + "a.txt"));
}

// --- lookup dictionary -----------------------------------------------------

class FileUtilsLookupTest : public FileUtilsPathsTest {
protected:
    // Writes a lookup dictionary with python's plistlib.
    void writeLookup(const std::string& name, const std::string& pythonDict) {
        // pythonDict is pasted in as Python source, so it must be a valid expression that plistlib
        // can write.
        const std::string script =
            "import plistlib, sys\n"
            "with open(sys.argv[1], 'wb') as f:\n"
            "    plistlib.dump(" + pythonDict + ", f)\n";
        // A failed ASSERT ends this helper only; the calling test goes on without the file. The
        // path is wrapped in single quotes for the command line, so it must not contain one.
        ASSERT_EQ(filestest::runPython(dir, script, "'" + root + name + "'"), 0);
    }
};

TEST_F(FileUtilsLookupTest, VersionOneMapsNamesAndCachesUnderTheAskedName) {
    writeRaw(root + "new.png", "n");
    writeRaw(root + "old.png", "o");
    writeLookup("lookup.plist",
                "{'metadata': {'version': 1}, 'filenames': {'old.png': 'new.png', 'gone.png': 'nowhere.png'}}");
    utils->loadFilenameLookupDictionaryFromFile("lookup.plist");
    ASSERT_EQ(utils->getFilenameLookupDictionary().size(), 2u);

    // The mapping wins although old.png exists too, as the content "n" below confirms. The result
    // is cached under the name that was asked for, not under the mapped one.
    EXPECT_EQ(utils->fullPathForFilename("old.png"), root + "new.png");
    EXPECT_EQ(utils->getFullPathCache().at("old.png"), root + "new.png");
    EXPECT_EQ(utils->getFullPathCache().count("new.png"), 0u);
    EXPECT_EQ(utils->getStringFromFile("old.png"), "n");
    EXPECT_EQ(utils->fullPathForFilename("gone.png"), "");
    // The dictionary applies to sibling names as well, and no file is looked for: sheets/new.png
    // does not exist.
    EXPECT_EQ(utils->fullPathFromRelativeFile("old.png", "sheets/a.plist"), "sheets/new.png");
}

struct LookupRejectCase {
    const char* label;
    const char* pythonDict;
};

void PrintTo(const LookupRejectCase& c, std::ostream* os) {
    *os << c.label;
}

// WithParamInterface is used because the base fixture already derives from ::testing::Test;
// TestWithParam would bring in a second copy of it.
class FileUtilsLookupRejectTable : public FileUtilsLookupTest,
                                   public ::testing::WithParamInterface<LookupRejectCase> {};

TEST_P(FileUtilsLookupRejectTable, LeavesTheDictionaryAlone) {
    writeRaw(root + "old.png", "o");
    // One entry is set beforehand so that a rejected file, which must change nothing, can be told
    // from one that clears the dictionary.
    utils->setFilenameLookupDictionary(ValueMap{{"keep.png", Value("old.png")}});
    writeLookup("lookup.plist", GetParam().pythonDict);
    utils->loadFilenameLookupDictionaryFromFile("lookup.plist");
    ASSERT_EQ(utils->getFilenameLookupDictionary().size(), 1u);
    EXPECT_EQ(utils->getFilenameLookupDictionary().at("keep.png").asString(), "old.png");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileUtilsLookupRejectTable,
    mosaic_params::Values(LookupRejectCase{"VersionTwo", "{'metadata': {'version': 2}, 'filenames': {'a': 'b'}}"},
                      LookupRejectCase{"NoMetadata", "{'filenames': {'a': 'b'}}"},
                      LookupRejectCase{"MetadataNotADict", "{'metadata': 1, 'filenames': {'a': 'b'}}"},
                      LookupRejectCase{"NoVersion", "{'metadata': {}, 'filenames': {'a': 'b'}}"},
                      LookupRejectCase{"RootIsAnArray", "[1, 2]"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileUtilsLookupTest, MissingFileChangesNothing) {
    utils->setFilenameLookupDictionary(ValueMap{{"a", Value("b")}});
    utils->loadFilenameLookupDictionaryFromFile("absent.plist");
    EXPECT_EQ(utils->getFilenameLookupDictionary().size(), 1u);
}

// Unlike the rejected files above, this one passes the version check, so it is accepted and its
// missing name list counts as an empty one that replaces the old entries.
TEST_F(FileUtilsLookupTest, VersionOneWithoutFilenamesEmptiesTheDictionary) {
    utils->setFilenameLookupDictionary(ValueMap{{"a", Value("b")}});
    writeLookup("lookup.plist", "{'metadata': {'version': 1}}");
    utils->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_TRUE(utils->getFilenameLookupDictionary().empty());
}

TEST_F(FileUtilsPathsTest, LookupCannotRedirectOutsideTheSearchPaths) {
    writeRaw(dir + "secret.txt", "s");
    // The asked name is harmless, so the climbing check has to be applied to the mapped name too.
    utils->setFilenameLookupDictionary(ValueMap{{"a.txt", Value("../secret.txt")}});
    EXPECT_EQ(utils->fullPathForFilename("a.txt"), "");
}

// Everything up to the last slash of the second argument is kept: "/x/dir/a.plist" gives
// "/x/dir/", "a.plist" gives nothing, and "dir/" is kept whole.
TEST_F(FileUtilsPathsTest, FullPathFromRelativeFile) {
    EXPECT_EQ(utils->fullPathFromRelativeFile("b.png", "/x/dir/a.plist"), "/x/dir/b.png");
    EXPECT_EQ(utils->fullPathFromRelativeFile("b.png", "a.plist"), "b.png");
    EXPECT_EQ(utils->fullPathFromRelativeFile("b.png", "dir/"), "dir/b.png");
}

// --- reading ---------------------------------------------------------------

TEST_F(FileUtilsPathsTest, StringKeepsZeroBytes) {
    writeRaw(root + "nul.txt", std::string("ab\0cd", 5));
    EXPECT_EQ(utils->getStringFromFile("nul.txt"), std::string("ab\0cd", 5));
}

TEST_F(FileUtilsPathsTest, DataKeepsEveryByte) {
    // All 256 byte values, twice, make 512 bytes. Zero bytes and line-ending bytes are among them,
    // so a read that stops early or translates text would be noticed.
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    bytes += bytes;
    writeRaw(root + "all.bin", bytes);
    Data data = utils->getDataFromFile("all.bin");
    ASSERT_EQ(data.getSize(), 512);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), 512), bytes);
    EXPECT_EQ(utils->getStringFromFile("all.bin"), bytes);
}

TEST_F(FileUtilsPathsTest, UnreadableInputGivesEmptyResults) {
    writeRaw(root + "empty.txt", "");
    fs::create_directories(root + "folder");
    // An empty file gives the same null result as a missing one, so callers cannot tell the two
    // apart from the returned data.
    for (const std::string name : {"", "missing.txt", "empty.txt"}) {
        EXPECT_TRUE(utils->getDataFromFile(name).isNull()) << name;
        EXPECT_EQ(utils->getStringFromFile(name), "") << name;
    }
    // A directory opened by absolute path reads as nothing, not as garbage.
    EXPECT_TRUE(utils->getDataFromFile(root + "folder").isNull());
    EXPECT_TRUE(utils->getDataFromFile(root + "folder/").isNull());
}

TEST_F(FileUtilsPathsTest, GetFileDataReportsTheCount) {
    writeRaw(root + "five.bin", "12345");
    // The odd starting value shows that the size is really written, on failure as well, where it
    // must become 0.
    ssize_t size = -7;
    unsigned char* bytes = utils->getFileData("five.bin", "rb", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 5), "12345");
    // The buffer belongs to the caller and is released with std::free, not delete.
    std::free(bytes);

    size = -7;
    EXPECT_EQ(utils->getFileData("missing.bin", "rb", &size), nullptr);
    EXPECT_EQ(size, 0);
    size = -7;
    // The file exists and its path is absolute, so the null result comes from the mode.
    EXPECT_EQ(utils->getFileData(root + "five.bin", "wx-not-a-mode", &size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(FileUtilsPathsTest, FileSize) {
    writeRaw(root + "seven.bin", "1234567");
    EXPECT_EQ(utils->getFileSize("seven.bin"), 7);
    EXPECT_EQ(utils->getFileSize(root + "seven.bin"), 7);
    // A missing relative name gives 0 and a missing absolute one gives -1. Lookup differs in the
    // same way: it returns "" for the first and passes the second through unchecked.
    EXPECT_EQ(utils->getFileSize("missing.bin"), 0);
    EXPECT_EQ(utils->getFileSize(root + "missing.bin"), -1);
}

struct ExtensionCase {
    const char* path;
    const char* extension;
};

void PrintTo(const ExtensionCase& c, std::ostream* os) {
    *os << c.path;
}

class FileUtilsExtensionTable : public ::testing::TestWithParam<ExtensionCase> {};

// Only the part after the last slash counts, so "dir.d/file" has no extension. From there the last
// dot starts it: "x.tar.GZ" gives ".gz", "trailing." gives just ".", and a leading dot makes the
// whole of ".hidden" the extension.
TEST_P(FileUtilsExtensionTable, LowerCaseFromTheLastDot) {
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create("/nonexistent-root/"));
    ASSERT_NE(utils, nullptr);
    EXPECT_EQ(utils->getFileExtension(GetParam().path), GetParam().extension);
}

// No naming function is passed, so cases are numbered: the paths contain slashes and dots, which
// test names may not.
INSTANTIATE_TEST_SUITE_P(Cases, FileUtilsExtensionTable,
                         mosaic_params::Values(ExtensionCase{"A/B.PNG", ".png"}, ExtensionCase{"README", ""},
                                           ExtensionCase{"x.tar.GZ", ".gz"}, ExtensionCase{"dir.d/file", ""},
                                           ExtensionCase{"trailing.", "."}, ExtensionCase{".hidden", ".hidden"}));

// --- ZIP entries -----------------------------------------------------------

class FileUtilsZipTest : public FileUtilsPathsTest {
protected:
    void SetUp() override {
        // Runs first, because the archive path is built from dir and the tests need utils.
        FileUtilsPathsTest::SetUp();
        zip = dir + "pack.zip";
        // One compressed, one stored and one empty entry. The stored one keeps its bytes as they
        // are in the archive, which the damage test relies on to find them.
        const std::string script =
            "import zipfile, sys\n"
            "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
            "    z.writestr('a.txt', 'hello ' * 100, compress_type=zipfile.ZIP_DEFLATED)\n"
            "    z.writestr('Dir/B.bin', bytes(range(256)), compress_type=zipfile.ZIP_STORED)\n"
            "    z.writestr('empty', b'')\n";
        ASSERT_EQ(filestest::runPython(dir, script, "'" + zip + "'"), 0);
    }

    // An empty entry and a failed read both return "", so found reports which it was: an empty
    // entry still has a non-null buffer.
    std::string readEntry(const std::string& archive, const std::string& name, bool* found) {
        ssize_t size = -1;
        unsigned char* bytes = utils->getFileDataFromZip(archive, name, &size);
        *found = bytes != nullptr;
        std::string out = bytes ? std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)) : "";
        // A failed read must also reset the size, which starts at -1 here. std::free below accepts
        // the null pointer.
        if (!bytes) {
            EXPECT_EQ(size, 0);
        }
        std::free(bytes);
        return out;
    }

    std::string zip;
};

TEST_F(FileUtilsZipTest, ReadsEntriesByExactName) {
    bool found = false;
    std::string expected;
    // 600 bytes of repeated text, so the compressed entry has to be inflated to its full length.
    for (int i = 0; i < 100; ++i) expected += "hello ";
    EXPECT_EQ(readEntry(zip, "a.txt", &found), expected);
    EXPECT_TRUE(found);
    const std::string b = readEntry(zip, "Dir/B.bin", &found);
    EXPECT_TRUE(found);
    ASSERT_EQ(b.size(), 256u);
    // The cast matters where char is signed: byte 255 would otherwise compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(b[255]), 255);
    EXPECT_EQ(readEntry(zip, "empty", &found), "");
    EXPECT_TRUE(found);

    // The same names in another letter case must not match.
    readEntry(zip, "A.TXT", &found);
    EXPECT_FALSE(found);
    readEntry(zip, "dir/b.bin", &found);
    EXPECT_FALSE(found);
}

TEST_F(FileUtilsZipTest, BadArchivesGiveNull) {
    bool found = true;
    readEntry("", "a.txt", &found);
    EXPECT_FALSE(found);
    readEntry(dir + "missing.zip", "a.txt", &found);
    EXPECT_FALSE(found);
    // Begins with the signature of a ZIP local header, so looking at the first four bytes alone
    // would not be enough to reject it.
    writeRaw(dir + "junk.zip", "PK\x03\x04 not really a zip");
    readEntry(dir + "junk.zip", "a.txt", &found);
    EXPECT_FALSE(found);
}

TEST_F(FileUtilsZipTest, DamagedEntryGivesNull) {
    // Flip one byte inside the stored entry's data: the CRC no longer fits.
    std::string bytes = readRaw(zip);
    std::string marker;
    // The bytes 0 to 15 in a row mark the start of the stored entry's data.
    for (int i = 0; i < 16; ++i) marker.push_back(static_cast<char>(i));
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The byte at offset 5 is 5, and 5 ^ 0x55 gives 0x50. Length and headers stay as they were, so
    // the checksum is the only thing that can reveal the change.
    bytes[at + 5] = static_cast<char>(bytes[at + 5] ^ 0x55);
    writeRaw(zip, bytes);
    bool found = true;
    readEntry(zip, "Dir/B.bin", &found);
    EXPECT_FALSE(found);
    // The other entries are still fine.
    readEntry(zip, "a.txt", &found);
    EXPECT_TRUE(found);
}

// --- writing ---------------------------------------------------------------

TEST_F(FileUtilsPathsTest, WriteStringAndDataRoundTrip) {
    const std::string textPath = dir + "out/text.txt";
    fs::create_directories(dir + "out");
    EXPECT_TRUE(utils->writeStringToFile(std::string("line\0two", 8), textPath));
    EXPECT_EQ(readRaw(textPath), std::string("line\0two", 8));
    // Shorter than the text before it, so any leftover tail of the old content would show.
    EXPECT_TRUE(utils->writeStringToFile("short", textPath));
    EXPECT_EQ(readRaw(textPath), "short");

    Data data;
    const unsigned char raw[] = {0, 1, 2, 255, 254};
    data.copy(raw, sizeof(raw));
    const std::string binPath = dir + "out/data.bin";
    EXPECT_TRUE(utils->writeDataToFile(data, binPath));
    Data back = utils->getDataFromFile(binPath);
    ASSERT_EQ(back.getSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.getBytes()), 5), std::string(reinterpret_cast<const char*>(raw), 5));

    // Writing empty data succeeds and leaves a file of zero bytes; it is not treated as an error.
    EXPECT_TRUE(utils->writeDataToFile(Data(), dir + "out/empty.bin"));
    EXPECT_EQ(fs::file_size(dir + "out/empty.bin"), 0u);

    // Nothing but the written files remains in the folder.
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(dir + "out")) {
        (void)entry;
        ++entries;
    }
    // text.txt, data.bin and empty.bin; a temporary file left behind by a write would make it
    // four.
    EXPECT_EQ(entries, 3u);
}

TEST_F(FileUtilsPathsTest, WriteKeepsThePermissionsOfTheReplacedFile) {
    const std::string path = dir + "mode.txt";
    writeRaw(path, "old");
    // A mode that a newly created file is unlikely to get by default, so it survives only if the
    // write carries it over to the replacement.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(utils->writeStringToFile("new", path));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileUtilsPathsTest, WriteThroughASymbolicLinkKeepsTheLink) {
    const std::string target = dir + "target.txt";
    const std::string link = dir + "link.txt";
    writeRaw(target, "old");
    fs::create_symlink(target, link);
    // The write has to reach the target. Putting a new file in place of the given name would turn
    // the link into a regular file and leave "old" in the target.
    EXPECT_TRUE(utils->writeStringToFile("new", link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readRaw(target), "new");
}

TEST_F(FileUtilsPathsTest, FailedWritesReportFalse) {
    EXPECT_FALSE(utils->writeStringToFile("x", dir + "no/such/dir/f.txt"));
    EXPECT_FALSE(utils->writeStringToFile("x", ""));
    fs::create_directories(dir + "adir");
    // A directory in the way must make the write fail and must itself stay in place.
    EXPECT_FALSE(utils->writeStringToFile("x", dir + "adir"));
    EXPECT_TRUE(fs::is_directory(dir + "adir"));
    // A full device: the data cannot go out, and the write must say so.
    if (fs::exists("/dev/full")) {
        // Writes to /dev/full fail with "no space left". With buffered output the error may appear
        // only at flush or close, so those results count too. The next check makes sure the device
        // was not replaced by a regular file.
        EXPECT_FALSE(utils->writeStringToFile(std::string(1 << 16, 'x'), "/dev/full"));
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

// --- directories and files -------------------------------------------------

TEST_F(FileUtilsPathsTest, CreateDirectoryMakesEveryLevel) {
    const std::string deep = dir + "a/b/c";
    EXPECT_TRUE(utils->createDirectory(deep));
    EXPECT_TRUE(fs::is_directory(dir + "a"));
    EXPECT_TRUE(fs::is_directory(dir + "a/b"));
    EXPECT_TRUE(fs::is_directory(deep));
    // A directory that is already there counts as success, so callers need not check first.
    EXPECT_TRUE(utils->createDirectory(deep));
    EXPECT_TRUE(utils->createDirectory(dir + "a/b/d/"));
    EXPECT_TRUE(fs::is_directory(dir + "a/b/d"));
    // The doubled slash must not be taken for a level with an empty name.
    EXPECT_TRUE(utils->createDirectory(dir + "x//y"));
    EXPECT_TRUE(fs::is_directory(dir + "x/y"));
}

TEST_F(FileUtilsPathsTest, CreateDirectoryThroughAFileFails) {
    writeRaw(dir + "plain", "p");
    // A path that exists counts as success only when it is a directory, so "already exists" alone
    // is not enough.
    EXPECT_FALSE(utils->createDirectory(dir + "plain"));
    EXPECT_FALSE(utils->createDirectory(dir + "plain/sub"));
    EXPECT_TRUE(fs::is_regular_file(dir + "plain"));
    EXPECT_FALSE(utils->createDirectory(""));
}

TEST_F(FileUtilsPathsTest, DirectoryExistenceThroughSearchPaths) {
    fs::create_directories(root + "levels/hd");
    utils->setSearchResolutionsOrder({"hd"});
    EXPECT_TRUE(utils->isDirectoryExist("levels/"));
    // "hd/" is tried before the plain folder, so "levels/" resolves to "levels/hd/". The entry is
    // stored under the asked name with its slash.
    EXPECT_EQ(utils->getFullPathCache().at("levels/"), root + "levels/hd/");
    EXPECT_TRUE(utils->isDirectoryExist(root + "levels"));
    EXPECT_FALSE(utils->isDirectoryExist("nothere"));
    EXPECT_FALSE(utils->isDirectoryExist(root + "nothere"));
    EXPECT_FALSE(utils->isDirectoryExist(""));
    // A cached directory that disappeared is reported as gone.
    fs::remove_all(root + "levels");
    // The entry for "levels/" is still cached at this point, so a cached path has to be checked on
    // disk again before it is reported.
    EXPECT_FALSE(utils->isDirectoryExist("levels/"));
}

TEST_F(FileUtilsPathsTest, RenameAndRemoveFiles) {
    writeRaw(dir + "one.txt", "1");
    // This form takes the folder and two names inside it; the two-argument form below takes full
    // paths.
    EXPECT_TRUE(utils->renameFile(dir, "one.txt", "two.txt"));
    EXPECT_FALSE(fs::exists(dir + "one.txt"));
    EXPECT_EQ(readRaw(dir + "two.txt"), "1");
    EXPECT_TRUE(utils->renameFile(dir + "two.txt", dir + "three.txt"));
    EXPECT_EQ(readRaw(dir + "three.txt"), "1");
    // two.txt was already renamed away, so the missing source makes this fail.
    EXPECT_FALSE(utils->renameFile(dir + "two.txt", dir + "four.txt"));

    fs::create_directories(dir + "d1");
    // The same call also renames directories.
    EXPECT_TRUE(utils->renameFile(dir + "d1", dir + "d2"));
    EXPECT_TRUE(fs::is_directory(dir + "d2"));

    EXPECT_TRUE(utils->removeFile(dir + "three.txt"));
    EXPECT_FALSE(fs::exists(dir + "three.txt"));
    EXPECT_FALSE(utils->removeFile(dir + "three.txt"));
}

TEST_F(FileUtilsPathsTest, IsFileExist) {
    writeRaw(root + "sub/here.txt", "h");
    EXPECT_TRUE(utils->isFileExist("sub/here.txt"));
    // A successful check for a relative name also fills the cache, so a later fullPathForFilename
    // can use it.
    EXPECT_EQ(utils->getFullPathCache().count("sub/here.txt"), 1u);
    EXPECT_TRUE(utils->isFileExist(root + "sub/here.txt"));
    EXPECT_FALSE(utils->isFileExist("sub/missing.txt"));
    EXPECT_FALSE(utils->isFileExist(""));
}

TEST_F(FileUtilsPathsTest, RelativeSearchPathsResolveUnderTheResourceRoot) {
    writeRaw(root + "pack/p.txt", "p");
    // With an empty default root the stored paths stay relative, as "pack/" and "". Lookup then
    // places them under the resource root given at creation, not under the working directory.
    utils->setDefaultResourceRootPath("");
    utils->setSearchPaths({"pack"});
    EXPECT_EQ(utils->getSearchPaths(), (std::vector<std::string>{"pack/", ""}));
    EXPECT_EQ(utils->fullPathForFilename("p.txt"), root + "pack/p.txt");
    // Under "pack/" this would be pack/pack/p.txt, which does not exist, so the hit comes from the
    // "" entry.
    EXPECT_EQ(utils->fullPathForFilename("pack/p.txt"), root + "pack/p.txt");
}

TEST(FileUtilsFlags, PopupNotifyDefaultsOnAndToggles) {
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create("/nonexistent-root/"));
    ASSERT_NE(utils, nullptr);
    EXPECT_TRUE(utils->isPopupNotify());
    utils->setPopupNotify(false);
    EXPECT_FALSE(utils->isPopupNotify());
    utils->setPopupNotify(true);
    EXPECT_TRUE(utils->isPopupNotify());
}

}  // namespace file_utils_test
}  // namespace mosaic
